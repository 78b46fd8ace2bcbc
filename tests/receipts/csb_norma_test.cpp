// The CSB Cuaderno 19 and 58 files: every record where the published AEB layout puts it, counters and
// totals that add up, every faulty debit reported, and no file with errors ever reaching the folder.

#include "csb_lector.h"
#include "receipts/norma19_csb.h"
#include "receipts/norma58_csb.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// Two different dates, so a record that takes the wrong one shows: 050324 belongs to the
// presenter, 080324 to the ordenante and its debits.
const QDate kHoy(2024, 3, 5);
const QDate kCargo(2024, 3, 8);

// A 162-byte record with CR LF: spaces, and each value at its 1-based position of the layout.
QByteArray registro(std::initializer_list<std::pair<int, const char *>> campos) {
    // Each value overwrites as many blanks as it has characters, so the record keeps its 162 bytes
    // provided the value ends by position 162.
    QByteArray linea(162, ' ');
    for (const auto &[posicion, valor] : campos)
        linea.replace(posicion - 1, qstrlen(valor), valor);
    return linea + "\r\n";
}

// What a debit needs in both Cuadernos, with the amount in euros. Optional concepts, domicile and
// due date are left to each test.
struct Debito {
    QString referencia;
    QString nombre;
    QString entidad, oficina, dc, cuenta;
    double importe;
    QString referenciaInterna;
    QString concepto;
};

// The accents and the ñ are there to be seen turned into plain capitals in the file. The check
// digits fit the accounts, and the two amounts add up to 33.00, the 3300 cents of the totals.
const Debito kMaria{"123", "María Núñez", "2100", "0418", "45", "0200051332", 12.5, "A123", "Música octubre"};
const Debito kAna{"A7", "Peña Ruiz, Ana", "0182", "2370", "44", "0201234567", 20.5, "B45", ""};

// Runs a writer against a temporary folder and gathers the error codes it reports. The writer's
// handler captures the fixture, so a writer must not be used after its test. cabeceras stops just
// before the ordenante's record, which lets a test spoil that data first; fichero goes through to
// the totals.
class Csb : public testing::Test {
protected:
    // Presenter and ordenante of the academy, as a remittance gives them.
    void cabeceras(EscritorCsb &e) {
        // Puts the writer's default name inside the temporary folder. It has to come before Abrir,
        // which already depends on the folder.
        e.NomFichero = carpeta.filePath(e.NomFichero);
        // With a handler set, an error is noted here and the run goes on, so one debit can report
        // several codes.
        e.EnCasoError = [this](EscritorCsb &escritor) { errores << escritor.CodigoError(); };
        e.NIFPresentador = "B85626240";
        e.NombrePresentador = "Academia Peña, S.L.";
        e.EntidadReceptora = "2100";
        // Given without its leading zero; the expected records hold "0418".
        e.OficinaReceptora = "418";
        e.FechaConfeccion = kHoy;
        e.Abrir();
        e.CabeceraPresentador();
        e.IniciaOrdenante();
        e.NIFOrdenante = "B85626240";
        e.NombreOrdenante = "Academia Peña, S.L.";
        e.EntidadOrdenante = "0049";
        e.OficinaOrdenante = "1500";
        e.DCOrdenante = "01";
        e.CuentaOrdenante = "2810123456";
        // Set a second time, now that the presenter's record is written: that one carries kHoy and
        // the ordenante's carries kCargo. Moving this above CabeceraPresentador would mix the two
        // dates.
        e.FechaConfeccion = kCargo;
        e.FechaCargo = kCargo;
        // When empty, the writer's own code stands, which the Cuaderno 19 tests find as "01".
        if (!codigoProcedimiento.isEmpty())
            e.CodigoProcedimiento = codigoProcedimiento;
    }
    // Sets the same nine fields for each debit, so a value spoilt for one of them does not pass to
    // the next. Fields outside these nine are not reset here.
    void datos(EscritorCsb &e, const Debito &d) {
        e.Referencia = d.referencia;
        e.NombreTitular = d.nombre;
        e.EntidadTitular = d.entidad;
        e.OficinaTitular = d.oficina;
        e.DCTitular = d.dc;
        e.CuentaTitular = d.cuenta;
        e.Importe = d.importe;
        e.ReferenciaInterna = d.referenciaInterna;
        e.Concepto = d.concepto;
    }
    // The whole file of the debits, each given its data by `rellena` after the common ones.
    void fichero(EscritorCsb &e, const QList<Debito> &debitos,
                 const std::function<void(EscritorCsb &, int)> &rellena = {}) {
        cabeceras(e);
        e.CabeceraOrdenante();
        for (int i = 0; i < debitos.size(); ++i) {
            datos(e, debitos.at(i));
            // Runs after the common data and before the record is written, so it can both add to a
            // debit and overwrite what datos gave it.
            if (rellena)
                rellena(e, i);
            e.Individual();
        }
        e.TotalOrdenante();
        e.TotalGeneral();
    }
    // Hidden files count too, so a hidden leftover of an abandoned file would make the tests for
    // an empty folder fail.
    QStringList ficheros() const { return QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden); }
    // Goes by the published path and not by NomFichero, as the two differ when the name was
    // already taken.
    QByteArray publicado(const EscritorCsb &e) const {
        return carpeta.readFile(QFileInfo(e.RutaPublicada()).fileName());
    }

    TempFolder carpeta;
    QList<int> errores;
    // Must be set before fichero or cabeceras is called, which is when it is read.
    QString codigoProcedimiento; // for the ordenante, when set
};

