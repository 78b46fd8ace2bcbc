/*
 * Makes, checks and hands out the data roots the benchmarks read. raizDatos answers from a map of
 * this process when it can; otherwise it takes a lock file, compares the signature stored in the
 * cached folder with a freshly computed one, and has the root built again when they differ. The
 * build goes into a side folder: the small tables and receipts through engine sessions, the
 * students through a plain SQLite connection between those sessions, and at last a rename to the
 * final name. Every SesionRaiz takes over the engine's current session, so the builders restore
 * the previous one through SesionActual.
 */
#include "support/raiz_datos.h"

#include "data/catalogue.h"
#include "data/data_module.h"
#include "data/database_setup.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/sqlite_backend.h"
#include "engine/table.h"
#include "engine/values.h"
#include "shell/datos_iniciales.h"
#include "support/conexiones.h"
#include "support/generador.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

#ifndef PUMBREL_BENCH_CACHE
// Fallback when the build defines no folder; being relative, it resolves against the directory the
// benchmark is started from.
#define PUMBREL_BENCH_CACHE "bench-cache"
#endif

namespace bench {

namespace {

// Raised by hand when the rows of a root change in a way the signature cannot see.
constexpr int kVersionRaiz = 1;

const QString kFirma = QStringLiteral("firma.txt");

// The environment variable wins over the compiled-in folder, and an empty variable counts as
// unset.
QString carpetaCache()
{
    const QString env = qEnvironmentVariable("PUMBREL_BENCH_CACHE");
    return QDir(env.isEmpty() ? QString::fromUtf8(PUMBREL_BENCH_CACHE) : env).absolutePath();
}

// Asks the engine's backend for the name, so that the plain SQLite connections open the very file
// that an alias with this PATH uses.
QString ficheroDe(const QString& carpeta)
{
    return engine::SqliteBackend::databaseFile({QStringLiteral("PATH=") + carpeta});
}

// Every table, index and trigger of a database, as its schema states them.
QByteArray esquema(const QString& fichero)
{
    SqliteC c(fichero);
    // The fixed order makes the text depend on what the schema holds, not on the order in which it
    // was created.
    SentenciaC q(c.handle(), QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"));
    QByteArray text;
    // The separator after each column keeps neighbours apart: "ab","c" and "a","bc" would
    // otherwise give the same text.
    while (q.step())
        for (int i = 0; i < 4; ++i)
            text += reinterpret_cast<const char*>(sqlite3_column_text(q.handle(), i)) + QByteArray("\x1f");
    return text;
}

// The current session, current again when this goes.
class SesionActual {
public:
    // Declare it before the SesionRaiz of the same block: locals go in reverse order, so the
    // root's destructor first clears the current session and this one then puts the old one back.
    SesionActual() : m_session(engine::Session::current()) {}
    ~SesionActual() { engine::Session::setCurrent(m_session); }

private:
    // Not owned; the remembered session has to outlive the block.
    engine::Session* m_session;
};

// What the cache must match: the schema the engine makes now, the generator's rows, the size.
QByteArray firma(int alumnos)
{
    // Kept for the whole process, since the schema is the same for every size and making it needs
    // a fresh set of databases.
    static QByteArray esquemas;
    if (esquemas.isEmpty()) {
        QTemporaryDir dir;
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        {
            SesionActual actual;
            SesionRaiz s(dir.path());
            s.creaBases();
        }
        // Read only after the block above has closed the engine's session on these files.
        esquemas = esquema(ficheroDe(dir.filePath(QStringLiteral("db")))) +
                   esquema(ficheroDe(dir.filePath(QStringLiteral("db") + RaizDatos::codigoCurso())));
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(esquemas);
    // A sample of the generator: students 0, 7919, 15838 and so on up to 150461, whatever the size
    // of the root. A change that touches none of these twenty rows leaves the hash as it was and
    // needs kVersionRaiz raised.
    for (int i = 0; i < 20; ++i)
        for (const QVariant& v : valoresAlumno(i * 7919))
            hash.addData(v.toString().toUtf8() + '\x1f');
    // Version, size and hash in one line, such as "1 100000 " followed by 64 hexadecimal digits.
    return QByteArray::number(kVersionRaiz) + ' ' + QByteArray::number(alumnos) + ' ' + hash.result().toHex();
}

// The company, its activities, teachers and banks, and the course in the course list.
void tablasPequenas(SesionRaiz& s)
{
    engine::Table empresas(s.comun(), QStringLiteral("empresas.db"));
    empresas.open();
    anade(empresas, {{"CODIGO", RaizDatos::codigoCurso()}, {"NOMBRE", "CURSO 2024-25"}, {"YEAR", 2024}});

    engine::Database& curso = s.curso();
    // Covers the course tables only; the company row above belongs to the shared database and is
    // posted outside it.
    engine::TransactionGuard transaccion(curso);
    engine::Table params(curso, QStringLiteral("PARAMS.DB")), precios(curso, QStringLiteral("precacti.db")),
        actividades(curso, QStringLiteral("actividades.db")), profesorado(curso, QStringLiteral("profeso.DB")),
        bancos(curso, QStringLiteral("bancosb.DB"));
    for (engine::Table* t : {&params, &precios, &actividades, &profesorado, &bancos})
        t->open();
    anade(params, {{"NOMBRE", "ACADEMIA PEÑALARA"}, {"POBLACION", "Segovia"}, {"Reciboa", 0}, {"Recibo", 0}});
    anade(precios, {{"Codigo", "P1"}, {"Nombre", "TARIFA GENERAL"}, {"Pe1", 30}, {"Pd1", 40}});
    const QStringList codigos = codigosActividad();
    // The teacher number cycles through 1 to profesores(), the codes the next loop inserts, so
    // each activity names a teacher that exists. With 10 teachers, the first and the eleventh
    // activity would both get teacher 1.
    for (int i = 0; i < codigos.size(); ++i)
        anade(actividades, {{"Codigo", codigos[i]}, {"Nombre", QStringLiteral("ACTIVIDAD %1").arg(i + 1)},
                            {"Precio", "P1"}, {"Prof", 1 + i % profesores()}});
    for (int i = 1; i <= profesores(); ++i)
        anade(profesorado, {{"CODIGO", i}, {"NOMBRE", QStringLiteral("PROFESOR NÚMERO %1").arg(i)}});
    for (const QString& entidad : entidadesBanco())
        anade(bancos, {{"Entidad", entidad}, {"Nombre", QStringLiteral("BANCO %1").arg(entidad)}});
    transaccion.commit();
}

// The students, through the C API in large transactions; the indexes of the table made again
// afterwards, as the engine declared them (one sort instead of a million inserts into them).
void alumnos(const QString& fichero, int cuantos)
{
    const engine::TableDef& def = catalogueEntry(QStringLiteral("alumnos.db"))->def;
    const QStringList& campos = camposAlumno();
    QVector<engine::FieldKind> tipos;
    QStringList columnas;
    // Kinds and columns are gathered in the order of camposAlumno(), which is also the order of
    // valoresAlumno(), so one index serves all three in the insert loop.
    for (const QString& campo : campos) {
        const int i = def.fieldIndex(campo);
        if (i < 0)
            throw std::runtime_error("alumnos.db has no field " + campo.toStdString());
        tipos << def.fields[i].kind;
        columnas << engine::quoteName(def.fields[i].name);
    }
    SqliteC c(fichero);
    // Gives up durability for speed. The file still lies in the side folder, which construye
    // throws away and fills again if a run is cut short.
    c.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    std::vector<std::pair<QString, QString>> indices; // name, CREATE statement
    {
        // Indexes without SQL text are those SQLite makes itself for UNIQUE and PRIMARY KEY
        // constraints; they cannot be dropped, so they stay. The definitions must be read before
        // the drop, which erases them from the schema.
        SentenciaC q(c.handle(), QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                                "tbl_name = 'alumnos' AND sql IS NOT NULL"));
        while (q.step())
            indices.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.handle(), 0))),
                                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.handle(), 1))));
    }
    for (const auto& [nombre, sql] : indices)
        c.exec(QStringLiteral("DROP INDEX %1").arg(engine::quoteName(nombre)));
    SentenciaC insert(c.handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(tablaSql(QStringLiteral("alumnos.db")), columnas.join(QStringLiteral(", ")),
                                           marcas(static_cast<int>(campos.size()), false)));
    c.exec(QStringLiteral("BEGIN"));
    for (int n = 0; n < cuantos; ++n) {
        const QVariantList valores = valoresAlumno(n);
        for (qsizetype i = 0; i < valores.size(); ++i)
            insert.bind(static_cast<int>(i), engine::toStorage(tipos[i], valores[i]));
        insert.run();
        // Commits in batches: 250,000 students are committed at 100,000, at 200,000 and after the
        // loop. When the count is an exact multiple, the last transaction is simply empty.
        if ((n + 1) % 100000 == 0) {
            c.exec(QStringLiteral("COMMIT"));
            c.exec(QStringLiteral("BEGIN"));
        }
    }
    c.exec(QStringLiteral("COMMIT"));
    for (const auto& [nombre, sql] : indices)
        c.exec(sql);
}

