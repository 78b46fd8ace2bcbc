// "Empezar" of the restore page: the archive chosen on each medium's page, the extract dialog, the
// restore off the window's thread, and what the log says at the end.
#include "backup/escritor_zip.h"
#include "backup/medio_extraible.h"
#include "backup/volumenes_zip.h"
#include "backup/ui/controlador_restauracion.h"
#include "backup/ui/extractdlg.h"
#include "backup/ui/lista_zip.h"
#include "backup/ui/paginas_restaurar.h"
#include "shell/arranque.h"

#include "herramientas.h"

#include "support/gui_application.h"
#include "support/hijo_nombrado.h"
#include "support/scoped_environment.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Fixture of the restore tests. It puts the real window and its controller over temporary folders,
// and the tests work them through child widgets found by object name. The `eligeArchivo` and
// `muestraDialogo` hooks stand in for the file chooser and the extract dialog. A test picks an
// archive, sets a destination, calls `empezar()` and then reads the destination folder and the
// log.
struct Restaurar : ::testing::Test {
    Restaurar() {
        carpetas.prepara();
        // A file that is no archive, so the folder list of the other-medium page has something to
        // leave out.
        medio.writeFile("leeme.txt", "");
        // The contents carry the file's name, so a test can tell from the bytes which entry was
        // written. For caja.txt they are "contenido de caja.txt", 21 bytes.
        for (const char *nombre : {"alumnos.txt", "recibos.txt", "caja.txt", "notas.txt"})
            copia.writeFile(nombre, QByteArray("contenido de ") + nombre);
        ventana.show();
        hijoNombrado<QTabWidget>(ventana, "pc")->setCurrentIndex(1);  // " Restaurar "
    }

    // An archive of the four files on the removable medium.
    QString archivo(const QString &nombre = "20240131_1.zip", const QString &clave = {}) {
        // This order becomes the order of the entries, and tests lean on it: row 1 is recibos.txt,
        // row 3 is notas.txt, and the question about caja.txt comes before the one about
        // notas.txt.
        QList<ArchivoZip> archivos;
        for (const char *n : {"alumnos.txt", "recibos.txt", "caja.txt", "notas.txt"})
            archivos.append({copia.filePath(n), n, {}});
        OpcionesZip opciones;
        opciones.contrasena = clave;
        const QString ruta = medio.filePath(nombre);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns one.
        EXPECT_TRUE(escribirZip(ruta, archivos, opciones).ok);
        return ruta;
    }
    // Picks an archive as the user would on the floppy page: the chooser hook is made to answer
    // `ruta`, then the browse button is clicked so that the page's own opening code runs.
    void eligeEnDisco(const QString &ruta) {
        // `ruta` is captured by value because the hook stays installed after this function
        // returns.
        restaurar.paginaDisco()->eligeArchivo = [ruta](const QString &) { return ruta; };
        hijoNombrado<QPushButton>(ventana, "ButtonParcourirSource")->click();
    }
    ListaZip *lista(const char *nombre = "FilesList") { return hijoNombrado<ListaZip>(ventana, nombre); }
    // The log as lines. Splitting an empty text gives one empty string, so `last()` is valid even
    // when nothing was logged, and an untouched log compares equal to a list holding "".
    QStringList registro() { return hijoNombrado<QPlainTextEdit>(ventana, "Memo2")->toPlainText().split('\n'); }
    // Clicks the restore button and blocks until the controller has finished, so the destination
    // and the log can be checked straight afterwards. It is also used where the click starts
    // nothing.
    void empezar() {
        hijoNombrado<QPushButton>(ventana, "brestaurar")->click();
        restaurar.espera();
    }
    // Plain files of the destination sorted by name, so expected lists are alphabetical and not in
    // archive order. Folders and hidden files are left out, so tests that care about those look
    // for them separately.
    QStringList restaurados() const { return QDir(destino.path()).entryList(QDir::Files, QDir::Name); }
    // The floppy page's archive chosen over an older caja.txt, the dialog set to ask before overwriting.
    void restauraPreguntando() {
        destino.writeFile("caja.txt", "lo de antes");
        eligeEnDisco(archivo());
        hijoNombrado<QLineEdit>(ventana, "destinordisco")->setText(destino.path());
        // The hook receives the dialog already filled in. What it changes there counts as the
        // user's input; returning true accepts the dialog and false cancels it.
        restaurar.muestraDialogo = [](TExtractDlg &d) {
            hijoNombrado<QComboBox>(d, "Overwrite")->setCurrentText("Preguntar");
            return true;
        };
    }

