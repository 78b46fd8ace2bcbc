// The restore page " ftp " of the backup window: its connection from the settings, the listing
// grid filled by "&Connectar" and "<== &Descargar" against a loopback server (python3-pyftpdlib).
#include "backup/lista_descargas.h"
#include "backup/ui/dlgbackup.h"
#include "backup/ui/pagina_ftp_restaurar.h"
#include "core/ini_file.h"
#include "servidor_local.h"
#include "support/gui_application.h"
#include "support/hijo_nombrado.h"
#include "support/qt_printers.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Drives the backup window through its named widgets and checks what the user would see: the grid,
// the log memos, the message boxes and the files that reach the working folder. Each test gets a
// fresh window on temporary folders of its own. arranca adds a server and fills in the connection,
// so a field that a test wants different is changed after that call. pulsa clicks a button and
// waits, then lineas and nombresRejilla read the outcome. Message boxes gather in mensajes for the
// whole test and are not cleared between clicks.
struct PaginaFtpRestaurarTest : ::testing::Test {
    PaginaFtpRestaurarTest() { guiApplication(); }

    void SetUp() override {
        QDir().mkpath(carpetas.trabajo);
        ventana = std::make_unique<Tdlgbackup>(carpetas, QDate(2024, 1, 31));
        ventana->show();
        pagina = ventana->findChild<PaginaFtpRestaurar *>();
        ASSERT_NE(pagina, nullptr);
    }

    // The password field is left alone: the page starts with the same password that the server is
    // given here, so the login succeeds without typing it.
    void arranca() {
        QDir().mkpath(raiz.filePath(QStringLiteral("servidor/copias")));
        servidor = std::make_unique<ServidorLocal>(
            QStringLiteral("ftp.py"), QStringList{raiz.filePath(QStringLiteral("servidor")), QStringLiteral("oficina"), QStringLiteral("9274")});
        ASSERT_TRUE(servidor->enMarcha()) << servidor->error().toStdString();
        // The port is known only once the server runs, so the field is written after the start;
        // host and port share this one field.
        campo("hostnameedit")->setText(QStringLiteral("127.0.0.1:%1").arg(servidor->puerto()));
        campo("usernameeditftp")->setText(QStringLiteral("oficina"));
        campo("initialdiredit")->setText(QStringLiteral("copias"));
        // The loopback server has no TLS, and the page is told so.
        hijoNombrado<QCheckBox>(*ventana, "sintlsftpr")->setChecked(true);
    }

    void pulsa(const char *boton) {
        hijoNombrado<QPushButton>(*ventana, boton)->click();
        // Without this wait the checks after a click would read the memos and the grid before the
        // request had ended.
        pagina->espera();
    }
    QLineEdit *campo(const char *nombre) const { return hijoNombrado<QLineEdit>(*ventana, nombre); }
    QTableWidget *rejilla() const { return hijoNombrado<QTableWidget>(*ventana, "StringGrid1"); }
    // An empty memo gives an empty list, not a list with one empty line.
    QStringList lineas(const char *memo) const {
        return hijoNombrado<QPlainTextEdit>(*ventana, memo)->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    }
    // A cell without an item counts as an empty name, so the list has one entry for each grid row
    // and its indexes are row numbers.
    QStringList nombresRejilla() const {
        QStringList nombres;
        for (int r = 0; r < rejilla()->rowCount(); ++r)
            nombres << (rejilla()->item(r, 0) ? rejilla()->item(r, 0)->text() : QString());
        return nombres;
    }

    TempFolder raiz;
    TempFolder config;
    ScriptedMessages mensajes;
    // Built from the paths of raiz and config, so it must stay declared below them: members are
    // initialised in the order of declaration.
    CarpetasCopia carpetas = CarpetasCopia::desde(raiz.path(), config.path());
    std::unique_ptr<ServidorLocal> servidor;
    // Declared after the folders, the messages and the server, so it is destroyed before them.
    std::unique_ptr<Tdlgbackup> ventana;
    // Belongs to the window and is not deleted here; it dangles once ventana is reset.
    PaginaFtpRestaurar *pagina = nullptr;
};

} // namespace

