// The login and the gate to user management: outcomes, the name check on leaving the user
// edit, passwords kept in clear by older data, and the gate that lets only ADMIN in.

#include "framework/key_conventions.h"
#include "shell/ui/brwusuarios.h"
#include "shell/ui/dlgacceso.h"
#include "shell/ui/dlgacceso1.h"
#include "usuarios_fixture.h"

#include <QPushButton>

namespace {

// Shares one way of filling in the two dialogs, the program's login and the gate to user
// management, through their common type.
class Acceso : public UsuariosFixture {
protected:
    // The password first, then the name, then Aceptar: the name is checked once, by Aceptar.
    static void rellena(DialogoAcceso& dialogo, const QString& nombre, const QString& clave) {
        escribe(dialogo.clave, clave);
        escribe(dialogo.usuario, nombre);
        QTest::mouseClick(dialogo.entrar, Qt::LeftButton);
    }
    // Null while no user list is open, which is how the tests see that the gate kept someone out.
    Tbrwusuarios* lista() { return openers_detail::abierta<Tbrwusuarios>(); }
};

// One login attempt and all that it must leave behind: the window, the result, the message and the
// session's user.
struct CasoLogin {
    const char* nombre;
    const char* clave;
    bool abierto;                  // the dialog stays open
    Tdlgacceso::Resultado resultado;
    const char* mensaje;           // "" when none
    const char* usuarioActual;     // whose Codigo ends in usuarioactual ("" : unchanged)
};

// A wrong password closes the dialog and ends the program, but an unknown name leaves it open for
// another try. The result reads FinPrograma in that case too, since no login has succeeded yet.
const CasoLogin kCasosLogin[] = {
    {"ANA", "ANA1", false, Tdlgacceso::Resultado::Aceptado, "", "ANA"},
    {"ana", "ana1", false, Tdlgacceso::Resultado::Aceptado, "", "ANA"}, // both edits force upper case
    {"ANA", "ADMIN1", false, Tdlgacceso::Resultado::FinPrograma, " La clave introducida no es correcta ", ""},
    {"ANA", "", false, Tdlgacceso::Resultado::FinPrograma, " La clave introducida no es correcta ", ""},
    {"NADIE", "ANA1", true, Tdlgacceso::Resultado::FinPrograma, " Este usuario no existe ", ""},
};

TEST_F(Acceso, LoginOutcomes) {
    for (const CasoLogin& caso : kCasosLogin) {
        SCOPED_TRACE(std::string(caso.nombre) + "/" + caso.clave);
        // Drops the messages of the previous case, because the whole list is compared below.
        user.service = {};
        // A mark that a refused login must leave untouched; the cases without an expected user
        // compare with this -1.
        sesion().usuarioactual = -1;
        Tdlgacceso dialogo;
        muestra(&dialogo);
        rellena(dialogo, caso.nombre, caso.clave);
        EXPECT_EQ(dialogo.isVisible(), caso.abierto);
        EXPECT_EQ(dialogo.resultado(), caso.resultado);
        EXPECT_EQ(textos(), QString(caso.mensaje).isEmpty() ? QStringList() : QStringList{caso.mensaje});
        EXPECT_EQ(sesion().usuarioactual, QString(caso.usuarioActual).isEmpty() ? -1 : codigo(caso.usuarioActual));
        if (caso.abierto)
            EXPECT_EQ(QApplication::focusWidget(), dialogo.usuario);
    }
}

// abrirControlAcceso runs the dialog modally and returns its result, so what the user does is
// queued before each call. It covers a cancel, a wrong password and a correct login.
TEST_F(Acceso, TheMainProgramIsToldToEndOnCancelAndOnAWrongPassword) {
    alAbrirseModal([](QWidget* modal) { static_cast<Tdlgacceso*>(modal)->cancelar->click(); });
    EXPECT_EQ(abrirControlAcceso(), Tdlgacceso::Resultado::FinPrograma);

    alAbrirseModal([](QWidget* modal) {
        auto* dialogo = static_cast<Tdlgacceso*>(modal);
        rellena(*dialogo, "ADMIN", "OTRA");
    });
    EXPECT_EQ(abrirControlAcceso(), Tdlgacceso::Resultado::FinPrograma);

    alAbrirseModal([](QWidget* modal) {
        auto* dialogo = static_cast<Tdlgacceso*>(modal);
        rellena(*dialogo, "ADMIN", kClaveAdmin);
    });
    // Cleared so that the check after the login sees the value that this login stored.
    sesion().usuarioactual = 0;
    EXPECT_EQ(abrirControlAcceso(), Tdlgacceso::Resultado::Aceptado);
    EXPECT_EQ(sesion().usuarioactual, admin);
}

// Leaves the user edit with Tab three times: with an unknown name, empty, and with a known one.
// Only the last moves the focus to the password.
TEST_F(Acceso, LeavingTheUserEditChecksTheName) {
    Tdlgacceso dialogo;
    muestra(&dialogo);
    EXPECT_EQ(dialogo.usuario->text(), "ADMIN");

    escribe(dialogo.usuario, "nadie");
    QTest::keyClick(dialogo.usuario, Qt::Key_Tab);
    EXPECT_EQ(textos(), QStringList{" Este usuario no existe "});
    EXPECT_EQ(QApplication::focusWidget(), dialogo.usuario);

    dialogo.usuario->clear();
    QTest::keyClick(dialogo.usuario, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialogo.usuario); // empty: the focus stays, silently
    // Still the single message from the first attempt: an empty name adds none.
    EXPECT_EQ(textos(), QStringList{" Este usuario no existe "});

    QTest::keyClicks(dialogo.usuario, "ana");
    QTest::keyClick(dialogo.usuario, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialogo.clave);
    EXPECT_EQ(dialogo.usuario->text(), "ANA");
}

TEST_F(Acceso, TheNameAndThePasswordEachLeftWithEnterLogIn) {
    // Installed before the keys are sent, as this test relies on Enter to leave an edit. The other
    // tests use Tab or the button.
    KeyConventions::install();
    Tdlgacceso dialogo;
    muestra(&dialogo);
    escribe(dialogo.usuario, "ana");
    QTest::keyClick(dialogo.usuario, Qt::Key_Return);
    // The password keys are sent to this edit next, so the test stops here if the first Enter did
    // not reach it.
    ASSERT_EQ(QApplication::focusWidget(), dialogo.clave);
    QTest::keyClicks(dialogo.clave, "ana1");
    QTest::keyClick(dialogo.clave, Qt::Key_Return);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.resultado(), Tdlgacceso::Resultado::Aceptado);
    EXPECT_EQ(sesion().usuarioactual, ana);
    EXPECT_TRUE(textos().isEmpty());
}