using Csb19 = Csb;
using Csb58 = Csb;

TEST_F(Csb19, IsWrittenByteForByteAsTheLayoutSays) {
    TCVBNorma19CSB n19;
    n19.Procedimiento = prPrimero;
    fichero(n19, {kMaria, kAna}, [](EscritorCsb &e, int i) {
        if (i == 0) {
            // Concepts go three to a record: index 0 opens 5681, and index 6 (6 / 3 = 2) opens the
            // third, 5683. Indexes 3 to 5 are empty, so no 5682 is expected. Ana's debit, which
            // sets none, must not inherit Maria's.
            e.Conceptos[0] = "Piano";
            e.Conceptos[6] = "Matrícula";
        }
    });
    EXPECT_EQ(errores, QList<int>());
    EXPECT_EQ(n19.RutaPublicada(), carpeta.filePath("CSB19.TXT"));
    // The ordenante's count of 6 takes in its header, the two debits, the two optional records and
    // the total itself; the file's count of 8 adds the presenter and the last record. Optional
    // records do not count as debits, which stay at 2.
    const QByteArray esperado =
        registro({{1, "5180"}, {5, "B85626240"}, {14, "000"}, {17, "050324"}, {29, "ACADEMIA PENA, S.L."},
                  {89, "2100"}, {93, "0418"}}) +
        registro({{1, "5380"}, {5, "B85626240"}, {14, "000"}, {17, "080324"}, {23, "080324"},
                  {29, "ACADEMIA PENA, S.L."}, {69, "00491500012810123456"}, {97, "01"}}) +
        registro({{1, "5680"}, {5, "B85626240"}, {14, "000"}, {17, "123"}, {29, "MARIA NUNEZ"},
                  {69, "21000418450200051332"}, {89, "0000001250"}, {99, "080324"}, {105, "A123"},
                  {115, "MUSICA OCTUBRE"}}) +
        registro({{1, "5681"}, {5, "B85626240"}, {14, "000"}, {17, "123"}, {29, "PIANO"}}) +
        registro({{1, "5683"}, {5, "B85626240"}, {14, "000"}, {17, "123"}, {29, "MATRICULA"}}) +
        registro({{1, "5680"}, {5, "B85626240"}, {14, "000"}, {17, "A7"}, {29, "PENA RUIZ, ANA"},
                  {69, "01822370440201234567"}, {89, "0000002050"}, {99, "080324"}, {105, "B45"}}) +
        registro({{1, "5880"}, {5, "B85626240"}, {14, "000"}, {89, "0000003300"}, {105, "0000000002"},
                  {115, "0000000006"}}) +
        registro({{1, "5980"}, {5, "B85626240"}, {14, "000"}, {69, "0001"}, {89, "0000003300"},
                  {105, "0000000002"}, {115, "0000000008"}});
    EXPECT_EQ(publicado(n19), esperado);
}

