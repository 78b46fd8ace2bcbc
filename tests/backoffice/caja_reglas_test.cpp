// The cash book's rules without windows: the automatic rows of receipts and remittances, the
// account a typed student or ledger account stands for, and the posted flag.

#include "backoffice/caja_automatica.h"
#include "backoffice/cuenta_caja.h"
#include "backoffice/movimientos_caja.h"
#include "caja_fixture.h"

namespace {

// Runs the rules straight against the tables that the fixture fills: a test adds or books rows,
// calls one rule and reads the table back with filas, which gives one line per row with the fields
// joined by " | ". The expected lines depend on the fixture's students, whose codes 7 and 00012
// become the sub-accounts 430000007 and 430000012. The receipt rows all start from cobro, and a
// test changes its copy where it needs another kind of row.
class CajaAutomaticaTest : public CajaFixture {
protected:
    static MovimientoCaja cobro(const QString& serie, double numero, double remesa = 0) {
        MovimientoCaja m;
        m.fecha = QDate(2024, 3, 15);
        // The name is too long on purpose: the text read back ends after 40 characters, at NOMBRE.
        m.concepto = CajaAutomatica::conceptoCobroRecibo(serie, numero, "ANA GARCIA CON UN NOMBRE MUY LARGO DE VERDAD");
        m.debe = 40;
        m.alumno = "7";
        m.serie = serie;
        m.numero = numero;
        m.formaPago = 2;
        m.profesor = 3;
        m.mes = 10;
        m.remesa = remesa;
        return m;
    }
};

TEST_F(CajaAutomaticaTest, ARowOfAReceiptBooksTheStudentsSubAccountCutToItsFields) {
    // The side left unset and remittance 0 come back empty, not as 0, and month 10 also fills in
    // OCTUBRE.
    CajaAutomatica(curso()).anota(cobro("A", 101));
    EXPECT_EQ(filas("caixa", {"Tipo", "Fecha", "Concept", "Debe", "Haber", "Cuenta", "Tipocta", "Codigo", "Serie",
                              "Numero", "Fpago", "Prof", "Nmes", "Mes", "Contabil", "Remesa"}),
              QStringList{"C | 15/03/2024 | COB REC Nº A101 ANA GARCIA CON UN NOMBRE | 40 |  | 430000007 | A | 7 | A | "
                          "101 | 2 | 3 | 10 | OCTUBRE | N | "});
    // The grid names the student from the sub-account.
    caixa().refresh();
    caixa().first();
    EXPECT_EQ(caixa().field("nomcta").asString(), "ANA GARCIA");
}

TEST_F(CajaAutomaticaTest, RemovingAReceiptsRowsLeavesEveryOtherRow) {
    CajaAutomatica caja(curso());
    caja.anota(cobro("A", 101));
    // The same receipt on the other side of the book, so the receipt owns two rows and borra must
    // return 2.
    MovimientoCaja visa = cobro("A", 101);
    visa.haber = visa.debe;
    visa.debe = 0;
    caja.anota(visa);
    caja.anota(cobro("B", 101));
    caja.anota(cobro("A", 102, 5));
    // A movement typed by hand with the same series and number is not the receipt's.
    add(caixa(), {{"Fecha", QDate(2024, 3, 15)}, {"Concept", "A MANO"}, {"Serie", "A"}, {"Numero", 101}});

    EXPECT_EQ(caja.borra("A", 101), 2);
    // The row typed by hand has an empty Tipo where the automatic ones have C.
    EXPECT_EQ(filas("caixa", {"Tipo", "Serie", "Numero"}), (QStringList{"C | B | 101", "C | A | 102", " | A | 101"}));
    EXPECT_EQ(caja.borraRemesa(5), 1);
    // Remittance 0 means none, so it must not match the rows that belong to no remittance.
    EXPECT_EQ(caja.borraRemesa(0), 0);
    EXPECT_EQ(filas("caixa", {"Tipo", "Serie", "Numero"}), (QStringList{"C | B | 101", " | A | 101"}));
}

TEST_F(CajaAutomaticaTest, AStudentTypedAsCodeOrSubAccountIsStoredAsTheSubAccount) {
    engine::Table& alumnos = dm1()->dataset("alumnos");
    const int longitud = longitudCuentaCaja(curso());
    ASSERT_EQ(longitud, 9);
    // A short sub-account is padded after its 43: 4307 becomes 430000007. Code 12 fails because
    // the stored code is 00012, though 430000012 does find that student.
    const std::pair<const char*, const char*> casos[] = {
        {"7", "430000007 | ANA GARCIA"},     {"430000007", "430000007 | ANA GARCIA"},
        {"4307", "430000007 | ANA GARCIA"},  {"00012", "430000012 | LUIS PEREZ"},
        {"430000012", "430000012 | LUIS PEREZ"}, {"12", ""}, {"430000099", ""}, {"43", ""}, {"", ""},
    };
    for (const auto& [tecleado, esperado] : casos) {
        SCOPED_TRACE(tecleado);
        const std::optional<CuentaCaja> cuenta = cuentaAlumnoCaja(alumnos, tecleado, longitud);
        EXPECT_EQ(cuenta ? cuenta->cuenta + " | " + cuenta->nombre : QString(), QString::fromUtf8(esperado));
    }
    engine::Table& cuentas = dm1()->dataset("cta");
    EXPECT_EQ(cuentaContableCaja(cuentas, "6290000")->nombre, "GASTOS VARIOS");
    EXPECT_FALSE(cuentaContableCaja(cuentas, "999").has_value());
}

TEST_F(CajaAutomaticaTest, ThePostedFlagTakesAnEmptyOneAsNotPosted) {
    add(caixa(), {{"Fecha", QDate(2024, 3, 15)}, {"Concept", "SIN MARCA"}});
    for (const char* esperado : {"S", "N", "S"}) {
        cambiaEstadoContable(caixa());
        EXPECT_EQ(filas("caixa", {"Contabil"}), QStringList{esperado});
    }
}

} // namespace
