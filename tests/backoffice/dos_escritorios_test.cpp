// Two desktops writing at the same moment, as two programs on one course (the same data folder, or
// the same schema of the test server): purchases, sales, both in turn, and direct invoices. Whatever
// the interleaving, no save is lost and none is refused because the other desktop was writing:
// each article's stock is its starting stock plus what its purchase lines bought less what its
// sale lines sold, each note's bases are the sums of its lines, line numbers are unique in their
// note, and invoice numbers run without a gap or a repeat up to the counter.

#include "backoffice/cabeceras_venta.h"
#include "data/calc_rules.h"
#include "data/totales_documento.h"
#include "receipts/cobros_pendientes.h"
#include "support/course_fixture.h"

#include <QProcess>
#include <QRegularExpression>

#include <array>
#include <map>

namespace {

constexpr int kGuardados = 250;
constexpr double kPendiente = 1000;
const std::map<QString, double> kStockInicial = {{"ART1", 40}, {"ART2", 0}, {"ART3", -5}, {"ART4", 12}};

class DosEscritorios : public CourseFixture, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        registerCalcRules();
        add(dm1()->dataset("params"), {{"NOMBRE", "ACADEMIA"}, {"IVAN", 21}, {"IVAR", 10}, {"IVAS", 4}});
        add(dm1()->dataset("pro"), {{"CODIGO", 7}, {"NOMBRE", "LIBRERIA CENTRAL"}});
        for (const auto& [ref, stock] : kStockInicial)
            add(dm1()->dataset("art"), {{"Ref", ref}, {"Nombre", "ARTICULO " + ref}, {"Stock", stock},
                                        {"Pventa", 6.5}, {"Iva", "N"}, {"Cstock", "S"}});
        for (const char* albaran : {"C-1", "C-2"})
            add(dm1()->dataset("com"), {{"Proveedor", 7}, {"Albaran", albaran}, {"Nombre", "LIBRERIA CENTRAL"},
                                        {"Fecha", QDate(2026, 3, 2)}, {"Stock", "S"}, {"Pedidos", "N"},
                                        {"Iva1", 21}, {"Iva2", 10}, {"Iva3", 4}});
        add(dm1()->dataset("fpago"), {{"Codigo", 1}, {"Nombre", "EFECTIVO"}, {"Tipo", "E"}, {"Caja", "S"}});
        for (int i = 1; i <= 30; ++i) {
            engine::Table& pendientes = dm1()->dataset("penda");
            CobrosPendientes::nuevoPendiente(pendientes, QDate(2026, 3, 1), QStringLiteral("A%1").arg(100 + i), "ALUMNO");
            pendientes.field("Serie").setValue("B");
            pendientes.field("Factura").setValue(i);
            pendientes.field("Total").setValue(kPendiente);
            pendientes.field("Pendiente").setValue(kPendiente);
            pendientes.post();
        }
        for (int i = 0; i < 2; ++i) {
            CabeceraVenta c;
            c.serie = "A";
            c.fecha = QDate(2026, 3, 2);
            c.cliente = "A101";
            c.nombre = "ANA";
            notasVenta << grabaCabeceraNueva(session.database(kAliasCurso), DocumentoVenta::Albaran, c);
        }
    }

    // Runs the road on two desktops at once; what each refused.
    QStringList enDosEscritorios(const QString& camino) {
        QStringList argumentos = session.aliasParams(kAliasCurso);
        for (double n : notasVenta)
            argumentos << QStringLiteral("NOTA=%1").arg(n);
        std::array<QProcess, 2> escritorios;
        for (int i = 0; i < 2; ++i)
            escritorios[i].start(ESCRITORIO_CONCURRENTE,
                                 QStringList{camino, QString::number(kGuardados), QString::number(1000 + i)} + argumentos);
        QStringList rechazos;
        for (QProcess& escritorio : escritorios) {
            EXPECT_TRUE(escritorio.waitForFinished(300000));
            EXPECT_EQ(escritorio.exitCode(), 0) << escritorio.readAllStandardError().toStdString();
            for (const QString& linea : QString::fromUtf8(escritorio.readAllStandardOutput()).split('\n'))
                if (linea.startsWith("RECHAZO "))
                    rechazos << linea.mid(8);
        }
        return rechazos;
    }

    // Line amounts by VAT rate (21, 10, 4) of each note of a lines table, by the note's key as text.
    static std::map<QString, std::array<double, 3>> basesDeLineas(const QString& tabla, const char* campoNota,
                                                                   bool compra) {
        std::map<QString, std::array<double, 3>> bases;
        for (const QString& fila : filas(tabla, {campoNota, "Cantidad", "Precio", "Dto", "Pcoste", "Iva"})) {
            const QStringList v = fila.split(" | ");
            const DatosLinea d{v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble()};
            const double importe = compra ? importeLineaCompra(d) : calculaLineaVenta(d).importe;
            const double iva = v[5].toDouble();
            bases[v[0]][iva == 21 ? 0 : iva == 10 ? 1 : 2] += importe;
        }
        return bases;
    }

    static void compruebaBases(const QString& cabeceras, const char* campoCabecera, const QString& lineas,
                               const char* campoLinea, bool compra) {
        const auto deLineas = basesDeLineas(lineas, campoLinea, compra);
        for (const QString& fila : filas(cabeceras, {campoCabecera, "Base1", "Base2", "Base3"})) {
            const QStringList v = fila.split(" | ");
            const auto it = deLineas.find(v[0]);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(v[i + 1].toDouble(), it == deLineas.end() ? 0 : it->second[i], 0.005)
                    << cabeceras.toStdString() << " " << v[0].toStdString() << " Base" << i + 1;
        }
    }

    // No two rows of the table hold the same values in those fields.
    static void compruebaUnicos(const QString& tabla, const QStringList& campos) {
        QStringList valores = filas(tabla, campos);
        const qsizetype todas = valores.size();
        valores.removeDuplicates();
        EXPECT_EQ(valores.size(), todas) << tabla.toStdString() << ": " << campos.join(", ").toStdString()
                                         << " repeated";
    }

    static void compruebaStock() {
        std::map<QString, double> esperado = kStockInicial;
        for (const QString& fila : filas("lincom.db", {"Ref", "Cantidad"}))
            esperado[fila.section(" | ", 0, 0)] += fila.section(" | ", 1).toDouble();
        for (const char* tabla : {"LINALB.DB", "linfdir.DB"})
            for (const QString& fila : filas(tabla, {"Ref", "Cantidad"}))
                esperado[fila.section(" | ", 0, 0)] -= fila.section(" | ", 1).toDouble();
        for (const QString& fila : filas("ARTICULO.DB", {"Ref", "Stock"}))
            EXPECT_NEAR(fila.section(" | ", 1).toDouble(), esperado[fila.section(" | ", 0, 0)], 1e-9)
                << fila.toStdString();
    }

    QList<double> notasVenta;
};

