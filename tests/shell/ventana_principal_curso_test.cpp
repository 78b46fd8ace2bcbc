// The main window and the course: changing it closes the windows over it first, each through its
// own close question; the caption and the status bar name it; the end of work and the periodic
// sign of life of this desktop.

#include "core/message_service.h"
#include "engine/database.h"
#include "engine/record_locks.h"
#include "shell/ui/barra_estado.h"
#include "shell/ui/cursos_ventanas.h"
#include "ventana_principal_fixture.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// A child window with a record being edited: it asks before closing.
class VentanaConPregunta : public QWidget {
protected:
    // Ignoring the event makes close() return false and leaves the window open. The answer comes
    // from whatever the test queued in the message service beforehand.
    void closeEvent(QCloseEvent* event) override {
        if (pregunta("¿ Cancelar edición ?"))
            event->accept();
        else
            event->ignore();
    }
};

// Puts a second course, 2015, beside the base fixture's 2014 in the same data root, and gives the
// user the right needed to switch between them.
class CambioCurso : public VentanaPrincipal {
protected:
    // The base set-up must run first: it prepares the data root and the user number that the grant
    // needs. The window is built last, over course 2014.
    void SetUp() override {
        VentanaPrincipal::SetUp();
        QDir().mkpath(root.filePath("db2015"));
        createCourseDatabase(*engine::Database::openFolder(root.filePath("db2015")));
        add(dm2()->dataset("empresas"), {{"CODIGO", "2015"}, {"NOMBRE", "OTRO"}, {"YEAR", 2015}});
        grant(sesion().usuarioactual, "Cambio de empresa", "V");
        abreVentana();
    }

    // The sub-window is deleted once its closing is accepted, which is what lets a QPointer held
    // by a test turn null.
    QMdiSubWindow* abreHija() {
        QMdiSubWindow* sub = ventana->area()->addSubWindow(new VentanaConPregunta());
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        return sub;
    }
};

TEST_F(CambioCurso, ChoosingACourseActivatesItAndNamesItInTheCaption) {
    // Queued before the click, because the selector's modal loop holds up the test until something
    // closes it.
    alAbrirModal([](QWidget* modal) {
        auto* selector = qobject_cast<Tbrwemp*>(modal);
        ASSERT_NE(selector, nullptr);
        // Leaves the shared dataset standing on the 2015 row, which is the row the select button
        // then takes.
        ASSERT_TRUE(dm2()->dataset("empresas").locate("CODIGO", "2015"));
        QTest::mouseClick(selector->seleccionar, Qt::LeftButton);
    });
    pulsa(boton(1140, "Cambio curso"));
    EXPECT_EQ(cursoActivo(), "2015");
    EXPECT_EQ(ventana->windowTitle(), "Pumbrel 2014 - Gestión de academias [2015 OTRO]");
    EXPECT_TRUE(ventana->barra()->curso->text().contains("2015 OTRO"));
    EXPECT_TRUE(ventana->barra()->usuario->text().contains("ANA"));
}

TEST_F(CambioCurso, AWindowThatRefusesToCloseKeepsTheCourse) {
    struct Caso {
        MessageButton respuesta;
        bool quedaAbierta;
        bool muestraSelector;
    };
    // With No the child stays open and the selector must not appear. With Yes the child goes and
    // the selector opens.
    for (const Caso& caso : {Caso{MessageButton::No, true, false}, Caso{MessageButton::Yes, false, true}}) {
        QPointer<QMdiSubWindow> hija = abreHija();
        // Kept to prove that neither a refusal nor leaving the selector replaces the course's data
        // module.
        Tdm1* modulo = dm1();
        bool selector = false;
        // alAbrirModal() would fail the No case, since it asserts that a modal window exists; here
        // its absence is a valid result.
        QTimer::singleShot(0, [&selector] {
            if (auto* modal = qobject_cast<Tbrwemp*>(QApplication::activeModalWidget())) {
                selector = true;
                QTest::mouseClick(modal->salir, Qt::LeftButton);
            }
        });
        user.service.queueAnswer(caso.respuesta);
        item("Ficheros", "Cambiar de curso")->trigger();
        // With no selector there is no modal loop to run the zero timer, so it fires here, while
        // the `selector` it refers to still exists.
        QCoreApplication::processEvents();
        // processEvents() may leave deferred deletions pending; sending them explicitly makes
        // `hija` null before it is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(!hija.isNull() && hija->isVisible(), caso.quedaAbierta);
        EXPECT_EQ(selector, caso.muestraSelector);
        EXPECT_EQ(user.service.messages().last().text, "¿ Cancelar edición ?");
        EXPECT_EQ(dm1(), modulo);
        EXPECT_EQ(cursoActivo(), "2014");
        // Only the refused case gets here with a live window. Closing it lets the next round start
        // without children.
        if (hija) {
            user.service.queueAnswer(MessageButton::Yes);
            hija->close();
        }
    }
}

