// The office's windows over a course of 100,000 students (the catalogue's tables, 2,000 receipts
// and 2,000 pending charges), driven offscreen as a person drives them:
//  - opening the course after login (the course data module and every dataset it opens);
//  - "Cobros pendientes": Ctrl+End from the first row, and Page Up from the end;
//  - "Alumnos" after F5 (name order): Ctrl+End from the first row, and Page Up from the end;
//  - "Cobros pendientes" again, with the student list left in name order.
// Each key is timed with the events it causes processed and the grid painted. Ctrl+End starts
// with the rows read so far forgotten, as after another desktop's change.

#include "academic/ui/brwalum.h"
#include "data/calc_rules.h"
#include "data/database_setup.h"
#include "data/modules.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "receipts/ui/brwpena.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The last student gets code "100000", the largest number that still fits the six digits
// studentCode pads to.
constexpr int kStudents = 100000;
constexpr int kCharges = 2000;

// Small generator with a fixed start state, so repeated runs of one build fill the tables with the
// same names and charges. Each draw advances the state: an added or removed draw in fill changes
// every value drawn after it.
struct SplitMix {
    quint64 state;
    quint64 next()
    {
        quint64 z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // n must be above zero. The remainder is taken on the unsigned 64-bit value before narrowing,
    // so the result lies in 0 to n - 1 and is never negative.
    int below(int n) { return static_cast<int>(next() % static_cast<quint64>(n)); }
};

// fill draws from this list with below(16) and from kGiven with below(10), so those bounds must
// follow the lengths. Two surnames and a given name make 16 * 16 * 10 = 2,560 names at most, so
// among 100,000 students many share a name and the name order is full of ties.
const char* const kSurnames[] = {"GARCÍA", "LÓPEZ", "MARTÍNEZ", "NÚÑEZ",  "PEÑA",   "ORDÓÑEZ", "CHAVES", "SÁNCHEZ",
                                 "GÓMEZ",  "MUÑOZ", "ÁLVAREZ",  "ROMERO", "DÍAZ",   "TORRES",  "IBÁÑEZ", "RUIZ"};
const char* const kGiven[] = {"ANA", "LUIS", "BEGOÑA", "ÍÑIGO", "MARÍA", "JOSÉ", "CARMEN", "PEDRO", "NURIA", "ÁLVARO"};

// Row index 0 gives "000001" and 99999 gives "100000". The zeros make text order agree with
// numeric order.
QString studentCode(int i) { return QString::number(i + 1).rightJustified(6, QLatin1Char('0')); }

// One prepared INSERT of some fields of a table; values are bound as the engine stores them.
class Inserter {
public:
    // Looks up each field in the table definition and keeps its kind in the order given, which is
    // also the order of the question marks. An unknown field ends the program, so a misspelt name
    // can't leave a column unfilled.
    Inserter(engine::Database& db, const QString& table, const QStringList& fields)
        : m_def(db.tableDef(table)), m_query(db.connection())
    {
        QStringList columns, marks;
        for (const QString& f : fields) {
            const int i = m_def.fieldIndex(f);
            if (i < 0)
                qFatal("no field %s in %s", qPrintable(f), qPrintable(table));
            m_kinds << m_def.fields[i].kind;
            columns << db.backend().columnName(m_def.fields[i].name);
            marks << QStringLiteral("?");
        }
        m_query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(engine::quoteName(engine::tableKey(table)), columns.join(", "), marks.join(", ")));
    }
    // Takes one value per field, in the constructor's order, since m_kinds is indexed by the
    // value's position. A failed insert ends the program, so no benchmark runs on partly filled
    // tables.
    void add(const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, engine::toStorage(m_kinds[i], values[i]));
        if (!m_query.exec())
            qFatal("insert: %s", qPrintable(m_query.lastError().text()));
    }

private:
    engine::TableDef m_def;
    QVector<engine::FieldKind> m_kinds;
    QSqlQuery m_query;
};

// The folder is declared before the session because the session's ini path is built from it.
// Destruction runs the other way, so the session goes before the folder is deleted.
struct Course {
    QTemporaryDir dir;
    engine::Session session{dir.filePath("motor.ini")};

    Course()
    {
        qputenv("PUMBREL_CONFIG_DIR", dir.filePath("config").toUtf8());
        // The first element spells out std::pair because the nested braces of the other two can't
        // be deduced on their own. Each folder is made before its alias is set, and every alias is
        // set before its database is asked for below.
        for (const auto& [alias, folder] : {std::pair{kAliasComun, "db"}, {kAliasCurso, "db2014"}, {kAliasTrabajo, "tmp"}}) {
            QDir(dir.path()).mkpath(folder);
            session.setAlias(alias, {QStringLiteral("PATH=") + dir.filePath(folder)}, false);
        }
        QDir(dir.path()).mkpath("config");
        engine::Session::setCurrent(&session);
        createSharedDatabase(session.database(kAliasComun));
        createCourseDatabase(session.database(kAliasCurso));
        createWorkDatabase(session.database(kAliasTrabajo));
        fill(session.database(kAliasCurso));
        registerCalcRules();
    }

