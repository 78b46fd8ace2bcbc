// "Empezar" in the window: the route of the chosen medium runs off the window's thread, its messages
// and questions come back to the window, and "Parar" stops it.
#include "backup/ui/controlador_copia.h"
#include "backup/ui/controlador_restauracion.h"
#include "backup/ui/lista_zip.h"

#include "herramientas.h"
#include "support/gui_application.h"
#include "support/hijo_nombrado.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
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

    // "Empezar" on the other-medium page: the folder "db" with one file into the folder "destino".
    void empiezaEnOtroMedio() {
        escribe("db/alumnos.db", "datos");
        QDir().mkpath(raiz.filePath("destino"));
        hijoNombrado<QRadioButton>(ventana, "medio3")->click();
        pon("origenmedio", raiz.filePath("db"));
        pon("editcible", raiz.filePath("destino"));
        boton("copiar")->click();
    }
    // "Empezar" on the floppy page with its source folder "db", until the route ends.
    void copiaEnDisquete(ControladorCopia &empezar) {
        hijoNombrado<QRadioButton>(ventana, "medio0")->click();
        pon("origen", raiz.filePath("db"));
        boton("copiar")->click();
        empezar.espera();
    }
    // The page's "Seleccionar archivos" checked, and the zip options dialog answered with archivo
    // and the dialog's state when OK was pressed.
    void eligeEnDialogo(ControladorCopia &empezar, const QString &archivo, const FormularioCompresion &formulario,
                        const char *seleccion) {
        hijoNombrado<QCheckBox>(ventana, seleccion)->setChecked(true);
        empezar.RunCompressDialog = [archivo, formulario](Tdlgbackup::Medio, const QString &) {
            return std::optional(ControladorCopia::Seleccion{archivo, formulario});
        };
    }
    QString memo1() { return hijoNombrado<QPlainTextEdit>(ventana, "Memo1")->toPlainText(); }
    QStringList enCarpeta(const char *sub) { return QDir(raiz.filePath(sub)).entryList(QDir::Files); }
    // Two files of noise, 150 KB each, and a removable medium of 100 KB with nothing kept free.
    MedioExtraible dosArchivosYMedio() {
        escribe("db/alumnos.db", bytesAlAzar(150000, 1));
        escribe("db/recibos.db", bytesAlAzar(150000, 2));
        QDir().mkpath(raiz.filePath("medio"));
        MedioExtraible medio;
        medio.carpeta = raiz.filePath("medio");
        medio.libreEnPrimero = 0;
        medio.capacidad = [](const QString &) { return qint64(100000); };
        return medio;
    }
    // The rows of an archive list: each entry's name and disk.
    QStringList filas(const char *lista) {
        QStringList texto;
        auto *l = hijoNombrado<ListaZip>(ventana, lista);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            texto << l->topLevelItem(i)->text(0) + " " + l->topLevelItem(i)->text(8);
        return texto;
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
    empiezaEnOtroMedio();
    EXPECT_FALSE(boton("copiar")->isEnabled()) << "Empezar waits while the route runs";
    empezar.espera();
    EXPECT_TRUE(boton("copiar")->isEnabled());
    EXPECT_TRUE(QFile::exists(raiz.filePath("destino/20240131_1.zip")));
    EXPECT_EQ(mensajes.textos(), QStringList{" Proceso finalizado "});
}

// The restore page's "Otro medio" list shows the work folder: an archive written there by a backup
// of this session is listed as soon as the backup ends, keeping the archive chosen.
TEST_F(EmpezarCopia, TheOtherMediumRestoreListShowsAnArchiveJustWritten) {
    raiz.writeFile("zip/anterior.zip", "x");
    ControladorCopia empezar(ventana, {});
    ControladorRestauracion restaurar(ventana, {});
    auto *lista = hijoNombrado<QListWidget>(ventana, "listaarchivos");
    ASSERT_EQ(lista->count(), 1);
    lista->setCurrentRow(0);
    empiezaEnOtroMedio();
    empezar.espera();
    QStringList nombres;
    for (int i = 0; i < lista->count(); ++i)
        nombres << lista->item(i)->text();
    EXPECT_EQ(nombres, (QStringList{"20240131_1.zip", "anterior.zip"}));
    ASSERT_NE(lista->currentItem(), nullptr);
    EXPECT_EQ(lista->currentItem()->text(), "anterior.zip");
}

