// Purchase delivery notes (AlbaranesCompra), on SQLite and on PostgreSQL (see backends.h; names:
// support/casos.h).
//
// "LineaCompraGraba", "LineaCompraEdita", "LineaCompraBorra": saving a new line of an article,
// editing it and deleting it, each with everything it moves (article, supplier's price row,
// note's bases) in its transaction, for an article with 20,000 earlier lines (200 notes of 100,
// in a course of their own) against one with a single earlier line. Stock and average cost are
// running figures on the article, so neither the history behind it nor the size of the lines'
// table should show: the aim is the 20,000 within 1.5 times the single line. Each iteration
// saves, edits and deletes, and times only its case's step.
//
// "BorraAlbaranCompra": deleting a note of 500 lines over 5 articles, with each line's units and
// part of the average taken out of its article, against the statements a developer who knows the
// tables writes, prepared once, in one transaction, through SQLite's C API or libpq and through
// Qt's bare driver: the note's lines read, each article's row read, the articles written with the
// figures the engine leaves (worked out beforehand, untimed), the lines and the header deleted.
// After the first iteration of each side, untimed, the rows of the three tables are compared with
// the engine's; after every iteration they are put back from copies.

#include "backends.h"
#include "support/casos.h"
#include "support/conexiones.h"
#include "support/copias_tablas.h"
#include "support/filas.h"
#include "support/raiz_datos.h"

#include "backoffice/albaranes_compra.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using bench::Backend;

constexpr int kHistoria = 20000;  // earlier lines of the busy article
constexpr int kLineasNota = 500;  // lines of the note deleted
constexpr int kArticulosNota = 5; // articles of that note
const QDate kFecha(2024, 3, 1);
const ClaveAlbaranCompra kNotaBorrada{9, QStringLiteral("GRANDE")};

const std::vector<std::pair<QString, QStringList>> kTablas = {
    {QStringLiteral("ARTICULO.DB"), {QStringLiteral("Ref")}},
    {QStringLiteral("lincom.db"), {QStringLiteral("Proveedor"), QStringLiteral("Albaran"), QStringLiteral("Numlin")}},
    {QStringLiteral("cabcom.db"), {QStringLiteral("Proveedor"), QStringLiteral("Albaran")}}};

QString refGrande(int i) { return QStringLiteral("ART%1").arg(i); }

// A course whose article "ART" has `historia` earlier lines (in notes of 100 lines of supplier 7),
// with an empty note to measure in, and the note "GRANDE" of supplier 9, 500 lines over
// ART1..ART5; made once per backend and size, its rows kept aside to be put back.
struct Curso {
    Backend backend;
    int historia;
    bench::RaizNueva raiz{backend};
    std::unique_ptr<bench::CopiasTablas> copias;

    Curso(Backend b, int h) : backend(b), historia(h)
    {
        llena();
        copias = std::make_unique<bench::CopiasTablas>(db(), backend, kTablas);
    }

    engine::Database& db() { return raiz.sesion.curso(); }
    QString columna(const char* campo) { return db().backend().columnName(QString::fromLatin1(campo)); }

    void llena()
    {
        engine::TransactionGuard transaccion(db());
        engine::Table articulos(db(), "ARTICULO.DB"), notas(db(), "cabcom.db"), lineas(db(), "lincom.db");
        for (engine::Table* t : {&articulos, &notas, &lineas})
            t->open();
        const auto articulo = [&](const QString& ref, double stock) {
            bench::anade(articulos, {{"Ref", ref}, {"Nombre", "ARTICULO " + ref}, {"Familia", "LIB"}, {"Cstock", "S"},
                                     {"Stock", stock}, {"Pcostem", 5}, {"Upcoste", 5}, {"Pventa", 6.5}, {"Iva", "N"}});
        };
        const auto nota = [&](double proveedor, const QString& albaran) {
            bench::anade(notas, {{"Proveedor", proveedor}, {"Albaran", albaran}, {"Fecha", kFecha}, {"Stock", "S"},
                                 {"Iva1", 21}, {"Iva2", 10}, {"Iva3", 4}});
        };
        articulo(QStringLiteral("ART"), 2 * historia);
        for (int i = 0; i < historia; ++i) {
            const QString albaran = QStringLiteral("H%1").arg(i / 100);
            if (i % 100 == 0)
                nota(7, albaran);
            bench::anade(lineas, {{"Proveedor", 7}, {"Albaran", albaran}, {"Numlin", i % 100 + 1}, {"Ref", "ART"},
                                  {"Concepto", "ARTICULO ART"}, {"Cantidad", 2}, {"Precio", 6.5}, {"Pcoste", 5},
                                  {"Iva", 21}, {"Stockmedio", 2 * i}});
        }
        nota(7, QStringLiteral("MEDIDA"));
        for (int a = 1; a <= kArticulosNota; ++a)
            articulo(refGrande(a), 1000);
        nota(kNotaBorrada.proveedor, kNotaBorrada.albaran);
        transaccion.commit();

        AlbaranesCompra reglas(db());
        for (int i = 1; i <= kLineasNota; ++i) {
            LineaCompra l;
            l.ref = refGrande((i - 1) % kArticulosNota + 1);
            l.concepto = QStringLiteral("ARTICULO ") + l.ref;
            l.cantidad = 1 + i % 7;
            l.precio = 6.5;
            l.pcoste = 4 + (i % 5) * 0.25;
            l.iva = 21;
            reglas.grabaLinea(kNotaBorrada, l);
        }
    }

