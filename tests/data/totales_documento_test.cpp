// The documents' money columns as rules over plain values: receipt lines, purchase invoices,
// delivery-note and invoice lines and headers, article prices with VAT and cash-book account names.

#include "data/totales_documento.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

TEST(LineasRecibo, EachLineIsPriceTimesQuantityRoundedToCents) {
    const std::array<double, 9> precio = {12.5, 1.0625, -0.125, 3.333, 0, 7, 0.1, 0, 2};
    const std::array<double, 9> cantidad = {3, 2, 1, 3, 5, 0, 3, 0, 1.5};
    const std::array<double, 9> esperado = {37.5, 2.13, -0.13, 10.0, 0, 0, 0.3, 0, 3};
    const std::array<double, 9> total = totalesLineasRecibo(precio, cantidad);
    for (size_t i = 0; i < total.size(); ++i)
        EXPECT_EQ(total[i], esperado[i]) << "atotal0" << i + 1;
}

struct CasoFactura {
    const char *nombre;
    DatosFacturaProveedor datos;
    TotalesFacturaProveedor esperado;
};

void PrintTo(const CasoFactura &c, std::ostream *os) {
    *os << c.nombre;
}

class FacturaProveedor : public testing::TestWithParam<CasoFactura> {};

TEST_P(FacturaProveedor, TotalsBasesTaxesAndWithholding) {
    const TotalesFacturaProveedor t = calculaFacturaProveedor(GetParam().datos);
    const TotalesFacturaProveedor &e = GetParam().esperado;
    EXPECT_DOUBLE_EQ(t.totb, e.totb);
    EXPECT_DOUBLE_EQ(t.toti, e.toti);
    EXPECT_DOUBLE_EQ(t.totr, e.totr);
    EXPECT_DOUBLE_EQ(t.iretencion, e.iretencion);
    EXPECT_DOUBLE_EQ(t.totalfra, e.totalfra);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FacturaProveedor,
    testing::Values(
        CasoFactura{"TresTiposExentaYRetencion",
                    {{100, 50, 25}, {21, 5, 1}, {5.2, 0.7, 0.13}, 10, 15},
                    {175, 27, 6.03, 26.25, 191.78}},
        CasoFactura{
            "BaseRedondeadaAntesDeLaRetencion", {{33.333, 0, 0}, {}, {}, 0, 7}, {33.33, 0, 0, 2.33, 31.0}},
        CasoFactura{"RetencionMitadAlejandoDeCero", {{0.1, 0, 0}, {}, {}, 0, 15}, {0.1, 0, 0, 0.02, 0.08}},
        CasoFactura{"SinRetencion", {{10, 0, 0}, {2.1, 0, 0}, {}, 0, 0}, {10, 2.1, 0, 0, 12.1}}),
    [](const testing::TestParamInfo<CasoFactura> &info) { return std::string(info.param.nombre); });

struct CasoLinea {
    const char *nombre;
    DatosLinea datos;
    TotalesLinea venta;
    double compra;
};

void PrintTo(const CasoLinea &c, std::ostream *os) {
    *os << c.nombre;
}

class Linea : public testing::TestWithParam<CasoLinea> {};

TEST_P(Linea, SaleLinesRoundTheDiscountAndPurchaseLinesUseTheCostWithoutOne) {
    const TotalesLinea t = calculaLineaVenta(GetParam().datos);
    EXPECT_DOUBLE_EQ(t.pneto, GetParam().venta.pneto);
    EXPECT_DOUBLE_EQ(t.importe, GetParam().venta.importe);
    EXPECT_DOUBLE_EQ(t.impcoste, GetParam().venta.impcoste);
    EXPECT_DOUBLE_EQ(importeLineaCompra(GetParam().datos), GetParam().compra);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Linea,
    testing::Values(
        // cantidad, precio, dto, pcoste
        CasoLinea{"DescuentoDel15", {3, 10, 15, 6.125}, {8.5, 25.5, 18.38}, 25.5},
        CasoLinea{"DescuentoRedondeadoPrecioNo", {1, 9.99, 33, 5}, {6.69, 6.69, 5}, 6.69},
        CasoLinea{"Devolucion", {-2, 1.25, 10, 1}, {1.12, -2.24, -2}, -2.25},
        CasoLinea{"SinDescuentoLaCompraVaAlCoste", {4, 10, 0, 6.125}, {10, 40, 24.5}, 24.5},
        CasoLinea{"SinDescuentoNiCoste", {4, 10, 0, 0}, {10, 40, 0}, 0},
        CasoLinea{"DescuentoConDecimales", {4, 10, 12.5, 6}, {8.75, 35, 24}, 35}),
    [](const testing::TestParamInfo<CasoLinea> &info) { return std::string(info.param.nombre); });

