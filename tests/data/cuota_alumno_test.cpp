// The student fee as a rule over plain values: monthly, daily and other systems, cash and bank
// price columns, discounts, surcharge, association and insurance charges, and the age.

#include "data/cuota_alumno.h"
#include "support/qt_printers.h"

#include <QMap>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Price lists of the activities: cash prices Pe1..Pe6, then bank prices Pd1..Pd6.
const QMap<QString, QMap<QString, double>> kPrecios = [] {
    // Turns six cash and six bank prices into one price list keyed by column name. The loop index
    // is zero-based and the columns start at one, so pe[0] is stored under Pe1 and pd[5] under
    // Pd6.
    const auto lista = [](std::array<double, 6> pe, std::array<double, 6> pd) {
        QMap<QString, double> l;
        for (int i = 0; i < 6; ++i) {
            l.insert(QStringLiteral("Pe%1").arg(i + 1), pe[i]);
            l.insert(QStringLiteral("Pd%1").arg(i + 1), pd[i]);
        }
        return l;
    };
    QMap<QString, QMap<QString, double>> p;
    p.insert("A", lista({20, 30, 33, 34, 35, 36}, {41, 42, 43, 44, 45, 46}));
    p.insert("B", lista({21, 25.5, 23, 24, 25, 26}, {51, 52, 53, 54, 55, 56}));
    // C costs 100 in every cash column, so counting or skipping it shows at once. As the seventh
    // activity of a monthly student it lifts 50.50 to 150.50; under the daily system it adds 100
    // in the fourth slot and nothing in the fifth.
    p.insert("C", lista({100, 100, 100, 100, 100, 100}, {200, 200, 200, 200, 200, 200}));
    // Three decimals on purpose: the daily case with D expects 10.005 back, which shows that
    // activity prices are added without being rounded.
    p.insert("D", lista({10.005, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}));
    return p;
}();

double precio(const QString &codigo, const QString &columna) {
    return kPrecios.value(codigo).value(columna, 0.0);
}

// A fixed current day keeps the fee cases independent of the clock.
const QDate kHoy(2026, 3, 31);

// A monthly cash payer of periodicity 2 with activities A and B and a discount of 5.
DatosCuota mensual() {
    // The starting point of the monthly cases: column Pe2 gives 30 for A and 25.5 for B, and 55.5
    // less the discount of 5 is the 50.50 that many cases expect. Changing any of these values
    // shifts all those expectations.
    DatosCuota d;
    d.diario = "M";
    d.pc = 2;
    d.eb = "E";
    d.acti[0] = "A";
    d.acti[1] = "B";
    d.dto[0] = 5;
    return d;
}

// A daily cash payer of periodicity 1 with no lines yet.
DatosCuota diario() {
    DatosCuota d;
    d.diario = "D";
    d.pc = 1;
    d.eb = "E";
    return d;
}

using Ajuste = std::function<void(DatosCuota &)>;

// One fee case: a base builder, an optional change to its data, and the three results to compare.
// An empty expectation demands that the result be empty too; it does not mean that the value is
// ignored.
struct CasoCuota {
    const char *nombre;
    // A function and not a shared object, so each case adjusts a new DatosCuota and cannot disturb
    // another.
    DatosCuota (*base)();
    Ajuste ajuste;
    std::optional<double> cuota;
    std::optional<double> cuotasacti;
    std::optional<double> atotal01; // daily lines: atotal01; every other line is then 0
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// CasoCuota. Failures then show the case name instead of the bytes of the struct.
void PrintTo(const CasoCuota &c, std::ostream *os) {
    *os << c.nombre;
}

class Cuota : public testing::TestWithParam<CasoCuota> {};

// Builds the data, applies the change and compares fee, activities part and daily lines. Presence
// is compared before value each time, because an empty result and 0.0 are different answers here.
TEST_P(Cuota, FollowsTheFeeTerms) {
    const CasoCuota &c = GetParam();
    DatosCuota d = c.base();
    // Cases written with {} carry an empty std::function, and calling one would throw
    // std::bad_function_call.
    if (c.ajuste)
        c.ajuste(d);
    const ResultadoCuota r = calculaCuota(d, precio, kHoy);

    // ASSERT leaves the test on a mismatch, so the dereference below is reached only when both
    // sides hold a value.
    ASSERT_EQ(r.cuota.has_value(), c.cuota.has_value());
    if (c.cuota) {
        // Allows a few units in the last place, enough for sums of binary fractions but far too
        // little to hide a missing rounding to cents.
        EXPECT_DOUBLE_EQ(*r.cuota, *c.cuota);
    }
    ASSERT_EQ(r.cuotasacti.has_value(), c.cuotasacti.has_value());
    if (c.cuotasacti) {
        EXPECT_DOUBLE_EQ(*r.cuotasacti, *c.cuotasacti);
    }
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(r.atotal[i].has_value(), c.atotal01.has_value()) << "atotal0" << i + 1;
        if (c.atotal01) {
            EXPECT_DOUBLE_EQ(*r.atotal[i], i == 0 ? *c.atotal01 : 0.0) << "atotal0" << i + 1;
        }
    }
}

