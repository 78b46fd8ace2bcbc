// The user list and the user dialog: copying a user, deleting one with its rights, adding the
// rights rows of new options, and how passwords are stored.

#include "shell/acceso_usuarios.h"
#include "shell/ui/brwusuarios.h"
#include "shell/ui/dlgusuarios.h"
#include "usuarios_fixture.h"

#include "framework/db_edit.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>

namespace {

// Works the user list and the user dialog with mouse clicks and typed keys, then checks the stored
// users and rights through tables opened apart from the windows. The base fixture supplies ADMIN,
// ANA and PEPE, and this one opens the list over them, moves to a user and presses toolbar
// buttons. Questions are answered from a queue, so an answer must be queued before the click that
// leads to it. The dialog is modal, so the code that fills it in is handed over first and runs
// while the click is still under way.
class ListaUsuarios : public UsuariosFixture {
protected:
    void SetUp() override {
        UsuariosFixture::SetUp();
        abrirbrowse<Tbrwusuarios>();
        lista = openers_detail::abierta<Tbrwusuarios>();
        ASSERT_NE(lista, nullptr);
    }
    void situaEn(const QString& nombre) {
        ASSERT_TRUE(lista->table()->locate("Usuario", nombre));
    }
    void pulsa(QAction* accion) {
        // Clicks the real button that the toolbar made for the action, so the button's own state
        // counts, which calling trigger() on the action would bypass. When the action opens a
        // modal window, this returns only after that window has closed.
        QTest::mouseClick(lista->tbopciones->widgetForAction(accion), Qt::LeftButton);
    }
    static QStringList nombres() {
        // A table of its own leaves the list's current row where it is and shows what was stored,
        // not what the window holds.
        engine::Table usuarios(kAliasComun, "usuarios.db");
        usuarios.open();
        QStringList list;
        for (usuarios.first(); !usuarios.eof(); usuarios.next())
            list << usuarios.field("Usuario").asString();
        return list;
    }
    static bool tieneDerechos(int usuario) {
        engine::Table derechos(kAliasComun, "derechos.DB");
        derechos.open();
        return derechos.locate("Usuario", usuario);
    }

