/*
 * Holds a loaded template and turns it into pages for the preview, the printer or a PDF. Loading
 * sets the template, the picture folder and the printer together; callers then adjust components,
 * parameters and linked cursors, and each output lays everything out afresh through prepara().
 * Failures inside it end as a null document with a text in m_error, so the outputs only have to
 * test the pointer.
 */
#include "printing/informe.h"

#include "data/rutas.h"
#include "engine/errors.h"
#include "printing/preview_window.h"
#include "printing/report_data.h"
#include "printing/report_output.h"
#include "printing/template_file.h"
#include "printing/template_xml.h"

#include <QFile>
#include <QFileInfo>

namespace printing {

Informe::Informe() : m_carpeta(rutas().dirinformes) {}

// m_impresora reads m_plantilla, not the moved-from argument; this relies on m_plantilla being
// declared first in the class.
Informe::Informe(ReportTemplate plantilla)
    : m_plantilla(std::move(plantilla)), m_carpeta(rutas().dirinformes), m_impresora(m_plantilla.printer),
      m_cargado(true)
{
}

Informe::~Informe() = default;

bool Informe::carga(const QString& fichero)
{
    std::optional<ReportTemplate> loaded = loadTemplate(fichero, &m_error);
    // After a failed load the earlier template stays in memory, but this flag makes prepara()
    // refuse it.
    m_cargado = loaded.has_value();
    if (!m_cargado)
        return false;
    m_plantilla = std::move(*loaded);
    m_carpeta = QFileInfo(fichero).absolutePath();
    m_impresora = m_plantilla.printer;
    return true;
}

bool Informe::cargaRecurso(const QString& recurso)
{
    QFile xml(recurso);
    std::optional<ReportTemplate> loaded;
    if (xml.open(QIODevice::ReadOnly))
        loaded = templateFromXml(xml.readAll(), &m_error);
    else
        m_error = QStringLiteral("no existe la plantilla %1").arg(recurso);
    m_cargado = loaded.has_value();
    if (!m_cargado)
        return false;
    m_plantilla = std::move(*loaded);
    // A resource has no folder on disk, so relative pictures are looked for in the reports folder.
    m_carpeta = rutas().dirinformes;
    m_impresora = m_plantilla.printer;
    return true;
}

bool Informe::ponTexto(const QString& componente, const QString& texto)
{
    Component* c = m_plantilla.findComponent(componente);
    if (c)
        c->text = texto;
    return c != nullptr;
}

bool Informe::ponImagen(const QString& componente, const QString& fichero)
{
    Component* c = m_plantilla.findComponent(componente);
    if (c)
        c->imageFile = fichero;
    return c != nullptr;
}

bool Informe::ponVisible(const QString& componente, bool visible)
{
    Component* c = m_plantilla.findComponent(componente);
    if (c)
        c->visible = visible;
    return c != nullptr;
}

bool Informe::ponParametro(const QString& consulta, const QString& parametro, const QVariant& valor)
{
    // False when either the query or the parameter is not found; otherwise the first parameter of
    // that name takes the value.
    if (QuerySpec* query = m_plantilla.findQuery(consulta))
        for (QueryParameter& p : query->parameters)
            if (p.name.compare(parametro, Qt::CaseInsensitive) == 0) {
                p.value = valor;
                return true;
            }
    return false;
}

// The cursor isn't owned: it has to outlive every later layout, since prepara() binds it again
// each time.
void Informe::enlazaDatos(const QString& nombre, engine::Cursor* cursor) { m_enlaces.emplace_back(nombre, cursor); }

std::shared_ptr<const RenderedDocument> Informe::prepara()
{
    if (!m_cargado)
        return nullptr;
    // Runs before the links are read, so a cursor linked by this hook already serves this layout.
    if (alPreparar)
        alPreparar(*this);
    ReportData data;
    for (const auto& [nombre, cursor] : m_enlaces)
        data.bind(nombre, cursor);
    try {
        std::optional<RenderedDocument> document = layoutReport(m_plantilla, data, antesDeBanda, m_carpeta, &m_error);
        // Taken before the null test, so the unknown fields are known even when the layout fails.
        m_camposDesconocidos = data.unknownFields();
        if (!document)
            return nullptr;
        return std::make_shared<const RenderedDocument>(std::move(*document));
    } catch (const engine::DbError& e) {
        m_error = e.error().displayText();
    } catch (const engine::Abort&) {
        m_error = QStringLiteral("operación cancelada");
    }
    return nullptr;
}

PreviewWindow* Informe::vistaPrevia()
{
    std::shared_ptr<const RenderedDocument> document = prepara();
    if (!document || document->isEmpty())
        return nullptr;
    // The window shares the document, whose pages thus don't depend on this Informe. The printer
    // must have been chosen by now.
    auto* window = new PreviewWindow(document, m_impresora);
    window->show();
    return window;
}

bool Informe::imprime()
{
    std::shared_ptr<const RenderedDocument> document = prepara();
    if (!document || document->isEmpty())
        return false;
    // The pages are already laid out: a template change made here would not reach them, but a new
    // printer does.
    if (antesDeImprimir)
        antesDeImprimir(*this);
    return printDocument(*document, m_impresora);
}

bool Informe::exportaPdf(const QString& fichero)
{
    std::shared_ptr<const RenderedDocument> document = prepara();
    // An empty document is still passed on here, unlike in the preview and the print, which stop
    // at it.
    return document && exportPdf(*document, fichero);
}

} // namespace printing
