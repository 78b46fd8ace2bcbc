#pragma once

// The money columns of the documents that the course module shows as calculated fields: receipt
// line totals, purchase-invoice totals, delivery-note and invoice lines and headers with VAT and
// equivalence surcharge, article prices with VAT and the account name of a cash-book row. Every
// rule works on plain values; a step that cannot give a number gives 0.

#include <QString>

#include <array>
#include <optional>

// Receipt and pending-charge lines: atotal01..atotal09 = P0N x D0N, rounded to cents.
std::array<double, 9> totalesLineasRecibo(const std::array<double, 9> &precio,
                                          const std::array<double, 9> &cantidad);

// Purchase and expense invoices (FRAPROV.db).
struct DatosFacturaProveedor {
    std::array<double, 3> base{};     // Base1..Base3
    std::array<double, 3> cuotaIva{}; // Cuotai1..Cuotai3
    std::array<double, 3> cuotaRe{};  // Cuotar1..Cuotar3
    double baseExenta = 0;            // Baseexe
    double retencion = 0;             // withholding percentage
};
struct TotalesFacturaProveedor {
    double totb = 0, toti = 0, totr = 0, iretencion = 0, totalfra = 0;
};
TotalesFacturaProveedor calculaFacturaProveedor(const DatosFacturaProveedor &d);

// A line of a student delivery note or of a direct invoice (LINALB.DB, linfdir.DB), and of a
// purchase delivery note (lincom.db).
struct DatosLinea {
    double cantidad = 0;
    double precio = 0;
    double dto = 0;    // discount percentage
    double pcoste = 0; // cost price
};
struct TotalesLinea {
    double pneto = 0; // price after the discount (the discount is rounded, the price is not)
    double importe = 0;
    double impcoste = 0;
};
TotalesLinea calculaLineaVenta(const DatosLinea &d);
// Purchase lines: the price less the discount, or the cost price when there is no discount.
double importeLineaCompra(const DatosLinea &d);
// The net cost of a list price with a discount in percent: the price less the discount rounded to
// cents (articles, their supplier prices and purchase lines, when the discount is not 0).
double costeNeto(double precio, double dto);

// The student's VAT kind (alumnos Iva): "1" exempt ("Exento"), "2" general, "3" reduced; the older
// stored values "E" (exempt) and "R" (with equivalence surcharge) keep their meaning.
bool ivaExento(const QString &tipo);
bool ivaConRecargo(const QString &tipo);

// Which document header is being totalled.
enum class Cabecera {
    Albaran,        // student delivery note (CABALB.DB): exempt base, VAT, surcharge
    AlbaranFactura, // the same notes seen from their invoice receipt: no exempt base
    AlbaranCompra,  // purchase delivery note (cabcom.db): VAT only, no student
    FacturaDirecta, // direct invoice (cabfdir.DB): as a delivery note, plus collections and profit
};

struct DatosCabecera {
    std::array<double, 4> base{};    // Base0 (exempt) .. Base3
    std::array<double, 3> iva{};     // Iva1..Iva3 (percentages)
    std::array<double, 3> re{};      // Re1..Re3 (percentages)
    QString cliiva;                  // the student's VAT kind
    double anticipo = 0;             // direct invoices: advance payment
    double icobro1 = 0, icobro2 = 0; // direct invoices: the two recorded collections
    double benef = 0;                // direct invoices: profit
};
struct TotalesCabecera {
    double tbase = 0;
    std::array<double, 3> iiva{};    // VAT amounts
    std::array<double, 3> ire{};     // surcharge amounts
    double total0 = 0;               // the exempt base (delivery notes and direct invoices)
    std::array<double, 3> totales{}; // total1..total3: base + VAT + surcharge of each rate
    double total = 0;
    double acobrar = 0, pendiente = 0, tpc = 0; // direct invoices only
};
TotalesCabecera calculaCabecera(Cabecera clase, const DatosCabecera &d);

// Sale price with VAT of an article by its VAT code ("N" normal, "S" super-reduced, "R" reduced,
// with the company rates IVAN, IVAS, IVAR); none for any other code.
struct TiposIva {
    double ivan = 0, ivas = 0, ivar = 0;
};
std::optional<double> precioConIva(const QString &iva, double pventa, const TiposIva &tipos);

// Where the name of a cash-book row's account comes from: a ledger account of cuentas.DB by its
// code ("O" and "C" rows), or a student by the code written in a student sub-account "43..."
// ("A" rows); nothing for any other row.
struct OrigenNombreCuenta {
    enum class Tabla { Ninguna, Cuentas, Alumnos };
    Tabla tabla = Tabla::Ninguna;
    QString codigo;
    bool operator==(const OrigenNombreCuenta &) const = default;
};
OrigenNombreCuenta origenNombreCuenta(const QString &tipocta, const QString &cuenta);