TEST_F(PaginaFtpRestaurarTest, StartsWithTheInstallationsConnectionAndAnEmptyGrid) {
    EXPECT_EQ(campo("hostnameedit")->text(), QStringLiteral("ftp host"));
    EXPECT_EQ(campo("usernameeditftp")->text(), QStringLiteral("usuario"));
    EXPECT_EQ(campo("initialdiredit")->text(), QStringLiteral("directorio remoto"));
    EXPECT_EQ(campo("passwordeditftp")->text(), QStringLiteral("9274"));
    EXPECT_EQ(campo("passwordeditftp")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(ventana->findChild<QWidget *>(QStringLiteral("pr3"))->isAncestorOf(pagina));

    QTableWidget *grid = rejilla();
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->rowCount(), 1) << "one empty row under the heading";
    const QStringList cabeceras = {"Nombre   ", "Tamaño   ", "Fecha Hora"};
    const int anchos[] = {150, 64, 80};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), cabeceras.at(c));
        // A lower bound for the three columns, and the exact width only for the first two below:
        // the last one may be wider than 80.
        EXPECT_GE(grid->columnWidth(c), anchos[c]);
    }
    EXPECT_EQ(grid->columnWidth(0), anchos[0]);
    EXPECT_EQ(grid->columnWidth(1), anchos[1]);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(PaginaFtpRestaurarTest, GuardarKeepsTheConnectionForTheNextStart) {
    campo("hostnameedit")->setText(QStringLiteral("ftp.academia.es"));
    campo("passwordeditftp")->setText(QStringLiteral("1111"));
    hijoNombrado<QPushButton>(*ventana, "bgc")->click();

    const IniFile ini(carpetas.ajustes);
    EXPECT_EQ(ini.readString(QStringLiteral("FtpRestaurar"), QStringLiteral("Host")), QStringLiteral("ftp.academia.es"));
    // The stored text must not show the password as typed; the second window below proves that it
    // can still be read back.
    EXPECT_FALSE(ini.readString(QStringLiteral("FtpRestaurar"), QStringLiteral("Password")).contains(QStringLiteral("1111")));
    // A second window on the same folders stands for the next start of the program: it can know
    // the new values only from what the button saved.
    Tdlgbackup otra(carpetas, QDate(2024, 1, 31));
    otra.show();
    EXPECT_EQ(hijoNombrado<QLineEdit>(otra, "hostnameedit")->text(), QStringLiteral("ftp.academia.es"));
    EXPECT_EQ(hijoNombrado<QLineEdit>(otra, "passwordeditftp")->text(), QStringLiteral("1111"));
}

TEST_F(PaginaFtpRestaurarTest, RowsTwoToFourDownloadFromTheLastAndTheListEndsWithTheTopmost) {
    arranca();
    // Each file holds its own name repeated 1000 times, so a download stored under the wrong name
    // would differ in its bytes.
    for (const char *nombre : {"20240128_1.zip", "20240129_1.zip", "COPIA_B.ZIP", "20240131_1.zip", "20240201_1.zip"})
        raiz.writeFile(QStringLiteral("servidor/copias/") + QString::fromLatin1(nombre), QByteArray(nombre).repeated(1000));

    pulsa("ConnectBut");
    EXPECT_EQ(lineas("Memo2").mid(0, 3),
              (QStringList{QStringLiteral("Connectando a 127.0.0.1:%1 ...").arg(servidor->puerto()), "Conectado",
                           "Done (request=ConnectAsync  error code=0)"}));
    EXPECT_EQ(lineas("Memo2").last(), QStringLiteral("Done (request=DirAsync  error code=0)"));
    EXPECT_EQ(campo("RemoteDirEdit")->text(), QStringLiteral("/copias"));
    // The order of the rows is the server's, so the expectations below are built from the grid and
    // not from the list of names above.
    const QStringList listados = nombresRejilla();
    ASSERT_EQ(listados.size(), 5);
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join('\n').toStdString();

    // Rows 2 to 4 under the heading.
    QTableWidget *grid = rejilla();
    // Item rows count from 0 without the heading: 1 to 3 are the second to the fourth file, and
    // columns 0 to 2 make the rows whole.
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 2), true);
    hijoNombrado<QPlainTextEdit>(*ventana, "Memo1")->clear(); // the lines the CD page logs when the window shows
    pulsa("DownloadBut");

    const QString zip = QDir::toNativeSeparators(carpetas.trabajo);
    QStringList esperadas;
    for (int r : {3, 2, 1})
        esperadas << QStringLiteral("get ") + listados.at(r) + u' ' + zip + u'/' + listados.at(r).toLower();
    EXPECT_EQ(lineas("Memo1"), esperadas);
    // With rows a, b, c, d, e the downloads go d, c, b, so the last file on the list is b, the
    // topmost of the selection.
    EXPECT_EQ(lista_descargas::ultimoArchivo(carpetas.trabajo),
              QDir(carpetas.trabajo).absoluteFilePath(listados.at(1).toLower()));
    // The local copy has the name in lower case while the server's file keeps its own, hence the
    // two spellings of one name.
    for (int r : {1, 2, 3})
        EXPECT_EQ(raiz.readFile(QStringLiteral("zip/") + listados.at(r).toLower()),
                  raiz.readFile(QStringLiteral("servidor/copias/") + listados.at(r)))
            << listados.at(r).toStdString();
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join('\n').toStdString();
}