    void repone() { copias->repone(); }
    QStringList filas() { return copias->filas(); }
};

std::map<std::pair<Backend, int>, std::unique_ptr<Curso>> g_cursos;

Curso& curso(Backend backend, int historia = 1)
{
    std::unique_ptr<Curso>& c = g_cursos[{backend, historia}];
    if (!c)
        c = std::make_unique<Curso>(backend, historia);
    c->raiz.sesion.activa();
    return *c;
}

// ---------------------------------------------------------------------------------------------
// A line saved, edited and deleted.

enum class Paso { Graba, Edita, Borra };

void lineaCompra(benchmark::State& state, Backend backend, int historia, Paso medido)
{
    Curso& c = curso(backend, historia);
    const ClaveAlbaranCompra nota{7, QStringLiteral("MEDIDA")};
    LineaCompra l;
    l.ref = QStringLiteral("ART");
    l.concepto = QStringLiteral("ARTICULO ") + l.ref;
    l.precio = 6.5;
    l.iva = 21;
    AlbaranesCompra reglas(c.db());
    const auto paso = [&](Paso p, const std::function<void()>& hace) {
        if (p != medido)
            state.PauseTiming();
        hace();
        if (p != medido)
            state.ResumeTiming();
    };
    for (auto _ : state) {
        l.numlin = 0;
        l.cantidad = 3;
        l.pcoste = 6;
        paso(Paso::Graba, [&] { l.numlin = reglas.grabaLinea(nota, l); });
        l.cantidad = 4;
        l.pcoste = 5.5;
        paso(Paso::Edita, [&] { reglas.grabaLinea(nota, l); });
        paso(Paso::Borra, [&] { reglas.borraLinea(nota, l.numlin); });
    }
}