// "Parar" pressed while the first medium is being filled: no further medium is asked for and
// nothing is left on the medium.
TEST_F(EmpezarCopia, ParadaWhileSpanningStopsBeforeTheNextMediumAndLeavesNothing) {
    escribe("db/alumnos.db", bytesAlAzar(250000, 5));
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
    copiaEnDisquete(empezar);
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
    copiaEnDisquete(controlador);
    EXPECT_TRUE(registro.contains("Error al conectar")) << registro.toStdString();
    EXPECT_TRUE(QDir(carpetas.envios).isEmpty());
}

// The floppy route lists the set it wrote, each entry with its disk; the file being archived shows
// under the restore page's gauges while the work runs and the label is emptied at the end.
TEST_F(EmpezarCopia, FloppyRouteListsTheSetItWroteAndShowsTheFileBeingArchived) {
    MedioExtraible medio = dosArchivosYMedio();
    QStringList actuales;
    medio.capacidad = [&](const QString &) {
        QMetaObject::invokeMethod(&ventana, [&] { actuales << hijoNombrado<QLabel>(ventana, "CurrentFileLabel")->text(); },
                                  Qt::BlockingQueuedConnection);
        return qint64(100000);
    };
    ControladorCopia empezar(ventana, medio);
    copiaEnDisquete(empezar);
    EXPECT_EQ(mensajes.textos().last(), "Ha terminado el proceso de divivi de seguridad. Retire el diskette de la unidad A");
    EXPECT_TRUE(actuales.contains("recibos.db")) << actuales.join(", ").toStdString();
    EXPECT_TRUE(hijoNombrado<QLabel>(ventana, "CurrentFileLabel")->text().isEmpty());
    EXPECT_EQ(filas("fileslist3"), (QStringList{"alumnos.db 1", "recibos.db 2"}));
}

// The selection route on the floppy page spans its archive over the removable medium with the
// dialog's first-disk space, and lists the set.
TEST_F(EmpezarCopia, SelectionRouteSpansOverTheRemovableMedium) {
    const MedioExtraible medio = dosArchivosYMedio();
    ControladorCopia empezar(ventana, medio);
    FormularioCompresion formulario = dialogo({raiz.filePath("db/alumnos.db"), raiz.filePath("db/recibos.db")});
    formulario.cambiaMultiModo(ZipOptions::MultiModo::Span);
    formulario.textoPrimerBloque = "20000";
    eligeEnDialogo(empezar, raiz.filePath("elegido/mia.zip"), formulario, "seleccion");
    copiaEnDisquete(empezar);
    EXPECT_EQ(enCarpeta("medio"), (QStringList{"mia.z01", "mia.z02", "mia.z03", "mia.zip"}));
    EXPECT_LE(QFileInfo(raiz.filePath("medio/mia.z01")).size(), 80000);
    const QString unido = raiz.filePath("unido.zip");
    ASSERT_EQ(ejecutar("zip", {"-s", "0", raiz.filePath("medio/mia.zip"), "--out", unido}).codigo, 0);
    const SalidaHerramienta prueba = ejecutar("unzip", {"-t", unido});
    EXPECT_EQ(prueba.codigo, 0) << prueba.salida.toStdString();
    EXPECT_EQ(ventana.opcionesZip().libresPrimerDisco, 20000);
    EXPECT_EQ(filas("fileslist3").size(), 2);
    EXPECT_FALSE(QFile::exists(raiz.filePath("elegido/mia.zip")));
}

// Blocks of the other-medium page are written beside the archive chosen, and every block is copied.
TEST_F(EmpezarCopia, SelectionRouteCopiesEveryBlockToTheOtherMedium) {
    ControladorCopia empezar(ventana, dosArchivosYMedio());
    QDir().mkpath(raiz.filePath("destino"));
    QDir().mkpath(raiz.filePath("elegido"));
    hijoNombrado<QRadioButton>(ventana, "medio3")->click();
    pon("origenmedio", raiz.filePath("db"));
    pon("editcible", raiz.filePath("destino"));
    FormularioCompresion formulario = dialogo({raiz.filePath("db/alumnos.db"), raiz.filePath("db/recibos.db")});
    formulario.cambiaMultiModo(ZipOptions::MultiModo::Bloques);
    formulario.textoPrimerBloque = "0";
    formulario.textoBloque = "200000";
    eligeEnDialogo(empezar, raiz.filePath("elegido/mia.zip"), formulario, "seleccionom");
    boton("copiar")->click();
    empezar.espera();
    EXPECT_EQ(enCarpeta("elegido"), (QStringList{"mia.z01", "mia.zip"}));
    EXPECT_EQ(enCarpeta("destino"), enCarpeta("elegido"));
    EXPECT_EQ(raiz.readFile("destino/mia.z01"), raiz.readFile("elegido/mia.z01"));
    EXPECT_EQ(mensajes.textos().last(), " Proceso finalizado ");
}