    // Set by SetUp and not owned here; the base TearDown closes the windows of the MDI area.
    Tbrwusuarios* lista = nullptr;
};

TEST_F(ListaUsuarios, ShowsItsCaptionAndExtraButtons) {
    EXPECT_EQ(lista->windowTitle(), "Gestión de usuarios");
    EXPECT_EQ(lista->copiar->toolTip(), "Copiar usuario");
    EXPECT_EQ(lista->definir->toolTip(), "Definir derechos");
    EXPECT_EQ(lista->bactualizar->toolTip(), "Actualizar opciones");
}

TEST_F(ListaUsuarios, ACopyHasTheSamePasswordAndRightsUnderAnUpperCaseCutName) {
    situaEn("ANA");
    // The spaces around the name are dropped, the rest is put in upper case and cut to 15
    // characters: "luis fernandezgarcia" becomes "LUIS FERNANDEZG".
    user.service.queuePromptAnswer({true, "  luis fernandezgarcia "});
    pulsa(lista->copiar);
    ASSERT_FALSE(user.service.prompts().isEmpty());
    EXPECT_EQ(user.service.prompts().last().caption, "Copia de usuario");
    EXPECT_EQ(user.service.prompts().last().label, "Nuevo nombre de usuario");

    // A name that is not found gives code 0, so 0 here means that no copy was made.
    const int luis = codigo("LUIS FERNANDEZG");
    ASSERT_NE(luis, 0) << nombres().join(",").toStdString();
    EXPECT_EQ(lista->table()->field("Usuario").asString(), "LUIS FERNANDEZG");
    EXPECT_EQ(claveGuardada("LUIS FERNANDEZG"), claveGuardada("ANA"));
    for (const QString opcion : {"Alumnos", "Profesores"})
        EXPECT_EQ(letras(luis, opcion), letras(ana, opcion)) << opcion.toStdString();

    // Widening the copy's rights shows that it has rows of its own. ANA keeps V and F, the first
    // and fourth letters in the order V M B F E I, hence "SNNSNN".
    grant(luis, "Alumnos", "VMFBEI");
    EXPECT_EQ(letras(luis, "Alumnos"), "SSSSSS");
    EXPECT_EQ(letras(ana, "Alumnos"), "SNNSNN");
}

TEST_F(ListaUsuarios, ACopyUnderAnExistingNameIsRefused) {
    situaEn("PEPE");
    const QStringList antes = nombres();
    // Typed in lower case, so it clashes with ANA only once it has been put in upper case.
    user.service.queuePromptAnswer({true, "ana"});
    pulsa(lista->copiar);
    EXPECT_EQ(textos(), QStringList{"Ese usuario ya existe"});
    EXPECT_EQ(nombres(), antes);
}

TEST_F(ListaUsuarios, DeletingAUserDeletesItsRights) {
    situaEn("ANA");
    user.service.queueAnswer(MessageButton::Yes);
    pulsa(lista->borrar);
    EXPECT_FALSE(nombres().contains("ANA"));
    EXPECT_FALSE(tieneDerechos(ana));
    EXPECT_TRUE(tieneDerechos(admin));
    EXPECT_EQ(letras(admin, "Alumnos"), "SSSSSS");
}

TEST_F(ListaUsuarios, AdminCannotBeDeleted) {
    situaEn("ADMIN");
    // The Yes would let a deletion through if the list asked for it. Only the refusal is shown, so
    // that question is never reached.
    user.service.queueAnswer(MessageButton::Yes);
    pulsa(lista->borrar);
    EXPECT_EQ(textos(), QStringList{"ADMIN no se puede borrar"});
    EXPECT_TRUE(nombres().contains("ADMIN"));
    EXPECT_TRUE(tieneDerechos(admin));
}

TEST_F(ListaUsuarios, UpdatingOptionsAddsEmptyRowsForTheMissingOnes) {
    add(dm3()->dataset("opciones"), {{"Opcion", 50}, {"Titulo", "Notas"}});
    pulsa(lista->bactualizar);
    for (int usuario : {admin, ana, pepe}) {
        // An empty text means that the row exists with blank letters; a missing row would give
        // "none". Blank letters grant nothing, as the next check shows.
        EXPECT_EQ(letras(usuario, "Notas"), "") << usuario;
        EXPECT_FALSE(consultaderecho(usuario, "Notas", "V")) << usuario;
    }
    // PEPE had no rights rows at all, so the update also adds those for the older options.
    EXPECT_EQ(letras(pepe, "Alumnos"), "");
    EXPECT_EQ(letras(admin, "Alumnos"), "SSSSSS"); // rows that were there stay as they were
    EXPECT_EQ(letras(ana, "Profesores"), "NNNNNN");
}

// The user dialog, opened by New or Edit of the list.
class FichaUsuario : public ListaUsuarios {
protected:
    // Opens the dialog with `abre` and runs `rellena` on it while it is open.
    void conFicha(QAction* abre, std::function<void(Tdlgusuarios&)> rellena) {
        // Proves that the dialog really opened; without it, checks inside an action that never ran
        // would pass unnoticed.
        bool vista = false;
        // Must be set up before the click below, which does not return until the dialog has
        // closed.
        alAbrirseModal([&vista, rellena](QWidget* modal) {
            auto* ficha = qobject_cast<Tdlgusuarios*>(modal);
            ASSERT_NE(ficha, nullptr);
            vista = true;
            EXPECT_EQ(ficha->windowTitle(), "Usuarios");
            rellena(*ficha);
            // A dialog left open would keep the click from returning. Cancelling after changes
            // asks a question, so tests that leave changes behind queue a Yes for this step.
            if (ficha->isVisible())
                ficha->cancelar()->click();
        });
        pulsa(abre);
        EXPECT_TRUE(vista);
    }
};

TEST_F(FichaUsuario, ANewUsersPasswordIsStoredAsAHashWithRightsAllDenied) {
    conFicha(lista->nuevo, [](Tdlgusuarios& ficha) {
        EXPECT_EQ(QApplication::focusWidget(), ficha.vnombre);
        QTest::keyClicks(ficha.vnombre, "juan");
        escribe(ficha.vclave, "clave1");
        ficha.aceptar()->click();
        EXPECT_FALSE(ficha.isVisible());
    });
    const QString guardada = claveGuardada("JUAN");
    EXPECT_TRUE(isPasswordHash(guardada));
    EXPECT_FALSE(guardada.contains("CLAVE1", Qt::CaseInsensitive));
    // The password typed as "clave1" is checked in upper case, because it is converted before
    // being hashed.
    EXPECT_TRUE(verifyPassword(guardada, "CLAVE1"));
    const int juan = codigo("JUAN");
    for (const QString opcion : {"Alumnos", "Profesores"})
        EXPECT_EQ(letras(juan, opcion), "NNNNNN") << opcion.toStdString();

    engine::Table usuarios(kAliasComun, "usuarios.db");
    usuarios.open();
    // The login's own check must accept the stored hash and return the same user code.
    const Identificacion entrada = compruebaClave(usuarios, "JUAN", "CLAVE1");
    EXPECT_EQ(entrada.resultado, ResultadoClave::Correcta);
    EXPECT_EQ(entrada.codigo, juan);
}

TEST_F(FichaUsuario, EditingAUserChangesOnlyThePasswordAndOnlyWhenTyped) {
    situaEn("ANA");
    const QString antes = claveGuardada("ANA");
    conFicha(lista->editar, [](Tdlgusuarios& ficha) {
        EXPECT_FALSE(ficha.vnombre->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), ficha.vclave);
        // Accepting with the password box untouched must keep the stored hash as it was.
        ficha.aceptar()->click();
    });
    EXPECT_EQ(claveGuardada("ANA"), antes);