TEST_F(PaginaFtpRestaurarTest, AFailedRequestLogsItsLineAndShowsTheErrorBox) {
    arranca();
    campo("initialdiredit")->setText(QStringLiteral("no-existe"));
    pulsa("ConnectBut");

    EXPECT_TRUE(lineas("Memo2").contains(QStringLiteral("Done (request=CwdAsync  error code=550)"))) << lineas("Memo2").join('\n').toStdString();
    ASSERT_EQ(mensajes.textos().size(), 1);
    EXPECT_TRUE(mensajes.textos().first().startsWith(QStringLiteral("Error 550"))) << mensajes.textos().first().toStdString();
    // The listing goes on in the login folder, which holds only the folder copias, and folders
    // give no row.
    EXPECT_EQ(rejilla()->rowCount(), 1) << "the login folder is empty: one empty row";
}

// The password goes only over an encrypted connection until the page's box says plainly that the
// server has none; the box shows its warning while it is checked.
TEST_F(PaginaFtpRestaurarTest, WithoutTheNoEncryptionBoxAPasswordNeedsAnEncryptedConnection) {
    arranca();
    auto *sinCifrado = hijoNombrado<QCheckBox>(*ventana, "sintlsftpr");
    auto *aviso = hijoNombrado<QLabel>(*ventana, "sintlsftpraviso");
    // isHidden tells the label's own state; isVisible would also be false whenever a parent, such
    // as a page not on top, is not shown.
    EXPECT_FALSE(aviso->isHidden());
    sinCifrado->setChecked(false);
    EXPECT_TRUE(aviso->isHidden());
    pulsa("ConnectBut");
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("Error ") + textoFtpSinCifrado(QStringLiteral("127.0.0.1"))});
    // No row at all after a refused connection, unlike the single empty row that a listing without
    // files leaves.
    EXPECT_EQ(rejilla()->rowCount(), 0);

    sinCifrado->setChecked(true);
    pulsa("ConnectBut");
    // Still the one box of the refused attempt: the second click added none.
    EXPECT_EQ(mensajes.textos().size(), 1) << mensajes.textos().join('\n').toStdString();
    EXPECT_TRUE(lineas("Memo2").contains(QStringLiteral("Done (request=DirAsync  error code=0)")));
}

TEST_F(PaginaFtpRestaurarTest, TheHourglassGoesEvenWhenTheConnectionFailsAtOnce) {
    campo("hostnameedit")->setText(QStringLiteral("127.0.0.1:1"));
    for (int vez = 0; vez < 5; ++vez) {
        pulsa("ConnectBut");
        // Override cursors form a stack, so a single one set and not restored in some turn would
        // still be found here.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << vez;
    }
}

TEST_F(PaginaFtpRestaurarTest, ClosingTheWindowDuringADownloadStopsItAndKeepsNoPart) {
    arranca();
    // 16 bytes repeated 2^20 times make 16 MiB, enough for the download to be normally still
    // running when the window goes.
    const QByteArray grande = QByteArray("0123456789abcdef").repeated(1 << 20);
    raiz.writeFile(QStringLiteral("servidor/copias/grande.zip"), grande);
    pulsa("ConnectBut");
    rejilla()->selectRow(0);
    // Clicked directly because pulsa would wait for the download to end.
    hijoNombrado<QPushButton>(*ventana, "DownloadBut")->click();
    ventana.reset();

    const QStringList quedan = QDir(carpetas.trabajo).entryList(QDir::Files);
    // A quick machine may finish before the window closes; the file is then allowed, but only
    // complete.
    if (quedan.contains(QStringLiteral("grande.zip")))
        EXPECT_EQ(raiz.readFile(QStringLiteral("zip/grande.zip")), grande) << "only a whole download stays";
    // Any other name, such as a temporary file with part of the download, fails the test.
    for (const QString &f : quedan)
        EXPECT_TRUE(f == QStringLiteral("grande.zip") || f == QStringLiteral("descargas.txt")) << f.toStdString();
}
