/*
 * Checks how a template's title is read back from its file, both from bytes built by hand and from
 * a template that saveTemplate has written. Each parameterised case writes its bytes into its own
 * temporary folder and compares the title found there. Where no title can be read, or the file
 * does not exist, an empty string is expected.
 */
#include "printing/template_file.h"
#include "printing/template_title.h"
#include "support/flujo_disenador.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "template_builders.h"

#include <gtest/gtest.h>

namespace {

using namespace flujo_disenador;

struct TitleCase {
    const char* what;
    QByteArray file;
    QString title;
};

class TemplateTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(TemplateTitle, ReadFromTheFileStart)
{
    TempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("plantilla.qr2"), GetParam().file);
    EXPECT_EQ(printing::tituloPlantilla(path), GetParam().title);
}

// The seventh byte gives the title's length: 5 takes "Hello" and leaves "<informe/>" out, while
// 200 with five bytes left gives just "Corto".
INSTANTIATE_TEST_SUITE_P(
    Headers, TemplateTitle,
    testing::Values(
        TitleCase{"title record", bytes({0x06, 0x04, 0xFE, 0x00, 0x12, 0x34, 5}) + "Hello" + "<informe/>", "Hello"},
        TitleCase{"another tag", bytes({0x06, 0x04, 0xFD, 0x00, 0x12, 0x34, 5}) + "Hello", ""},
        TitleCase{"windows-1252 title", bytes({0x06, 0x04, 0xFE, 0x00, 0, 0, 6, 'N', 0xFA, 'm', 'e', 'r', 'o'}), "Número"},
        TitleCase{"length past the end", bytes({0x06, 0x04, 0xFE, 0x00, 0, 0, 200}) + "Corto", "Corto"},
        TitleCase{"only the format word", bytes({0x06, 0x04}), ""},
        TitleCase{"empty file", QByteArray(), ""},
        TitleCase{"designer stream with a title", designerStream(reportTitleProperty("Listado de alumnos")),
                  "Listado de alumnos"},
        TitleCase{"designer stream without a title", designerStream(QByteArray()), ""},
        TitleCase{"designer stream cut short", designerStream(reportTitleProperty("Listado")).left(30), ""}),
    [](const testing::TestParamInfo<TitleCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "windows-1252
        // title" becomes "windows_1252_title".
        return QString::fromLatin1(info.param.what).replace(QLatin1Char(' '), QLatin1Char('_')).replace(
            QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

TEST(TemplateTitleFile, MissingFileHasNoTitle)
{
    TempFolder folder;
    EXPECT_EQ(printing::tituloPlantilla(folder.filePath(QStringLiteral("no_existe.qr2"))), QString());
}

TEST(TemplateTitleFile, SavedTemplateStartsWithItsTitleRecord)
{
    TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("recibo.qr2"));
    ASSERT_TRUE(printing::saveTemplate(build::report(QStringLiteral("Recibo de matrícula"), {}), path));

    const QByteArray file = folder.readFile(QStringLiteral("recibo.qr2"));
    EXPECT_EQ(file.left(4), bytes({0x06, 0x04, 0xFE, 0x00}));
    // The title has 19 characters and takes 19 bytes, as í is the single byte ED. The literal is
    // split after it because the following "c" would be read as another hex digit.
    EXPECT_EQ(file.mid(6, 20), char(19) + QByteArray("Recibo de matr" "\xED" "cula"));
    EXPECT_TRUE(file.mid(262).startsWith("<?xml")) << file.mid(262, 40).toStdString();
    EXPECT_EQ(printing::tituloPlantilla(path), QStringLiteral("Recibo de matrícula"));
}

} // namespace
