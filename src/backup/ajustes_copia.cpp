/*
 * Loads and saves the settings of the backup tool in an INI file: mail, FTP, removable medium and
 * the FTP connection used for restoring. lee fills a fresh AjustesCopia key by key, falling back
 * on the values of porDefecto where a default exists, and guarda writes the same keys back.
 * Passwords cross a GuardaSecretos in both directions, so they are opened in lee and protected in
 * guarda. The names in the two methods have to match, or a saved value would not be found at the
 * next start.
 */
#include "backup/ajustes_copia.h"

#include "core/ini_file.h"
#include "core/secreto_protegido.h"

namespace {

// Sections and keys used by both lee and guarda. Renaming one leaves the values already in users'
// files unread, so their settings would fall back to the defaults.
const QString smtp = QStringLiteral("Smtp");
const QString ftp = QStringLiteral("Ftp");
const QString disquete = QStringLiteral("Disquete");
const QString claveIni = QStringLiteral("Password");
const QString sinTlsIni = QStringLiteral("SinTls");
const QString seccionFtpRestaurar = QStringLiteral("FtpRestaurar");

// The name the user sees in the warning about an unreadable password. Whatever is neither mail nor
// the restore section is called "ftp", so a further section with a password needs its own case
// here.
QString nombreSeccion(const QString &seccion) {
    if (seccion == smtp)
        return QStringLiteral("e mail");
    return seccion == seccionFtpRestaurar ? QStringLiteral("ftp de restauración") : QStringLiteral("ftp");
}

// The default goes through abre just like a stored value, so it has to be in a form that abre
// accepts. A damaged password adds its warning only when the caller passed a list, and loading
// goes on in both cases.
QString leeClave(const IniFile &ini, const QString &seccion, const GuardaSecretos &secretos, QStringList *avisos,
                 const QString &porDefecto = {}) {
    const auto lectura = secretos.abre(ini.readString(seccion, claveIni, porDefecto));
    if (lectura.danado && avisos)
        avisos->append(QStringLiteral("La contraseña guardada de %1 no se puede leer; escríbala de nuevo y pulse Guardar.")
                           .arg(nombreSeccion(seccion)));
    return lectura.secreto;
}

} // namespace

// The position in this list is the number stored under "Authentification": a 2 in the file means
// smtpAuthLogin. Reordering the names would change the meaning of files already saved, so a new
// one belongs at the end.
const QStringList &AjustesCopia::nombresAutentificacion() {
    static const QStringList nombres = {QStringLiteral("smtpAuthNone"), QStringLiteral("smtpAuthPlain"),
                                        QStringLiteral("smtpAuthLogin"), QStringLiteral("smtpAuthCramMD5")};
    return nombres;
}

// Fields not assigned here keep the initial values of the struct: empty mail and FTP passwords,
// authentication 0 and encryption required.
AjustesCopia AjustesCopia::porDefecto() {
    AjustesCopia a;
    a.host = QStringLiteral("localhost");
    a.puerto = QStringLiteral("smtp");
    a.de = QStringLiteral("copias@ejemplo.es");
    a.para = QStringLiteral("oficina@ejemplo.es;direccion@ejemplo.es");
    a.asunto = QStringLiteral("DIVIVI DE SEGURIDAD");
    a.usuario = QStringLiteral("account name");
    a.hostFtp = QStringLiteral("ftp host");
    a.directorioFtp = QStringLiteral("directorio remoto");
    a.usuarioFtp = QStringLiteral("usuario");
    a.puertoFtp = QStringLiteral("puerto");
    // The installation's connection of the FTP restore, its password included, until one is saved.
    a.ftpRestaurar = {a.hostFtp, a.usuarioFtp, a.directorioFtp, QStringLiteral("9274")};
    return a;
}

