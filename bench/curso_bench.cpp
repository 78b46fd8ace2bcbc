// The office's course of 100,000 students (the cached data root of support/raiz_datos.h, 2,000
// receipts and 2,000 pending charges), offscreen:
//
//   Login             ADMIN's password checked (compruebaClave); bare: the user's stored hash read
//                     and verified the same way (the hash is slow by design: it is most of it).
//   AbrirCurso        after the login (untimed), the opening of the course with its data modules
//                     (activarempresa: the course database brought up to date and Tdm1 created
//                     with every dataset open) until Tdm1 is ready. Bare: the first 50 rows of
//                     every table the module opens, in the dataset's order, on connections opened
//                     for it.
//   PendientesCtrlFin "Cobros pendientes" (Tbrwpena) shown, its grid given Ctrl+End from the first
//                     row, and painted.
//   PendientesRePag   Page Up from a row somewhere in the list, painted.
//   PendientesAvPag   Page Down from a row somewhere in the list, painted.
//   AlumnosCtrlFin    the student list (Tbrwalum) put in name order with F5, Ctrl+End.
//   AlumnosRePag      the same, Page Up.
//   AlumnosAvPag      the same, Page Down.
//
// Each key is measured cold: before every press, untimed, the grid is put where the key starts
// (rows scattered over the list for the page keys) and every cached row and lookup answer of the
// datasets it reads is dropped (Table::refresh). The pending charges are measured twice: with the
// student dataset in code order ("engine") and with the student list open beside them and put in
// name order with F5 ("engine-alumnos-por-nombre"): the shared student dataset then stands in name
// order. The bare sides read the rows one screen shows with the lookups the dataset declares (a
// join on the student), through SQLite's C API and Qt's QSQLITE driver. Names: see
// support/casos.h.

#include "support/casos.h"
#include "support/conexiones.h"
#include "support/generador.h"
#include "support/raiz_datos.h"

#include "academic/ui/brwalum.h"
#include "core/password_hash.h"
#include "data/calc_rules.h"
#include "data/catalogue.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "engine/session.h"
#include "engine/sqlite_backend.h"
#include "engine/table.h"
#include "receipts/ui/brwpena.h"
#include "shell/acceso_usuarios.h"
#include "shell/cursos.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using bench::Backend;

constexpr int kAlumnos = 100000;
constexpr int kPrimeras = 50;
const QString kAdmin = QStringLiteral("ADMIN");
const QString kClave; // ADMIN's password of a new installation

// The program's state before the login: its folders and settings (in a temporary folder), the
// engine's session with the shared and work aliases, the shared data modules, the fee rules.
struct Programa {
    QTemporaryDir ajustes;
    const bench::RaizDatos& raiz = bench::raizDatos(kAlumnos);
    engine::Session session{ajustes.filePath(QStringLiteral("motor.ini"))};

    Programa()
    {
        session.setAlias(kAliasComun, {QStringLiteral("PATH=") + raiz.carpetaComun()}, true);
        session.setAlias(kAliasTrabajo, {QStringLiteral("PATH=") + raiz.carpetaTrabajo()}, false);
        engine::Session::setCurrent(&session);
        inicializarrutas(raiz.carpeta);
        preparardirectorios();
        createSharedModules();
        registerCalcRules();
    }
    ~Programa()
    {
        freeCourseModule();
        freeSharedModules();
        engine::Session::setCurrent(nullptr);
    }

    // The login: ADMIN's password checked against its stored hash (argon2id, slow by design).
    bool identifica()
    {
        return compruebaClave(dm3()->dataset(QStringLiteral("usuarios")), kAdmin, kClave).resultado ==
               ResultadoClave::Correcta;
    }
    // The course after the login: what the office waits for until the main window can work.
    bool abre()
    {
        activarempresa(bench::RaizDatos::codigoCurso());
        return dm1() != nullptr;
    }
    bool entra() { return identifica() && abre(); }
    void sal()
    {
        freeCourseModule();
        session.closeDatabase(kAliasCurso);
    }
    void asegura()
    {
        if (!dm1() && !entra())
            throw std::runtime_error("cannot open the course");
    }
};