TEST_F(Csb19, TwoDebitsReadBackWithTheirCountersAndTotals) {
    TCVBNorma19CSB n19;
    fichero(n19, {kMaria, kAna});
    const QByteArray bytes = publicado(n19);
    // Six records of 162 characters plus CR LF.
    EXPECT_EQ(bytes.size(), 6 * 164);
    const FicheroCsbLeido leido = leeFicheroCsb(bytes, CuadernoCsb::C19);
    EXPECT_EQ(leido.defectos, QStringList());
    EXPECT_EQ(leido.codigos, (QStringList{"5180", "5380", "5680", "5680", "5880", "5980"}));
    ASSERT_EQ(leido.adeudos.size(), 2);
    EXPECT_EQ(leido.adeudos[0].importeTexto, "0000001250");
    EXPECT_EQ(leido.adeudos[1].importe, 2050);
    EXPECT_EQ(leido.adeudos[0].referenciaInterna, "A123");
    EXPECT_EQ(leido.adeudos[0].nif, "B85626240");
    EXPECT_EQ(leido.fechaCargo, "080324");
    EXPECT_EQ(leido.procedimiento, "01");
    EXPECT_EQ(leido.totalOrdenante, 3300);
    EXPECT_EQ(leido.adeudosOrdenante, 2);
    // Header, two debits and this total; the file's own count adds the presenter and the closing
    // record to make 6.
    EXPECT_EQ(leido.registrosOrdenante, 4);
    EXPECT_EQ(leido.ordenantes, 1);
    EXPECT_EQ(leido.totalGeneral, 3300);
    EXPECT_EQ(leido.adeudosGeneral, 2);
    EXPECT_EQ(leido.registrosGeneral, 6);
}

TEST_F(Csb19, TheFinishingEventGetsTheOrdenanteAndTheTotalWithItsPoint) {
    TCVBNorma19CSB n19;
    QStringList recibido;
    n19.AlFinalizar = [&](EscritorCsb &, const QString &nif, const QString &nombre, const QString &total) {
        recibido = {nif, nombre, total};
    };
    fichero(n19, {kMaria, kAna});
    // The name arrives as it was given, with its ñ and small letters, unlike in the file. The
    // total is in euros, filled with blanks on the left to ten characters.
    EXPECT_EQ(recibido, (QStringList{"B85626240", "Academia Peña, S.L.", "     33.00"}));
}

TEST_F(Csb19, AnEmptyRemittanceStillHasItsHeadersAndZeroTotals) {
    TCVBNorma19CSB n19;
    fichero(n19, {});
    const FicheroCsbLeido leido = leeFicheroCsb(publicado(n19), CuadernoCsb::C19);
    EXPECT_EQ(leido.defectos, QStringList());
    EXPECT_EQ(leido.codigos, (QStringList{"5180", "5380", "5880", "5980"}));
    // With no debits, the ordenante's header and its total are what remains to count; the
    // presenter and the closing record bring the file to 4.
    EXPECT_EQ(leido.registrosOrdenante, 2);
    EXPECT_EQ(leido.registrosGeneral, 4);
    EXPECT_EQ(leido.totalGeneral, 0);
}

TEST_F(Csb19, TheNifGoesInItsNormalForm) {
    TCVBNorma19CSB n19;
    // By now the ordenante's header is written with the plain NIF, so the debit's record is the
    // one that shows the dashes and points removed and the letter made a capital.
    fichero(n19, {kMaria}, [](EscritorCsb &e, int) { e.NIFOrdenante = "b-85.626.240"; });
    const FicheroCsbLeido leido = leeFicheroCsb(publicado(n19), CuadernoCsb::C19);
    ASSERT_EQ(leido.adeudos.size(), 1);
    EXPECT_EQ(leido.adeudos[0].nif, "B85626240");
}

TEST_F(Csb19, AnExistingFileIsNeverOverwritten) {
    carpeta.writeFile("CSB19.TXT", "anterior");
    TCVBNorma19CSB n19;
    fichero(n19, {kMaria});
    // The new file takes a numbered name next to the old one, whose contents must stay as they
    // were.
    EXPECT_EQ(n19.RutaPublicada(), carpeta.filePath("CSB19_2.TXT"));
    EXPECT_EQ(carpeta.readFile("CSB19.TXT"), "anterior");
}

