/*
 * Starts, completes and posts entries of the purchase register on a table the caller owns.
 * nuevoApunte proposes a number and default values, proveedorElegido lays over them what recuerda
 * kept from an earlier entry of the same supplier, calculaCuotas works out one bracket at a time
 * and grabaApunte posts. The remembered entry is a single object shared by the whole program. The
 * number is only a proposal until the post succeeds.
 */
#include "backoffice/registro_compras.h"

#include "data/helpers_numeros.h"
#include "engine/errors.h"
#include "engine/table.h"

#include <optional>

namespace registro_compras {

namespace {

const QString kRegistro = QStringLiteral("FRAPROV.DB");
const QString kOrden = QStringLiteral("Orden");
const QString kProveedor = QStringLiteral("PROVEEDOR");
const QString kGrupo = QStringLiteral("Grupo");
const QString kFpago = QStringLiteral("Fpago");

// A number of another desktop may keep being taken; past these tries the failure is told.
constexpr int kIntentos = 10;

// Joins a field name and a bracket: "Iva" and 2 give "Iva2".
QString numerado(const char* campo, int tramo) { return QLatin1String(campo) + QString::number(tramo); }

std::optional<double> numero(engine::Table& tabla, const QString& campo)
{
    const engine::Field& f = tabla.field(campo);
    if (f.isNull())
        return std::nullopt;
    return f.asFloat();
}

double cuota(const std::optional<double>& tipo, const std::optional<double>& base)
{
    // The test is for presence, not for value: a rate of 0 is multiplied like any other, and only
    // a null rate or base is skipped. A base of 150.55 at 21 gives 31.6155, stored as 31.62.
    return tipo && base ? redondea(*tipo * *base / 100, 2) : 0.0;
}

} // namespace

ApunteRecordado& recordado()
{
    static ApunteRecordado apunte;
    return apunte;
}

double siguienteOrden(engine::Database& curso)
{
    try {
        engine::Table registro(curso, kRegistro);
        registro.open();
        if (registro.isEmpty())
            return 1;
        registro.last();
        return registro.field(kOrden).asFloat() + 1;
    } catch (const engine::DbError&) {
        // Only engine errors end here; the entry then starts with number 1 instead of not starting
        // at all.
        return 1;
    }
}

void nuevoApunte(engine::Table& fpro, double proveedorFiltro, const QDate& hoy)
{
    // Everything that must be read is read before the append, so a failure to open a table leaves
    // `fpro` as it was and not halfway through an insert.
    const double orden = siguienteOrden(fpro.database());
    const double proveedor = proveedorFiltro != 0 ? proveedorFiltro : recordado().proveedor;
    engine::Table params(fpro.database(), QStringLiteral("PARAMS.DB"));
    params.open();
    engine::Table proveedores(fpro.database(), QStringLiteral("proveedo.DB"));
    proveedores.open();
    const QVariant nombre = proveedores.lookup({QStringLiteral("CODIGO")}, {proveedor}, QStringLiteral("NOMBRE"));

    fpro.append();
    fpro.field(kOrden).setValue(orden);
    for (const char* fecha : {"FECHA", "Fechafra", "Vto"})
        fpro.field(QLatin1String(fecha)).setValue(hoy);
    fpro.field(kGrupo).setValue(1);
    fpro.field(kProveedor).setValue(proveedor);
    if (!nombre.isNull())
        fpro.field(QStringLiteral("Nompro")).setValue(nombre);
    // The position in this list ties a bracket to its company rate: 1 IVAN, 2 IVAR, 3 IVAS. The
    // surcharges need no list because Re1 to Re3 have the same names in both tables.
    const char* tiposIva[] = {"IVAN", "IVAR", "IVAS"};
    for (int tramo = 1; tramo <= 3; ++tramo) {
        fpro.field(numerado("Iva", tramo)).setValue(params.field(QLatin1String(tiposIva[tramo - 1])).value());
        fpro.field(numerado("Re", tramo)).setValue(params.field(numerado("Re", tramo)).value());
    }
}

void proveedorElegido(engine::Table& fpro)
{
    // An entry already in the register keeps its own group, payment method and rates even when its
    // supplier is the remembered one.
    if (fpro.state() != engine::Cursor::State::Insert || fpro.field(kProveedor).asFloat() != recordado().proveedor)
        return;
    const ApunteRecordado& apunte = recordado();
    fpro.field(kGrupo).setValue(apunte.grupo);
    fpro.field(kFpago).setValue(apunte.fpago);
    for (int tramo = 1; tramo <= 3; ++tramo)
        fpro.field(numerado("Re", tramo)).setValue(apunte.re[tramo - 1]);
}

// Reads the fields of the current row, so it must be called while `fpro` is still on the entry to
// be remembered.
void recuerda(engine::Table& fpro)
{
    ApunteRecordado& apunte = recordado();
    apunte.proveedor = fpro.field(kProveedor).asFloat();
    apunte.grupo = fpro.field(kGrupo).asFloat();
    apunte.fpago = fpro.field(kFpago).asFloat();
    for (int tramo = 1; tramo <= 3; ++tramo)
        apunte.re[tramo - 1] = fpro.field(numerado("Re", tramo)).asFloat();
}

void calculaCuotas(engine::Table& fpro, int tramo)
{
    const std::optional<double> base = numero(fpro, numerado("Base", tramo));
    fpro.field(numerado("Cuotai", tramo)).setValue(cuota(numero(fpro, numerado("Iva", tramo)), base));
    fpro.field(numerado("Cuotar", tramo)).setValue(cuota(numero(fpro, numerado("Re", tramo)), base));
}

void grabaApunte(engine::Table& fpro)
{
    // The loop ends only by the return or the throw: with kIntentos at 10 there are at most ten
    // posts and nine renumberings.
    for (int intento = 1;; ++intento) {
        try {
            fpro.post();
            return;
        } catch (const engine::DbError& error) {
            // Only a number clash in a new entry is retried. A row being edited is never
            // renumbered, and the failed post must have left the insert open for the new number to
            // be set.
            if (!error.is(engine::ErrorCode::KeyViolation) || fpro.state() != engine::Cursor::State::Insert ||
                intento >= kIntentos)
                throw;
            fpro.field(kOrden).setValue(siguienteOrden(fpro.database()));
        }
    }
}

} // namespace registro_compras
