#pragma once

#include "framework/filtro_tabla.h"
#include "academic/ui/tira_letras.h"
#include "framework/std_browse_window.h"
#include "printing/imprime_plantilla.h"

#include <QIcon>

#include <functional>

class PanelContactoAlumno;
class QAction;

// "Alumnos": the students of the course, by code or by name, with the letter tabs under the grid
// and the current student's contact data beside them. From here the office adds, edits and
// deletes students (deleting asks for the delete password), writes a receipt for the current
// student, prints the student card and the contract, copies the contact data to the clipboard,
// recomputes the other-charges totals and filters the list. In pick mode the chosen code goes
// into alumnoseleccionado.
class Tbrwalum : public Tbrwstd {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Alumnos"); }

    explicit Tbrwalum(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwalum() override;

    TiraLetras* TabSet1 = nullptr;
    PanelContactoAlumno* contacto = nullptr;
    QAction* copiar = nullptr;
    QAction* irecibo = nullptr;
    QAction* imprimirCarnet = nullptr;
    QAction* prevision = nullptr;
    QAction* filtro = nullptr;
    QAction* prnc = nullptr;
    QAction* bsumcuotas = nullptr;
    QAction* vfoto = nullptr;

    void copiarClick();
    void ireciboClick();
    void imprimirClick();
    void previsionClick();
    void prncClick();
    void confClick() { personaliza(); }
    void filtroClick();
    void bsumcuotasClick();
    // The photo viewer over the current student, when it has a photo.
    void vfotoClick();

    // The lines of the filter in force (none: every student).
    const QVector<CriterioFiltro>& criteriosFiltro() const { return m_filtro.criterios(); }

    // Where the card and the contract go; printing::imprimePlantilla unless told otherwise.
    std::function<bool(const printing::ImpresionPlantilla&)> imprimeInforme = printing::imprimePlantilla;

protected:
    void haceNuevo() override;
    void haceBorrar() override;
    void abreFicha() override;
    void guardaSeleccion() override;

private:
    QAction* accion(const char* nombre, const QString& pista, const QIcon& icono);
    void imprimeCarnet();
    // Prints the current student with the template the parameter names.
    void imprimeFicha(const QString& parametro);

    FiltroTabla m_filtro{QStringLiteral("Codigo")};
};
