// The bank remittance of 500 to 5,000 pending charges with "Marcar" (the SEPA file, each charge
// moved to the collections with its cash-book row, the counter raised), beside writing the same
// collection and cash rows, deleting the same charges and raising the counter with bare prepared
// statements in one transaction, on SQLite and on PostgreSQL (see backends.h).

#include "backends.h"

#include "engine/backend.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "receipts/remesa_bancaria.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using bench::Backend;
constexpr auto anade = bench::appendRow;

constexpr int kCargos = 5000;
const QDate kFechaFactura(2024, 3, 1);

// A course of 5,000 students who pay by bank, each with one monthly pending charge, made once
// per backend; the charges are kept in a copy that puts them back after every run.
struct Curso : bench::DataRoot {
    explicit Curso(Backend b) : DataRoot(b)
    {
        QDir(dir.path()).mkpath("remesas");
        llena();
    }

    QString carpeta() const { return dir.filePath("remesas"); }
    QString tabla(const char* nombre) const { return engine::quoteName(QString::fromLatin1(nombre)); }

    void llena()
    {
        engine::TransactionGuard transaccion(db());
        engine::Table params(db(), "PARAMS.DB"), bancos(db(), "bancosb.DB"), alumnos(db(), "alumnos.db"),
            pendientes(db(), "pendientea.DB");
        for (engine::Table* t : {&params, &bancos, &alumnos, &pendientes})
            t->open();
        anade(params, {{"Remesa", 0}, {"CAJA", "570000000"}, {"DIRECCION", "C. Mayor, 1"}, {"CP", "08001"},
                       {"POBLACION", "Barcelona"}, {"PROVINCIA", "Barcelona"}});
        anade(bancos, {{"Entidad", "2100"}, {"Nombre", "LA CAIXA"}, {"Oficina", "0418"}, {"Dc", "45"},
                       {"Ccclib", "0200051332"}, {"Titular", "ACADEMIA SOL"}, {"Nif", "B85626240"}});
        for (int i = 1; i <= kCargos; ++i) {
            const QString codigo = QString::number(i).rightJustified(5, QLatin1Char('0'));
            const QString nombre = QStringLiteral("ALUMNO NUMERO %1").arg(i);
            anade(alumnos, {{"Codigo", codigo}, {"Nombre", nombre}, {"Eb", "B"}, {"ENTIDAD", "2100"},
                            {"OFICINA", "0418"}, {"DC", "45"}, {"CCC", "0200051332"}, {"Entidadn", "2100"},
                            {"Titularcta", nombre}, {"DOMICILIO", "C. Luna, 3"}, {"Falta", QDate(2015, 9, 1)}});
            anade(pendientes, {{"Cliente", codigo}, {"Fechafra", kFechaFactura}, {"Factura", i}, {"Serie", "A"},
                               {"Total", 45.5}, {"Pendiente", 45.5}, {"Eb", "B"}, {"Diario", "M"}, {"Nomcli", nombre},
                               {"Descripcion", "CUOTA MES DE MARZO"}, {"Descripcion1", "INGLES"},
                               {"Descripcion2", "MUSICA"}});
        }
        transaccion.commit();
        db().run(QStringLiteral("CREATE TABLE pendientes_modelo AS SELECT * FROM %1").arg(tabla("pendientea")));
    }

    // Every charge pending again, no collection, cash row or file, the counter at 0.
    void vacia()
    {
        for (const char* t : {"pendientea", "cobrosa", "caixa"})
            db().run(QStringLiteral("DELETE FROM %1").arg(tabla(t)));
        if (db().hasTable("ficremesa"))
            db().run(QStringLiteral("DELETE FROM %1").arg(tabla("ficremesa")));
        db().run(QStringLiteral("INSERT INTO %1 SELECT * FROM pendientes_modelo").arg(tabla("pendientea")));
        db().run(QStringLiteral("UPDATE %1 SET %2 = 0").arg(tabla("params"), db().backend().columnName("Remesa")));
        db().run(backend == Backend::Sqlite ? QStringLiteral("PRAGMA wal_checkpoint(RESTART)")
                                            : QStringLiteral("VACUUM pendientea, cobrosa, caixa, params, ficremesa"));
        QDir carpetaRemesas(carpeta());
        for (const QString& f : carpetaRemesas.entryList(QDir::Files))
            carpetaRemesas.remove(f);
    }

