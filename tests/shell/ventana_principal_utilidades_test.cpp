// The main window's own utilities: the IBAN check digits of every student, the backup tool, the
// help page and the links of the status bar, each saying so when it cannot start.

#include "shell/enlaces.h"
#include "shell/ui/barra_estado.h"
#include "ventana_principal_fixture.h"

#include <QFileInfo>
#include <QLabel>

namespace {

// Replaces the window's two ways out to the desktop, opening an address and starting a program,
// with functions that record the request and return a result the test chooses.
class Utilidades : public VentanaPrincipal {
protected:
    // The replaced functions are members of the window, so it must be open before they can be set.
    void SetUp() override {
        VentanaPrincipal::SetUp();
        abreVentana();
        // The result is read from the fixture at each call, so a test can switch from success to
        // failure without installing the function again.
        ventana->abreDireccion = [this](const QUrl& url) {
            direcciones << url;
            return abreNavegador;
        };
        ventana->iniciaPrograma = [this](const QString& programa, const QStringList& argumentos) {
            // The program comes first and its arguments after it, so a whole command line compares
            // as one list.
            programas << (QStringList{programa} + argumentos);
            return iniciaPrograma;
        };
    }

    bool abreNavegador = true;
    bool iniciaPrograma = true;
    QList<QUrl> direcciones;
    QList<QStringList> programas;
};

// Covers the five outcomes in one run: digits stored, record left alone, old digits cleared, a
// second valid account, and old digits kept with a notice.
TEST_F(Utilidades, CalcularIbanStoresTheCheckDigitsOfEveryStudentWithABank) {
    struct Alumno {
        const char* codigo;
        const char* entidad;
        const char* oficina;
        const char* dc;
        const char* cuenta;
        const char* antes;
        const char* despues;
    };
    // For student 1 the IBAN rule takes the 20 account digits followed by 142800 ("ES00"), whose
    // remainder modulo 97 is 7, and 98 - 7 = 91. Student 5 has the same account with 99 in place
    // of 45 as control digits, so its stored 33 must survive.
    const Alumno alumnos[] = {
        {"1", "2100", "0418", "45", "0200051332", "", "91"},
        {"2", "", "", "", "", "77", "77"},                  // no bank: untouched
        {"3", "21A0", "0418", "45", "0200051332", "12", ""}, // not digits: no IBAN
        {"4", "0049", "1500", "06", "1234567890", "", "52"},
        {"5", "2100", "0418", "99", "0200051332", "33", "33"}, // wrong control digits: kept, and said
    };
    engine::Table& tabla = dm1()->dataset("alumnos");
    for (const Alumno& a : alumnos)
        add(tabla, {{"Codigo", a.codigo}, {"ENTIDAD", a.entidad}, {"OFICINA", a.oficina}, {"DC", a.dc},
                    {"CCC", a.cuenta}, {"Ibann", a.antes}, {"Nombre", QString("ALUMNO ") + a.codigo}});
    pulsa(boton(0, "Calcular IBAN"));
    // Trimmed so that padding in the stored field does not count as a difference.
    for (const Alumno& a : alumnos)
        EXPECT_EQ(tabla.lookup({"Codigo"}, {a.codigo}, "Ibann").toString().trimmed(), a.despues) << a.codigo;
    const QStringList mensajes = textosMensajes();
    // Guards the indexes below. Two messages also mean that student 3, whose digits were cleared,
    // gets no notice of its own.
    ASSERT_EQ(mensajes.size(), 2);
    EXPECT_TRUE(mensajes[0].startsWith("No se han calculado los dígitos IBAN de 1 alumno, porque sus datos bancarios"))
        << mensajes[0].toStdString();
    // Each student left out has a line with code, name and reason.
    EXPECT_TRUE(mensajes[0].contains("\n5 ALUMNO 5: los dígitos de control (DC) no corresponden")) << mensajes[0].toStdString();
    EXPECT_EQ(mensajes[1], " Proceso finalizado ");
}

TEST_F(Utilidades, DiviviStartsFromTheProgramsFolderOrSaysItCouldNot) {
    const QString divivi = diviviJuntoAlPrograma();
    // Success goes first because textosMensajes() returns all messages so far: none after the
    // first round, exactly one after the second.
    for (const bool arranca : {true, false}) {
        iniciaPrograma = arranca;
        item("Utilidades", "Divivi de seguridad")->trigger();
        // The list holds only the path, so the tool is started without arguments.
        EXPECT_EQ(programas.value(programas.size() - 1), QStringList{divivi});
        EXPECT_EQ(textosMensajes(),
                  arranca ? QStringList{} : QStringList{"No se ha podido iniciar Divivi de seguridad (" + divivi + ")."});
    }
}

TEST_F(Utilidades, WithoutDiviviBesideTheProgramItsCommandIsDisabled) {
    ventana->dirAplicacion = root.path();
    QDir(root.path()).mkdir("divivi"); // a folder of that name is no program
    // The command state is not tied to the folder by itself; it has to be worked out again after
    // the folder changes.
    ventana->actualizaComandos();
    EXPECT_FALSE(item("Utilidades", "Divivi de seguridad")->isEnabled());
    EXPECT_FALSE(boton(0, "Divivi seguridad")->isEnabled());
    // Triggering a disabled QAction does nothing, so this goes by menu and caption to check that
    // the command itself also refuses, without starting anything or showing a message.
    ventana->haceClick("Utilidades", "Divivi de seguridad");
    EXPECT_TRUE(programas.isEmpty());
    EXPECT_TRUE(textosMensajes().isEmpty());
}

TEST_F(Utilidades, HelpOpensThePageBesideTheProgram) {
    ventana->dirAplicacion = root.path();
    root.writeFile("ayuda.html", "<html></html>");
    struct Caso {
        const char* item;
        QUrl pagina;
    };
    for (const Caso& caso : {Caso{"Ayuda Pumbrel", QUrl::fromLocalFile(root.filePath("ayuda.html"))},
                             Caso{"Ayuda Generador Informes", paginaGenerador(root.path())}}) {
        // Emptied so that each item is compared with just the address it opened.
        direcciones.clear();
        item("Utilidades", caso.item)->trigger();
        EXPECT_EQ(direcciones, QList<QUrl>{caso.pagina}) << caso.item;
    }
    EXPECT_TRUE(textosMensajes().isEmpty());
}

TEST_F(Utilidades, HelpThatCannotOpenSaysSo) {
    struct Caso {
        bool fichero;
        bool navegador;
        bool xdgOpen;
        QString mensaje;
    };
    const QString ayuda = root.filePath("ayuda.html");
    // A missing file is reported before anything is opened. When the browser fails, a successful
    // xdg-open is enough and nothing is said; only when both fail does the message appear.
    const Caso casos[] = {
        {false, true, true, "No se encuentra el archivo de ayuda " + ayuda + "."},
        {true, false, true, ""},
        {true, false, false, "No se ha podido abrir la ayuda (" + ayuda + ")."},
    };
    ventana->dirAplicacion = root.path();
    for (const Caso& caso : casos) {
        // Starts each case without the file, whatever the previous one left behind.
        QFile::remove(ayuda);
        if (caso.fichero)
            root.writeFile("ayuda.html", "<html></html>");
        abreNavegador = caso.navegador;
        iniciaPrograma = caso.xdgOpen;
        // Messages pile up over the cases, so only those after this count belong to the current
        // one.
        const qsizetype antes = textosMensajes().size();
        pulsa(boton(0, "Ayuda"));
        EXPECT_EQ(textosMensajes().mid(antes), caso.mensaje.isEmpty() ? QStringList{} : QStringList{caso.mensaje});
    }
}

// Goes through both links twice, first with a working browser and then with neither browser nor
// xdg-open available.
TEST_F(Utilidades, TheStatusBarLinksOpenTheProductsPagesOrSayHowToReachThem) {
    struct Caso {
        QLabel* enlace;
        QUrl pagina;
    };
    const Caso casos[] = {{ventana->barra()->lweb, paginaProducto(ventana->dirAplicacion)},
                          {ventana->barra()->lsoporte, paginaSoporte(ventana->dirAplicacion)}};
    for (const Caso& caso : casos) {
        abreNavegador = true;
        direcciones.clear();
        const qsizetype antes = user.service.messages().size();
        // Emitted by hand in place of a click. The text "pulsado" is no address, so the page
        // opened must come from the window and not from the link's argument.
        Q_EMIT caso.enlace->linkActivated("pulsado");
        EXPECT_EQ(direcciones, QList<QUrl>{caso.pagina});
        EXPECT_EQ(user.service.messages().size(), antes);

        // With the browser failing, xdg-open is tried with the same page, and the message follows
        // because that fails too.
        abreNavegador = false;
        iniciaPrograma = false;
        Q_EMIT caso.enlace->linkActivated("pulsado");
        EXPECT_EQ(programas.value(programas.size() - 1), (QStringList{"xdg-open", caso.pagina.toString()}));
        ASSERT_GT(user.service.messages().size(), antes);
        EXPECT_EQ(user.service.messages().last().caption, "Error cargando navegador...");
        EXPECT_EQ(user.service.messages().last().text, "Ha ocurrido un error cargando su navegador. Deberá acceder a " +
                                                           caso.pagina.toString() + " de forma manual.");
    }
}

// Needs no window or course, only the built program's path. size() is 0 for a file that does not
// exist, so one check covers both a missing and an empty page.
TEST(Programa, TheHelpAndTheLicenceAreBuiltBesideTheProgram) {
    const QString carpeta = QFileInfo(PUMBREL_BIN).absolutePath();
    for (const char* fichero : {"ayuda.html", "licencia.html"})
        EXPECT_GT(QFileInfo(carpeta + "/" + fichero).size(), 0) << fichero;
}

} // namespace