    // Fills the lookup tables first, then the students, then the charges, whose names come from
    // the students already made. One transaction covers it all, so there is a single commit
    // instead of one per row.
    static void fill(engine::Database& db)
    {
        SplitMix random{2024};
        engine::TransactionGuard guard(db);
        Inserter(db, "PARAMS.DB", {"NOMBRE", "Reciboa", "Recibo"}).add({"ACADEMIA", 0, 0});
        // Teachers 1 to 10 match the 1 + i % 10 used for activities and students.
        Inserter prof(db, "profeso.DB", {"CODIGO", "NOMBRE"});
        for (int i = 1; i <= 10; ++i)
            prof.add({i, QStringLiteral("PROFESOR %1").arg(i)});
        Inserter banks(db, "bancosb.DB", {"Entidad", "Nombre"});
        for (const char* bank : {"0049", "2100", "0182", "0081", "2038"})
            banks.add({bank, QStringLiteral("BANCO %1").arg(QLatin1String(bank))});
        Inserter prices(db, "precacti.db", {"Codigo", "Nombre", "Pe1", "Pe2", "Pd1"});
        for (int i = 1; i <= 5; ++i)
            prices.add({QStringLiteral("P%1").arg(i), QStringLiteral("TARIFA %1").arg(i), 20 + i, 35 + i, 5 + i});
        // Activity 1 is A01 with teacher 2 and price P2; activity 20 is A20 with teacher 1 and
        // price P1. Each code used here exists in the tables filled above.
        Inserter activities(db, "actividades.db", {"Codigo", "Nombre", "Prof", "Precio"});
        for (int i = 1; i <= 20; ++i)
            activities.add({QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("ACTIVIDAD %1").arg(i),
                            1 + i % 10, QStringLiteral("P%1").arg(1 + i % 5)});

        // The same five codes as the bank rows above, so each student's bank is found.
        static const char* const banksOf[] = {"0049", "2100", "0182", "0081", "2038"};
        Inserter students(db, "alumnos.db",
                          {"Codigo", "Nombre", "DOMICILIO", "CPOSTAL", "POBLACION", "TELEFONO", "EMAIL", "Fecnac",
                           "Activo", "Eb", "Diario", "Pc", "Acti1", "Acti2", "Acti3", "Prof", "Entidadn", "ENTIDAD",
                           "OFICINA", "DC", "CCC", "NB", "Sc", "Cuotaampa"});
        QStringList names;
        for (int i = 0; i < kStudents; ++i) {
            const QString name = QStringLiteral("%1 %2, %3")
                                     .arg(QString::fromUtf8(kSurnames[random.below(16)]),
                                          QString::fromUtf8(kSurnames[random.below(16)]),
                                          QString::fromUtf8(kGiven[random.below(10)]));
            names << name;
            const QString bank = QLatin1String(banksOf[i % 5]);
            // For i = 25 this gives code 000026, activities A06 and A02, teacher 6 and payment
            // "B". The second activity moves on once every 20 students, so pairs repeat only after
            // 400. Days stop at 28, which makes the birth date valid in every month.
            students.add({studentCode(i), name, QStringLiteral("CALLE MAYOR %1").arg(i % 300), "28001", "MADRID",
                          "910000000", "alumno@example.com", QDate(2005 + i % 12, 1 + i % 12, 1 + i % 28), "S",
                          i % 3 ? "B" : "E", "M", 1, QStringLiteral("A%1").arg(1 + i % 20, 2, 10, QLatin1Char('0')),
                          QStringLiteral("A%1").arg(1 + (i / 20) % 20, 2, 10, QLatin1Char('0')), QVariant(),
                          1 + i % 10, bank, bank, "0800", "12", QString::number(1000000000 + i), "BANCO", "S", 12.5});
        }
        const QStringList charge = {"Cliente", "Nomcli", "Fechafra", "Vto", "Serie", "Factura", "Total",
                                    "Pendiente", "Eb", "Diario", "Descripcion"};
        Inserter receipts(db, "recibos.db", charge + QStringList{"Autonum"});
        Inserter pending(db, "pendientea.DB", charge + QStringList{"Autonum"});
        for (int i = 0; i < kCharges; ++i) {
            // The student is drawn anew for each table, so receipt and pending charge i share
            // number, date and amount but usually not the student. The same index picks code and
            // name, which keeps the two consistent.
            for (Inserter* table : {&receipts, &pending}) {
                const int student = random.below(kStudents);
                const QDate day(2024, 1 + i % 12, 1);
                table->add({studentCode(student), names[student], day, day.addDays(10), i % 3 ? "A" : "B", i + 1,
                            45.5, 45.5, i % 3 ? "B" : "E", "M", QStringLiteral("N/Recibo:%1 CUOTA").arg(i + 1), i + 1});
            }
        }
        guard.commit();
        // Runs after the commit, so the planner statistics describe the filled tables.
        db.run(QStringLiteral("ANALYZE")).finish();
    }
};

