// The data export: each format's file for a small table of awkward values (commas, quotes, tabs,
// semicolons, accents, markup, empty values), read back as other programs read them.

#include "printing/dialogo_exportacion.h"
#include "printing/exportacion_datos.h"
#include "printing_fixture.h"
#include "support/qt_printers.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QButtonGroup>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace printing;
using engine::FieldKind;

// Three rows with one column of each kind. The expected files, row counts and cell counts of the
// tests below rest on this table, so a change here reaches nearly all of them.
DatosExportados cuotas()
{
    DatosExportados datos;
    datos.titulo = QStringLiteral("Cuotas de alumnos");
    datos.columnas = {{"Codigo", FieldKind::LongInt, {}},
                      {"Nombre", FieldKind::Alpha, {}},
                      {"Alta", FieldKind::Date, {}},
                      {"Cuota", FieldKind::Money, {}},
                      {"Horas", FieldKind::Number, {}}};
    // Each row gives its values in the order of columnas. An invalid QVariant is an empty value,
    // which is not the same as the zero fee of the last row.
    datos.filas = {
        {qlonglong(10), QStringLiteral("Peña, \"Chus\""), QDate(2024, 2, 29), 1234.5, 7.25},
        {qlonglong(20), QStringLiteral("Ñ;o\tx"), QVariant(), -3.0, QVariant()},
        {qlonglong(30), QStringLiteral("<b>Ana & Luis</b>"), QDate(2023, 12, 1), 0.0, 10.0},
    };
    return datos;
}

// Reads the expected bytes without text translation, so line endings count in the comparison. A
// missing file is reported here and gives an empty array; ASSERT cannot be used in a function that
// returns a value.
QByteArray golden(const QString& name)
{
    QFile file(QStringLiteral(PUMBREL_FIXTURES) + QStringLiteral("/exportacion/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// One format and the file it must reproduce; what becomes part of the test's name.
struct GoldenCase {
    const char* what;
    FormatoExportacion formato;
    const char* file;
};

class ExportFormat : public testing::TestWithParam<GoldenCase> {};

// Compares byte for byte, so separators, quoting, encoding and line endings are all fixed by the
// stored file.
TEST_P(ExportFormat, WritesTheGoldenFile)
{
    ExportacionDatos exportacion(cuotas());
    const QByteArray written = exportacion.contenido(GetParam().formato);
    EXPECT_EQ(written, golden(QString::fromLatin1(GetParam().file)));
    EXPECT_TRUE(exportacion.error().isEmpty());
}

// Only formats that are plain text with a fixed result are compared whole. The workbook and the
// document are zip archives and are checked through their contents instead.
INSTANTIATE_TEST_SUITE_P(
    Golden, ExportFormat,
    testing::Values(GoldenCase{"csv", FormatoExportacion::DelimitadoComas, "cuotas.csv"},
                    GoldenCase{"tsv", FormatoExportacion::DelimitadoTabuladores, "cuotas.tsv"},
                    GoldenCase{"dif", FormatoExportacion::Dif, "cuotas.dif"},
                    GoldenCase{"sylk", FormatoExportacion::Sylk, "cuotas.slk"},
                    GoldenCase{"html", FormatoExportacion::Html, "cuotas.html"}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.what); });

TEST(Export, WithoutNumbersOrHeaderWritesOnlyTheValues)
{
    ExportacionDatos exportacion(cuotas());
    // Both are on by default, as the clipboard test of the dialog shows; turning them off removes
    // the "Nº" column and the line of names.
    exportacion.numerarFilas = false;
    exportacion.cabeceras = false;
    // The tab inside the second name becomes a space, since it would otherwise start a new column.
    // Empty values leave nothing between their tabs, so the columns still line up. Money has two
    // decimals, 1234.5 giving 1.234,50, while the plain number 10.0 is written as 10.
    EXPECT_EQ(exportacion.textoPortapapeles(), QStringLiteral("10\tPeña, \"Chus\"\t29/02/2024\t1.234,50\t7,25\n"
                                                              "20\tÑ;o x\t\t-3,00\t\n"
                                                              "30\t<b>Ana & Luis</b>\t01/12/2023\t0,00\t10\n"));
}

// One object writes every format in turn, which also shows that contenido can be called again and
// counts from the first row each time.
TEST(Export, ProgressIsToldForEveryRow)
{
    ExportacionDatos exportacion(cuotas());
    QStringList avance;
    exportacion.alAvanzar = [&](int hechas, int total) { avance << QStringLiteral("%1/%2").arg(hechas).arg(total); };
    for (const DescripcionFormato& d : formatosExportacion()) {
        SCOPED_TRACE(d.nombre.toStdString());
        // Without this the calls of the previous format would still be in the list.
        avance.clear();
        EXPECT_FALSE(exportacion.contenido(d.formato).isEmpty());
        EXPECT_EQ(avance, (QStringList{"1/3", "2/3", "3/3"}));
    }
}

TEST(Export, RichTextAndPlainTextHoldEveryValue)
{
    ExportacionDatos exportacion(cuotas());
    const QByteArray rtf = exportacion.contenido(FormatoExportacion::TextoEnriquecido);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252")) << rtf.left(40).toStdString();
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // A brace too many or too few would break the group structure of the file. Counting is enough
    // because none of the values contains a brace.
    EXPECT_EQ(rtf.count('{'), rtf.count('}'));
    // Windows-1252 escapes for the accents; one table row per row, the header repeated on each page.
    for (const char* part : {"Pe\\'f1a, \"Chus\"", "\\'d1;o\tx", "<b>Ana & Luis</b>", "{\\b N\\'ba}", "\\trhdr",
                             "\\qr{1.234,50}", "{29/02/2024}", "\\qr{7,25}"})
        EXPECT_TRUE(rtf.contains(part)) << part;
    // The header row and the three data rows.
    EXPECT_EQ(rtf.count("\\row"), 4);

    const QString text = QString::fromUtf8(exportacion.contenido(FormatoExportacion::Texto));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], "Cuotas de alumnos");
    EXPECT_EQ(lines[2], "Nº  Codigo  Nombre             Alta           Cuota  Horas");
    // Each column is as wide as its longest text, name or value: 17 for "<b>Ana & Luis</b>", 8 for
    // "1.234,50". Two spaces separate the columns, and numbers are aligned to the right.
    EXPECT_EQ(lines[3], "--  ------  -----------------  ----------  --------  -----");
    EXPECT_EQ(lines[4], " 1      10  Peña, \"Chus\"       29/02/2024  1.234,50   7,25");
    // The tab is a space here as well, and the empty last value leaves no blanks at the end of the
    // line.
    EXPECT_EQ(lines[5], " 2      20  Ñ;o x                             -3,00");
    EXPECT_EQ(lines[6], " 3      30  <b>Ana & Luis</b>  01/12/2023      0,00     10");
}

