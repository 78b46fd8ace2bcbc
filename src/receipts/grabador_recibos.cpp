#include "receipts/grabador_recibos.h"
#include "data/helpers_texto.h"

#include "receipts/recibo_generado.h"

namespace {

engine::Table& abierta(engine::Table& tabla)
{
    tabla.open();
    return tabla;
}

// Texts are cut to the width of their field.
void ponTexto(engine::Field* field, const QString& texto)
{
    field->setValue(field->size() > 0 ? texto.left(field->size()) : texto);
}

} // namespace

GrabadorRecibos::Comunes::Comunes(engine::Table& t)
    : serie(&t.field(QStringLiteral("Serie"))), factura(&t.field(QStringLiteral("Factura"))),
      cliente(&t.field(QStringLiteral("Cliente"))), fechafra(&t.field(QStringLiteral("Fechafra"))),
      vto(&t.field(QStringLiteral("Vto"))), total(&t.field(QStringLiteral("Total"))),
      pendiente(&t.field(QStringLiteral("Pendiente"))), nomcli(&t.field(QStringLiteral("Nomcli"))),
      eb(&t.field(QStringLiteral("Eb"))), dca(&t.field(QStringLiteral("Dca"))), dseg(&t.field(QStringLiteral("Dseg"))),
      diario(&t.field(QStringLiteral("Diario"))), descripcion(&t.field(QStringLiteral("Descripcion")))
{
    for (int i = 0; i < 9; ++i) {
        const QString n = dosCifras(i + 1);
        lineas[i] = &t.field(QStringLiteral("Des") + n);
        dias[i] = &t.field(QStringLiteral("D") + n);
        precios[i] = &t.field(QStringLiteral("P") + n);
    }
}

void GrabadorRecibos::Comunes::pon(const ReciboGenerado& r) const
{
    ponTexto(serie, r.serie);
    factura->setValue(r.numero);
    ponTexto(cliente, r.cliente);
    fechafra->setValue(r.fecha);
    vto->setValue(r.fecha);
    total->setValue(r.total);
    pendiente->setValue(r.total);
    ponTexto(nomcli, r.nombre);
    ponTexto(eb, r.formaPago);
    ponTexto(dca, r.tituloAmpa);
    ponTexto(dseg, r.tituloSeguro);
    ponTexto(diario, r.diario);
    if (r.diario != QLatin1String("D"))
        return;
    for (int i = 0; i < 9; ++i) {
        ponTexto(lineas[i], r.lineas[i].descripcion);
        dias[i]->setValue(r.lineas[i].dias);
        precios[i]->setValue(r.lineas[i].precio);
    }
}

GrabadorRecibos::GrabadorRecibos(engine::Database& curso)
    : m_recibos(curso, QStringLiteral("recibos.db")), m_pendientes(curso, QStringLiteral("pendientea.DB")),
      m_comunesRecibo(abierta(m_recibos)), m_comunesPendiente(abierta(m_pendientes)),
      m_enLetra(&m_recibos.field(QStringLiteral("Enletra"))), m_tg(&m_recibos.field(QStringLiteral("Tg"))),
      m_campa(&m_recibos.field(QStringLiteral("Campa"))), m_csegur(&m_recibos.field(QStringLiteral("Csegur")))
{
    for (int i = 0; i < 7; ++i)
        m_actividadesRecibo[i] = &m_recibos.field(QStringLiteral("Des%1").arg(i + 1));
    for (int i = 0; i < 6; ++i)
        m_actividadesPendiente[i] = &m_pendientes.field(QStringLiteral("Descripcion%1").arg(i + 1));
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
    m_comunesRecibo.pon(r);
    if (!r.concepto.isEmpty())
        ponTexto(m_comunesRecibo.descripcion, r.concepto);
    ponTexto(m_enLetra, r.enLetra);
    m_tg->setValue(r.tg);
    if (r.ampa)
        m_campa->setValue(*r.ampa);
    if (r.seguro)
        m_csegur->setValue(*r.seguro);
    if (r.diario == QLatin1String("M"))
        for (int i = 0; i < 7; ++i)
            ponTexto(m_actividadesRecibo[i], r.actividades[i]);
    m_recibos.post();
}

void GrabadorRecibos::grabaPendiente(const ReciboGenerado& r)
{
    m_pendientes.append();
    m_comunesPendiente.pon(r);
    ponTexto(m_comunesPendiente.descripcion, r.textoPendiente());
    if (r.diario == QLatin1String("M"))
        for (int i = 0; i < 6; ++i)
            ponTexto(m_actividadesPendiente[i], r.actividades[i]);
    m_pendientes.post();
}

void GrabadorRecibos::cancela()
{
    m_recibos.cancel();
    m_pendientes.cancel();
}
