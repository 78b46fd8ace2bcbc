#include "printing/template_file.h"
#include "printing/template_title.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "template_builders.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A stored component stream of the original designer: a report whose root component has a few
// properties of several kinds before (or without) its report title.
QByteArray designerStream(const QByteArray& titleProperty)
{
    auto shortString = [](const QByteArray& s) { return char(s.size()) + s; };
    QByteArray stream = "TPF0" + shortString("TQuickRep") + shortString("QuickRep1");
    stream += shortString("Left") + bytes({3, 0x10, 0x00});                                 // 16-bit integer
    stream += shortString("Font.Style") + bytes({11}) + shortString("fsBold") + bytes({0}); // set
    stream += shortString("Page.Values") + bytes({1, 5}) + QByteArray(10, '\0') + bytes({0}); // list of one extended
    stream += titleProperty;
    stream += bytes({0});                                                           // end of properties
    stream += shortString("TQRBand") + shortString("Detalle") + bytes({0, 0});      // a child without properties
    stream += bytes({0});                                                           // end of children
    return stream;
}

QByteArray reportTitleProperty(const QByteArray& ansiTitle)
{
    return char(11) + QByteArray("ReportTitle") + char(6) + char(ansiTitle.size()) + ansiTitle;
}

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
    EXPECT_EQ(file.mid(6, 20), char(19) + QByteArray("Recibo de matr" "\xED" "cula"));
    EXPECT_TRUE(file.mid(262).startsWith("<?xml")) << file.mid(262, 40).toStdString();
    EXPECT_EQ(printing::tituloPlantilla(path), QStringLiteral("Recibo de matrícula"));
}

} // namespace
