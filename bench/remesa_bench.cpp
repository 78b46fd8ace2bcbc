// The bank remittance with "Marcar" of 500 to 5,000 pending charges (RemesaBancaria::ejecuta: the
// counter raised, the charges and their students' accounts read, the SEPA file written, synced and
// hashed, each charge moved to the collections with its cash-book row, the file recorded, the
// commit, the file's final name), on SQLite and on PostgreSQL (see backends.h; names:
// support/casos.h).
//
// Beside it, the same writes through SQLite's C API or libpq, and through Qt's bare driver, in one
// transaction: the counter raised, the same file written and synced under a name of its own, the
// collection, cash-book and file rows the run wrote (read from a run of the engine beforehand,
// untimed, every column as stored) inserted with one prepared statement per table, the same charges
// deleted by row id, then the commit and the file renamed. The run's clock is fixed, so that every
// run writes the same file and dates. After the first iteration of each side, untimed, the rows of
// the five tables and the files of the folder are compared with the engine's: a difference fails
// the benchmark. Before every iteration the charges are put back and the rest emptied.

#include "backends.h"
#include "support/casos.h"
#include "support/conexiones.h"
#include "support/filas.h"
#include "support/raiz_datos.h"

#include "data/catalogue.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "receipts/remesa_bancaria.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using bench::Backend;

constexpr int kCargos = 5000;
const QDate kFechaFactura(2024, 3, 1);
const QDateTime kAhora(QDate(2024, 3, 20), QTime(10, 30));

const QString kPendientes = QStringLiteral("pendientea.DB");
// The tables the run writes rows into, and the field that orders each one's rows.
const std::vector<std::pair<QString, QString>> kEscritas = {
    {QStringLiteral("cobrosa.db"), QStringLiteral("Clave")},
    {QStringLiteral("caixa"), QStringLiteral("Autonum")},
    {QStringLiteral("ficremesa.db"), QStringLiteral("Fichero")}};

// A course of 5,000 students who pay by bank, each with one monthly pending charge, made once
// per backend; the charges are kept in a copy that puts them back after every run.
struct Curso {
    Backend backend;
    bench::RaizNueva raiz{backend};

    explicit Curso(Backend b) : backend(b)
    {
        QDir(raiz.carpeta.path()).mkpath(QStringLiteral("remesas"));
        llena();
    }

    engine::Database& db() { return raiz.sesion.curso(); }
    QString carpeta() const { return raiz.carpeta.filePath(QStringLiteral("remesas")); }
    QString tabla(const char* nombre) const { return engine::quoteName(QString::fromLatin1(nombre)); }

    void llena()
    {
        engine::TransactionGuard transaccion(db());
        engine::Table params(db(), "PARAMS.DB"), bancos(db(), "bancosb.DB"), alumnos(db(), "alumnos.db"),
            pendientes(db(), kPendientes);
        for (engine::Table* t : {&params, &bancos, &alumnos, &pendientes})
            t->open();
        bench::anade(params, {{"Remesa", 0}, {"CAJA", "570000000"}, {"DIRECCION", "C. Mayor, 1"}, {"CP", "08001"},
                              {"POBLACION", "Barcelona"}, {"PROVINCIA", "Barcelona"}});
        bench::anade(bancos, {{"Entidad", "2100"}, {"Nombre", "LA CAIXA"}, {"Oficina", "0418"}, {"Dc", "45"},
                              {"Ccclib", "0200051332"}, {"Titular", "ACADEMIA SOL"}, {"Nif", "B85626240"}});
        for (int i = 1; i <= kCargos; ++i) {
            const QString codigo = QString::number(i).rightJustified(5, QLatin1Char('0'));
            const QString nombre = QStringLiteral("ALUMNO NUMERO %1").arg(i);
            bench::anade(alumnos, {{"Codigo", codigo}, {"Nombre", nombre}, {"Eb", "B"}, {"ENTIDAD", "2100"},
                                   {"OFICINA", "0418"}, {"DC", "45"}, {"CCC", "0200051332"}, {"Entidadn", "2100"},
                                   {"Titularcta", nombre}, {"DOMICILIO", "C. Luna, 3"}, {"Falta", QDate(2015, 9, 1)}});
            bench::anade(pendientes, {{"Cliente", codigo}, {"Fechafra", kFechaFactura}, {"Factura", i}, {"Serie", "A"},
                                      {"Total", 45.5}, {"Pendiente", 45.5}, {"Eb", "B"}, {"Diario", "M"},
                                      {"Nomcli", nombre}, {"Descripcion", "CUOTA MES DE MARZO"},
                                      {"Descripcion1", "INGLES"}, {"Descripcion2", "MUSICA"}});
        }
        transaccion.commit();
        db().run(QStringLiteral("CREATE TABLE pendientes_modelo AS SELECT * FROM %1").arg(tabla("pendientea")));
    }

