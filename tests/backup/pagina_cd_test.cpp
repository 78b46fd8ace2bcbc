/*
 * Drives the CD page through its real widgets against a fake writer that records each call as
 * text. The fixture's factory builds that writer and lets a test adjust it through prepara before
 * the page sees it; abre() then opens the window on the CD page. Tests press buttons, answer the
 * scripted messages and compare the recorded calls, the log and the state of the controls. The
 * fake doesn't finish a burn by itself, so a test raises the writer's events to play the end of a
 * job. Options travel through MCDB.ini in the temporary configuration folder, which has to be
 * saved before the window is opened.
 */
#include "backup/grabacion_opciones.h"
#include "backup/ui/dlgbackup.h"
#include "backup/ui/opciones_avanzadas.h"
#include "backup/ui/pagina_cd.h"
#include "core/ini_file.h"
#include "grabadora_falsa.h"
#include "support/gui_application.h"
#include "support/hijo_nombrado.h"
#include "support/modal_driver.h"
#include "support/qt_printers.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QDragEnterEvent>
#include <QFileSystemModel>
#include <QTreeView>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Gives each test its own folders, messages and writer factory. The factory is shared by all pages
// and captures the fixture, so the destructor puts a plain one in its place.
struct PaginaCdTest : ::testing::Test {
    PaginaCdTest() {
        guiApplication();
        PaginaCd::fabrica() = [this](const CarpetasCopia &) {
            auto g = std::make_unique<GrabadoraFalsa>();
            // Runs for each writer built, so a test must set prepara before abre(); setting it
            // later has no effect on a window already open.
            if (prepara)
                prepara(*g);
            return g;
        };
    }
    ~PaginaCdTest() override {
        PaginaCd::fabrica() = [](const CarpetasCopia &) { return std::make_unique<GrabadoraFalsa>(); };
    }

    TempFolder raiz;
    TempFolder config;
    TempFolder datos;
    ScriptedMessages mensajes;
    // Needs the paths of raiz and config, which must therefore be declared before it.
    CarpetasCopia carpetas = CarpetasCopia::desde(raiz.path(), config.path());
    std::function<void(GrabadoraFalsa &)> prepara;
    // Holds the timer that waits for a modal dialog, so that it stays alive while the dialog is
    // opened from a click.
    std::unique_ptr<QTimer> driver;

    // The CD medium is chosen before the window is shown, so the show already finds the CD page
    // selected. The fixed date keeps the tests independent of the day they run.
    std::unique_ptr<Tdlgbackup> abre() {
        auto v = std::make_unique<Tdlgbackup>(carpetas, QDate(2024, 1, 31));
        v->medioClick(Tdlgbackup::Cdrw);
        v->show();
        return v;
    }
    static PaginaCd &pagina(const Tdlgbackup &v) { return v.paginaCd(); }
    // Valid only while the writer comes from this fixture's factory. The reference belongs to the
    // window and must not be used after it is destroyed.
    static GrabadoraFalsa &grabadora(const Tdlgbackup &v) { return static_cast<GrabadoraFalsa &>(v.paginaCd().grabadora()); }
    template <typename W>
    static W *hijo(const Tdlgbackup &v, const char *nombre) { return hijoNombrado<W>(v, nombre); }
    static QStringList registro(const Tdlgbackup &v) {
        return hijo<QPlainTextEdit>(v, "Memo1")->toPlainText().split(QLatin1Char('\n'));
    }
    static QStringList velocidades(const Tdlgbackup &v) {
        QStringList lista;
        auto *combo = hijo<QComboBox>(v, "cbSpeed");
        for (int i = 0; i < combo->count(); ++i)
            lista << combo->itemText(i);
        return lista;
    }
    // A folder with a file and a sub-folder, dropped on the burn list.
    QString carpetaConDatos() {
        // The two files make 3001 bytes, 3000 of them directly in docs and 1 in docs/sub. The
        // tests on row sizes count on these numbers.
        datos.writeFile(QStringLiteral("docs/a.txt"), QByteArray(3000, 'a'));
        datos.writeFile(QStringLiteral("docs/sub/b.txt"), "b");
        return datos.filePath(QStringLiteral("docs"));
    }
    QString mcdb() const { return rutaOpcionesGrabacion(carpetas); }
};

TEST_F(PaginaCdTest, WithoutDeviceAccessThePanelsStayDisabledAndTheMessageShows) {
    // Set before abre(), because the page looks for device access while it is being opened and
    // shown.
    prepara = [](GrabadoraFalsa &g) { g.acceso = false; };
    auto v = abre();
    EXPECT_FALSE(hijo<QWidget>(*v, "pTop")->isEnabled());
    EXPECT_FALSE(hijo<QWidget>(*v, "pTop2")->isEnabled());
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("Error inicializando ASPI ")});
    // The greeting is the only line. With access a line with a single blank follows it, as the
    // next test shows.
    EXPECT_EQ(registro(*v), QStringList{QStringLiteral(">>> Tovik Divivi. Utilidad de divivi de seguridad")});
    EXPECT_EQ(hijo<QComboBox>(*v, "cbDrives")->count(), 0);
}

