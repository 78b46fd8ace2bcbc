#pragma once

#include <QString>
#include <QVector>

#include <functional>

// The templates of the "REPORT" folder as the template libraries list them.
namespace informes {

// The two libraries name the kind of a template whose name starts with neither "L" nor "Q"
// differently: "Otro" in the flat list, "Usuario" in the list view.
enum class VistaBiblioteca { Plana, Lista };

struct FilaInforme {
    QString titulo;  // the title of its header, or "Informe sin Titulo"
    QString fecha;   // the file's modification date, "dd/mm/yyyy"
    QString archivo; // the bare file name
    QString tipo;    // "Etiquetas", "Informe", "Otro" or "Usuario"
};

// The kind of a template by the first character of its file name, with case: "L" labels, "Q" a
// report, any other the user's own.
QString tipoInforme(const QString& archivo, VistaBiblioteca vista);

// One row per "*.qr2" file of the "REPORT" folder, by file name; `trasCadaFila` runs after each
// row (the flat library lets the window repaint). A folder that cannot be read gives no rows.
QVector<FilaInforme> listaInformes(VistaBiblioteca vista, const std::function<void()>& trasCadaFila = {});

// Deletes the template of a bare file name in "REPORT"; false when it was not deleted (a name
// with a folder, a missing file, a file that cannot be removed).
bool borraInforme(const QString& archivo);

} // namespace informes