    // Every charge pending again; no collection, cash row, file or file record; the counter at 0.
    void vacia()
    {
        QStringList tablas{kPendientes};
        for (const auto& [fichero, orden] : kEscritas)
            tablas << fichero;
        bench::vacia(db(), tablas);
        db().run(QStringLiteral("INSERT INTO %1 SELECT * FROM pendientes_modelo").arg(tabla("pendientea")));
        db().run(QStringLiteral("UPDATE %1 SET %2 = 0").arg(tabla("params"), db().backend().columnName("Remesa")));
        QDir remesas(carpeta());
        for (const QString& f : remesas.entryList(QDir::Files))
            remesas.remove(f);
    }

    // The first n charges in the table's order: their Autonum (the run's choice) and row ids.
    std::pair<QList<double>, std::vector<engine::RowId>> cargos(int n)
    {
        std::pair<QList<double>, std::vector<engine::RowId>> elegidos;
        engine::Table t(db(), kPendientes);
        t.open();
        for (t.first(); !t.eof() && elegidos.first.size() < n; t.next()) {
            elegidos.first << t.field("Autonum").asFloat();
            elegidos.second.push_back(t.bookmark().id);
        }
        return elegidos;
    }

    // What a run left: the rows of the tables it writes, the pending charges, the counter, and the
    // files of the folder (name and SHA-256).
    QStringList filas()
    {
        QStringList filas;
        for (const auto& [fichero, orden] : kEscritas)
            filas << bench::filasDe(db(), fichero, {orden});
        filas << bench::filasDe(db(), kPendientes, {QStringLiteral("Autonum")})
              << bench::filasDe(db(), QStringLiteral("PARAMS.DB"), {QStringLiteral("Remesa")});
        const QDir remesas(carpeta());
        for (const QString& f : remesas.entryList(QDir::Files, QDir::Name)) {
            QFile fichero(remesas.filePath(f));
            fichero.open(QIODevice::ReadOnly);
            filas << f + QLatin1Char('=') +
                         QString::fromLatin1(QCryptographicHash::hash(fichero.readAll(), QCryptographicHash::Sha256).toHex());
        }
        return filas;
    }
};

std::map<Backend, std::unique_ptr<Curso>> g_cursos;

Curso& curso(Backend backend)
{
    std::unique_ptr<Curso>& c = g_cursos[backend];
    if (!c)
        c = std::make_unique<Curso>(backend);
    c->raiz.sesion.activa();
    return *c;
}

RemesaBancaria::Opciones opciones(engine::Database& db)
{
    engine::Table bancos(db, "bancosb.DB");
    bancos.open();
    return {BancoRemesa::deFila(bancos), QDate(2024, 3, 28), EsquemaSepa::Core, true};
}

bool remesa(Curso& c, const RemesaBancaria::Opciones& o, const QList<double>& elegidos, std::string& error)
{
    const RemesaBancaria::Resultado r = RemesaBancaria(c.db(), c.carpeta(), [] { return kAhora; }).ejecuta(o, elegidos);
    if (!r.hecho || r.cargos != elegidos.size())
        error = "the run failed: " + r.error.toStdString();
    return error.empty();
}

// What the engine's run of n charges wrote, as the bare sides write it again.
struct Escritura {
    struct Tabla {
        QString fichero;
        QStringList campos;
        std::vector<QVariantList> filas; // as stored
    };
    std::vector<Tabla> tablas;
    QVariant contador;
    QString fichero; // the file's final name
    QByteArray bytes;
    QStringList filas; // for the comparison
};

