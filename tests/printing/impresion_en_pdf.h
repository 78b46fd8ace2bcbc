#pragma once

#include "printing/imprime_plantilla.h"
#include "printing/preview_window.h"

#include <QApplication>

#include <functional>
#include <vector>

// What a window's print button asked for, caught and written into a PDF file (`pdf`) instead of
// previewed or printed: how many prints, and the output, printer and paper of the last request.
struct ImpresionEnPdf {
    QString pdf;
    int impresiones = 0;
    printing::SalidaInforme salida{};
    printing::ImpresoraInforme impresora{};
    printing::PapelInforme papel{};

    // What the window calls instead of printing::imprimeInforme.
    std::function<bool(printing::Informe&, const printing::ImpresionPlantilla&)> imprimeEnPdf() {
        return [this](printing::Informe& informe, const printing::ImpresionPlantilla& peticion) {
            ++impresiones;
            salida = peticion.salida;
            impresora = peticion.impresora;
            papel = peticion.papel;
            return printing::exportaInformePdf(informe, peticion, pdf);
        };
    }
};

// Frees the preview windows a test left open; collected first, since a preview takes top-level
// widgets of its own with it.
inline void cierraVistasPrevias()
{
    std::vector<printing::PreviewWindow*> previews;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<printing::PreviewWindow*>(w))
            previews.push_back(preview);
    for (printing::PreviewWindow* preview : previews)
        delete preview;
}
