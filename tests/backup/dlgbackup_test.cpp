#include "backup/ui/dlgbackup.h"
#include "core/secreto_protegido.h"
#include "backup/ui/error_inesperado.h"
#include "backup/ui/lista_zip.h"
#include "support/gui_application.h"
#include "support/hijo_nombrado.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFileSystemModel>
#include <QTreeView>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct VentanaCopia : ::testing::Test {
    VentanaCopia() { guiApplication(); }

    TempFolder raiz;
    TempFolder config;
    ScriptedMessages mensajes;
    CarpetasCopia carpetas = CarpetasCopia::desde(raiz.path(), config.path());

    std::unique_ptr<Tdlgbackup> abre(QDate hoy = QDate(2024, 1, 31)) {
        auto v = std::make_unique<Tdlgbackup>(carpetas, hoy);
        v->show();
        return v;
    }
    template <typename W>
    static W *hijo(const Tdlgbackup &v, const char *nombre) { return hijoNombrado<W>(v, nombre); }
    static QString texto(const Tdlgbackup &v, const char *nombre) { return hijo<QLineEdit>(v, nombre)->text(); }
    static QAction *accion(const Tdlgbackup &v, const QString &menu, const QString &item) {
        for (QAction *m : v.menuBar()->actions())
            if (m->text() == menu)
                for (QAction *a : m->menu()->actions())
                    if (a->text() == item)
                        return a;
        ADD_FAILURE() << menu.toStdString() << " > " << item.toStdString();
        return nullptr;
    }
};

} // namespace

TEST_F(VentanaCopia, StartsWithTheSessionNameTheDefaultSourceAndThePlaceholders) {
    auto v = abre();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Tovik Divivi. Utilidad de divivi de seguridad"));
    for (const char *campo : {"archivo", "archivoemail", "archivoftp", "archivomedio"})
        EXPECT_EQ(texto(*v, campo), QStringLiteral("20240131_1.zip")) << campo;
    for (const char *campo : {"origen", "origenemail", "origenftp", "origenmedio", "destinordisco", "destinorftp", "restauraren"})
        EXPECT_EQ(QDir::fromNativeSeparators(texto(*v, campo)), carpetas.origen) << campo;
    for (const char *campo : {"comentario", "comentarioemail", "comentarioftp", "comentariomedio"})
        EXPECT_EQ(texto(*v, campo), QStringLiteral("DIVIVI DE SEGURIDAD")) << campo;
    EXPECT_EQ(texto(*v, "SubjectEdit"), QStringLiteral("DIVIVI DE SEGURIDAD"));
    EXPECT_EQ(texto(*v, "portedit"), QStringLiteral("smtp"));
    EXPECT_EQ(hijo<QComboBox>(*v, "AuthComboBox")->currentText(), QStringLiteral("smtpAuthNone"));
    EXPECT_EQ(texto(*v, "ftpport"), QStringLiteral("puerto"));
    EXPECT_EQ(texto(*v, "confpuertoftp"), QStringLiteral("puerto"));
    EXPECT_FALSE(hijo<QWidget>(*v, "Label4")->isVisible());
    EXPECT_EQ(v->medio(), Tdlgbackup::Disquete);
    EXPECT_TRUE(mensajes.textos().isEmpty());
}

TEST_F(VentanaCopia, SubPagesChangeOnlyThroughTheMediumSelectorAndTheMenu) {
    auto v = abre();
    auto *pcb = hijo<QTabWidget>(*v, "pcb");
    auto *memo = hijo<QPlainTextEdit>(*v, "Memo1");
    QTest::mouseClick(pcb->tabBar(), Qt::LeftButton, {}, pcb->tabBar()->tabRect(2).center());
    EXPECT_EQ(pcb->currentIndex(), 0) << "the tab itself does nothing";

    memo->appendPlainText(QStringLiteral("antes"));
    hijo<QRadioButton>(*v, "medio2")->click();
    EXPECT_EQ(pcb->currentIndex(), 2);
    EXPECT_EQ(v->medio(), Tdlgbackup::Ftp);
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    hijo<QTabWidget>(*v, "pc")->setCurrentIndex(2);
    memo->appendPlainText(QStringLiteral("antes"));
    accion(*v, QStringLiteral("Divivi de seguridad"), QStringLiteral("Otro medio"))->trigger();
    EXPECT_EQ(hijo<QTabWidget>(*v, "pc")->currentIndex(), 0);
    EXPECT_EQ(pcb->currentIndex(), 3);
    EXPECT_EQ(v->medio(), Tdlgbackup::OtroMedio);
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    accion(*v, QStringLiteral("Restaurar"), QStringLiteral("Ftp"))->trigger();
    EXPECT_EQ(hijo<QTabWidget>(*v, "pc")->currentIndex(), 1);
    EXPECT_EQ(hijo<QTabWidget>(*v, "pcr")->currentIndex(), 1);
    EXPECT_EQ(v->medioRestaurar(), Tdlgbackup::RestaurarFtp);
    accion(*v, QStringLiteral("Ayuda"), QStringLiteral("Configurar e mail/ftp"))->trigger();
    EXPECT_EQ(hijo<QTabWidget>(*v, "pc")->currentIndex(), 2);
}

