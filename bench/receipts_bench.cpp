// Generating the receipts of 5,000 students (GeneracionRecibos::porAlumnos), beside writing the same
// receipt and pending-charge rows and the counters through SQLite's C API or libpq, and through
// Qt's bare driver, with prepared statements in one transaction, on SQLite and on PostgreSQL (see
// backends.h; names: support/casos.h).
//
// The bare sides write the rows the run writes, computed beforehand from the same students
// (ReciboGenerado::compone, untimed), every field the run sets, Autonum numbered 1..N as the
// engine numbers it, and the counters after every receipt. After the first iteration the rows of
// recibos.db, pendientea.DB and PARAMS.DB are read back (untimed) and compared with the run's: a
// difference fails the benchmark. After every iteration, untimed, both tables are emptied, their
// highest values and the counters set back to 0.

#include "backends.h"
#include "support/casos.h"
#include "support/conexiones.h"
#include "support/filas.h"
#include "support/raiz_datos.h"

#include "data/calc_rules.h"
#include "data/catalogue.h"
#include "data/database_setup.h"
#include "data/helpers_texto.h"
#include "data/modules.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "engine/values.h"
#include "receipts/generacion_recibos.h"
#include "receipts/recibo_generado.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using bench::Backend;

// Every receipt check in this file expects one receipt per student, so this is also the number of
// receipts a complete run must report.
constexpr int kAlumnos = 5000;

// Used both by the timed run and by escrituras(), so the two compose from identical options. The
// date is fixed rather than today's, which keeps the rows the same on any day the benchmark runs.
OpcionesRecibo opciones()
{
    OpcionesRecibo o;
    o.fecha = QDate(2024, 3, 15);
    o.concepto = conceptoDelMes(o.fecha);
    o.detalle = DetalleRecibo::Todo;
    return o;
}

// A course of 5,000 active students, made once per backend: odd codes pay by bank with two
// monthly activities, even codes pay cash with two daily lines; all pay the association fee.
struct Curso {
    // Must stay declared before raiz, whose initialiser reads it: members are initialised in
    // declaration order.
    Backend backend;
    bench::RaizNueva raiz{backend};

    explicit Curso(Backend b) : backend(b)
    {
        llena(db());
        registerCalcRules();
    }

    // The current session and the course's data module: the run works through both.
    void activa()
    {
        // Shared by all courses: it remembers which one was activated last, so repeated calls for
        // the same backend return at once and a change of backend switches both the session and
        // the module.
        static Curso* activo = nullptr;
        if (activo == this)
            return;
        raiz.sesion.activa();
        createCourseModule();
        activo = this;
    }

    static void llena(engine::Database& db)
    {
        // One transaction around the whole fill; the commit at the end makes the 5,000 students
        // and the parameter rows visible together.
        engine::TransactionGuard transaccion(db);
        engine::Table params(db, "PARAMS.DB"), prea(db, "precacti.db"), acti(db, "actividades.db"),
            alumnos(db, "alumnos.db");
        for (engine::Table* t : {&params, &prea, &acti, &alumnos})
            t->open();
        bench::anade(params, {{"NOMBRE", "ACADEMIA"}, {"Reciboa", 0}, {"Recibo", 0}});
        bench::anade(prea, {{"Codigo", "P1"}, {"Pe1", 30}, {"Pd1", 40}});
        bench::anade(acti, {{"Codigo", "ING"}, {"Nombre", "INGLES"}, {"Precio", "P1"}});
        bench::anade(acti, {{"Codigo", "MUS"}, {"Nombre", "MUSICA"}, {"Precio", "P1"}});
        for (int i = 1; i <= kAlumnos; ++i) {
            // Student 1 becomes "00001" and pays by bank, student 2 becomes "00002" and pays cash,
            // which gives 2,500 of each. The zero padding makes text order equal numeric order, so
            // the code range used in generaTodos() covers them all.
            const bool banco = i % 2 == 1;
            std::vector<std::pair<QString, QVariant>> alumno = {
                {"Codigo", QString::number(i).rightJustified(5, QLatin1Char('0'))},
                {"Nombre", QStringLiteral("ALUMNO NÚMERO %1").arg(i)},
                {"Activo", "S"}, {"Pc", 1}, {"Sc", "S"}, {"Cuotaampa", 12.5}};
            // Diario is what later separates the two kinds of row: "M" fills the activity columns,
            // "D" the daily line columns.
            if (banco)
                alumno.insert(alumno.end(), {{"Eb", "B"}, {"Diario", "M"}, {"Acti1", "ING"}, {"Acti2", "MUS"}});
            else
                alumno.insert(alumno.end(), {{"Eb", "E"}, {"Diario", "D"}, {"Nom01", "CLASE"}, {"Cant01", 4},
                                             {"Pr01", 10.125}, {"Nom02", "COMEDOR"}, {"Cant02", 20}, {"Pr02", 5}});
            bench::anade(alumnos, alumno);
        }
        transaccion.commit();
    }