Escritura lee(Curso& c)
{
    Escritura e;
    engine::Database& db = c.db();
    for (const auto& [fichero, orden] : kEscritas) {
        Escritura::Tabla t{fichero, {}, {}};
        QStringList columnas;
        for (const engine::FieldDef& f : catalogueEntry(fichero)->def.fields) {
            t.campos << f.name;
            columnas << db.backend().columnName(f.name);
        }
        QSqlQuery q = db.run(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                 .arg(columnas.join(QStringLiteral(", ")), bench::tablaSql(fichero),
                                      db.backend().columnName(orden)));
        while (q.next()) {
            QVariantList fila;
            for (int i = 0; i < columnas.size(); ++i)
                fila << q.value(i);
            t.filas.push_back(fila);
        }
        e.tablas.push_back(std::move(t));
    }
    QSqlQuery contador =
        db.run(QStringLiteral("SELECT %1 FROM %2").arg(db.backend().columnName("Remesa"), c.tabla("params")));
    if (!contador.next())
        throw std::runtime_error("no counter row");
    e.contador = contador.value(0);
    const QStringList ficheros = QDir(c.carpeta()).entryList(QDir::Files);
    if (ficheros.size() != 1)
        throw std::runtime_error("the run did not leave one file");
    e.fichero = ficheros.first();
    QFile f(QDir(c.carpeta()).filePath(e.fichero));
    f.open(QIODevice::ReadOnly);
    e.bytes = f.readAll();
    e.filas = c.filas();
    return e;
}

// The engine's run of n charges on each backend, made once (untimed) from the emptied course.
const Escritura& escritura(Curso& c, int n)
{
    static std::map<std::pair<Backend, int>, Escritura> hechas;
    auto it = hechas.find({c.backend, n});
    if (it == hechas.end()) {
        c.vacia();
        std::string error;
        if (!remesa(c, opciones(c.db()), c.cargos(n).first, error))
            throw std::runtime_error(error);
        it = hechas.emplace(std::pair{c.backend, n}, lee(c)).first;
        c.vacia();
    }
    return it->second;
}

bench::TrasIteracion trasIteracion(Curso& c, int n, bool esMotor)
{
    static std::map<std::pair<Backend, int>, std::unique_ptr<bench::FilasDelMotor>> todas;
    std::unique_ptr<bench::FilasDelMotor>& f = todas[{c.backend, n}];
    if (!f)
        f = std::make_unique<bench::FilasDelMotor>(QStringLiteral("Remesa"),
                                                   [&c, n] { return escritura(c, n).filas; });
    return bench::TrasIteracion(*f, esMotor, [&c] { return c.filas(); }, [&c] { c.vacia(); });
}

void motor(benchmark::State& state, Backend backend, int n)
{
    Curso& c = curso(backend);
    c.vacia();
    const QList<double> elegidos = c.cargos(n).first;
    const RemesaBancaria::Opciones o = opciones(c.db());
    bench::TrasIteracion tras = trasIteracion(c, n, true);
    for (auto _ : state) {
        std::string error;
        if (!remesa(c, o, elegidos, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        if (!tras(state))
            break;
    }
}

// The file as the run writes it: under a name of its own, synced; renamed after the commit.
class Fichero {
public:
    Fichero(Curso& c, const Escritura& e)
        : m_final(QDir(c.carpeta()).filePath(e.fichero)), m_temporal(m_final + QStringLiteral(".parcial")),
          m_bytes(e.bytes)
    {
    }
    void escribe()
    {
        QFile f(m_temporal);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(m_bytes) != m_bytes.size() || !f.flush() ||
            ::fsync(f.handle()) != 0)
            throw std::runtime_error("cannot write " + m_temporal.toStdString());
    }
    void publica()
    {
        if (!QFile::rename(m_temporal, m_final))
            throw std::runtime_error("cannot rename " + m_temporal.toStdString());
    }

private:
    QString m_final, m_temporal;
    QByteArray m_bytes;
};

QString borraSql(engine::Database& db, const QString& marca)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = %3")
        .arg(bench::tablaSql(kPendientes), db.backend().rowIdColumn(), marca);
}

QString contadorSql(engine::Database& db, const QString& marca)
{
    return QStringLiteral("UPDATE %1 SET %2 = %3")
        .arg(engine::quoteName(QStringLiteral("params")), db.backend().columnName("Remesa"), marca);
}

