// The compiled listings of students and teachers, printed from the range dialog of the predefined
// listings and read back with pdftotext.

#include "academic/ui/listados_academicos.h"
#include "data/calc_rules.h"
#include "support/listado_en_pdf.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Prints the student and teacher listings to PDF and checks the text read back from them. SetUp
// registers the calculation rules and the listings; each test then adds its own rows and calls
// imprime with an action name and an order. The result carries the text by pages, whether the
// listing could be printed and the fields it did not recognise. The checks look at text and its
// relative position, not at the drawing, so they depend on the order in which the text is
// extracted.
class ListadosAcademicos : public ListadosFixture {
protected:
    void SetUp() override {
        ListadosFixture::SetUp();
        registerCalcRules();
        // imprime refers to a listing only by its action name, so registration has to come before
        // any printing.
        registraListadosAcademicos();
    }

    // By default the student pays cash ("E") and so stays out of the bank listing; pass "B" for
    // one who must appear there.
    static void alumno(const QString& codigo, const QString& nombre, const QString& eb = "E", int pc = 1) {
        add(dm1()->dataset("alumnos"), {{"Codigo", codigo}, {"Nombre", nombre}, {"Eb", eb}, {"Pc", pc}});
    }
    static void profesor(int codigo, const QString& nombre) {
        add(dm1()->dataset("prof"), {{"CODIGO", codigo}, {"NOMBRE", nombre}});
    }

    // Alphabetic order is the default. Each call writes to the same listado.pdf, so compare two
    // listings through the returned texts, not through the file.
    ListadoEnPdf imprime(const QString& accion, bool numerico = false) {
        return imprimeListadoEnPdf(accion, numerico, root.filePath("listado.pdf"));
    }

    // The lines of the text that are a single letter: the group headers.
    static QStringList letras(const QString& texto) {
        // Repeated letters are kept, so a header printed twice for one group would give A, A, B
        // and fail the comparison. A lone digit is not counted.
        QStringList encontradas;
        for (const QString& linea : texto.split('\n')) {
            const QString limpia = linea.trimmed();
            if (limpia.size() == 1 && limpia.at(0).isLetter())
                encontradas << limpia;
        }
        return encontradas;
    }
};

TEST_F(ListadosAcademicos, EveryFormPrintsItsTitleForTheOrderWithTheCompanyAndItsFields) {
    // ANA pays through the bank because the loop also prints sociosdb, which would leave out a
    // cash payer and fail the name check below.
    alumno("00001", "ANA", "B");
    profesor(1, "PEDRO");
    struct Caso {
        const char* accion;
        bool numerico;
        const char* titulo;
    };
    const Caso casos[] = {
        {"sociosg", false, "Listado alfabético de alumnos"},
        {"sociosg", true, "Listado numérico de alumnos"},
        {"sociostel", false, "Informe alfabético de alumnos - Teléfonos"},
        {"sociostel", true, "Informe numérico de alumnos - Teléfonos"},
        {"sociosacti", false, "Listado alfabético de actividades alumnos"},
        {"sociosacti", true, "Listado numérico de actividades alumnos"},
        {"sociosdb", false, "Listado alfabético de alumnos - datos bancarios"},
        {"sociosdb", true, "Listado numérico de alumnos - datos bancarios"},
        {"profgen", false, "Listado alfabético de profesores"},
        {"profgen", true, "Listado numérico de profesores"},
        {"proftel", false, "Informe alfabético de profesores - Teléfonos"},
        {"proftel", true, "Informe numérico de profesores - Teléfonos"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.accion) + (caso.numerico ? " numérico" : " alfabético"));
        const ListadoEnPdf listado = imprime(caso.accion, caso.numerico);
        EXPECT_TRUE(listado.imprimible);
        // The single row of each kind must fit on one page; a different count ends the whole loop,
        // not just this case.
        ASSERT_EQ(listado.texto.pageCount(), 1);
        const QString texto = listado.texto.all();
        const QStringList lineas = texto.split('\n');
        // The whole trimmed line must match. A plain search for "Listado alfabético de alumnos"
        // would also accept "Listado alfabético de alumnos - datos bancarios".
        EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(), [&](const QString& l) {
            return l.trimmed() == QString::fromUtf8(caso.titulo);
        })) << texto.toStdString();
        EXPECT_TRUE(texto.contains("ACADEMIA SOL")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("Página: 1")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("Fecha: ")) << texto.toStdString();
        // Student listings show ANA and teacher listings PEDRO, so one check serves both kinds.
        EXPECT_TRUE(texto.contains("ANA") || texto.contains("PEDRO")) << texto.toStdString();
        EXPECT_EQ(listado.camposDesconocidos, QStringList{});
    }
}