    situaEn("ANA");
    conFicha(lista->editar, [](Tdlgusuarios& ficha) {
        QTest::keyClicks(ficha.vclave, "nueva");
        ficha.aceptar()->click();
    });
    EXPECT_TRUE(verifyPassword(claveGuardada("ANA"), "NUEVA"));
    EXPECT_FALSE(verifyPassword(claveGuardada("ANA"), kClaveAna));
    EXPECT_EQ(letras(ana, "Alumnos"), "SNNSNN");
}

TEST_F(FichaUsuario, ANewUserUnderAnExistingNameIsRefusedAndTheDialogStays) {
    const QStringList antes = nombres();
    conFicha(lista->nuevo, [this](Tdlgusuarios& ficha) {
        QTest::keyClicks(ficha.vnombre, "pepe");
        ficha.aceptar()->click();
        EXPECT_TRUE(ficha.isVisible());
        EXPECT_EQ(textos(), QStringList{"Ese usuario ya existe"});
        EXPECT_EQ(QApplication::focusWidget(), ficha.vnombre);
        // Used when conFicha() cancels the dialog that this test leaves open with a name typed in.
        user.service.queueAnswer(MessageButton::Yes); // "¿ Cancelar edición ?"
    });
    EXPECT_EQ(nombres(), antes);
}

TEST_F(FichaUsuario, CancellingAfterTypingOnlyAPasswordAsksFirst) {
    situaEn("ANA");
    const QString antes = claveGuardada("ANA");
    conFicha(lista->editar, [this](Tdlgusuarios& ficha) {
        QTest::keyClicks(ficha.vclave, "otra");
        // The No keeps the dialog open with its changes; the Yes queued at the end answers the
        // same question when conFicha() cancels again.
        user.service.queueAnswer(MessageButton::No);
        ficha.cancelar()->click();
        EXPECT_TRUE(ficha.isVisible());
        EXPECT_EQ(textos(), QStringList{"¿ Cancelar edición ?"});
        user.service.queueAnswer(MessageButton::Yes);
    });
    EXPECT_EQ(claveGuardada("ANA"), antes);
}

} // namespace
