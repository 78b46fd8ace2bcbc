/*
 * Numbers and writes the header of a new sales document. A proposed number comes from the highest
 * one stored in the series and, for invoices, from the series' counter in PARAMS. Saving locks the
 * parameters' row, settles the number, posts the header and moves the counter on, all in one
 * transaction.
 */
#include "backoffice/cabeceras_venta.h"

#include "data/error_handlers.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/table.h"

#include <algorithm>

namespace {

const QString kParams = QStringLiteral("PARAMS.DB");

// Relies on the table's order by series and then number, so the last row of the range holds the
// highest. An empty series gives 0, which makes its first number 1. The range is cancelled so that
// the caller's later key search covers the whole table.
double mayorDeLaSerie(engine::Table& cabecera, const QString& campoNumero, const QString& serie)
{
    cabecera.setRange({serie}, {serie});
    cabecera.last();
    const double mayor = cabecera.isEmpty() ? 0 : cabecera.field(campoNumero).asFloat();
    cabecera.cancelRange();
    return mayor;
}

double propuesto(engine::Table& params, engine::Table& cabecera, const LineasVenta& documento, DocumentoVenta clase,
                 const QString& serie)
{
    const double siguienteEnTabla = mayorDeLaSerie(cabecera, documento.campoNumero(), serie) + 1;
    if (clase == DocumentoVenta::Albaran)
        return siguienteEnTabla;
    // The larger wins: with a highest invoice of 95, a counter of 120 proposes 120, while a
    // counter of 90 proposes 96.
    const double contador = params.isEmpty() ? 0 : params.field(campoContadorFactura(serie)).asFloat();
    return std::max(contador, siguienteEnTabla);
}

} // namespace

QString campoContadorFactura(const QString& serie)
{
    // The series becomes part of a field name, so only those with a counter field pass.
    if (serie == QLatin1String("A") || serie == QLatin1String("B") || serie == QLatin1String("C"))
        return QStringLiteral("FACTURA") + serie;
    throw engine::DbError(engine::ErrorCode::General, QStringLiteral("Serie de factura desconocida: %1").arg(serie));
}

// Takes no lock and reserves nothing: another desktop may use the number first, so saving works it
// out again when `numeroPropuesto` is set.
double numeroPropuesto(engine::Database& curso, DocumentoVenta clase, const QString& serie)
{
    const LineasVenta documento(curso, clase);
    engine::Table params(curso, kParams);
    params.open();
    engine::Table cabecera(curso, documento.tablaCabecera());
    cabecera.open();
    return propuesto(params, cabecera, documento, clase, serie);
}

double grabaCabeceraNueva(engine::Database& curso, DocumentoVenta clase, const CabeceraVenta& c)
{
    const LineasVenta documento(curso, clase);
    engine::TransactionGuard transaccion(curso);
    engine::Table params(curso, kParams);
    params.open();
    params.first();
    // Desktops sharing a server take the parameters' row in turn until each commits (SQLite's write
    // transactions already do): what is read below is then the last number committed.
    if (!params.isEmpty())
        curso.lockRowForWrite(params.definition().name, params.bookmark().id);
    // The row was first read before the lock was held, so it is read again to pick up a counter
    // committed meanwhile.
    params.refresh();
    engine::Table cabecera(curso, documento.tablaCabecera());
    cabecera.open();

    double numero = c.numero;
    // A typed number is kept as it is, and refused when the series already has it.
    if (c.numeroPropuesto)
        numero = propuesto(params, cabecera, documento, clase, c.serie);
    else if (cabecera.findKey({c.serie, numero}))
        throw engine::DbError(engine::ErrorCode::KeyViolation, QStringLiteral("Error en la tabla ") +
                                                                   nombreTablaError(cabecera) +
                                                                   QStringLiteral("\nCódigo ya existe"));

    cabecera.append();
    cabecera.field(QStringLiteral("Serie")).setValue(c.serie);
    cabecera.field(documento.campoNumero()).setValue(numero);
    cabecera.field(QStringLiteral("Fecha")).setValue(c.fecha);
    cabecera.field(QStringLiteral("Cliente")).setValue(c.cliente);
    cabecera.field(QStringLiteral("Nombre")).setValue(c.nombre);
    for (int i = 0; i <= 3; ++i)
        cabecera.field(QStringLiteral("Base%1").arg(i)).setValue(0.0);
    const QString tipos[] = {QStringLiteral("IVAN"), QStringLiteral("IVAR"), QStringLiteral("IVAS")};
    // IVAN, IVAR and IVAS go to Iva1, Iva2 and Iva3 in that order, which `ivaDeClase` counts on.
    // With no parameters' row the rates are 0.
    for (int i = 0; i < 3; ++i) {
        const bool hayParams = !params.isEmpty();
        cabecera.field(QStringLiteral("Iva%1").arg(i + 1))
            .setValue(hayParams ? params.field(tipos[i]).asFloat() : 0.0);
        cabecera.field(QStringLiteral("Re%1").arg(i + 1))
            .setValue(hayParams ? params.field(QStringLiteral("Re%1").arg(i + 1)).asFloat() : 0.0);
    }
    // Written last, so a value here replaces one set above for the same field.
    for (const auto& [campo, valor] : c.otrosCampos)
        cabecera.field(campo).setValue(valor);
    cabecera.post();

    if (clase == DocumentoVenta::FacturaDirecta && !params.isEmpty()) {
        const QString contador = campoContadorFactura(c.serie);
        // The counter only moves forward: at 120, saving 120 leaves 121 and a typed 130 leaves
        // 131, but a typed 50 leaves it at 120.
        if (params.field(contador).asFloat() <= numero) {
            params.edit();
            params.field(contador).setValue(numero + 1);
            params.post();
        }
    }
    transaccion.commit();
    return numero;
}