TEST_F(VentanaCopia, ChoosingAFolderWritesItIntoTheSourceOrDestination) {
    auto v = abre();
    raiz.writeFile(QStringLiteral("db2024/x"), "");
    const QString curso = QDir(raiz.path()).absoluteFilePath(QStringLiteral("db2024"));
    for (const auto &[lista, campo] : {std::pair{"directorio1", "origenemail"}, std::pair{"directorio4", "editcible"}}) {
        auto *vista = hijo<QTreeView>(*v, lista);
        auto *modelo = qobject_cast<QFileSystemModel *>(vista->model());
        ASSERT_NE(modelo, nullptr);
        vista->setCurrentIndex(modelo->index(curso));
        EXPECT_EQ(QDir::fromNativeSeparators(texto(*v, campo)), curso) << lista;
    }
    EXPECT_EQ(QDir::fromNativeSeparators(v->carpetaDestino()), curso);
    EXPECT_EQ(QDir::fromNativeSeparators(texto(*v, "origen")), carpetas.origen) << "the other pages keep theirs";
}

TEST_F(VentanaCopia, EveryFolderListStartsOnTheSourceFolder) {
    raiz.writeFile(QStringLiteral("db/x"), "");
    auto v = abre();
    for (const char *lista : {"directorio", "directorio1", "directorio2", "directorio3"}) {
        auto *vista = hijo<QTreeView>(*v, lista);
        auto *modelo = qobject_cast<QFileSystemModel *>(vista->model());
        ASSERT_NE(modelo, nullptr);
        EXPECT_EQ(modelo->filePath(vista->currentIndex()), carpetas.origen) << lista;
        EXPECT_TRUE(vista->isExpanded(vista->currentIndex().parent())) << lista;
        EXPECT_TRUE(vista->selectionModel()->isSelected(vista->currentIndex())) << lista;
    }
    EXPECT_EQ(QDir::fromNativeSeparators(texto(*v, "origen")), carpetas.origen);
}

TEST_F(VentanaCopia, EmpezarAsksForTheChosenMedium) {
    auto v = abre();
    QSignalSpy copia(v.get(), &Tdlgbackup::empezarCopia);
    hijo<QRadioButton>(*v, "medio1")->click();
    hijo<QPushButton>(*v, "copiar")->click();
    ASSERT_EQ(copia.size(), 1);
    EXPECT_EQ(copia.at(0).at(0).value<Tdlgbackup::Medio>(), Tdlgbackup::Email);
}

TEST_F(VentanaCopia, WhileWorkRunsEmpezarWaitsAndPararAsksToStop) {
    auto v = abre();
    QSignalSpy parar(v.get(), &Tdlgbackup::parar);
    EXPECT_FALSE(hijo<QPushButton>(*v, "parar")->isEnabled());
    v->trabajoEnCurso(true);
    EXPECT_FALSE(hijo<QPushButton>(*v, "copiar")->isEnabled());
    EXPECT_FALSE(hijo<QPushButton>(*v, "brestaurar")->isEnabled());
    hijo<QPushButton>(*v, "parar")->click();
    EXPECT_EQ(parar.size(), 1);
    v->trabajoEnCurso(false);
    EXPECT_TRUE(hijo<QPushButton>(*v, "copiar")->isEnabled());
    EXPECT_FALSE(hijo<QPushButton>(*v, "pararr")->isEnabled());

    v->muestraTransferencia(3'000'000'000LL, 6'000'000'000LL);
    auto *transferencia = hijo<QProgressBar>(*v, "ProgressBar1");
    EXPECT_EQ(transferencia->value() * 2, transferencia->maximum()) << "half of an archive beyond 2 GB";
}

