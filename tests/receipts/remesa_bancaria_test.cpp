// The bank remittance run: which charges may go, the file it leaves in the remittances folder
// (read back with the independent reader), and the all-or-nothing move of the charges to the
// collections and the cash book under the next remittance number.

#include "receipts/ficheros_remesa.h"
#include "remesa_fixture.h"
#include "sepa_lector.h"

#include <QDir>
#include <QFile>

namespace {

using RemesaRun = RemesaFixture;

TEST_F(RemesaRun, OnlyChargesOfThePickedBankWithSoundAccountsAndSomethingDueMayGo) {
    RemesaBancaria remesa = run();
    EXPECT_EQ(remesa.elegibilidad("A1", 10.0, "2100").motivo, Elegibilidad::Elegible);
    EXPECT_EQ(remesa.elegibilidad("A2", 30.0, "2100").motivo, Elegibilidad::OtroBanco);
    EXPECT_EQ(remesa.elegibilidad("A3", 5.25, "2100").motivo, Elegibilidad::CuentaIncorrecta);
    EXPECT_EQ(remesa.elegibilidad("A1", 0.0, "2100").motivo, Elegibilidad::SinImporte);
    EXPECT_EQ(remesa.elegibilidad("A9", 10.0, "2100").motivo, Elegibilidad::AlumnoNoExiste);
    for (const Elegibilidad datos : {Elegibilidad::SinDatosBancarios, Elegibilidad::CuentaIncorrecta, Elegibilidad::SinImporte})
        EXPECT_EQ(textoElegibilidad(datos), "Datos bancarios no son correctos");
}

TEST_F(RemesaRun, WithoutMarcarTheFileIsWrittenAndNoTableChanges) {
    const RemesaBancaria::Resultado r = run().ejecuta(opciones(false), {autonum(1), autonum(2)});
    ASSERT_TRUE(r.hecho) << r.error.toStdString();
    EXPECT_EQ(ficheros(), QStringList{"pumbrel_2014_16122026090703.c19"});
    QFile f(r.fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const FicheroSepaLeido leido = leeFicheroSepa(f.readAll());
    EXPECT_TRUE(leido.defectos.isEmpty()) << leido.defectos.join("; ").toStdString();
    EXPECT_EQ(leido.identificadorAcreedor, "ES77000B85626240");
    ASSERT_EQ(leido.adeudos.size(), 2);
    EXPECT_EQ(leido.adeudos[0].importe, 1000); // what is still due, not the receipt's total
    EXPECT_EQ(leido.adeudos[0].iban, "ES9121000418450200051332");
    EXPECT_TRUE(ibanValido(leido.adeudos[0].iban));
    EXPECT_TRUE(leido.adeudos[0].nombreDeudor.startsWith("MUSICA PEREZ"));
    EXPECT_TRUE(leido.adeudos[0].concepto.startsWith("MUSICA DICIEMBRE"));
    EXPECT_EQ(leido.totales99.importe, 3050);
    EXPECT_EQ(leido.totales99.adeudos, 2);
    compruebaNadaMovido();
}

TEST_F(RemesaRun, EachDebitReferenceLeadsBackToItsReceiptAndStudent) {
    alumno("1234", "CARMEN", "2100", "0418", "45", "0200051332", "2100");
    cargo("1234", 123, 40.0, 40.0);
    const RemesaBancaria::Resultado r = run().ejecuta(opciones(true), {autonum(1), autonum(123)});
    ASSERT_TRUE(r.hecho) << r.error.toStdString();
    QFile f(r.fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const FicheroSepaLeido leido = leeFicheroSepa(f.readAll());
    EXPECT_TRUE(leido.defectos.isEmpty()) << leido.defectos.join("; ").toStdString();
    ASSERT_EQ(leido.adeudos.size(), 2);
    // In the order of the pending charges: by student.
    EXPECT_EQ(leido.adeudos[0].referenciaAdeudo, "A000000123-001234-261216090703-0001");
    EXPECT_EQ(leido.adeudos[0].referenciaMandato, "001234");
    EXPECT_EQ(leido.adeudos[1].referenciaAdeudo, "A000000001-0000A1-261216090703-0002");

    const std::optional<ReciboDeReferencia> recibo = leeReferenciaAdeudo(leido.adeudos[0].referenciaAdeudo);
    ASSERT_TRUE(recibo);
    EXPECT_EQ(recibo->serie, "A");
    EXPECT_EQ(recibo->factura, 123);
    EXPECT_EQ(recibo->alumno, alumnoEnReferencia("1234"));
}

TEST_F(RemesaRun, WithMarcarEachChargeMovesOnceUnderTheNextNumber) {
    const QList<double> elegidos = {autonum(1), autonum(2)};
    const RemesaBancaria::Resultado r = run().ejecuta(opciones(true), elegidos);
    ASSERT_TRUE(r.hecho) << r.error.toStdString();
    EXPECT_EQ(r.numero, 7);
    EXPECT_EQ(r.cargos, 2);
    compruebaMovidosUnoYDos();
    EXPECT_EQ(columna("cobrosa.db", "Importe"), (QStringList{"10", "20.5"}));
    EXPECT_EQ(columna("cobrosa.db", "Comentario"), (QStringList{"N/REMESA Nº 7", "N/REMESA Nº 7"}));
    EXPECT_EQ(columna("caixa", "Debe"), (QStringList{"10", "20.5"}));
    EXPECT_EQ(columna("caixa", "Tipo"), (QStringList{"C", "C"}));

    // The same charges again: they are no longer pending, and nothing happens.
    const RemesaBancaria::Resultado otra = run().ejecuta(opciones(true), elegidos);
    EXPECT_FALSE(otra.hecho);
    EXPECT_EQ(columna("cobrosa.db", "Factura").size(), 2);
    EXPECT_EQ(ficheros().size(), 1);
}

TEST_F(RemesaRun, NothingSelectedWritesNoFile) {
    const RemesaBancaria::Resultado r = run().ejecuta(opciones(true), {});
    EXPECT_FALSE(r.hecho);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(ficheros().isEmpty());
}

TEST_F(RemesaRun, AFailureHalfWayLeavesTablesAndFolderAsTheyWere) {
    // The clock is read once for the file and again while the charges move: at that moment the
    // written file disappears, so that it cannot take its final name.
    int lecturas = 0;
    const auto reloj = [&] {
        if (++lecturas == 2)
            for (const QString& f : ficheros())
                QFile::remove(QDir(carpeta()).filePath(f));
        return QDateTime(QDate(2026, 12, 16), QTime(9, 7, 3));
    };
    const RemesaBancaria::Resultado r = run(reloj).ejecuta(opciones(true), {autonum(1), autonum(2)});
    EXPECT_FALSE(r.hecho);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(ficheros().isEmpty());
    compruebaNadaMovido();
}

} // namespace

namespace {

TEST_F(RemesaRun, WhileAnotherDesktopHoldsTheCounterNothingMovesAndNoFileIsLeft) {
    auto otroEscritorio = CourseFixture::otroEscritorio();
    engine::Table params(*otroEscritorio, "PARAMS.DB");
    params.open();
    params.edit();
    const QList<double> elegidos = {autonum(1), autonum(2)};

    const RemesaBancaria::Resultado r = run().ejecuta(opciones(true), elegidos);
    EXPECT_FALSE(r.hecho);
    EXPECT_TRUE(ficheros().isEmpty());
    compruebaNadaMovido();

    // Once the other desktop is done, the run takes the next number and moves each charge once.
    params.cancel();
    const RemesaBancaria::Resultado despues = run().ejecuta(opciones(true), elegidos);
    ASSERT_TRUE(despues.hecho) << despues.error.toStdString();
    EXPECT_EQ(despues.numero, 7);
    EXPECT_EQ(columna("cobrosa.db", "Factura"), (QStringList{"1", "2"}));
}

TEST_F(RemesaRun, WhileAnotherDesktopWritesARemittanceOfTheCourseNoFileIsWrittenOrSettled) {
    auto otroEscritorio = CourseFixture::otroEscritorio();
    const FicherosRemesa::Bloqueo suyo(*otroEscritorio);
    // Its file, under the temporary name until its transaction ends.
    const QString temporal = "pumbrel_2014_16122026090700." + FicherosRemesa::curso(*otroEscritorio) + ".tmp";
    QFile(QDir(carpeta()).filePath(temporal)).open(QIODevice::WriteOnly);

    const RemesaBancaria::Resultado r = run().ejecuta(opciones(true), {autonum(1), autonum(2)});
    EXPECT_FALSE(r.hecho);
    EXPECT_TRUE(r.error.startsWith("Otro puesto")) << r.error.toStdString();
    EXPECT_EQ(run().recupera(), QStringList());
    EXPECT_EQ(ficheros(), QStringList{temporal});
    compruebaNadaMovido();
}

} // namespace
