// The rights grid of a user and the rights rule every window relies on.

#include "data/derechos.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "shell/ui/brwusuarios.h"
#include "shell/ui/dlgderechos.h"
#include "usuarios_fixture.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>

namespace {

// Runs each grid test inside the real modal window, reached from the user list as a user would
// reach it. The rows shown and the letters changed are read from the tables, so the tests check
// what was stored as well as what is displayed.
class RejillaDerechos : public UsuariosFixture {
protected:
    // Opens the rights grid of `nombre` from the user list and runs `prueba` on it while open.
    void conRejilla(const QString& nombre, std::function<void(Tdlgderechos&)> prueba) {
        abrirbrowse<Tbrwusuarios>();
        auto* lista = openers_detail::abierta<Tbrwusuarios>();
        ASSERT_NE(lista, nullptr);
        // The grid opens for the list's current row, so the user must be located before the button
        // is pressed.
        ASSERT_TRUE(lista->table()->locate("Usuario", nombre));
        // Set by the callback; without it, a grid that never opened would let the test pass with
        // none of its checks run.
        bool vista = false;
        // Registered before the click because the click returns only after the grid closes. The
        // callback holds a reference to a local, so it has to run before this function ends.
        alAbrirseModal([&vista, prueba](QWidget* modal) {
            auto* rejilla = qobject_cast<Tdlgderechos*>(modal);
            ASSERT_NE(rejilla, nullptr);
            vista = true;
            prueba(*rejilla);
            rejilla->reject();
        });
        QTest::mouseClick(lista->tbopciones->widgetForAction(lista->definir), Qt::LeftButton);
        EXPECT_TRUE(vista);
        // The "derechos" table is shared, so the range that limits it to one user must be gone
        // once the grid closes, or later readers would see only that user's rows.
        EXPECT_FALSE(dm3()->dataset("derechos").hasRange());
    }
    // The users whose rows the grid shows.
    static QSet<int> usuariosMostrados() {
        // Walks the same table the grid uses, so the grid's range decides which rows are met. Call
        // it while the grid is open; it moves the current row and puts it back on the first.
        engine::Table& derechos = dm3()->dataset("derechos");
        QSet<int> usuarios;
        for (derechos.first(); !derechos.eof(); derechos.next())
            usuarios << derechos.field("Usuario").asInteger();
        derechos.first();
        return usuarios;
    }
    // Titles must match exactly, spaces included, as in " Suprimir ". An unknown title records a
    // failure and gives an invalid index.
    static QModelIndex celda(Tdlgderechos& rejilla, int fila, const QString& titulo) {
        QAbstractItemModel* modelo = rejilla.DBGrid1->model();
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == titulo)
                return modelo->index(fila, c);
        ADD_FAILURE() << "no column " << titulo.toStdString();
        return {};
    }
};

TEST_F(RejillaDerechos, ShowsTheUsersRowsUnderTheirTitles) {
    conRejilla("ANA", [this](Tdlgderechos& rejilla) {
        EXPECT_EQ(rejilla.windowTitle(), "Derechos de usuarios");
        EXPECT_EQ(rejilla.vcodigo->text(), QString::number(ana));
        EXPECT_EQ(rejilla.vnombre->text(), "ANA");
        EXPECT_EQ(usuariosMostrados(), QSet<int>{ana});
        QStringList titulos;
        for (int c = 0; c < rejilla.DBGrid1->model()->columnCount(); ++c)
            titulos << rejilla.DBGrid1->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(titulos, (QStringList{"Opcion", "Titulo", "Ver rejila", "Modificar-Añadir", " Suprimir ", "Ver ficha ",
                                        "Especiales", "Imprimir"}));
        EXPECT_EQ(rejilla.activar->text(), "&Activar ");
        EXPECT_EQ(rejilla.desactivar->text(), "&Desactivar");
    });
}

TEST_F(RejillaDerechos, ActivarGrantsAndDesactivarRemovesEveryLetterOfTheUserOnly) {
    conRejilla("ANA", [this](Tdlgderechos& rejilla) {
        QTest::mouseClick(rejilla.activar, Qt::LeftButton);
        for (const QString opcion : {"Alumnos", "Profesores"})
            EXPECT_EQ(letras(ana, opcion), "SSSSSS") << opcion.toStdString();
        // The buttons go through all the user's rows, yet the grid must end up on its first one.
        EXPECT_EQ(dm3()->dataset("derechos").recNo(), 1);

        QTest::mouseClick(rejilla.desactivar, Qt::LeftButton);
        for (const QString opcion : {"Alumnos", "Profesores"})
            EXPECT_EQ(letras(ana, opcion), "NNNNNN") << opcion.toStdString();
        // The administrator's letters are untouched, so the change stayed within the rows of the
        // user shown.
        EXPECT_EQ(letras(admin, "Alumnos"), "SSSSSS");
    });
}