TEST_F(CambioCurso, ClosingTheMainWindowAsksAndOnlyYesCloses) {
    // No comes first because it leaves the window open for the second close().
    for (const MessageButton respuesta : {MessageButton::No, MessageButton::Yes}) {
        user.service.queueAnswer(respuesta);
        EXPECT_EQ(ventana->close(), respuesta == MessageButton::Yes);
        EXPECT_EQ(user.service.messages().last().text, "¿Terminar ahora la ejecución de la aplicación?");
        EXPECT_EQ(user.service.messages().last().caption, "Atención");
    }
    // With no window left, TearDown() skips its own queued Yes and close.
    ventana.reset();
}

TEST_F(CambioCurso, FinalizarAsksTheSameQuestion) {
    user.service.queueAnswer(MessageButton::No);
    item("Ficheros", "Finalizar")->trigger();
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(user.service.messages().last().text, "¿Terminar ahora la ejecución de la aplicación?");
}

TEST_F(CambioCurso, TheEndOfTheDesktopSessionIsRefusedWithItsMessage) {
    EXPECT_FALSE(ventana->aceptaFinDeSesion());
    EXPECT_EQ(user.service.messages().last().text, " Debe salir de Dornak antes de apagar el sistema ");
}

TEST_F(CambioCurso, TheTimerTellsEveryOpenDatabaseThatThisDesktopIsAlive) {
    // 180000 ms is three minutes.
    EXPECT_EQ(ventana->Timer1->interval(), 180000);
    EXPECT_TRUE(ventana->Timer1->isActive());
    const QList<engine::Database*> databases = session.openDatabases();
    // An empty list would let both loops below pass without checking anything.
    ASSERT_FALSE(databases.isEmpty());
    const QString antiguo = "2000-01-01T00:00:00";
    // Returns the mark stored for this session in the database's lock file, after writing `nuevo`
    // when one is given; called with the database alone, it only reads.
    const auto latido = [](engine::Database* db, const QString& nuevo = {}) {
        QString value;
        {
            // The inner block destroys the connection and its query before removeDatabase(), which
            // Qt requires to be called with neither in use.
            QSqlDatabase locks = QSqlDatabase::addDatabase("QSQLITE", "prueba-latido");
            locks.setDatabaseName(QDir(db->folder()).filePath(engine::RecordLocks::fileName()));
            EXPECT_TRUE(locks.open());
            QSqlQuery q(locks);
            if (!nuevo.isEmpty()) {
                q.prepare("UPDATE sesiones SET latido = ? WHERE sesion = ?");
                q.addBindValue(nuevo);
                q.addBindValue(db->locks().sessionId());
                EXPECT_TRUE(q.exec());
            }
            q.prepare("SELECT latido FROM sesiones WHERE sesion = ?");
            q.addBindValue(db->locks().sessionId());
            q.exec();
            if (q.next())
                value = q.value(0).toString();
        }
        QSqlDatabase::removeDatabase("prueba-latido");
        return value;
    };
    // Reading the old mark back also proves that the session's row exists: an UPDATE that matched
    // no row would yield an empty string here.
    for (engine::Database* db : databases)
        ASSERT_EQ(latido(db, antiguo), antiguo) << db->folder().toStdString();
    // Called directly, so the test need not wait for the interval.
    ventana->Timer1Timer();
    for (engine::Database* db : databases)
        EXPECT_NE(latido(db), antiguo) << db->folder().toStdString();
}

} // namespace
