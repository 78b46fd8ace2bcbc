/*
 * Holds a receipt as the inserting row of a dataset while it is completed, then saves it with what
 * depends on it. The row is the shared state: nuevo appends and fills it, numera and ponPendiente
 * rewrite some of its fields, and graba copies it into a ReciboGenerado before posting it. From
 * that copy come either the cash-book row and the collection or the pending charge, all inside the
 * numbering call. The other methods need the row nuevo leaves inserting, and after a failure graba
 * tries to leave it so again.
 */
#include "receipts/ficha_recibo.h"

#include "backoffice/caja_automatica.h"
#include "data/filas.h"
#include "data/helpers_texto.h"
#include "engine/table.h"
#include "receipts/grabador_recibos.h"
#include "receipts/numerador_recibos.h"
#include "receipts/recibo_suelto.h"

#include <memory>

namespace {

const QString kMensual = QStringLiteral("M");
// The payment method of a receipt collected at the desk ("CONTADO").
constexpr double kFormaPagoContado = 1;

// The receipt as the row holds it.
ReciboGenerado leeRecibo(engine::Table& recibos)
{
    const auto texto = [&](const QString& campo) { return recibos.field(campo).asString(); };
    ReciboGenerado r;
    r.serie = texto(QStringLiteral("Serie"));
    r.numero = recibos.field(QStringLiteral("Factura")).asFloat();
    r.fecha = recibos.field(QStringLiteral("Fechafra")).asDate();
    r.cliente = texto(QStringLiteral("Cliente"));
    r.nombre = texto(QStringLiteral("Nomcli"));
    r.formaPago = texto(QStringLiteral("Eb"));
    r.concepto = texto(QStringLiteral("Descripcion"));
    r.total = recibos.field(QStringLiteral("Total")).asFloat();
    r.diario = texto(QStringLiteral("Diario"));
    // Seven activity names, Des1 to Des7, go into entries 0 to 6. The nine daily lines read below
    // have their own columns, with the number written through dosCifras.
    for (int i = 0; i < 7; ++i)
        r.actividades[i] = texto(QStringLiteral("Des%1").arg(i + 1));
    for (int i = 0; i < 9; ++i) {
        const QString n = dosCifras(i + 1);
        r.lineas[i] = {texto(QStringLiteral("Des") + n), recibos.field(QStringLiteral("D") + n).value(),
                       recibos.field(QStringLiteral("P") + n).value()};
    }
    return r;
}

// What a collection and a pending charge take alike from their receipt.
void ponDelRecibo(engine::Table& tabla, const ReciboGenerado& r, const QVariant& profesor)
{
    ponTexto(tabla, QStringLiteral("Cliente"), r.cliente);
    ponTexto(tabla, QStringLiteral("Serie"), r.serie);
    tabla.field(QStringLiteral("Factura")).setValue(r.numero);
    ponTexto(tabla, QStringLiteral("Eb"), r.formaPago);
    tabla.field(QStringLiteral("Prof")).setValue(profesor);
}

// The detail of a collection or a pending charge: a receipt that is not monthly gives its nine
// daily lines and "D"; a monthly one gives `primero` in `campo` and six activity names from
// `desde` in `campo`1 .. `campo`6, and "M".
void ponDetalle(engine::Table& tabla, const ReciboGenerado& r, const QString& campo, const QString& primero, int desde)
{
    // Any value other than "M", an empty one included, takes the daily form, and the monthly
    // columns are then left untouched.
    if (r.diario != kMensual) {
        GrabadorRecibos::ponLineasDiarias(tabla, r.lineas);
        ponTexto(tabla, QStringLiteral("Diario"), QStringLiteral("D"));
        return;
    }
    ponTexto(tabla, campo, primero);
    // With `desde` 1 the entries read are 1 to 6, the last one leeRecibo fills, so `desde` can
    // only be 0 or 1.
    for (int i = 0; i < 6; ++i)
        ponTexto(tabla, campo + QString::number(i + 1), r.actividades[desde + i]);
    ponTexto(tabla, QStringLiteral("Diario"), kMensual);
}

// Writes the collection of a paid receipt. Its date is `hoy`, the day of collecting, which may
// differ from the receipt's own date.
void anotaCobro(engine::Table& cobros, const ReciboGenerado& r, const QVariant& profesor, int mes,
                const QString& concepto, const QDate& hoy)
{
    cobros.append();
    ponDelRecibo(cobros, r, profesor);
    cobros.field(QStringLiteral("Importe")).setValue(r.total);
    cobros.field(QStringLiteral("Fecha")).setValue(hoy);
    ponTexto(cobros, QStringLiteral("Comentario"), concepto);
    // Nmes and Mes go together: when the number gives no month name, neither is written.
    if (const QString nombreMes = nombreMesMayusculas(mes); !nombreMes.isEmpty()) {
        cobros.field(QStringLiteral("Nmes")).setValue(mes);
        ponTexto(cobros, QStringLiteral("Mes"), nombreMes);
    }
    // The collection's concept is the receipt's, its lines the first six activities.
    ponDetalle(cobros, r, QStringLiteral("Concepto"), r.concepto, 0);
    cobros.post();
}

// Writes the charge of an unpaid receipt. Total and Pendiente start equal because nothing has been
// collected yet.
void anotaPendiente(engine::Table& pendientes, const ReciboGenerado& r, const QVariant& profesor)
{
    pendientes.append();
    ponDelRecibo(pendientes, r, profesor);
    pendientes.field(QStringLiteral("Fechafra")).setValue(r.fecha);
    ponTexto(pendientes, QStringLiteral("Nomcli"), r.nombre);
    pendientes.field(QStringLiteral("Total")).setValue(r.total);
    pendientes.field(QStringLiteral("Pendiente")).setValue(r.total);
    // The charge is named by the first activity and lists the other six.
    ponDetalle(pendientes, r, QStringLiteral("Descripcion"), r.actividades[0], 1);
    pendientes.post();
}

// Returns the table on the heap so that graba can keep it beyond the numbering callback and still
// cancel it if a later step fails.
std::unique_ptr<engine::Table> abre(engine::Database& curso, const QString& fichero)
{
    auto tabla = std::make_unique<engine::Table>(curso, fichero);
    tabla->open();
    return tabla;
}

} // namespace

