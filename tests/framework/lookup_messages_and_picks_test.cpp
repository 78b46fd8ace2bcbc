// Code-lookup edits with their own message or refusing the empty code, and windows registered
// for picking.

#include "framework/code_lookup.h"
#include "framework/window_registry.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"

#include <QLineEdit>

namespace {

// One numeric code, 4, and one text code, P1, are enough to give each kind of lookup a known and
// an unknown case.
class LookupOptions : public CourseFixture {
protected:
    void SetUp() override {
        guiApplication();
        CourseFixture::SetUp();
        add(dm1()->dataset("grupos"), {{"Codigo", 4}, {"Nombre", "TARDE"}});
        add(dm1()->dataset("prea"), {{"Codigo", "P1"}, {"Nombre", "GENERAL"}});
    }
};

// Groups pass 0 and 000, which both read as the number 0, though no group 0 was added. Prices get
// no message of their own, so theirs is built from the entity name: "Precio" gives "Precio no
// válido".
TEST_F(LookupOptions, TheMessageAndWhetherAnEmptyCodePasses) {
    struct Caso {
        const char* nombre;
        bool esGrupo; // a group (numeric, own message) or a price list (text, empty refused)
        const char* texto;
        const char* mensaje; // "" when the code passes
    };
    const Caso casos[] = {
        {"grupo desconocido", true, "9", "Grupo no válida"},
        {"grupo 0", true, "0", ""},
        {"grupo 000", true, "000", ""},
        {"grupo no numérico", true, "X", "Grupo no válida"}, // not a number, so not 0 either
        {"grupo conocido", true, "4", ""},
        {"precio vacío", false, "", "Precio no válido"},
        {"precio desconocido", false, "P7", "Precio no válido"},
        {"precio conocido", false, "P1", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QLineEdit edit;
        // The field is asked for as "codigo" though the records were added with "Codigo", so field
        // names have to match whatever their case.
        CodeLookup lookup(&edit, {&dm1()->dataset(caso.esGrupo ? "grupos" : "prea"), caso.esGrupo ? "Grupo" : "Precio",
                                  "codigo", caso.esGrupo, {}});
        if (caso.esGrupo)
            lookup.setMessage("Grupo no válida");
        else
            lookup.setRefusesEmpty(true);
        edit.setText(QString::fromLatin1(caso.texto));
        // Messages pile up from row to row, since the service lasts for the whole test; the count
        // taken before check() lets mid() pick out this row's.
        const qsizetype antes = user.service.messages().size();
        EXPECT_EQ(lookup.check(), !*caso.mensaje);
        const QList<MessageRequest> nuevos = user.service.messages().mid(antes);
        if (*caso.mensaje) {
            ASSERT_EQ(nuevos.size(), 1);
            EXPECT_EQ(nuevos[0].text, QString::fromUtf8(caso.mensaje));
        } else {
            EXPECT_TRUE(nuevos.isEmpty());
        }
    }
}

// The same name takes a plain opener and a pick opener, and neither may replace the other.
TEST(WindowRegistry, PickOpenersAreKeptApartFromPlainOnes) {
    // The registry outlasts a test, so earlier registrations are dropped first.
    ventanas::olvidaTodas();
    QStringList abiertas;
    ventanas::registra("Tbrwgrupos", [&] { abiertas << "ventana"; });
    ventanas::registraSeleccion("Tbrwgrupos", [&] { abiertas << "seleccion"; });
    EXPECT_TRUE(ventanas::abreSeleccion("Tbrwgrupos"));
    EXPECT_TRUE(ventanas::abre("Tbrwgrupos"));
    EXPECT_FALSE(ventanas::abreSeleccion("Tbrwalum"));
    EXPECT_EQ(abiertas, (QStringList{"seleccion", "ventana"}));
    EXPECT_TRUE(ventanas::seleccionRegistrada("Tbrwgrupos"));
    // This also lets go of the lambdas, which hold the local abiertas by reference and mustn't be
    // called once the test has ended.
    ventanas::olvidaTodas();
    EXPECT_FALSE(ventanas::seleccionRegistrada("Tbrwgrupos"));
    EXPECT_FALSE(ventanas::abreSeleccion("Tbrwgrupos"));
}

} // namespace
