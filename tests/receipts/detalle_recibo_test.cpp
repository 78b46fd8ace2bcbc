// What each detail of the generation charges, on plain student values: whether a receipt is
// written, its amount, titles, fee copies and activity lines; the words and texts it carries.

#include "receipts/alumno_recibo.h"
#include "receipts/detalle_recibo.h"
#include "receipts/recibo_generado.h"

#include <gtest/gtest.h>

namespace {

using D = DetalleRecibo;

// Checks how a student's fees become a receipt, mostly through tables of cases. One factory turns
// a profile into a student; the first table crosses details with those students to check the
// yes/no answer and the amount, and the second composes whole receipts and compares their titles,
// fee copies and diario. The single tests at the end cover what does not hang on the detail, such
// as the fixed amount, the series and the amount in words. The tests share no state, so they can
// run in any order.
enum class Perfil { Actividades, Ampa, Seguro, Todo, Otro, FlagsEnN, CentimosSueltos };

// Fees of 10 (association) and 5 (insurance) are on file for every profile; only the flags
// of each profile say whether they are charged.
AlumnoRecibo alumno(Perfil perfil) {
    AlumnoRecibo a;
    a.codigo = "00007";
    a.activo = true;
    a.sistema = "M";
    a.cuotaAmpa = 10;
    a.cuotaSeguro = 5;
    switch (perfil) {
    case Perfil::Actividades:
        // Both fields must agree here: cuotaActividades is the activities part and cuota the whole
        // fee, and with no flag set the two are the same 50.
        a.cuotaActividades = a.cuota = 50;
        break;
    case Perfil::Ampa:
        a.pagaAmpa = true;
        a.cuota = 10;
        break;
    case Perfil::Seguro:
        a.pagaSeguro = true;
        a.cuota = 5;
        break;
    case Perfil::Todo:
        a.pagaAmpa = a.pagaSeguro = true;
        a.cuotaActividades = 50;
        // The whole fee is the sum of the three parts, 50 + 10 + 5.
        a.cuota = 65;
        break;
    case Perfil::Otro:
        // Only cuota is set for the "O" system; cuotaActividades keeps its default, so the 25
        // expected further down can only come from cuota.
        a.sistema = "O";
        a.cuota = 25;
        break;
    case Perfil::FlagsEnN:
        break;
    case Perfil::CentimosSueltos:
        // 10.125 is exact in binary, so this is a true half cent and shows which way the rounding
        // goes: 10.13, not 10.12.
        a.cuotaActividades = a.cuota = 10.125;
        break;
    }
    return a;
}

// One row of the charging table. In the rows that expect no receipt the amount is 0, so
// importeRecibo has to answer 0 there and not the fee on file.
struct CasoCobro {
    D detalle;
    Perfil perfil;
    bool lleva;
    double importe;
};

class QueCobra : public testing::TestWithParam<CasoCobro> {};

TEST_P(QueCobra, ElDetalleDecideSiHayReciboYSuImporte) {
    const CasoCobro& c = GetParam();
    const AlumnoRecibo a = alumno(c.perfil);
    // Both checks are EXPECT, so a failing row reports the decision and the amount together.
    EXPECT_EQ(llevaRecibo(c.detalle, a), c.lleva);
    EXPECT_DOUBLE_EQ(importeRecibo(c.detalle, a), c.importe);
}

INSTANTIATE_TEST_SUITE_P(
    Detalles, QueCobra,
    testing::Values(CasoCobro{D::SoloAmpa, Perfil::Ampa, true, 10}, CasoCobro{D::SoloAmpa, Perfil::FlagsEnN, false, 0},
                    CasoCobro{D::SoloAmpa, Perfil::Actividades, false, 0},
                    CasoCobro{D::SoloSeguro, Perfil::Seguro, true, 5},
                    CasoCobro{D::SoloSeguro, Perfil::FlagsEnN, false, 0},
                    CasoCobro{D::SeguroYAmpa, Perfil::Ampa, true, 10}, CasoCobro{D::SeguroYAmpa, Perfil::Seguro, true, 5},
                    CasoCobro{D::SeguroYAmpa, Perfil::Todo, true, 15},
                    CasoCobro{D::SeguroYAmpa, Perfil::FlagsEnN, false, 0},
                    CasoCobro{D::ActividadesYAmpa, Perfil::Actividades, true, 50},
                    CasoCobro{D::ActividadesYAmpa, Perfil::Ampa, true, 10},
                    CasoCobro{D::ActividadesYAmpa, Perfil::Todo, true, 60},
                    CasoCobro{D::ActividadesYAmpa, Perfil::FlagsEnN, false, 0},
                    CasoCobro{D::ActividadesYSeguro, Perfil::Seguro, true, 5},
                    CasoCobro{D::ActividadesYSeguro, Perfil::Todo, true, 55},
                    CasoCobro{D::Actividades, Perfil::Actividades, true, 50},
                    CasoCobro{D::Actividades, Perfil::Todo, true, 50}, CasoCobro{D::Actividades, Perfil::Ampa, false, 0},
                    // The "O" system's fee, Totalc, is what each detail charges as activities.
                    CasoCobro{D::Actividades, Perfil::Otro, true, 25},
                    CasoCobro{D::ActividadesYAmpa, Perfil::Otro, true, 25},
                    CasoCobro{D::ActividadesYSeguro, Perfil::Otro, true, 25},
                    CasoCobro{D::SoloAmpa, Perfil::Otro, false, 0},
                    CasoCobro{D::Actividades, Perfil::CentimosSueltos, true, 10.13},
                    CasoCobro{D::Todo, Perfil::Todo, true, 65}, CasoCobro{D::Todo, Perfil::Actividades, true, 50},
                    CasoCobro{D::Todo, Perfil::Otro, true, 25}, CasoCobro{D::Todo, Perfil::FlagsEnN, false, 0}));

struct CasoCampos {
    D detalle;
    Perfil perfil;
    const char* tituloAmpa;
    const char* tituloSeguro;
    // Empty and 0 mean different things: empty when the detail does not cover the fee, 0 when it
    // does but the student does not pay it. Comparing optionals keeps the two apart.
    std::optional<double> ampa;
    std::optional<double> seguro;
    const char* diario;
};

class CamposDelRecibo : public testing::TestWithParam<CasoCampos> {};

TEST_P(CamposDelRecibo, TitulosCopiasDeCuotasYLineasSegunElDetalle) {
    const CasoCampos& c = GetParam();
    OpcionesRecibo opciones;
    opciones.detalle = c.detalle;
    // Both titles are given for each detail, so an empty title in the result comes from the detail
    // or the flags and not from a missing option.
    opciones.tituloAmpa = "AMPA";
    opciones.tituloSeguro = "SEGURO";
    const ReciboGenerado r = ReciboGenerado::compone(alumno(c.perfil), opciones, 1);
    EXPECT_EQ(r.tg, static_cast<int>(c.detalle));
    EXPECT_EQ(r.tituloAmpa, c.tituloAmpa);
    EXPECT_EQ(r.tituloSeguro, c.tituloSeguro);
    EXPECT_EQ(r.ampa, c.ampa);
    EXPECT_EQ(r.seguro, c.seguro);
    EXPECT_EQ(r.diario, c.diario);
}

// Seven rows keep the same student, who pays everything, so only the detail changes the result.
// The last two change the student to show the effect of the flags and of the "O" system, whose
// diario is "D" and not "M".
INSTANTIATE_TEST_SUITE_P(
    Detalles, CamposDelRecibo,
    testing::Values(CasoCampos{D::SoloAmpa, Perfil::Todo, "AMPA", "", 10, {}, ""},
                    CasoCampos{D::SoloSeguro, Perfil::Todo, "", "SEGURO", {}, 5, ""},
                    CasoCampos{D::SeguroYAmpa, Perfil::Todo, "AMPA", "SEGURO", 10, 5, ""},
                    CasoCampos{D::ActividadesYAmpa, Perfil::Todo, "AMPA", "", 10, {}, "M"},
                    CasoCampos{D::ActividadesYSeguro, Perfil::Todo, "", "SEGURO", {}, 5, "M"},
                    CasoCampos{D::Actividades, Perfil::Todo, "", "", {}, {}, "M"},
                    CasoCampos{D::Todo, Perfil::Todo, "AMPA", "SEGURO", 10, 5, "M"},
                    // Fees on file with their flags in "N": neither title nor amount.
                    CasoCampos{D::Todo, Perfil::FlagsEnN, "", "", 0, 0, "M"},
                    CasoCampos{D::ActividadesYAmpa, Perfil::Otro, "", "", 0, {}, "D"}));

TEST(ReciboGenerado, UnImporteFijoSustituyeAlDelAlumnoRedondeadoACentimos) {
    OpcionesRecibo opciones;
    // The student's own fee would be 65, so a total of 15.26 shows both the replacement and the
    // rounding. The words must come from the rounded amount too.
    opciones.importeFijo = 15.255;
    const ReciboGenerado r = ReciboGenerado::compone(alumno(Perfil::Todo), opciones, 1);
    EXPECT_DOUBLE_EQ(r.total, 15.26);
    EXPECT_EQ(r.enLetra, "quince con veintiséis euros");
}

TEST(ReciboGenerado, LosDeBancoVanALaSerieAYLosDemasALaB) {
    AlumnoRecibo a;
    // Only "B" leads to series A; an empty form of payment falls into B like "E" does.
    for (const auto& [formaPago, serie] : {std::pair{"B", "A"}, {"E", "B"}, {"", "B"}}) {
        a.formaPago = formaPago;
        EXPECT_EQ(a.serie(), serie) << formaPago;
    }
}

TEST(ReciboGenerado, ElImporteEnLetrasLlevaUnBlancoYEuros) {
    // Cents are read as a number of hundredths, so 40.5 says "cincuenta" and 1234.05 says "cinco".
    // Whole amounts have no "con" part, and a negative one loses its sign.
    for (const auto& [importe, texto] : {std::pair{80.0, "ochenta euros"},
                                         {40.5, "cuarenta con cincuenta euros"},
                                         {1234.05, "mil doscientos treinta y cuatro con cinco euros"},
                                         {-12.0, "doce euros"},
                                         {0.0, "cero euros"}})
        EXPECT_EQ(ReciboGenerado::enLetras(importe), texto) << importe;
}

TEST(ReciboGenerado, ElTextoDelPendienteLlevaElNumeroSinDecimalesYElConcepto) {
    ReciboGenerado r;
    r.numero = 1207;
    r.concepto = "CUOTA MES DE MAYO";
    EXPECT_EQ(r.textoPendiente(), "N/Recibo:1207 CUOTA MES DE MAYO");
    // With no concept the blank after the number stays, so the text ends in a space.
    r.concepto.clear();
    EXPECT_EQ(r.textoPendiente(), "N/Recibo:1207 ");
}

TEST(ReciboGenerado, ElConceptoEsLaCuotaDelMesEnMayusculas) {
    for (const auto& [mes, texto] : {std::pair{1, "CUOTA MES DE ENERO"}, {9, "CUOTA MES DE SEPTIEMBRE"},
                                     {12, "CUOTA MES DE DICIEMBRE"}})
        EXPECT_EQ(conceptoDelMes(QDate(2024, mes, 1)), texto);
}

} // namespace