TEST_F(PaginaCdTest, ShowListsTheDrivesAndTheSpeedsOfAnEightTimesDrive) {
    auto v = abre();
    EXPECT_TRUE(hijo<QWidget>(*v, "pTop")->isEnabled());
    EXPECT_TRUE(mensajes.textos().isEmpty());
    EXPECT_EQ(hijo<QComboBox>(*v, "cbDrives")->currentText(), QStringLiteral("FALSA  GRABADORA 8X"));
    EXPECT_EQ(hijo<QComboBox>(*v, "cbDrives")->toolTip(), QStringLiteral("FALSA  GRABADORA 8X"));
    EXPECT_EQ(hijo<QLabel>(*v, "lDrive")->text(), QStringLiteral("  Drive :"));
    EXPECT_TRUE(grabadora(*v).llamadas.contains(QStringLiteral("seleccionaUnidad FALSA  GRABADORA 8X")));
    // The drive takes 8x, 4x, 2x and 1x: 7x to 5x leave it at 4x, 3x at 2x.
    EXPECT_EQ(velocidades(*v), (QStringList{"Max", "8x", "4x", "2x", "1x"}));
    EXPECT_EQ(hijo<QComboBox>(*v, "cbSpeed")->currentIndex(), 0);
    EXPECT_EQ(registro(*v), (QStringList{">>> Tovik Divivi. Utilidad de divivi de seguridad", " "}));

    // Dropping the list down again keeps the speed chosen.
    hijo<QComboBox>(*v, "cbSpeed")->setCurrentIndex(2);
    // Index 2 in Max, 8x, 4x, 2x, 1x is 4x. The handler is called directly, so no popup has to
    // open.
    pagina(*v).cbSpeedDropDown();
    EXPECT_EQ(hijo<QComboBox>(*v, "cbSpeed")->currentText(), QStringLiteral("4x"));
}

// Being able to write CD-RW is not enough by itself; one of the other three capabilities has to be
// there.
TEST_F(PaginaCdTest, QuemarIsEnabledOnlyForADriveThatWritesCdrDvdrOrDvdRam) {
    struct Caso {
        const char *nombre;
        bool cdr, cdrw, dvdr, dvdram, habilitado;
    };
    const Caso casos[] = {{"solo lectura", false, false, false, false, false},
                          {"solo CD-RW", false, true, false, false, false},
                          {"CD-R", true, false, false, false, true},
                          {"DVD-R", false, false, true, false, true},
                          {"DVD-RAM", false, false, false, true, true}};
    for (const Caso &c : casos) {
        prepara = [c](GrabadoraFalsa &g) {
            // Clears the capabilities the fake starts with, so that just the flags of the case
            // count.
            g.capacidadesUnidad = {};
            g.capacidadesUnidad.escribeCdr = c.cdr;
            g.capacidadesUnidad.escribeCdrw = c.cdrw;
            g.capacidadesUnidad.escribeDvdr = c.dvdr;
            g.capacidadesUnidad.escribeDvdRam = c.dvdram;
            // With a letter the label reads "Drive E:"; without one it is "  Drive :", as in the
            // test above.
            g.letra = QStringLiteral("E");
        };
        auto v = abre();
        EXPECT_EQ(hijo<QPushButton>(*v, "bBurn")->isEnabled(), c.habilitado) << c.nombre;
        EXPECT_EQ(hijo<QLabel>(*v, "lDrive")->text(), QStringLiteral("Drive E:")) << c.nombre;
    }
}

