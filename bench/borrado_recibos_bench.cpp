// Deleting the first 500 to 5,000 receipts of a series with everything that hangs from them (their
// pending charges, collections, cash rows and invoiced delivery notes, and the counter kept from
// giving their numbers again), through BorradoRecibos in one transaction, beside the same end
// state reached with plain DELETE and UPDATE statements in one transaction: on SQLite through
// the bare SQLite C API on the engine's own connection (so with the same collations), on
// PostgreSQL through the bare Qt driver (see backends.h). Each case checks that it leaves exactly
// the rows the other one leaves.

#include "backends.h"

#include "backoffice/caja_automatica.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "receipts/borrado_recibos.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using bench::Backend;
constexpr auto anade = bench::appendRow;

constexpr int kRecibos = 5000;  // series A, numbered 1 to 5,000
constexpr int kRecibosB = 500;  // series B, never touched
const QDate kFecha(2024, 3, 1);
const char* const kTablas[] = {"recibos", "pendientea", "cobrosa", "caixa", "cabalb", "params"};

// A course with the receipts of a monthly run: in each series the odd numbers paid (a collection
// and its cash row), the even ones pending (a pending charge), and every tenth invoicing a
// delivery note; made once per backend and put back from copies before every run.
struct Curso : bench::DataRoot {
    explicit Curso(Backend b) : DataRoot(b)
    {
        llena();
        for (const char* t : kTablas)
            db().run(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(modelo(t), tabla(t)));
    }

    QString tabla(const char* nombre) const { return engine::quoteName(QString::fromLatin1(nombre)); }
    QString modelo(const char* nombre) const
    {
        return engine::quoteName(QString::fromLatin1(nombre) + QStringLiteral("_modelo"));
    }
    QString columna(const char* campo) { return db().backend().columnName(QString::fromLatin1(campo)); }

    void llena()
    {
        engine::TransactionGuard transaccion(db());
        engine::Table params(db(), "PARAMS.DB"), recibos(db(), "recibos.db"),
            pendientes(db(), "pendientea.DB"), cobros(db(), "cobrosa.db"), albaranes(db(), "CABALB.DB");
        for (engine::Table* t : {&params, &recibos, &pendientes, &cobros, &albaranes})
            t->open();
        anade(params, {{"NOMBRE", "ACADEMIA"}, {"CAJA", "570000000"}, {"Reciboa", 0}, {"Recibo", 0}});
        CajaAutomatica caja(db());
        int albaran = 0;
        for (const auto& [serie, cuantos] : {std::pair<QString, int>{"A", kRecibos}, {"B", kRecibosB}}) {
            for (int i = 1; i <= cuantos; ++i) {
                const QString alumno = QString::number(i % 900 + 1).rightJustified(5, QLatin1Char('0'));
                const QString nombre = QStringLiteral("ALUMNO NUMERO %1").arg(alumno);
                const bool pagado = i % 2 == 1;
                const bool conAlbaran = i % 10 == 0;
                anade(recibos, {{"Serie", serie}, {"Factura", i}, {"Cliente", alumno}, {"Nomcli", nombre},
                                {"Fechafra", kFecha}, {"Descripcion", "CUOTA MES DE MARZO"},
                                {"Des1", "INGLES"}, {"Des2", "MUSICA"}, {"Total", 45.5},
                                {"Pendiente", pagado ? 0 : 45.5}, {"Eb", serie == "A" ? "B" : "E"},
                                {"Diario", "M"}, {"Nmes", 3}, {"Mes", "MARZO"},
                                {"Albaran", conAlbaran ? "S" : "N"},
                                {"Enletra", "cuarenta y cinco euros con cincuenta céntimos"}});
                if (pagado) {
                    anade(cobros, {{"Serie", serie}, {"Factura", i}, {"Cliente", alumno}, {"Fecha", kFecha},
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
                    anade(pendientes, {{"Serie", serie}, {"Factura", i}, {"Cliente", alumno},
                                       {"Nomcli", nombre}, {"Fechafra", kFecha}, {"Total", 45.5},
                                       {"Pendiente", 45.5}, {"Descripcion", "CUOTA MES DE MARZO"},
                                       {"Descripcion1", "INGLES"}, {"Eb", "B"}, {"Diario", "M"}});
                }
                if (conAlbaran)
                    anade(albaranes, {{"Serie", "A"}, {"Albaran", ++albaran}, {"Cliente", alumno},
                                      {"Nombre", nombre}, {"Fecha", kFecha}, {"Base1", 37.6},
                                      {"Serief", serie}, {"Factura", i}, {"Fechafac", kFecha},
                                      {"Marca", "S"}});
            }
        }
        transaccion.commit();
    }

    // Every row back as it was made.
    void repone()
    {
        for (const char* t : kTablas) {
            db().run(QStringLiteral("DELETE FROM %1").arg(tabla(t)));
            db().run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(tabla(t), modelo(t)));
        }
        db().run(backend == Backend::Sqlite
                     ? QStringLiteral("PRAGMA wal_checkpoint(RESTART)")
                     : QStringLiteral("VACUUM recibos, pendientea, cobrosa, caixa, cabalb, params"));
    }

    // Every value of every row of the tables a deletion touches, in row order.
    QString estado()
    {
        QString texto;
        for (const char* t : kTablas) {
            QSqlQuery q = db().run(
                QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tabla(t), db().backend().rowIdColumn()));
            while (q.next()) {
                for (int i = 0; i < q.record().count(); ++i)
                    texto += q.value(i).toString() + QLatin1Char('|');
                texto += QLatin1Char('\n');
            }
        }
        return texto;
    }
};