TEST_F(Csb19, PesetasGoUnderPrefixZeroAsWholeNumbers) {
    TCVBNorma19CSB n19;
    // Set before fichero, because the presenter's record, the first one written, already bears the
    // prefix.
    n19.Euros = false;
    QString total;
    n19.AlFinalizar = [&](EscritorCsb &, const QString &, const QString &, const QString &t) { total = t; };
    // Importe still holds the 12.5 that datos gave; finding 2080 in the file proves that
    // ImportePesetas is the one used.
    fichero(n19, {kMaria}, [](EscritorCsb &e, int) { e.ImportePesetas = 2080; });
    const FicheroCsbLeido leido = leeFicheroCsb(publicado(n19), CuadernoCsb::C19);
    EXPECT_EQ(leido.defectos, QStringList());
    EXPECT_EQ(leido.codigos, (QStringList{"0180", "0380", "0680", "0880", "0980"}));
    ASSERT_EQ(leido.adeudos.size(), 1);
    EXPECT_EQ(leido.adeudos[0].importeTexto, "0000002080");
    EXPECT_EQ(total, "2080");
}

TEST_F(Csb19, SecondProcedureCutsTheConceptAndWritesTheDomicile) {
    TCVBNorma19CSB n19;
    n19.Procedimiento = prSegundo;
    fichero(n19, {kMaria}, [](EscritorCsb &e, int) {
        // 34 characters would fit the field's 40, so the cut to "CUOTA MENSUAL DE" comes from the
        // second procedure and not from the width of the field.
        e.Concepto = "Cuota mensual de música de octubre";
        e.NombreDomicilio = "María Núñez";
        e.Domicilio = "C/ Mayor, 5";
        e.Plaza = "Madrid";
        e.CodigoPostal = "28013";
    });
    EXPECT_EQ(errores, QList<int>());
    const FicheroCsbLeido leido = leeFicheroCsb(publicado(n19), CuadernoCsb::C19);
    EXPECT_EQ(leido.defectos, QStringList());
    ASSERT_EQ(leido.adeudos.size(), 1);
    const AdeudoCsbLeido &a = leido.adeudos[0];
    EXPECT_EQ(a.concepto, "CUOTA MENSUAL DE");
    EXPECT_TRUE(a.conDomicilio);
    EXPECT_EQ(a.nombreDomicilio, "MARIA NUNEZ");
    EXPECT_EQ(a.domicilio, "C/ MAYOR, 5");
    EXPECT_EQ(a.plaza, "MADRID");
    EXPECT_EQ(a.codigoPostal, "28013");
    // Header, debit, domicile record and total: the domicile record counts as a record.
    EXPECT_EQ(leido.registrosOrdenante, 4);
}

// One way to spoil a debit that is otherwise good, with the codes it must report, in the order
// they are reported.
struct Fallo {
    const char *caso;
    std::function<void(EscritorCsb &)> estropea;
    QList<int> codigos;
};

// googletest finds this by the namespace of Fallo, so both must stay in the same one. It makes a
// failing case show its name instead of its raw bytes.
void PrintTo(const Fallo &f, std::ostream *os) { *os << f.caso; }

class Csb19Fallos : public Csb, public testing::WithParamInterface<Fallo> {};

TEST_P(Csb19Fallos, AreReportedAndNoFileIsWritten) {
    TCVBNorma19CSB n19;
    n19.Procedimiento = prPrimero;
    // The first debit stays good and the second is spoilt, which shows that a single faulty debit
    // holds back the whole file.
    fichero(n19, {kMaria, kAna}, [](EscritorCsb &e, int i) {
        if (i == 1)
            GetParam().estropea(e);
    });
    EXPECT_EQ(errores, GetParam().codigos);
    // Errores counts each code reported, not each faulty debit.
    EXPECT_EQ(n19.Errores(), GetParam().codigos.size());
    EXPECT_EQ(n19.RutaPublicada(), QString());
    EXPECT_EQ(ficheros(), QStringList());
}