TEST_F(PaginaCdTest, BurnAsksFirstAndStartsOnlyOnYes) {
    auto v = abre();
    auto &g = grabadora(*v);
    pagina(*v).anadeCarpeta(carpetaConDatos());
    // With no "MCDB.ini" no paths are kept.
    EXPECT_EQ(hijo<QCheckBox>(*v, "cPathInfo")->checkState(), Qt::Unchecked);

    // With No the page still goes as far as building the layout, because the question needs its
    // size.
    mensajes.service.queueAnswer(MessageButton::No);
    hijo<QPushButton>(*v, "bBurn")->click();
    ASSERT_EQ(mensajes.service.messages().size(), 1);
    const MessageRequest pregunta = mensajes.service.messages().at(0);
    // The size is that of the layout and not of the files: 1024 sectors of 2048 bytes are 2097152
    // bytes, or 2,00 MB, while the files add up to 3001 bytes.
    EXPECT_EQ(pregunta.text, QStringLiteral("Empezando a escribir 2,00 MB"));
    EXPECT_EQ(pregunta.caption, QStringLiteral("¿Desea quemar el CD ?"));
    EXPECT_EQ(pregunta.icon, MessageIcon::Question);
    EXPECT_EQ(pregunta.buttons, MessageButton::Yes | MessageButton::No);
    EXPECT_FALSE(g.llamadas.contains(QStringLiteral("quema")));
    EXPECT_TRUE(registro(*v).contains(QStringLiteral(">>> AÑADIR ARCHIVOS/CARPETAS FINALIZADO.")));
    EXPECT_FALSE(hijo<QPushButton>(*v, "bAbort")->isVisible());
    EXPECT_TRUE(hijo<QWidget>(*v, "pTop")->isEnabled());

    // Drops the calls of the refused attempt, so that the list below starts with those of the
    // second click.
    g.llamadas.clear();
    mensajes.service.queueAnswer(MessageButton::Yes);
    hijo<QPushButton>(*v, "bBurn")->click();
    // Speed 0 goes with the entry "Max". The layout is emptied before the folder is added, so what
    // the refused attempt had put there isn't burnt twice. recursivo=1 comes from the checked row.
    // Both sides are joined into one text so that a failure prints them readably.
    EXPECT_EQ(g.llamadas.mid(0, 4).join(u'\n').toStdString(), (QStringList{"fijaVelocidadEscritura 0", "limpiaDisposicion",
                                                 QStringLiteral("anadeCarpeta / %1/ archivar=0 camino=0 completo=0 recursivo=1 63 *.*")
                                                     .arg(carpetaConDatos()),
                                                 "preparaParaDisco"}).join(u'\n').toStdString());
    // The fake has noted the burn but reports no end, so the page stays in its working state: the
    // abort button shows and the other controls are disabled.
    EXPECT_EQ(g.llamadas.last(), QStringLiteral("quema"));
    EXPECT_EQ(registro(*v).last(), QStringLiteral(">>> EMPEZANDO QUEMADO DEL CD EN FALSA  GRABADORA 8X"));
    EXPECT_TRUE(hijo<QPushButton>(*v, "bAbort")->isVisible());
    for (const char *control : {"pTop", "pTop2", "bBurnISO", "bSaveISO", "DriveCB"})
        EXPECT_FALSE(hijo<QWidget>(*v, control)->isEnabled()) << control;
}

// The list is checked before the layout is prepared, so neither a size nor a question comes up.
TEST_F(PaginaCdTest, AnEmptyBurnListBurnsNothing) {
    auto v = abre();
    hijo<QPushButton>(*v, "bBurn")->click();
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("Debe seleccionar al menos un archivo o una carpeta")});
    EXPECT_FALSE(grabadora(*v).llamadas.contains(QStringLiteral("preparaParaDisco")));
}

TEST_F(PaginaCdTest, WriteDoneLogsReEnablesAndEjectsWhenAsked) {
    // expulsar is the option as saved and expulsa is whether an eject must follow. They differ in
    // the last case, where an error keeps the disc in the drive.
    struct Caso {
        const char *nombre;
        QString error;
        bool expulsar;
        QStringList lineas;
        bool expulsa;
    };
    const Caso casos[] = {
        {"bien", {}, false, {">>> GRABACION/QUEMADO FINALIZADO CORRECTAMENTE. PUEDE SACAR EL DISCO", " "}, false},
        {"bien y sacar", {}, true, {">>> GRABACION/QUEMADO FINALIZADO CORRECTAMENTE. PUEDE SACAR EL DISCO", " "}, true},
        {"error y sacar", QStringLiteral("Fallo de escritura"), true,
         {">>> GRABACION/QUEMADO DEL CD HECHO CON ERRORES", ">>> Fallo de escritura", " "}, false},
    };
    for (const Caso &c : casos) {
        // The configuration folder is shared by the three rounds, so each one writes its own value
        // before it opens a window.
        IniFile ini(mcdb());
        ini.writeBool(QStringLiteral("Options"), QStringLiteral("EjectDisc"), c.expulsar);
        ASSERT_TRUE(ini.save());
        auto v = abre();
        auto &g = grabadora(*v);
        pagina(*v).anadeCarpeta(carpetaConDatos());
        mensajes.service.queueAnswer(MessageButton::Yes);
        hijo<QPushButton>(*v, "bBurn")->click();
        ASSERT_EQ(g.llamadas.last(), QStringLiteral("quema")) << c.nombre;
        g.llamadas.clear();
        // These 2097152 bytes are the first half of "2,00/2,00 MB"; the second half is the size of
        // the layout.
        g.progresoActual.bytesEscritos = 2 * 1048576;

        // Raised on the GUI thread, the event is handled before the call returns, so the checks
        // need no processEvents(). An empty text means that the burn ended well.
        g.eventos.alTerminarEscritura(c.error);
        // Compares only the tail of the log, since the lines of the burn itself come before it.
        EXPECT_EQ(registro(*v).mid(registro(*v).size() - c.lineas.size()), c.lineas) << c.nombre;
        EXPECT_EQ(g.llamadas.contains(QStringLiteral("expulsa")), c.expulsa) << c.nombre;
        EXPECT_TRUE(g.llamadas.contains(QStringLiteral("limpiaDisposicion"))) << c.nombre;
        for (const char *control : {"pTop", "pTop2", "bBurnISO", "bSaveISO", "DriveCB"})
            EXPECT_TRUE(hijo<QWidget>(*v, control)->isEnabled()) << c.nombre << control;
        EXPECT_FALSE(hijo<QPushButton>(*v, "bAbort")->isVisible()) << c.nombre;
        EXPECT_EQ(hijo<QLabel>(*v, "lSize")->text(), QStringLiteral("2,00/2,00 MB")) << c.nombre;
    }
}