FichaRecibo::FichaRecibo(engine::Table& recibos, engine::Table& params) : m_recibos(recibos), m_params(params) {}

void FichaRecibo::nuevo(const AlumnoRecibo& alumno, double profesor, const QDate& hoy)
{
    // Composed before the append, so an error while numbering or composing leaves the dataset as
    // it was. The number is only looked up here, not taken.
    const ReciboGenerado recibo =
        ReciboSuelto::compone(alumno, hoy, NumeradorRecibos(m_params).siguiente(alumno.serie()));
    m_recibos.append();
    try {
        GrabadorRecibos::llenaRecibo(m_recibos, recibo);
        // Has to follow llenaRecibo, so that no due date it may have written stays on the row.
        m_recibos.field(QStringLiteral("Vto")).clear();
        if (recibo.diario == kMensual && profesor != 0)
            m_recibos.field(QStringLiteral("Prof")).setValue(profesor);
        ponPendiente(true);
    } catch (...) {
        // A half-filled row must not stay inserting; the caller still gets the original error.
        m_recibos.cancel();
        throw;
    }
}

// Works from Eb as the row holds it now, so it has to be called again whenever the payment form
// changes, or the series and number shown belong to the old one.
void FichaRecibo::numera()
{
    const QString serie = AlumnoRecibo::serieDe(m_recibos.field(QStringLiteral("Eb")).asString());
    ponTexto(m_recibos, QStringLiteral("Serie"), serie);
    m_recibos.field(QStringLiteral("Factura")).setValue(NumeradorRecibos(m_params).siguiente(serie));
}

// Reads Total from the row, so it must run after any change to the amount: with a Total of 45,
// unpaid gives 45 and paid gives 0.
void FichaRecibo::ponPendiente(bool pagado)
{
    const double total = m_recibos.field(QStringLiteral("Total")).asFloat();
    m_recibos.field(QStringLiteral("Pendiente")).setValue(pagado ? 0.0 : total);
}

double FichaRecibo::graba(bool pagado, const QDate& hoy)
{
    ponPendiente(pagado);
    ReciboGenerado recibo = leeRecibo(m_recibos);
    // Refused here, before the try block, the receipt is still the inserting row and nothing has
    // to be restored.
    GrabadorRecibos::compruebaImporte(recibo);
    // Derived again from the payment form rather than read from Serie, which may be older than the
    // last change of Eb.
    const QString serie = AlumnoRecibo::serieDe(recibo.formaPago);
    const QVariant profesor = m_recibos.field(QStringLiteral("Prof")).value();
    const int mes = static_cast<int>(m_recibos.field(QStringLiteral("Nmes")).asInteger());
    // Taken before the post, while the row is still being inserted, because the handler below
    // needs it to bring the same receipt back.
    const FilaInsertada fila(m_recibos);
    engine::Database& curso = m_recibos.database();
    std::unique_ptr<engine::Table> dependiente;
    try {
        // The number exists only inside this callback. It goes into both the copy and the row, so
        // that the receipt, its cash-book row and its collection or charge all carry the same one.
        return NumeradorRecibos(m_params).graba(serie, [&](double numero) {
            recibo.serie = serie;
            recibo.numero = numero;
            ponTexto(m_recibos, QStringLiteral("Serie"), serie);
            m_recibos.field(QStringLiteral("Factura")).setValue(numero);
            ponTexto(m_recibos, QStringLiteral("Enletra"), ReciboGenerado::enLetras(recibo.total));
            m_recibos.post();

            CajaAutomatica caja(curso);
            // Must come before anota, or it would delete the row just booked. It also runs for an
            // unpaid receipt, which must have no cash-book row under its number.
            caja.borra(serie, numero);
            if (!pagado) {
                dependiente = abre(curso, QStringLiteral("pendientea.DB"));
                anotaPendiente(*dependiente, recibo, profesor);
                // Leaves only the callback; the number still comes back through the numbering
                // call.
                return;
            }
            MovimientoCaja cobro;
            // The cash book takes the receipt's date, while the collection written below takes
            // `hoy`.
            cobro.fecha = recibo.fecha;
            cobro.concepto = CajaAutomatica::conceptoCobroRecibo(serie, numero, recibo.nombre);
            cobro.debe = recibo.total;
            cobro.alumno = recibo.cliente;
            cobro.serie = serie;
            cobro.numero = numero;
            cobro.formaPago = kFormaPagoContado;
            // An empty teacher becomes 0 here, while the collection receives the value as it was
            // read.
            cobro.profesor = profesor.toDouble();
            cobro.mes = mes;
            caja.anota(cobro);
            dependiente = abre(curso, QStringLiteral("cobrosa.db"));
            anotaCobro(*dependiente, recibo, profesor, mes, cobro.concepto, hoy);
        });
    } catch (...) {
        // An error while restoring is swallowed, so that the final throw passes on the one that
        // made the save fail.
        try {
            if (dependiente)
                dependiente->cancel();
            fila.reinserta(m_recibos);
        } catch (...) {
        }
        throw;
    }
}
