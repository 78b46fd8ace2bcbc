#pragma once

#include "printing/rendered_document.h"
#include "printing/report_layout.h"
#include "printing/report_template.h"

#include <QString>

#include <functional>
#include <memory>

namespace engine {
class Cursor;
}

namespace printing {

class PreviewWindow;
class ReportData;

// A report template loaded for printing, with the hooks of the code that prints it. Components
// and bands are found by name to set texts, pictures and visibility after loading; the band hook
// runs before each printing of a band, the preparation hook before each layout of the pages (where
// the code that prints sets back to 0 what its band hooks add up); the before-print hook chooses
// the printer.
class Informe {
public:
    Informe();
    explicit Informe(ReportTemplate plantilla);
    ~Informe();
    Informe(const Informe&) = delete;
    Informe& operator=(const Informe&) = delete;

    // False, with nothing loaded, for a missing file, a file of the original designer, or one that
    // cannot be read.
    bool carga(const QString& fichero);
    // A template the program carries among its resources (":/informes/..."): its XML, without the
    // title header of a ".qr2" file. False, with nothing loaded, when it is missing or unreadable.
    bool cargaRecurso(const QString& recurso);
    bool cargado() const { return m_cargado; }
    const QString& error() const { return m_error; }
    // The fields the last layout named that do not exist ("alumnos.Nombrex"): they print empty.
    const QStringList& camposDesconocidos() const { return m_camposDesconocidos; }

    ReportTemplate& plantilla() { return m_plantilla; }
    Band* banda(const QString& nombre) { return m_plantilla.findBand(nombre); }
    Component* componente(const QString& nombre) { return m_plantilla.findComponent(nombre); }
    // Each is false when the template has no component of that name.
    bool ponTexto(const QString& componente, const QString& texto);
    bool ponImagen(const QString& componente, const QString& fichero);
    bool ponVisible(const QString& componente, bool visible);
    // A value for a parameter of one of the template's queries (it replaces the template's own).
    bool ponParametro(const QString& consulta, const QString& parametro, const QVariant& valor);
    // Makes a dataset name of the template read this cursor (a window's own cursor).
    void enlazaDatos(const QString& nombre, engine::Cursor* cursor);

    BandHook antesDeBanda;
    std::function<void(Informe&)> alPreparar;
    std::function<void(Informe&)> antesDeImprimir;
    void ponImpresora(const QString& nombre) { m_impresora = nombre; }
    const QString& impresora() const { return m_impresora; }

    // Lays out every page now; the cursors it walks are back in place when it returns. Nothing
    // (and the reason in error()) when the template cannot be printed with the data at hand.
    std::shared_ptr<const RenderedDocument> prepara();

    // Lays out the pages and shows them in a preview window (not modal, freed when closed).
    // nullptr when there is nothing to show.
    PreviewWindow* vistaPrevia();
    // Lays out the pages, lets the before-print hook choose the printer, and prints.
    bool imprime();
    bool exportaPdf(const QString& fichero);

private:
    ReportTemplate m_plantilla;
    QString m_carpeta; // relative picture files are looked for here
    QString m_impresora;
    QString m_error;
    QStringList m_camposDesconocidos;
    bool m_cargado = false;
    std::vector<std::pair<QString, engine::Cursor*>> m_enlaces;
};

} // namespace printing