// A python3 program that prints, as JSON, what another reader finds in the file.
QJsonValue readWithPython(const char* script, const QString& file)
{
    // The script goes in with -c and the file as its argument, which Python sees as sys.argv[1].
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    // The wait also fails when python3 cannot be started, so a missing interpreter ends up here
    // like a script that stops with an error.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << p.readAllStandardError().toStdString();
        // The null value turns into empty objects and arrays in the callers, whose comparisons
        // then fail without crashing.
        return {};
    }
    // Both scripts wrap their result in an object under this key, because the top level is read as
    // an object.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object().value(QStringLiteral("celdas"));
}

// Cells of the workbook's one sheet: reference -> [type, value], shared strings resolved; and the
// number format of each styled cell.
const char kLeeXlsx[] = R"(
import json, sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
shared = [''.join(t.text or '' for t in si.iter('{%s}t' % ns['m']))
          for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns)]
styles = ET.fromstring(z.read('xl/styles.xml'))
formats = {f.get('numFmtId'): f.get('formatCode') for f in styles.iter('{%s}numFmt' % ns['m'])}
xfs = [x.get('numFmtId') for x in styles.find('m:cellXfs', ns).findall('m:xf', ns)]
sheets = [n for n in z.namelist() if n.startswith('xl/worksheets/sheet')]
cells = {}
for c in ET.fromstring(z.read(sheets[0])).iter('{%s}c' % ns['m']):
    v = c.find('m:v', ns)
    if c.get('t') == 's':
        cells[c.get('r')] = ['texto', shared[int(v.text)]]
    else:
        fmt = formats.get(xfs[int(c.get('s', '0'))], '')
        cells[c.get('r')] = ['numero', float(v.text), fmt]