std::map<Backend, std::unique_ptr<Curso>> g_cursos;
// The end state each size left, to hold the other case against.
std::map<std::pair<Backend, int>, QString> g_estados;

Curso& curso(Backend backend) { return bench::courseOn(g_cursos, backend); }

// After the last run of a case: its end state must be the one the other case left.
void compruebaEstado(benchmark::State& state, Curso& c, int n)
{
    const QString estado = c.estado();
    auto [it, primero] = g_estados.emplace(std::pair{c.backend, n}, estado);
    if (!primero && it->second != estado)
        state.SkipWithError("the end state differs from the other case's");
}

void BM_Borrado_Rango(benchmark::State& state, Backend backend)
{
    Curso& c = curso(backend);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        c.repone();
        engine::Table params(c.db(), "PARAMS.DB");
        params.open();
        state.ResumeTiming();
        const BorradoRecibos::Resultado r = BorradoRecibos(params).borraRango("A", "1", QString::number(n));
        if (!r.hecho || r.recibos != n)
            state.SkipWithError(("the deletion failed: " + r.error.toStdString()).c_str());
    }
    compruebaEstado(state, c, n);
    state.counters["receipts"] = n;
}

// The statements a developer who knows the tables writes for the same deletion.
struct Sentencia {
    QString sql;
    QVariantList valores;
};

std::vector<Sentencia> sentencias(Curso& c, int n)
{
    const engine::Backend& b = c.db().backend();
    const QString nombres = b.collate(engine::Collation::Names);
    const QString enRango = QStringLiteral("%1 = ?%2 AND %3 BETWEEN ? AND ?")
                                .arg(c.columna("Serie"), nombres, c.columna("Factura"));
    const QVariantList rango = {QStringLiteral("A"), 1, n};
    const QString mayor = QStringLiteral("(SELECT MAX(%1) FROM %2 WHERE %3)")
                              .arg(c.columna("Factura"), c.tabla("recibos"), enRango);
    std::vector<Sentencia> s;
    s.push_back({QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 < %3")
                     .arg(c.tabla("params"), c.columna("Reciboa"), mayor),
                 rango + rango});
    s.push_back({QStringLiteral("UPDATE %1 SET %2 = NULL, %3 = NULL, %4 = NULL, %5 = 0 "
                                "WHERE %2 = ?%6 AND %5 IN (SELECT %5 FROM %7 WHERE %8 AND %9 = ?)")
                     .arg(c.tabla("cabalb"), c.columna("Serief"), c.columna("Fechafac"), c.columna("Marca"),
                          c.columna("Factura"), nombres, c.tabla("recibos"), enRango, c.columna("Albaran")),
                 QVariantList{QStringLiteral("A")} + rango + QVariantList{QStringLiteral("S")}});
    for (const char* t : {"recibos", "pendientea", "cobrosa"})
        s.push_back({QStringLiteral("DELETE FROM %1 WHERE %2").arg(c.tabla(t), enRango), rango});
    s.push_back({QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3 AND %4 BETWEEN ? AND ? AND %5 = ?")
                     .arg(c.tabla("caixa"), c.columna("Tipo"), nombres, c.columna("Numero"),
                          c.columna("Serie")),
                 {QStringLiteral("C"), 1, n, QStringLiteral("A")}});
    return s;
}

// Runs one statement through the SQLite C API on the engine's own connection.
bool ejecutaEnSqlite(sqlite3* handle, const Sentencia& s)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = s.sql.toUtf8();
    if (sqlite3_prepare_v2(handle, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        return false;
    for (int i = 0; i < s.valores.size(); ++i) {
        const QVariant& v = s.valores[i];
        if (v.typeId() == QMetaType::QString) {
            const QByteArray texto = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, texto.constData(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_double(st, i + 1, v.toDouble());
        }
    }
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

void BM_Borrado_Sentencias(benchmark::State& state, Backend backend)
{
    Curso& c = curso(backend);
    const int n = static_cast<int>(state.range(0));
    const std::vector<Sentencia> todas = sentencias(c, n);
    sqlite3* handle = nullptr;
    if (backend == Backend::Sqlite)
        handle = *static_cast<sqlite3* const*>(c.db().connection().driver()->handle().constData());
    for (auto _ : state) {
        state.PauseTiming();
        c.repone();
        state.ResumeTiming();
        bool ok = true;
        if (handle) {
            ok = ejecutaEnSqlite(handle, {QStringLiteral("BEGIN"), {}});
            for (const Sentencia& s : todas)
                ok = ok && ejecutaEnSqlite(handle, s);
            ok = ok && ejecutaEnSqlite(handle, {QStringLiteral("COMMIT"), {}});
        } else {
            engine::TransactionGuard transaccion(c.db());
            for (const Sentencia& s : todas) {
                QSqlQuery q(c.db().connection());
                ok = ok && q.prepare(s.sql);
                for (int i = 0; i < s.valores.size(); ++i)
                    q.bindValue(i, s.valores[i]);
                ok = ok && q.exec();
            }
            transaccion.commit();
        }
        if (!ok)
            state.SkipWithError("a statement failed");
    }
    compruebaEstado(state, c, n);
    state.counters["receipts"] = n;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runSizes(argc, argv,
                           {{"BM_Borrado_Rango", BM_Borrado_Rango}, {"BM_Borrado_Sentencias", BM_Borrado_Sentencias}},
                           {500, 1000, 2000, kRecibos}, g_cursos);
}