// What a bare side writes for n charges, and where.
struct Lado {
    Lado(Backend backend, int n)
        : c(curso(backend)), db(c.db()), e(escritura(c, n)), filas((c.vacia(), c.cargos(n).second)), fichero(c, e),
          tras(trasIteracion(c, n, false))
    {
    }
    Curso& c;
    engine::Database& db;
    const Escritura& e;
    std::vector<engine::RowId> filas; // of the charges deleted
    Fichero fichero;
    bench::TrasIteracion tras;
};

void ladoC(benchmark::State& state, Backend backend, int n)
{
    Lado l(backend, n);
    if (backend == Backend::Sqlite) {
        bench::SqliteC con(bench::ficheroDe(l.db));
        std::vector<std::unique_ptr<bench::SentenciaC>> inserta;
        for (const Escritura::Tabla& t : l.e.tablas)
            inserta.push_back(
                std::make_unique<bench::SentenciaC>(con.handle(), bench::insertStatement(l.db, t.fichero, t.campos)));
        bench::SentenciaC borra(con.handle(), borraSql(l.db, QStringLiteral("?"))),
            contador(con.handle(), contadorSql(l.db, QStringLiteral("?")));
        for (auto _ : state) {
            con.exec(QStringLiteral("BEGIN"));
            contador.bind(0, l.e.contador);
            contador.run();
            l.fichero.escribe();
            for (size_t k = 0; k < l.e.tablas.size(); ++k)
                for (const QVariantList& fila : l.e.tablas[k].filas) {
                    for (int i = 0; i < fila.size(); ++i)
                        inserta[k]->bind(i, fila[i]);
                    inserta[k]->run();
                }
            for (engine::RowId fila : l.filas) {
                borra.bindInt(0, fila);
                borra.run();
            }
            con.exec(QStringLiteral("COMMIT"));
            l.fichero.publica();
            if (!l.tras(state))
                break;
        }
        return;
    }
    bench::PostgresC con(bench::esquemaDe(l.db));
    for (const Escritura::Tabla& t : l.e.tablas)
        con.prepare(t.fichero.toStdString(), bench::insertStatement(l.db, t.fichero, t.campos, true),
                    static_cast<int>(t.campos.size()));
    con.prepare("borra", borraSql(l.db, QStringLiteral("$1")), 1);
    con.prepare("contador", contadorSql(l.db, QStringLiteral("$1")), 1);
    for (auto _ : state) {
        con.exec(QStringLiteral("BEGIN"));
        con.run("contador", {l.e.contador});
        l.fichero.escribe();
        for (const Escritura::Tabla& t : l.e.tablas)
            for (const QVariantList& fila : t.filas)
                con.run(t.fichero.toStdString(), fila);
        for (engine::RowId fila : l.filas)
            con.run("borra", {fila});
        con.exec(QStringLiteral("COMMIT"));
        l.fichero.publica();
        if (!l.tras(state))
            break;
    }
}

void ladoQt(benchmark::State& state, Backend backend, int n)
{
    Lado l(backend, n);
    bench::ConexionQt con = bench::ConexionQt::de(l.db);
    for (auto _ : state) {
        const bool escrito = con.enTransaccion(state, [&] {
            QSqlQuery contador(con.db()), borra(con.db());
            contador.prepare(contadorSql(l.db, QStringLiteral("?")));
            borra.prepare(borraSql(l.db, QStringLiteral("?")));
            contador.bindValue(0, l.e.contador);
            if (!contador.exec())
                return contador.lastError().text();
            l.fichero.escribe();
            for (const Escritura::Tabla& t : l.e.tablas) {
                QSqlQuery inserta(con.db());
                inserta.prepare(bench::insertStatement(l.db, t.fichero, t.campos));
                for (const QVariantList& fila : t.filas) {
                    for (int i = 0; i < fila.size(); ++i)
                        inserta.bindValue(i, fila[i]);
                    if (!inserta.exec())
                        return inserta.lastError().text();
                }
            }
            for (engine::RowId fila : l.filas) {
                borra.bindValue(0, fila);
                if (!borra.exec())
                    return borra.lastError().text();
            }
            return QString();
        });
        if (!escrito)
            break;
        l.fichero.publica();
        if (!l.tras(state))
            break;
    }
}

void registra(const std::vector<Backend>& backends)
{
    bench::registraPorTamanos("Remesa", backends, {500, 1000, 2000, kCargos}, motor, ladoC, ladoQt, 3);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnBackends(argc, argv, registra, [] { return bench::sueltaCursos(g_cursos); });
}
