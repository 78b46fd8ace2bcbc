// The main window's commands: every menu item and toolbar button reaches its window through its
// option's right "V", the delete password where one is asked, and only when the window exists.

#include "data/clave_borrado.h"
#include "shell/ui/dlgcopiar.h"
#include "shell/ui/dlgmcfg.h"
#include "shell/ui/empresadlg1.h"
#include "ventana_principal_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QMdiArea>

namespace {

// A command of the main window opened through the window registry.
struct CasoComando {
    const char* menu;  // main menu ("" with no menu item)
    const char* item;  // menu item's caption
    const char* boton; // toolbar caption ("" with no button)
    // 0 stands for a button without a tag, since boton() compares the property converted to int
    // and a missing one converts to 0.
    int tag;
    // Empty means that no right is checked and the option title in force stays as it was.
    const char* opcion; // option title of "V" ("" none)
    const char* clase;
    bool clave = false; // asks the delete password
};

// GoogleTest uses this to show a failing case by its window class instead of as raw bytes.
void PrintTo(const CasoComando& c, std::ostream* out) { *out << c.clase; }

// clang-format off
const CasoComando kComandos[] = {
//   menu              item                                      button                     Tag   option                            window
    {"Ficheros",       "Alumnos",                                "Alumnos",                 1010, "Alumnos",                        "Tbrwalum"},
    {"Ficheros",       "Profesores",                             "Profesores",              1020, "Profesores",                     "Tbrwprof"},
    {"Ficheros",       "Grupos",                                 "Grupos",                  1030, "Grupos",                         "Tbrwgrupos"},
    {"Ficheros",       "Actividades",                            "Actividades",             1040, "Actividades",                    "Tbrwacti"},
    {"Ficheros",       "Precios",                                "Precios",                 1050, "Precios",                        "Tbrwprec"},
    {"Ficheros",       "Familias",                               "Familias",                1060, "Familias",                       "Tbrwfam"},
    {"Ficheros",       "Articulos",                              "Artículos",               1070, "Articulos",                      "Tbrwart"},
    {"Ficheros",       "Formas de pago",                         "F.Pago",                  1080, "Formas de pago",                 "Tbrwfpag"},
    {"Ficheros",       "Proveedores",                            "Proveedores",             1100, "Proveedores",                    "Tbrwprov"},
    {"Ficheros",       "Cuentas contables",                      "C.Contables",             1110, "Cuentas contables",              "Tbrwcuent"},
    {"Ficheros",       "Conceptos gastos",                       "C.Gastos",                1120, "Conceptos de gastos",            "Tbrwcongi"},
    {"Cobros alumnos", "Generar recibos caja/banco",             "Generar recibos",         2010, "Generar recibo caja-banco",      "Tdlggenrecibo"},
    {"Cobros alumnos", "Preparar remesa domiciliaciones",        "Generar domiciliaciones", 2020, "Preparar remesa domiciliaciones", "Tremesadlga"},
    {"Cobros alumnos", "Mantenimiento recibos",                  "Recibos",                 2030, "Mantenimiento recibos",          "Tbrwreci"},
    {"Cobros alumnos", "Mantenimiento remesa",                   "Mantenimiento remesa",    2040, "Mantenimiento remesa",           "Tbrwremesaa"},
    {"Cobros alumnos", "Cobros pendientes",                      "Cobros pendientes",       2050, "Cobros pendientes",              "Tbrwpena"},
    {"Cobros alumnos", "Borrar recibos",                         "Borrar recibos",          2060, "Borrar recibos",                 "Tdlgborrarrecibos", true},
    {"Cobros alumnos", "Impresión de recibos",                   "Impresión recibos",       2070, "Impresion de recibos",           "Tprnrecibodlg1"},
    {"Cobros alumnos", "Devolución de recibos",                  "Devoluciones",            0,    "",                               "Tdlgdevol1"},
    {"Profesores",     "Notas alumnos",                          "Notas alumnos",           3010, "Notas",                          "Tbrwxnotas"},
    {"Profesores",     "Control horario",                        "Control horario",         3020, "Control horario",                "Tbrwhorasprof"},
    {"Profesores",     "Presencia alumnos",                      "Presencia alumnos",       3030, "Presencia alumnos",              "Tbrwpresen"},
    {"Procesos",       "Albaranes de compra",                    "Albaranes compra",        3510, "Albaranes de compra",            "Tbrwcom"},
    {"Procesos",       "Facturas compras - gastos",              "Fras proveedores",        3520, "Facturas compras - gastos",      "Tbrwfrasprov"},
    {"Procesos",       "Albaranes alumnos (Horas, libros, etc.)", "Albaranes alumnos",      3530, "Albaranes alumnos",              "Tbrwalb"},
    {"Procesos",       "Facturar albaranes alumnos",             "",                        0,    "Facturar albaranes alumnos",     "Tdlgfacauto"},
    {"",               "",                                       "Fras alumnos",            0,    "",                               "Tbrwfclidir"},
    {"Procesos",       "Movimientos de caja",                    "Movimientos de caja",     4020, "Movimientos caja",               "Tbrwcaixa"},
    {"Procesos",       "Cierre de caja",                         "Cierre de caja",          4030, "Cierre de caja",                 "Tdlgcierrecaj"},
    {"Procesos",       "Editar saldos caja",                     "Saldo caja",              0,    "",                               "Tdlgcajasaldo", true},
    {"Procesos",       "Parametros",                             "",                        0,    "",                               "Tdlgparamconta"},
    {"Procesos",       "Enlace contable",                        "",                        0,    "",                               "Tdlgconta1"},
    {"Informes",       "Informes Predefinidos",                  "Informes predefinidos",   6005, "Informes definidos",             "Tdlginformes"},
    {"Informes",       "Generador de Informes",                  "",                        0,    "",                               "Tbrwreporflat"},
    {"",               "",                                       "Generador informes",      6010, "Generador de informes",          "Tbrwreport"},
    {"Informes",       "Combinar correspondencia",               "Correspondencia",         0,    "",                               "Tcombinarworddlg"},
    {"Utilidades",     "Reorganizar archivos",                   "Reorganizar archivos",    0,    "",                               "Tdlgregen"},
    {"Utilidades",     "Configurar Impresoras",                  "Impresoras",              0,    "",                               "Tdlgimp"},
    {"Utilidades",     "Cambio cuotas fijas",                    "Cambiar cuotas",          0,    "",                               "Tdlgcambiocuota"},
};
// clang-format on

class Comandos : public VentanaPrincipal, public testing::WithParamInterface<CasoComando> {
protected:
    // The ways the user reaches the command: its menu item and its button.
    QList<std::function<void()>> caminos() {
        // Builds one closure for each way that the table row names, so the tests can run the same
        // steps over menu and button. A row with an empty menu or button text gives a single way.
        const CasoComando& c = GetParam();
        QList<std::function<void()>> ways;
        if (*c.menu) {
            QAction* action = item(c.menu, c.item);
            EXPECT_NE(action, nullptr) << c.menu << " > " << c.item;
            // The expectation above reports a missing item but does not stop the test, so a null
            // pointer must be kept out of the closures.
            if (action)
                ways << [action] { action->trigger(); };
        }
        if (*c.boton) {
            QToolButton* b = boton(c.tag, c.boton);
            EXPECT_NE(b, nullptr) << c.boton << " " << c.tag;
            if (b)
                ways << [this, b] { pulsa(b); };
        }
        return ways;
    }