std::unique_ptr<Programa> g_programa;

Programa& programa()
{
    if (!g_programa)
        g_programa = std::make_unique<Programa>();
    return *g_programa;
}

// ---------------------------------------------------------------------------------------------
// AbrirCurso.

void abrirMotor(benchmark::State& state)
{
    Programa& p = programa();
    for (auto _ : state) {
        state.PauseTiming();
        p.sal();
        const bool identificado = p.identifica();
        state.ResumeTiming();
        if (!identificado || !p.abre()) {
            state.SkipWithError("the login or the course failed");
            break;
        }
    }
}

void loginMotor(benchmark::State& state)
{
    Programa& p = programa();
    for (auto _ : state)
        if (!p.identifica()) {
            state.SkipWithError("the password was not accepted");
            break;
        }
}

// The first rows of every table the module opens, in each dataset's order: one statement per
// dataset, on the database file its alias names.
struct Lectura {
    QString fichero;
    QString sql;
    QVector<engine::FieldKind> tipos;
};

std::vector<Lectura> lecturasDelModulo()
{
    programa().asegura();
    std::vector<Lectura> lecturas;
    for (const QString& nombre : dm1()->datasetNames()) {
        engine::Table& t = dm1()->dataset(nombre);
        if (!t.isOpen() || engine::isDbaseFileName(t.tableName()))
            continue;
        const engine::TableDef& def = t.definition();
        const engine::IndexDef* indice = t.indexName().isEmpty() ? nullptr : def.findIndex(t.indexName());
        QStringList columnas, orden;
        for (const engine::FieldDef& f : def.fields)
            columnas << engine::quoteName(f.name);
        for (const QString& campo : t.indexFields()) {
            const bool texto = engine::isTextKind(def.fields[def.fieldIndex(campo)].kind);
            orden << engine::quoteName(campo) + (texto && indice && indice->caseInsensitive ? QStringLiteral(" COLLATE ES") : QString());
        }
        orden << QStringLiteral("rowid");
        lecturas.push_back({engine::SqliteBackend::databaseFile(t.database().params()),
                            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT %4")
                                .arg(columnas.join(QStringLiteral(", ")), bench::tablaSql(def.name),
                                     orden.join(QStringLiteral(", ")))
                                .arg(kPrimeras),
                            bench::tiposDe(def)});
    }
    return lecturas;
}

QString claveSql() { return QStringLiteral("SELECT \"Clave\" FROM usuarios WHERE \"Usuario\" = ?"); }

QString ficheroComun() { return engine::SqliteBackend::databaseFile({QStringLiteral("PATH=") + programa().raiz.carpetaComun()}); }

bool identificaC(bench::SqliteC& comun)
{
    bench::SentenciaC clave(comun.handle(), claveSql());
    clave.bindText(0, kAdmin.toUtf8());
    return clave.step() &&
           verifyPassword(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(clave.handle(), 0))), kClave);
}

bool identificaQt(QSqlDatabase& comun)
{
    QSqlQuery clave(comun);
    clave.prepare(claveSql());
    clave.bindValue(0, kAdmin);
    return clave.exec() && clave.next() && verifyPassword(clave.value(0).toString(), kClave);
}

void abrirC(benchmark::State& state)
{
    const std::vector<Lectura> lecturas = lecturasDelModulo();
    for (auto _ : state) {
        std::map<QString, std::unique_ptr<bench::SqliteC>> conexiones;
        for (const Lectura& l : lecturas) {
            std::unique_ptr<bench::SqliteC>& c = conexiones[l.fichero];
            if (!c)
                c = std::make_unique<bench::SqliteC>(l.fichero);
            bench::SentenciaC q(c->handle(), l.sql);
            while (q.step())
                bench::leeFila(q, l.tipos);
        }
    }
}

