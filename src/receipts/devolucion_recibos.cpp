/*
 * Keeps a bank's returned debits in tmpdevol and undoes the collection behind each one. guarda
 * replaces the table's rows, deFila turns a row back into a Devolucion, and procesa uses a
 * Devolucion to look for its collection in cobrosa.db. Only when there is a single match and the
 * amounts agree does procesa write the pending charge, remove the cash row and delete the
 * collection, in one transaction on the course database. The collection goes last because both
 * earlier steps take their data from it.
 */
#include "receipts/devolucion_recibos.h"

#include "backoffice/caja_automatica.h"
#include "data/filas.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/table.h"

#include <QRegularExpression>

#include <optional>

namespace {

const QString kTmpdevol = QStringLiteral("tmpdevol");
const QString kCobros = QStringLiteral("cobrosa.db");

QString texto(engine::Table& t, const QString& campo) { return t.field(campo).asString().trimmed(); }

// The receipt a return's reference names: its series (empty for a bare number) and number.
struct ReferenciaRecibo {
    QString serie;
    double numero = 0;
};

// Accepts one optional letter, optional spaces and 1 to 15 digits: "a 123" gives series "A" and
// number 123, "123" gives an empty series, and "AB12" gives no reference. A double holds every
// 15-digit integer exactly, so the number loses nothing in the conversion.
std::optional<ReferenciaRecibo> referenciaRecibo(const QString& recibo)
{
    static const QRegularExpression kForma(QStringLiteral("^([A-Za-z]?)\\s*(\\d{1,15})$"));
    const QRegularExpressionMatch encaje = kForma.match(recibo.trimmed());
    if (!encaje.hasMatch())
        return std::nullopt;
    return ReferenciaRecibo{encaje.captured(1).toUpper(), encaje.captured(2).toDouble()};
}

// Builds a fresh Resultado, so a refusal carries none of the collection's data that procesa may
// already have read.
DevolucionRecibos::Resultado sinHacer(DevolucionRecibos::Estado estado, const QString& mensaje)
{
    DevolucionRecibos::Resultado resultado;
    resultado.estado = estado;
    resultado.mensaje = mensaje;
    return resultado;
}

// The pending charge of a returned collection (`cobro`), appended to pendientea.DB and posted.
void anotaCargoDevuelto(engine::Database& curso, engine::Table& cobro, const Devolucion& devolucion,
                        const QDate& fechaDevolucion)
{
    // `cobro` must still stand on the returned collection: its series, number and client are read
    // here.
    const QString serie = texto(cobro, QStringLiteral("Serie"));
    const double factura = cobro.field(QStringLiteral("Factura")).asFloat();
    const double importe = devolucion.importeCentimos / 100.0;
    engine::Table recibos(curso, QStringLiteral("recibos.db"));
    recibos.setIndexName(QStringLiteral("serfac"));
    recibos.open();
    // A missing receipt does not stop the charge; it is then written without the three receipt
    // texts.
    const bool hayRecibo = recibos.findKey({serie, factura});

    engine::Table pendientes(curso, QStringLiteral("pendientea.DB"));
    pendientes.open();
    pendientes.append();
    pendientes.field(QStringLiteral("Cliente")).setValue(cobro.field(QStringLiteral("Cliente")).value());
    pendientes.field(QStringLiteral("Fechafra")).setValue(fechaDevolucion);
    pendientes.field(QStringLiteral("Vto")).setValue(fechaDevolucion);
    // The 'f' format with no decimals keeps long numbers whole; the default format would show
    // 1234567 as 1.23457e+06.
    ponTexto(pendientes, QStringLiteral("Descripcion"),
             QStringLiteral("DEVOLUCION RECIBO Nº ") + QString::number(factura, 'f', 0));
    for (int i = 1; i <= 3; ++i)
        if (hayRecibo)
            pendientes.field(QStringLiteral("Descripcion%1").arg(i)).setValue(recibos.field(QStringLiteral("Des%1").arg(i)).value());
    // The texts are those of a monthly charge, which is how every reader shows them.
    pendientes.field(QStringLiteral("Diario")).setValue(QStringLiteral("M"));
    pendientes.field(QStringLiteral("Total")).setValue(importe);
    pendientes.field(QStringLiteral("Pendiente")).setValue(importe);
    pendientes.field(QStringLiteral("Factura")).setValue(factura);
    // A fixed series, whatever the collection's was; Factura still carries the receipt's number.
    pendientes.field(QStringLiteral("Serie")).setValue(QStringLiteral("F"));
    ponTexto(pendientes, QStringLiteral("Nomcli"), devolucion.nombre);
    pendientes.field(QStringLiteral("Eb")).setValue(QStringLiteral("B"));
    pendientes.post();
}

} // namespace

DevolucionRecibos::DevolucionRecibos(engine::Database& curso, engine::Database& trabajo)
    : m_curso(curso), m_trabajo(trabajo)
{
}