    // Declared first because members are built in declaration order and no widget may be created
    // before the application exists.
    QApplication &aplicacion = guiApplication();
    // The main program's lock of this run only: other programs of the machine may hold theirs.
    TempFolder ejecucion;
    // Needs `ejecucion` built before it, and is itself in place before the window and the
    // controller are made.
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", ejecucion.path()};
    // `raiz` and `config` must precede `carpetas`, and `medio` must precede `restaurar`, since
    // their paths are read in those initialisers.
    TempFolder raiz, config, medio, copia, destino;
    ScriptedMessages mensajes;
    CarpetasCopia carpetas = CarpetasCopia::desde(raiz.path(), config.path());
    // The date is fixed so that nothing the window derives from it changes with the day the tests
    // run.
    Tdlgbackup ventana{carpetas, QDate(2024, 1, 31)};
    // Declared after the window it refers to, so it is destroyed before it. The second argument is
    // the folder treated as the removable medium, which decides how a volume set found there is
    // read.
    ControladorRestauracion restaurar{ventana, medio.path()};
};

} // namespace

// Runs the restore twice over one opened archive. The first dialog is cancelled, which leaves the
// archive open with its rows; the second is accepted with two rows selected.
TEST_F(Restaurar, WithNoRowSelectedTheDialogOffersAllAndWithTwoExactlyThoseTwoAreExtracted) {
    eligeEnDisco(archivo());
    EXPECT_EQ(hijoNombrado<QLineEdit>(ventana, "archivodiscor")->text(), QDir::toNativeSeparators(medio.filePath("20240131_1.zip")));
    ASSERT_EQ(lista()->topLevelItemCount(), 4);
    hijoNombrado<QLineEdit>(ventana, "destinordisco")->setText(destino.path());

    QString elegido;
    // Besides noting which choice is preset, this checks the defaults a user meets: the page's
    // destination, overwriting always, and attributes retained.
    restaurar.muestraDialogo = [&](TExtractDlg &d) {
        elegido = hijoNombrado<QRadioButton>(d, "AllFilesRBtn")->isChecked() ? "Todos" : "Archivos seleccionados";
        EXPECT_EQ(hijoNombrado<QLineEdit>(d, "DestDir")->text(), destino.path());
        EXPECT_EQ(hijoNombrado<QComboBox>(d, "Overwrite")->currentText(), "Siempre");
        EXPECT_TRUE(hijoNombrado<QCheckBox>(d, "RetainAttributesChk")->isChecked());
        // Cancelling here still ends with a result line in the log, unlike pressing the button
        // with no archive open.
        return false;
    };
    empezar();
    EXPECT_EQ(elegido, "Todos");
    EXPECT_EQ(registro().last(), "No se descomprimieron archivos algunos");
    EXPECT_TRUE(restaurados().isEmpty());

    // Rows 1 and 3 are recibos.txt and notas.txt. The selection alone must move the dialog's
    // preset choice from all files to the selected ones.
    lista()->topLevelItem(1)->setSelected(true);
    lista()->topLevelItem(3)->setSelected(true);
    restaurar.muestraDialogo = [&](TExtractDlg &d) {
        elegido = hijoNombrado<QRadioButton>(d, "SelectedFiles")->isChecked() ? "Archivos seleccionados" : "Todos";
        return true;
    };
    empezar();
    EXPECT_EQ(elegido, "Archivos seleccionados");
    EXPECT_EQ(restaurados(), (QStringList{"notas.txt", "recibos.txt"}));
    EXPECT_EQ(destino.readFile("notas.txt"), "contenido de notas.txt");
    EXPECT_EQ(registro().last(), "2 archivos descomprimidos");
    // The restore closes the archive: another "Empezar" only beeps.
    EXPECT_EQ(lista()->topLevelItemCount(), 0);
    bool mostrado = false;
    // The assignment doubles as the return value, so the dialog would be accepted if it were ever
    // shown.
    restaurar.muestraDialogo = [&](TExtractDlg &) { return mostrado = true; };
    empezar();
    EXPECT_FALSE(mostrado);
}

