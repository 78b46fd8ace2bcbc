// The window of table verification and rebuild, offscreen.

#include "shell/ui/dlgregen.h"

#include "data/catalogue.h"
#include "data/rutas.h"
#include "engine/postgres_backend.h"
#include "shell/indice_danado.h"
#include "shell/ui/errorbrw.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <csignal>

namespace {

// Drives the table verification and rebuild window over the fixture's databases and reads the
// outcome from its labels, progress bars and recorded messages. A test fills the table list
// through inicializa, seldir or the default folder, picks a table with elige, then presses a
// button. Verifying a damaged table opens a modal error viewer, so those clicks go through
// conVisor, which answers it and returns its rows. The program folder is global state, redirected
// for each test and restored afterwards.
class RegeneracionVentana : public CourseFixture {
protected:
    void SetUp() override
    {
        guiApplication();
        CourseFixture::SetUp();
        // rutas() outlives the test, so the old folder is kept before the next line replaces it
        // and TearDown can put it back.
        m_dirprograma = rutas().dirprograma;
        rutas().dirprograma = root.path();
    }
    void TearDown() override
    {
        rutas().dirprograma = m_dirprograma;
        CourseFixture::TearDown();
    }
    bool enServidor() { return session.database(kAliasCurso).backend().driverName() == engine::PostgresBackend::kDriverName; }

    static void elige(Tdlgregen& ventana, const QString& tabla)
    {
        // findText gives -1 for a table missing from the list. The assertion then leaves only this
        // helper, and the calling test goes on.
        const int i = ventana.TableCombo->findText(tabla);
        ASSERT_GE(i, 0) << tabla.toStdString();
        ventana.TableCombo->setCurrentIndex(i);
        // Called directly, so the choice is handled even when the index was already i and the
        // combo emits no change.
        ventana.TableComboChange();
    }

    // Clicks `boton` with the error viewer answered: its rows are kept, then "Cerrar".
    QVector<QStringList> conVisor(QPushButton* boton)
    {
        QVector<QStringList> filas;
        std::unique_ptr<QTimer> driver;
        // Set before the click, because the click returns only once the viewer has closed. If no
        // viewer opens, the lambda does not run and filas stays empty, which is what the callers
        // test for.
        alAbrirseModal(driver, [&filas](QWidget* modal) {
            auto* visor = qobject_cast<Terrorbrw*>(modal);
            ASSERT_NE(visor, nullptr);
            EXPECT_EQ(visor->windowTitle(), "Visualizador de errores");
            QStringList cabecera;
            for (int c = 0; c < visor->DBGrid1->columnCount(); ++c)
                cabecera << visor->DBGrid1->horizontalHeaderItem(c)->text();
            EXPECT_EQ(cabecera, Terrorbrw::columnas());
            for (int r = 0; r < visor->DBGrid1->rowCount(); ++r) {
                QStringList fila;
                for (int c = 0; c < visor->DBGrid1->columnCount(); ++c)
                    fila << visor->DBGrid1->item(r, c)->text();
                filas << fila;
            }
            visor->Cerrar->click();
        });
        boton->click();
        return filas;
    }