void abrirQt(benchmark::State& state)
{
    const std::vector<Lectura> lecturas = lecturasDelModulo();
    for (auto _ : state) {
        std::map<QString, bench::ConexionQt> conexiones;
        for (const Lectura& l : lecturas) {
            auto it = conexiones.find(l.fichero);
            if (it == conexiones.end())
                it = conexiones.emplace(l.fichero, bench::ConexionQt::sqlite(l.fichero)).first;
            QSqlQuery q(it->second.db());
            q.setForwardOnly(true);
            q.exec(l.sql);
            while (q.next())
                bench::leeFilaQt(q, l.tipos);
        }
    }
}

void loginC(benchmark::State& state)
{
    bench::SqliteC comun(ficheroComun());
    for (auto _ : state)
        if (!identificaC(comun)) {
            state.SkipWithError("the password was not accepted");
            break;
        }
}

void loginQt(benchmark::State& state)
{
    bench::ConexionQt comun = bench::ConexionQt::sqlite(ficheroComun());
    for (auto _ : state)
        if (!identificaQt(comun.db())) {
            state.SkipWithError("the password was not accepted");
            break;
        }
}

// ---------------------------------------------------------------------------------------------
// Keys in the grids of the real windows.

int filasVisibles(QTableView* grid)
{
    const int alto = grid->verticalHeader()->defaultSectionSize();
    return std::max(1, grid->viewport()->height() / std::max(1, alto));
}

void pulsa(QWidget* grid, Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QTest::keyClick(grid, tecla, modificadores);
    QApplication::processEvents(); // the grid paints the rows it now shows
}

// Forgets every cached row and lookup answer of the datasets a window reads.
void olvida(const QStringList& datasets)
{
    for (const QString& nombre : datasets)
        dm1()->dataset(nombre).refresh();
}

enum class Tecla { CtrlFin, RePag, AvPag };

// Where each press of a key starts: Ctrl+End from the first row; Page Up and Page Down from rows
// scattered over the list, a screen away from either end, each visited once before any again.
class Salidas {
public:
    Salidas(int filas, int pantalla, Tecla tecla)
        : m_pantalla(pantalla), m_tecla(tecla), m_orden(std::max(1, filas - 2 * pantalla))
    {
    }
    int siguiente() { return m_tecla == Tecla::CtrlFin ? 0 : m_pantalla + m_orden.next(); }

private:
    int m_pantalla;
    Tecla m_tecla;
    bench::Dispersion m_orden;
};

