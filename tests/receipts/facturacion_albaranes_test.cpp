#include "receipts/facturacion_albaranes.h"

#include "generacion_fixture.h"
#include "receipts/recibo_generado.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Open delivery notes of series "A" on the generation's students:
//   00001 ANA BANCO (bank): note 1 (one line of 10.00 at VAT 21), note 2 (5.50 at VAT 0, two lines
//         with a discount), note 3 dated one day after the run's last day (7.00);
//   00002 LUIS EFECTIVO (cash): note 4 (20.00); 00003 none; 00004 OTRO SISTEMA: note 5 (3.00).
class FacturacionAlbaranesTest : public GeneracionFixture {
protected:
    static inline const QDate kHasta{2024, 3, 31};
    static inline const QDate kFactura{2024, 4, 1};

    void SetUp() override
    {
        GeneracionFixture::SetUp();
        albaran(1, "00001", "ANA BANCO", kHasta.addDays(-10), {{1, 10, 0, 21}});
        albaran(2, "00001", "ANA BANCO", kHasta, {{1, 5, 10, 0}, {2, 0.5, 0, 0}});
        albaran(3, "00001", "ANA BANCO", kHasta.addDays(1), {{1, 7, 0, 21}});
        albaran(4, "00002", "LUIS EFECTIVO", kHasta.addDays(-1), {{2, 10, 0, 21}});
        albaran(5, "00004", "OTRO SISTEMA", kHasta.addDays(-2), {{3, 1, 0, 10}});
    }

    struct Linea {
        double cantidad, precio, dto, iva;
    };
    void albaran(double numero, const QString& alumno, const QString& nombre, const QDate& fecha,
                 const QVector<Linea>& lineas)
    {
        engine::Database& curso = session.database(kAliasCurso);
        engine::Table cabeceras(curso, "CABALB.DB");
        cabeceras.open();
        add(cabeceras, {{"Serie", "A"}, {"Albaran", numero}, {"Fecha", fecha}, {"Cliente", alumno},
                        {"Nombre", nombre}, {"Factura", 0}});
        engine::Table detalle(curso, "LINALB.DB");
        detalle.open();
        int numlin = 0;
        for (const Linea& l : lineas)
            add(detalle, {{"Serie", "A"}, {"Albaran", numero}, {"Numlin", ++numlin}, {"Cantidad", l.cantidad},
                          {"Precio", l.precio}, {"Dto", l.dto}, {"Iva", l.iva}});
    }

    static OpcionesFacturacion opciones(bool marcar)
    {
        return {kFactura, kHasta, "00001", "00004", marcar};
    }

    static QStringList notas() { return filas("CABALB.DB", {"Albaran", "Serief", "Factura", "Marca", "Fechafac"}); }
    static QStringList todo()
    {
        return notas() + recibos({"Serie", "Factura", "Cliente", "Total"}) +
               pendientes({"Serie", "Factura", "Cliente", "Total"}) << contadores();
    }
};

