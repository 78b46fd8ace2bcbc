/*
 * Moves the burning options between the struct and the [Options] section of an ini file, and works
 * out where the related files live. lee starts from a copy of the current values and overlays what
 * it reads, while guarda writes the struct out under the same key names, so a key renamed in one
 * must be renamed in the other. The two path mode helpers are likewise a pair.
 */
#include "backup/grabacion_opciones.h"

#include "backup/carpetas_copia.h"
#include "core/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSeccion = QStringLiteral("Options");

// Case and surrounding spaces do not matter: " grayed " gives CaminoCompleto.
GuardarCamino leeGuardarCamino(const QString &texto) {
    const QString t = texto.trimmed().toUpper();
    if (t == QLatin1String("GRAYED"))
        return GuardarCamino::CaminoCompleto;
    if (t == QLatin1String("CHECKED") || t == QLatin1String("1"))
        return GuardarCamino::Guardar;
    return GuardarCamino::NoGuardar;
}

// Has to produce words that leeGuardarCamino recognises, or the mode would be lost at the next
// read.
QString textoGuardarCamino(GuardarCamino g) {
    switch (g) {
    case GuardarCamino::CaminoCompleto:
        return QStringLiteral("GRAYED");
    case GuardarCamino::Guardar:
        return QStringLiteral("CHECKED");
    case GuardarCamino::NoGuardar:
        break;
    }
    return QStringLiteral("UNCHECKED");
}

// Only the folder of carpetas.ajustes counts: with "/x/backup.ini" the name "MCDB.ini" gives
// "/x/MCDB.ini".
QString junto(const CarpetasCopia &carpetas, const QString &nombre) {
    return QFileInfo(carpetas.ajustes).dir().absoluteFilePath(nombre);
}

} // namespace

OpcionesGrabacion OpcionesGrabacion::lee(const QString &fichero, const OpcionesGrabacion &actuales) {
    const IniFile ini(fichero);
    OpcionesGrabacion o = actuales;
    // valor is both the fallback and the destination, so the current value is what readBool is
    // given as default.
    const auto booleano = [&](const char *clave, bool &valor) {
        valor = ini.readBool(kSeccion, QString::fromLatin1(clave), valor);
    };
    booleano("ArchiveFiles", o.archivar);
    booleano("ImportSession", o.importarSesion);
    o.guardarCamino = leeGuardarCamino(ini.readString(kSeccion, QStringLiteral("SavePath")));
    booleano("CloseTrack", o.kit.cerrarPista);
    booleano("CloseDisc", o.kit.cerrarDisco);
    booleano("EjectDisc", o.expulsar);
    booleano("ShowFiles", o.mostrarArchivos);
    booleano("JolietFS", o.kit.joliet);
    booleano("TestWrite", o.kit.pruebaEscritura);
    booleano("PerformOPC", o.kit.hacerOpc);
    booleano("QuickSaveISO", o.isoRapido);
    // Depends on ImportSession having been read above. With importing off, a stored SessionNo of 3
    // is ignored and the field becomes "0"; with it on, the value passes through an integer, so
    // the field ends up holding a plain number.
    o.textoSesion = o.importarSesion
                        ? QString::number(ini.readInteger(kSeccion, QStringLiteral("SessionNo"), 0))
                        : QStringLiteral("0");
    o.kit.imagenArranque = ini.readString(kSeccion, QStringLiteral("BootImage"), o.kit.imagenArranque);
    o.kit.volumen = ini.readString(kSeccion, QStringLiteral("VolumeLable"), o.kit.volumen);
    const int cache =
        ini.readInteger(kSeccion, QStringLiteral("CacheSize"), static_cast<int>(o.kit.tamanoCache));
    // Zero or negative sizes are ignored and the current one stays.
    if (cache > 0)
        o.kit.tamanoCache = cache;
    booleano("Bootable", o.arranque);
    // A key that is present replaces the whole list, even with an empty value; without the key the
    // current list stays.
    if (ini.hasKey(kSeccion, QStringLiteral("PseudoUnidades"))) {
        o.pseudoUnidades.clear();
        const QStringList lista = ini.readString(kSeccion, QStringLiteral("PseudoUnidades"))
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &u : lista)
            if (u.trimmed().startsWith(QLatin1String("stdio:")) && u.trimmed().size() > 6)
                o.pseudoUnidades.append(u.trimmed());
    }
    return o;
}

bool OpcionesGrabacion::guarda(const QString &fichero, QString *error) const {
    IniFile ini(fichero);
    const auto booleano = [&](const char *clave, bool valor) {
        ini.writeBool(kSeccion, QString::fromLatin1(clave), valor);
    };
    booleano("ArchiveFiles", archivar);
    booleano("ImportSession", importarSesion);
    ini.writeString(kSeccion, QStringLiteral("SavePath"), textoGuardarCamino(guardarCamino));
    booleano("CloseTrack", kit.cerrarPista);
    booleano("CloseDisc", kit.cerrarDisco);
    booleano("EjectDisc", expulsar);
    booleano("ShowFiles", mostrarArchivos);
    booleano("JolietFS", kit.joliet);
    booleano("TestWrite", kit.pruebaEscritura);
    booleano("PerformOPC", kit.hacerOpc);
    booleano("QuickSaveISO", isoRapido);
    // Stored as the text stands, even with importing off; lee decides whether it is used.
    ini.writeString(kSeccion, QStringLiteral("SessionNo"), textoSesion);
    ini.writeString(kSeccion, QStringLiteral("BootImage"), kit.imagenArranque);
    ini.writeString(kSeccion, QStringLiteral("VolumeLable"), kit.volumen);
    ini.writeInteger(kSeccion, QStringLiteral("CacheSize"), static_cast<int>(kit.tamanoCache));
    booleano("Bootable", arranque);
    // An empty list is written only over an existing key. Skipping it there would leave the old
    // entries in the file, and the next lee would bring them back; a file that never had the key
    // does not gain it.
    if (!pseudoUnidades.isEmpty() || ini.hasKey(kSeccion, QStringLiteral("PseudoUnidades")))
        ini.writeString(kSeccion, QStringLiteral("PseudoUnidades"), pseudoUnidades.join(QLatin1Char(';')));
    if (ini.save())
        return true;
    if (error)
        *error = ini.errorString();
    return false;
}

QString rutaOpcionesGrabacion(const CarpetasCopia &carpetas) {
    return junto(carpetas, QStringLiteral("MCDB.ini"));
}

QString rutaManifiestoGrabacion(const CarpetasCopia &carpetas) {
    return junto(carpetas, QStringLiteral("grabacion_archivados.txt"));
}

QString rutaIsoPorDefecto(const CarpetasCopia &carpetas) {
    return QDir(carpetas.trabajo).absoluteFilePath(QStringLiteral("abc.iso"));
}