book = ET.fromstring(z.read('xl/workbook.xml'))
print(json.dumps({'celdas': {'hojas': [s.get('name') for s in book.iter('{%s}sheet' % ns['m'])], 'valores': cells}}))
)";

// The rows of the document's one table, each a list of its cells' texts.
const char kLeeDocx[] = R"(
import json, sys, zipfile, xml.etree.ElementTree as ET
w = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
z = zipfile.ZipFile(sys.argv[1])
doc = ET.fromstring(z.read('word/document.xml'))
rows = [[''.join(t.text or '' for t in tc.iter(w + 't')) for tc in tr.findall(w + 'tc')] for tr in doc.iter(w + 'tr')]
title = ''.join(t.text or '' for t in doc.find(w + 'body').find(w + 'p').iter(w + 't'))
print(json.dumps({'celdas': {'titulo': title, 'filas': rows, 'partes': sorted(z.namelist())}}))
)";

class ExportFile : public PrintingFixture {};

// Reads the workbook back with Python's zip and XML modules, so the writer is not checked against
// itself.
TEST_F(ExportFile, SpreadsheetKeepsNumbersAndDatesAsSuch)
{
    const QString file = root.filePath("cuotas.xlsx");
    ExportacionDatos exportacion(cuotas());
    ASSERT_TRUE(exportacion.exporta(FormatoExportacion::HojaCalculo, file)) << exportacion.error().toStdString();
    const QJsonObject read = readWithPython(kLeeXlsx, file).toObject();
    EXPECT_EQ(read.value("hojas").toArray(), (QJsonArray{"Cuotas de alumnos"}));
    const QJsonObject cells = read.value("valores").toObject();
    // Gives a cell as compact JSON, to compare type, value and format in one string. A reference
    // that is not in the sheet gives "[]".
    const auto cell = [&](const char* ref) {
        return QString::fromUtf8(QJsonDocument(cells.value(QString::fromLatin1(ref)).toArray()).toJson(QJsonDocument::Compact));
    };
    EXPECT_EQ(cell("A1"), R"(["texto","Nº"])");
    EXPECT_EQ(cell("F1"), R"(["texto","Horas"])");
    // The row number is a number too, and the empty third element says that its style has no
    // format code of its own.
    EXPECT_EQ(cell("A2"), R"(["numero",1,""])");
    EXPECT_EQ(cell("B2"), R"(["numero",10,""])");
    EXPECT_EQ(cell("C2"), R"(["texto","Peña, \"Chus\""])");
    EXPECT_EQ(cell("D2"), R"(["numero",45351,"dd/mm/yyyy"])"); // 29/02/2024 as the spreadsheet counts days
    // The value stays 1234.5 and only its format shows two decimals, unlike the text formats,
    // which write 1.234,50.
    EXPECT_EQ(cell("E2"), R"(["numero",1234.5,"#,##0.00"])");
    EXPECT_EQ(cell("F2"), R"(["numero",7.25,""])");
    // The tab is kept, since here it cannot be taken for a column separator.
    EXPECT_EQ(cell("C3"), R"(["texto","Ñ;o\tx"])");
    EXPECT_EQ(cell("D3"), "[]"); // empty values are no cells
    EXPECT_EQ(cell("E3"), R"(["numero",-3,"#,##0.00"])");
    EXPECT_EQ(cell("C4"), R"(["texto","<b>Ana & Luis</b>"])");
    // Six names, then six cells in each full row and four in the second, which lacks the date and
    // the hours: 22 in all. An extra blank cell would show up here.
    EXPECT_EQ(cells.size(), 6 + 6 + 4 + 6);
}

TEST_F(ExportFile, WordProcessorDocumentHoldsOneTableOfEveryRow)
{
    const QString file = root.filePath("cuotas.docx");
    ExportacionDatos exportacion(cuotas());
    ASSERT_TRUE(exportacion.exporta(FormatoExportacion::ProcesadorTextos, file)) << exportacion.error().toStdString();
    const QJsonObject read = readWithPython(kLeeDocx, file).toObject();
    // The archive holds these three parts and no others; the script sorts them, so their order in
    // the zip does not matter.
    EXPECT_EQ(read.value("partes").toArray(), (QJsonArray{"[Content_Types].xml", "_rels/.rels", "word/document.xml"}));
    EXPECT_EQ(read.value("titulo").toString(), "Cuotas de alumnos");
    // Values are text as a person would read them, numbers included. Empty ones keep their cell,
    // unlike in the workbook, so every row has six.
    EXPECT_EQ(read.value("filas").toArray(),
              (QJsonArray{QJsonArray{"Nº", "Codigo", "Nombre", "Alta", "Cuota", "Horas"},
                          QJsonArray{"1", "10", "Peña, \"Chus\"", "29/02/2024", "1.234,50", "7,25"},
                          QJsonArray{"2", "20", "Ñ;o\tx", "", "-3,00", ""},
                          QJsonArray{"3", "30", "<b>Ana & Luis</b>", "01/12/2023", "0,00", "10"}}));
}

TEST_F(ExportFile, AFileThatCannotBeWrittenIsReported)
{
    ExportacionDatos exportacion(cuotas());
    // A directory with the name of the file: its parent exists, but it cannot be opened for
    // writing. The other path fails because its folder does not exist.
    QDir(root.path()).mkpath("carpeta.csv");
    for (const QString& file : {root.filePath("no_existe/cuotas.html"), root.filePath("carpeta.csv")}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_FALSE(exportacion.exporta(FormatoExportacion::DelimitadoComas, file));
        // Only the start is compared, up to the path, leaving room for whatever detail follows.
        EXPECT_TRUE(exportacion.error().startsWith("No se puede escribir el fichero " + file)) << exportacion.error().toStdString();
    }
    // The failed export must not have removed or replaced what was there.
    EXPECT_TRUE(QFileInfo(root.filePath("carpeta.csv")).isDir());
}

TEST_F(ExportFile, ACursorGivesEveryRowAndFieldAndStaysOnItsRow)
{
    engine::Table& prof = dm1()->dataset("prof");
    add(prof, {{"CODIGO", 1}, {"NOMBRE", "LUIS"}});
    add(prof, {{"CODIGO", 2}, {"NOMBRE", "MARÍA"}, {"POBLACION", "ÁVILA"}});
    add(prof, {{"CODIGO", 3}, {"NOMBRE", "PEDRO"}});
    // Leaves the cursor on the middle row, so an export that began at the current row or ended on
    // the last would be noticed.
    ASSERT_TRUE(prof.locate("CODIGO", 2));

    const DatosExportados datos = datosDeCursor(prof, QStringLiteral("Profesores"));
    // Reading all the rows moves through the table, and the caller must find it where it was.
    EXPECT_EQ(prof.field("CODIGO").asInteger(), 2);
    // Fields that no row filled in still have their column.
    EXPECT_EQ(static_cast<int>(datos.columnas.size()), prof.fieldCount());
    ASSERT_EQ(datos.filas.size(), 3u);
    // Looks a value up by column name, without regard to case. If the column is missing, the text
    // returned matches none of the expected values, so the check fails instead of reading out of
    // range.
    const auto at = [&](int row, const QString& column) {
        for (size_t c = 0; c < datos.columnas.size(); ++c)
            if (datos.columnas[c].nombre.compare(column, Qt::CaseInsensitive) == 0)
                return datos.filas[static_cast<size_t>(row)][static_cast<qsizetype>(c)];
        return QVariant(QStringLiteral("(sin columna)"));
    };
    EXPECT_EQ(at(1, "NOMBRE").toString(), "MARÍA");
    EXPECT_EQ(at(2, "CODIGO").toInt(), 3);
}

// Shows the dialog with the small table and answers its question about the file from respuesta,
// keeping each question in preguntas.
class ExportDialog : public PrintingFixture {
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        dialogo = std::make_unique<DialogoExportacion>(cuotas());
        // Stands in for the file chooser, which would wait for a person. It reads respuesta when
        // called, so a test can set it after the dialog is shown.
        dialogo->eligeFichero = [this](QWidget*, const QString& titulo, const QString& propuesto, const QString& filtro) {
            // Keeps only the name of the proposed file, since its folder may differ from one
            // machine to another.
            preguntas << titulo + " | " + QFileInfo(propuesto).fileName() + " | " + filtro;
            return respuesta;
        };
        dialogo->show();
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture dismantles the surroundings it was created in.
        dialogo.reset();
        PrintingFixture::TearDown();
    }

    std::unique_ptr<DialogoExportacion> dialogo;
    QStringList preguntas;
    // Empty, as it starts, means that the person gave up choosing.
    QString respuesta;
};

