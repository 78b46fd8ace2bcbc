#pragma once

#include <QString>

// What each listing code of the predefined listings' tree (PROCEDIMIENTO of infor1.DB) does: the
// range dialog over a table with its parameters, or another part's window, opened modally by class
// name. Codes are compared exactly ("SociosG" is no code).

// The parameters of one range dialog, held by the dialog while it is open. The rows exported are
// the rows listed: every title exports the dataset it lists.
struct ParametrosListado {
    QString tabla;          // the course dataset listed ("alumnos")
    QString campoCodigo;    // "Codigo"
    QString campoNombre;    // "Nombre"
    QString titulo;         // the dialog's caption, which also chooses the form
    QString indicePrimario; // "" the primary index
    QString indiceNombre;   // "INOMBRE"
    QString formulario;     // the compiled listing form printed ("Trepsoc")
};

struct AccionListado {
    enum class Tipo { Ninguna, Rango, Ventana };
    Tipo tipo = Tipo::Ninguna;
    ParametrosListado rango; // for Rango
    QString ventana;         // for Ventana: the window class ("Tdlgrecicli")
};

AccionListado accionListado(const QString& codigo);