// Ten characters are typed and the last two are dropped: "secreto123" becomes "SECRETO1".
TEST_F(Acceso, ThePasswordEditTakesUpperCaseAndEightCharactersShownAsStars) {
    Tdlgacceso dialogo;
    muestra(&dialogo);
    escribe(dialogo.clave, "secreto123");
    EXPECT_EQ(dialogo.clave->text(), "SECRETO1");
    EXPECT_EQ(dialogo.clave->echoMode(), QLineEdit::Password);
}

TEST_F(Acceso, APasswordStillInClearIsAcceptedAndStoredAgainAsAHash) {
    // The starting point of the test: if the stored value were already a hash, the change checked
    // below would prove nothing.
    ASSERT_EQ(claveGuardada("PEPE"), "PEPE");
    Tdlgacceso dialogo;
    muestra(&dialogo);
    rellena(dialogo, "PEPE", "PEPE");
    EXPECT_EQ(dialogo.resultado(), Tdlgacceso::Resultado::Aceptado);
    EXPECT_EQ(sesion().usuarioactual, pepe);
    // Read again after the login, which must have replaced the stored value. The hash has to
    // accept the whole password and reject one that is a letter short.
    const QString guardada = claveGuardada("PEPE");
    EXPECT_TRUE(isPasswordHash(guardada));
    EXPECT_FALSE(guardada.contains("PEPE"));
    EXPECT_TRUE(verifyPassword(guardada, "PEPE"));
    EXPECT_FALSE(verifyPassword(guardada, "PEP"));
}

