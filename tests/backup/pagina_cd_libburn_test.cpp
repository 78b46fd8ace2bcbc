/*
 * Burns real images through the CD page and reads them back. The fixture makes the page's factory
 * build a libburn writer whose drive is an image file in a temporary folder, so no hardware is
 * needed. A test fills the burn list, quema() presses the button and waits for the writer, and the
 * result is checked both in the page's log and in the image, by way of xorriso or the page's own
 * session dialogs. The factory is shared by all pages, so the fixture must put another one back
 * when it ends.
 */
#include "backup/grabacion_opciones.h"
#include "backup/grabadora_libburn.h"
#include "backup/ui/dlgbackup.h"
#include "backup/ui/pagina_cd.h"
#include "grabadora_falsa.h"
#include "herramientas.h"
#include "support/gui_application.h"
#include "support/hijo_nombrado.h"
#include "support/modal_driver.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The paths an image holds, as xorriso lists them.
QStringList contenido(const QString &imagen) {
    // The listing prints each path between single quotes, and the loop below relies on that to
    // tell paths from other output.
    const SalidaHerramienta r = ejecutar(QStringLiteral("xorriso"), {QStringLiteral("-indev"), QStringLiteral("stdio:") + imagen,
                                                                    QStringLiteral("-find"), QStringLiteral("/")});
    // A function that returns a value cannot use ASSERT, so a failed run is recorded here and the
    // parsing goes on.
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    QStringList rutas;
    for (const QString &linea : QString::fromUtf8(r.bytes).split(QLatin1Char('\n'))) {
        const QString l = linea.trimmed();
        // The root is left out, since an image has it whatever was burnt. Cutting the first and
        // last character removes the quotes: "'/a.txt'" has 8 characters, and 6 from position 1
        // give "/a.txt".
        if (l.startsWith(QLatin1String("'/")) && l != QLatin1String("'/'"))
            rutas << l.mid(1, l.size() - 2);
    }
    // Sorted so that the comparisons don't depend on the order in which the image is walked.
    rutas.sort();
    return rutas;
}

struct PaginaCdLibburn : ::testing::Test {
    PaginaCdLibburn() {
        guiApplication();
        // The lambda reads the image path through the fixture, so it must not be called once the
        // fixture is gone.
        PaginaCd::fabrica() = [this](const CarpetasCopia &c) {
            return std::make_unique<GrabadoraLibburn>(rutaManifiestoGrabacion(c), QStringList{QStringLiteral("stdio:") + imagen}, false);
        };
    }
    ~PaginaCdLibburn() override {
        // This replacement captures nothing and can stay in place after the test.
        PaginaCd::fabrica() = [](const CarpetasCopia &) { return std::make_unique<GrabadoraFalsa>(); };
    }

    TempFolder raiz, config, datos, disco;
    // Uses disco, so it must be declared after it; members are initialised in the order of
    // declaration. The same holds for carpetas with raiz and config.
    QString imagen = disco.filePath(QStringLiteral("disco.img"));
    ScriptedMessages mensajes;
    CarpetasCopia carpetas = CarpetasCopia::desde(raiz.path(), config.path());

    // Burns the page's list on the pseudo drive and waits for the end; the log afterwards.
    QStringList quema(Tdlgbackup &v) {
        // The answer has to be waiting before the click, because the page asks for confirmation
        // while the click is being handled.
        mensajes.service.queueAnswer(MessageButton::Yes);
        hijoNombrado<QPushButton>(v, "bBurn")->click();
        // The cast holds only because this fixture's factory made the writer.
        static_cast<GrabadoraLibburn &>(v.paginaCd().grabadora()).esperaFin();
        // What the writer's thread reports reaches the page through the event queue. Without this
        // the last lines could be missing from the log that is returned.
        QCoreApplication::processEvents();
        return hijoNombrado<QPlainTextEdit>(v, "Memo1")->toPlainText().split(QLatin1Char('\n'));
    }
};