struct CasoTipoIva {
    const char *tipo;
    bool exento;
    bool recargo;
};

class TipoIvaAlumno : public testing::TestWithParam<CasoTipoIva> {};

TEST_P(TipoIvaAlumno, ExemptIsOneOrEAndSurchargeIsR) {
    EXPECT_EQ(ivaExento(GetParam().tipo), GetParam().exento) << GetParam().tipo;
    EXPECT_EQ(ivaConRecargo(GetParam().tipo), GetParam().recargo) << GetParam().tipo;
}

INSTANTIATE_TEST_SUITE_P(Casos, TipoIvaAlumno,
                         testing::Values(CasoTipoIva{"1", true, false}, CasoTipoIva{"2", false, false},
                                         CasoTipoIva{"3", false, false}, CasoTipoIva{"E", true, false},
                                         CasoTipoIva{"R", false, true}, CasoTipoIva{"", false, false},
                                         CasoTipoIva{"e", false, false}, CasoTipoIva{"r", false, false}));

struct CasoCabecera {
    const char *nombre;
    Cabecera clase;
    DatosCabecera datos;
    TotalesCabecera esperado;
};

void PrintTo(const CasoCabecera &c, std::ostream *os) {
    *os << c.nombre;
}

class CabeceraDocumento : public testing::TestWithParam<CasoCabecera> {};

TEST_P(CabeceraDocumento, TotalsEachRateWithTheStudentsVatKind) {
    const TotalesCabecera t = calculaCabecera(GetParam().clase, GetParam().datos);
    const TotalesCabecera &e = GetParam().esperado;
    EXPECT_DOUBLE_EQ(t.tbase, e.tbase);
    for (int n = 0; n < 3; ++n) {
        EXPECT_DOUBLE_EQ(t.iiva[n], e.iiva[n]) << "iiva" << n + 1;
        EXPECT_DOUBLE_EQ(t.ire[n], e.ire[n]) << "ire" << n + 1;
        EXPECT_DOUBLE_EQ(t.totales[n], e.totales[n]) << "total" << n + 1;
    }
    EXPECT_DOUBLE_EQ(t.total0, e.total0);
    EXPECT_DOUBLE_EQ(t.total, e.total);
    EXPECT_DOUBLE_EQ(t.acobrar, e.acobrar);
    EXPECT_DOUBLE_EQ(t.pendiente, e.pendiente);
    EXPECT_DOUBLE_EQ(t.tpc, e.tpc);
}

// Exempt base 10, bases 100, 50 and 20 at 21 %, 10 % and 4 %, surcharges 5.2 %, 1.4 % and 0.5 %.
DatosCabecera cabecera(const char *cliiva) {
    DatosCabecera d;
    d.base = {10, 100, 50, 20};
    d.iva = {21, 10, 4};
    d.re = {5.2, 1.4, 0.5};
    d.cliiva = cliiva;
    return d;
}

DatosCabecera facturaDirecta(const char *cliiva, double anticipo, double icobro1, double icobro2,
                             double benef) {
    DatosCabecera d = cabecera(cliiva);
    d.anticipo = anticipo;
    d.icobro1 = icobro1;
    d.icobro2 = icobro2;
    d.benef = benef;
    return d;
}

DatosCabecera unaBase(double base, double iva, double re, const char *cliiva) {
    DatosCabecera d;
    d.base = {0, base, 0, 0};
    d.iva = {iva, 0, 0};
    d.re = {re, 0, 0};
    d.cliiva = cliiva;
    return d;
}

