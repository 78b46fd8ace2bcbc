/*
 * Writes small INI files into a temporary folder, reads them with `AjustesCopia::lee`, saves
 * settings with `guarda`, and compares the structs or the raw bytes. Raw bytes show what reaches
 * the disk, such as key order and protected passwords, while a second `lee` shows that the same
 * values come back. Reading and saving share the fixture's `secretos`, because a password
 * protected with one key must be opened with the same one. GoogleTest builds a new fixture for
 * each test, so a test finds no settings file until it writes or saves one.
 */
#include "backup/ajustes_copia.h"
#include "core/ini_file.h"
#include "core/secreto_protegido.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

struct AjustesFixture : ::testing::Test {
    // Must stay the first member: members are initialised in declaration order, and both paths
    // below are built from this folder.
    TempFolder carpeta;
    QString ini = carpeta.filePath(QStringLiteral("backup.ini"));
    GuardaSecretos secretos{carpeta.filePath(QStringLiteral("backup.llave"))};
};

// Reduces INI text to its headers and key names, in file order. Trimming drops a trailing carriage
// return, blank lines are skipped, and the text before the first '=' is kept, so "Port=smtp" gives
// "Port". A header has no '=' and comes back whole, and a value with further '=' signs does no
// harm.
QStringList clavesEnOrden(const QByteArray &texto) {
    QStringList claves;
    for (const QByteArray &linea : texto.split('\n'))
        if (!linea.trimmed().isEmpty())
            claves.append(QString::fromUtf8(linea.trimmed()).section(u'=', 0, 0));
    return claves;
}

} // namespace

TEST_F(AjustesFixture, MissingFileGivesThePlaceholders) {
    QStringList avisos;
    const AjustesCopia a = AjustesCopia::lee(ini, secretos, &avisos);
    EXPECT_EQ(a, AjustesCopia::porDefecto());
    EXPECT_EQ(a.asunto, QStringLiteral("DIVIVI DE SEGURIDAD"));
    EXPECT_EQ(a.puerto, QStringLiteral("smtp"));
    // `autentificacion` is an index into this list of names, so the test looks the name up instead
    // of relying on the number alone.
    EXPECT_EQ(AjustesCopia::nombresAutentificacion().at(a.autentificacion), QStringLiteral("smtpAuthNone"));
    EXPECT_EQ(a.puertoFtp, QStringLiteral("puerto"));
    EXPECT_TRUE(a.clave.isEmpty());
    // A missing file counts as a normal first start, so it yields no notice, unlike a password
    // that cannot be opened.
    EXPECT_TRUE(avisos.isEmpty());
    // A password goes encrypted until the settings say plainly that the server has no TLS.
    EXPECT_FALSE(a.sinTls || a.sinTlsFtp || a.ftpRestaurar.sinTls);
}

TEST_F(AjustesFixture, AuthenticationThatIsNoKnownIndexReadsNone) {
    // Covers text that is no number, an empty value, and both sides of the range: the indexes run
    // from 0 to 3, so -1 and 4 fall just outside.
    for (const char *valor : {"abc", "", "-1", "4", "x2"}) {
        carpeta.writeFile(QStringLiteral("backup.ini"), QByteArray("[Smtp]\nAuthentification=") + valor + "\n");
        EXPECT_EQ(AjustesCopia::lee(ini, secretos).autentificacion, 0) << valor;
    }
    // The highest index still has to be accepted; without this check a reader that returned 0 for
    // everything would pass the loop above.
    carpeta.writeFile(QStringLiteral("backup.ini"), "[Smtp]\nAuthentification=3\n");
    EXPECT_EQ(AjustesCopia::lee(ini, secretos).autentificacion, 3);
}

TEST_F(AjustesFixture, SaveWritesTheKeysInOrderWithProtectedPasswords) {
    AjustesCopia a = AjustesCopia::porDefecto();
    a.host = QStringLiteral("correo.academia.es");
    a.clave = QStringLiteral("clave-smtp");
    a.claveFtp = QStringLiteral("clave-ftp");
    a.autentificacion = 2;
    a.carpetaDisquete = QStringLiteral("/media/copias");
    a.formatoDisquete = QStringLiteral("mkfs.vfat -I");
    a.sinTlsFtp = true;
    QString error;
    // Stops the test here on failure, since the checks below need the file that this call writes.
    ASSERT_TRUE(a.guarda(ini, secretos, &error)) << error.toStdString();

    const QByteArray texto = carpeta.readFile(QStringLiteral("backup.ini"));
    // The clear text must not appear anywhere in the file, not merely be absent from the Password
    // lines.
    EXPECT_FALSE(texto.contains("clave-smtp"));
    EXPECT_FALSE(texto.contains("clave-ftp"));
    // The prefix "enc1:" marks a protected value; a Password without it is taken as clear text
    // when read.
    EXPECT_TRUE(texto.contains("Password=enc1:"));
    EXPECT_TRUE(texto.contains("Authentification=2"));
    // Compares the whole sequence, because Host, Usuario, Password and SinTls recur in several
    // sections and only their place after a header tells them apart. Keys left at their defaults
    // are written too, as the [FtpRestaurar] section shows.
    EXPECT_EQ(clavesEnOrden(texto),
              (QStringList{"[Smtp]", "Host", "Port", "De", "Para", "Asunto", "Usuario", "Password", "Authentification", "SinTls",
                           "[Ftp]", "Host", "Puerto", "Directorio", "Usuario", "Password", "SinTls",
                           "[Disquete]", "Carpeta", "Formatear",
                           "[FtpRestaurar]", "Host", "Usuario", "Directorio", "Password", "SinTls"}));
    // Reading back with the same `secretos` must restore each compared field, including the clear
    // passwords in memory.
    EXPECT_EQ(AjustesCopia::lee(ini, secretos), a);
}