// A cancelled zip options dialog, or a block size that is not a number, writes nothing, leaves the
// kept options as they were and logs "No hay archivos a comprimir".
TEST_F(EmpezarCopia, ARefusedSelectionWritesNothingAndSaysSo) {
    struct Caso {
        const char *nombre;
        ZipOptions::MultiModo modo;
        const char *primerBloque, *bloque;
        bool cancelado;
        QStringList mensajes;
    };
    const Caso casos[] = {
        {"cancelled", ZipOptions::MultiModo::Ninguno, "", "", true, {}},
        {"blocks", ZipOptions::MultiModo::Bloques, "0", "cien", false, {"'cien' no es un valor entero válido"}},
        {"first block", ZipOptions::MultiModo::Bloques, "1k", "100000", false, {"'1k' no es un valor entero válido"}},
        {"span", ZipOptions::MultiModo::Span, "x", "", false, {"'x' no es un valor entero válido"}},
    };
    ControladorCopia empezar(ventana, dosArchivosYMedio());
    hijoNombrado<QRadioButton>(ventana, "medio0")->click();
    pon("origen", raiz.filePath("db"));
    hijoNombrado<QCheckBox>(ventana, "seleccion")->setChecked(true);
    const ZipOptions antes = ventana.opcionesZip();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ventana.ClearProgress();
        const qsizetype vistos = mensajes.textos().size();
        FormularioCompresion formulario = dialogo({raiz.filePath("db/alumnos.db")});
        formulario.cambiaMultiModo(caso.modo);
        formulario.textoPrimerBloque = caso.primerBloque;
        formulario.textoBloque = caso.bloque;
        empezar.RunCompressDialog = [&](Tdlgbackup::Medio, const QString &) {
            ControladorCopia::Seleccion s{raiz.filePath("medio/mia.zip"), formulario};
            if (caso.cancelado)
                s.formulario.reset();
            return std::optional(s);
        };
        boton("copiar")->click();
        EXPECT_FALSE(empezar.enCurso());
        EXPECT_EQ(mensajes.textos().mid(vistos), caso.mensajes);
        EXPECT_EQ(memo1().trimmed(), "No hay archivos a comprimir");
        EXPECT_TRUE(enCarpeta("medio").isEmpty());
        EXPECT_TRUE(QDir(carpetas.trabajo).isEmpty());
        EXPECT_TRUE(ventana.opcionesZip().ficheros.isEmpty());
        EXPECT_EQ(ventana.opcionesZip().multiModo, antes.multiModo);
        EXPECT_EQ(ventana.opcionesZip().libresPrimerDisco, antes.libresPrimerDisco);
    }
}

// "Mover archivos" deletes the files archived only when the user says so once more.
TEST_F(EmpezarCopia, MoverArchivosAsksOnceMoreBeforeDeletingTheFiles) {
    for (const MessageButton respuesta : {MessageButton::Cancel, MessageButton::Ok}) {
        ControladorCopia empezar(ventana, dosArchivosYMedio());
        FormularioCompresion formulario = dialogo({raiz.filePath("db/alumnos.db")});
        formulario.moverArchivos = true;
        eligeEnDialogo(empezar, raiz.filePath("elegido/mia.zip"), formulario, "seleccion");
        QDir().mkpath(raiz.filePath("elegido"));
        mensajes.service.queueAnswer(respuesta);
        copiaEnDisquete(empezar);
        EXPECT_EQ(mensajes.textos().at(mensajes.textos().size() - 2),
                  "Se han comprimido 1 archivos. ¿Desea borrarlos de su carpeta?");
        EXPECT_EQ(QFile::exists(raiz.filePath("db/alumnos.db")), respuesta == MessageButton::Cancel);
        EXPECT_EQ(ejecutar("unzip", {"-t", raiz.filePath("elegido/mia.zip")}).codigo, 0);
    }
}

} // namespace