TEST_F(Restaurar, ProgressLinesNameEachFileAndTheMaskChoosesTheEntries) {
    eligeEnDisco(archivo());
    hijoNombrado<QLineEdit>(ventana, "destinordisco")->setText(destino.path());
    QStringList lineas;
    // Takes the log at the moment the end is signalled, to prove the result line is already there
    // when listeners are told.
    QObject::connect(&restaurar, &ControladorRestauracion::terminado, [&] { lineas = registro(); });
    restaurar.muestraDialogo = [&](TExtractDlg &d) {
        hijoNombrado<QRadioButton>(d, "UseMask")->setChecked(true);
        // Of the four entries only caja.txt begins with c, so the mask must give a count of 1 and
        // a total of 21 bytes.
        hijoNombrado<QLineEdit>(d, "ExtractMask")->setText("c*.txt");
        return true;
    };
    // The log of the extraction is seen while it runs: the result line comes after ClearProgress.
    QStringList vistas;
    // Keeps a copy of the whole log after every change, because the progress lines are gone by the
    // end. The copies overlap and repeat lines, so the checks below ask whether a line is
    // contained and not for an exact list.
    QObject::connect(hijoNombrado<QPlainTextEdit>(ventana, "Memo2"), &QPlainTextEdit::textChanged,
                     [&] { vistas << hijoNombrado<QPlainTextEdit>(ventana, "Memo2")->toPlainText().split('\n'); });
    empezar();
    EXPECT_EQ(restaurados(), QStringList{"caja.txt"});
    EXPECT_TRUE(vistas.contains("Numero de archivos a descomprimir: 1"));
    EXPECT_TRUE(vistas.contains(QStringLiteral("Total bytes a procesar: %1").arg(QByteArray("contenido de caja.txt").size())));
    EXPECT_TRUE(vistas.contains("Descomprimir archivos en: " + QDir::toNativeSeparators(destino.path())));
    EXPECT_TRUE(vistas.contains("Descomprimiendo " + QDir::toNativeSeparators(destino.filePath("caja.txt")) + ". Method -> Deflate"));
    EXPECT_EQ(lineas.last(), "1 archivos descomprimidos");
    // The label naming the file in progress must be blank again once the restore is over.
    EXPECT_TRUE(hijoNombrado<QLabel>(ventana, "CurrentFileLabel")->text().isEmpty());
}

TEST_F(Restaurar, AWrongPasswordExtractsNothingAndThePagesPasswordPrefillsTheDialog) {
    // The dialog's overwrite choice stays at its default, always, so if this file survives it is
    // due to the failed password and not to the overwrite rule.
    destino.writeFile("alumnos.txt", "lo de antes");
    eligeEnDisco(archivo("clave.zip", "secreta"));
    hijoNombrado<QLineEdit>(ventana, "destinordisco")->setText(destino.path());
    // The password goes into the page, not into the dialog; the hook below then reads it back from
    // the dialog's own field.
    hijoNombrado<QLineEdit>(ventana, "Edit14")->setText("mala");
    QString propuesta;
    restaurar.muestraDialogo = [&](TExtractDlg &d) {
        propuesta = hijoNombrado<QLineEdit>(d, "Password")->text();
        return true;
    };
    empezar();
    EXPECT_EQ(propuesta, "mala");
    EXPECT_EQ(registro().last(), "No se descomprimieron archivos algunos");
    EXPECT_EQ(restaurados(), QStringList{"alumnos.txt"});
    EXPECT_EQ(destino.readFile("alumnos.txt"), "lo de antes");
    // Hidden folders are included, so a working folder left inside the destination would be
    // noticed too.
    EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Restaurar, AskingBeforeOverwritingKeepsTheFilesTheUserSaysNoTo) {
    // Two of the four entries already exist in the destination, so exactly two questions are
    // expected, in archive order.
    destino.writeFile("caja.txt", "lo de antes");
    destino.writeFile("notas.txt", "lo de antes");
    eligeEnDisco(archivo());
    hijoNombrado<QLineEdit>(ventana, "destinordisco")->setText(destino.path());
    restaurar.muestraDialogo = [](TExtractDlg &d) {
        hijoNombrado<QComboBox>(d, "Overwrite")->setCurrentText("Preguntar");
        return true;
    };
    // Answers are queued before the start because the questions are asked while `empezar()` is
    // still waiting.
    mensajes.service.queueAnswer(MessageButton::Yes);  // caja.txt, the first in the archive
    mensajes.service.queueAnswer(MessageButton::No);   // notas.txt
    empezar();
    EXPECT_EQ(mensajes.textos(), (QStringList{"El archivo " + QDir::toNativeSeparators(destino.filePath("caja.txt")) + " ya existe. ¿Sobreescribirlo?",
                                              "El archivo " + QDir::toNativeSeparators(destino.filePath("notas.txt")) + " ya existe. ¿Sobreescribirlo?"}));
    EXPECT_EQ(destino.readFile("caja.txt"), "contenido de caja.txt");
    EXPECT_EQ(destino.readFile("notas.txt"), "lo de antes");
    // Four entries less the one refused: alumnos.txt, recibos.txt and caja.txt. A No skips that
    // file and lets the restore go on.
    EXPECT_EQ(registro().last(), "3 archivos descomprimidos");
    EXPECT_EQ(restaurar.opcionesExtraccion().sobreescribir, Sobreescribir::Preguntar);  // kept for the next restore
}