    // Must be called just before a run that is expected to reach the password question; for the
    // other commands it queues nothing.
    void contestaClave() {
        if (GetParam().clave)
            user.service.queuePromptAnswer({true, ""}); // no delete password stored: an empty entry
    }
};

// Each way goes through a full cycle: refused without the right, granted, opened, and the right
// withdrawn again. For "Alumnos" the menu item is refused, then opens "Tbrwalum" under the title
// "Alumnos", and the button repeats both steps from the same starting point.
TEST_P(Comandos, MenuAndButtonOpenTheWindowOnlyWithTheRightV) {
    const CasoComando& c = GetParam();
    registraFalsas({c.clase});
    abreVentana();
    for (const auto& camino : caminos()) {
        // Commands without an option title have no right to refuse, so they go straight to the
        // opening step.
        if (*c.opcion) {
            camino();
            EXPECT_TRUE(abiertas.isEmpty());
            // value() gives an empty string for index -1, so a missing message shows as a failed
            // comparison rather than an out-of-range access.
            EXPECT_EQ(textosMensajes().value(textosMensajes().size() - 1), " Acceso denegado ");
            // Granted only after the refusal has been seen, to the user whom the base fixture
            // logged in.
            grant(sesion().usuarioactual, c.opcion, "V");
            abiertas.clear();
        }
        // Puts back a known title before each opening. Otherwise the button's run could find the
        // title left by the menu's run and pass without having set it.
        sesion().opcionactual = "anterior";
        // The refused attempt above had no answer queued; the only one is for the run that holds
        // the right.
        contestaClave();
        camino();
        // A command without an option title leaves the one in force.
        EXPECT_EQ(abiertas, QList<Apertura>({{c.clase, *c.opcion ? c.opcion : "anterior"}}));
        // Each way must record exactly one opening, so the list starts empty for the next.
        abiertas.clear();
        // Takes "V" away again; without this the second way would not be refused at its first
        // step.
        if (*c.opcion)
            grant(sesion().usuarioactual, c.opcion, "");
    }
}

// No opener is registered here, and TearDown() forgets those of earlier tests, so the registry
// holds none of the fixture's fake openers when the window shows.
TEST_P(Comandos, WithoutItsWindowRegisteredTheCommandIsDisabled) {
    const CasoComando& c = GetParam();
    abreVentana();
    if (*c.menu) {
        EXPECT_FALSE(item(c.menu, c.item)->isEnabled());
    }
    if (*c.boton) {
        EXPECT_FALSE(boton(c.tag, c.boton)->isEnabled());
    }
}

// Every row of the table runs through both parameterised tests, so a new command needs only a new
// row.
INSTANTIATE_TEST_SUITE_P(VentanaPrincipal, Comandos, testing::ValuesIn(kComandos));

// Runs both password commands against a stored password, where an empty entry no longer passes as
// it does in the table-driven test.
TEST_F(VentanaPrincipal, TheDeletePasswordOpensTheWindowOnlyWhenTyped) {
    // Stored before any command runs; without it the wrong-password cases would have nothing to be
    // compared with.
    ASSERT_TRUE(guardaclaveborrado("1234"));
    // Only this command checks a right. "Editar saldos caja" has no option title in the table, so
    // the password is its one barrier.
    grant(sesion().usuarioactual, "Borrar recibos", "V");
    registraFalsas({"Tdlgborrarrecibos", "Tdlgcajasaldo"});
    abreVentana();
    struct Caso {
        PromptAnswer respuesta;
        bool abre;
    };
    // The flag tells whether the prompt was accepted. {false, "1234"} holds the right text but was
    // cancelled, so it must not open; only an accepted "1234" does.
    const Caso casos[] = {{{true, "9999"}, false}, {{false, "1234"}, false}, {{true, ""}, false}, {{true, "1234"}, true}};
    const std::pair<const char*, const char*> comandos[] = {{"Cobros alumnos", "Borrar recibos"},
                                                            {"Procesos", "Editar saldos caja"}};
    for (const auto& [menu, caption] : comandos) {
        for (const Caso& caso : casos) {
            // One answer for one trigger, so each prompt gets the answer of its own case.
            user.service.queuePromptAnswer(caso.respuesta);
            item(menu, caption)->trigger();
            EXPECT_EQ(!abiertas.isEmpty(), caso.abre) << caption << " " << caso.respuesta.text.toStdString();
            // Without this, the opening after "1234" on the first command would make the second
            // command's "9999" look as if it had opened too.
            abiertas.clear();
        }
    }
    // This also shows that the grant worked, since a refused right would have left " Acceso
    // denegado " here.
    EXPECT_TRUE(user.service.messages().isEmpty()); // a wrong or cancelled password says nothing
    // Guards the last() calls below, which need a non-empty list.
    ASSERT_FALSE(user.service.prompts().isEmpty());
    EXPECT_EQ(user.service.prompts().last().caption, "Clave de Acceso");
    EXPECT_TRUE(user.service.prompts().last().password);
}

// These commands are handled by the window itself, so they must be enabled although the test
// registers no opener.
TEST_F(VentanaPrincipal, TheWindowsOwnCommandsNeedNoRegistration) {
    abreVentana();
    // Needs the window to exist already, because it sets the program folder on it and then
    // refreshes the commands. Without the executable the backup command would be disabled.
    diviviJuntoAlPrograma();
    for (const auto& [menu, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Ficheros", "Parametros"}, {"Ficheros", "Configuración adicional"}, {"Utilidades", "Copiar tablas"},
             {"Ficheros", "Cambiar de curso"}, {"Ficheros", "Finalizar"}, {"Utilidades", "Divivi de seguridad"},
             {"Utilidades", "Licencia de uso"}, {"Utilidades", "Acerca de ..."}, {"Utilidades", "Ayuda Pumbrel"},
             {"Utilidades", "Ayuda Generador Informes"}})
        EXPECT_TRUE(item(menu, caption)->isEnabled()) << caption;
    // All of these buttons are looked up with tag 0, so the caption alone tells them apart.
    for (const char* caption : {"Usuarios", "Calcular IBAN", "Acerca de", "Ayuda", "Divivi seguridad", "Copiar tablas"})
        EXPECT_TRUE(boton(0, caption)->isEnabled()) << caption;
}

// The course's dialogs the main window opens itself, from the menu and from the toolbar.
struct CasoDialogo {
    const char* item;
    const char* boton;
    int tag;
    const char* opcion;
    // Recognises the dialog by its class. A plain function pointer is enough because the lambdas
    // in the table capture nothing.
    bool (*esSuDialogo)(QWidget*);
};

class Dialogos : public VentanaPrincipal, public testing::WithParamInterface<CasoDialogo> {};

// Opens each dialog twice, from the menu and from the toolbar, and closes it from inside its own
// modal loop so that the command can return.
TEST_P(Dialogos, OpenModallyAfterTheRightV) {
    const CasoDialogo& c = GetParam();
    // "Copiar tablas" has an empty option, so it is opened without any grant.
    if (*c.opcion)
        grant(sesion().usuarioactual, c.opcion, "V");
    abreVentana();
    // The table does not store the menu: "Copiar tablas" is under "Utilidades" and the other two
    // are under "Ficheros".
    const QString menu = QString(c.item) == "Copiar tablas" ? "Utilidades" : "Ficheros";
    for (const auto& camino : std::initializer_list<std::function<void()>>{
             [&] { item(menu, c.item)->trigger(); }, [&] { pulsa(boton(c.tag, c.boton)); }}) {
        // Fresh for each way, so the toolbar cannot pass on the strength of the menu's dialog.
        bool abierto = false;
        // Must be queued before the command runs, since the command blocks while the dialog is
        // open. Capturing by reference holds because the handler runs before camino() returns.
        alAbrirModal([&](QWidget* modal) {
            abierto = c.esSuDialogo(modal);
            // Checked while the dialog is up, because the parameters are expected to be in edit
            // mode only as part of opening it.
            if (QString(c.item) == "Parametros") {
                EXPECT_TRUE(dm1()->dataset("params").isEditing());
            }
            // Dialogs of this family are left through their own cancel button, as a user would do
            // it.
            if (auto* dialog = qobject_cast<TWndDatos*>(modal))
                QTest::mouseClick(dialog->cancelar(), Qt::LeftButton);
            // Covers the dialogs without that button. One left open would keep its modal loop
            // running and the test would never end.
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
        camino();
        EXPECT_TRUE(abierto) << c.item;
    }
}

INSTANTIATE_TEST_SUITE_P(
    VentanaPrincipal, Dialogos,
    testing::Values(CasoDialogo{"Parametros", "Parametros", 1130, "Parametros",
                                [](QWidget* w) { return qobject_cast<Tempresadlg1*>(w) != nullptr; }},
                    CasoDialogo{"Configuración adicional", "C.Adicional", 1150, "Configuracion adicional",
                                [](QWidget* w) { return qobject_cast<Tdlgmcfg*>(w) != nullptr; }},
                    CasoDialogo{"Copiar tablas", "Copiar tablas", 0, "",
                                [](QWidget* w) { return qobject_cast<Tdlgcopiar*>(w) != nullptr; }}));

// The window is built before the opener is registered, so the button can be enabled only if the
// commands are worked out again on showing.
TEST_F(VentanaPrincipal, WindowsRegisteredAfterTheWindowWasBuiltAreEnabledWhenItShows) {
    // abreVentana() does not serve here: it builds and shows in one step, leaving no room for the
    // registration in between.
    ventana = std::make_unique<Twndprincipal>();
    registraFalsas({"Tbrwprof"});
    ventana->show();
    EXPECT_TRUE(boton(1020, "Profesores")->isEnabled());
}

TEST_F(VentanaPrincipal, F1OpensThePesetaConverter) {
    registraFalsas({"Tfeuro"});
    abreVentana();
    ventana->activateWindow();
    // QApplication has a focus widget only while one of its windows is active, so the focus and
    // the key must wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    ventana->area()->setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // value(0) returns an empty Apertura when nothing was opened, so the test fails on the
    // comparison instead of on the index.
    EXPECT_EQ(abiertas.value(0).clase, "Tfeuro");
}

// F1 reaches the converter from a modal dialog too, as the desktop delivers the key: to the
// field that has the focus, or to the dialog itself when none has it.
TEST_F(VentanaPrincipal, F1InsideAModalDialogOpensThePesetaConverter) {
    registraFalsas({"Tfeuro"});
    abreVentana();
    // The first round has a field that can take the focus; the second has only a label, which
    // takes none by default.
    for (const bool conCampo : {true, false}) {
        abiertas.clear();
        // Lives for one round only, so it is destroyed before the main window that is its parent.
        QDialog dialogo(ventana.get());
        auto* layout = new QVBoxLayout(&dialogo);
        layout->addWidget(new QLabel("Espere", &dialogo));
        if (conCampo)
            layout->addWidget(new QLineEdit(&dialogo));
        QWidget* foco = nullptr;
        // Runs inside dialogo.exec(), so activating, pressing the key and rejecting all happen
        // while the dialog is modal.
        alAbrirModal([&](QWidget* modal) {
            modal->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
            // Noted before the key is sent, because the converter or the closing could move the
            // focus. It is checked after exec() to prove that each round really tested its own
            // case.
            foco = QApplication::focusWidget();
            // The key goes to the native window, not to a chosen widget, so Qt itself decides who
            // receives it. Sending it to a widget would skip that choice, and with no focus there
            // would be no widget to send it to.
            QTest::keyClick(modal->windowHandle(), Qt::Key_F1);
            static_cast<QDialog*>(modal)->reject();
        });
        dialogo.exec();
        EXPECT_EQ(foco != nullptr, conCampo);
        // The title is still "anterior", so the converter opens without setting an option of its
        // own. One entry also means that a single key press opens it just once.
        EXPECT_EQ(abiertas, QList<Apertura>({{"Tfeuro", "anterior"}})) << (conCampo ? "con campo" : "sin foco");
    }
}

} // namespace
