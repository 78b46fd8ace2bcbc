// The templates shipped with the program: installed when missing, and each one prints.

#include "printing/imprime_plantilla.h"
#include "printing/plantillas_por_defecto.h"
#include "printing/template_title.h"
#include "printing_fixture.h"
#include "support/qt_printers.h"

#include <QRegularExpression>

namespace {

using namespace printing;

class DefaultTemplates : public PrintingFixture {};

TEST_F(DefaultTemplates, InstallsTheMissingOnesAndKeepsTheUsersOwn)
{
    const QByteArray own = "plantilla del usuario";
    // The user's copy is in upper case while the shipped name is lower case, so the installer has
    // to ignore case to see that the template is already there.
    root.writeFile("REPORT/GRUPOS.QR2", own);

    instalaPlantillasPorDefecto();

    const QStringList installed = QDir(rutas().dirinformes).entryList(QDir::Files);
    for (const QString& file : plantillasPorDefecto()) {
        // This one is left out of the search because the folder lists it under the user's
        // spelling, GRUPOS.QR2, and contains() respects case.
        if (file.compare(QLatin1String("grupos.qr2"), Qt::CaseInsensitive) != 0) {
            EXPECT_TRUE(installed.contains(file)) << file.toStdString();
        }
    }
    // Where file names respect case, an installer that compared them exactly would have put a
    // second file beside the user's.
    EXPECT_FALSE(installed.contains(QStringLiteral("grupos.qr2")));
    EXPECT_EQ(root.readFile("REPORT/GRUPOS.QR2"), own);
}

TEST_F(DefaultTemplates, CompanyParametersHaveTheirDefault)
{
    EXPECT_EQ(plantillaPorDefecto(QStringLiteral("Precibo")), QStringLiteral("recibo.qr2"));
    EXPECT_EQ(plantillaPorDefecto(QStringLiteral("PALMACEN")), QStringLiteral("carne.qr2"));
    // A parameter without a default template gives an empty name rather than some general one.
    EXPECT_EQ(plantillaPorDefecto(QStringLiteral("Ptaller")), QString());
}

// Takes a template's file name as its parameter and runs on a new course and folder each time, so
// one template cannot affect the next.
class EachDefaultTemplate : public PrintingFixture, public testing::WithParamInterface<QString> {};

TEST_P(EachDefaultTemplate, HasItsTitleAndPrintsOverAnEmptyCourse)
{
    dm1()->dataset("tmpn").open(); // the marks window fills and opens it before printing
    // The report folder begins empty, so installing has to come before the file is looked up.
    instalaPlantillasPorDefecto();
    const QString file = ficheroPlantilla(GetParam());
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(tituloPlantilla(file).isEmpty());

    Informe informe;
    ASSERT_TRUE(informe.carga(file)) << informe.error().toStdString();
    // Lays the report out without writing a PDF. The tables have no rows added, and a page is
    // expected all the same.
    const std::shared_ptr<const RenderedDocument> document = informe.prepara();
    ASSERT_TRUE(document) << informe.error().toStdString();
    EXPECT_GE(document->pageCount(), 1);
    // Asked after prepara(), once the template has been laid out against the course's tables. The
    // comparison with an empty list makes a failure show the names concerned.
    EXPECT_EQ(informe.camposDesconocidos(), QStringList());
}

// The list is read while the tests are registered, before a fixture has run, so
// plantillasPorDefecto() must work without a course or folders. A template added to it gets its
// own test.
INSTANTIATE_TEST_SUITE_P(Templates, EachDefaultTemplate, testing::ValuesIn(plantillasPorDefecto()),
                         [](const testing::TestParamInfo<QString>& info) {
                             // Test names allow no dots, so grupos.qr2 becomes grupos_qr2. Two
                             // files that differ only in such signs would clash. The parameter is
                             // const and replace() works in place, hence the copy.
                             return QString(info.param).replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
                         });

TEST_F(DefaultTemplates, GroupTemplateListsTheGroupsMembers)
{
    instalaPlantillasPorDefecto();
    // Group 4 refers to this teacher by code 3, and the lgrupos rows refer to their group by
    // Codigo. Group 5 has a member of its own, which would raise the total to 3 if members were
    // not matched to their group.
    add(dm1()->dataset("prof"), {{"CODIGO", 3}, {"NOMBRE", QStringLiteral("MARTA SOLÉ")}});
    add(dm1()->dataset("grupos"), {{"Codigo", 4}, {"Nombre", QStringLiteral("FRANCÉS A2")}, {"Horario", "L-X 18:00"}, {"Prof", 3}});
    add(dm1()->dataset("grupos"), {{"Codigo", 5}, {"Nombre", QStringLiteral("ALEMÁN")}});
    add(dm1()->dataset("lgrupos"), {{"Codigo", 4}, {"Alumno", "00012"}, {"Nombre", QStringLiteral("ANA PEÑA")}});
    add(dm1()->dataset("lgrupos"), {{"Codigo", 4}, {"Alumno", "00034"}, {"Nombre", QStringLiteral("LUIS GIL")}});
    add(dm1()->dataset("lgrupos"), {{"Codigo", 5}, {"Alumno", "00056"}, {"Nombre", QStringLiteral("OTRO GRUPO")}});
    engine::Table& groups = dm1()->dataset("grupos");
    // The range leaves only group 4 in view, and it must be set before printing because the
    // template works on this same table. It is what keeps the listing to a single page.
    groups.setRange({4}, {4});
    groups.first();

    Informe informe;
    ASSERT_TRUE(informe.carga(ficheroPlantilla(QStringLiteral("grupos.qr2"))));
    const QString text = printed(informe).all();

    // The teacher's name is stored only in prof and the members' only in lgrupos, so finding them
    // here shows that both were joined to the group.
    for (const char* expected : {"FRANCÉS A2", "L-X 18:00", "MARTA SOLÉ", "00012", "ANA PEÑA", "LUIS GIL", "Total alumnos: 2",
                                 "Página 1 de 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " no está en:\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("OTRO GRUPO")));
}

} // namespace
