#pragma once

#include "printing/imprime_plantilla.h"

#include <QString>

#include <functional>

namespace engine {
class Cursor;
}

// The compiled listing forms ("Trepsoc", "Trepprof", ...), found by their name, so that the range
// dialog of the predefined listings prints them without including them. A form lays out the rows
// it is given and sends them out as `peticion` says, typically through imprimeInforme.
namespace printing {

struct ListadoAImprimir {
    engine::Cursor* datos = nullptr; // the rows to list, ranged and on the first one
    QString titulo;
    // On the name order (letter groups, alphabetic title); else on the code order.
    bool alfabetico = false;
    // The listings' printer and paper (read again at the print) and the preview of the settings.
    ImpresionPlantilla peticion;
    // How a form that lays out a report sends it out (tests write it into a file).
    std::function<bool(Informe&, const ImpresionPlantilla&)> imprimeInforme = printing::imprimeInforme;
};

// True when the listing was shown or sent to the printer.
using FormularioListado = std::function<bool(const ListadoAImprimir& listado)>;

namespace formulariosListado {

void registra(const QString& nombre, FormularioListado formulario);
bool registrado(const QString& nombre);
// False when no form has that name, or the form printed nothing.
bool imprime(const QString& nombre, const ListadoAImprimir& listado);
// Forgets every form (tests).
void olvidaTodos();

} // namespace formulariosListado

} // namespace printing