TEST_F(PaginaCdTest, EventsFromTheWritersThreadReachThePageQueued) {
    auto v = abre();
    auto &g = grabadora(*v);
    // The page's widgets may be touched on the GUI thread only, so events raised on another thread
    // have to wait in the queue.
    std::thread hilo([&g] { g.eventos.log(QStringLiteral("desde el hilo")); g.eventos.alFinalizarPista(); });
    hilo.join();
    // join() guarantees that both events were raised, yet nothing is in the log until the event
    // loop runs. They are then handled in the order in which they were raised.
    EXPECT_FALSE(registro(*v).contains(QStringLiteral("desde el hilo")));
    QCoreApplication::processEvents();
    EXPECT_EQ(registro(*v).mid(registro(*v).size() - 2), (QStringList{"desde el hilo", ">>> FINALIZANDO PISTA"}));
}

TEST_F(PaginaCdTest, QuickEraseIsRefusedForADiscThatCannotBeErased) {
    struct Caso {
        const char *nombre;
        // Nothing stands for an empty drive.
        std::optional<InformacionDisco> disco;
        bool pregunta;
    };
    InformacionDisco cdr;
    cdr.medio = TipoMedio::CdR;
    InformacionDisco dvdRam;
    // Here borrable isn't set, unlike for the CD-RW below, and the page must still offer the
    // erase: the kind of medium is enough for DVD-RAM.
    dvdRam.medio = TipoMedio::DvdRam;
    InformacionDisco cdrw;
    cdrw.medio = TipoMedio::CdRw;
    cdrw.borrable = true;
    const Caso casos[] = {{"sin disco", std::nullopt, false}, {"CD-R", cdr, false}, {"DVD-RAM", dvdRam, true}, {"CD-RW", cdrw, true}};
    for (const Caso &c : casos) {
        prepara = [c](GrabadoraFalsa &g) { g.disco = c.disco; };
        auto v = abre();
        auto &g = grabadora(*v);
        // Queued only where a question is due; an answer nobody takes would be left over for a
        // later round.
        if (c.pregunta)
            mensajes.service.queueAnswer(MessageButton::Yes);
        // The messages of earlier rounds stay in the list, so the first new one is at this index.
        // value() gives an empty request if none came, and the comparison then fails without an
        // out-of-range access.
        const qsizetype antes = mensajes.service.messages().size();
        hijo<QPushButton>(*v, "bQErase")->click();
        const MessageRequest m = mensajes.service.messages().value(antes);
        if (c.pregunta) {
            EXPECT_EQ(m.text, QStringLiteral("Todos los datos del Cd se perderán")) << c.nombre;
            EXPECT_EQ(m.caption, QStringLiteral("¿Seguro que desea realizar un borrado rapido del disco?")) << c.nombre;
            // The default is No, so pressing Enter by accident doesn't erase the disc.
            EXPECT_EQ(m.defaultButton, MessageButton::No) << c.nombre;
            EXPECT_EQ(g.llamadas.last(), QStringLiteral("borradoRapido")) << c.nombre;
        } else {
            EXPECT_EQ(m.text, QStringLiteral("Disco no puede ser borrado")) << c.nombre;
            EXPECT_FALSE(g.llamadas.contains(QStringLiteral("borradoRapido"))) << c.nombre;
        }
    }
}

TEST_F(PaginaCdTest, EraseDoneLogsWaitsForTheDriveAndEjectsOnlyWithoutError) {
    for (bool conError : {false, true}) {
        IniFile ini(mcdb());
        ini.writeBool(QStringLiteral("Options"), QStringLiteral("EjectDisc"), true);
        ASSERT_TRUE(ini.save());
        auto v = abre();
        auto &g = grabadora(*v);
        // Removes the calls made while opening, so that the wait for the drive can be checked as
        // the very first call after the erase.
        g.llamadas.clear();
        // The flag is true when the erase failed. The page waits for the drive in both cases and
        // ejects only after a good erase, although the option is on in both.
        g.eventos.alTerminarBorrado(conError);
        EXPECT_EQ(registro(*v).mid(registro(*v).size() - 2),
                  (QStringList{conError ? ">>> PROCESO DE BORRADO FINALIZADO CON ERRORES" : ">>> PROCESO DE BORRADO FINALIZADO", " "}));
        EXPECT_EQ(g.llamadas.value(0), QStringLiteral("esperaUnidadPreparada 10000 5000"));
        EXPECT_EQ(g.llamadas.contains(QStringLiteral("expulsa")), !conError);
    }
}

