#include "receipts/grabador_recibos.h"
#include "data/helpers_texto.h"

#include "receipts/recibo_generado.h"

namespace {

void pon(engine::Table& tabla, const QString& campo, const QVariant& valor) { tabla.field(campo).setValue(valor); }

// Texts are cut to the width of their field.
void ponTexto(engine::Table& tabla, const QString& campo, const QString& texto)
{
    engine::Field& field = tabla.field(campo);
    field.setValue(field.size() > 0 ? texto.left(field.size()) : texto);
}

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
    if (r.diario != QLatin1String("D"))
        return;
    for (int i = 0; i < 9; ++i) {
        const QString n = dosCifras(i + 1);
        ponTexto(tabla, QStringLiteral("Des") + n, r.lineas[i].descripcion);
        pon(tabla, QStringLiteral("D") + n, r.lineas[i].dias);
        pon(tabla, QStringLiteral("P") + n, r.lineas[i].precio);
    }
}

} // namespace

GrabadorRecibos::GrabadorRecibos(engine::Database& curso)
    : m_recibos(curso, QStringLiteral("recibos.db")), m_pendientes(curso, QStringLiteral("pendientea.DB"))
{
    m_recibos.open();
    m_pendientes.open();
}

void GrabadorRecibos::graba(const ReciboGenerado& recibo)
{
    if (recibo.total == 0)
        throw engine::DbError(engine::ErrorCode::General,
                              QStringLiteral("El recibo de %1 %2 es de 0,00 euros: no se graba.")
                                  .arg(recibo.cliente, recibo.nombre));
    grabaRecibo(recibo);
    grabaPendiente(recibo);
}

void GrabadorRecibos::grabaRecibo(const ReciboGenerado& r)
{
    m_recibos.append();
    ponComunes(m_recibos, r);
    if (!r.concepto.isEmpty())
        ponTexto(m_recibos, QStringLiteral("Descripcion"), r.concepto);
    ponTexto(m_recibos, QStringLiteral("Enletra"), r.enLetra);
    pon(m_recibos, QStringLiteral("Tg"), r.tg);
    if (r.ampa)
        pon(m_recibos, QStringLiteral("Campa"), *r.ampa);
    if (r.seguro)
        pon(m_recibos, QStringLiteral("Csegur"), *r.seguro);
    if (r.diario == QLatin1String("M"))
        for (int i = 0; i < 7; ++i)
            ponTexto(m_recibos, QStringLiteral("Des%1").arg(i + 1), r.actividades[i]);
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
