#pragma once

#include "printing/diseno/documento_diseno.h"

#include <QDialog>

#include <functional>

class QAction;
class QActionGroup;
class QLabel;

namespace printing::diseno {

class InspectorDiseno;
class LienzoDiseno;

// The report designer, a modal window over one template of "REPORT": the page with its bands and
// components, the toolbox of every component kind, the bands' menu, the properties, and the
// commands new, open, save, save as (bare names in "REPORT" only), preview, page set-up, queries,
// undo, redo, copy, paste, delete, align and help. Closing with unsaved changes asks first.
class DisenadorPlantillas : public QDialog {
    Q_OBJECT
public:
    explicit DisenadorPlantillas(QWidget* parent = nullptr);

    // An empty template saved as `nombre` (empty: asked for at the first save; a file of that
    // name already there is replaced only when the user says so).
    void nueva(const QString& nombre);
    void abre(ReportTemplate plantilla, const QString& nombre);

    DocumentoDiseno& documento() { return m_documento; }
    LienzoDiseno* lienzo() const { return m_lienzo; }
    InspectorDiseno* inspector() const { return m_inspector; }

    // After each save, with the bare file name saved.
    std::function<void(const QString& nombre)> alGuardar;
    // Opens the help page of the report generator; without it the help command is disabled.
    void ponAyuda(std::function<void()> ayuda);

    bool guarda();
    bool guardaComo();
    void nuevoInforme();
    void abreInforme();
    void vistaPrevia();
    void configuraPagina();
    void editaConsultas();

public Q_SLOTS:
    void reject() override;

private:
    void creaAcciones();
    void creaMenus();
    QWidget* creaCaja();
    bool guardaEn(const QString& nombre);
    bool puedeDescartar(); // nothing unsaved, or the user chose
    void actualizaTitulo();
    void actualizaAcciones();
    QAction* accion(const QString& nombre, const QString& texto, const QKeySequence& tecla, void (DisenadorPlantillas::*metodo)());

    DocumentoDiseno m_documento;
    LienzoDiseno* m_lienzo = nullptr;
    InspectorDiseno* m_inspector = nullptr;
    QActionGroup* m_herramientas = nullptr;
    QAction* m_ayuda = nullptr;
    std::function<void()> m_abreAyuda;
    std::vector<QAction*> m_deSeleccion; // enabled when components are selected
    std::vector<QAction*> m_deVarios;    // enabled when two or more are
    QAction* m_pegar = nullptr;
    QAction* m_borraBanda = nullptr;
    bool m_nombreEsSuyo = false; // the template was loaded from, or saved to, the file of its name
};

} // namespace printing::diseno
