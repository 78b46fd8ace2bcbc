#pragma once

#include "backup/grabadora.h"

#include <QString>
#include <QStringList>

#include <optional>

// The speed list of the selected drive: "Max", then each distinct write factor the drive takes,
// from its maximum down (the writer is set to each factor and asked what it took).
QStringList listaVelocidades(Grabadora &grabadora);

// What the disc and sessions dialog shows.
struct InformeSesiones {
    QStringList filas; // a row per readable session, then the free-space row
    QString medio;
    QString capacidad;
    QString usado;
};
// "Error obteniendo información" as the only row when the disc information cannot be read.
InformeSesiones leeSesiones(Grabadora &grabadora);

// The session a row of the sessions list opens: none for no row, a single row or the free-space
// row (the last one); otherwise the row's index + 1.
std::optional<int> sesionDeFila(int fila, int filas);

// A row of the session browser's and the layout editor's grids.
struct FilaEntrada {
    QString nombre;
    QString tamano; // " < DIR > " for a folder, the size 9 wide for a file
    QString fecha;  // files only: "mm-dd-yyyy hh:nn:ss"
};
FilaEntrada filaEntrada(const EntradaDisposicion &entrada);
// The session browser numbers its rows: the number 2 wide, a blank, then the name.
QString nombreNumerado(int numero, const QString &nombre);
