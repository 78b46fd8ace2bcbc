#pragma once

#include <QString>
#include <QStringList>

// The folder of the user's settings files: $PUMBREL_CONFIG_DIR when set, else $XDG_CONFIG_HOME/pumbrel,
// else ~/.config/pumbrel. Created when missing; no trailing slash; empty when it cannot be created.
QString dirwindows();

// The user's pictures folder, or the home folder when there is none.
QString dirimagenes();

// Names of the ordinary files matching a folder plus a Windows mask ("/x/y/*.qr2"; a mask ending in "/"
// means "*.*"), matched without case as Windows does, hidden files left out, sorted by name.
QStringList listaficheros(const QString &mascara);

// Names of the subfolders of a folder (given with its trailing slash) that have no dot in their name.
QStringList listasubdirectorios(const QString &carpeta);

// A folder's path in a form two spellings of the same folder share: its canonical path when it
// exists, else its clean absolute path.
QString rutaComparable(const QString &carpeta);