namespace {

// The user who presses "Parar" while the restore asks about a file, then answers Yes.
struct ParaAlPreguntar final : MessageService {
    // Must be set before the restore starts, since `show` uses it without a check.
    QPushButton *parar = nullptr;
    MessageButton show(const MessageRequest &) override {
        // The click lands while the question is still unanswered, so the Yes that follows must not
        // bring the cancelled restore back to life.
        parar->click();
        return MessageButton::Yes;
    }
    PromptAnswer prompt(const PromptRequest &) override { return {}; }
};

} // namespace

TEST_F(Restaurar, ParaStopsTheRestoreAndLeavesTheDestinationAsItWas) {
    // caja.txt is there beforehand and the dialog is set to ask, which guarantees a question
    // during which the stop button can be pressed.
    restauraPreguntando();
    ParaAlPreguntar usuario;
    usuario.parar = hijoNombrado<QPushButton>(ventana, "pararr");
    // Takes the place of the fixture's scripted messages until the end of the test. `usuario` is
    // declared earlier and so outlives it.
    const ScopedMessageService instalado(usuario);
    empezar();
    // The whole log is compared, so no progress line may remain beside the two closing ones.
    EXPECT_EQ(registro(), (QStringList{"Proceso cancelado por el usuario", "No se descomprimieron archivos algunos"}));
    // alumnos.txt and recibos.txt come before caja.txt in the archive, yet neither may be left in
    // the destination after a cancel.
    EXPECT_EQ(restaurados(), QStringList{"caja.txt"});
    EXPECT_EQ(destino.readFile("caja.txt"), "lo de antes");
}

namespace {

// The user who, while the restore asks about a file, tries the FTP page's buttons and Empezar.
struct PruebaBotonesAlPreguntar final : MessageService {
    Tdlgbackup *ventana = nullptr;
    QStringList habilitados;
    MessageButton show(const MessageRequest &) override {
        for (const char *nombre : {"ConnectBut", "DownloadBut", "copiar", "brestaurar"}) {
            auto *boton = hijoNombrado<QPushButton>(*ventana, nombre);
            if (boton->isEnabled())
                habilitados << nombre;
            // Clicked even when disabled. Qt ignores a click on a disabled button, so this does
            // harm only if the page failed to lock it, and then the final log or button states
            // would show it.
            boton->click();
        }
        return MessageButton::Yes;
    }
    PromptAnswer prompt(const PromptRequest &) override { return {}; }
};

} // namespace

TEST_F(Restaurar, WhileARestoreRunsTheFtpPageStartsNothing) {
    restauraPreguntando();
    // A connection that would fail at once, should the page start one.
    hijoNombrado<QLineEdit>(ventana, "hostnameedit")->setText("127.0.0.1:1");
    PruebaBotonesAlPreguntar usuario;
    usuario.ventana = &ventana;
    {
        // The inner scope puts the fixture's message service back before the checks.
        const ScopedMessageService instalado(usuario);
        empezar();
    }
    EXPECT_TRUE(usuario.habilitados.isEmpty()) << usuario.habilitados.join(", ").toStdString();
    // The Yes given for caja.txt lets it be overwritten, so all four entries count. The clicks
    // made during the question must not have disturbed the restore.
    EXPECT_EQ(registro().last(), "4 archivos descomprimidos");
    // The lock is temporary: the same buttons must be usable again once the restore has ended.
    for (const char *nombre : {"ConnectBut", "DownloadBut", "copiar", "brestaurar"})
        EXPECT_TRUE(hijoNombrado<QPushButton>(ventana, nombre)->isEnabled()) << nombre;
}