TEST_F(ExportDialog, OffersTheSpreadsheetFirstAndWritesTheChosenFormatToTheChosenFile)
{
    EXPECT_EQ(dialogo->windowTitle(), "Exportar datos");
    EXPECT_EQ(dialogo->formatoElegido(), FormatoExportacion::HojaCalculo);
    QStringList offered;
    // The buttons come in the order they were added to the group, so this checks the order on
    // offer as well as the names.
    for (QAbstractButton* b : dialogo->formatos->buttons())
        offered << b->text();
    EXPECT_EQ(offered, (QStringList{"Hoja de cálculo (.xlsx)", "HTML (.html)", "Procesador de textos (.docx)",
                                    "Texto (.txt)", "Texto enriquecido (.rtf)", "Delimitado por comas (.csv)",
                                    "Delimitado por tabuladores (.tsv)", "DIF (.dif)", "SYLK (.slk)", "Portapapeles"}));

    // The buttons have the value of their format as id, which is how one is found without going by
    // its text.
    dialogo->formatos->button(static_cast<int>(FormatoExportacion::DelimitadoComas))->click();
    // Must be set before the click, because the click asks for the file and exports before it
    // returns.
    respuesta = root.filePath("elegido.csv");
    dialogo->exportar->click();

    // Also proves that the question was asked just once. The proposed name is the title of the
    // data with the extension of the format.
    EXPECT_EQ(preguntas, QStringList{"Exportar a Delimitado por comas | Cuotas de alumnos.csv | Delimitado por comas (*.csv)"});
    // The same bytes as the stored file, so the dialog writes with the row numbers and names left
    // on.
    EXPECT_EQ(root.readFile("elegido.csv"), golden("cuotas.csv"));
    EXPECT_EQ(dialogo->ficheroEscrito(), respuesta);
    // The bar ends at the number of rows, not at a percentage.
    EXPECT_EQ(dialogo->progreso->value(), 3);
    // The time of day and the duration vary from run to run, so only the fixed parts of the
    // message are compared.
    EXPECT_TRUE(dialogo->marcaTiempo->text().startsWith(
        "Exportación terminada el " + QDate::currentDate().toString("dd/MM/yyyy") + " a las "))
        << dialogo->marcaTiempo->text().toStdString();
    EXPECT_TRUE(dialogo->marcaTiempo->text().contains("(3 registros en ")) << dialogo->marcaTiempo->text().toStdString();
    // Finishing does not close the dialog, so another format can be exported.
    EXPECT_TRUE(dialogo->isVisible());
}