struct CasoPregunta {
    PromptAnswer respuesta;
    bool abreLaPuerta;
};

// The name is compared as typed: small letters or a space at the end are enough to be turned away,
// and so is a cancelled question, even with ADMIN written in it.
TEST_F(Acceso, OnlyTheExactNameAdminOpensTheGate) {
    const CasoPregunta casos[] = {
        {{true, "ADMIN"}, true},  {{true, "admin"}, false}, {{true, "ADMIN "}, false},
        {{true, "ANA"}, false},   {{false, "ADMIN"}, false},
    };
    for (const CasoPregunta& caso : casos) {
        SCOPED_TRACE(caso.respuesta.text.toStdString() + (caso.respuesta.accepted ? " accepted" : " cancelled"));
        user.service.queuePromptAnswer(caso.respuesta);
        bool abierta = false;
        // Notes whether the window that opened is the gate and closes it at once, so
        // abrirGestionUsuarios can return.
        alAbrirseModal([&abierta](QWidget* modal) {
            abierta = qobject_cast<Tdlgacceso1*>(modal) != nullptr;
            static_cast<QDialog*>(modal)->reject();
        });
        abrirGestionUsuarios();
        driver.reset(); // a gate that never opened leaves nothing to answer
        EXPECT_EQ(abierta, caso.abreLaPuerta);
        // Checked before last() is used, which needs a list that is not empty. The questions of
        // earlier cases are still there, so the last one belongs to this case.
        ASSERT_FALSE(user.service.prompts().isEmpty());
        EXPECT_EQ(user.service.prompts().last().caption, "Pumbrel 2014 - Acceso a gestión de usuarios.");
        EXPECT_EQ(user.service.prompts().last().label, "Nombre de usuario");
    }
}

struct CasoPuerta {
    const char* nombre;
    const char* clave;
    bool abreLaLista;
    const char* mensaje;
};

// Tries the gate with names and passwords crossed. A correct password is not enough when it
// belongs to someone else; only the first case may open the list.
TEST_F(Acceso, TheGateLetsInOnlyAdminWithAdminsPassword) {
    const CasoPuerta casos[] = {
        {"ADMIN", "ADMIN1", true, ""},
        {"ANA", "ANA1", false, "Clave no válida"}, // another user's own right password
        {"ADMIN", "ANA1", false, "Clave no válida"},
        {"PEPE", "PEPE", false, "Clave no válida"},
        {"NADIE", "ADMIN1", false, " Este usuario no existe "},
    };
    for (const CasoPuerta& caso : casos) {
        SCOPED_TRACE(std::string(caso.nombre) + "/" + caso.clave);
        user.service = {};
        sesion().opcionactual.clear();
        Tdlgacceso1 puerta;
        muestra(&puerta);
        rellena(puerta, caso.nombre, caso.clave);
        EXPECT_EQ(lista() != nullptr, caso.abreLaLista);
        // The gate closes exactly when the list opens; after a refusal it stays for another try.
        EXPECT_EQ(puerta.isVisible(), !caso.abreLaLista);
        EXPECT_EQ(textos(), QString(caso.mensaje).isEmpty() ? QStringList() : QStringList{caso.mensaje});
        if (caso.abreLaLista) {
            EXPECT_EQ(sesion().opcionactual, "Usuarios");
            EXPECT_EQ(lista()->windowTitle(), "Gestión de usuarios");
            // Closes the list before the next case, which expects to find none open.
            area->closeAllSubWindows();
        }
    }
}

// After the first and second wrong passwords the gate stays open with the focus on the password;
// the third closes it without opening the list.
TEST_F(Acceso, TheThirdWrongPasswordClosesTheGate) {
    Tdlgacceso1 puerta;
    muestra(&puerta);
    EXPECT_EQ(QApplication::focusWidget(), puerta.usuario);
    // Whether the gate is still visible after each attempt, in order.
    for (bool abierta : {true, true, false}) {
        rellena(puerta, "ADMIN", "MAL");
        EXPECT_EQ(puerta.isVisible(), abierta);
        if (abierta)
            EXPECT_EQ(QApplication::focusWidget(), puerta.clave);
    }
    EXPECT_EQ(lista(), nullptr);
}

} // namespace