// The first call builds and fills the course; later benchmarks share it. The data module is made
// after the course, which sets the current session and aliases, and is made again if it was freed
// in between.
Course& course()
{
    static Course c;
    if (!dm1())
        createCourseModule();
    return c;
}

void forgetRows() { engine::Database::noteWrite(); }

// keyClick delivers press and release straight to the widget, but posted work such as repaints
// waits for the event loop. Without processEvents that work would fall outside the measured time.
void key(QWidget* widget, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, k, modifiers);
    QApplication::processEvents(); // the grid paints the rows it now shows
}

// Only the creation is timed. The course() call ensures there is a module for the first free, and
// each iteration ends with a module in place for the benchmarks that follow.
void BM_OpenCourse(benchmark::State& state)
{
    course();
    for (auto _ : state) {
        state.PauseTiming();
        freeCourseModule();
        state.ResumeTiming();
        createCourseModule();
    }
}
BENCHMARK(BM_OpenCourse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Opens a window of a fixed size and processes its first events here, before the benchmark loop,
// so opening isn't part of the key timings. Window needs a DBGrid1 member and a constructor taking
// OpcionesVentana.
template <typename Window>
struct Shown {
    Window window{OpcionesVentana{}};
    Shown()
    {
        window.resize(900, 600);
        window.show();
        QApplication::processEvents();
        window.DBGrid1->setFocus();
    }
};

void ctrlEnd(benchmark::State& state, QWidget* grid)
{
    for (auto _ : state) {
        state.PauseTiming();
        key(grid, Qt::Key_Home, Qt::ControlModifier);
        // Comes after Ctrl+Home: forgetting first would let that untimed key read rows again, and
        // Ctrl+End would no longer start cold.
        forgetRows();
        state.ResumeTiming();
        key(grid, Qt::Key_End, Qt::ControlModifier);
    }
}

// `rows` must be the dataset the grid moves, since its record number tells when the top is
// reached. There the cursor goes back to the end with the clock stopped; otherwise further Page
// Ups would time a key that has nowhere to go.
void pageUp(benchmark::State& state, QWidget* grid, engine::Cursor& rows)
{
    key(grid, Qt::Key_End, Qt::ControlModifier);
    for (auto _ : state) {
        if (rows.recNo() <= 1) {
            state.PauseTiming();
            key(grid, Qt::Key_End, Qt::ControlModifier);
            state.ResumeTiming();
        }
        key(grid, Qt::Key_PageUp);
    }
}

void BM_Pendientes_CtrlEnd(benchmark::State& state)
{
    course();
    Shown<Tbrwpena> w;
    ctrlEnd(state, w.window.DBGrid1);
}
BENCHMARK(BM_Pendientes_CtrlEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Pendientes_PageUp(benchmark::State& state)
{
    course();
    Shown<Tbrwpena> w;
    pageUp(state, w.window.DBGrid1, dm1()->dataset("penda"));
}
BENCHMARK(BM_Pendientes_PageUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The student list after F5: the name order. The student dataset is the one every window shares,
// so the pending charges' student fields are then found in a list in name order.
struct StudentsByName : Shown<Tbrwalum> {
    // The base constructor has already shown the window when F5 is sent to `clave`. The index name
    // is then checked, so a run can't report times for another order, and focus returns to the
    // grid for the timed keys.
    StudentsByName()
    {
        window.clave->setFocus();
        key(window.clave, Qt::Key_F5);
        if (dm1()->dataset("alumnos").indexName() != QLatin1String("INOMBRE"))
            qFatal("F5 did not put the students in name order");
        window.DBGrid1->setFocus();
    }
};

void BM_Alumnos_CtrlEnd(benchmark::State& state)
{
    course();
    StudentsByName w;
    ctrlEnd(state, w.window.DBGrid1);
}
BENCHMARK(BM_Alumnos_CtrlEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Alumnos_PageUp(benchmark::State& state)
{
    course();
    StudentsByName w;
    pageUp(state, w.window.DBGrid1, dm1()->dataset("alumnos"));
}
BENCHMARK(BM_Alumnos_PageUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_PendientesAlumnosPorNombre_CtrlEnd(benchmark::State& state)
{
    course();
    // Declared before the pending window so that the shared dataset is already in name order when
    // that window opens, and the student window stays open throughout the run.
    StudentsByName students;
    Shown<Tbrwpena> w;
    ctrlEnd(state, w.window.DBGrid1);
}
BENCHMARK(BM_PendientesAlumnosPorNombre_CtrlEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PendientesAlumnosPorNombre_PageUp(benchmark::State& state)
{
    course();
    StudentsByName students;
    Shown<Tbrwpena> w;
    pageUp(state, w.window.DBGrid1, dm1()->dataset("penda"));
}
BENCHMARK(BM_PendientesAlumnosPorNombre_PageUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The course is a function static and outlives main, so the module is freed and the current
    // session cleared while the session still exists.
    freeCourseModule();
    engine::Session::setCurrent(nullptr);
    return 0;
}
