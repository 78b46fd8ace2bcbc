#pragma once

#include "backup/grabacion_opciones.h"
#include "backup/grabadora.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

// A row of the burn list: a file, or a folder whose path ends in the separator and whose check box
// means that its sub-folders are included.
struct FilaQuemado {
    QString ruta;
    bool marcada = false;
    QString tamano;

    bool esCarpeta() const;
    bool operator==(const FilaQuemado &) const = default;
};

// Bytes "#,##": thousands grouped with '.', nothing for 0.
QString textoMiles(std::int64_t bytes);
// The bytes of every file under a folder, sub-folders included.
std::int64_t tamanoCarpeta(const QString &carpeta);

// A dropped folder: a checked row with the folder's size.
FilaQuemado filaCarpeta(const QString &carpeta);
// A dropped file: an unchecked row with its size.
FilaQuemado filaArchivo(const QString &archivo);

// What the layout is filled from.
struct PeticionDisposicion {
    QList<FilaQuemado> filas;
    GuardarCamino camino = GuardarCamino::NoGuardar;
    bool archivar = false;
    int sesionImportar = 0; // set by "OK" of the advanced options; 0: none
};

// FillDiscLayout: imports the chosen session, then adds each row (a folder with its sub-folders when
// checked, or a file) to the layout's root. An empty list shows "Debe seleccionar al menos un
// archivo o una carpeta" and adds nothing. registra gets a line when the session cannot be imported.
void FillDiscLayout(Grabadora &grabadora, const PeticionDisposicion &peticion,
                    const std::function<void(const QString &)> &registra);

// The layout holds no folder besides its root and no file: there is nothing to write.
bool disposicionVacia(const Grabadora &grabadora);
