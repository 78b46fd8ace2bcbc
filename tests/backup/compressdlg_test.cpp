/*
 * Drives the zip options dialog through its widgets and slots, without a user. Each test builds a
 * `TCompressDlg` from options and a start folder, finds its controls by object name and checks
 * their state after each step. The file chooser is replaced by a function and the messages are
 * collected in `mensajes`, so no modal window blocks the run. The list of files, the volume mode
 * and the level are covered separately.
 */
#include "backup/ui/compressdlg.h"
#include "support/gui_application.h"
#include "support/hijo_nombrado.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct DialogoCompresion : ::testing::Test {
    // Qt needs an application object before the first widget exists; the dialogs are built in the
    // test bodies, after this constructor has run.
    DialogoCompresion() { guiApplication(); }
    ScriptedMessages mensajes;

    template <typename W>
    static W *hijo(const TCompressDlg &v, const char *nombre) { return hijoNombrado<W>(v, nombre); }
};

} // namespace

// The options still hold Span and its first-disk space from an earlier backup, yet the dialog must
// open on "mmNone" with both size fields disabled, so that splitting is chosen anew each time.
TEST_F(DialogoCompresion, OpensOnNoMultiVolumeAfterASpanningBackup) {
    ZipOptions o;
    o.multiModo = ZipOptions::MultiModo::Span;
    o.libresPrimerDisco = 200000;
    TCompressDlg d(o, QStringLiteral("/tmp"));
    d.show();
    EXPECT_EQ(hijo<QComboBox>(d, "MultiMode")->currentText(), QStringLiteral("mmNone"));
    EXPECT_FALSE(hijo<QLineEdit>(d, "FirstBlockSize")->isEnabled());
    EXPECT_FALSE(hijo<QLineEdit>(d, "BlockSize")->isEnabled());

    // Index 1 labels the first field as space to save on the first disk and shows "0". Index 2
    // shows "200000" and enables the block size.
    d.MultiModeChange(1);
    EXPECT_EQ(hijo<QLineEdit>(d, "FirstBlockSize")->text(), QStringLiteral("0"));
    EXPECT_EQ(hijo<QLabel>(d, "FirstDiskLabel")->text(), QStringLiteral("Ahorar espacio en el primer disquete"));
    d.MultiModeChange(2);
    EXPECT_EQ(hijo<QLineEdit>(d, "FirstBlockSize")->text(), QStringLiteral("200000"));
    EXPECT_TRUE(hijo<QLineEdit>(d, "BlockSize")->isEnabled());
}

TEST_F(DialogoCompresion, FilesFromTheChooserOnceMasksAsTypedAndOkNeedsAList) {
    TCompressDlg d(ZipOptions{}, QStringLiteral("/datos/db"));
    QString carpetaPedida;
    d.eligeFicheros = [&](QWidget *, const QString &carpeta) {
        carpetaPedida = carpeta;
        return QStringList{"/datos/db/a.db", "/datos/db/a.db"};
    };
    d.show();
    // Accepting with an empty list must show the message and keep the dialog open, so the user can
    // still add files.
    hijo<QPushButton>(d, "OKBtn")->click();
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("No hay archivos seleccionados")});

    d.SelectFilesBtnClick();
    d.SelectFilesBtnClick();
    EXPECT_EQ(carpetaPedida, QStringLiteral("/datos/db"));
    auto *comodines = hijo<QLineEdit>(d, "Wildcards");
    auto *anadir = hijo<QPushButton>(d, "AddWildCardBtn");
    EXPECT_FALSE(anadir->isEnabled());
    // The same mask goes in twice because typed masks are kept as they are, unlike chosen files.
    // Each pass also checks that adding empties the field, which disables the button again.
    for (int i = 0; i < 2; ++i) {
        comodines->setText(QStringLiteral("*.db"));
        EXPECT_TRUE(anadir->isEnabled());
        anadir->click();
        EXPECT_TRUE(comodines->text().isEmpty());
        EXPECT_FALSE(anadir->isEnabled());
    }
    // Four offers of one path leave one entry, and the two masks stay, so the list holds three.
    EXPECT_EQ(d.formulario().ficheros, (QStringList{"/datos/db/a.db", "*.db", "*.db"}));
    EXPECT_EQ(hijo<QComboBox>(d, "SelectedFiles")->count(), 3);

    hijo<QPushButton>(d, "OKBtn")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(DialogoCompresion, LevelButtonsStayWithinBoundsAndStoredPathsDriveTheVolumeBox) {
    ZipOptions o;
    // Starts at the top level, so the first click on the up button must have no effect; the down
    // button then gives 8.
    o.nivel = 9;
    TCompressDlg d(o, QString());
    d.show();
    hijo<QToolButton>(d, "SpinButton1Up")->click();
    EXPECT_EQ(hijo<QLabel>(d, "CompLevel")->text(), QStringLiteral("9"));
    hijo<QToolButton>(d, "SpinButton1Down")->click();
    EXPECT_EQ(hijo<QLabel>(d, "CompLevel")->text(), QStringLiteral("8"));

    auto *rutas = hijo<QCheckBox>(d, "SaveDirInfoChk");
    // The click below toggles the box, so the test has to know that it starts checked.
    ASSERT_TRUE(rutas->isChecked());
    EXPECT_TRUE(hijo<QCheckBox>(d, "SaveVolumesChk")->isEnabled());
    rutas->click();
    EXPECT_FALSE(hijo<QCheckBox>(d, "SaveVolumesChk")->isEnabled());
    // Disabling the volume box is not enough: it must be cleared too, or a hidden choice would
    // still reach the options.
    EXPECT_FALSE(hijo<QCheckBox>(d, "SaveVolumesChk")->isChecked());
}
