/*
 * Turns a composed receipt into two rows, a receipt and its pending charge, each filled through
 * field pointers looked up once when the writer is built. Both rows take a common block of values,
 * then each adds its own description and activity texts. The amount is checked before either row
 * is begun. No transaction is opened here, so the caller's has to cover both posts, and after a
 * failure the caller cancels both cursors.
 */
#include "receipts/grabador_recibos.h"

#include "data/filas.h"
#include "data/helpers_texto.h"
#include "receipts/recibo_generado.h"

namespace {

// Opens the table within the constructor's initializer list, so that the field lookups that follow
// find it open.
engine::Table& abierta(engine::Table& tabla)
{
    tabla.open();
    return tabla;
}

} // namespace

// Two-digit suffixes keep these apart from the activity fields: the first daily line uses Des01,
// the first activity Des1.
GrabadorRecibos::LineasDiarias::LineasDiarias(engine::Table& t)
{
    for (int i = 0; i < 9; ++i) {
        const QString n = dosCifras(i + 1);
        lineas[i] = &t.field(QStringLiteral("Des") + n);
        dias[i] = &t.field(QStringLiteral("D") + n);
        precios[i] = &t.field(QStringLiteral("P") + n);
    }
}

void GrabadorRecibos::LineasDiarias::pon(const std::array<AlumnoRecibo::LineaDiaria, 9>& valores) const
{
    for (int i = 0; i < 9; ++i) {
        ponTexto(*lineas[i], valores[i].descripcion);
        dias[i]->setValue(valores[i].dias);
        precios[i]->setValue(valores[i].precio);
    }
}

GrabadorRecibos::Comunes::Comunes(engine::Table& t)
    : serie(&t.field(QStringLiteral("Serie"))), factura(&t.field(QStringLiteral("Factura"))),
      cliente(&t.field(QStringLiteral("Cliente"))), fechafra(&t.field(QStringLiteral("Fechafra"))),
      vto(&t.field(QStringLiteral("Vto"))), total(&t.field(QStringLiteral("Total"))),
      pendiente(&t.field(QStringLiteral("Pendiente"))), nomcli(&t.field(QStringLiteral("Nomcli"))),
      eb(&t.field(QStringLiteral("Eb"))), dca(&t.field(QStringLiteral("Dca"))), dseg(&t.field(QStringLiteral("Dseg"))),
      diario(&t.field(QStringLiteral("Diario"))), descripcion(&t.field(QStringLiteral("Descripcion"))), diarias(t)
{
}

// Nothing has been paid yet, so the pending amount starts equal to the total. The description is
// left to the caller, as the receipt and its pending charge take it from different values.
void GrabadorRecibos::Comunes::pon(const ReciboGenerado& r) const
{
    ponTexto(*serie, r.serie);
    factura->setValue(r.numero);
    ponTexto(*cliente, r.cliente);
    fechafra->setValue(r.fecha);
    vto->setValue(r.fecha);
    total->setValue(r.total);
    pendiente->setValue(r.total);
    ponTexto(*nomcli, r.nombre);
    ponTexto(*eb, r.formaPago);
    ponTexto(*dca, r.tituloAmpa);
    ponTexto(*dseg, r.tituloSeguro);
    ponTexto(*diario, r.diario);
    // For another kind of receipt the daily fields are not touched.
    if (r.diario == QLatin1String("D"))
        diarias.pon(r.lineas);
}

GrabadorRecibos::CamposRecibo::CamposRecibo(engine::Table& t)
    : comunes(t), enLetra(&t.field(QStringLiteral("Enletra"))), tg(&t.field(QStringLiteral("Tg"))),
      campa(&t.field(QStringLiteral("Campa"))), csegur(&t.field(QStringLiteral("Csegur"))),
      albaran(&t.field(QStringLiteral("Albaran")))
{
    for (int i = 0; i < 7; ++i)
        actividades[i] = &t.field(QStringLiteral("Des%1").arg(i + 1));
}

void GrabadorRecibos::CamposRecibo::llena(const ReciboGenerado& r) const
{
    comunes.pon(r);
    if (!r.concepto.isEmpty())
        ponTexto(*comunes.descripcion, r.concepto);
    ponTexto(*enLetra, r.enLetra);
    // An optional value that is absent leaves its field as the append made it, rather than writing
    // a zero.
    if (r.tg)
        tg->setValue(*r.tg);
    if (r.albaranes)
        albaran->setValue(QStringLiteral("S"));
    if (r.ampa)
        campa->setValue(*r.ampa);
    if (r.seguro)
        csegur->setValue(*r.seguro);
    if (r.diario == QLatin1String("M"))
        for (int i = 0; i < 7; ++i)
            ponTexto(*actividades[i], r.actividades[i]);
}

// Members are initialized in declaration order, so both tables exist before the holders open them
// and keep pointers to their fields.
GrabadorRecibos::GrabadorRecibos(engine::Database& curso)
    : m_recibos(curso, QStringLiteral("recibos.db")), m_pendientes(curso, QStringLiteral("pendientea.DB")),
      m_camposRecibo(abierta(m_recibos)), m_comunesPendiente(abierta(m_pendientes))
{
    for (int i = 0; i < 6; ++i)
        m_actividadesPendiente[i] = &m_pendientes.field(QStringLiteral("Descripcion%1").arg(i + 1));
}

void GrabadorRecibos::compruebaImporte(const ReciboGenerado& recibo)
{
    // Only an exact zero is refused; a negative total passes.
    if (recibo.total == 0)
        throw engine::DbError(engine::ErrorCode::General,
                              QStringLiteral("El recibo de %1 %2 es de 0,00 euros: no se graba.")
                                  .arg(recibo.cliente, recibo.nombre));
}

void GrabadorRecibos::graba(const ReciboGenerado& recibo)
{
    compruebaImporte(recibo);
    grabaRecibo(recibo);
    grabaPendiente(recibo);
}

// Looks the fields up again on each call, since the table is the caller's, who also posts the row.
void GrabadorRecibos::llenaRecibo(engine::Table& recibos, const ReciboGenerado& recibo)
{
    CamposRecibo(recibos).llena(recibo);
}

void GrabadorRecibos::ponLineasDiarias(engine::Table& tabla, const std::array<AlumnoRecibo::LineaDiaria, 9>& lineas)
{
    LineasDiarias(tabla).pon(lineas);
}

void GrabadorRecibos::grabaRecibo(const ReciboGenerado& r)
{
    m_recibos.append();
    m_camposRecibo.llena(r);
    m_recibos.post();
}

void GrabadorRecibos::grabaPendiente(const ReciboGenerado& r)
{
    m_pendientes.append();
    m_comunesPendiente.pon(r);
    ponTexto(*m_comunesPendiente.descripcion, r.textoPendiente());
    if (r.diario == QLatin1String("M"))
        for (int i = 0; i < 6; ++i)
            ponTexto(*m_actividadesPendiente[i], r.actividades[i]);
    m_pendientes.post();
}

// The failure may have come in either table, so both are cancelled; a receipt row already posted
// needs the caller's rollback.
void GrabadorRecibos::cancela()
{
    m_recibos.cancel();
    m_pendientes.cancel();
}