// Receipts and their pending charges of students spread over the table, as a run of the engine
// writes them.
void recibos(SesionRaiz& s, int alumnos)
{
    engine::Database& curso = s.curso();
    engine::TransactionGuard transaccion(curso);
    engine::Table recibos(curso, QStringLiteral("recibos.db")), pendientes(curso, QStringLiteral("pendientea.DB"));
    recibos.open();
    pendientes.open();
    const QStringList campos = camposAlumno();
    // Positions are looked up once here, as valoresAlumno() returns a plain list without names.
    const int nombre = static_cast<int>(campos.indexOf(QStringLiteral("Nombre"))),
              eb = static_cast<int>(campos.indexOf(QStringLiteral("Eb"))),
              acti1 = static_cast<int>(campos.indexOf(QStringLiteral("Acti1")));
    // The fixed seed gives the same receipts at every build. Each pass draws the student first and
    // the amount second; another draw or another order changes all the rows that follow. The
    // number of students must be above zero, because below() divides by it.
    Rng rng(77);
    // Last number given in each series: index 0 for bank receipts (series A), index 1 for the
    // others (series B).
    double numero[2] = {0, 0};
    for (int i = 0; i < kRecibosCurso; ++i) {
        const int n = rng.below(alumnos);
        const QVariantList a = valoresAlumno(n);
        const bool banco = a[eb].toString() == QLatin1String("B");
        // Spreads the receipts evenly over ten months: 0 to 199 fall on 1 September 2024, and the
        // last one, 1999, gets 19990 / 2000 = 9 months more, 1 June 2025.
        const QDate fecha = QDate(2024, 9, 1).addMonths(i * 10 / kRecibosCurso);
        // From 30.00 to 119.99.
        const double total = 30 + rng.below(9000) / 100.0;
        // The number is advanced here, once per receipt. The receipt and its pending charge both
        // copy this list, and the description below reads the counter without moving it, so all
        // three agree.
        const std::vector<std::pair<QString, QVariant>> comunes = {
            {"Cliente", codigoAlumno(n)}, {"Fechafra", fecha}, {"Vto", fecha}, {"Factura", ++numero[banco ? 0 : 1]},
            {"Serie", banco ? "A" : "B"}, {"Total", total}, {"Pendiente", total}, {"Nomcli", a[nombre].toString().left(35)},
            {"Eb", a[eb]}, {"Diario", "M"}};
        anade(recibos, [&] {
            auto v = comunes;
            v.insert(v.end(), {{"Descripcion", "CUOTA DEL MES"}, {"Des1", a[acti1]}});
            return v;
        }());
        anade(pendientes, [&] {
            auto v = comunes;
            v.insert(v.end(), {{"Descripcion", QStringLiteral("N/Recibo:%1 CUOTA DEL MES").arg(numero[banco ? 0 : 1])},
                               {"Descripcion1", a[acti1]}});
            return v;
        }());
    }
    transaccion.commit();
}