TEST_F(Restaurar, EntriesLeadingOutOfTheDestinationAreReportedInTheLog) {
    const QString malo = medio.filePath("malo.zip");
    // The second entry is stored under a name that climbs one folder up, while its source is an
    // ordinary file.
    ASSERT_TRUE(escribirZip(malo, {{copia.filePath("notas.txt"), "notas.txt", {}}, {copia.filePath("caja.txt"), "../evil.txt", {}}}, {}).ok);
    eligeEnDisco(malo);
    // The destination is a subfolder on purpose: "../evil.txt" would then land in `destino`
    // itself, where the test can look for it.
    hijoNombrado<QLineEdit>(ventana, "destinordisco")->setText(destino.filePath("db"));
    restaurar.muestraDialogo = [](TExtractDlg &d) {
        hijoNombrado<QCheckBox>(d, "RecreateDir")->setChecked(true);
        return true;
    };
    empezar();
    // The bad entry is reported and skipped without stopping the rest, so notas.txt is still
    // restored and the count is 1.
    EXPECT_EQ(registro(), (QStringList{"No se extrae ../evil.txt: su ruta sale de la carpeta destino", "1 archivos descomprimidos"}));
    EXPECT_FALSE(QFile::exists(destino.filePath("evil.txt")));
    EXPECT_TRUE(QFile::exists(destino.filePath("db/notas.txt")));
}

TEST_F(Restaurar, RestoringIntoTheDataWhilePumbrelRunsIsRefused) {
    // The test plays the running main program by taking its single-instance lock. The object lives
    // to the end of the test, so it spans the whole restore attempt.
    Arranque pumbrel;
    ASSERT_EQ(pumbrel.tomaInstancia(), Arranque::Instancia::Unica);
    // No destination is typed in this test, so the restore aims at the window's default, the
    // program's own data folder, which is db under `raiz`. This file stands for the live data.
    raiz.writeFile("db/alumnos.txt", "lo de antes");
    eligeEnDisco(archivo());
    restaurar.muestraDialogo = [](TExtractDlg &) { return true; };
    empezar();
    const QString db = QDir::toNativeSeparators(QDir::cleanPath(carpetas.origen));
    EXPECT_EQ(mensajes.textos(),
              QStringList{QStringLiteral("No se puede restaurar en %1: Pumbrel está abierto sobre estos datos. Ciérrelo y vuelva a intentarlo.").arg(db)});
    EXPECT_EQ(raiz.readFile("db/alumnos.txt"), "lo de antes");
    // Checks that nothing was added, besides the old file keeping its contents: the archive also
    // holds three names that were not there.
    EXPECT_EQ(QDir(raiz.filePath("db")).entryList(QDir::Files), QStringList{"alumnos.txt"});
    EXPECT_EQ(registro().last(), "No se descomprimieron archivos algunos");
}

// Chains restores from inside the end signal, the earliest moment a new one can be asked for, when
// the previous thread may still be winding down. Repeating it gives a timing fault more chances to
// appear.
TEST_F(Restaurar, ARestoreStartedTheMomentTheLastOneEndsWaitsForItsThread) {
    const QString ruta = archivo();
    hijoNombrado<QLineEdit>(ventana, "destinordisco")->setText(destino.path());
    restaurar.muestraDialogo = [](TExtractDlg &) { return true; };
    constexpr int kVeces = 20;
    int terminados = 0;
    QObject::connect(&restaurar, &ControladorRestauracion::terminado, [&] {
        // The first restore is started below and the handler starts the other 19. At the twentieth
        // signal the counter equals `kVeces` and the chain stops.
        if (++terminados < kVeces) {
            // A restore closes its archive, so it has to be opened again before the button does
            // anything.
            eligeEnDisco(ruta);
            hijoNombrado<QPushButton>(ventana, "brestaurar")->click();
        }
    });
    eligeEnDisco(ruta);
    hijoNombrado<QPushButton>(ventana, "brestaurar")->click();
    // A single wait may cover just one restore while the handler has already begun the next, so
    // the wait is repeated until the count is reached.
    while (terminados < kVeces)
        restaurar.espera();
    EXPECT_EQ(registro().last(), "4 archivos descomprimidos");
}

TEST_F(Restaurar, AnArchiveWithoutEntriesOrNoArchiveOnlyBeeps) {
    bool mostrado = false;
    restaurar.muestraDialogo = [&](TExtractDlg &) { return mostrado = true; };
    empezar();
    EXPECT_FALSE(mostrado);
    // One empty line means an untouched log: with no archive open, not even the "nothing
    // extracted" line is written.
    EXPECT_EQ(registro(), QStringList{""});
}

