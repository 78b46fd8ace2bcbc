// The compiled listing of suppliers, printed from the range dialog of the predefined listings and
// read back with pdftotext.

#include "backoffice/ui/listado_proveedores.h"
#include "support/listado_en_pdf.h"

#include <QRegularExpression>

namespace {

class ListadoProveedores : public ListadosFixture {
protected:
    void SetUp() override {
        ListadosFixture::SetUp();
        registraListadoProveedores();
    }
};

// Both runs print one table under the same listing name; the boolean given to imprimeListadoEnPdf
// chooses the order, false for names and true for codes.
TEST_F(ListadoProveedores, ByNameItGroupsByInitialAndByCodeItPrintsNoLetters) {
    add(dm1()->dataset("pro"), {{"CODIGO", 1},
                                {"NOMBRE", "PAPELERÍA ÑANDÚ"},
                                {"Razonsocial", "ÑANDÚ SL"},
                                {"Poblacion", "SORIA"},
                                {"Cif", "B12345678"},
                                {"TELEFONO", "975000000"}});
    // The accent matters: this supplier has to print under a plain E, and its code 2 puts it after
    // PAPELERÍA in the run by code.
    add(dm1()->dataset("pro"), {{"CODIGO", 2}, {"NOMBRE", "ÉXITO LIBROS"}});

    const QString pdf = root.filePath("proveedores.pdf");
    const ListadoEnPdf alfabetico = imprimeListadoEnPdf("proveedorg", false, pdf);
    EXPECT_TRUE(alfabetico.imprimible);
    EXPECT_EQ(alfabetico.camposDesconocidos, QStringList{});
    const QString texto = alfabetico.texto.all();
    // ACADEMIA SOL is not added above, so it has to come from the fixture's own suppliers.
    for (const char* esperado : {"ACADEMIA SOL", "Informe de proveedores - Alfabético", "Página: 1",
                                 "Razón social", "ÑANDÚ SL", "SORIA", "B12345678", "975000000"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // MultilineOption lets ^ and $ match at each line, so this needs a line holding the letter
    // alone, not an E inside a name.
    EXPECT_TRUE(texto.contains(QRegularExpression("^\\s*E\\s*$", QRegularExpression::MultilineOption)))
        << texto.toStdString();

    const QString numerico = imprimeListadoEnPdf("proveedorg", true, pdf).texto.all();
    EXPECT_TRUE(numerico.contains("Informe de proveedores - Numérico")) << numerico.toStdString();
    // E and P are the initials of the two rows added above; neither may stand alone on a line once
    // codes set the order.
    EXPECT_FALSE(numerico.contains(QRegularExpression("^\\s*[EP]\\s*$", QRegularExpression::MultilineOption)))
        << numerico.toStdString();
    EXPECT_LT(numerico.indexOf("PAPELERÍA"), numerico.indexOf("ÉXITO"));
}

} // namespace