// Builds a root from nothing and puts it in place of whatever `destino` held. The caller must hold
// the lock of this size, since the side folder has a fixed name.
RaizDatos construye(const QString& destino, int cuantos, const QByteArray& firmaEsperada)
{
    QElapsedTimer reloj;
    reloj.start();
    std::fprintf(stderr, "Making the data root of %d students in %s (once; kept for later runs)...\n", cuantos,
                 qPrintable(destino));
    const QString nueva = destino + QStringLiteral(".nueva");
    // Clears what an interrupted build may have left behind.
    QDir(nueva).removeRecursively();
    for (const QString& sub : {QStringLiteral("db"), QStringLiteral("db") + RaizDatos::codigoCurso(), QStringLiteral("tmp")})
        QDir().mkpath(QDir(nueva).filePath(sub));
    const QString curso = ficheroDe(QDir(nueva).filePath(QStringLiteral("db") + RaizDatos::codigoCurso()));
    {
        SesionActual actual;
        SesionRaiz s(nueva);
        s.creaBases();
        tablasPequenas(s);
    }
    // Runs between two sessions, so that the engine has closed the course file while this
    // connection drops the indexes, fills the table and makes them again.
    alumnos(curso, cuantos);
    {
        SesionActual actual;
        SesionRaiz s(nueva);
        recibos(s, cuantos);
    }
    for (const QString& folder : {QStringLiteral("db"), QStringLiteral("db") + RaizDatos::codigoCurso()}) {
        SqliteC c(ficheroDe(QDir(nueva).filePath(folder)));
        c.exec(QStringLiteral("ANALYZE"));
        // Brings what is still in the write-ahead log into the database file and empties the log,
        // so readers start from a complete main file.
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QFile::remove(QDir(nueva).filePath(QStringLiteral("motor.ini")));
    // Written after all the rows, so an unfinished build has no signature that could match.
    QFile f(QDir(nueva).filePath(kFirma));
    if (!f.open(QIODevice::WriteOnly) || f.write(firmaEsperada) != firmaEsperada.size())
        throw std::runtime_error("cannot write the signature of " + nueva.toStdString());
    f.close();
    // The old root goes first because the rename needs the name free. A stop between the two steps
    // leaves no root at all, and the next run makes it again.
    QDir(destino).removeRecursively();
    if (!QDir().rename(nueva, destino))
        throw std::runtime_error("cannot rename " + nueva.toStdString());
    std::fprintf(stderr, "  made in %.1f s\n", static_cast<double>(reloj.elapsed()) / 1000);
    return RaizDatos{destino, cuantos};
}

} // namespace

