#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One file to archive: where it is read from and the name it is stored under.
struct ArchivoZip {
    QString origen;  // absolute path of the file selected
    QString nombre;  // stored name, "/" between folders
    QString copia;   // a consistent copy read in its place; empty: the file itself is read

    const QString& leido() const { return copia.isEmpty() ? origen : copia; }
};

// How the names and masks of a selection become files.
struct OpcionesSeleccion {
    bool recursivo = false;     // masks also match inside sub-folders
    bool guardarRutas = true;   // stored names keep the folders below the base folder
    QString raiz;               // base folder of stored paths; empty: each item's own folder
};

// The files of a list of names and masks ("C:/datos/*.*", "C:/datos/alumnos.db", or a folder,
// which stands for all its files). "*.*" matches every name, with or without a dot. A file
// picked twice is archived once.
QList<ArchivoZip> archivosDeSeleccion(const QStringList& especificaciones, const OpcionesSeleccion& opciones);

// The folders a selection is taken from: each item's own folder (a folder item itself).
QStringList carpetasDeSeleccion(const QStringList& especificaciones);

// Whether a folder holds a plain file directly in it (sub-folders, hidden and system files aside).
bool carpetaTieneArchivos(const QString& carpeta);