    engine::Database& db() { return raiz.sesion.curso(); }

    // Back to no receipts, Autonum starting at 1 again and both counters at 0.
    void vacia()
    {
        bench::vacia(db(), {QStringLiteral("recibos.db"), QStringLiteral("pendientea.DB")});
        // No WHERE is needed because llena() adds a single row to PARAMS.DB. Column names come
        // from the backend, so the same text serves both databases.
        db().run(QStringLiteral("UPDATE %1 SET %2 = 0, %3 = 0")
                     .arg(engine::quoteName(QStringLiteral("params")), db().backend().columnName(QStringLiteral("Reciboa")),
                          db().backend().columnName(QStringLiteral("Recibo"))));
    }

    // What a run left in the three tables, as text.
    QStringList filas()
    {
        // The three lists are joined in a fixed order, so the result of a bare side can be
        // compared with the engine's. The counters are covered too, through the PARAMS.DB row.
        return bench::filasDe(db(), QStringLiteral("recibos.db"), {QStringLiteral("Autonum")}) +
               bench::filasDe(db(), QStringLiteral("pendientea.DB"), {QStringLiteral("Autonum")}) +
               bench::filasDe(db(), QStringLiteral("PARAMS.DB"), {QStringLiteral("NOMBRE")});
    }
};

// Owned here rather than inside curso() so that main can release the courses at the end. Callbacks
// keep references to a Curso, so an entry has to live as long as the benchmarks run.
std::map<Backend, std::unique_ptr<Curso>> g_cursos;

Curso& curso(Backend backend)
{
    // operator[] inserts an empty pointer the first time a backend is asked for, and the check
    // below then builds the course. Callers do this before their timing loop, so the fill is not
    // measured.
    std::unique_ptr<Curso>& c = g_cursos[backend];
    if (!c)
        c = std::make_unique<Curso>(backend);
    c->activa();
    return *c;
}

bool generaTodos()
{
    // Success needs both no failure and exactly 5,000 receipts: a run that skipped a student
    // without reporting an error still counts as failed.
    const ResultadoGeneracion r = GeneracionRecibos(opciones()).porAlumnos("00001", "99999");
    return !r.fallo && r.recibos == kAlumnos;
}

// The run's rows on each backend.
bench::FilasDelMotor& delMotor(Curso& c)
{
    static std::map<Backend, std::unique_ptr<bench::FilasDelMotor>> todas;
    std::unique_ptr<bench::FilasDelMotor>& f = todas[c.backend];
    // The callback does a complete engine run, copies the rows as text and empties the tables
    // again, so whoever runs next starts from Autonum 1 and zero counters. It holds c by
    // reference, which g_cursos keeps alive.
    if (!f)
        f = std::make_unique<bench::FilasDelMotor>(QStringLiteral("Recibos"), [&c] {
            generaTodos();
            const QStringList escritas = c.filas();
            c.vacia();
            return escritas;
        });
    return *f;
}