TEST_F(Restaurar, TheFtpRestoreOpensTheArchiveTheDownloadListEndsWith) {
    // Switches the restore page to the FTP medium, which has its own destination field,
    // `destinorftp`.
    hijoNombrado<QRadioButton>(ventana, "medior1")->click();
    bool mostrado = false;
    restaurar.muestraDialogo = [&](TExtractDlg &) { return mostrado = true; };
    empezar();  // no download list: the page is only reset
    EXPECT_FALSE(mostrado);

    // The archive goes into the work folder, so it can be restored with no connection made.
    QFile::copy(archivo(), QDir(carpetas.trabajo).filePath("20240131_1.zip"));
    // The last line of the list decides which archive is opened; otro.zip does not exist. The
    // extension differs in case from the file on disk, so the match must hold on a case-sensitive
    // file system as well.
    raiz.writeFile("zip/descargas.txt", "otro.zip\n20240131_1.ZIP\n");
    hijoNombrado<QLineEdit>(ventana, "destinorftp")->setText(destino.path());
    empezar();
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(restaurados().size(), 4);
    EXPECT_EQ(registro().last(), "4 archivos descomprimidos");
}

TEST_F(Restaurar, TheOtherMediumPageOpensTheArchiveDoubleClickedInItsFolder) {
    archivo("20240131_1.zip");
    archivo("20240201_1.zip");
    hijoNombrado<QRadioButton>(ventana, "medior2")->click();
    restaurar.paginaOtroMedio()->muestraCarpeta(medio.path());
    auto *archivos = hijoNombrado<QListWidget>(ventana, "listaarchivos");
    ASSERT_EQ(archivos->count(), 2);  // only the archives
    // The current row is set as a real double click would set it, since the signal emitted below
    // does not move it.
    archivos->setCurrentRow(1);
    emit archivos->itemDoubleClicked(archivos->item(1));
    EXPECT_EQ(hijoNombrado<QLineEdit>(ventana, "nombrearchivo")->text(), "20240201_1.zip");
    EXPECT_EQ(ventana.opcionesZip().archivo, medio.filePath("20240201_1.zip"));
    EXPECT_EQ(lista("fileslist7")->topLevelItemCount(), 4);
}

namespace {

// The user at the drive: what they do at each box (No by default), and the boxes' texts.
struct UsuarioEnLaUnidad final : MessageService {
    // A test can replace this to act while the box is open, for instance by changing the files in
    // the drive before answering.
    std::function<MessageButton(const QString &texto)> responde = [](const QString &) { return MessageButton::No; };
    QStringList textos;
    MessageButton show(const MessageRequest &r) override {
        textos << r.text;
        return responde(r.text);
    }
    PromptAnswer prompt(const PromptRequest &) override { return {}; }
};

} // namespace

