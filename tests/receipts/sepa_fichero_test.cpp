// The remittance file as the bank receives it: every record where the published layout puts it, totals
// that add up, a name that never replaces an older file, and nothing left behind when a step fails.

#include "receipts/sepa_fichero.h"
#include "sepa_lector.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace {

// Writes a remittance of three charges into a temporary folder under a stopped clock, then
// compares the file byte by byte or reads it back and checks its sums. The writer works in two
// steps: write leaves a temporary file, and publish gives it its final name, adding a number if
// that name is taken. Until publish succeeds rutaPublicada stays empty, and a failed step or the
// end of the writer removes the temporary file. The injected moment feeds the file name, the
// creation date and the references, so the expected bytes are fixed.
const QDateTime kMomento(QDate(2024, 3, 5), QTime(9, 7, 3, 45));
// Day, month, year and time of kMomento, 05 03 2024 09 07 03. The 45 milliseconds are not in the
// name; they appear in the first record's reference as 00045.
const QString kNombreFichero = "pumbrel_2014_05032024090703.c19";

// The amounts are in cents, 1000 + 2050 + 525 = 3575, and each charge brings its own edge cases: a
// complete one, one with overlong texts and an old date, and one with no date, address or series.
RemesaSepa remesaDeTresAdeudos() {
    RemesaSepa remesa;
    remesa.acreedor = {"B85626240",
                       "",
                       "Academia Peña, S.L.",
                       "C/ Mayor, 5. 2º",
                       "28013",
                       "Madrid",
                       "Madrid",
                       {"0049", "1500", "01", "2810123456"}};
    remesa.fechaCargo = QDate(2024, 3, 8);
    // The debtor's name is the first of the two given, or the second when the first is empty, as
    // in A7. The address of A7 is longer than the 50 characters that fit.
    remesa.adeudos = {
        {"123",
         QDate(2015, 9, 14),
         "María Núñez",
         "Pedro Núñez",
         "Avda. de la Constitución, 12",
         // The account's stored IBAN check digits are not part of it: the IBAN is worked out anew.
         {"2100", "0418", "45", "0200051332"},
         1000,
         {"  Música 1ºB", "Octubre 2024", "", "", ""},
         "A",
         123},
        {"A7",
         QDate(2008, 5, 1),
         "",
         "Peña Ruiz, Ana",
         "Calle del Doctor Fourquet 27 escalera izquierda piso tercero pta 2",
         {"0182", "2370", "44", "0201234567"},
         2050,
         {QString(40, u'a'), QString(40, u'b'), QString(40, u'c'), QString(40, u'd'), QString(40, u'e')},
         "B",
         45},
        // A receipt without series.
        {"45", QDate(), "José Ibáñez", "", "", {"2038", "1000", "99", "3000123456"}, 525, {"Matrícula"}, "", 7},
    };
    return remesa;
}

// A 600-byte record with CR LF: spaces, and each value at its 1-based position of the layout.
QByteArray registro(std::initializer_list<std::pair<int, const char *>> campos) {
    QByteArray linea(600, ' ');
    // Replaces as many bytes as the value has, so the record keeps its 600. Position 81 with RCUR,
    // for instance, fills indexes 80 to 83. A value running past byte 600 would lengthen the
    // record.
    for (const auto &[posicion, valor] : campos)
        linea.replace(posicion - 1, qstrlen(valor), valor);
    // The line end comes on top of the 600, so a record takes 602 bytes and the eight of the
    // expected file 4816.
    return linea + "\r\n";
}