TEST_F(PaginaCdTest, DriveButtonsLogWhatTheDriveDid) {
    struct Caso {
        const char *boton;
        bool bien;
        QString linea;
    };
    const Caso casos[] = {{"bReady", true, ">>> LA UNIDAD ESTA PREPARADA"},
                          {"bReady", false, ">>> LA UNIDAD NO ESTA PREPARADA "},
                          {"bEject", true, ">>> EXPULSAR MEDIO CORRECTO "},
                          {"bEject", false, ">>> FALLO EN EXPULSAR MEDIO "},
                          {"bLoad", true, ">>> CARGA DEL MEDIO HECHA "},
                          {"bLoad", false, " "}};
    for (const Caso &c : casos) {
        // One flag drives all three results; each case presses one button, so the other two don't
        // matter.
        prepara = [c](GrabadoraFalsa &g) { g.preparada = g.expulsaBien = g.cargaBien = c.bien; };
        auto v = abre();
        hijo<QPushButton>(*v, c.boton)->click();
        EXPECT_EQ(registro(*v).last(), c.linea) << c.boton << c.bien;
    }
    auto v = abre();
    // Cleared so that the whole list can be compared. The order matters: the cache is synchronised
    // first, then removal is allowed, and only then is the disc ejected.
    grabadora(*v).llamadas.clear();
    hijo<QPushButton>(*v, "bEject")->click();
    EXPECT_EQ(grabadora(*v).llamadas, (QStringList{"sincronizaCache 300000", "permiteRetirarMedio", "expulsa"}));
}