// The amounts turn on the ten digits of the field. 100,000,000.00 is 10000000000 cents, eleven
// digits, so the debit itself is refused with 29. 99,999,999.99 fits in ten, but with Maria's
// 12.50 the sum is 10000001249 cents, too long for the ordenante's total (31) and the file's (41).
// The "45" of the first case is Maria's pair of check digits; Ana's account needs 44.
INSTANTIATE_TEST_SUITE_P(
    Casos, Csb19Fallos,
    testing::Values(Fallo{"digito de control", [](EscritorCsb &e) { e.DCTitular = "45"; }, {26}},
                    Fallo{"sin DC", [](EscritorCsb &e) { e.DCTitular = ""; }, {26}},
                    Fallo{"sin cuenta", [](EscritorCsb &e) { e.CuentaTitular = ""; }, {26}},
                    Fallo{"sin referencia", [](EscritorCsb &e) { e.Referencia = ""; }, {21}},
                    Fallo{"sin titular", [](EscritorCsb &e) { e.NombreTitular = " "; }, {22}},
                    Fallo{"sin entidad ni oficina",
                          [](EscritorCsb &e) {
                              // Each missing part has its own code, and the check digits then fail
                              // as well, hence the 26 after 23 and 24.
                              e.EntidadTitular = "";
                              e.OficinaTitular = "";
                          },
                          {23, 24, 26}},
                    Fallo{"cero", [](EscritorCsb &e) { e.Importe = 0; }, {28}},
                    Fallo{"negativo", [](EscritorCsb &e) { e.Importe = -3; }, {28}},
                    Fallo{"cien millones", [](EscritorCsb &e) { e.Importe = 100'000'000.00; }, {29}},
                    Fallo{"total de mas de diez cifras",
                          [](EscritorCsb &e) { e.Importe = 99'999'999.99; }, {31, 41}},
                    Fallo{"domicilio en el primer procedimiento", [](EscritorCsb &e) { e.Domicilio = "C/ Mayor"; }, {211}}));