// Spelled out by hand so the writer is not checked against itself. Texts turn to capitals, lose
// accents, commas and dots, and º becomes O. A date before 31/10/2009, or none, is written as
// 20091031. A numeric student code is padded to six digits and A7 stays as it is, but in the
// charge's reference both are padded. A missing series becomes 0 there, as in 0000000007.
QByteArray ficheroEsperado() {
    // The five texts are joined with spaces and cut at 140 characters: 40 + 1 + 40 + 1 + 40 + 1 +
    // 17, so the fourth is cut short and the fifth is lost.
    const QByteArray concepto2 = QByteArray(40, 'A') + ' ' + QByteArray(40, 'B') + ' ' + QByteArray(40, 'C') +
                                 ' ' + QByteArray(17, 'D');
    // The record counts grow outwards: 04 counts 02, the three charges and itself, 5; 05 adds
    // itself, 6; 99 adds the 01 and itself, 8. The amount and the number of charges are the same
    // in all three.
    return registro({{1, "01"},
                     {3, "19143"},
                     {8, "001"},
                     {11, "ES77000B85626240"},
                     {46, "ACADEMIA PENA SL"},
                     {116, "20240305"},
                     {124, "PRE2024030509070300045000B85626240"},
                     {159, "0049"},
                     {163, "1500"}}) +
           registro({{1, "02"},
                     {3, "19143"},
                     {8, "002"},
                     {11, "ES77000B85626240"},
                     {46, "20240308"},
                     {54, "ACADEMIA PENA SL"},
                     {124, "C/ MAYOR 5 2O"},
                     {174, "28013 MADRID"},
                     {224, "MADRID"},
                     {264, "ES"},
                     {266, "ES7700491500012810123456"}}) +
           registro({{1, "03"},
                     {3, "19143"},
                     {8, "003"},
                     {11, "A000000123-000123-240305090703-0001"},
                     {46, "000123"},
                     {81, "RCUR"},
                     {89, "00000001000"},
                     {100, "20150914"},
                     {119, "MARIA NUNEZ"},
                     {189, "AVDA DE LA CONSTITUCION 12"},
                     {329, "ES"},
                     {403, "A"},
                     {404, "ES9121000418450200051332"},
                     {442, "MUSICA 1OB OCTUBRE 2024"}}) +
           registro({{1, "03"},
                     {3, "19143"},
                     {8, "003"},
                     {11, "B000000045-0000A7-240305090703-0002"},
                     {46, "A7"},
                     {81, "RCUR"},
                     {89, "00000002050"},
                     {100, "20091031"},
                     {119, "PENA RUIZ ANA"},
                     {189, "CALLE DEL DOCTOR FOURQUET 27 ESCALERA IZQUIERDA PI"},
                     {329, "ES"},
                     {403, "A"},
                     {404, "ES8001822370440201234567"},
                     {442, concepto2.constData()}}) +
           registro({{1, "03"},
                     {3, "19143"},
                     {8, "003"},
                     {11, "0000000007-000045-240305090703-0003"},
                     {46, "000045"},
                     {81, "RCUR"},
                     {89, "00000000525"},
                     {100, "20091031"},
                     {119, "JOSE IBANEZ"},
                     {329, "ES"},
                     {403, "A"},
                     {404, "ES3420381000993000123456"},
                     {442, "MATRICULA"}}) +
           registro({{1, "04"},
                     {3, "ES77000B85626240"},
                     {38, "20240308"},
                     {46, "00000000000003575"},
                     {63, "00000003"},
                     {71, "0000000005"}}) +
           registro({{1, "05"},
                     {3, "ES77000B85626240"},
                     {38, "00000000000003575"},
                     {55, "00000003"},
                     {63, "0000000006"}}) +
           registro({{1, "99"}, {3, "00000000000003575"}, {20, "00000003"}, {28, "0000000008"}});
}