TEST_F(ListadosAcademicos, AlphabeticOrderGroupsByTheUnaccentedInitialAndNumericOrderPrintsNoLetters) {
    // Codes and names run in opposite directions: BEA has the lowest code but the last name, which
    // tells the two orders apart. Álvaro must fall under A without opening a group of its own.
    alumno("00001", "BEA");
    alumno("00002", "Álvaro");
    alumno("00003", "ANA");
    alumno("00004", "ALBA");

    const QString alfabetico = imprime("sociosg").texto.all();
    EXPECT_EQ(letras(alfabetico), (QStringList{"A", "B"})) << alfabetico.toStdString();
    // The pattern wants a line holding nothing but the letter; a plain search for "A" would stop
    // inside words such as ACADEMIA.
    const qsizetype a =
        alfabetico.indexOf(QRegularExpression("^\\s*A\\s*$", QRegularExpression::MultilineOption));
    const qsizetype b =
        alfabetico.indexOf(QRegularExpression("^\\s*B\\s*$", QRegularExpression::MultilineOption));
    // Only membership of the A group is checked here, not the order of the three names within it.
    for (const char* nombre : {"ALBA", "Álvaro", "ANA"}) {
        const qsizetype donde = alfabetico.indexOf(QString::fromUtf8(nombre));
        EXPECT_GT(donde, a) << nombre;
        EXPECT_LT(donde, b) << nombre;
    }
    EXPECT_GT(alfabetico.indexOf("BEA"), b);

    const QString numerico = imprime("sociosg", true).texto.all();
    EXPECT_EQ(letras(numerico), QStringList{}) << numerico.toStdString();
    // By code, BEA (00001) comes before ALBA (00004), the reverse of the alphabetic listing.
    EXPECT_LT(numerico.indexOf("BEA"), numerico.indexOf("ALBA"));
}

TEST_F(ListadosAcademicos, TheBankListingSkipsWhoPaysCash) {
    alumno("00001", "ANA", "E");
    alumno("00002", "BEA", "E");
    // With nobody to list, the form still prints its headings, so an empty result is a page
    // without names and not a failure.
    const QString todosEnEfectivo = imprime("sociosdb").texto.all();
    EXPECT_TRUE(todosEnEfectivo.contains("Entidad bancaria")) << todosEnEfectivo.toStdString();
    EXPECT_FALSE(todosEnEfectivo.contains("ANA") || todosEnEfectivo.contains("BEA"))
        << todosEnEfectivo.toStdString();

    // Only CARLOS is added; the two cash payers remain in the table and must still be skipped.
    alumno("00003", "CARLOS", "B");
    const QString unoPorBanco = imprime("sociosdb").texto.all();
    EXPECT_TRUE(unoPorBanco.contains("CARLOS")) << unoPorBanco.toStdString();
    EXPECT_FALSE(unoPorBanco.contains("ANA") || unoPorBanco.contains("BEA")) << unoPorBanco.toStdString();
}

TEST_F(ListadosAcademicos, TheActivitiesListingShowsActivitiesFeeAndEachStudentsPeriodicity) {
    // The fee is reached in steps: the student's Acti1 "A" finds the activity, its Precio "P1"
    // finds the price row, and Pe2 there gives the 30,00 expected.
    add(dm1()->dataset("prea"), {{"Codigo", "P1"}, {"Pe2", 30}});
    add(dm1()->dataset("acti"), {{"Codigo", "A"}, {"Nombre", "INGLÉS"}, {"Precio", "P1"}});
    add(dm1()->dataset("alumnos"),
        {{"Codigo", "00001"}, {"Nombre", "ANA"}, {"Eb", "E"}, {"Pc", 2}, {"Diario", "M"}, {"Acti1", "A"}});
    alumno("00002", "BEA", "E", 6);
    const QString texto = imprime("sociosacti").texto.all();
    EXPECT_TRUE(texto.contains("INGLÉS")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("30,00")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Bi mensual")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Semanal")) << texto.toStdString();
    // ANA, with Pc 2, prints first as "Bi mensual" and BEA, with Pc 6, after her as "Semanal". The
    // order shows that each line uses its own student's value.
    EXPECT_GT(texto.indexOf("Semanal"), texto.indexOf("Bi mensual"));
}

TEST_F(ListadosAcademicos, EveryPageHasTheCompanyAndItsNumber) {
    // Eighty students overflow one page. Zero padding keeps codes and names in step: number 7
    // becomes 00007 and ALUMNO 007.
    for (int i = 1; i <= 80; ++i)
        alumno(QString("%1").arg(i, 5, 10, QChar('0')), QString("ALUMNO %1").arg(i, 3, 10, QChar('0')));
    const PdfText pdf = imprime("sociosg", true).texto;
    // The assertion guards pages[1], the second page, which would be out of range in a shorter
    // listing.
    ASSERT_GE(pdf.pageCount(), 2);
    EXPECT_TRUE(pdf.pages[1].contains("Página: 2")) << pdf.pages[1].toStdString();
    EXPECT_TRUE(pdf.pages[1].contains("ACADEMIA SOL")) << pdf.pages[1].toStdString();
    EXPECT_TRUE(pdf.pages[1].contains("Listado numérico de alumnos")) << pdf.pages[1].toStdString();
}

} // namespace
