#pragma once

#include "printing/formularios_listado.h"

#include <QString>

#include <functional>

// A listing form the program carries among its resources, printed over the rows the range dialog
// hands it (bound as the dataset "listado"). Its title and its letter groups follow the order the
// dialog chose: by name the band "grupo" prints and the title is the alphabetic one; by code there
// are no groups.
namespace printing {

struct ListadoCompilado {
    QString recurso; // ":/informes/..."
    QString tituloAlfabetico;
    QString tituloNumerico;
    // Before each band, with the rows on the one being printed: false skips the band.
    std::function<bool(Informe& informe, engine::Cursor& datos, Band& banda)> antesDeBanda;
};

bool imprimeListadoCompilado(const ListadoCompilado& forma, const ListadoAImprimir& listado);

// Registers the form under its name for the range dialog.
void registraListadoCompilado(const QString& nombre, ListadoCompilado forma);

} // namespace printing