// Presses one key on a shown grid, once per iteration: before each press, untimed, the grid is
// put on the row the key starts from and the datasets' cached rows and lookup answers are dropped.
void conduce(benchmark::State& state, DataGrid* grid, Tecla tecla, const QStringList& datasets)
{
    grid->setFocus();
    Salidas salidas(grid->model()->rowCount(), filasVisibles(grid), tecla);
    for (auto _ : state) {
        state.PauseTiming();
        // Page Up shows a new screen only from the top row of the grid, Page Down from its bottom row.
        const QModelIndex salida = grid->model()->index(salidas.siguiente(), 0);
        grid->setCurrentIndex(salida);
        grid->scrollTo(salida, tecla == Tecla::AvPag ? QAbstractItemView::PositionAtBottom : QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
        olvida(datasets);
        QApplication::processEvents();
        const int arriba = grid->rowAt(0);
        state.ResumeTiming();
        switch (tecla) {
        case Tecla::CtrlFin: pulsa(grid, Qt::Key_End, Qt::ControlModifier); break;
        case Tecla::RePag: pulsa(grid, Qt::Key_PageUp); break;
        case Tecla::AvPag: pulsa(grid, Qt::Key_PageDown); break;
        }
        if (grid->rowAt(0) == arriba) {
            state.SkipWithError("the key did not bring a new screen of rows");
            break;
        }
    }
    state.counters["filas_pantalla"] = filasVisibles(grid);
}

const QStringList kDatosPendientes = {"penda", "alumnos"};

// The student list shown and put in name order with F5, as the office does; the student dataset is
// the one every window shares, so the pending charges' student fields are then read in that order.
class AlumnosPorNombre {
public:
    AlumnosPorNombre() : m_ventana(new Tbrwalum(OpcionesVentana{}))
    {
        m_ventana->show();
        QApplication::processEvents();
        m_ventana->clave->setFocus();
        pulsa(m_ventana->clave, Qt::Key_F5);
        if (dm1()->dataset(QStringLiteral("alumnos")).indexName() != QLatin1String("INOMBRE"))
            throw std::runtime_error("F5 did not put the students in name order");
    }
    ~AlumnosPorNombre()
    {
        m_ventana->close();
        delete m_ventana;
        dm1()->dataset(QStringLiteral("alumnos")).setIndexName(QString());
        QApplication::processEvents();
    }
    Tbrwalum& ventana() { return *m_ventana; }

private:
    Tbrwalum* m_ventana;
};

void pendientesMotor(benchmark::State& state, Tecla tecla, bool alumnosPorNombre)
{
    programa().asegura();
    std::optional<AlumnosPorNombre> alumnos;
    if (alumnosPorNombre)
        alumnos.emplace();
    auto* ventana = new Tbrwpena(OpcionesVentana{});
    ventana->show();
    QApplication::processEvents();
    conduce(state, ventana->DBGrid1, tecla, kDatosPendientes);
    ventana->close();
    delete ventana;
    QApplication::processEvents();
}

void alumnosMotor(benchmark::State& state, Tecla tecla)
{
    programa().asegura();
    AlumnosPorNombre alumnos;
    conduce(state, alumnos.ventana().DBGrid1, tecla, {"alumnos"});
}

// The bare side of a key: the rows one screen shows where the key lands, with the lookups the
// dataset declares, one statement per screen.
class Pantallas {
public:
    Pantallas(int filas, int porPantalla, Tecla tecla) : m_filas(filas), m_porPantalla(porPantalla), m_tecla(tecla),
        m_salidas(filas, porPantalla, tecla)
    {
    }
    // The first row of the next screen shown.
    int siguiente()
    {
        const int desde = m_salidas.siguiente();
        switch (m_tecla) {
        case Tecla::CtrlFin: return m_filas - m_porPantalla;
        case Tecla::RePag: return desde - m_porPantalla;
        case Tecla::AvPag: return desde + 1;
        }
        return desde;
    }
    int porPantalla() const { return m_porPantalla; }

private:
    int m_filas, m_porPantalla;
    Tecla m_tecla;
    Salidas m_salidas;
};

// The screen's rows of pending charges in their order, with the student's bank data of the lookups.
QString pendientesSql()
{
    return QStringLiteral(
        "SELECT p.\"Fechafra\", p.\"Factura\", p.\"Cliente\", p.\"Nomcli\", p.\"Vto\", p.\"Total\", p.\"Pendiente\", "
        "p.\"Eb\", a.\"ENTIDAD\", a.\"OFICINA\", a.\"DC\", a.\"CCC\", a.\"NB\" FROM pendientea p "
        "LEFT JOIN alumnos a ON a.\"Codigo\" = p.\"Cliente\" "
        "ORDER BY p.\"Cliente\", p.\"Fechafra\", p.\"Autonum\", p.rowid LIMIT ? OFFSET ?");
}

QVector<engine::FieldKind> tiposPendientes()
{
    using K = engine::FieldKind;
    return {K::Date, K::Number, K::Alpha, K::Alpha, K::Date, K::Number, K::Number,
            K::Alpha, K::Alpha, K::Alpha, K::Alpha, K::Alpha, K::Alpha};
}

// The screen's students in name order by row id (the order's ids known beforehand, as a cursor
// knows them), with the activity and bank names of the lookups.
QString alumnosSql(int porPantalla)
{
    return QStringLiteral(
               "SELECT a.\"Codigo\", a.\"Nombre\", a.\"Eb\", a.\"Activo\", a.\"Hms\", a.\"DOMICILIO\", a.\"POBLACION\", "
               "a.\"TELEFONO\", a.\"TELEFONO1\", a.\"EMAIL\", x1.\"Nombre\", x2.\"Nombre\", b.\"Nombre\" FROM alumnos a "
               "LEFT JOIN actividades x1 ON x1.\"Codigo\" = a.\"Acti1\" LEFT JOIN actividades x2 ON x2.\"Codigo\" = a.\"Acti2\" "
               "LEFT JOIN bancosb b ON b.\"Entidad\" = a.\"Entidadn\" WHERE a.rowid IN (%1)")
        .arg(bench::marcas(porPantalla, false));
}

// The students' row ids in name order and the rows one screen of each window shows, read once.
struct Referencias {
    std::vector<qint64> ordenNombre;
    int pantallaPendientes = 0, pantallaAlumnos = 0;
};

const Referencias& referencias()
{
    static Referencias r;
    if (r.pantallaPendientes > 0)
        return r;
    programa().asegura();
    bench::SqliteC c(programa().raiz.ficheroCurso());
    bench::SentenciaC orden(c.handle(), QStringLiteral("SELECT rowid FROM alumnos ORDER BY \"Nombre\" COLLATE ES, rowid"));
    while (orden.step())
        r.ordenNombre.push_back(sqlite3_column_int64(orden.handle(), 0));
    {
        Tbrwpena pendientes{OpcionesVentana{}};
        pendientes.show();
        QApplication::processEvents();
        r.pantallaPendientes = filasVisibles(pendientes.DBGrid1);
    }
    {
        Tbrwalum alumnos{OpcionesVentana{}};
        alumnos.show();
        QApplication::processEvents();
        r.pantallaAlumnos = filasVisibles(alumnos.DBGrid1);
    }
    QApplication::processEvents();
    return r;
}

// Reads screen after screen with `sql`, bound for each to the whole numbers `valores` gives for the
// screen's first row, through SQLite's C API or Qt's driver.
void leePantallas(benchmark::State& state, Pantallas pantallas, const QString& sql,
                  const QVector<engine::FieldKind>& tipos, const std::function<std::vector<qint64>(int)>& valores,
                  bool qt)
{
    if (!qt) {
        bench::SqliteC c(programa().raiz.ficheroCurso());
        bench::SentenciaC q(c.handle(), sql);
        for (auto _ : state) {
            const std::vector<qint64> v = valores(pantallas.siguiente());
            for (size_t i = 0; i < v.size(); ++i)
                q.bindInt(static_cast<int>(i), v[i]);
            while (q.step())
                bench::leeFila(q, tipos);
            q.reset();
        }
        return;
    }
    bench::ConexionQt c = bench::ConexionQt::sqlite(programa().raiz.ficheroCurso());
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (auto _ : state) {
        const std::vector<qint64> v = valores(pantallas.siguiente());
        for (size_t i = 0; i < v.size(); ++i)
            q.bindValue(static_cast<int>(i), v[i]);
        q.exec();
        while (q.next())
            bench::leeFilaQt(q, tipos);
        q.finish();
    }
}

void pendientesBare(benchmark::State& state, Tecla tecla, bool qt)
{
    const int porPantalla = referencias().pantallaPendientes;
    leePantallas(state, Pantallas(bench::kRecibosCurso, porPantalla, tecla), pendientesSql(), tiposPendientes(),
                 [porPantalla](int desde) { return std::vector<qint64>{porPantalla, desde}; }, qt);
}

void alumnosBare(benchmark::State& state, Tecla tecla, bool qt)
{
    const Referencias& r = referencias();
    const int porPantalla = r.pantallaAlumnos;
    leePantallas(state, Pantallas(kAlumnos, porPantalla, tecla), alumnosSql(porPantalla),
                 QVector<engine::FieldKind>(13, engine::FieldKind::Alpha),
                 [&r, porPantalla](int desde) {
                     const auto primero = r.ordenNombre.begin() + desde;
                     return std::vector<qint64>(primero, primero + porPantalla);
                 },
                 qt);
}

void registra()
{
    const auto caso = [](const char* nombre, const std::string& lado, std::function<void(benchmark::State&)> f) {
        return bench::registra(nombre, lado, kAlumnos, Backend::Sqlite, std::move(f))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    const std::string c = bench::ladoC(Backend::Sqlite), qt = bench::ladoQt();
    caso("Login", bench::ladoMotor(), loginMotor)->MinTime(0.5);
    caso("Login", c, loginC)->MinTime(0.5);
    caso("Login", qt, loginQt)->MinTime(0.5);
    caso("AbrirCurso", bench::ladoMotor(), abrirMotor)->Iterations(3);
    caso("AbrirCurso", c, abrirC)->MinTime(0.5);
    caso("AbrirCurso", qt, abrirQt)->MinTime(0.5);
    // A fixed number of presses, not a minimum time: each press is prepared untimed (the grid moved,
    // the caches dropped), which a minimum time would not count.
    const std::pair<const char*, Tecla> teclas[] = {
        {"CtrlFin", Tecla::CtrlFin}, {"RePag", Tecla::RePag}, {"AvPag", Tecla::AvPag}};
    for (const auto& [nombre, tecla] : teclas) {
        const std::string pendientes = std::string("Pendientes") + nombre;
        caso(pendientes.c_str(), bench::ladoMotor(),
             [t = tecla](benchmark::State& s) { pendientesMotor(s, t, false); })
            ->Iterations(10);
        caso(pendientes.c_str(), "engine-alumnos-por-nombre",
             [t = tecla](benchmark::State& s) { pendientesMotor(s, t, true); })
            ->Iterations(10);
        caso(pendientes.c_str(), c, [t = tecla](benchmark::State& s) { pendientesBare(s, t, false); })->MinTime(0.5);
        caso(pendientes.c_str(), qt, [t = tecla](benchmark::State& s) { pendientesBare(s, t, true); })->MinTime(0.5);
    }
    for (const auto& [nombre, tecla] : teclas) {
        const std::string alumnos = std::string("Alumnos") + nombre;
        caso(alumnos.c_str(), bench::ladoMotor(), [t = tecla](benchmark::State& s) { alumnosMotor(s, t); })->Iterations(10);
        caso(alumnos.c_str(), c, [t = tecla](benchmark::State& s) { alumnosBare(s, t, false); })->MinTime(0.5);
        caso(alumnos.c_str(), qt, [t = tecla](benchmark::State& s) { alumnosBare(s, t, true); })->MinTime(0.5);
    }
}

// The offscreen platform says at every window shown that it cannot size it to its hints.
QtMessageHandler g_avisos = nullptr;

void filtraAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje)
{
    if (!mensaje.contains(QLatin1String("propagateSizeHints")))
        g_avisos(tipo, contexto, mensaje);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The desktop's settings and the user's folders stay inside a temporary folder of the run.
    QTemporaryDir usuario;
    qputenv("PUMBREL_CONFIG_DIR", usuario.filePath(QStringLiteral("config")).toUtf8());
    qputenv("PUMBREL_TEMP_DIR", usuario.filePath(QStringLiteral("cache")).toUtf8());
    g_avisos = qInstallMessageHandler(filtraAvisos);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registra();
    benchmark::RunSpecifiedBenchmarks();
    g_programa.reset();
    benchmark::Shutdown();
    return 0;
}
