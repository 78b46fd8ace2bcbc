// Deleting the first 500 to 5,000 receipts of a series with everything that hangs from them (their
// pending charges, collections, cash rows and invoiced delivery notes, and the counter kept from
// giving their numbers again), through BorradoRecibos in one transaction, on SQLite and on
// PostgreSQL (see backends.h; names: support/casos.h).
//
// Beside it, the same end state reached with the six statements a developer who knows the tables
// writes (the counter's UPDATE, the notes' UPDATE, four DELETEs by series and number range, with
// the index's collation so that the indexes answer), prepared once, in one transaction, through
// SQLite's C API or libpq, and through Qt's bare driver. After the first iteration of each side,
// untimed, every row of the six tables is compared with what the engine's deletion left: a
// difference fails the benchmark. After every iteration the rows are put back from copies.

#include "backends.h"
#include "support/casos.h"
#include "support/conexiones.h"
#include "support/copias_tablas.h"
#include "support/filas.h"
#include "support/raiz_datos.h"

#include "backoffice/caja_automatica.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "receipts/borrado_recibos.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using bench::Backend;

constexpr int kRecibos = 5000; // series A, numbered 1 to 5,000
constexpr int kRecibosB = 500; // series B, never touched
const QDate kFecha(2024, 3, 1);
// The tables a deletion touches, and the fields that order each one's rows.
const std::vector<std::pair<QString, QStringList>> kTablas = {
    {QStringLiteral("recibos.db"), {QStringLiteral("Autonum")}},
    {QStringLiteral("pendientea.DB"), {QStringLiteral("Autonum")}},
    {QStringLiteral("cobrosa.db"), {QStringLiteral("Clave")}},
    {QStringLiteral("caixa"), {QStringLiteral("Autonum")}},
    {QStringLiteral("CABALB.DB"), {QStringLiteral("Serie"), QStringLiteral("Albaran")}},
    {QStringLiteral("PARAMS.DB"), {QStringLiteral("NOMBRE")}}};

// A course with the receipts of a monthly run: in each series the odd numbers paid (a collection
// and its cash row), the even ones pending (a pending charge), and every tenth invoicing a
// delivery note; made once per backend and put back from copies after every run.
struct Curso {
    Backend backend;
    bench::RaizNueva raiz{backend};

    std::unique_ptr<bench::CopiasTablas> copias;

    explicit Curso(Backend b) : backend(b)
    {
        llena();
        copias = std::make_unique<bench::CopiasTablas>(db(), backend, kTablas);
    }

    engine::Database& db() { return raiz.sesion.curso(); }
    static QString tabla(const QString& fichero) { return bench::tablaSql(fichero); }
    QString columna(const char* campo) { return db().backend().columnName(QString::fromLatin1(campo)); }