TEST_F(PaginaCdTest, FolderRowsAddTheirSubFoldersOnlyWhenCheckedAndFilesGoToTheRoot) {
    auto v = abre();
    auto &g = grabadora(*v);
    const QString carpeta = carpetaConDatos();
    pagina(*v).anadeCarpeta(carpeta);
    pagina(*v).anadeArchivos({datos.filePath(QStringLiteral("docs/a.txt"))});
    auto *lista = hijo<QTreeWidget>(*v, "clBox");
    ASSERT_EQ(lista->topLevelItemCount(), 2);
    EXPECT_EQ(lista->topLevelItem(0)->checkState(0), Qt::Checked);
    // The folder row counts its sub-folder too, 3000 + 1 bytes, written with a point for the
    // thousands. The file row below counts 3000.
    EXPECT_EQ(lista->topLevelItem(0)->text(2), QStringLiteral("3.001"));
    EXPECT_EQ(lista->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(lista->topLevelItem(1)->text(2), QStringLiteral("3.000"));
    // Folders start checked and files unchecked. Unchecking the folder must turn recursivo=1 into
    // recursivo=0 in the call.
    lista->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    hijo<QCheckBox>(*v, "cPathInfo")->setCheckState(Qt::Unchecked);

    g.llamadas.clear();
    // No is enough here, because the files are handed to the writer before the question is asked.
    mensajes.service.queueAnswer(MessageButton::No);
    hijo<QPushButton>(*v, "bBurn")->click();
    // Skips the first two calls, which set the speed and clear the layout. The file goes to "/"
    // although it lies in docs on the disk.
    EXPECT_EQ(g.llamadas.mid(2, 2),
              (QStringList{QStringLiteral("anadeCarpeta / %1/ archivar=0 camino=0 completo=0 recursivo=0 63 *.*").arg(carpeta),
                           QStringLiteral("anadeArchivo / %1/a.txt camino=0 completo=0").arg(carpeta)}));

    // Each show of the window checks every row again.
    v->hide();
    // Both rows were unchecked until now, the folder by this test and the file from the start.
    v->show();
    EXPECT_EQ(lista->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(lista->topLevelItem(1)->checkState(0), Qt::Checked);

    hijo<QPushButton>(*v, "bClear")->click();
    EXPECT_EQ(lista->topLevelItemCount(), 0);
}

TEST_F(PaginaCdTest, AdvancedOptionsWriteMcdbIniAndTheThreeStatesOfGuardarCaminoComeBack) {
    const std::pair<Qt::CheckState, const char *> estados[] = {
        {Qt::PartiallyChecked, "GRAYED"}, {Qt::Checked, "CHECKED"}, {Qt::Unchecked, "UNCHECKED"}};
    for (const auto &[estado, texto] : estados) {
        {
            // The inner block destroys this window before the next one opens, so the state found
            // afterwards can only have come from MCDB.ini.
            auto v = abre();
            hijo<QCheckBox>(*v, "cPathInfo")->setCheckState(estado);
            // Set up before the click, which doesn't return while the options dialog is open. The
            // callback accepts the dialog as it stands.
            alAbrirseModal(driver, [](QWidget *modal) { hijoNombrado<QPushButton>(*modal, "bOK")->click(); });
            hijo<QPushButton>(*v, "bAdvance")->click();
            EXPECT_EQ(IniFile(mcdb()).readString(QStringLiteral("Options"), QStringLiteral("SavePath")), QString::fromLatin1(texto));
            // Nothing was typed, so this is the default label. The key has to be read with exactly
            // this spelling.
            EXPECT_EQ(IniFile(mcdb()).readString(QStringLiteral("Options"), QStringLiteral("VolumeLable")),
                      QStringLiteral("DIVIVI DE SEGURIDAD"));
        }
        auto v = abre();
        EXPECT_EQ(hijo<QCheckBox>(*v, "cPathInfo")->checkState(), estado) << texto;
    }
    EXPECT_TRUE(mensajes.textos().isEmpty());
}

TEST_F(PaginaCdTest, AdvancedOptionsApplyToTheWriterAndImportTheSessionAtTheNextBurn) {
    auto v = abre();
    auto &g = grabadora(*v);
    alAbrirseModal(driver, [](QWidget *modal) {
        // click() also emits clicked(), which setChecked() doesn't, so the box acts as it does for
        // a user before the session number is typed.
        hijoNombrado<QCheckBox>(*modal, "cImportSession")->click();
        tecleaYSale(hijoNombrado<QLineEdit>(*modal, "eSession"), QStringLiteral("2"));
        hijoNombrado<QLineEdit>(*modal, "eVolLabel")->setText(QStringLiteral("COPIA LUNES"));
        hijoNombrado<QCheckBox>(*modal, "cShowFiles")->setChecked(false);
        hijoNombrado<QPushButton>(*modal, "bOK")->click();
    });
    hijo<QPushButton>(*v, "bAdvance")->click();
    // The options reach the writer as soon as the dialog is accepted, and the file as well; no
    // burn is needed for either.
    EXPECT_EQ(g.ajustes().volumen, QStringLiteral("COPIA LUNES"));
    EXPECT_EQ(g.ajustes().sesion, 2);
    const IniFile ini(mcdb());
    EXPECT_EQ(ini.readString(QStringLiteral("Options"), QStringLiteral("SessionNo")), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(QStringLiteral("Options"), QStringLiteral("ImportSession")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("Options"), QStringLiteral("CacheSize")), QStringLiteral("4194304"));

    // With a session imported, an empty list still burns it.
    g.llamadas.clear();
    mensajes.service.queueAnswer(MessageButton::No);
    hijo<QPushButton>(*v, "bBurn")->click();
    // The session is imported after the layout is cleared; the other way round the clearing would
    // throw it away.
    EXPECT_EQ(g.llamadas.mid(1, 2), (QStringList{"limpiaDisposicion", "importaSesion 2"}));
    // The burn used up the session number. 0 means none is to be imported, so the next burn
    // doesn't import it again by itself.
    EXPECT_EQ(g.ajustes().sesion, 0);
    EXPECT_TRUE(g.llamadas.contains(QStringLiteral("preparaParaDisco")));
}

TEST_F(PaginaCdTest, ASessionFieldThatIsNoSessionNumberIsRefusedAndTheOptionsStillApply) {
    // "0" is a number but not a session, and "abc" is no number at all; both end with the same
    // message.
    for (const char *campo : {"0", "abc"}) {
        auto v = abre();
        alAbrirseModal(driver, [campo](QWidget *modal) {
            hijoNombrado<QCheckBox>(*modal, "cImportSession")->click();
            tecleaYSale(hijoNombrado<QLineEdit>(*modal, "eSession"), QString::fromLatin1(campo));
            // Changes a second option along with the bad session, to show that refusing one field
            // doesn't discard the rest of the dialog.
            hijoNombrado<QCheckBox>(*modal, "cEject")->setChecked(true);
            hijoNombrado<QPushButton>(*modal, "bOK")->click();
        });
        hijo<QPushButton>(*v, "bAdvance")->click();
        EXPECT_EQ(mensajes.textos().last(), QStringLiteral("No puede importarse la sesión")) << campo;
        EXPECT_EQ(grabadora(*v).ajustes().sesion, 0) << campo;
        EXPECT_TRUE(pagina(*v).opciones().expulsar) << campo;
        EXPECT_EQ(IniFile(mcdb()).readString(QStringLiteral("Options"), QStringLiteral("EjectDisc")), QStringLiteral("1"));
    }
}

TEST_F(PaginaCdTest, ConsIsoProposesTheWorkFolderAndBuildsTheImage) {
    auto v = abre();
    auto &g = grabadora(*v);
    pagina(*v).anadeCarpeta(carpetaConDatos());
    const QString iso = datos.filePath(QStringLiteral("copia.iso"));
    // The prompt is modal, so its answer, accepted and with this path, must be queued before the
    // button is pressed.
    mensajes.service.queuePromptAnswer({true, iso});
    hijo<QPushButton>(*v, "bSaveISO")->click();
    ASSERT_EQ(mensajes.service.prompts().size(), 1);
    EXPECT_EQ(mensajes.service.prompts().at(0).caption, QStringLiteral("Build ISO"));
    EXPECT_EQ(mensajes.service.prompts().at(0).label, QStringLiteral("Enter ISO File Name to build"));
    // The proposed name lies in the work folder, while the image is built where the answer says.
    EXPECT_EQ(mensajes.service.prompts().at(0).initialText, QDir(carpetas.trabajo).filePath(QStringLiteral("abc.iso")));
    EXPECT_EQ(g.llamadas.last(), QStringLiteral("construyeIso %1 rapido=0").arg(iso));
    EXPECT_EQ(registro(*v).mid(registro(*v).size() - 2), (QStringList{">>> ADD FILES/DIRS TO .ISO DONE.", ">>> START BUILDING .ISO FILE"}));
    EXPECT_EQ(hijo<QLabel>(*v, "lSize")->text(), QStringLiteral("2,00 MB"));
    // The fake reports no end of the build, so the page stays locked as it does during a burn.
    EXPECT_FALSE(hijo<QWidget>(*v, "pTop")->isEnabled());
}

TEST_F(PaginaCdTest, QuemarIsoBurnsTheChosenImage) {
    auto v = abre();
    auto &g = grabadora(*v);
    const QString iso = datos.writeFile(QStringLiteral("imagen.iso"), QByteArray(4096, 0));
    // Takes the place of the file chooser. The path is captured by value and so stays valid for as
    // long as the page keeps the function.
    pagina(*v).eligeImagenIso = [iso](QWidget *) { return iso; };
    hijo<QPushButton>(*v, "bBurnISO")->click();
    EXPECT_EQ(g.llamadas.last(), QStringLiteral("quemaIso ") + iso);
    EXPECT_EQ(registro(*v).last(), QStringLiteral(">>> STARTING BURN .ISO IMAGE ON FALSA  GRABADORA 8X"));
    EXPECT_TRUE(hijo<QPushButton>(*v, "bAbort")->isVisible());
    // The abort button disappears at once, without waiting for the writer to report that it has
    // stopped.
    hijo<QPushButton>(*v, "bAbort")->click();
    EXPECT_EQ(g.llamadas.last(), QStringLiteral("aborta"));
    EXPECT_FALSE(hijo<QPushButton>(*v, "bAbort")->isVisible());
}

TEST_F(PaginaCdTest, TheTimerShowsBurnAndEraseProgress) {
    auto v = abre();
    auto &g = grabadora(*v);
    // The first value is 1572864 bytes, which the label shows as 1,50 MB and the disc bar as
    // 1572864 / 2048 = 768 sectors.
    g.progresoActual = {3 * 1048576 / 2, 40, 2000000, 500000, 0, false};
    // 2048 sectors of 2048 bytes give the 4,00 MB after the slash.
    g.sectores = 2048;
    // No burn was started, so the test sets the ranges itself. A QProgressBar ignores a value
    // above its maximum, and 768 or 1500000 would not show in a range up to 100.
    hijo<QProgressBar>(*v, "pcd")->setMaximum(2048);
    hijo<QProgressBar>(*v, "pHBuf")->setMaximum(2000000);
    // Called directly, so the test doesn't depend on the timer's interval.
    pagina(*v).Timer1Timer();
    EXPECT_EQ(hijo<QLabel>(*v, "lSize")->text(), QStringLiteral("1,50/4,00 MB"));
    EXPECT_EQ(hijo<QProgressBar>(*v, "pBuf")->value(), 40);
    EXPECT_EQ(hijo<QProgressBar>(*v, "pcd")->value(), 768);
    // The bar shows the part in use: 2000000 less the 500000 of the progress record.
    EXPECT_EQ(hijo<QProgressBar>(*v, "pHBuf")->value(), 1500000);

    // While erasing, the same bar shows a percentage, so its maximum has to change from 2048
    // sectors to 100.
    g.progresoActual.borrando = true;
    g.progresoActual.porcentajeBorrado = 35;
    pagina(*v).Timer1Timer();
    EXPECT_EQ(hijo<QProgressBar>(*v, "pcd")->maximum(), 100);
    EXPECT_EQ(hijo<QProgressBar>(*v, "pcd")->value(), 35);
}

} // namespace

namespace {

TEST_F(PaginaCdTest, AWorkTheWriterCannotStartLeavesTheControlsUsable) {
    // The writer refuses each job. No end event will follow to unlock the page, so the page has to
    // do it by itself.
    prepara = [](GrabadoraFalsa &g) { g.empieza = false; };
    auto v = abre();
    pagina(*v).anadeCarpeta(carpetaConDatos());
    const QString iso = datos.writeFile(QStringLiteral("imagen.iso"), QByteArray(4096, 0));
    pagina(*v).eligeImagenIso = [iso](QWidget *) { return iso; };
    // One answer for the question of "bBurn" and one for the file name that "bSaveISO" asks for.
    mensajes.service.queueAnswer(MessageButton::Yes);
    mensajes.service.queuePromptAnswer({true, datos.filePath(QStringLiteral("copia.iso"))});
    // The three buttons are tried in the same window, so each one also depends on the previous
    // failure having left it enabled.
    for (const char *boton : {"bBurn", "bBurnISO", "bSaveISO"}) {
        hijo<QPushButton>(*v, boton)->click();
        for (const char *control : {"pTop", "pTop2", "bBurnISO", "bSaveISO", "DriveCB"})
            EXPECT_TRUE(hijo<QWidget>(*v, control)->isEnabled()) << boton << control;
        EXPECT_FALSE(hijo<QPushButton>(*v, "bAbort")->isVisible()) << boton;
    }
}

} // namespace

namespace {

TEST_F(PaginaCdTest, DroppedFoldersAndFilesBecomeRowsAndADoubleClickDeletesOne) {
    auto v = abre();
    const QString carpeta = carpetaConDatos();
    auto *lista = hijo<QTreeWidget>(*v, "clBox");
    // The events keep only a pointer to this object, so it has to outlive both of them.
    QMimeData datosArrastre;
    datosArrastre.setUrls({QUrl::fromLocalFile(carpeta), QUrl::fromLocalFile(datos.filePath(QStringLiteral("docs/a.txt")))});
    QDragEnterEvent entra(QPoint(10, 10), Qt::CopyAction, &datosArrastre, Qt::LeftButton, Qt::NoModifier);
    // A scroll area receives its drag and drop events on the viewport, not on the widget itself.
    QCoreApplication::sendEvent(lista->viewport(), &entra);
    EXPECT_TRUE(entra.isAccepted());
    QDropEvent suelta(QPointF(10, 10), Qt::CopyAction, &datosArrastre, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(lista->viewport(), &suelta);
    ASSERT_EQ(lista->topLevelItemCount(), 2);
    // The folder is stored with a slash at the end, although the URL had none. A dropped folder is
    // checked and a dropped file isn't, as with the rows added from code.
    EXPECT_EQ(lista->topLevelItem(0)->text(1), carpeta + QLatin1Char('/'));
    EXPECT_EQ(lista->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(lista->topLevelItem(1)->checkState(0), Qt::Unchecked);

    const QRect fila = lista->visualItemRect(lista->topLevelItem(1));
    // A real double click begins with a plain click on the same row, which makes it the current
    // one. The position comes from the view, so it doesn't depend on fonts or row heights.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    EXPECT_EQ(lista->topLevelItem(0)->text(1), carpeta + QLatin1Char('/'));
}

} // namespace

namespace {

TEST_F(PaginaCdTest, InsertAddsTheChosenFolderWithoutDragging) {
    auto v = abre();
    const QString carpeta = carpetaConDatos();
    auto *lbDir = hijo<QTreeView>(*v, "lbDir");
    // Holds while the folder tree shows the file system model directly; with a proxy in between,
    // the cast and the index below would be wrong.
    auto *modelo = static_cast<QFileSystemModel *>(lbDir->model());
    lbDir->setCurrentIndex(modelo->index(carpeta));
    // A widget gets the keyboard focus only in an active window, so the window is activated before
    // setFocus().
    muestraActiva(*v);
    lbDir->setFocus();
    // The key must do what a drop does: one checked row with the path and its final slash.
    QTest::keyClick(lbDir, Qt::Key_Insert);
    auto *lista = hijo<QTreeWidget>(*v, "clBox");
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    EXPECT_EQ(lista->topLevelItem(0)->text(1), carpeta + QLatin1Char('/'));
    EXPECT_EQ(lista->topLevelItem(0)->checkState(0), Qt::Checked);
}

} // namespace

namespace {

TEST_F(PaginaCdTest, TheLayoutIsShownBeforeBurningWhenAskedAndAddedFilesShowTheSize) {
    IniFile ini(mcdb());
    // Saved before abre(), so that the window opens with the layout dialog switched on.
    ini.writeBool(QStringLiteral("Options"), QStringLiteral("ShowFiles"), true);
    ASSERT_TRUE(ini.save());
    auto v = abre();
    auto &g = grabadora(*v);
    pagina(*v).anadeCarpeta(carpetaConDatos());

    // "Quemar" lets pending events run before the dialog opens: wait for it to be there.
    QString titulo;
    QTimer espera;
    // Polls every 10 ms. The click below stays inside the dialog's own event loop, and it is there
    // that the timer finds the dialog and closes it. The captured variables live until the end of
    // the test, longer than that loop.
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before closing, so that the timer doesn't go on to close a second dialog.
            espera.stop();
            titulo = modal->windowTitle();
            modal->close();
        }
    });
    espera.start(10);
    // Meant for the question about burning, which comes after the layout dialog has been closed.
    mensajes.service.queueAnswer(MessageButton::No);
    hijo<QPushButton>(*v, "bBurn")->click();
    EXPECT_EQ(titulo, QStringLiteral("Eliminar archivos o carpetas"));
    EXPECT_EQ(mensajes.service.messages().size(), 1) << "the burn goes on with what is left";

    // The writer is about to add a file of 3000 bytes to a layout of 1024 sectors.
    bool saltar = false;
    // The last argument is passed by reference, so a handler could ask to skip the file; here it
    // stays false. The label takes the size of the whole layout, 1024 * 2048 bytes = 2,00 MB, and
    // not that of the file.
    g.eventos.alAnadirArchivo(datos.filePath(QStringLiteral("docs/a.txt")), QStringLiteral("/a.txt"), saltar);
    EXPECT_EQ(hijo<QLabel>(*v, "lSize")->text(), QStringLiteral("2,00 MB"));
    EXPECT_FALSE(saltar);
}

} // namespace
