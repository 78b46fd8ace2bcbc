#pragma once

#include "framework/browse_window.h"

#include <functional>

class QAction;

namespace printing {
struct ImpresionPlantilla;
}

// The groups, by number or by name, with the members of the current group in a grid below. New
// groups are numbered by the house rule for codes; deleting a group deletes its members with it.
// In pick mode the chosen number goes into gruposeleccionado. "Imprimir grupo" prints the
// current group's members through the template "grupos.qr2".
class Tbrwgrupos : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Grupos"); }

    explicit Tbrwgrupos(const OpcionesVentana& opciones, QWidget* parent = nullptr);

    DataGrid* DBGrid2 = nullptr;
    QAction* imprimir = nullptr;

    // Preview or print, as [Impresion] Visualizar says at this moment.
    void imprimirClick();
    // The same, with the template sent where `salida` sends it (true when it was).
    using SalidaInforme = std::function<bool(const printing::ImpresionPlantilla&)>;
    void imprimeGrupo(const SalidaInforme& salida);

protected:
    void abreFicha() override;
    void guardaSeleccion() override;
    void haceBorrar() override;
};