// States that a result must have no value at all, as against 0.0, which demands a present zero.
const std::optional<double> kVacio;

// The last argument turns nombre into the test name, so each name has to be unique and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Casos, Cuota,
    testing::Values(
        // Monthly system: the activities' prices in the student's column, less Dto1..Dto4, plus Recargo.
        CasoCuota{"MensualEfectivoColumna2", mensual, {}, 50.50, 50.50, kVacio},
        CasoCuota{"MensualConAmpa", mensual,
                  [](DatosCuota &d) {
                      // The association charge is added after the activities part: 50.50 + 10
                      // gives a fee of 60.50 while cuotasacti stays at 50.50.
                      d.sc = "S";
                      d.cuotaampa = 10;
                  },
                  60.50, 50.50, kVacio},
        CasoCuota{"MensualConSeguro", mensual,
                  [](DatosCuota &d) {
                      d.seg = "S";
                      d.cuotaseguro = 7.25;
                  },
                  57.75, 50.50, kVacio},
        CasoCuota{"MensualConAmpaYSeguro", mensual,
                  [](DatosCuota &d) {
                      d.sc = "S";
                      d.cuotaampa = 10;
                      d.seg = "S";
                      d.cuotaseguro = 7.25;
                  },
                  67.75, 50.50, kVacio},
        CasoCuota{"AmpaSoloConSMayuscula", mensual,
                  [](DatosCuota &d) {
                      // Both amounts remain set, so the flags alone decide. Only a capital "S"
                      // switches a charge on; "s" and "N" leave the fee at 50.50.
                      d.sc = "s";
                      d.cuotaampa = 10;
                      d.seg = "N";
                      d.cuotaseguro = 7.25;
                  },
                  50.50, 50.50, kVacio},
        CasoCuota{"CuatroDescuentos", mensual,
                  [](DatosCuota &d) {
                      // All of the first four discounts are subtracted: 55.5 - 5 - 1 - 2 - 3 =
                      // 44.50.
                      d.dto[1] = 1;
                      d.dto[2] = 2;
                      d.dto[3] = 3;
                  },
                  44.50, 44.50, kVacio},
        CasoCuota{"Dto5a7NoCuentan", mensual,
                  [](DatosCuota &d) {
                      // Slots 4 to 6 hold 23 in discounts, yet the fee stays at 50.50 because the
                      // sum stops after the fourth.
                      d.dto[4] = 20;
                      d.dto[5] = 1;
                      d.dto[6] = 2;
                  },
                  50.50, 50.50, kVacio},
        CasoCuota{"Recargo", mensual, [](DatosCuota &d) { d.recargo = 4.5; }, 55.00, 55.00, kVacio},
        CasoCuota{"RedondeoAlejandoDeCero", mensual,
                  [](DatosCuota &d) {
                      // With the discount cleared the sum is 55.5 + 0.005 = 55.505, a tie in the
                      // third decimal that has to go up to 55.51.
                      d.recargo = 0.005;
                      d.dto[0] = 0;
                  },
                  55.51, 55.51, kVacio},
        CasoCuota{"BancoColumna2", mensual, [](DatosCuota &d) { d.eb = "B"; }, 89.00, 89.00, kVacio},
        CasoCuota{"EfectivoColumna5", mensual, [](DatosCuota &d) { d.pc = 5; }, 55.00, 55.00, kVacio},
        CasoCuota{"BancoColumna6", mensual,
                  [](DatosCuota &d) {
                      // Column Pd6 gives 46 + 56 = 102, less 5 is 97. The letter picks the bank
                      // prices and the periodicity picks the column.
                      d.eb = "B";
                      d.pc = 6;
                  },
                  97.00, 97.00, kVacio},
        CasoCuota{"SinFormaDePagoSoloRecargoMenosDescuentos", mensual,
                  [](DatosCuota &d) {
                      // Without a payment form no column exists and both prices count as 0,
                      // leaving 2 - 5 - 0.125 = -3.125. It rounds away from zero to -3.13, and a
                      // negative fee is kept, not raised to zero. The wrong-case form and the
                      // periodicities 0 and 7 likewise leave just the discount, -5.
                      d.eb = "";
                      d.recargo = 2;
                      d.dto[1] = 0.125;
                  },
                  -3.13, -3.13, kVacio},
        CasoCuota{"FormaDePagoEnMinuscula", mensual, [](DatosCuota &d) { d.eb = "e"; }, -5.00, -5.00, kVacio},
        CasoCuota{"Periodicidad0", mensual, [](DatosCuota &d) { d.pc = 0; }, -5.00, -5.00, kVacio},
        CasoCuota{"Periodicidad7", mensual, [](DatosCuota &d) { d.pc = 7; }, -5.00, -5.00, kVacio},
        CasoCuota{"SieteActividades", mensual, [](DatosCuota &d) { d.acti[6] = "C"; }, 150.50, 150.50,
                  kVacio},
        CasoCuota{"ActividadDesconocidaOVacia", mensual,
                  [](DatosCuota &d) {
                      // An unknown code and an empty one both cost 0, so only the discount of 5 is
                      // left.
                      d.acti[0] = "X";
                      d.acti[1] = "";
                  },
                  -5.00, -5.00, kVacio},
        CasoCuota{"LasLineasDiariasNoCuentan", mensual,
                  [](DatosCuota &d) {
                      // The line would be worth 27, but the monthly system ignores it and leaves
                      // the line totals empty, not zero.
                      d.cant[0] = 3;
                      d.pr[0] = 9;
                  },
                  50.50, 50.50, kVacio},

        // Daily system: the lines, rounded one by one and in their sum, plus Acti1..Acti4.
        CasoCuota{"DiarioLineaYActividad", diario,
                  [](DatosCuota &d) {
                      // 2 x 1.0625 = 2.125 is rounded to 2.13 as a line, then A in column Pe1 adds
                      // 20 for 22.13.
                      d.cant[0] = 2;
                      d.pr[0] = 1.0625;
                      d.acti[0] = "A";
                  },
                  22.13, 22.13, 2.13},
        CasoCuota{"DiarioLineaNegativa", diario,
                  [](DatosCuota &d) {
                      d.cant[0] = 1;
                      d.pr[0] = -0.125;
                  },
                  -0.13, -0.13, -0.13},
        CasoCuota{"DiarioQuintaActividadNoCuenta", diario, [](DatosCuota &d) { d.acti[4] = "C"; }, 0.0, 0.0,
                  0.0},
        CasoCuota{"DiarioCuartaActividadCuenta", diario, [](DatosCuota &d) { d.acti[3] = "C"; }, 100.0, 100.0,
                  0.0},
        CasoCuota{"DiarioActividadesSinRedondear", diario, [](DatosCuota &d) { d.acti[0] = "D"; }, 10.005,
                  10.005, 0.0},
        CasoCuota{"DiarioColumnaDelBanco", diario,
                  [](DatosCuota &d) {
                      // Activities follow the bank column under the daily system too: A in Pd2 is
                      // 42, and with no lines atotal01 is a present 0.
                      d.eb = "B";
                      d.pc = 2;
                      d.acti[0] = "A";
                  },
                  42.0, 42.0, 0.0},
        CasoCuota{"DiarioSinDescuentosNiRecargo", diario,
                  [](DatosCuota &d) {
                      // Discount and surcharge belong to the monthly system, so the 3 and the 4
                      // leave the line of 10 unchanged.
                      d.cant[0] = 1;
                      d.pr[0] = 10;
                      d.dto[0] = 3;
                      d.recargo = 4;
                  },
                  10.0, 10.0, 10.0},
        CasoCuota{"DiarioConAmpaYSeguro", diario,
                  [](DatosCuota &d) {
                      // The line gives 4 x 2.5 = 10, which is also cuotasacti; the two charges
                      // then raise the fee to 21.5.
                      d.cant[0] = 4;
                      d.pr[0] = 2.5;
                      d.sc = "S";
                      d.cuotaampa = 10;
                      d.seg = "S";
                      d.cuotaseguro = 1.5;
                  },
                  21.5, 10.0, 10.0},

        // Other charges: the fixed total, nothing added and nothing else computed.
        CasoCuota{"OtrosTotalFijo", mensual,
                  [](DatosCuota &d) {
                      // The total passes through with its three decimals. The "S" flags add
                      // nothing, and the activities inherited from the monthly base leave
                      // cuotasacti empty.
                      d.diario = "O";
                      d.totalc = 123.456;
                      d.sc = "S";
                      d.cuotaampa = 10;
                      d.seg = "S";
                      d.cuotaseguro = 5;
                  },
                  123.456, kVacio, kVacio},

        // No system chosen, or one written otherwise: everything empty.
        CasoCuota{"SinSistema", mensual, [](DatosCuota &d) { d.diario = ""; }, kVacio, kVacio, kVacio},
        CasoCuota{"SistemaEnMinuscula", diario, [](DatosCuota &d) { d.diario = "d"; }, kVacio, kVacio,
                  kVacio}),
    [](const testing::TestParamInfo<CasoCuota> &info) { return std::string(info.param.nombre); });