TEST_F(FacturacionAlbaranesTest, MarcarFacturaCadaAlumnoEnUnReciboDeSuSerie)
{
    const ResultadoFacturacion resultado = FacturacionAlbaranes(opciones(true)).ejecuta();
    EXPECT_EQ(resultado.recibos, 3);
    EXPECT_TRUE(resultado.fallos.isEmpty());
    EXPECT_EQ(notas(), (QStringList{"1 | A | 11 | F | 01/04/2024", "2 | A | 11 | F | 01/04/2024", "3 |  | 0 |  | ",
                                    "4 | B | 21 | F | 01/04/2024", "5 | B | 22 | F | 01/04/2024"}));
    EXPECT_EQ(recibos({"Serie", "Factura", "Albaran", "Cliente", "Nomcli", "Eb", "Fechafra", "Vto", "Total", "Pendiente"}),
              (QStringList{"A | 11 | S | 00001 | ANA BANCO | B | 01/04/2024 | 01/04/2024 | 15.5 | 15.5",
                           "B | 21 | S | 00002 | LUIS EFECTIVO | E | 01/04/2024 | 01/04/2024 | 20 | 20",
                           "B | 22 | S | 00004 | OTRO SISTEMA |  | 01/04/2024 | 01/04/2024 | 3 | 3"}));
    const QString letras = recibos({"Enletra"}).value(0);
    EXPECT_TRUE(letras.endsWith(" euros")) << letras.toStdString();
    EXPECT_EQ(letras, ReciboGenerado::enLetras(15.5));
    EXPECT_EQ(pendientes({"Serie", "Factura", "Cliente", "Nomcli", "Eb", "Fechafra", "Vto", "Total", "Pendiente",
                          "Descripcion"}),
              (QStringList{"A | 11 | 00001 | ANA BANCO | B | 01/04/2024 | 01/04/2024 | 15.5 | 15.5 | N/Recibo:11",
                           "B | 21 | 00002 | LUIS EFECTIVO | E | 01/04/2024 | 01/04/2024 | 20 | 20 | N/Recibo:21",
                           "B | 22 | 00004 | OTRO SISTEMA |  | 01/04/2024 | 01/04/2024 | 3 | 3 | N/Recibo:22"}));
    EXPECT_EQ(contadores(), "11 | 22");
}

TEST_F(FacturacionAlbaranesTest, UnAlumnoSinAlbaranesAbiertosNoCambiaNada)
{
    OpcionesFacturacion soloSinAlbaranes = opciones(true);
    soloSinAlbaranes.desde = soloSinAlbaranes.hastaAlumno = "00003";
    const QStringList antes = todo();
    EXPECT_EQ(FacturacionAlbaranes(soloSinAlbaranes).ejecuta().recibos, 0);
    EXPECT_EQ(todo(), antes);
}

TEST_F(FacturacionAlbaranesTest, ImprimirComponeLaPruebaDentroYLoDeshaceTodo)
{
    const QStringList antes = todo();
    FacturacionAlbaranes facturacion(opciones(false));
    QStringList pruebas;
    QStringList avance;
    facturacion.alAvanzar = [&](const QString& codigo, const QString&) { avance << codigo; };
    facturacion.alComponerPrueba = [&](const QString& serie, double numero) {
        // The proof reads the receipt and its notes as they will be.
        pruebas << serie + QString::number(numero) + " " + recibos({"Total"}).join(",") + " " +
                       filas("CABALB.DB", {"Factura"}).join(",");
    };
    const ResultadoFacturacion resultado = facturacion.ejecuta();
    EXPECT_EQ(resultado.recibos, 3);
    EXPECT_EQ(avance, (QStringList{"00001", "00002", "00003", "00004"}));
    EXPECT_EQ(pruebas, (QStringList{"A11 15.5 11,11,0,0,0", "B21 20 0,0,0,21,0", "B21 3 0,0,0,0,21"}));
    EXPECT_EQ(todo(), antes);
}

TEST_F(FacturacionAlbaranesTest, UnFalloEnElSegundoAlumnoConservaElPrimeroYSigue)
{
    pendienteQueChocaCon("00002");
    const ResultadoFacturacion resultado = FacturacionAlbaranes(opciones(true)).ejecuta();
    EXPECT_EQ(resultado.recibos, 2);
    ASSERT_EQ(resultado.fallos.size(), 1);
    EXPECT_EQ(resultado.fallos[0].codigo, "00002");
    EXPECT_FALSE(resultado.fallos[0].motivo.isEmpty());
    EXPECT_TRUE(resultado.mensaje().startsWith("No se han facturado los albaranes de:\n00002 LUIS EFECTIVO: "))
        << resultado.mensaje().toStdString();
    EXPECT_EQ(notas(), (QStringList{"1 | A | 11 | F | 01/04/2024", "2 | A | 11 | F | 01/04/2024", "3 |  | 0 |  | ",
                                    "4 |  | 0 |  | ", "5 | B | 21 | F | 01/04/2024"}));
    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente"}), (QStringList{"A | 11 | 00001", "B | 21 | 00004"}));
    EXPECT_EQ(contadores(), "11 | 21");
}

} // namespace
