#pragma once

#include "backup/grabadora.h"

#include <QString>
#include <QStringList>

struct CarpetasCopia;

// The three states of "Guardar camino".
enum class GuardarCamino {
    NoGuardar,      // unchecked: no paths
    Guardar,        // checked: the folder's own name
    CaminoCompleto, // grayed: the whole path
};

// The CD page's options and the kit settings kept in "MCDB.ini" [Options], beside "backup.ini".
struct OpcionesGrabacion {
    bool archivar = false; // only files new or changed since the last successful burn
    bool importarSesion = false;
    QString textoSesion = QStringLiteral("0"); // the advanced options' session field
    bool isoRapido = false;
    bool expulsar = false;        // "Sacar disco despúes de escribir/borrar"
    bool mostrarArchivos = false; // "Visualizar archivos antes de quemar"
    GuardarCamino guardarCamino = GuardarCamino::NoGuardar;
    bool arranque = false; // "Arranque"
    AjustesGrabadora kit;  // its sesion is not kept here: only "OK" of the options sets it
    // "PseudoUnidades": files written as if they were discs ("stdio:/ruta/disco.img"), ';' between
    // them; other entries are left out.
    QStringList pseudoUnidades;

    // Reads the file over the current values: a key that is absent keeps its value. "SavePath"
    // reads "GRAYED", "CHECKED" (or "1", as older files wrote it) and anything else as unchecked.
    static OpcionesGrabacion lee(const QString &fichero, const OpcionesGrabacion &actuales);
    // Writes every key; "SavePath" as "GRAYED", "CHECKED" or "UNCHECKED". False with the reason
    // when the file cannot be written (it is then left as it was).
    bool guarda(const QString &fichero, QString *error = nullptr) const;

    bool operator==(const OpcionesGrabacion &) const = default;
};

// "MCDB.ini" beside "backup.ini".
QString rutaOpcionesGrabacion(const CarpetasCopia &carpetas);
// The list of the files of the last successful archive-only burn, beside "backup.ini".
QString rutaManifiestoGrabacion(const CarpetasCopia &carpetas);
// The ISO file proposed at start: "abc.iso" in the work folder.
QString rutaIsoPorDefecto(const CarpetasCopia &carpetas);
