#include "receipts/grabador_recibos.h"

#include "data/filas.h"
#include "data/helpers_texto.h"
#include "receipts/recibo_generado.h"

namespace {

void pon(engine::Table& tabla, const QString& campo, const QVariant& valor) { tabla.field(campo).setValue(valor); }

// The fields both rows share.
void ponComunes(engine::Table& tabla, const ReciboGenerado& r)
{
    ponTexto(tabla, QStringLiteral("Serie"), r.serie);
    pon(tabla, QStringLiteral("Factura"), r.numero);
    ponTexto(tabla, QStringLiteral("Cliente"), r.cliente);
    pon(tabla, QStringLiteral("Fechafra"), r.fecha);
    pon(tabla, QStringLiteral("Vto"), r.fecha);
    pon(tabla, QStringLiteral("Total"), r.total);
    pon(tabla, QStringLiteral("Pendiente"), r.total);
    ponTexto(tabla, QStringLiteral("Nomcli"), r.nombre);
    ponTexto(tabla, QStringLiteral("Eb"), r.formaPago);
    ponTexto(tabla, QStringLiteral("Dca"), r.tituloAmpa);
    ponTexto(tabla, QStringLiteral("Dseg"), r.tituloSeguro);
    ponTexto(tabla, QStringLiteral("Diario"), r.diario);
    if (r.diario == QLatin1String("D"))
        GrabadorRecibos::ponLineasDiarias(tabla, r.lineas);
}

} // namespace

GrabadorRecibos::GrabadorRecibos(engine::Database& curso)
    : m_recibos(curso, QStringLiteral("recibos.db")), m_pendientes(curso, QStringLiteral("pendientea.DB"))
{
    m_recibos.open();
    m_pendientes.open();
}

void GrabadorRecibos::compruebaImporte(const ReciboGenerado& recibo)
{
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

void GrabadorRecibos::llenaRecibo(engine::Table& recibos, const ReciboGenerado& r)
{
    ponComunes(recibos, r);
    if (!r.concepto.isEmpty())
        ponTexto(recibos, QStringLiteral("Descripcion"), r.concepto);
    ponTexto(recibos, QStringLiteral("Enletra"), r.enLetra);
    pon(recibos, QStringLiteral("Tg"), r.tg);
    if (r.ampa)
        pon(recibos, QStringLiteral("Campa"), *r.ampa);
    if (r.seguro)
        pon(recibos, QStringLiteral("Csegur"), *r.seguro);
    if (r.diario == QLatin1String("M"))
        for (int i = 0; i < 7; ++i)
            ponTexto(recibos, QStringLiteral("Des%1").arg(i + 1), r.actividades[i]);
}

void GrabadorRecibos::ponLineasDiarias(engine::Table& tabla, const std::array<AlumnoRecibo::LineaDiaria, 9>& lineas)
{
    for (int i = 0; i < 9; ++i) {
        const QString n = dosCifras(i + 1);
        ponTexto(tabla, QStringLiteral("Des") + n, lineas[i].descripcion);
        pon(tabla, QStringLiteral("D") + n, lineas[i].dias);
        pon(tabla, QStringLiteral("P") + n, lineas[i].precio);
    }
}

void GrabadorRecibos::grabaRecibo(const ReciboGenerado& r)
{
    m_recibos.append();
    llenaRecibo(m_recibos, r);
    m_recibos.post();
}

void GrabadorRecibos::grabaPendiente(const ReciboGenerado& r)
{
    m_pendientes.append();
    ponComunes(m_pendientes, r);
    ponTexto(m_pendientes, QStringLiteral("Descripcion"), r.textoPendiente());
    // The pending charge has room for six activity names: the seventh is not carried.
    if (r.diario == QLatin1String("M"))
        for (int i = 0; i < 6; ++i)
            ponTexto(m_pendientes, QStringLiteral("Descripcion%1").arg(i + 1), r.actividades[i]);
    m_pendientes.post();
}

void GrabadorRecibos::cancela()
{
    m_recibos.cancel();
    m_pendientes.cancel();
}