    void llena()
    {
        engine::TransactionGuard transaccion(db());
        engine::Table params(db(), "PARAMS.DB"), recibos(db(), "recibos.db"), pendientes(db(), "pendientea.DB"),
            cobros(db(), "cobrosa.db"), albaranes(db(), "CABALB.DB");
        for (engine::Table* t : {&params, &recibos, &pendientes, &cobros, &albaranes})
            t->open();
        bench::anade(params, {{"NOMBRE", "ACADEMIA"}, {"CAJA", "570000000"}, {"Reciboa", 0}, {"Recibo", 0}});
        CajaAutomatica caja(db());
        int albaran = 0;
        for (const auto& [serie, cuantos] : {std::pair<QString, int>{"A", kRecibos}, {"B", kRecibosB}}) {
            for (int i = 1; i <= cuantos; ++i) {
                const QString alumno = QString::number(i % 900 + 1).rightJustified(5, QLatin1Char('0'));
                const QString nombre = QStringLiteral("ALUMNO NUMERO %1").arg(alumno);
                const bool pagado = i % 2 == 1;
                const bool conAlbaran = i % 10 == 0;
                bench::anade(recibos, {{"Serie", serie}, {"Factura", i}, {"Cliente", alumno}, {"Nomcli", nombre},
                                       {"Fechafra", kFecha}, {"Descripcion", "CUOTA MES DE MARZO"},
                                       {"Des1", "INGLES"}, {"Des2", "MUSICA"}, {"Total", 45.5},
                                       {"Pendiente", pagado ? 0 : 45.5}, {"Eb", serie == "A" ? "B" : "E"},
                                       {"Diario", "M"}, {"Nmes", 3}, {"Mes", "MARZO"},
                                       {"Albaran", conAlbaran ? "S" : "N"},
                                       {"Enletra", "cuarenta y cinco euros con cincuenta céntimos"}});
                if (pagado) {
                    bench::anade(cobros, {{"Serie", serie}, {"Factura", i}, {"Cliente", alumno}, {"Fecha", kFecha},
                                          {"Importe", 45.5}, {"Concepto", "CUOTA MES DE MARZO"},
                                          {"Concepto1", "INGLES"}, {"Concepto2", "MUSICA"}, {"Diario", "M"},
                                          {"Fpago", 1}});
                    MovimientoCaja m;
                    m.fecha = kFecha;
                    m.concepto = CajaAutomatica::conceptoCobroRecibo(serie, i, nombre);
                    m.debe = 45.5;
                    m.alumno = alumno;
                    m.serie = serie;
                    m.numero = i;
                    m.formaPago = 1;
                    m.mes = 3;
                    caja.anota(m);
                } else {
                    bench::anade(pendientes, {{"Serie", serie}, {"Factura", i}, {"Cliente", alumno},
                                              {"Nomcli", nombre}, {"Fechafra", kFecha}, {"Total", 45.5},
                                              {"Pendiente", 45.5}, {"Descripcion", "CUOTA MES DE MARZO"},
                                              {"Descripcion1", "INGLES"}, {"Eb", "B"}, {"Diario", "M"}});
                }
                if (conAlbaran)
                    bench::anade(albaranes, {{"Serie", "A"}, {"Albaran", ++albaran}, {"Cliente", alumno},
                                             {"Nombre", nombre}, {"Fecha", kFecha}, {"Base1", 37.6},
                                             {"Serief", serie}, {"Factura", i}, {"Fechafac", kFecha},
                                             {"Marca", "S"}});
            }
        }
        transaccion.commit();
    }