class SepaFichero : public testing::Test {
protected:
    QStringList ficherosEnCarpeta() const {
        // Hidden and system files are listed too, so a temporary file cannot escape the checks by
        // its name or attributes.
        return QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // Writes and publishes; the published file's bytes.
    QByteArray escribeYPublica(const RemesaSepa &remesa) {
        // These are EXPECT because ASSERT cannot be used in a function that returns a value. If a
        // step fails the bytes come back empty and the caller's comparison fails as well.
        EXPECT_TRUE(fichero.write(remesa)) << fichero.error().toStdString();
        EXPECT_TRUE(fichero.publish()) << fichero.error().toStdString();
        QFile publicado(fichero.rutaPublicada());
        return publicado.open(QIODevice::ReadOnly) ? publicado.readAll() : QByteArray();
    }

    // Declared before the writer, which takes its path on construction. Destruction runs the other
    // way round, so the writer can remove its temporary file while the folder still exists.
    TempFolder carpeta;
    FicheroSepa1914 fichero{carpeta.path(), [] { return kMomento; }};
};

TEST_F(SepaFichero, IsWrittenByteForByteAsTheLayoutSays) {
    EXPECT_EQ(escribeYPublica(remesaDeTresAdeudos()), ficheroEsperado());
    EXPECT_EQ(fichero.rutaPublicada(), carpeta.filePath(kNombreFichero));
    // The published file is alone in the folder: the temporary one must not remain beside it.
    EXPECT_EQ(ficherosEnCarpeta(), QStringList{kNombreFichero});
}

struct Esquema {
    EsquemaSepa esquema;
    const char *version;
};

// Lets a failing case show its version number instead of the raw bytes of the struct.
void PrintTo(const Esquema &esquema, std::ostream *out) {
    *out << esquema.version;
}

// WithParamInterface and not TestWithParam, because SepaFichero already derives from testing::Test
// and a second copy of that base would be ambiguous.
class SepaFicheroLeido : public SepaFichero, public testing::WithParamInterface<Esquema> {};

TEST_P(SepaFicheroLeido, ReadsBackWithConsistentTotalsAndValidCheckDigits) {
    RemesaSepa remesa = remesaDeTresAdeudos();
    remesa.esquema = GetParam().esquema;
    const FicheroSepaLeido leido = leeFicheroSepa(escribeYPublica(remesa));
    // The reader collects what it finds wrong in the layout; an empty list comes first, as the
    // checks below rest on what it read.
    EXPECT_EQ(leido.defectos, QStringList());

    EXPECT_EQ(leido.version, GetParam().version);
    EXPECT_TRUE(identificadorAcreedorValido(leido.identificadorPresentador));
    EXPECT_EQ(leido.identificadorAcreedor, leido.identificadorPresentador);
    EXPECT_TRUE(ibanValido(leido.ibanAcreedor));
    EXPECT_EQ(leido.fechaCreacion, "20240305");
    EXPECT_EQ(leido.fechaCobro, "20240308");

    // Added up from the charges themselves, so the totals records are compared with the detail and
    // not just with each other.
    qint64 suma = 0;
    for (const Adeudo03Leido &adeudo : leido.adeudos) {
        EXPECT_EQ(adeudo.version, GetParam().version);
        EXPECT_EQ(adeudo.tipoCuenta, "A");
        EXPECT_TRUE(ibanValido(adeudo.iban)) << adeudo.iban.toStdString();
        suma += adeudo.importe;
    }
    EXPECT_EQ(suma, 3575);
    const qint64 adeudos = leido.adeudos.size();
    // The five that are not charges are 01, 02, 04, 05 and 99, so three charges make 8 records.
    const qint64 registros = adeudos + 5;
    for (const TotalesLeidos &totales : {leido.totales04, leido.totales05, leido.totales99}) {
        EXPECT_EQ(totales.importe, suma);
        EXPECT_EQ(totales.adeudos, adeudos);
    }
    EXPECT_EQ(leido.totales04.registros, adeudos + 2);
    EXPECT_EQ(leido.totales05.registros, adeudos + 3);
    EXPECT_EQ(leido.totales99.registros, registros);
    EXPECT_EQ(leido.totales04.identificador, leido.identificadorAcreedor);
    EXPECT_EQ(leido.totales05.identificador, leido.identificadorAcreedor);
    EXPECT_EQ(leido.totales04.fechaCobro, leido.fechaCobro);
}

// The scheme shows in the version field, which every charge record has to repeat.
INSTANTIATE_TEST_SUITE_P(Esquemas, SepaFicheroLeido,
                         testing::Values(Esquema{EsquemaSepa::Core, "19143"},
                                         Esquema{EsquemaSepa::Cor1, "19154"}));

struct Existentes {
    QStringList ficheros;
    const char *nombreNuevo;
};

class SepaFicheroNombre : public SepaFichero, public testing::WithParamInterface<Existentes> {};

TEST_P(SepaFicheroNombre, NeverReplacesAnExistingFile) {
    // Each older file holds its own name as content, so one that is overwritten or swapped with
    // another is noticed afterwards.
    for (const QString &existente : GetParam().ficheros)
        carpeta.writeFile(existente, "anterior " + existente.toLatin1());
    escribeYPublica(remesaDeTresAdeudos());
    EXPECT_EQ(fichero.rutaPublicada(), carpeta.filePath(GetParam().nombreNuevo));
    for (const QString &existente : GetParam().ficheros)
        EXPECT_EQ(carpeta.readFile(existente), "anterior " + existente.toLatin1());
}

// Numbering starts at 2 and takes the first free number: with the plain name and _2 present, the
// new file is _3.
INSTANTIATE_TEST_SUITE_P(
    Casos, SepaFicheroNombre,
    testing::Values(Existentes{{}, "pumbrel_2014_05032024090703.c19"},
                    Existentes{{"pumbrel_2014_05032024090703.c19"}, "pumbrel_2014_05032024090703_2.c19"},
                    Existentes{{"pumbrel_2014_05032024090703.c19", "pumbrel_2014_05032024090703_2.c19"},
                               "pumbrel_2014_05032024090703_3.c19"}));

TEST_F(SepaFichero, TakesTheModeOfEveryOtherFileOfTheFolder) {
    for (const mode_t mascara : {022, 027}) {
        // The mask belongs to the whole process, so it is set before the writer creates anything
        // and put back once both files exist.
        const mode_t anterior = ::umask(mascara);
        // A new writer for each pass, in the same folder: the second finds the first one's name
        // taken and publishes under _2, which is why the path is asked for below.
        FicheroSepa1914 otro(carpeta.path(), [] { return kMomento; });
        ASSERT_TRUE(otro.write(remesaDeTresAdeudos()));
        ASSERT_TRUE(otro.publish());
        // An ordinary file created under the same mask is the reference: 022 usually gives 644 and
        // 027 gives 640, whatever mode the temporary file had.
        const QString corriente = carpeta.writeFile(QStringLiteral("corriente_%1.txt").arg(mascara), "x");
        ::umask(anterior);
        EXPECT_EQ(QFileInfo(otro.rutaPublicada()).permissions(), QFileInfo(corriente).permissions()) << mascara;
    }
}

TEST_F(SepaFichero, WrittenButNotPublishedStaysOutOfSightAndGoesAwayWithTheWriter) {
    {
        FicheroSepa1914 sinPublicar(carpeta.path(), [] { return kMomento; });
        ASSERT_TRUE(sinPublicar.write(remesaDeTresAdeudos()));
        // The temporary file may be there at this point; what must not be seen is the final name.
        // Leaving the block destroys the writer, and then the folder is empty.
        EXPECT_FALSE(ficherosEnCarpeta().contains(kNombreFichero));
    }
    EXPECT_EQ(ficherosEnCarpeta(), QStringList());
}

TEST_F(SepaFichero, AFileChangedBeforePublishingIsNotPublishedAndIsRemoved) {
    ASSERT_TRUE(fichero.write(remesaDeTresAdeudos()));
    const QStringList temporales = ficherosEnCarpeta();
    ASSERT_EQ(temporales.size(), 1);
    QFile temporal(carpeta.filePath(temporales.first()));
    // Leaves 600 of the 4816 bytes, as if the file had been cut short between the two steps.
    ASSERT_TRUE(temporal.resize(600));

    EXPECT_FALSE(fichero.publish());
    EXPECT_FALSE(fichero.error().isEmpty());
    EXPECT_TRUE(fichero.rutaPublicada().isEmpty());
    EXPECT_EQ(ficherosEnCarpeta(), QStringList());
}

TEST_F(SepaFichero, AMissingFolderIsReportedAndNothingIsWritten) {
    FicheroSepa1914 sinCarpeta(carpeta.filePath("remesas"), [] { return kMomento; });
    EXPECT_FALSE(sinCarpeta.write(remesaDeTresAdeudos()));
    EXPECT_TRUE(sinCarpeta.error().contains("carpeta de remesas")) << sinCarpeta.error().toStdString();
    // After a failed write there is nothing to publish, so this step has to fail too.
    EXPECT_FALSE(sinCarpeta.publish());
    // Folders are listed as well, which shows that the writer did not create the missing one.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

TEST_F(SepaFichero, ADebtorWhoseAccountFailsItsChecksStopsTheFileAndIsNamed) {
    RemesaSepa remesa = remesaDeTresAdeudos();
    // The right digits for this account are 44. It is the second charge, so a good one before it
    // must not leave a partial file behind.
    remesa.adeudos[1].cuenta.dc = "45";
    EXPECT_FALSE(fichero.write(remesa));
    EXPECT_EQ(fichero.error(), "Alumno A7: Datos bancarios no son correctos");
    EXPECT_EQ(ficherosEnCarpeta(), QStringList());
}

TEST_F(SepaFichero, ADueDateNotAfterTheInjectedTodayIsPutToTheUser) {
    RemesaSepa remesa = remesaDeTresAdeudos();
    // The 8th is after the stopped clock's 5th, so there is nothing to ask. Nothing needs to be
    // written before calling this.
    EXPECT_EQ(fichero.avisoFechaCargo(remesa), QString());
    // The same day already counts as not after today, and the warning names the date as the user
    // reads it.
    remesa.fechaCargo = kMomento.date();
    EXPECT_TRUE(fichero.avisoFechaCargo(remesa).contains("05/03/2024"))
        << fichero.avisoFechaCargo(remesa).toStdString();
}

} // namespace
