// "Configuración adicional": the remittance names and the delete password of this desktop.

#include "core/password_hash.h"
#include "data/clave_borrado.h"
#include "shell/ini_bytes.h"
#include "shell/ui/dlgmcfg.h"
#include "support/gui_application.h"
#include "support/scoped_environment.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSeccion = QStringLiteral("Configuracion adicional");

// Tests the window against an ini file in a temporary folder, looking at the stored bytes and at
// the password check the rest of the program calls. Both of its buttons save, so the tests use
// either one to close it.
class ConfiguracionAdicionalDlg : public testing::Test {
protected:
    void SetUp() override { guiApplication(); }

    QString ini() const { return folder.filePath("config/pumbrel.ini"); }
    void guardaIni(const QByteArray &bytes) const { folder.writeFile("config/pumbrel.ini", bytes); }

    static void abre(Tdlgmcfg &dialog) {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Ctrl+A and Backspace clear the old text first, so the new text replaces it. Typing key by
    // key puts the edit's length limit to work as it would for a user.
    static void escribe(QLineEdit *edit, const QString &text) {
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // Must come before the environment variable, which is built from its path.
    TempFolder folder;
    ScopedEnvironment config{"PUMBREL_CONFIG_DIR", folder.filePath("config")};
    ScriptedMessages user;
};

TEST_F(ConfiguracionAdicionalDlg, BothButtonsSaveWhatWasTyped) {
    struct Caso {
        const char *boton;
        // A pointer to the method that returns the button, so the same steps run once for Aceptar
        // and once for Cerrar.
        QPushButton *(Tdlgmcfg::*pulsa)() const;
    };
    const Caso casos[] = {{"Aceptar", &Tdlgmcfg::aceptar}, {"Cerrar", &Tdlgmcfg::cancelar}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.boton);
        QFile::remove(ini()); // a missing file: empty edits, and the first write creates it
        Tdlgmcfg dialog;
        abre(dialog);
        EXPECT_EQ(dialog.vnombre->text(), "");
        EXPECT_EQ(dialog.vfichero->text(), "");
        QPushButton *boton = (dialog.*caso.pulsa)();
        EXPECT_EQ(boton->text(), caso.boton);
        escribe(dialog.vnombre, "ACADEMIA SOL SL");
        escribe(dialog.vfichero, "REMESA.TXT");
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());

        const auto claves = seccionIni(ini(), kSeccion);
        EXPECT_EQ(claves.value("Nombre ordenante"), "ACADEMIA SOL SL");
        EXPECT_EQ(claves.value("Nombre fichero"), "REMESA.TXT");
        // No password was typed, so the key must be absent; an empty one must not be written.
        EXPECT_FALSE(claves.contains("Clave borrado"));
    }
}

TEST_F(ConfiguracionAdicionalDlg, AnEmptyPasswordEditKeepsTheStoredPassword) {
    const QString stored = hashPassword("abc");
    guardaIni("[Configuracion adicional]\r\nNombre ordenante=ANTIGUO\r\nClave borrado=" + stored.toLatin1() +
              "\r\n");
    Tdlgmcfg dialog;
    abre(dialog);
    EXPECT_EQ(dialog.vnombre->text(), "ANTIGUO");
    // The stored password is not shown, so an empty edit has to mean "leave it as it is" and not
    // "remove it".
    EXPECT_EQ(dialog.vpassword->text(), "");
    EXPECT_EQ(dialog.vpassword->echoMode(), QLineEdit::Password);
    escribe(dialog.vnombre, "NUEVO");
    dialog.aceptar()->click();

    const auto claves = seccionIni(ini(), kSeccion);
    EXPECT_EQ(claves.value("Nombre ordenante"), "NUEVO");
    EXPECT_EQ(claves.value("Clave borrado"), stored);
    // Checks the use as well as the text: the old password still opens the way after another field
    // was saved.
    EXPECT_TRUE(compruebaclaveborrado("abc"));
}

TEST_F(ConfiguracionAdicionalDlg, AClearPasswordWorksUntilANewOneIsStoredAsAHash) {
    // A password kept as plain text in the file is still accepted, but an empty attempt does not
    // match it.
    guardaIni("[Configuracion adicional]\r\nClave borrado=vieja\r\n");
    EXPECT_TRUE(compruebaclaveborrado("vieja"));
    EXPECT_FALSE(compruebaclaveborrado(""));

    Tdlgmcfg dialog;
    abre(dialog);
    escribe(dialog.vpassword, "nueva123"); // at most six characters
    // Of the eight characters typed, the first six stay, so "nueva1" is the password that the
    // later checks must accept.
    EXPECT_EQ(dialog.vpassword->text(), "nueva1");
    QTest::mouseClick(dialog.cancelar(), Qt::LeftButton);

    const QString stored = seccionIni(ini(), kSeccion).value("Clave borrado");
    // The new password is stored as a hash that verifies against "nueva1", and the old one stops
    // working as soon as it is replaced.
    EXPECT_NE(stored, "nueva1");
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(verifyPassword(stored, "nueva1"));
    EXPECT_FALSE(compruebaclaveborrado("vieja"));
    EXPECT_TRUE(compruebaclaveborrado("nueva1"));
}

} // namespace