    void repone() { copias->repone(); }
    // Every row of the tables a deletion touches.
    QStringList filas() { return copias->filas(); }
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

bool borra(Curso& c, int n, std::string& error)
{
    engine::Table params(c.db(), "PARAMS.DB");
    params.open();
    const BorradoRecibos::Resultado r = BorradoRecibos(params).borraRango("A", "1", QString::number(n));
    if (!r.hecho || r.recibos != n)
        error = "the deletion failed: " + r.error.toStdString();
    return error.empty();
}

// What each side does after an iteration (see support/filas.h): the engine's end state for n
// receipts is the reference.
bench::TrasIteracion trasIteracion(Curso& c, int n, bool esMotor)
{
    static std::map<std::pair<Backend, int>, std::unique_ptr<bench::FilasDelMotor>> todas;
    std::unique_ptr<bench::FilasDelMotor>& f = todas[{c.backend, n}];
    if (!f)
        f = std::make_unique<bench::FilasDelMotor>(QStringLiteral("Borrado"), [&c, n] {
            std::string error;
            if (!borra(c, n, error))
                throw std::runtime_error(error);
            const QStringList filas = c.filas();
            c.repone();
            return filas;
        });
    return bench::TrasIteracion(*f, esMotor, [&c] { return c.filas(); }, [&c] { c.repone(); });
}

void motor(benchmark::State& state, Backend backend, int n)
{
    Curso& c = curso(backend);
    c.repone();
    bench::TrasIteracion tras = trasIteracion(c, n, true);
    for (auto _ : state) {
        std::string error;
        if (!borra(c, n, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        if (!tras(state))
            break;
    }
}

// The statements of the same deletion, with "?" marks.
struct Sentencia {
    QString sql;
    QVariantList valores;
};

std::vector<Sentencia> sentencias(Curso& c, int n)
{
    const engine::Backend& b = c.db().backend();
    const QString nombres = b.collate(engine::Collation::Names);
    const QString enRango =
        QStringLiteral("%1 = ?%2 AND %3 BETWEEN ? AND ?").arg(c.columna("Serie"), nombres, c.columna("Factura"));
    const QVariantList rango = {QStringLiteral("A"), 1, n};
    const QString recibos = Curso::tabla(QStringLiteral("recibos.db"));
    const QString mayor =
        QStringLiteral("(SELECT MAX(%1) FROM %2 WHERE %3)").arg(c.columna("Factura"), recibos, enRango);
    std::vector<Sentencia> s;
    s.push_back({QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 < %3")
                     .arg(Curso::tabla(QStringLiteral("PARAMS.DB")), c.columna("Reciboa"), mayor),
                 rango + rango});
    s.push_back({QStringLiteral("UPDATE %1 SET %2 = NULL, %3 = NULL, %4 = NULL, %5 = 0 "
                                "WHERE %2 = ?%6 AND %5 IN (SELECT %5 FROM %7 WHERE %8 AND %9 = ?)")
                     .arg(Curso::tabla(QStringLiteral("CABALB.DB")), c.columna("Serief"), c.columna("Fechafac"),
                          c.columna("Marca"), c.columna("Factura"), nombres, recibos, enRango,
                          c.columna("Albaran")),
                 QVariantList{QStringLiteral("A")} + rango + QVariantList{QStringLiteral("S")}});
    for (const char* t : {"recibos.db", "pendientea.DB", "cobrosa.db"})
        s.push_back({QStringLiteral("DELETE FROM %1 WHERE %2").arg(Curso::tabla(QString::fromLatin1(t)), enRango), rango});
    s.push_back({QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3 AND %4 BETWEEN ? AND ? AND %5 = ?")
                     .arg(Curso::tabla(QStringLiteral("caixa")), c.columna("Tipo"), nombres, c.columna("Numero"),
                          c.columna("Serie")),
                 {QStringLiteral("C"), 1, n, QStringLiteral("A")}});
    return s;
}

void ladoC(benchmark::State& state, Backend backend, int n)
{
    Curso& c = curso(backend);
    c.repone();
    const std::vector<Sentencia> todas = sentencias(c, n);
    bench::TrasIteracion tras = trasIteracion(c, n, false);
    if (backend == Backend::Sqlite) {
        bench::SqliteC con(bench::ficheroDe(c.db()));
        std::vector<std::unique_ptr<bench::SentenciaC>> preparadas;
        for (const Sentencia& s : todas)
            preparadas.push_back(std::make_unique<bench::SentenciaC>(con.handle(), s.sql));
        for (auto _ : state) {
            con.exec(QStringLiteral("BEGIN"));
            for (size_t k = 0; k < todas.size(); ++k) {
                for (int i = 0; i < todas[k].valores.size(); ++i)
                    preparadas[k]->bind(i, todas[k].valores[i]);
                preparadas[k]->run();
            }
            con.exec(QStringLiteral("COMMIT"));
            if (!tras(state))
                break;
        }
        return;
    }
    bench::PostgresC con(bench::esquemaDe(c.db()));
    for (size_t k = 0; k < todas.size(); ++k)
        con.prepare("s" + std::to_string(k), bench::numeradaPostgres(todas[k].sql), static_cast<int>(todas[k].valores.size()));
    for (auto _ : state) {
        con.exec(QStringLiteral("BEGIN"));
        for (size_t k = 0; k < todas.size(); ++k)
            con.run("s" + std::to_string(k), todas[k].valores);
        con.exec(QStringLiteral("COMMIT"));
        if (!tras(state))
            break;
    }
}

void ladoQt(benchmark::State& state, Backend backend, int n)
{
    Curso& c = curso(backend);
    c.repone();
    const std::vector<Sentencia> todas = sentencias(c, n);
    bench::ConexionQt con = bench::ConexionQt::de(c.db());
    bench::TrasIteracion tras = trasIteracion(c, n, false);
    for (auto _ : state) {
        const bool hecho = con.enTransaccion(state, [&] {
            for (const Sentencia& s : todas) {
                QSqlQuery q(con.db());
                q.prepare(s.sql);
                for (int i = 0; i < s.valores.size(); ++i)
                    q.bindValue(i, s.valores[i]);
                if (!q.exec())
                    return q.lastError().text();
            }
            return QString();
        });
        if (!hecho || !tras(state))
            break;
    }
}

void registra(const std::vector<Backend>& backends)
{
    bench::registraPorTamanos("Borrado", backends, {500, 1000, 2000, kRecibos}, motor, ladoC, ladoQt, 3);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnBackends(argc, argv, registra, [] { return bench::sueltaCursos(g_cursos); });
}
