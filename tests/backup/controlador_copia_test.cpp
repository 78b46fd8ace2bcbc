// "Empezar" in the window: the route of the chosen medium runs off the window's thread, its messages
// and questions come back to the window, and "Parar" stops it.
#include "backup/ui/controlador_copia.h"

#include "support/gui_application.h"
#include "support/hijo_nombrado.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct EmpezarCopia : ::testing::Test {
    EmpezarCopia() {
        carpetas.prepara();
        ventana.show();
    }

    void escribe(const char *nombre, const QByteArray &bytes) { raiz.writeFile(nombre, bytes); }
    void pon(const char *campo, const QString &texto) { hijoNombrado<QLineEdit>(ventana, campo)->setText(texto); }
    QPushButton *boton(const char *nombre) { return hijoNombrado<QPushButton>(ventana, nombre); }
    // The zip options dialog as OK leaves it, with these files listed.
    FormularioCompresion dialogo(const QStringList &ficheros) {
        FormularioCompresion f(ventana.opcionesZip());
        f.activa();
        f.ficheros = ficheros;
        return f;
    }

    QApplication &aplicacion = guiApplication(); // before the window
    TempFolder raiz;
    TempFolder config;
    ScriptedMessages mensajes;
    CarpetasCopia carpetas = CarpetasCopia::desde(raiz.path(), config.path());
    Tdlgbackup ventana{carpetas, QDate(2024, 1, 31)};
};

TEST_F(EmpezarCopia, OtherMediumWithoutDestinationSaysSoBeforeAnyArchive) {
    ControladorCopia empezar(ventana, {});
    escribe("db/alumnos.db", "datos");
    hijoNombrado<QRadioButton>(ventana, "medio3")->click();
    pon("origenmedio", raiz.filePath("db"));
    boton("copiar")->click();
    EXPECT_FALSE(empezar.enCurso());
    EXPECT_EQ(mensajes.textos(), QStringList{" Seleccione carpeta y/o unidad destino "});
    EXPECT_TRUE(QDir(carpetas.trabajo).isEmpty());
}

TEST_F(EmpezarCopia, OtherMediumRunsOffTheWindowThreadAndCopiesTheArchive) {
    ControladorCopia empezar(ventana, {});
    escribe("db/alumnos.db", "datos");
    QDir().mkpath(raiz.filePath("destino"));
    hijoNombrado<QRadioButton>(ventana, "medio3")->click();
    pon("origenmedio", raiz.filePath("db"));
    pon("editcible", raiz.filePath("destino"));
    boton("copiar")->click();
    EXPECT_FALSE(boton("copiar")->isEnabled()) << "Empezar waits while the route runs";
    empezar.espera();
    EXPECT_TRUE(boton("copiar")->isEnabled());
    EXPECT_TRUE(QFile::exists(raiz.filePath("destino/20240131_1.zip")));
    EXPECT_EQ(mensajes.textos(), QStringList{" Proceso finalizado "});
}

// "Parar" pressed while the first medium is being filled: no further medium is asked for and
// nothing is left on the medium.
TEST_F(EmpezarCopia, ParadaWhileSpanningStopsBeforeTheNextMediumAndLeavesNothing) {
    QRandomGenerator azar(5);
    QByteArray datos(250000, Qt::Uninitialized);
    for (char &b : datos)
        b = static_cast<char>(azar.bounded(256));
    escribe("db/alumnos.db", datos);
    QDir().mkpath(raiz.filePath("medio"));
    MedioExtraible medio;
    medio.carpeta = raiz.filePath("medio");
    medio.libreEnPrimero = 0;
    int llamadas = 0;
    medio.capacidad = [&](const QString &) {
        // The second look is the first medium's: the user presses "Parar" then.
        if (++llamadas == 2)
            QMetaObject::invokeMethod(&ventana, [&] { boton("parar")->click(); }, Qt::BlockingQueuedConnection);
        return qint64(100000);
    };
    ControladorCopia empezar(ventana, medio);
    hijoNombrado<QRadioButton>(ventana, "medio0")->click();
    pon("origen", raiz.filePath("db"));
    boton("copiar")->click();
    empezar.espera();
    EXPECT_EQ(mensajes.textos(), QStringList{" Proceso cancelado por el usuario "});
    EXPECT_TRUE(QDir(medio.carpeta).isEmpty());
}

// The file-selection route writes the archive where the user chose and delivers that file; a
// cancelled choice of the archive counts for that run only.
TEST_F(EmpezarCopia, SelectionRouteDeliversTheArchiveAtThePathChosen) {
    ControladorCopia empezar(ventana, {});
    escribe("db/alumnos.db", "datos");
    QDir().mkpath(raiz.filePath("destino"));
    QDir().mkpath(raiz.filePath("elegido"));
    hijoNombrado<QRadioButton>(ventana, "medio3")->click();
    pon("origenmedio", raiz.filePath("db"));
    pon("editcible", raiz.filePath("destino"));
    hijoNombrado<QCheckBox>(ventana, "seleccionom")->setChecked(true);
    std::optional<ControladorCopia::Seleccion> respuesta;
    empezar.RunCompressDialog = [&](Tdlgbackup::Medio, const QString &origen) {
        EXPECT_EQ(origen, raiz.filePath("db"));
        return respuesta;
    };

    boton("copiar")->click();
    EXPECT_FALSE(empezar.enCurso());
    EXPECT_EQ(mensajes.textos(), QStringList{" Proceso cancelado por el usuario "});

    respuesta = ControladorCopia::Seleccion{raiz.filePath("elegido/mia.zip"), dialogo({raiz.filePath("db/alumnos.db")})};
    boton("copiar")->click();
    empezar.espera();
    EXPECT_EQ(mensajes.textos().last(), " Proceso finalizado ");
    EXPECT_EQ(ventana.nombreSesion(), "mia.zip");
    EXPECT_TRUE(QFile::exists(raiz.filePath("elegido/mia.zip")));
    EXPECT_EQ(raiz.readFile("destino/mia.zip"), raiz.readFile("elegido/mia.zip"));
    EXPECT_TRUE(QDir(carpetas.trabajo).isEmpty());
}

// A second e-mail while a route is still under way starts nothing and says why.
TEST_F(EmpezarCopia, ASecondEmailWhileWorkRunsLogsErrorAlConectar) {
    escribe("db/alumnos.db", "datos");
    QDir().mkpath(raiz.filePath("medio"));
    MedioExtraible medio;
    medio.carpeta = raiz.filePath("medio");
    ControladorCopia *empezar = nullptr;
    QString registro;
    medio.capacidad = [&](const QString &) {
        QMetaObject::invokeMethod(&ventana, [&] {
            empezar->copiarClick(Tdlgbackup::Email);
            registro = hijoNombrado<QPlainTextEdit>(ventana, "Memo1")->toPlainText();
        }, Qt::BlockingQueuedConnection);
        return qint64(1440000);
    };
    ControladorCopia controlador(ventana, medio);
    empezar = &controlador;
    hijoNombrado<QRadioButton>(ventana, "medio0")->click();
    pon("origen", raiz.filePath("db"));
    boton("copiar")->click();
    controlador.espera();
    EXPECT_TRUE(registro.contains("Error al conectar")) << registro.toStdString();
    EXPECT_TRUE(QDir(carpetas.envios).isEmpty());
}

} // namespace