// tbase, iiva, ire, total0, total1..3, total, acobrar, pendiente, tpc
const TotalesCabecera kNormal{180, {21, 5, 0.8}, {0, 0, 0}, 10, {121, 55, 20.8}, 206.8};
const TotalesCabecera kExento{180, {0, 0, 0}, {0, 0, 0}, 10, {100, 50, 20}, 180};
const TotalesCabecera kRecargo{180, {21, 5, 0.8}, {5.2, 0.7, 0.1}, 10, {126.2, 55.7, 20.9}, 212.8};

INSTANTIATE_TEST_SUITE_P(
    Casos, CabeceraDocumento,
    testing::Values(CasoCabecera{"AlbaranGeneral", Cabecera::Albaran, cabecera("2"), kNormal},
                    CasoCabecera{"AlbaranReducido", Cabecera::Albaran, cabecera("3"), kNormal},
                    CasoCabecera{"AlbaranSinTipo", Cabecera::Albaran, cabecera(""), kNormal},
                    CasoCabecera{"AlbaranExento", Cabecera::Albaran, cabecera("1"), kExento},
                    CasoCabecera{"AlbaranExentoAntiguo", Cabecera::Albaran, cabecera("E"), kExento},
                    CasoCabecera{"AlbaranConRecargo", Cabecera::Albaran, cabecera("R"), kRecargo},
                    CasoCabecera{"IvaRedondeadoAlejandoDeCero",
                                 Cabecera::Albaran,
                                 unaBase(0.5, 21, 0, "2"),
                                 {0.5, {0.11, 0, 0}, {0, 0, 0}, 0, {0.61, 0, 0}, 0.61}},
                    CasoCabecera{"RecargoRedondeado",
                                 Cabecera::Albaran,
                                 unaBase(33.35, 21, 5.2, "R"),
                                 {33.35, {7.0, 0, 0}, {1.73, 0, 0}, 0, {42.08, 0, 0}, 42.08}},
                    CasoCabecera{"AlbaranDeFacturaSinBaseExenta",
                                 Cabecera::AlbaranFactura,
                                 cabecera("R"),
                                 {170, {21, 5, 0.8}, {5.2, 0.7, 0.1}, 0, {126.2, 55.7, 20.9}, 202.8}},
                    CasoCabecera{"AlbaranDeFacturaExento",
                                 Cabecera::AlbaranFactura,
                                 cabecera("1"),
                                 {170, {0, 0, 0}, {0, 0, 0}, 0, {100, 50, 20}, 170}},
                    CasoCabecera{"CompraSinRecargoNiTipoDeAlumno",
                                 Cabecera::AlbaranCompra,
                                 cabecera("R"),
                                 {170, {21, 5, 0.8}, {0, 0, 0}, 0, {121, 55, 20.8}, 196.8}},
                    CasoCabecera{"CompraConTipoExento",
                                 Cabecera::AlbaranCompra,
                                 cabecera("1"),
                                 {170, {21, 5, 0.8}, {0, 0, 0}, 0, {121, 55, 20.8}, 196.8}},
                    CasoCabecera{"FacturaDirectaAnticipoYCobros",
                                 Cabecera::FacturaDirecta,
                                 facturaDirecta("2", 50, 100, 30, 45),
                                 {180, {21, 5, 0.8}, {0, 0, 0}, 10, {121, 55, 20.8}, 206.8, 156.8, 26.8, 25}},
                    CasoCabecera{"FacturaDirectaExenta",
                                 Cabecera::FacturaDirecta,
                                 facturaDirecta("1", 0, 0, 0, 10),
                                 {180, {0, 0, 0}, {0, 0, 0}, 10, {100, 50, 20}, 180, 180, 180, 5.56}},
                    CasoCabecera{
                        "FacturaDirectaConRecargo",
                        Cabecera::FacturaDirecta,
                        facturaDirecta("R", 12.8, 0, 0, -9),
                        {180, {21, 5, 0.8}, {5.2, 0.7, 0.1}, 10, {126.2, 55.7, 20.9}, 212.8, 200, 200, -5}},
                    CasoCabecera{"FacturaDirectaDe200",
                                 Cabecera::FacturaDirecta,
                                 [] {
                                     DatosCabecera d = unaBase(200, 21, 0, "1");
                                     d.anticipo = 50;
                                     d.icobro1 = 100;
                                     d.icobro2 = 30;
                                     return d;
                                 }(),
                                 {200, {0, 0, 0}, {0, 0, 0}, 0, {200, 0, 0}, 200, 150, 20, 0}},
                    CasoCabecera{"FacturaDirectaSinBaseNoTieneMargen",
                                 Cabecera::FacturaDirecta,
                                 [] {
                                     DatosCabecera d;
                                     d.benef = 30;
                                     return d;
                                 }(),
                                 {}}),
    [](const testing::TestParamInfo<CasoCabecera> &info) { return std::string(info.param.nombre); });