    QString m_dirprograma;
};

TEST_F(RegeneracionVentana, AnOverwrittenIndexPageShowsItsErrorsTheViewerAndIsRebuilt)
{
    if (enServidor())
        GTEST_SKIP() << "the file's pages are SQLite's";
    engine::Table alumnos(session.database(kAliasCurso), "alumnos.db");
    alumnos.open();
    for (int i = 1; i <= 40; ++i)
        add(alumnos, {{"Codigo", QString::number(i)}, {"Nombre", QStringLiteral("Alumno %1").arg(i)}});
    alumnos.close();
    danaIndice(session, root.filePath("db2014/datos.sqlite"), "alumnos");

    Tdlgregen ventana;
    EXPECT_EQ(ventana.windowTitle(), "Verificación y Regeneración de Ficheros");
    ventana.inicializa(root.filePath("db2014"));
    EXPECT_FALSE(ventana.VerifyBtn->isEnabled());
    elige(ventana, "alumnos.db");
    EXPECT_TRUE(ventana.VerifyBtn->isEnabled());
    EXPECT_TRUE(ventana.TableLocEdit->text().endsWith("alumnos.db"));

    const QVector<QStringList> errores = conVisor(ventana.VerifyBtn);
    ASSERT_FALSE(errores.isEmpty());
    // The viewer splits the file name over two columns: "alumnos.db" gives "alumnos" in column 5
    // and ".db" in column 6.
    EXPECT_EQ(errores.front()[5], "alumnos");
    EXPECT_EQ(errores.front()[6], ".db");
    EXPECT_EQ(ventana.MessageLB->text(), "Verificacion Terminada. Tabla tiene Errores.");
    EXPECT_TRUE(user.textos().contains("Tabla alumnos.db tiene errores"));

    // The rebuild verifies first, with its viewer, then makes the table again.
    EXPECT_FALSE(conVisor(ventana.RebuildBtn).isEmpty());
    EXPECT_EQ(ventana.MessageLB->text(), "Creacion Completada.");
    EXPECT_EQ(ventana.PBRebuild->value(), 100);

    // A plain click without conVisor: the rebuilt table should bring up no viewer, and nobody
    // would be there to close one.
    ventana.VerifyBtn->click();
    EXPECT_EQ(ventana.MessageLB->text(), "Verificacion Terminada. Tabla sin Errores.");
    EXPECT_EQ(ventana.PBData->value(), 100);
}

TEST_F(RegeneracionVentana, TheSharedFolderByDefaultWithTheChosenTablesProperties)
{
    Tdlgregen ventana;
    EXPECT_EQ(QDir::fromNativeSeparators(ventana.dir->text()), root.filePath("db"));
    elige(ventana, "empresas.db");
    const CatalogueEntry* empresas = catalogueEntry("empresas.db", TableScope::Shared);
    ASSERT_NE(empresas, nullptr);
    EXPECT_EQ(ventana.propiedad("Campos:"), QString::number(empresas->def.fields.size()));
    EXPECT_EQ(ventana.propiedad("Validaciones:"), "0");
    EXPECT_NE(ventana.propiedad("Long. Bloque:"), "0");
    if (!enServidor())
        EXPECT_EQ(ventana.propiedad("Código Página:"), "UTF-8");

    // "Verificar todo": every table in turn, the overall bar back to 0 at the end.
    ventana.Button1->click();
    EXPECT_EQ(ventana.MessageLB->text(), "Verificacion Terminada. Tabla sin Errores.");
    EXPECT_EQ(ventana.PGtablas->value(), 0);
    // The run moves the combo along with it and leaves it on the last table, index count - 1.
    EXPECT_EQ(ventana.TableCombo->currentIndex(), ventana.TableCombo->count() - 1);
    EXPECT_TRUE(user.textos().isEmpty()) << user.textos().join(" / ").toStdString();
}

TEST_F(RegeneracionVentana, AFolderThatCannotBeOpenedLeavesAnEmptyList)
{
    Tdlgregen ventana;
    // Takes the place of the folder dialog and answers with a folder that was never created.
    ventana.eligeCarpeta = [this](const QString&) { return root.filePath("no_existe"); };
    ventana.seldir->click();
    EXPECT_EQ(user.textos(), QStringList({"Error en creación de Alias"}));
    EXPECT_EQ(ventana.TableCombo->count(), 0);
    EXPECT_FALSE(ventana.VerifyBtn->isEnabled());
    EXPECT_FALSE(ventana.RebuildBtn->isEnabled());
    // With no tables in the list there is nothing to verify, so the message label stays empty.
    ventana.Button1->click();
    EXPECT_EQ(ventana.MessageLB->text(), "");

    // A folder without tables: an empty list and nothing said.
    QDir().mkpath(root.filePath("vacia"));
    ventana.inicializa(root.filePath("vacia"));
    EXPECT_EQ(ventana.TableCombo->count(), 0);
    // Still the one message from the folder that failed above; the empty folder added none.
    EXPECT_EQ(user.textos().size(), 1);
}

TEST_F(RegeneracionVentana, AVerificationRefusedWhileAnotherDesktopHasTheCourseSaysSo)
{
    QProcess otro;
    otro.start(LOCK_HOLDER, QStringList{"alumnos", "1"} + session.aliasParams(kAliasCurso));
    // The other process's first output is the sign to go on; without this wait the verification
    // could run before the table is held.
    ASSERT_TRUE(otro.waitForReadyRead(10000)) << otro.readAllStandardError().toStdString();
    Tdlgregen ventana;
    ventana.inicializa(root.filePath("db2014"));
    elige(ventana, "alumnos.db");
    ventana.VerifyBtn->click();
    EXPECT_EQ(ventana.MessageLB->text(), "Error de verificación");
    ASSERT_EQ(user.textos().size(), 1);
    EXPECT_TRUE(user.textos().front().contains("del curso 2014")) << user.textos().front().toStdString();
    ::kill(static_cast<pid_t>(otro.processId()), SIGKILL);
    // Waits for the killed process to end before otro is destroyed and TearDown runs.
    otro.waitForFinished(10000);
}

} // namespace
