// A remittance already made, written again as a CSB file: its collections with their students' bank
// data, each debit where the AEB layout puts it, and no file when any debit fails its checks, whose
// errors come back by student.

#include "csb_lector.h"
#include "receipts/remesa_csb.h"
#include "remesa_fixture.h"

#include <QFileInfo>

namespace {

// Takes collections stored under a remittance number through the whole path: leeAdeudosRemesaCsb
// reads them with their students' data, escribeRemesaCsb checks them and writes the file, and
// leeFicheroCsb reads it back for comparison field by field. The fixture stores two collections in
// remittance 7 and one in remittance 8, which must stay out. The two dates differ so that a test
// can tell the day the file is made from the day it is presented.
const QDate kHoy(2026, 12, 16);
const QDate kPresenta(2026, 12, 20);

class RemesaCsbTest : public RemesaFixture {
protected:
    void SetUp() override {
        RemesaFixture::SetUp();
        // A monthly receipt keeps its texts in Concepto and Concepto1, and the daily one below in
        // Des01, Des02 with prices P01, P02. Together they make 12.50 + 20.50 = 33.00, the total
        // the written file must show.
        cobro("A1", "A", 123, 12.5, 7, {{"Concepto", "Música diciembre"}, {"Concepto1", "Piano"}});
        cobro("A1", "A", 124, 20.5, 7,
              {{"Diario", "D"}, {"Des01", "Clase suelta"}, {"P01", 15.0}, {"Des02", "Libro"}, {"P02", 5.5}});
        cobro("A2", "B", 9, 99.0, 8, {{"Concepto", "Otra remesa"}});
    }
    void cobro(const QString &cliente, const QString &serie, double factura, double importe, double remesa,
               std::vector<std::pair<QString, QVariant>> otros) {
        std::vector<std::pair<QString, QVariant>> valores = {
            {"Cliente", cliente}, {"Serie", serie},   {"Factura", factura}, {"Importe", importe},
            {"Remesa", remesa},   {"Fecha", kHoy},   {"Diario", "M"}};
        // The extra fields go after the defaults, so that {"Diario", "D"} prevails over the "M"
        // above.
        for (auto &otro : otros)
            valores.push_back(std::move(otro));
        add(dm1()->dataset("coba"), valores);
    }
    // Reads the debits from the database at the moment of the call, so a test must store its extra
    // collections before calling this.
    RemesaCsb remesa(NormaRemesaCsb norma) {
        RemesaCsb r;
        r.norma = norma;
        // The tax number is in lower case: the file must carry it as B85626240, while the summary
        // shows it as given here.
        r.banco = {"2100", "0418", "45", "0200051332", "Academia Sol", "b85626240", "001", "002"};
        r.hoy = kHoy;
        r.fechaPresenta = kPresenta;
        r.fichero = norma == NormaRemesaCsb::N19 ? "remesa7.c19" : "remesa7.c58";
        r.adeudos = leeAdeudosRemesaCsb(session.database(kAliasCurso), 7);
        return r;
    }
    // A file that can't be opened gives the same empty result as an empty one.
    QByteArray leeFichero(const QString &ruta) const {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RemesaCsbTest, TheCollectionsOfTheRemittanceComeWithTheirStudentsBankData) {
    const QList<AdeudoRemesaCsb> adeudos = leeAdeudosRemesaCsb(session.database(kAliasCurso), 7);
    // A2's collection belongs to remittance 8 and is left out.
    ASSERT_EQ(adeudos.size(), 2);
    EXPECT_EQ(adeudos[0].alumno, "A1");
    EXPECT_EQ(adeudos[0].nombre, "MÚSICA PÉREZ");
    EXPECT_EQ(adeudos[0].cuenta.cuenta, "0200051332");
    EXPECT_TRUE(adeudos[0].mensual);
    EXPECT_EQ(adeudos[0].concepto, "Música diciembre");
    EXPECT_EQ(adeudos[0].conceptos.value(0), "Piano");
    EXPECT_FALSE(adeudos[1].mensual);
    // The lists count from 0, so index 1 holds Des02 and P02.
    EXPECT_EQ(adeudos[1].conceptos.value(1), "Libro");
    EXPECT_EQ(adeudos[1].precios.value(1), 5.5);
}

TEST_F(RemesaCsbTest, Cuaderno19ReadsBackWithEveryDebitAndItsReceipt) {
    const ResultadoRemesaCsb resultado = escribeRemesaCsb(remesa(NormaRemesaCsb::N19), carpeta());
    ASSERT_TRUE(resultado.hecho()) << resultado.error.toStdString() << resultado.textosErrores().join('\n').toStdString();
    EXPECT_EQ(resultado.fichero, QDir(carpeta()).filePath("remesa7.c19"));
    EXPECT_EQ(resultado.resumen, "Doc.Ordenante: b85626240\nNombre       : Academia Sol\nImporte      :      33.00");

    const FicheroCsbLeido leido = leeFicheroCsb(leeFichero(resultado.fichero), CuadernoCsb::C19);
    EXPECT_EQ(leido.defectos, QStringList());
    EXPECT_EQ(leido.nifPresentador, "B85626240");
    // Cuaderno 19 writes 000 for both suffixes although the bank data holds 001 and 002; Cuaderno
    // 58 below uses them.
    EXPECT_EQ(leido.sufijoPresentador, "000");
    EXPECT_EQ(leido.sufijoOrdenante, "000");
    EXPECT_EQ(leido.fechaConfeccion, "161226");
    EXPECT_EQ(leido.fechaOrdenante, "201226");
    EXPECT_EQ(leido.fechaCargo, "201226");
    EXPECT_EQ(leido.procedimiento, "01");
    EXPECT_EQ(leido.cuentaOrdenante, "21000418450200051332");
    ASSERT_EQ(leido.adeudos.size(), 2);
    EXPECT_EQ(leido.adeudos[0].referencia, "A1");
    EXPECT_EQ(leido.adeudos[0].titular, "MUSICA PEREZ");
    // Amounts are in cents over ten digits: 12.50 is 1250, filled with zeros on the left.
    EXPECT_EQ(leido.adeudos[0].importeTexto, "0000001250");
    EXPECT_EQ(leido.adeudos[0].referenciaInterna, "A123");
    EXPECT_EQ(leido.adeudos[0].concepto, "MUSICA DICIEMBRE");
    // An optional record has three text places, and the unused ones read back empty. In this
    // layout the daily lines go without their prices.
    EXPECT_EQ(leido.adeudos[0].opcionales.value("5681"), (QStringList{"PIANO", "", ""}));
    EXPECT_EQ(leido.adeudos[1].referenciaInterna, "A124");
    EXPECT_EQ(leido.adeudos[1].opcionales.value("5681"), (QStringList{"CLASE SUELTA", "LIBRO", ""}));
    // In cents: 1250 + 2050.
    EXPECT_EQ(leido.totalGeneral, 3300);
    EXPECT_EQ(leido.adeudosGeneral, 2);
}

TEST_F(RemesaCsbTest, Cuaderno58IsDueOnThePresentationDateWithTheSuffixesAndProcedure06) {
    const ResultadoRemesaCsb resultado = escribeRemesaCsb(remesa(NormaRemesaCsb::N58), carpeta());
    ASSERT_TRUE(resultado.hecho()) << resultado.error.toStdString() << resultado.textosErrores().join('\n').toStdString();
    const FicheroCsbLeido leido = leeFicheroCsb(leeFichero(resultado.fichero), CuadernoCsb::C58);
    EXPECT_EQ(leido.defectos, QStringList());
    EXPECT_EQ(leido.codigos.first(), "5170");
    EXPECT_EQ(leido.sufijoPresentador, "001");
    EXPECT_EQ(leido.sufijoOrdenante, "002");
    EXPECT_EQ(leido.procedimiento, "06");
    ASSERT_EQ(leido.adeudos.size(), 2);
    // In Cuaderno 58 each debit carries its own due date, here the presentation date for both.
    EXPECT_EQ(leido.adeudos[0].vencimiento, "201226");
    EXPECT_EQ(leido.adeudos[1].vencimiento, "201226");
    // Daily lines carry their prices.
    EXPECT_EQ(leido.adeudos[1].opcionales.value("5671"), (QStringList{"CLASE SUELTA 15,00", "LIBRO 5,50", ""}));
}

TEST_F(RemesaCsbTest, FaultyDebitsAreListedByStudentAndNoFileIsWritten) {
    cobro("A3", "A", 125, 5.25, 7, {{"Concepto", "Música"}});
    // This is 10,000,000,000 cents, eleven digits for a field of ten; 99,999,999.99 is the largest
    // amount that fits.
    cobro("A2", "A", 126, 100'000'000.0, 7, {{"Concepto", "Música"}});
    const ResultadoRemesaCsb resultado = escribeRemesaCsb(remesa(NormaRemesaCsb::N19), carpeta());
    EXPECT_FALSE(resultado.hecho());
    EXPECT_EQ(resultado.textosErrores(),
              (QStringList{"Alumno A3 ROSA, recibo A125: La cuenta del titular falta o sus dígitos de control no "
                           "corresponden",
                           "Alumno A2 LUIS, recibo A126: El importe no cabe en el fichero"}));
    EXPECT_EQ(resultado.resumen, QString());
    // A1's two debits are correct, yet they are not written either: one faulty debit stops the
    // whole file.
    EXPECT_EQ(ficheros(), QStringList());
}

TEST_F(RemesaCsbTest, AFileNameWithAFolderIsRefusedAndNothingIsWritten) {
    // Both kinds of slash are refused on any platform, as are an empty name and a wildcard.
    for (const QString nombre : {"../remesa7.c19", "sub/remesa7.c19", "..\\remesa7", "", "*.c19"}) {
        RemesaCsb r = remesa(NormaRemesaCsb::N19);
        r.fichero = nombre;
        const ResultadoRemesaCsb resultado = escribeRemesaCsb(r, carpeta());
        EXPECT_FALSE(resultado.hecho()) << nombre.toStdString();
        EXPECT_TRUE(resultado.error.contains("no es válido")) << resultado.error.toStdString();
    }
    EXPECT_EQ(ficheros(), QStringList());
    // A name with "../" would land outside the remittances folder, where the listing above would
    // not show it, so the root is searched as well.
    EXPECT_EQ(QDir(root.path()).entryList({"remesa7*"}, QDir::Files), QStringList());
}

TEST_F(RemesaCsbTest, AnExistingFileOfThatNameIsKept) {
    const QString anterior = QDir(carpeta()).filePath("remesa7.c19");
    QFile f(anterior);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior");
    // Closing flushes the text to disk before the remittance is written beside it.
    f.close();
    const ResultadoRemesaCsb resultado = escribeRemesaCsb(remesa(NormaRemesaCsb::N19), carpeta());
    // The name asked for is not always the one used, so the path has to be taken from the result.
    EXPECT_EQ(resultado.fichero, QDir(carpeta()).filePath("remesa7_2.c19"));
    EXPECT_EQ(leeFichero(anterior), "anterior");
}

} // namespace