struct CasoArticulo {
    const char *iva;
    double pventa;
    std::optional<double> priva;
};

class PrecioConIva : public testing::TestWithParam<CasoArticulo> {};

TEST_P(PrecioConIva, TakesTheCompanyRateOfTheArticlesVatCode) {
    const TiposIva tipos{21, 4, 10};
    EXPECT_EQ(precioConIva(GetParam().iva, GetParam().pventa, tipos), GetParam().priva) << GetParam().iva;
}

INSTANTIATE_TEST_SUITE_P(Casos, PrecioConIva,
                         testing::Values(CasoArticulo{"N", 10, 12.1}, CasoArticulo{"S", 2.5, 2.6},
                                         CasoArticulo{"R", 0.05, 0.06}, CasoArticulo{"R", 9.99, 10.99},
                                         CasoArticulo{"N", 0, 0.0}, CasoArticulo{"", 10, std::nullopt},
                                         CasoArticulo{"n", 10, std::nullopt},
                                         CasoArticulo{"X", 10, std::nullopt}));

struct CasoCuenta {
    const char *tipocta;
    const char *cuenta;
    OrigenNombreCuenta origen;
};

void PrintTo(const CasoCuenta &c, std::ostream *os) {
    *os << c.tipocta << " " << c.cuenta;
}

class NombreCuenta : public testing::TestWithParam<CasoCuenta> {};

TEST_P(NombreCuenta, ComesFromTheLedgerOrFromTheStudentOfTheSubAccount) {
    const OrigenNombreCuenta origen = origenNombreCuenta(GetParam().tipocta, GetParam().cuenta);
    EXPECT_EQ(origen.tabla, GetParam().origen.tabla) << GetParam().tipocta << " " << GetParam().cuenta;
    EXPECT_EQ(origen.codigo, GetParam().origen.codigo);
}

using Tabla = OrigenNombreCuenta::Tabla;

INSTANTIATE_TEST_SUITE_P(
    Casos, NombreCuenta,
    testing::Values(CasoCuenta{"A", "430000123", {Tabla::Alumnos, "123"}},
                    CasoCuenta{"A", "4300123", {Tabla::Alumnos, "123"}},
                    CasoCuenta{"A", "430000000012", {Tabla::Alumnos, "12"}}, // characters 3 to 12
                    CasoCuenta{"A", "4312345678901", {Tabla::Alumnos, "1234567890"}},
                    CasoCuenta{"A", "43", {}}, CasoCuenta{"A", "43ABC", {}}, CasoCuenta{"A", "", {}},
                    // Every character taken must be a digit: no blank, no sign.
                    CasoCuenta{"A", "43 0000123", {}}, CasoCuenta{"A", "430000123 ", {}},
                    CasoCuenta{"A", "43+0000123", {}}, CasoCuenta{"A", "43-0000123", {}},
                    CasoCuenta{"A", "4300001 23", {}}, CasoCuenta{"A", "43   ", {}},
                    CasoCuenta{"C", "570000001", {Tabla::Cuentas, "570000001"}},
                    CasoCuenta{"O", "570000001", {Tabla::Cuentas, "570000001"}}, CasoCuenta{"C", "", {}},
                    CasoCuenta{"", "570000001", {}}, CasoCuenta{"a", "430000123", {}}));

} // namespace