TEST_P(DosEscritorios, NeitherLosesTheOthersWorkNorIsRefusedForIt) {
    // The only refusal: a line the other desktop deleted after this one's window showed it.
    QStringList otros = enDosEscritorios(GetParam());
    otros.removeIf([](const QString& rechazo) { return QRegularExpression("^La línea .*no existe$").match(rechazo).hasMatch(); });
    EXPECT_TRUE(otros.isEmpty()) << otros.size() << " refused, the first: " << otros.value(0).toStdString();

    compruebaStock();
    compruebaBases("cabcom.db", "Albaran", "lincom.db", "Albaran", true);
    compruebaBases("CABALB.DB", "Albaran", "LINALB.DB", "Albaran", false);
    compruebaBases("cabfdir.DB", "Factura", "linfdir.DB", "Albaran", false);
    compruebaUnicos("lincom.db", {"Proveedor", "Albaran", "Numlin"});
    compruebaUnicos("LINALB.DB", {"Serie", "Albaran", "Numlin"});
    compruebaUnicos("linfdir.DB", {"Serie", "Albaran", "Numlin"});

    // Each charge: what is still pending and what was collected of it make its total; every
    // collection has its cash-book row.
    std::map<QString, double> cobrado;
    for (const QString& fila : filas("cobrosa.db", {"Factura", "Importe"}))
        cobrado[fila.section(" | ", 0, 0)] += fila.section(" | ", 1).toDouble();
    for (const QString& fila : filas("pendientea.DB", {"Factura", "Pendiente"}))
        EXPECT_NEAR(fila.section(" | ", 1).toDouble() + cobrado[fila.section(" | ", 0, 0)], kPendiente, 1e-9)
            << fila.toStdString();
    EXPECT_EQ(columna("caixa", "Debe").size(), columna("cobrosa.db", "Importe").size());
    compruebaUnicos("cobrosa.db", {"Clave"});
    compruebaUnicos("caixa", {"Autonum"});
    if (QString(GetParam()) == "cobros")
        EXPECT_EQ(columna("cobrosa.db", "Importe").size(), 2 * kGuardados);

    const QStringList facturas = columna("cabfdir.DB", "Factura");
    if (QString(GetParam()) == "facturas") {
        EXPECT_EQ(facturas.size(), 2 * kGuardados);
        for (int i = 0; i < facturas.size(); ++i)
            EXPECT_EQ(facturas[i], QString::number(i + 1));
        engine::Table params(kAliasCurso, "PARAMS.DB");
        params.open();
        EXPECT_EQ(params.field("FACTURAB").asFloat(), facturas.size() + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Caminos, DosEscritorios, testing::Values("compras", "ventas", "mixto", "facturas", "cobros"));

} // namespace