TEST_F(Csb19, TheLargestAmountThatFitsIsWrittenWhole) {
    TCVBNorma19CSB n19;
    // One cent below the refused 100,000,000.00. It must be the sole debit, since any other amount
    // would push the totals past ten digits.
    fichero(n19, {kMaria}, [](EscritorCsb &e, int) { e.Importe = 99'999'999.99; });
    EXPECT_EQ(errores, QList<int>());
    const FicheroCsbLeido leido = leeFicheroCsb(publicado(n19), CuadernoCsb::C19);
    ASSERT_EQ(leido.adeudos.size(), 1);
    EXPECT_EQ(leido.adeudos[0].importeTexto, "9999999999");
    EXPECT_EQ(leido.totalGeneral, 9'999'999'999);
}

TEST_F(Csb19, AnOrdenanteWhoseAccountFailsItsDigitsIsReported) {
    TCVBNorma19CSB n19;
    // The steps are called one by one because the ordenante has to be spoilt between cabeceras and
    // CabeceraOrdenante, where fichero leaves no opening.
    cabeceras(n19);
    n19.DCOrdenante = "02";
    // Ten characters for a field of nine positions. Together with the wrong check digits above, it
    // gives the two codes expected below.
    n19.NIFOrdenante = "B856262401";
    n19.CabeceraOrdenante();
    n19.TotalOrdenante();
    n19.TotalGeneral();
    EXPECT_EQ(errores, (QList<int>{10, 17}));
    EXPECT_EQ(ficheros(), QStringList());
}

TEST_F(Csb19, SecondProcedureRefusesOptionalConceptsAndADomicileWithoutName) {
    TCVBNorma19CSB n19;
    n19.Procedimiento = prSegundo;
    // Each debit breaks a different rule, an optional concept in one and a town without
    // NombreDomicilio in the other, and both give the same code.
    fichero(n19, {kMaria, kAna}, [](EscritorCsb &e, int i) {
        if (i == 0)
            e.Conceptos[4] = "Piano";
        else
            e.Plaza = "Madrid";
    });
    EXPECT_EQ(errores, (QList<int>{210, 210}));
    EXPECT_EQ(ficheros(), QStringList());
}

TEST_F(Csb19, WithoutHandlerOrDepuraTheFirstErrorStopsTheFile) {
    TCVBNorma19CSB n19;
    // Filled in by hand, since cabeceras would install the handler whose absence is being tested.
    // NombrePresentador is left out to cause the error.
    n19.NomFichero = carpeta.filePath("CSB19.TXT");
    n19.NIFPresentador = "B85626240";
    n19.EntidadReceptora = "2100";
    n19.OficinaReceptora = "0418";
    n19.Abrir();
    try {
        n19.CabeceraPresentador();
        // Reached when nothing was thrown.
        FAIL() << "sin nombre del presentador";
    } catch (const ErrorCsb &e) {
        // The text names no cause; the code is to be asked of the writer, which still holds it
        // after the exception.
        EXPECT_STREQ(e.what(), "Error en la generación del fichero");
    }
    EXPECT_EQ(n19.CodigoError(), 2);
    EXPECT_TRUE(n19.HayError());
    EXPECT_EQ(ficheros(), QStringList());
}

TEST_F(Csb19, WithDepuraTheRunGoesOnButTheFileIsNotWritten) {
    TCVBNorma19CSB n19;
    fichero(n19, {kMaria, kAna}, [](EscritorCsb &e, int i) {
        // cabeceras has installed the handler, so it is taken away here, before the first debit is
        // written. From then on Depura alone keeps the error from being thrown.
        e.EnCasoError = nullptr;
        e.Depura = true;
        if (i == 0)
            e.DCTitular = "99";
    });
    EXPECT_EQ(n19.Errores(), 1);
    // Ana's good debit and the totals come after the error and must not clear its code.
    EXPECT_EQ(n19.CodigoError(), 26);
    EXPECT_EQ(ficheros(), QStringList());
}

TEST_F(Csb19, AMissingFolderStopsTheFileAtOpening) {
    TCVBNorma19CSB n19;
    // The folder "remesas" is not created, so Abrir throws before any record exists. There is no
    // handler or Depura to hold the exception back.
    n19.NomFichero = carpeta.filePath("remesas/CSB19.TXT");
    EXPECT_THROW(n19.Abrir(), ErrorCsb);
}

TEST_F(Csb58, FollowsThePublicLayoutRecordByRecord) {
    TCVBNorma58CSB n58;
    EXPECT_EQ(n58.NomFichero, "CSB58.TXT");
    codigoProcedimiento = "06";
    fichero(n58, {kMaria}, [&](EscritorCsb &e, int) {
        // The callback is handed the base class, so the data proper to Cuaderno 58 are set on n58,
        // the same object as e.
        n58.FechaVencimiento = QDate(2024, 4, 10);
        // Index 3 opens the second group of three, so it goes to 5672 and no 5671 is written.
        e.Conceptos[3] = "Piano";
        e.Domicilio = "C/ Mayor, 5";
        e.Plaza = "Madrid";
        e.CodigoPostal = "28013";
        n58.LocalidadOrdenante = "Alcalá de Henares";
        n58.ProvinciaOrdenante = "28";
        n58.FechaCredito = QDate(2024, 3, 1);
    });
    EXPECT_EQ(errores, QList<int>());
    // Compared with Cuaderno 19, positions 23-28 of the ordenante's record stay blank although
    // FechaCargo is set, the debit ends with its due date at 155, and the domicile starts with the
    // address, without a name. The counts are 5, from the 5370 record to the 5870 one, and 7 with
    // the first and last of the file.
    const QByteArray esperado =
        registro({{1, "5170"}, {5, "B85626240"}, {14, "000"}, {17, "050324"}, {29, "ACADEMIA PENA, S.L."},
                  {89, "2100"}, {93, "0418"}}) +
        registro({{1, "5370"}, {5, "B85626240"}, {14, "000"}, {17, "080324"}, {29, "ACADEMIA PENA, S.L."},
                  {69, "00491500012810123456"}, {97, "06"}}) +
        registro({{1, "5670"}, {5, "B85626240"}, {14, "000"}, {17, "123"}, {29, "MARIA NUNEZ"},
                  {69, "21000418450200051332"}, {89, "0000001250"}, {99, "080324"}, {105, "A123"},
                  {115, "MUSICA OCTUBRE"}, {155, "100424"}}) +
        registro({{1, "5672"}, {5, "B85626240"}, {14, "000"}, {17, "123"}, {29, "PIANO"}}) +
        registro({{1, "5676"}, {5, "B85626240"}, {14, "000"}, {17, "123"}, {29, "C/ MAYOR, 5"}, {69, "MADRID"},
                  {104, "28013"}, {109, "ALCALA DE HENARES"}, {147, "28"}, {149, "010324"}}) +
        registro({{1, "5870"}, {5, "B85626240"}, {14, "000"}, {89, "0000001250"}, {105, "0000000001"},
                  {115, "0000000005"}}) +
        registro({{1, "5970"}, {5, "B85626240"}, {14, "000"}, {69, "0001"}, {89, "0000001250"},
                  {105, "0000000001"}, {115, "0000000007"}});
    const QByteArray bytes = publicado(n58);
    EXPECT_EQ(bytes, esperado);

    const FicheroCsbLeido leido = leeFicheroCsb(bytes, CuadernoCsb::C58);
    EXPECT_EQ(leido.defectos, QStringList());
    ASSERT_EQ(leido.adeudos.size(), 1);
    const AdeudoCsbLeido &a = leido.adeudos[0];
    EXPECT_EQ(a.vencimiento, "100424");
    // The reader returns three concepts for any optional record, so the two unused ones come back
    // as empty strings.
    EXPECT_EQ(a.opcionales.value("5672"), (QStringList{"PIANO", "", ""}));
    EXPECT_EQ(a.domicilio, "C/ MAYOR, 5");
    EXPECT_EQ(a.plaza, "MADRID");
    EXPECT_EQ(a.codigoPostal, "28013");
    EXPECT_EQ(a.localidadOrdenante, "ALCALA DE HENARES");
    EXPECT_EQ(a.provinciaOrdenante, "28");
    EXPECT_EQ(a.fechaCredito, "010324");
    EXPECT_EQ(leido.procedimiento, "06");
}

TEST_F(Csb58, TwoDebitsCountAsInCuaderno19) {
    TCVBNorma58CSB n58;
    // A due date is needed on every debit here; without one the file would be held back, as the
    // next test shows.
    fichero(n58, {kMaria, kAna}, [&](EscritorCsb &, int) { n58.FechaVencimiento = kCargo; });
    const FicheroCsbLeido leido = leeFicheroCsb(publicado(n58), CuadernoCsb::C58);
    EXPECT_EQ(leido.defectos, QStringList());
    EXPECT_EQ(leido.codigos, (QStringList{"5170", "5370", "5670", "5670", "5870", "5970"}));
    EXPECT_EQ(leido.adeudosOrdenante, 2);
    EXPECT_EQ(leido.registrosOrdenante, 4);
    EXPECT_EQ(leido.ordenantes, 1);
    EXPECT_EQ(leido.adeudosGeneral, 2);
    EXPECT_EQ(leido.registrosGeneral, 6);
    EXPECT_EQ(leido.totalGeneral, 3300);
}

TEST_F(Csb58, ADebitWithoutDueDateIsReportedAndNoFileIsWritten) {
    TCVBNorma58CSB n58;
    // No callback, so FechaVencimiento is left unset.
    fichero(n58, {kMaria});
    EXPECT_EQ(errores, QList<int>{212});
    EXPECT_EQ(ficheros(), QStringList());
}

TEST_F(Csb58, TheDueDateStaysForTheNextDebitUntilSetAgain) {
    TCVBNorma58CSB n58;
    fichero(n58, {kMaria, kAna}, [&](EscritorCsb &, int i) {
        // Set for the first debit and not touched again: the second must carry the same date. In
        // this it differs from the optional concepts, which do not pass from one debit to the
        // next.
        if (i == 0)
            n58.FechaVencimiento = QDate(2024, 4, 10);
    });
    EXPECT_EQ(errores, QList<int>());
    const FicheroCsbLeido leido = leeFicheroCsb(publicado(n58), CuadernoCsb::C58);
    ASSERT_EQ(leido.adeudos.size(), 2);
    EXPECT_EQ(leido.adeudos[1].vencimiento, "100424");
}

} // namespace