// The third line, 0.004, becomes 0.00 on its own. The first two add up to 0.30000000000000004 in
// binary, so exact equality with 0.3 holds only if the sum is rounded again.
TEST(CuotaSumas, DailyLinesAreSummedAfterRoundingAndTheSumIsRoundedAgain) {
    DatosCuota d = diario();
    d.cant = {1, 1, 1};
    d.pr = {0.1, 0.2, 0.004};
    const ResultadoCuota r = calculaCuota(d, precio, kHoy);
    // Comparing an optional with a plain value is false when it is empty, so this also proves that
    // the line is present.
    EXPECT_EQ(r.atotal[2], 0.0);
    EXPECT_EQ(r.cuota, 0.3); // 0.1 + 0.2 is not 0.3 until rounded
}

TEST(CuotaSumas, OtherChargesTakeTheTotalExactly) {
    DatosCuota d;
    d.diario = "O";
    // This double is not equal to the literal 0.3, so the exact comparison would fail if the total
    // were rounded on its way.
    d.totalc = 0.1 + 0.2;
    EXPECT_EQ(calculaCuota(d, precio, kHoy).cuota, 0.1 + 0.2);
}

struct CasoColumna {
    const char *eb;
    int pc;
    const char *columna;
};

class ColumnaPrecio : public testing::TestWithParam<CasoColumna> {};