TEST_F(RejillaDerechos, SpaceOnALetterCellTogglesItBetweenSAndN) {
    conRejilla("ANA", [this](Tdlgderechos& rejilla) {
        const QModelIndex borrar = celda(rejilla, 0, " Suprimir ");
        // The option's title is read from column 1 of the same row, so the test does not depend on
        // which option comes first.
        const QString opcion = rejilla.DBGrid1->model()->index(0, 1).data().toString();
        // Letter 2 goes with " Suprimir ": after Opcion and Titulo, the letter columns begin with
        // "Ver rejila" (0) and "Modificar-Añadir" (1).
        ASSERT_EQ(letras(ana, opcion)[2], 'N');
        const QRect rect = rejilla.DBGrid1->visualRect(borrar);
        // The click only makes the cell current. If it toggled the letter too, the space that
        // follows would turn S back into N and the next check would fail.
        QTest::mouseClick(rejilla.DBGrid1->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::keyClick(rejilla.DBGrid1, Qt::Key_Space);
        EXPECT_EQ(letras(ana, opcion)[2], 'S');
        EXPECT_EQ(borrar.data(Qt::CheckStateRole).toInt(), Qt::Checked);
        QTest::keyClick(rejilla.DBGrid1, Qt::Key_Space);
        EXPECT_EQ(letras(ana, opcion)[2], 'N');
    });
}

// One row of the rule's truth table, with the option and the user's row given as plain flags so
// that no table is needed.
struct CasoRegla {
    const char* titulo;
    bool opcionExiste;
    bool filaExiste;
    const char* valor;
    bool concedido;
};

TEST(ReglaDerechos, DerechoConcedido) {
    // "Usuarios" passes even with an N or with no rows. Other titles need the option, the user's
    // row and exactly a capital S; losing any one of them refuses the right.
    const CasoRegla casos[] = {
        {"Usuarios", false, false, "", true}, // the user list always passes
        {"Usuarios", true, true, "N", true},
        {"Alumnos", true, true, "S", true},
        {"Alumnos", true, true, "s", false},
        {"Alumnos", true, true, "N", false},
        {"Alumnos", true, true, "", false},
        {"Alumnos", true, false, "S", false},
        {"Alumnos", false, true, "S", false},
        {"usuarios", false, false, "S", false}, // the title compares exactly
    };
    for (const CasoRegla& c : casos)
        EXPECT_EQ(derechoConcedido(c.titulo, c.opcionExiste, c.filaExiste, c.valor), c.concedido)
            << c.titulo << " " << c.opcionExiste << c.filaExiste << " '" << c.valor << "'";
}

// The same rule asked through the real tables, so a case names a user, an option title and the
// letter column to look at.
struct CasoConsulta {
    const char* usuario;
    const char* titulo;
    const char* letra;
    bool concedido;
};

TEST_F(RejillaDerechos, ConsultaderechoOverTheTables) {
    engine::Table& derechos = dm3()->dataset("derechos");
    // Rows in "derechos" hold the option's code and not its title, so the code is looked up first.
    const QVariant profesores = dm3()->dataset("opciones").lookup({"Titulo"}, {"Profesores"}, "Opcion");
    ASSERT_TRUE(derechos.locate({"Usuario", "Opcion"}, {ana, profesores}));
    derechos.edit();
    // A lower-case letter is stored on purpose to show that the exact comparison also holds for
    // values read from the table.
    derechos.field("V").setValue("s");
    derechos.post();

    // An option missing from the tables is refused even to ADMIN, while "Usuarios" is granted to
    // PEPE, who has no row for Alumnos.
    const CasoConsulta casos[] = {
        {"ADMIN", "Alumnos", "B", true},   {"ANA", "Alumnos", "V", true},     {"ANA", "Alumnos", "B", false},
        {"ANA", "Profesores", "V", false}, // lower-case "s" does not grant
        {"ADMIN", "Inexistente", "V", false}, {"ANA", "Inexistente", "V", false},
        {"PEPE", "Alumnos", "V", false},   // no row for the option
        {"PEPE", "Usuarios", "V", true},   {"ADMIN", "Usuarios", "B", true},
    };
    for (const CasoConsulta& c : casos)
        EXPECT_EQ(consultaderecho(codigo(c.usuario), c.titulo, c.letra), c.concedido)
            << c.usuario << " " << c.titulo << " " << c.letra;
}

} // namespace