TEST_F(Restaurar, AMediumWithoutTheLastVolumeAsksForTheLastDisk) {
    // Repeatable, varied digits: i = 1 gives 7919, i = 2 gives 15838, i = 13 gives 2944. The total
    // is a little under 100000 bytes, too much for two volumes of 40000.
    QByteArray datos;
    for (int i = 0; i < 20000; ++i)
        datos += QByteArray::number(qint64(i) * 7919 % 100003);
    copia.writeFile("grande.txt", datos);
    const QString plano = copia.filePath("plano.zip");
    // Stored without compression so that the archive stays as large as its data and really has to
    // be cut.
    ASSERT_TRUE(zipSinComprimir(plano, {{copia.filePath("grande.txt"), "grande.txt", {}}}));
    OpcionesVolumenes ov;
    ov.pedirVolumen = volumenesFijos(medio.path(), 40000);
    ov.libreEnPrimero = 0;
    const ResultadoVolumenes v = cortarEnVolumenes(plano, "20240131_1.zip", ov);
    ASSERT_TRUE(v.ok);
    // The medium in the drive holds the earlier volumes, not the last.
    const QString ultimo = v.volumenes.last();
    // Read before the file is removed, so that the simulated user can put the last volume back
    // later.
    const QByteArray guardado = medio.readFile(QFileInfo(ultimo).fileName());
    ASSERT_TRUE(QFile::remove(ultimo));

    UsuarioEnLaUnidad usuario;
    const ScopedMessageService instalado(usuario);
    // The path no longer exists. The default answer is No, so opening is given up: no rows are
    // listed and no archive is set.
    eligeEnDisco(v.volumenes.last());
    EXPECT_EQ(usuario.textos, QStringList{"Introduzca ultimo disco. Pulse SI o Yes para continuar o No para cancelar"});
    EXPECT_EQ(lista()->topLevelItemCount(), 0);
    EXPECT_TRUE(ventana.opcionesZip().archivo.isEmpty());

    // The disk is changed while the box is open: the missing volume is written back first and Yes
    // is answered afterwards.
    usuario.responde = [&](const QString &) {
        medio.writeFile(QFileInfo(ultimo).fileName(), guardado);
        return MessageButton::Yes;
    };
    // Cleared so that the Span value checked below can only come from this second opening.
    ventana.opcionesZip().multiModo = ZipOptions::MultiModo::Ninguno;
    eligeEnDisco(v.volumenes.last());
    // One question from the cancelled attempt and one from this one; after the Yes it is not
    // repeated.
    EXPECT_EQ(usuario.textos.size(), 2);
    EXPECT_EQ(lista()->topLevelItemCount(), 1);
    EXPECT_EQ(ventana.opcionesZip().multiModo, ZipOptions::MultiModo::Span);  // read from the removable medium

    // The same set read from another folder is taken as fixed-size blocks.
    TempFolder otra;
    // The last volume is among these files again because the answer above wrote it back to the
    // medium.
    for (const QString &volumen : v.volumenes)
        ASSERT_TRUE(QFile::copy(volumen, otra.filePath(QFileInfo(volumen).fileName())));
    eligeEnDisco(otra.filePath(QFileInfo(v.volumenes.last()).fileName()));
    EXPECT_EQ(ventana.opcionesZip().multiModo, ZipOptions::MultiModo::Bloques);
}

namespace {

// A set written by the floppy route over three 100 KB media: each full medium is taken out of the
// drive (its files moved to a shelf of its own) before the next goes in; the last stays in.
struct TresMedios : Restaurar {
    TresMedios() {
        copia.writeFile("db/alumnos.db", alumnos);
        copia.writeFile("db/notas.txt", "notas");
        TrabajoCopia trabajo;
        trabajo.origen = copia.filePath("db");
        trabajo.trabajo = copia.filePath("zip");
        trabajo.nombre = conjunto;
        // The work folder is created here, before the copy is run with it.
        QDir().mkpath(trabajo.trabajo);
        AvisosRuta avisos;
        avisos.mensaje = [](const QString &) {};
        int lleno = 1;
        // Runs when the next medium is wanted: the full one goes to shelf 1, then shelf 2. The
        // third is never moved and is the one in the drive when a test begins.
        avisos.confirmar = [&](const QString &) {
            pasa(medio.path(), estante(lleno++));
            return true;
        };
        MedioExtraible disquete;
        disquete.carpeta = medio.path();
        // Each medium claims 100000 bytes whatever the real disk has, so the 250000 random bytes
        // fill two media and spill onto a third.
        disquete.capacidad = [](const QString &) { return qint64(100000); };
        disquete.libreEnPrimero = 0;
        const ResultadoMedio escrito = copiarAMedioExtraible(trabajo, disquete, avisos);
        EXPECT_TRUE(escrito.ok) << escrito.error.toStdString();
        EXPECT_EQ(escrito.volumenes.size(), 3);
        hijoNombrado<QLineEdit>(ventana, "destinordisco")->setText(destino.path());
        restaurar.muestraDialogo = [](TExtractDlg &) { return true; };
    }

    QString estante(int numero) const { return estantes.filePath(QString::number(numero)); }
    // Moves the plain files of one folder into another.
    static void pasa(const QString &de, const QString &a) {
        QDir().mkpath(a);
        for (const QString &f : QDir(de).entryList(QDir::Files))
            QFile::rename(de + "/" + f, a + "/" + f);
    }
    // The staging folders left beside the destination.
    QStringList preparaciones() const {
        const QFileInfo d(destino.path());
        return QDir(d.absolutePath()).entryList({"." + d.fileName() + ".restaurando-*"}, QDir::Dirs | QDir::Hidden);
    }

    // At the next-disk prompt for one of the three media: `pon` puts it in the drive and OK.
    std::function<MessageButton(const QString &)> devuelve(std::function<void(int numero)> pon) const {
        return [this, pon](const QString &texto) {
            for (int numero = 1; numero <= 3; ++numero)
                if (texto == textoSiguienteDisco(numero, conjunto)) {
                    pon(numero);
                    return MessageButton::Ok;
                }
            return MessageButton::Cancel;
        };
    }