TEST_F(VentanaCopia, AddLogLineKeepsTheLast201Lines) {
    auto v = abre();
    auto *memo = hijo<QPlainTextEdit>(*v, "Memo1");
    memo->clear(); // the lines the CD page logs when the window shows
    for (int i = 1; i <= 200; ++i)
        v->AddLogLine(QStringLiteral("linea %1").arg(i));
    EXPECT_EQ(memo->toPlainText().split(u'\n').size(), 200);
    v->AddLogLine(QStringLiteral("linea 201"));
    EXPECT_EQ(memo->toPlainText().split(u'\n').size(), 201);
    v->AddLogLine(QStringLiteral("linea 202"));
    const QStringList lineas = memo->toPlainText().split(u'\n');
    ASSERT_EQ(lineas.size(), 201);
    EXPECT_EQ(lineas.first(), QStringLiteral("linea 2"));
    EXPECT_EQ(lineas.last(), QStringLiteral("linea 202"));
}

TEST_F(VentanaCopia, ArchiveListsShowTheEntriesAndClearProgressEmptiesThem) {
    auto v = abre();
    EntradaZip e;
    e.nombre = QStringLiteral("alumnos.db");
    e.fecha = QDateTime(QDate(2024, 1, 31), QTime(10, 0));
    e.tamano = 1000;
    e.comprimido = 420;
    hijo<QRadioButton>(*v, "medio1")->click();
    v->muestraArchivo({e, e});
    auto *lista = hijo<ListaZip>(*v, "fileslist4");
    ASSERT_EQ(lista->topLevelItemCount(), 2);
    EXPECT_EQ(lista->topLevelItem(0)->text(5), QStringLiteral(" 58%"));
    EXPECT_EQ(lista->headerItem()->text(4), QStringLiteral("Compres"));
    EXPECT_EQ(hijo<ListaZip>(*v, "FilesList")->headerItem()->text(4), QStringLiteral("Packed"));
    EXPECT_EQ(hijo<ListaZip>(*v, "fileslist7")->headerItem()->text(4), QStringLiteral("Compres"));

    v->hzipTotalPercentDone(40);
    v->hzipFilePercentDone(70);
    v->AddLogLine(QStringLiteral("x"));
    v->ClearProgress();
    EXPECT_EQ(lista->topLevelItemCount(), 0);
    EXPECT_TRUE(hijo<QPlainTextEdit>(*v, "Memo1")->toPlainText().isEmpty());
    for (const char *g : {"Gauge1", "Gauge2", "Gauge3", "Gauge4", "barra"})
        EXPECT_EQ(hijo<QProgressBar>(*v, g)->value(), 0) << g;
}

TEST_F(VentanaCopia, SizeHeadersFitsTheSampleTexts) {
    auto v = abre();
    auto *lista = hijo<ListaZip>(*v, "fileslist3");
    const QFontMetrics medidas = lista->fontMetrics();
    EXPECT_GE(lista->header()->sectionSize(0), medidas.horizontalAdvance(QStringLiteral("XXXXXXXXXXXXX.XXX")));
    EXPECT_GE(lista->header()->sectionSize(3), medidas.horizontalAdvance(QStringLiteral("9999999999")));
    EXPECT_GT(lista->header()->sectionSize(0), lista->header()->sectionSize(6));
}

TEST_F(VentanaCopia, GuardarStoresTheConfigurationProtectedAndThePagesKeepTheirValues) {
    raiz.writeFile(QStringLiteral("x"), "");
    config.writeFile(QStringLiteral("backup.ini"), "[Smtp]\r\nPassword=antigua\r\n[Ftp]\r\nPassword=vieja\r\n");
    auto v = abre();
    EXPECT_EQ(texto(*v, "passwordedit"), QStringLiteral("antigua")) << "a clear legacy value is still used";
    EXPECT_EQ(texto(*v, "fpassword"), QStringLiteral("vieja"));

    hijo<QLineEdit>(*v, "confhost")->setText(QStringLiteral("correo.academia.es"));
    hijo<QComboBox>(*v, "confauto")->setCurrentIndex(2);
    hijo<QPushButton>(*v, "bgc")->click();
    EXPECT_TRUE(mensajes.textos().isEmpty()) << "no message on save";
    const QByteArray ini = config.readFile(QStringLiteral("backup.ini"));
    EXPECT_FALSE(ini.contains("antigua"));
    EXPECT_FALSE(ini.contains("vieja"));
    EXPECT_TRUE(ini.contains("Password=enc1:"));
    EXPECT_TRUE(ini.contains("Authentification=2"));
    EXPECT_TRUE(ini.contains("Host=correo.academia.es"));
    EXPECT_EQ(texto(*v, "hostedit"), QStringLiteral("localhost")) << "the e-mail page reads the file at the next start";

    auto otra = abre();
    EXPECT_EQ(texto(*otra, "hostedit"), QStringLiteral("correo.academia.es"));
    EXPECT_EQ(texto(*otra, "passwordedit"), QStringLiteral("antigua"));
    EXPECT_EQ(hijo<QComboBox>(*otra, "AuthComboBox")->currentIndex(), 2);
}