TEST_F(AjustesFixture, RemovableMediumKeysAreReadAsAdministratorsWroteThem) {
    // The value holds a space and an option, so it must be read to the end of the line: "mkfs.vfat
    // -I", not "mkfs.vfat".
    carpeta.writeFile(QStringLiteral("backup.ini"), "[Disquete]\nCarpeta=/media/usb\nFormatear=mkfs.vfat -I\n");
    const AjustesCopia a = AjustesCopia::lee(ini, secretos);
    EXPECT_EQ(a.carpetaDisquete, QStringLiteral("/media/usb"));
    EXPECT_EQ(a.formatoDisquete, QStringLiteral("mkfs.vfat -I"));
}

TEST_F(AjustesFixture, TheFtpRestoreConnectionStartsAsTheInstallationsAndIsSavedProtected) {
    // No file has been written yet, so this read gives the placeholders.
    const AjustesCopia porDefecto = AjustesCopia::lee(ini, secretos);
    EXPECT_EQ(porDefecto.ftpRestaurar,
              (AjustesCopia::FtpRestaurar{"ftp host", "usuario", "directorio remoto", "9274"}));

    AjustesCopia a = porDefecto;
    // The braces replace the whole struct, so `sinTls`, which they leave out, takes its default
    // again.
    a.ftpRestaurar = {"ftp.academia.es", "oficina", "/copias", "nueva-clave"};
    ASSERT_TRUE(a.guarda(ini, secretos));
    const QByteArray texto = carpeta.readFile(QStringLiteral("backup.ini"));
    EXPECT_FALSE(texto.contains("nueva-clave"));
    EXPECT_EQ(AjustesCopia::lee(ini, secretos).ftpRestaurar, a.ftpRestaurar);

    // Only two of the keys are present. Each missing one keeps its own placeholder, so a partial
    // section gives a mix: "h" and "clara" from the file, "usuario" and "directorio remoto" from
    // the defaults.
    carpeta.writeFile(QStringLiteral("backup.ini"), "[FtpRestaurar]\nHost=h\nPassword=clara\n");
    const AjustesCopia clara = AjustesCopia::lee(ini, secretos);
    EXPECT_EQ(clara.ftpRestaurar, (AjustesCopia::FtpRestaurar{"h", "usuario", "directorio remoto", "clara"}));
}

TEST_F(AjustesFixture, LegacyClearPasswordIsReadAndStoredProtectedAtTheNextSave) {
    // Windows line endings are used on purpose: a carriage return left on the value would make the
    // password "antigua\r" and break the login.
    carpeta.writeFile(QStringLiteral("backup.ini"), "[Smtp]\r\nPassword=antigua\r\n[Ftp]\r\nPassword=ftpvieja\r\n");
    AjustesCopia a = AjustesCopia::lee(ini, secretos);
    EXPECT_EQ(a.clave, QStringLiteral("antigua"));
    EXPECT_EQ(a.claveFtp, QStringLiteral("ftpvieja"));
    // Saving is what converts the passwords: the values read in clear are written protected, with
    // no separate migration step.
    ASSERT_TRUE(a.guarda(ini, secretos));
    const QByteArray texto = carpeta.readFile(QStringLiteral("backup.ini"));
    EXPECT_FALSE(texto.contains("antigua"));
    EXPECT_FALSE(texto.contains("ftpvieja"));
    EXPECT_EQ(AjustesCopia::lee(ini, secretos).clave, QStringLiteral("antigua"));
}

TEST_F(AjustesFixture, DamagedPasswordReadsEmptyWithANotice) {
    // The first value carries the protected prefix but cannot be opened, while the second is plain
    // text. One bad password must not spoil the other, and exactly one notice is expected.
    carpeta.writeFile(QStringLiteral("backup.ini"), "[Smtp]\nPassword=enc1:AAAA\n[Ftp]\nPassword=clara\n");
    QStringList avisos;
    const AjustesCopia a = AjustesCopia::lee(ini, secretos, &avisos);
    EXPECT_TRUE(a.clave.isEmpty());
    EXPECT_EQ(a.claveFtp, QStringLiteral("clara"));
    // Must be an ASSERT, since calling `first()` on an empty list is not allowed.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.first().contains(QStringLiteral("e mail")));
}

TEST_F(AjustesFixture, NoKeyForThePasswordsLeavesTheFileAsItWas) {
    carpeta.writeFile(QStringLiteral("backup.ini"), "[Smtp]\nHost=antes\n");
    // Creates "llave/x" as a regular file. A path below it can then neither be opened nor created,
    // which makes the key unavailable whatever the user's permissions are.
    carpeta.writeFile(QStringLiteral("llave/x"), "");
    const GuardaSecretos sinLlave(carpeta.filePath(QStringLiteral("llave/x/imposible")));
    AjustesCopia a = AjustesCopia::porDefecto();
    // A password has to be set, so that the save has something to protect and needs the key.
    a.clave = QStringLiteral("secreta");
    QString error;
    EXPECT_FALSE(a.guarda(ini, sinLlave, &error));
    EXPECT_FALSE(error.isEmpty());
    // Compares the exact bytes: a failed save must not truncate the old settings or write part of
    // the new ones.
    EXPECT_EQ(carpeta.readFile(QStringLiteral("backup.ini")), QByteArray("[Smtp]\nHost=antes\n"));
}
