// Copying master tables from one course's database to another's, without windows.

#include "shell/copiar_tablas.h"
#include "shell/dos_cursos_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

using CopiarTablas = DosCursos;

// The names come in the order of gruposCopia(), which the test of the notices relies on.
QStringList todasLasTablas() {
    QStringList tablas;
    for (const GrupoCopia &grupo : gruposCopia())
        tablas << grupo.tabla;
    return tablas;
}

TEST_F(CopiarTablas, OnlyTheChosenTableIsReplaced) {
    // Gives the origin a row that was not chosen for copying, so that the empty PARAMS.DB checked
    // below means something.
    add(dm1()->dataset("params"), {{"NOMBRE", "ACADEMIA ORIGEN"}});
    CopiaTablas().copiaEntreCursos("2014", "2015", {"alumnos"});

    // The destination's own student, 00009, is gone: the copy replaces the rows and does not add
    // to them.
    EXPECT_EQ(valores(*destino, "alumnos.db", "Codigo"), (QStringList{"00001", "00002"}));
    EXPECT_EQ(valores(*destino, "alumnos.db", "Nombre"), (QStringList{"ANA", "LUIS"}));
    // A table that was not chosen keeps the destination's own row.
    EXPECT_EQ(valores(*destino, "proveedo.DB", "NOMBRE"), QStringList{"PAPELERIA DESTINO"});
    EXPECT_EQ(valores(*destino, "PARAMS.DB", "NOMBRE"), QStringList{});
    EXPECT_EQ(valores(*destino, "profeso.DB", "NOMBRE"), QStringList{});
}

TEST_F(CopiarTablas, TheWindowHearsOfEachTableBeforeAndAfterItInTheGroupsOrder) {
    QStringList avisos;
    CopiaTablas copiador;
    // Both callbacks write to one list, so a notice out of turn would show in the comparison.
    copiador.alEmpezar = [&](const QString &tabla) { avisos << "empieza " + tabla; };
    copiador.alTerminar = [&](const QString &tabla) { avisos << "termina " + tabla; };
    copiador.copiaEntreCursos("2014", "2015", todasLasTablas());

    QStringList esperados;
    for (const QString &tabla : todasLasTablas())
        esperados << "empieza " + tabla << "termina " + tabla;
    EXPECT_EQ(avisos, esperados);
    EXPECT_EQ(valores(*destino, "proveedo.DB", "NOMBRE"), QStringList{"PAPELERIA ORIGEN"});
    EXPECT_EQ(valores(*destino, "precacti.db", "Nombre"), QStringList{"INGLES"});
}

TEST_F(CopiarTablas, AnOlderLayoutGetsTheFieldsBothHave) {
    QDir().mkpath(root.filePath("db2013"));
    auto antiguo = engine::Database::openFolder(root.filePath("db2013"));
    engine::TableDef profeso;
    profeso.name = "profeso";
    // This layout has a Retirado field that the copy finds no value for, and it must stay null
    // without making the copy fail.
    profeso.fields = {{"CODIGO", engine::FieldKind::Number, 0},
                      {"nombre", engine::FieldKind::Alpha, 35},
                      {"Retirado", engine::FieldKind::Alpha, 1}};
    antiguo->createTable(profeso);

    // This form takes two open databases, so the older one needs no course code.
    CopiaTablas().copia(session.database(kAliasCurso), *antiguo, {"profeso"});

    engine::Table copia(*antiguo, "profeso");
    copia.open();
    ASSERT_FALSE(copia.isEmpty());
    EXPECT_EQ(copia.field("CODIGO").asInteger(), 3);
    EXPECT_EQ(copia.field("nombre").asString(), "MARTA");
    EXPECT_TRUE(copia.field("Retirado").isNull());
}

// One way to make the copy fail: estropea spoils the destination beforehand, and motivo is the
// reason expected inside the message to the user.
struct Fallo {
    const char *nombre;
    std::function<void(engine::Database &)> estropea;
    QString motivo;
};

// Googletest finds this function through the namespace of Fallo, so it has to stay in the same
// one. Without it a failing case would be printed as raw bytes.
void PrintTo(const Fallo &fallo, std::ostream *out) {
    *out << fallo.nombre;
}

// DosCursos already brings the test base class, so only the parameter interface is added.
// TestWithParam would bring that base a second time.
class CopiarTablasConFallo : public DosCursos, public testing::WithParamInterface<Fallo> {};

TEST_P(CopiarTablasConFallo, LeavesTheDestinationAsItWas) {
    GetParam().estropea(*destino);
    QStringList terminadas;
    CopiaTablas copiador;
    copiador.alTerminar = [&](const QString &tabla) { terminadas << tabla; };
    try {
        copiador.copiaEntreCursos("2014", "2015", todasLasTablas());
        FAIL() << "the copy did not fail";
    } catch (const engine::DbError &error) {
        EXPECT_EQ(CopiaTablas::mensajeFallo("2015", error),
                  "No se han podido copiar las tablas a la empresa 2015:\n" + GetParam().motivo +
                      "\nLa empresa destino queda como estaba.");
    }
    EXPECT_TRUE(terminadas.contains("alumnos")); // it failed after copying students
    // Students had been copied by then, yet the old row is back, so the tables are copied as one
    // unit.
    EXPECT_EQ(valores(*destino, "alumnos.db", "Codigo"), QStringList{"00009"});
    EXPECT_EQ(valores(*destino, "proveedo.DB", "NOMBRE"), QStringList{"PAPELERIA DESTINO"});
}

// One case fails because a table is missing, the other while rows are being written. The names
// become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Fallos, CopiarTablasConFallo,
    testing::Values(Fallo{"TablaQueFalta", [](engine::Database &db) { db.dropTable("profeso"); },
                          "La empresa destino no tiene la tabla profeso"},
                    Fallo{"EscrituraRechazada",
                          [](engine::Database &db) {
                              // The trigger refuses each insert into precacti, with a text that
                              // must reach the user.
                              db.run("CREATE TRIGGER rechaza BEFORE INSERT ON precacti "
                                     "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
                          },
                          "disco lleno"}),
    [](const testing::TestParamInfo<Fallo> &info) { return std::string(info.param.nombre); });

TEST_F(CopiarTablas, AMissingDestinationIsReportedAndNotCreated) {
    EXPECT_THROW(CopiaTablas().copiaEntreCursos("2014", "2099", {"alumnos"}), engine::DbError);
    EXPECT_FALSE(QFileInfo::exists(root.filePath("db2099")));

    // A folder without its database.
    QDir().mkpath(root.filePath("db2099"));
    // The folder now exists, so the failure has to come from the missing file inside it.
    try {
        CopiaTablas().copiaEntreCursos("2014", "2099", {"alumnos"});
        ADD_FAILURE() << "copiado";
    } catch (const engine::DbError &e) {
        EXPECT_EQ(e.error().message.toStdString(),
                  ("No se puede abrir el curso 2099: el fichero " + root.filePath("db2099/datos.sqlite") +
                   " no existe o está vacío")
                      .toStdString());
    }
    // Opening a missing SQLite file can create it, so the folder must still be empty after the
    // refusal.
    EXPECT_EQ(QDir(root.filePath("db2099")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