// ---------------------------------------------------------------------------------------------

SesionRaiz::SesionRaiz(const QString& carpeta, Backend backend)
    : m_backend(backend), m_session(std::make_unique<engine::Session>(QDir(carpeta).filePath(QStringLiteral("motor.ini"))))
{
    // Numbers the roots of this process so that their schemas do not collide: the first asks for
    // names from "db_1", "db2024_1" and "tmp_1", the second from "db_2" and so on.
    static int raices = 0;
    const int esta = ++raices;
    for (const auto& [alias, folder] : {std::pair{kAliasComun, QStringLiteral("db")},
                                        {kAliasCurso, QStringLiteral("db") + RaizDatos::codigoCurso()},
                                        {kAliasTrabajo, QStringLiteral("tmp")}}) {
        QDir(carpeta).mkpath(folder);
        const QString esquema = benchSchema(QStringLiteral("%1_%2").arg(folder).arg(esta).toLatin1().constData());
        // Only a server keeps schemas after the run, so on SQLite the list to drop stays empty.
        if (backend == Backend::Postgres)
            m_esquemas << esquema;
        m_session->setAlias(alias, aliasParams(backend, QDir(carpeta).filePath(folder), esquema), false);
    }
    activa();
}

// Clears the current session only if it is still this one; another root made current since then is
// left alone.
SesionRaiz::~SesionRaiz()
{
    m_session->closeAll();
    if (engine::Session::current() == m_session.get())
        engine::Session::setCurrent(nullptr);
}

// Needs the three aliases the constructor sets, and is called once on a new root, before any table
// is opened.
void SesionRaiz::creaBases()
{
    preparaBaseComun(comun());
    createCourseDatabase(curso());
    createWorkDatabase(trabajo());
}

void SesionRaiz::activa() { engine::Session::setCurrent(m_session.get()); }
engine::Session& SesionRaiz::session() { return *m_session; }
engine::Database& SesionRaiz::comun() { return m_session->database(kAliasComun); }
engine::Database& SesionRaiz::curso() { return m_session->database(kAliasCurso); }
engine::Database& SesionRaiz::trabajo() { return m_session->database(kAliasTrabajo); }

// The temporary folder is declared before the session, so it exists when the session opens its
// databases and is removed only after the session has closed them.
RaizNueva::RaizNueva(Backend backend) : sesion(carpeta.path(), backend) { sesion.creaBases(); }

void anade(engine::Table& t, const std::vector<std::pair<QString, QVariant>>& valores)
{
    t.append();
    for (const auto& [campo, valor] : valores)
        t.field(campo).setValue(valor);
    t.post();
}

QString RaizDatos::ficheroCurso() const { return ficheroDe(carpetaCurso()); }

QString tablaSql(const QString& fichero) { return engine::quoteName(engine::tableKey(fichero)); }

// The reference stays valid until the program ends, because a std::map does not move its entries
// when others are added.
const RaizDatos& raizDatos(int cuantos)
{
    static std::map<int, RaizDatos> hechas;
    if (auto it = hechas.find(cuantos); it != hechas.end())
        return it->second;
    const QString cache = carpetaCache();
    QDir().mkpath(cache);
    // One lock per size: two processes wanting the same root wait for each other, while different
    // sizes can be built side by side. It is held until the function returns.
    QLockFile cerrojo(QDir(cache).filePath(QStringLiteral("raiz-%1.lock").arg(cuantos)));
    // With zero, a lock is not taken over because of its age, which a long build could well
    // exceed.
    cerrojo.setStaleLockTime(0);
    if (!cerrojo.lock())
        throw std::runtime_error("cannot lock the benchmark cache " + cache.toStdString());
    const QString destino = QDir(cache).filePath(QStringLiteral("raiz-%1").arg(cuantos));
    const QByteArray esperada = firma(cuantos);
    QFile f(QDir(destino).filePath(kFirma));
    // A missing folder, a missing signature and a different one all lead to a new build.
    const bool vale = f.open(QIODevice::ReadOnly) && f.readAll() == esperada;
    // Closed before construye removes the folder it lies in; some platforms refuse to delete an
    // open file.
    f.close();
    RaizDatos raiz = vale ? RaizDatos{destino, cuantos} : construye(destino, cuantos, esperada);
    return hechas.emplace(cuantos, raiz).first->second;
}

} // namespace bench