// The removable medium that stands for the floppy is set on the configuration page with the rest.
TEST_F(VentanaCopia, TheRemovableMediumIsReadAndSavedOnTheConfigurationPage) {
    config.writeFile(QStringLiteral("backup.ini"), "[Disquete]\nCarpeta=/media/usb\nFormatear=mkfs.vfat -I\n");
    auto v = abre();
    EXPECT_EQ(texto(*v, "confcarpetadisco"), QStringLiteral("/media/usb"));
    EXPECT_EQ(texto(*v, "confformatear"), QStringLiteral("mkfs.vfat -I"));
    EXPECT_NE(hijo<QPushButton>(*v, "confcarpetadiscobtn"), nullptr);

    hijo<QLineEdit>(*v, "confcarpetadisco")->setText(QStringLiteral("/media/copias"));
    hijo<QLineEdit>(*v, "confformatear")->clear();
    hijo<QPushButton>(*v, "bgc")->click();
    const AjustesCopia guardados = AjustesCopia::lee(carpetas.ajustes, GuardaSecretos(carpetas.claveSecretos));
    EXPECT_EQ(guardados.carpetaDisquete, QStringLiteral("/media/copias"));
    EXPECT_TRUE(guardados.formatoDisquete.isEmpty());
    EXPECT_EQ(texto(*abre(), "confcarpetadisco"), QStringLiteral("/media/copias"));
}

// Encryption is required unless the configuration page says plainly, with a warning shown, that a
// server has none; the pages read it at the next start.
TEST_F(VentanaCopia, TheNoEncryptionChoiceIsOffAtFirstWarnedAndSaved) {
    auto v = abre();
    for (const char *casilla : {"confsintls", "confsintlsftp", "sintlsedit", "sintlsftp"}) {
        EXPECT_FALSE(hijo<QCheckBox>(*v, casilla)->isChecked()) << casilla;
        EXPECT_TRUE(hijo<QLabel>(*v, (QByteArray(casilla) + "aviso").constData())->isHidden()) << casilla;
    }
    hijo<QCheckBox>(*v, "confsintls")->setChecked(true);
    EXPECT_FALSE(hijo<QLabel>(*v, "confsintlsaviso")->isHidden());
    EXPECT_TRUE(hijo<QLabel>(*v, "confsintlsaviso")->text().contains(QStringLiteral("sin cifrar")));
    hijo<QPushButton>(*v, "bgc")->click();
    const AjustesCopia guardados = AjustesCopia::lee(carpetas.ajustes, GuardaSecretos(carpetas.claveSecretos));
    EXPECT_TRUE(guardados.sinTls);
    EXPECT_FALSE(guardados.sinTlsFtp);

    auto otra = abre();
    EXPECT_TRUE(hijo<QCheckBox>(*otra, "sintlsedit")->isChecked());
    EXPECT_FALSE(hijo<QLabel>(*otra, "sintlseditaviso")->isHidden());
    EXPECT_FALSE(hijo<QCheckBox>(*otra, "sintlsftp")->isChecked());
    EXPECT_TRUE(otra->ajustesPaginas().sinTls);
}

TEST_F(VentanaCopia, DamagedStoredPasswordGivesANotice) {
    config.writeFile(QStringLiteral("backup.ini"), "[Ftp]\nPassword=enc1:AAAA\n");
    auto v = abre();
    EXPECT_TRUE(texto(*v, "fpassword").isEmpty());
    ASSERT_EQ(mensajes.textos().size(), 1);
    EXPECT_TRUE(mensajes.textos().first().contains(QStringLiteral("ftp")));
}

TEST(ErrorInesperado, ShowsTheMessageAndTheWorkEnds) {
    ScriptedMessages mensajes;
    bool despues = false;
    EXPECT_FALSE(ejecutaProtegido([&] {
        throw std::runtime_error("No se puede leer la carpeta");
        despues = true;
    }));
    EXPECT_FALSE(despues);
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("No se puede leer la carpeta")});
    EXPECT_TRUE(ejecutaProtegido([] {}));
}
