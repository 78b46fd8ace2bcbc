/*
 * Turns the raw figures of a document into its totals. Each calculation takes plain values and
 * returns a fresh result, with no state shared between calls. Amounts are rounded to cents on the
 * way, and later steps build on the rounded ones, so the order of the statements affects the
 * result. The last functions classify short codes: they pick a VAT rate or tell where an account
 * name is to be read.
 */
#include "data/totales_documento.h"

#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"

#include <cmath>

namespace {

// NaN and both infinities become 0, so that one bad figure does not spread into every sum it
// enters.
double oCero(double x) {
    return std::isfinite(x) ? x : 0.0;
}

// Rounded to cents; 0 when there is no number to round.
double centimos(double x) {
    return oCero(redondea(x, 2));
}

} // namespace

std::array<double, 9> totalesLineasRecibo(const std::array<double, 9> &precio,
                                          const std::array<double, 9> &cantidad) {
    std::array<double, 9> total{};
    for (size_t i = 0; i < total.size(); ++i)
        total[i] = centimos(precio[i] * cantidad[i]);
    return total;
}

TotalesFacturaProveedor calculaFacturaProveedor(const DatosFacturaProveedor &d) {
    TotalesFacturaProveedor t;
    t.totb = centimos(d.base[0] + d.base[1] + d.base[2]);
    t.toti = centimos(d.cuotaIva[0] + d.cuotaIva[1] + d.cuotaIva[2]);
    t.totr = centimos(d.cuotaRe[0] + d.cuotaRe[1] + d.cuotaRe[2]);
    // Withheld on the rounded taxable total, so totb must be set first; the exempt base takes no
    // part. With totb 1000, baseExenta 50, toti 210 and a retention of 15, 150 is withheld and
    // totalfra is 1110.
    t.iretencion = centimos(d.retencion * t.totb / 100);
    t.totalfra = centimos(t.totb + d.baseExenta + t.toti + t.totr - t.iretencion);
    return t;
}

TotalesLinea calculaLineaVenta(const DatosLinea &d) {
    TotalesLinea t;
    // A price of 9.99 with 15 % off: the discount 1.4985 is rounded to 1.50 and the net price is
    // 8.49, so 7 units come to 59.43.
    t.pneto = oCero(d.precio - centimos(d.dto * d.precio / 100));
    t.importe = centimos(d.cantidad * t.pneto);
    t.impcoste = centimos(d.cantidad * d.pcoste);
    return t;
}

double importeLineaCompra(const DatosLinea &d) {
    // The whole line is rounded once, not the discount of a unit as in calculaLineaVenta: 7 units
    // at 9.99 less 15 % give 59.44 here.
    if (d.dto != 0)
        return centimos(d.cantidad * d.precio * (1 - d.dto / 100));
    return centimos(d.cantidad * d.pcoste);
}

double costeNeto(double precio, double dto) {
    return precio - centimos(precio * dto / 100);
}

bool ivaExento(const QString &tipo) {
    return tipo == QLatin1String("1") || tipo == QLatin1String("E");
}

bool ivaConRecargo(const QString &tipo) {
    return tipo == QLatin1String("R");
}

TotalesCabecera calculaCabecera(Cabecera clase, const DatosCabecera &d) {
    TotalesCabecera t;
    const bool conBaseExenta = clase == Cabecera::Albaran || clase == Cabecera::FacturaDirecta;
    // Purchase notes have no student, so cliiva is ignored for them: VAT is charged and the
    // surcharge stays 0.
    const bool delAlumno = clase != Cabecera::AlbaranCompra;

    switch (clase) {
    case Cabecera::Albaran:
        t.tbase = oCero(d.base[0] + d.base[1] + d.base[2] + d.base[3]);
        break;
    case Cabecera::FacturaDirecta:
        t.tbase = oCero(d.base[1] + d.base[2] + d.base[3] + d.base[0]);
        break;
    case Cabecera::AlbaranFactura:
    case Cabecera::AlbaranCompra:
        t.tbase = oCero(d.base[1] + d.base[2] + d.base[3]);
        break;
    }

    const bool exento = delAlumno && ivaExento(d.cliiva);
    const bool recargo = delAlumno && ivaConRecargo(d.cliiva);
    for (int n = 0; n < 3; ++n) {
        // base[0] is the exempt one, so rate n belongs to base[n + 1]. A base of 100 with VAT 21
        // and surcharge 5.2 gives 126.2 for kind "R", 121 for an ordinary student and 100 for an
        // exempt one.
        const double base = d.base[n + 1];
        t.iiva[n] = exento ? 0.0 : centimos(base * d.iva[n] / 100);
        t.ire[n] = recargo ? centimos(base * d.re[n] / 100) : 0.0;
        t.totales[n] = oCero(base + t.iiva[n] + t.ire[n]);
    }

    if (conBaseExenta) {
        t.total0 = oCero(d.base[0]);
        t.total = oCero(t.total0 + t.totales[0] + t.totales[1] + t.totales[2]);
    } else {
        t.total = oCero(t.totales[0] + t.totales[1] + t.totales[2]);
    }

    if (clase == Cabecera::FacturaDirecta) {
        t.acobrar = oCero(t.total - d.anticipo);
        t.pendiente = oCero(t.acobrar - d.icobro1 - d.icobro2);
        // Profit as a percentage of the bases: 25 on 200 is 12.5. A tbase of 0 makes the division
        // infinite or NaN, which centimos turns into 0.
        t.tpc = centimos(d.benef / t.tbase * 100);
    }
    return t;
}

std::optional<double> precioConIva(const QString &iva, double pventa, const TiposIva &tipos) {
    double tipo = 0;
    if (iva == QLatin1String("N"))
        tipo = tipos.ivan;
    else if (iva == QLatin1String("S"))
        tipo = tipos.ivas;
    else if (iva == QLatin1String("R"))
        tipo = tipos.ivar;
    else
        return std::nullopt;
    // A rate of 21 on a price of 10 gives 12.1. An unknown code has already returned nothing,
    // which the caller can tell from a price of 0.
    return centimos((tipo / 100 + 1) * pventa);
}

OrigenNombreCuenta origenNombreCuenta(const QString &tipocta, const QString &cuenta) {
    using Tabla = OrigenNombreCuenta::Tabla;
    if (tipocta == QLatin1String("O") || tipocta == QLatin1String("C")) {
        if (cuenta.isEmpty())
            return {};
        return {Tabla::Cuentas, cuenta};
    }
    if (tipocta == QLatin1String("A")) {
        // The student sub-account is "43" followed by the code padded with zeros: every character
        // of the code is a digit, so "43 0000123" or "43+123" names no student.
        const QString digitos = cuenta.mid(2, 10);
        if (digitos.isEmpty() || !esnumerico(digitos))
            return {};
        // Going through a number drops the padding: "4300000123" leaves "00000123" and then "123".
        // At most ten digits were taken, which fit in 64 bits.
        return {Tabla::Alumnos, QString::number(digitos.toLongLong())};
    }
    return {};
}
