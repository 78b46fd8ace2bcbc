/*
 * Checks and stores the delete password as a hash in an ini file. Checking and storing share one
 * path, section and key, so they cannot drift apart.
 */
#include "data/clave_borrado.h"

#include "core/ini_file.h"
#include "core/message_service.h"
#include "core/password_hash.h"
#include "data/helpers_carpetas.h"

namespace {

const QString kSection = QStringLiteral("Configuracion adicional");
const QString kKey = QStringLiteral("Clave borrado");

QString settingsFile() {
    // An unknown folder gives an empty path; otherwise the name would point at the root of the
    // disk.
    const QString folder = dirwindows();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/pumbrel.ini");
}

} // namespace

bool compruebaclaveborrado(const QString &typed) {
    const QString path = settingsFile();
    const QString stored = path.isEmpty() ? QString() : IniFile(path).readString(kSection, kKey);
    return verifyPassword(stored, typed);
}

bool pideclaveborrado(const QString &caption, const QString &label) {
    const PromptAnswer clave = pideClave(caption, label);
    return clave.accepted && compruebaclaveborrado(clave.text);
}

bool guardaclaveborrado(const QString &typed) {
    const QString path = settingsFile();
    const QString hash = hashPassword(typed);
    // Leaves before the file is touched, so a failed hash keeps the stored password.
    if (path.isEmpty() || hash.isEmpty())
        return false;
    IniFile ini(path);
    ini.writeString(kSection, kKey, hash);
    return ini.save();
}