TEST_F(ExportDialog, GivingUpTheFileWritesNothing)
{
    respuesta.clear();
    // No format has been chosen, so this tries the workbook offered by default; that is why the
    // check below looks for .xlsx files.
    dialogo->exportar->click();
    EXPECT_EQ(preguntas.size(), 1);
    EXPECT_TRUE(dialogo->ficheroEscrito().isEmpty());
    // No finishing message either: giving up must not look like an export that ended well.
    EXPECT_TRUE(dialogo->marcaTiempo->text().isEmpty());
    EXPECT_TRUE(QDir(root.path()).entryList({"*.xlsx"}, QDir::Files).isEmpty());
}

TEST_F(ExportDialog, TheClipboardTakesTheRowsWithoutAskingForAFile)
{
    dialogo->eligeFormato(FormatoExportacion::Portapapeles);
    dialogo->exportar->click();
    EXPECT_TRUE(preguntas.isEmpty());
    // Only the first line is checked: with the default settings it holds the names, headed by the
    // column of row numbers.
    EXPECT_EQ(QGuiApplication::clipboard()->text().split('\n').first(), "Nº\tCodigo\tNombre\tAlta\tCuota\tHoras");
    // The fixture's message service records the notice, so no window waits for an answer. The
    // count is asserted because front() needs an element.
    ASSERT_EQ(user.service.messages().size(), 1);
    EXPECT_EQ(user.service.messages().front().text, "Los datos se han copiado al portapapeles");
}

} // namespace