TEST_F(PaginaCdLibburn, AnUncheckedFolderRowBurnsOnlyItsOwnFilesAndTheSkipRulesAreLogged) {
    datos.writeFile(QStringLiteral("docs/a.txt"), "a");
    datos.writeFile(QStringLiteral("docs/sub/b.txt"), "b");
    datos.writeFile(QStringLiteral("docs/RECYCLED/c.txt"), "c");
    // 104 letters and the 4 of ".txt" make 108 characters, one over the limit of 107 that the log
    // line names.
    const QString largo = QString(104, QLatin1Char('n')) + QStringLiteral(".txt");
    datos.writeFile(QStringLiteral("docs/") + largo, "n");
    Tdlgbackup v(carpetas, QDate(2024, 1, 31));
    v.medioClick(Tdlgbackup::Cdrw);
    v.show();
    v.paginaCd().anadeCarpeta(datos.filePath(QStringLiteral("docs")));
    auto *lista = hijoNombrado<QTreeWidget>(v, "clBox");
    // anadeCarpeta() leaves the row checked, so it is unchecked to keep docs/sub and docs/RECYCLED
    // out of the first image.
    lista->topLevelItem(0)->setCheckState(0, Qt::Unchecked);

    ASSERT_TRUE(hijoNombrado<QPushButton>(v, "bBurn")->isEnabled()) << "a stdio: drive writes";
    QStringList log = quema(v);
    EXPECT_TRUE(log.contains(QStringLiteral(">>> GRABACION/QUEMADO FINALIZADO CORRECTAMENTE. PUEDE SACAR EL DISCO")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(">>> SALTANDO; NOMBRE DE ARCHIVO MAYOR DE 107 CARACTERES ") +
                             datos.filePath(QStringLiteral("docs/") + largo)))
        << log.join(u'\n').toStdString();
    EXPECT_EQ(contenido(imagen), QStringList{QStringLiteral("/a.txt")});

    // A checked row takes the sub-folders too, but never a recycle bin.
    QFile::remove(imagen);
    // The first image was deleted above, so the listing after this burn shows only what this burn
    // wrote.
    lista->topLevelItem(0)->setCheckState(0, Qt::Checked);
    log = quema(v);
    EXPECT_TRUE(log.contains(QStringLiteral(">>> SKIPING RECYCLE BIN"))) << log.join(u'\n').toStdString();
    EXPECT_EQ(contenido(imagen), (QStringList{"/a.txt", "/sub", "/sub/b.txt"}));
    for (const char *control : {"pTop", "pTop2", "bBurnISO", "bSaveISO", "DriveCB"})
        EXPECT_TRUE(hijoNombrado<QWidget>(v, control)->isEnabled()) << control;
}

} // namespace

namespace {

TEST_F(PaginaCdLibburn, InfoCdListsTheWrittenSessionAndItsFilesCanBeExtracted) {
    datos.writeFile(QStringLiteral("docs/a.txt"), "contenido de a");
    Tdlgbackup v(carpetas, QDate(2024, 1, 31));
    v.medioClick(Tdlgbackup::Cdrw);
    v.show();
    v.paginaCd().anadeCarpeta(datos.filePath(QStringLiteral("docs")));
    quema(v);

    TempFolder destino;
    // Takes the place of the folder chooser, so that the extraction runs without a user.
    v.paginaCd().eligeCarpetaExtraccion = [&destino](QWidget *) { return destino.path(); };
    QStringList filas;
    QStringList rejilla;
    // Both timers are declared out here so that they outlive the callbacks that arm them.
    std::unique_ptr<QTimer> sesiones, arbol;
    // Armed before the button is pressed: the click on "bDisc" doesn't return until the dialog is
    // closed. The browser opened from inside that dialog is handled in the same way, with its
    // callback set before "bViewFiles" is pressed.
    alAbrirseModal(sesiones, [&](QWidget *modal) {
        auto *lb = hijoNombrado<QListWidget>(*modal, "lb");
        for (int i = 0; i < lb->count(); ++i)
            filas << lb->item(i)->text();
        alAbrirseModal(arbol, [&](QWidget *browser) {
            auto *fl = hijoNombrado<QTreeWidget>(*browser, "fl");
            for (int i = 0; i < fl->topLevelItemCount(); ++i)
                rejilla << fl->topLevelItem(i)->text(0) + QLatin1Char('|') + fl->topLevelItem(i)->text(1);
            hijoNombrado<QPushButton>(*browser, "Msg")->click();
            browser->close();
        });
        lb->setCurrentRow(0);
        hijoNombrado<QPushButton>(*modal, "bViewFiles")->click();
        modal->close();
    });
    hijoNombrado<QPushButton>(v, "bDisc")->click();
    // One row for the session burnt and one for the free space. ASSERT stops the test here, since
    // at(0) and at(1) need both.
    ASSERT_EQ(filas.size(), 2) << filas.join(u'\n').toStdString();
    // The session's start depends on how libisoburn lays out a pseudo drive; its size is what was burnt.
    EXPECT_TRUE(filas.at(0).startsWith(QStringLiteral("  001      00:02:")) && filas.at(0).endsWith(QStringLiteral("     1 MB")))
        << filas.at(0).toStdString();
    EXPECT_TRUE(filas.at(1).startsWith(QStringLiteral(" Free      "))) << filas.at(1).toStdString();
    // The first two columns joined by a bar; "contenido de a" is 14 bytes long.
    EXPECT_EQ(rejilla, QStringList{QStringLiteral(" 1 a.txt|       14")});
    QFile extraido(destino.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(extraido.open(QIODevice::ReadOnly));
    EXPECT_EQ(extraido.readAll(), QByteArray("contenido de a"));
}

} // namespace