// What a side does after each iteration (see support/filas.h).
bench::TrasIteracion trasIteracion(Curso& c, bool esMotor)
{
    return bench::TrasIteracion(delMotor(c), esMotor, [&c] { return c.filas(); }, [&c] { c.vacia(); });
}

void motor(benchmark::State& state, Backend backend)
{
    Curso& c = curso(backend);
    bench::TrasIteracion tras = trasIteracion(c, true);
    for (auto _ : state) {
        // SkipWithError does not leave the loop by itself, hence the break after it.
        if (!generaTodos()) {
            state.SkipWithError("the run did not write every receipt");
            break;
        }
        if (!tras(state))
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// The rows the run writes, laid out for the bare statements: every field GrabadorRecibos may set
// (texts cut to their field), Autonum last.

QStringList camposComunes()
{
    // Twelve named columns, 27 for the nine daily lines and Descripcion make 40. The receipt list
    // adds 12 more for 52, the pending list 7 for 47. The names built with dosCifras hold daily
    // lines; the plain Des1 to Des7 added by camposRecibo() hold monthly activities.
    QStringList campos{"Serie", "Factura", "Cliente", "Fechafra", "Vto", "Total", "Pendiente",
                       "Nomcli", "Eb",     "Dca",     "Dseg",     "Diario"};
    for (int i = 1; i <= 9; ++i)
        for (const char* prefijo : {"Des", "D", "P"})
            campos << QString::fromLatin1(prefijo) + dosCifras(i);
    return campos << QStringLiteral("Descripcion");
}

const QStringList& camposRecibo()
{
    // This order is a contract: the insert statement, the field types and the values from
    // Fila::en() are all built from this list and matched by position. Being static, it is built
    // once.
    static const QStringList campos = camposComunes() + QStringList{"Enletra", "Tg", "Campa", "Csegur", "Des1", "Des2",
                                                                    "Des3", "Des4", "Des5", "Des6", "Des7", "Autonum"};
    return campos;
}

const QStringList& camposPendiente()
{
    static const QStringList campos =
        camposComunes() + QStringList{"Descripcion1", "Descripcion2", "Descripcion3", "Descripcion4", "Descripcion5",
                                      "Descripcion6", "Autonum"};
    return campos;
}

// One row gathered by field name and then laid out in column order. A field that was not set comes
// out of en() as an invalid QVariant, so every row has the same number of values and one prepared
// statement fits all.
class Fila {
public:
    // The file must be in the catalogue, as its entry is dereferenced at once. m_def refers to the
    // catalogue's own definition and copies nothing.
    explicit Fila(const QString& fichero) : m_def(catalogueEntry(fichero)->def) {}
    void pon(const QString& campo, const QVariant& valor) { m_valores[campo] = valor; }
    void ponTexto(const QString& campo, const QString& texto)
    {
        // The field must exist in the definition, because its index is used directly. A size of 0
        // means no limit; with a size of 40, a text of 45 characters loses its last 5.
        const int size = m_def.fields[m_def.fieldIndex(campo)].size;
        m_valores[campo] = size > 0 ? texto.left(size) : texto;
    }
    QVariantList en(const QStringList& campos) const
    {
        QVariantList v;
        for (const QString& campo : campos)
            v << m_valores.value(campo);
        return v;
    }

private:
    const engine::TableDef& m_def;
    QHash<QString, QVariant> m_valores;
};

void ponComunes(Fila& f, const ReciboGenerado& r)
{
    f.ponTexto("Serie", r.serie);
    f.pon("Factura", r.numero);
    f.ponTexto("Cliente", r.cliente);
    f.pon("Fechafra", r.fecha);
    f.pon("Vto", r.fecha);
    f.pon("Total", r.total);
    // A new receipt has nothing paid yet, so the pending amount equals the total, just as the due
    // date equals the issue date.
    f.pon("Pendiente", r.total);
    f.ponTexto("Nomcli", r.nombre);
    f.ponTexto("Eb", r.formaPago);
    f.ponTexto("Dca", r.tituloAmpa);
    f.ponTexto("Dseg", r.tituloSeguro);
    f.ponTexto("Diario", r.diario);
    // For students who are not daily the 27 line columns stay unset.
    if (r.diario != QLatin1String("D"))
        return;
    // Array positions run from 0 and column numbers from 1, so lineas[0] goes to the columns
    // numbered dosCifras(1).
    for (int i = 0; i < 9; ++i) {
        f.ponTexto(QStringLiteral("Des") + dosCifras(i + 1), r.lineas[i].descripcion);
        f.pon(QStringLiteral("D") + dosCifras(i + 1), r.lineas[i].dias);
        f.pon(QStringLiteral("P") + dosCifras(i + 1), r.lineas[i].precio);
    }
}

// The value lists follow camposRecibo() and camposPendiente(). serieA tells which of the two
// counters takes numero once the receipt is written.
struct Escritura {
    QVariantList recibo, pendiente;
    bool serieA;
    double numero;
};

// Reads the students through dm1(), so the course must already be active. It has to walk them in
// the order the run does, or Autonum and the receipt numbers would not match in the comparison.
std::vector<Escritura> escrituras()
{
    std::vector<Escritura> todas;
    engine::Table& alumnos = dm1()->dataset("alumnos");
    double numeroA = 0, numeroB = 0;
    for (int posicion = 0; posicion < alumnos.recordCount(); ++posicion) {
        const AlumnoRecibo a = AlumnoRecibo::lee(alumnos, posicion);
        const bool serieA = a.serie() == QLatin1String("A");
        // Each series has its own numbering, and the conditional advances just the counter it
        // picks: students in series A, B, A would get numbers 1, 1 and 2.
        const ReciboGenerado r = ReciboGenerado::compone(a, opciones(), serieA ? ++numeroA : ++numeroB);
        Fila recibo(QStringLiteral("recibos.db")), pendiente(QStringLiteral("pendientea.DB"));
        ponComunes(recibo, r);
        if (!r.concepto.isEmpty())
            recibo.ponTexto("Descripcion", r.concepto);
        recibo.ponTexto("Enletra", r.enLetra);
        // Tg is written as 0 when there is no value, whereas Campa and Csegur are left unset when
        // absent. The comparison with the run's rows depends on that difference.
        recibo.pon("Tg", r.tg.value_or(0));
        if (r.ampa)
            recibo.pon("Campa", *r.ampa);
        if (r.seguro)
            recibo.pon("Csegur", *r.seguro);
        ponComunes(pendiente, r);
        pendiente.ponTexto("Descripcion", r.textoPendiente());
        // A receipt has room for seven activities and a pending charge for six, so actividades[6]
        // goes to the receipt alone.
        if (r.diario == QLatin1String("M")) {
            for (int i = 0; i < 7; ++i)
                recibo.ponTexto(QStringLiteral("Des%1").arg(i + 1), r.actividades[i]);
            for (int i = 0; i < 6; ++i)
                pendiente.ponTexto(QStringLiteral("Descripcion%1").arg(i + 1), r.actividades[i]);
        }
        // The list's size before the push gives the number: the first pair gets 1, the last 5,000.
        // Receipt and pending charge share it, since each table gains one row per student.
        const int autonum = static_cast<int>(todas.size()) + 1;
        recibo.pon("Autonum", autonum);
        pendiente.pon("Autonum", autonum);
        todas.push_back({recibo.en(camposRecibo()), pendiente.en(camposPendiente()), serieA, r.numero});
    }
    return todas;
}

// libpq needs numbered placeholders; SQLite's C API takes question marks, and so does Qt on both
// databases. The first value is the series A counter, the second the other one.
QString contadorSql(engine::Database& db, bool postgres)
{
    return QStringLiteral("UPDATE %1 SET %2 = %3, %4 = %5")
        .arg(engine::quoteName(QStringLiteral("params")), db.backend().columnName(QStringLiteral("Reciboa")),
             postgres ? QStringLiteral("$1") : QStringLiteral("?"), db.backend().columnName(QStringLiteral("Recibo")),
             postgres ? QStringLiteral("$2") : QStringLiteral("?"));
}

// The statements of a bare side and what they write, prepared before the first iteration.
struct Preparado {
    // Declaration order matters: curso() runs first and activates the course, which escrituras()
    // in the next member then reads from.
    Curso& c;
    std::vector<Escritura> filas = escrituras();
    // Entry k is the type of value k in every row, so the binding loops look types up by position
    // instead of by name.
    QVector<engine::FieldKind> tiposRecibo = bench::tiposDe(catalogueEntry("recibos.db")->def, camposRecibo());
    QVector<engine::FieldKind> tiposPendiente = bench::tiposDe(catalogueEntry("pendientea.DB")->def, camposPendiente());
};

void ladoC(benchmark::State& state, Backend backend)
{
    Preparado p{curso(backend)};
    engine::Database& db = p.c.db();
    bench::TrasIteracion tras = trasIteracion(p.c, false);
    if (backend == Backend::Sqlite) {
        bench::SqliteC c(bench::ficheroDe(db));
        // Prepared outside the loop, so that iterations measure binding and running, not parsing.
        bench::SentenciaC recibo(c.handle(), bench::insertStatement(db, "recibos.db", camposRecibo())),
            pendiente(c.handle(), bench::insertStatement(db, "pendientea.DB", camposPendiente())),
            contador(c.handle(), contadorSql(db, false));
        for (auto _ : state) {
            c.exec(QStringLiteral("BEGIN"));
            // Last number used in each series, index 0 for A and 1 for the other. They restart at
            // 0 because the tables are reset after each iteration. After A1, B1, A2 the updates
            // write (1, 0), (1, 1) and (2, 1).
            double ultimo[2] = {0, 0};
            for (const Escritura& e : p.filas) {
                for (int k = 0; k < e.recibo.size(); ++k)
                    recibo.bindCampo(k, p.tiposRecibo[k], e.recibo[k]);
                recibo.run();
                for (int k = 0; k < e.pendiente.size(); ++k)
                    pendiente.bindCampo(k, p.tiposPendiente[k], e.pendiente[k]);
                pendiente.run();
                ultimo[e.serieA ? 0 : 1] = e.numero;
                contador.bindCampo(0, engine::FieldKind::Number, ultimo[0]);
                contador.bindCampo(1, engine::FieldKind::Number, ultimo[1]);
                contador.run();
            }
            // Must come before tras: the rows are read back through the engine's own connection,
            // which cannot see this one's uncommitted work.
            c.exec(QStringLiteral("COMMIT"));
            if (!tras(state))
                break;
        }
    } else {
        bench::PostgresC c(bench::esquemaDe(db));
        // The number of parameters is given here and again when running: 52 for the receipt, 47
        // for the pending charge and 2 for the counters.
        c.prepare("recibo", bench::insertStatement(db, "recibos.db", camposRecibo(), true), static_cast<int>(camposRecibo().size()));
        c.prepare("pendiente", bench::insertStatement(db, "pendientea.DB", camposPendiente(), true),
                  static_cast<int>(camposPendiente().size()));
        c.prepare("contador", contadorSql(db, true), 2);
        for (auto _ : state) {
            c.exec(QStringLiteral("BEGIN"));
            double ultimo[2] = {0, 0};
            for (const Escritura& e : p.filas) {
                // Values are bound on the connection, not on a statement as in the SQLite branch,
                // so each statement must be run before the next one's values are bound from
                // position 0 again.
                for (int k = 0; k < e.recibo.size(); ++k)
                    c.bindCampo(k, p.tiposRecibo[k], e.recibo[k]);
                c.runBound("recibo", static_cast<int>(e.recibo.size()));
                for (int k = 0; k < e.pendiente.size(); ++k)
                    c.bindCampo(k, p.tiposPendiente[k], e.pendiente[k]);
                c.runBound("pendiente", static_cast<int>(e.pendiente.size()));
                ultimo[e.serieA ? 0 : 1] = e.numero;
                c.bindCampo(0, engine::FieldKind::Number, ultimo[0]);
                c.bindCampo(1, engine::FieldKind::Number, ultimo[1]);
                c.runBound("contador", 2);
            }
            c.exec(QStringLiteral("COMMIT"));
            if (!tras(state))
                break;
        }
    }
}

void ladoQt(benchmark::State& state, Backend backend)
{
    Preparado p{curso(backend)};
    engine::Database& db = p.c.db();
    bench::ConexionQt c = bench::ConexionQt::de(db);
    bench::TrasIteracion tras = trasIteracion(p.c, false);
    for (auto _ : state) {
        // The callback reports through its return value: an empty text means all rows were
        // written, any other is the driver's error.
        const bool escrito = c.enTransaccion(state, [&] {
            // These queries are local to the callback, so they are prepared anew in each
            // iteration, unlike the statements of ladoC, and are gone before the rows are read
            // back.
            QSqlQuery recibo(c.db()), pendiente(c.db()), contador(c.db());
            recibo.prepare(bench::insertStatement(db, "recibos.db", camposRecibo()));
            pendiente.prepare(bench::insertStatement(db, "pendientea.DB", camposPendiente()));
            contador.prepare(contadorSql(db, false));
            double ultimo[2] = {0, 0};
            for (const Escritura& e : p.filas) {
                // Qt's driver knows nothing of the engine's field kinds, so toStorage first turns
                // each value into its stored form. The counters are plain doubles and are bound as
                // they are.
                for (int k = 0; k < e.recibo.size(); ++k)
                    recibo.bindValue(k, engine::toStorage(p.tiposRecibo[k], e.recibo[k]));
                for (int k = 0; k < e.pendiente.size(); ++k)
                    pendiente.bindValue(k, engine::toStorage(p.tiposPendiente[k], e.pendiente[k]));
                ultimo[e.serieA ? 0 : 1] = e.numero;
                contador.bindValue(0, ultimo[0]);
                contador.bindValue(1, ultimo[1]);
                // Runs the three in the order the other bare side uses and stops at the first
                // failure, leaving the remaining students unwritten.
                for (QSqlQuery* q : {&recibo, &pendiente, &contador})
                    if (!q->exec())
                        return q->lastError().text();
            }
            return QString();
        });
        // If the transaction failed, the short circuit skips tras, so an incomplete set of rows is
        // not compared.
        if (!escrito || !tras(state))
            break;
    }
}

void registra(const std::vector<Backend>& backends)
{
    for (Backend backend : backends) {
        // The iteration count is fixed instead of being left to the library, since one iteration
        // already means 10,000 inserts and 5,000 counter updates. Real time is used because
        // PostgreSQL does its work in a server process, whose CPU time this process would not
        // count.
        const int iteraciones = backend == Backend::Sqlite ? 3 : 2;
        // The lambdas copy backend because they run later, when the loop variable no longer
        // exists.
        for (benchmark::internal::Benchmark* b : bench::registraLados(
                 "Recibos", kAlumnos, backend, [backend](benchmark::State& s) { motor(s, backend); },
                 [backend](benchmark::State& s) { ladoC(s, backend); }, [backend](benchmark::State& s) { ladoQt(s, backend); }))
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iteraciones);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The closing callback frees the data module before the courses, as the module works on a
    // course's database and should not outlive it.
    return bench::runOnBackends(argc, argv, registra, [] {
        freeCourseModule();
        return bench::sueltaCursos(g_cursos);
    });
}
