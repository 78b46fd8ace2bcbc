#pragma once

#include "framework/browse_window.h"

#include <functional>

class QAction;

namespace printing {
class Informe;
struct ImpresionPlantilla;
}

// "Notas alumnos": the groups, with the members of the current group and the current member's
// marks sheets below; a group is opened in Tdlggruposx to keep its sheets. Groups are neither
// added nor deleted here. "Imprimir notas grupo en curso" prints one month's sheets of the group
// through a template the user chooses, behind the right "E". In pick mode the chosen number goes
// into gruposeleccionado.
class Tbrwxnotas : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Notas"); }

    explicit Tbrwxnotas(const OpcionesVentana& opciones, QWidget* parent = nullptr);

    DataGrid* DBGrid2 = nullptr;
    DataGrid* DBGrid3 = nullptr;
    QAction* imprimir = nullptr;

    // Chooses the template (folder, name proposed); empty when none was chosen.
    std::function<QString(QWidget* parent, const QString& carpeta, const QString& propuesto)> abrir;
    // Shows or prints the loaded template; tests write it into a PDF file instead.
    std::function<bool(printing::Informe&, const printing::ImpresionPlantilla&)> imprimeInforme;

    void imprimirClick();

protected:
    void abreFicha() override;
    void guardaSeleccion() override;
    void haceNuevo() override {}
    void haceBorrar() override {}

private:
    void imprimeMes(int mes);
};