    const QString conjunto = "20240131_1.zip";
    // Random bytes do not shrink when compressed, which keeps the set at three media; the fixed
    // second argument is the same in every run.
    const QByteArray alumnos = bytesAlAzar(250000, 29);
    TempFolder estantes;
};

} // namespace

TEST_F(TresMedios, TheLastMediumListsTheSetAndEachEarlierOneIsAskedForAtItsPrompt) {
    UsuarioEnLaUnidad usuario;
    int enUnidad = 3;
    bool equivoca = true; // the first time, the user puts in medium 2 instead of 1
    usuario.responde = devuelve([&](int numero) {
        // The first call brings medium 2 whatever was asked, and later calls bring the right one.
        // Drive contents go 3, 2 (wrong), 1, 2.
        const int trae = std::exchange(equivoca, false) ? 2 : numero;
        // The medium in the drive is shelved first, under its own number, so it can be found again
        // when asked for.
        pasa(medio.path(), estante(enUnidad));
        pasa(estante(trae), medio.path());
        enUnidad = trae;
    });
    const ScopedMessageService instalado(usuario);
    eligeEnDisco(medio.filePath(conjunto));
    // Opening must ask for nothing, as the last medium, already in the drive, is enough to list
    // the set.
    EXPECT_TRUE(usuario.textos.isEmpty()) << usuario.textos.join('\n').toStdString();
    ASSERT_EQ(lista()->topLevelItemCount(), 2);
    EXPECT_EQ(ventana.opcionesZip().multiModo, ZipOptions::MultiModo::Span);

    empezar();
    EXPECT_EQ(usuario.textos,
              (QStringList{textoSiguienteDisco(1, conjunto), textoSiguienteDisco(1, conjunto), textoSiguienteDisco(2, conjunto)}));
    EXPECT_EQ(restaurados(), (QStringList{"alumnos.db", "notas.txt"}));
    EXPECT_EQ(destino.readFile("alumnos.db"), alumnos);
    EXPECT_EQ(destino.readFile("notas.txt"), "notas");
    EXPECT_EQ(registro().last(), "2 archivos descomprimidos");
    EXPECT_TRUE(preparaciones().isEmpty());
}

TEST_F(TresMedios, RefusingAMediumStopsTheRestoreAndChangesNothing) {
    destino.writeFile("alumnos.db", "lo de antes");
    UsuarioEnLaUnidad usuario;
    usuario.responde = [](const QString &) { return MessageButton::Cancel; };
    const ScopedMessageService instalado(usuario);
    eligeEnDisco(medio.filePath(conjunto));
    ASSERT_EQ(lista()->topLevelItemCount(), 2);
    empezar();
    // A refusal is final: the same medium is not asked for a second time.
    EXPECT_EQ(usuario.textos, QStringList{textoSiguienteDisco(1, conjunto)});
    EXPECT_EQ(restaurados(), QStringList{"alumnos.db"});
    EXPECT_EQ(destino.readFile("alumnos.db"), "lo de antes");
    EXPECT_EQ(registro(), (QStringList{"Proceso cancelado por el usuario", "No se descomprimieron archivos algunos"}));
    // A cancelled restore must also clear its staging folder, not just leave the old file alone.
    EXPECT_TRUE(preparaciones().isEmpty());
}

TEST_F(Restaurar, TheDestinationButtonPutsTheChosenFolderInTheDialog) {
    TExtractDlg d;
    d.LoadExtractOptions({}, false, "/antes");
    QString inicial;
    d.eligeCarpeta = [&](const QString &desde) {
        inicial = desde;
        return QStringLiteral("/datos/db2014");
    };
    hijoNombrado<QPushButton>(d, "DirBtn")->click();
    // The chooser opens at the folder currently in the field.
    EXPECT_EQ(inicial, "/antes");
    OpcionesExtraccion o;
    d.StoreExtractOptions(o);
    EXPECT_EQ(o.destino, "/datos/db2014");
    EXPECT_EQ(o.cuales, OpcionesExtraccion::Cuales::Todos);
    // An empty string means the chooser was cancelled, and the destination picked before must
    // stay.
    d.eligeCarpeta = [](const QString &) { return QString(); };
    hijoNombrado<QPushButton>(d, "DirBtn")->click();
    d.StoreExtractOptions(o);
    EXPECT_EQ(o.destino, "/datos/db2014");
}