void DevolucionRecibos::guarda(const LecturaDevoluciones& lectura)
{
    engine::TransactionGuard transaccion(m_trabajo);
    engine::Table tmpdevol(m_trabajo, kTmpdevol);
    tmpdevol.open();
    tmpdevol.deleteAll();
    for (const Devolucion& d : lectura.devoluciones) {
        tmpdevol.append();
        ponTexto(tmpdevol, QStringLiteral("Socio"), d.socio);
        ponTexto(tmpdevol, QStringLiteral("Nombre"), d.nombre);
        ponTexto(tmpdevol, QStringLiteral("Recibo"), d.recibo);
        tmpdevol.field(QStringLiteral("Fecha")).setValue(d.fecha);
        // Cents become euros in the table, 1235 as 12.35, and deFila converts them back.
        tmpdevol.field(QStringLiteral("Importe")).setValue(d.importeCentimos / 100.0);
        tmpdevol.post();
    }
    transaccion.commit();
}

// Reads the row the table stands on, without moving it.
Devolucion DevolucionRecibos::deFila(engine::Table& tmpdevol)
{
    Devolucion d;
    d.socio = texto(tmpdevol, QStringLiteral("Socio"));
    d.nombre = texto(tmpdevol, QStringLiteral("Nombre"));
    d.recibo = texto(tmpdevol, QStringLiteral("Recibo"));
    d.fecha = tmpdevol.field(QStringLiteral("Fecha")).asDate();
    // Rounding is needed: 0.29 * 100 is 28.999999999999996 in a double, and truncating would lose
    // a cent.
    d.importeCentimos = qRound64(tmpdevol.field(QStringLiteral("Importe")).asFloat() * 100);
    return d;
}

DevolucionRecibos::Resultado DevolucionRecibos::procesa(const Devolucion& devolucion, const QDate& fechaDevolucion)
{
    const QString noEncontrado = QStringLiteral("Recibo %1 no encontrado en cobros").arg(devolucion.recibo);
    const std::optional<ReferenciaRecibo> referencia = referenciaRecibo(devolucion.recibo);
    // An empty student is refused here because the filter below would otherwise match collections
    // whose Cliente is blank.
    if (!referencia || devolucion.socio.isEmpty())
        return sinHacer(Estado::NoEncontrado, noEncontrado);
    Resultado resultado;
    try {
        // The guard lives inside the try, so an exception destroys it uncommitted before the catch
        // runs. The early returns below come before the first write.
        engine::TransactionGuard transaccion(m_curso);
        engine::Table cobro(m_curso, kCobros);
        cobro.setIndexName(QStringLiteral("irecibo"));
        cobro.open();
        // The range narrows by number alone; student, series and remittance are left to the
        // filter.
        cobro.setRange({referencia->numero}, {referencia->numero});
        const QString socio = devolucion.socio;
        const QString serie = referencia->serie;
        cobro.setFilter([socio, serie](const engine::RowView& fila) {
            return fila.asFloat(QStringLiteral("Remesa")) > 0 &&
                   fila.asString(QStringLiteral("Cliente")).trimmed() == socio &&
                   (serie.isEmpty() || fila.asString(QStringLiteral("Serie")).trimmed() == serie);
        });
        cobro.setFiltered(true);
        if (cobro.isEmpty())
            return sinHacer(Estado::NoEncontrado, noEncontrado);
        if (cobro.recordCount() > 1)
            return sinHacer(Estado::VariosCobros,
                            QStringLiteral("Recibo %1: el alumno tiene varios cobros remesados con ese número; "
                                           "no se procesa")
                                .arg(devolucion.recibo));
        cobro.first();
        resultado.importe = cobro.field(QStringLiteral("Importe")).asFloat();
        // Compared as whole cents, since two doubles for the same amount may differ in their last
        // bits.
        if (qRound64(resultado.importe * 100) != devolucion.importeCentimos)
            return sinHacer(Estado::ImporteNoCoincide, QStringLiteral("Recibo %1 importe no coincide").arg(devolucion.recibo));
        // Copied out now, because the row no longer exists when the caller uses the result.
        resultado.cliente = texto(cobro, QStringLiteral("Cliente"));
        resultado.serie = texto(cobro, QStringLiteral("Serie"));
        resultado.factura = cobro.field(QStringLiteral("Factura")).asFloat();
        resultado.fechaCobro = cobro.field(QStringLiteral("Fecha")).asDate();

        anotaCargoDevuelto(m_curso, cobro, devolucion, fechaDevolucion);
        // Needs the collection's Remesa, so it has to run before the row is deleted.
        CajaAutomatica(m_curso).borraDeRemesa(resultado.serie, resultado.factura,
                                              cobro.field(QStringLiteral("Remesa")).asFloat(), resultado.importe);
        cobro.deleteRecord();
        transaccion.commit();
    } catch (const engine::DbError& e) {
        return sinHacer(Estado::Error, QStringLiteral("Recibo %1: %2").arg(devolucion.recibo, e.error().displayText()));
    }
    // Set only after the commit, so hecha() is not true for work that was rolled back.
    resultado.estado = Estado::Hecha;
    return resultado;
}