TEST_P(ColumnaPrecio, IsTheCashOrBankPriceOfThePeriodicity) {
    EXPECT_EQ(columnaPrecio(GetParam().eb, GetParam().pc), QString(GetParam().columna))
        << GetParam().eb << " " << GetParam().pc;
}

// The letter must be exactly "E" or "B" and the periodicity within 1 to 6. Anything else, such as
// "b", "EB", 0, 7 or -1, yields an empty column name.
INSTANTIATE_TEST_SUITE_P(Casos, ColumnaPrecio,
                         testing::Values(CasoColumna{"E", 1, "Pe1"}, CasoColumna{"E", 6, "Pe6"},
                                         CasoColumna{"B", 1, "Pd1"}, CasoColumna{"B", 4, "Pd4"},
                                         CasoColumna{"E", 0, ""}, CasoColumna{"B", 7, ""},
                                         CasoColumna{"B", -1, ""}, CasoColumna{"", 1, ""},
                                         CasoColumna{"b", 1, ""}, CasoColumna{"EB", 1, ""}));

struct CasoEdad {
    QDate nacimiento;
    QDate hoy;
    int edad;
};

class Edad : public testing::TestWithParam<CasoEdad> {};

// Repeats each pair of dates under every system, including the empty one whose fee results are all
// empty, so the age must not depend on the branch that computes the fee.
TEST_P(Edad, IsInWholeYearsWhateverTheFeeSystem) {
    for (const char *sistema : {"M", "D", "O", ""}) {
        DatosCuota d;
        d.diario = sistema;
        d.fecnac = GetParam().nacimiento;
        EXPECT_EQ(calculaCuota(d, precio, GetParam().hoy).edad, GetParam().edad) << sistema;
    }
}

// Someone born on 31 March 2010 is 9 the day before the tenth birthday, 10 on the day itself and
// still 10 in January 2021, where subtracting the years alone would give 11. A null birth date
// gives 0.
INSTANTIATE_TEST_SUITE_P(Casos, Edad,
                         testing::Values(CasoEdad{QDate(2010, 3, 31), QDate(2020, 3, 30), 9},
                                         CasoEdad{QDate(2010, 3, 31), QDate(2020, 3, 31), 10},
                                         CasoEdad{QDate(2010, 3, 31), QDate(2021, 1, 15), 10},
                                         CasoEdad{QDate(), QDate(2020, 3, 31), 0}));

} // namespace