    // The first n charges in the table's order: their Autonum and their row.
    struct Cargo {
        double autonum;
        engine::RowId fila;
        QVariantList valores; // Cliente, Factura, Serie, Pendiente, Fechafra, Nomcli, Descripcion..2
    };
    std::vector<Cargo> cargos(int n)
    {
        std::vector<Cargo> out;
        engine::Table t(db(), "pendientea.DB");
        t.open();
        for (t.first(); !t.eof() && static_cast<int>(out.size()) < n; t.next()) {
            QVariantList v;
            for (const char* campo : {"Cliente", "Factura", "Serie", "Pendiente", "Fechafra", "Nomcli", "Descripcion",
                                      "Descripcion1", "Descripcion2"})
                v << t.field(QString::fromLatin1(campo)).value();
            out.push_back({t.field("Autonum").asFloat(), t.bookmark().id, v});
        }
        return out;
    }
};

std::map<Backend, std::unique_ptr<Curso>> g_cursos;

Curso& curso(Backend backend) { return bench::courseOn(g_cursos, backend); }

RemesaBancaria::Opciones opciones(engine::Database& db)
{
    engine::Table bancos(db, "bancosb.DB");
    bancos.open();
    return {BancoRemesa::deFila(bancos), QDate(2099, 1, 1), EsquemaSepa::Core, true};
}

void BM_Remesa_Run(benchmark::State& state, Backend backend)
{
    Curso& c = curso(backend);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        c.vacia();
        QList<double> elegidos;
        for (const Curso::Cargo& cargo : c.cargos(n))
            elegidos << cargo.autonum;
        const RemesaBancaria::Opciones o = opciones(c.db());
        state.ResumeTiming();
        const RemesaBancaria::Resultado r = RemesaBancaria(c.db(), c.carpeta()).ejecuta(o, elegidos);
        if (!r.hecho || r.cargos != n)
            state.SkipWithError(("the run failed: " + r.error.toStdString()).c_str());
    }
    state.counters["charges"] = n;
}

void BM_Remesa_RawStatements(benchmark::State& state, Backend backend)
{
    Curso& c = curso(backend);
    const int n = static_cast<int>(state.range(0));
    const QStringList delCobro = {"Cliente", "Factura", "Serie", "Importe", "Fecha", "Concepto", "Concepto1",
                                  "Concepto2", "Eb", "Diario", "Fpago", "Comentario", "Remesa", "Clave"};
    const QStringList delApunte = {"Tipo", "Fecha", "Concept", "Debe", "Cuenta", "Tipocta", "Codigo", "Serie",
                                   "Numero", "Fpago", "Prof", "Contabil", "Remesa", "Autonum"};
    for (auto _ : state) {
        state.PauseTiming();
        c.vacia();
        const std::vector<Curso::Cargo> cargos = c.cargos(n);
        const QString hoy = QDate::currentDate().toString(Qt::ISODate);
        state.ResumeTiming();
        engine::TransactionGuard transaccion(c.db());
        QSqlQuery cobro(c.db().connection()), apunte(c.db().connection()), borra(c.db().connection()),
            contador(c.db().connection());
        cobro.prepare(bench::insertStatement(c.db(), "cobrosa", delCobro));
        apunte.prepare(bench::insertStatement(c.db(), "caixa", delApunte));
        borra.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(c.tabla("pendientea"), c.db().backend().rowIdColumn()));
        contador.prepare(QStringLiteral("UPDATE %1 SET %2 = ?").arg(c.tabla("params"), c.db().backend().columnName("Remesa")));
        int clave = 0;
        for (const Curso::Cargo& cargo : cargos) {
            const QVariantList& v = cargo.valores;
            ++clave;
            const QVariantList valoresCobro = {v[0], v[1], v[2], v[3], hoy, v[6], v[7], v[8], "B", "M", 2,
                                               "N/REMESA Nº 1", 1, clave};
            for (int i = 0; i < valoresCobro.size(); ++i)
                cobro.bindValue(i, valoresCobro[i]);
            const QVariantList valoresApunte = {"C", v[4].toDate().toString(Qt::ISODate),
                                                QStringLiteral("COB REC Nº A%1 %2").arg(v[1].toInt()).arg(v[5].toString()),
                                                v[3], "430000001", "A", v[0], v[2], v[1], 2, 0, "N", 1, clave};
            for (int i = 0; i < valoresApunte.size(); ++i)
                apunte.bindValue(i, valoresApunte[i]);
            borra.bindValue(0, cargo.fila);
            if (!cobro.exec() || !apunte.exec() || !borra.exec())
                state.SkipWithError("a statement failed");
        }
        contador.bindValue(0, 1);
        contador.exec();
        transaccion.commit();
    }
    state.counters["charges"] = n;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runSizes(argc, argv,
                           {{"BM_Remesa_Run", BM_Remesa_Run}, {"BM_Remesa_RawStatements", BM_Remesa_RawStatements}},
                           {500, 1000, 2000, kCargos}, g_cursos);
}
