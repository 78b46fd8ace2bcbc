/*
 * Fills a report template loaded from resources with the rows of a query, the dates of a range and
 * one of two shapes, grouped or not. The base constructor does the shared work, and each derived
 * class gives it a template and the names of its row columns. Tfraprorep also hooks the report's
 * preparation to caption its rate columns. The query is held by reference, so it must outlive the
 * report.
 */
#include "backoffice/ui/informe_facturas.h"

#include "engine/query.h"
#include "framework/display_format.h"

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

} // namespace

InformeFacturas::InformeFacturas(const QString& recurso, engine::Query& filas, const QDate& desde, const QDate& hasta,
                                 bool agrupar, const QStringList& columnasDeFila)
    : m_filas(filas)
{
    // A template that fails to load leaves the report with no dataset, dates or shape; callers can
    // tell by cargado().
    if (!m_informe.cargaRecurso(recurso))
        return;
    m_informe.enlazaDatos(QStringLiteral("fraprov"), &m_filas);
    m_informe.ponTexto(QStringLiteral("desde"), desde.toString(kFormatoFecha));
    m_informe.ponTexto(QStringLiteral("hasta"), hasta.toString(kFormatoFecha));
    for (const QString& banda : {QStringLiteral("grupo"), QStringLiteral("piegrupo")})
        if (printing::Band* b = m_informe.banda(banda))
            b->visible = agrupar;
    for (const QString& columna : columnasDeFila)
        m_informe.ponVisible(columna, !agrupar);
}

printing::ImpresionPlantilla InformeFacturas::peticion() const
{
    printing::ImpresionPlantilla peticion;
    peticion.salida = printing::SalidaInforme::VistaPrevia;
    peticion.impresora = printing::ImpresoraInforme::Listados;
    return peticion;
}

Tfraprorep::Tfraprorep(engine::Query& filas, const QDate& desde, const QDate& hasta, bool agrupar)
    : InformeFacturas(QStringLiteral(":/informes/fraprorep.xml"), filas, desde, hasta, agrupar,
                      {QStringLiteral("proveedor"), QStringLiteral("nomproveedor")})
{
    // The hook captures this, so the object must stay at the same address for as long as its
    // report can be prepared.
    m_informe.alPreparar = [this](printing::Informe&) { QuickRep1BeforePrint(); };
}

void Tfraprorep::QuickRep1BeforePrint()
{
    const auto tipo = [this](const QString& campo) {
        const engine::Field* f = m_filas.findField(campo);
        // A missing field or a listing without rows gives an empty caption; otherwise a rate of 21
        // in the first row becomes "21 %".
        if (!f || m_filas.isEmpty())
            return QString();
        return formatValue(m_filas.valueAt(0, f->index()), engine::FieldKind::Number, QStringLiteral("0.##")) +
               QStringLiteral(" %");
    };
    for (int n = 1; n <= 3; ++n) {
        m_informe.ponTexto(QStringLiteral("tipoiva%1").arg(n), tipo(QStringLiteral("Iva%1").arg(n)));
        m_informe.ponTexto(QStringLiteral("tipore%1").arg(n), tipo(QStringLiteral("Re%1").arg(n)));
    }
}

Tfragrurep::Tfragrurep(engine::Query& filas, const QDate& desde, const QDate& hasta, bool agrupar)
    : InformeFacturas(QStringLiteral(":/informes/fragrurep.xml"), filas, desde, hasta, agrupar,
                      {QStringLiteral("codgrupo"), QStringLiteral("nomgrupo")})
{
}