void registraLineas(const std::vector<Backend>& backends)
{
    const std::pair<const char*, Paso> casos[] = {
        {"LineaCompraGraba", Paso::Graba}, {"LineaCompraEdita", Paso::Edita}, {"LineaCompraBorra", Paso::Borra}};
    for (const auto& [caso, p] : casos)
        for (Backend backend : backends)
            for (int historia : {1, kHistoria})
                bench::registra(caso, bench::ladoMotor(), historia, backend,
                                [backend, historia, p = p](benchmark::State& s) { lineaCompra(s, backend, historia, p); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(40);
}

// ---------------------------------------------------------------------------------------------
// A note of 500 lines deleted.

bench::TrasIteracion trasIteracion(Curso& c, bool esMotor)
{
    static std::map<Backend, std::unique_ptr<bench::FilasDelMotor>> todas;
    std::unique_ptr<bench::FilasDelMotor>& f = todas[c.backend];
    if (!f)
        f = std::make_unique<bench::FilasDelMotor>(QStringLiteral("BorraAlbaranCompra"), [&c] {
            if (!AlbaranesCompra(c.db()).borraAlbaran(kNotaBorrada).hecho)
                throw std::runtime_error("the note was not deleted");
            const QStringList filas = c.filas();
            c.repone();
            return filas;
        });
    return bench::TrasIteracion(*f, esMotor, [&c] { return c.filas(); }, [&c] { c.repone(); });
}

void motor(benchmark::State& state, Backend backend, int)
{
    Curso& c = curso(backend);
    c.repone();
    bench::TrasIteracion tras = trasIteracion(c, true);
    for (auto _ : state) {
        if (!AlbaranesCompra(c.db()).borraAlbaran(kNotaBorrada).hecho) {
            state.SkipWithError("the note was not deleted");
            break;
        }
        if (!tras(state))
            break;
    }
}

// What the articles hold after the engine's deletion: their Stock and Pcostem, untimed.
std::vector<std::pair<QString, std::pair<double, double>>> articulosTrasBorrar(Curso& c)
{
    c.repone();
    AlbaranesCompra(c.db()).borraAlbaran(kNotaBorrada);
    std::vector<std::pair<QString, std::pair<double, double>>> cifras;
    engine::Table art(c.db(), "ARTICULO.DB");
    art.open();
    for (int a = 1; a <= kArticulosNota; ++a) {
        art.findKey({refGrande(a)});
        cifras.push_back({refGrande(a), {art.field("Stock").asFloat(), art.field("Pcostem").asFloat()}});
    }
    c.repone();
    return cifras;
}

// The statements of the bare sides, with "?" marks.
struct Sentencias {
    QString cabecera, lineas, articulo, escribe, borraLineas, borraNota;
    QVector<engine::FieldKind> tiposLinea, tiposArticulo;
};

Sentencias sentencias(Curso& c)
{
    const QString nombres = c.db().backend().collate(engine::Collation::Names);
    const QString lincom = bench::tablaSql(QStringLiteral("lincom.db"));
    const QString deLaNota = QStringLiteral("%1 = ? AND %2 = ?%3").arg(c.columna("Proveedor"), c.columna("Albaran"), nombres);
    Sentencias s;
    // The engine reads the header first: an invoiced note is refused.
    s.cabecera = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                     .arg(c.columna("Factura"), bench::tablaSql(QStringLiteral("cabcom.db")), c.columna("Proveedor"),
                          c.columna("Albaran"));
    s.lineas = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %9")
                   .arg(c.columna("Ref"), c.columna("Cantidad"), c.columna("Precio"), c.columna("Dto"),
                        c.columna("Pcoste"), c.columna("Iva"), c.columna("Stockmedio"), lincom, deLaNota);
    s.tiposLinea = {engine::FieldKind::Alpha,  engine::FieldKind::Number, engine::FieldKind::Number,
                    engine::FieldKind::Number, engine::FieldKind::Number, engine::FieldKind::Number,
                    engine::FieldKind::Number};
    const QString articulo = bench::tablaSql(QStringLiteral("ARTICULO.DB"));
    s.articulo = QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ?")
                     .arg(c.columna("Cstock"), c.columna("Stock"), c.columna("Pedipr"), c.columna("Pcostem"),
                          c.columna("Pventa"), articulo, c.columna("Ref"));
    s.tiposArticulo = {engine::FieldKind::Alpha, engine::FieldKind::Number, engine::FieldKind::Number,
                       engine::FieldKind::Number, engine::FieldKind::Number};
    s.escribe = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                    .arg(articulo, c.columna("Stock"), c.columna("Pcostem"), c.columna("Ref"));
    s.borraLineas = QStringLiteral("DELETE FROM %1 WHERE %2").arg(lincom, deLaNota);
    s.borraNota = QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                      .arg(bench::tablaSql(QStringLiteral("cabcom.db")), c.columna("Proveedor"), c.columna("Albaran"));
    return s;
}

void ladoC(benchmark::State& state, Backend backend, int)
{
    Curso& c = curso(backend);
    const auto cifras = articulosTrasBorrar(c);
    const Sentencias s = sentencias(c);
    const QVariantList nota{kNotaBorrada.proveedor, kNotaBorrada.albaran};
    bench::TrasIteracion tras = trasIteracion(c, false);
    if (backend == Backend::Sqlite) {
        bench::SqliteC con(bench::ficheroDe(c.db()));
        bench::SentenciaC cabecera(con.handle(), s.cabecera), lineas(con.handle(), s.lineas), articulo(con.handle(), s.articulo),
            escribe(con.handle(), s.escribe), borraLineas(con.handle(), s.borraLineas),
            borraNota(con.handle(), s.borraNota);
        for (auto _ : state) {
            con.exec(QStringLiteral("BEGIN"));
            cabecera.bind(0, nota[0]);
            cabecera.bind(1, nota[1]);
            while (cabecera.step())
                bench::leeFila(cabecera, {engine::FieldKind::Alpha});
            cabecera.reset();
            lineas.bind(0, nota[0]);
            lineas.bind(1, nota[1]);
            while (lineas.step())
                bench::leeFila(lineas, s.tiposLinea);
            lineas.reset();
            for (const auto& [ref, valores] : cifras) {
                articulo.bind(0, ref);
                while (articulo.step())
                    bench::leeFila(articulo, s.tiposArticulo);
                articulo.reset();
                escribe.bind(0, valores.first);
                escribe.bind(1, valores.second);
                escribe.bind(2, ref);
                escribe.run();
            }
            borraLineas.bind(0, nota[0]);
            borraLineas.bind(1, nota[1]);
            borraLineas.run();
            borraNota.bind(0, nota[0]);
            borraNota.bind(1, nota[1]);
            borraNota.run();
            con.exec(QStringLiteral("COMMIT"));
            if (!tras(state))
                break;
        }
        return;
    }
    bench::PostgresC con(bench::esquemaDe(c.db()));
    con.prepare("cabecera", bench::numeradaPostgres(s.cabecera), 2);
    con.prepare("lineas", bench::numeradaPostgres(s.lineas), 2);
    con.prepare("articulo", bench::numeradaPostgres(s.articulo), 1);
    con.prepare("escribe", bench::numeradaPostgres(s.escribe), 3);
    con.prepare("borralineas", bench::numeradaPostgres(s.borraLineas), 2);
    con.prepare("borranota", bench::numeradaPostgres(s.borraNota), 2);
    for (auto _ : state) {
        con.exec(QStringLiteral("BEGIN"));
        con.bindCampo(0, engine::FieldKind::Number, nota[0]);
        con.bindCampo(1, engine::FieldKind::Alpha, nota[1]);
        for (int i = 0, n = con.consulta("cabecera", 2); i < n; ++i)
            con.leeFila(i, {engine::FieldKind::Alpha});
        for (int i = 0, n = con.consulta("lineas", 2); i < n; ++i)
            con.leeFila(i, s.tiposLinea);
        for (const auto& [ref, valores] : cifras) {
            con.bindCampo(0, engine::FieldKind::Alpha, ref);
            for (int i = 0, n = con.consulta("articulo", 1); i < n; ++i)
                con.leeFila(i, s.tiposArticulo);
            con.run("escribe", {valores.first, valores.second, ref});
        }
        con.run("borralineas", nota);
        con.run("borranota", nota);
        con.exec(QStringLiteral("COMMIT"));
        if (!tras(state))
            break;
    }
}

void ladoQt(benchmark::State& state, Backend backend, int)
{
    Curso& c = curso(backend);
    const auto cifras = articulosTrasBorrar(c);
    const Sentencias s = sentencias(c);
    bench::ConexionQt con = bench::ConexionQt::de(c.db());
    bench::TrasIteracion tras = trasIteracion(c, false);
    QSqlQuery cabecera(con.db()), lineas(con.db()), articulo(con.db()), escribe(con.db()), borraLineas(con.db()), borraNota(con.db());
    cabecera.prepare(s.cabecera);
    lineas.prepare(s.lineas);
    articulo.prepare(s.articulo);
    escribe.prepare(s.escribe);
    borraLineas.prepare(s.borraLineas);
    borraNota.prepare(s.borraNota);
    for (auto _ : state) {
        const bool hecho = con.enTransaccion(state, [&] {
            cabecera.bindValue(0, kNotaBorrada.proveedor);
            cabecera.bindValue(1, kNotaBorrada.albaran);
            if (!cabecera.exec())
                return cabecera.lastError().text();
            while (cabecera.next())
                bench::leeFilaQt(cabecera, {engine::FieldKind::Alpha});
            lineas.bindValue(0, kNotaBorrada.proveedor);
            lineas.bindValue(1, kNotaBorrada.albaran);
            if (!lineas.exec())
                return lineas.lastError().text();
            while (lineas.next())
                bench::leeFilaQt(lineas, s.tiposLinea);
            for (const auto& [ref, valores] : cifras) {
                articulo.bindValue(0, ref);
                if (!articulo.exec())
                    return articulo.lastError().text();
                while (articulo.next())
                    bench::leeFilaQt(articulo, s.tiposArticulo);
                escribe.bindValue(0, valores.first);
                escribe.bindValue(1, valores.second);
                escribe.bindValue(2, ref);
                if (!escribe.exec())
                    return escribe.lastError().text();
            }
            for (QSqlQuery* q : {&borraLineas, &borraNota}) {
                q->bindValue(0, kNotaBorrada.proveedor);
                q->bindValue(1, kNotaBorrada.albaran);
                if (!q->exec())
                    return q->lastError().text();
            }
            return QString();
        });
        if (!hecho || !tras(state))
            break;
    }
}

void registra(const std::vector<Backend>& backends)
{
    registraLineas(backends);
    bench::registraPorTamanos("BorraAlbaranCompra", backends, {kLineasNota}, motor, ladoC, ladoQt, 20);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnBackends(argc, argv, registra, [] { return bench::sueltaCursos(g_cursos); });
}