AjustesCopia AjustesCopia::lee(const QString &fichero, const GuardaSecretos &secretos, QStringList *avisos) {
    const IniFile ini(fichero);
    const AjustesCopia d = porDefecto();
    AjustesCopia a;
    a.host = ini.readString(smtp, QStringLiteral("Host"), d.host);
    a.puerto = ini.readString(smtp, QStringLiteral("Port"), d.puerto);
    a.de = ini.readString(smtp, QStringLiteral("De"), d.de);
    a.para = ini.readString(smtp, QStringLiteral("Para"), d.para);
    a.asunto = ini.readString(smtp, QStringLiteral("Asunto"), d.asunto);
    a.usuario = ini.readString(smtp, QStringLiteral("Usuario"), d.usuario);
    // No default is passed for this password, unlike that of the restore connection further down.
    a.clave = leeClave(ini, smtp, secretos, avisos);
    a.autentificacion = ini.readInteger(smtp, QStringLiteral("Authentification"), 0);
    // Keeps the value a valid index of nombresAutentificacion. With its four names 0 to 3 pass,
    // while -1 or 4 becomes 0.
    if (a.autentificacion < 0 || a.autentificacion >= nombresAutentificacion().size())
        a.autentificacion = 0;
    a.sinTls = ini.readBool(smtp, sinTlsIni);
    a.hostFtp = ini.readString(ftp, QStringLiteral("Host"), d.hostFtp);
    a.directorioFtp = ini.readString(ftp, QStringLiteral("Directorio"), d.directorioFtp);
    a.usuarioFtp = ini.readString(ftp, QStringLiteral("Usuario"), d.usuarioFtp);
    a.claveFtp = leeClave(ini, ftp, secretos, avisos);
    a.puertoFtp = ini.readString(ftp, QStringLiteral("Puerto"), d.puertoFtp);
    a.sinTlsFtp = ini.readBool(ftp, sinTlsIni);
    a.carpetaDisquete = ini.readString(disquete, QStringLiteral("Carpeta"));
    a.formatoDisquete = ini.readString(disquete, QStringLiteral("Formatear"));
    a.ftpRestaurar.host = ini.readString(seccionFtpRestaurar, QStringLiteral("Host"), d.ftpRestaurar.host);
    a.ftpRestaurar.usuario = ini.readString(seccionFtpRestaurar, QStringLiteral("Usuario"), d.ftpRestaurar.usuario);
    a.ftpRestaurar.directorio = ini.readString(seccionFtpRestaurar, QStringLiteral("Directorio"), d.ftpRestaurar.directorio);
    a.ftpRestaurar.clave = leeClave(ini, seccionFtpRestaurar, secretos, avisos, d.ftpRestaurar.clave);
    a.ftpRestaurar.sinTls = ini.readBool(seccionFtpRestaurar, sinTlsIni);
    return a;
}

// Works in two stages: first every password is protected, then the keys are written and saved. The
// error text is set only when the caller gave a place for it.
bool AjustesCopia::guarda(const QString &fichero, const GuardaSecretos &secretos, QString *error) const {
    // All three are protected before the file is opened, so a key that cannot be created ends the
    // method with no setting written, rather than with new settings beside old passwords.
    const auto claveSmtp = secretos.protege(clave);
    const auto claveFtpProtegida = secretos.protege(claveFtp);
    const auto claveRestaurar = secretos.protege(ftpRestaurar.clave);
    if (!claveSmtp || !claveFtpProtegida || !claveRestaurar) {
        if (error)
            *error = QStringLiteral("No se puede crear la llave de las contraseñas; no se ha guardado la configuración.");
        return false;
    }
    IniFile ini(fichero);
    ini.writeString(smtp, QStringLiteral("Host"), host);
    ini.writeString(smtp, QStringLiteral("Port"), puerto);
    ini.writeString(smtp, QStringLiteral("De"), de);
    ini.writeString(smtp, QStringLiteral("Para"), para);
    ini.writeString(smtp, QStringLiteral("Asunto"), asunto);
    ini.writeString(smtp, QStringLiteral("Usuario"), usuario);
    ini.writeString(smtp, claveIni, *claveSmtp);
    // Written as it stands; the range is enforced when lee reads it back.
    ini.writeInteger(smtp, QStringLiteral("Authentification"), autentificacion);
    ini.writeBool(smtp, sinTlsIni, sinTls);
    ini.writeString(ftp, QStringLiteral("Host"), hostFtp);
    // The port is "Puerto" in this section but "Port" in the mail one, as lee expects.
    ini.writeString(ftp, QStringLiteral("Puerto"), puertoFtp);
    ini.writeString(ftp, QStringLiteral("Directorio"), directorioFtp);
    ini.writeString(ftp, QStringLiteral("Usuario"), usuarioFtp);
    ini.writeString(ftp, claveIni, *claveFtpProtegida);
    ini.writeBool(ftp, sinTlsIni, sinTlsFtp);
    ini.writeString(disquete, QStringLiteral("Carpeta"), carpetaDisquete);
    ini.writeString(disquete, QStringLiteral("Formatear"), formatoDisquete);
    ini.writeString(seccionFtpRestaurar, QStringLiteral("Host"), ftpRestaurar.host);
    ini.writeString(seccionFtpRestaurar, QStringLiteral("Usuario"), ftpRestaurar.usuario);
    ini.writeString(seccionFtpRestaurar, QStringLiteral("Directorio"), ftpRestaurar.directorio);
    ini.writeString(seccionFtpRestaurar, claveIni, *claveRestaurar);
    ini.writeBool(seccionFtpRestaurar, sinTlsIni, ftpRestaurar.sinTls);
    // The outcome rests on save alone: the writes above are not checked one by one.
    if (ini.save())
        return true;
    if (error)
        *error = QStringLiteral("No se puede guardar %1: %2").arg(fichero, ini.errorString());
    return false;
}
