// Exporting a dataset into a new table: the DOS/Windows conversion (byte map and code pages), and
// each kind of new table read back by another reader (pxlib, python3-dbfread, openpyxl, unzip, the
// engine, the raw bytes). A failure leaves nothing new behind and an overwritten table as it was.

#include "cyrillic_desktop.h"
#include "core/code_page.h"
#include "engine/database.h"
#include "engine/dbf_file.h"
#include "engine/session.h"
#include "engine/table.h"
#include "paradox_reader.h"
#include "support/dbfread.h"
#include "support/temp_folder.h"
#include "viewer/code_page_conversion.h"
#include "viewer/paradox_format.h"
#include "viewer/table_export.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_query.h"
#include "viewer/viewer_table.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

namespace {

using viewer::Conversion;
using viewer::ConversionOptions;
using viewer::ExportFormat;
using viewer::ExportOptions;
using viewer::ExportTarget;

// Takes ints so that codes above 0x7F can be written plainly: in a list of char they would be a
// narrowing error where char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out += char(v);
    return out;
}

TEST(CodePageConversion, TheByteMapTurnsTheCyrillicLettersAndLeavesTheRest)
{
    // The DOS bytes 8F and A0 are "П" and "а", and become CF and E0. F2 and F7 become A5 and B3,
    // the "Ґ" and "і" of Windows 1251. The ASCII bytes 41 and 30 stay as they are.
    EXPECT_EQ(viewer::preciseOemToAnsi(bytes({0x8F, 0xA0, 0xF2, 0xF7, 0x41, 0x30})),
              bytes({0xCF, 0xE0, 0xA5, 0xB3, 0x41, 0x30}));
    EXPECT_EQ(viewer::preciseAnsiToOem(bytes({0xCF, 0xE0, 0xA5, 0xB3, 0x41, 0x30})),
              bytes({0x8F, 0xA0, 0xF2, 0xF7, 0x41, 0x30}));
    // 76 codes change each way, and each way undoes the other on them.
    int changed = 0;
    // Goes through all 256 codes in both directions. A code that changes must come back by the
    // opposite map, or converting a table there and back would alter its text.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        if (viewer::preciseOemToAnsi(one) != one) {
            ++changed;
            EXPECT_EQ(viewer::preciseAnsiToOem(viewer::preciseOemToAnsi(one)), one) << b;
        }
        if (viewer::preciseAnsiToOem(one) != one)
            EXPECT_EQ(viewer::preciseOemToAnsi(viewer::preciseAnsiToOem(one)), one) << b;
    }
    EXPECT_EQ(changed, 76);
}

TEST(CodePageConversion, TextMisreadInOneCodePageComesBackInTheOther)
{
    // "Привіт" in the DOS bytes of the map, read as Windows 1251 text.
    const QString misread = decodeCodePage(bytes({0x8F, 0xE0, 0xA8, 0xA2, 0xF7, 0xE2}), 1251);
    struct Case {
        Conversion direction;
        bool precise;
        QString text;
        QString expected;
    };
    // Converted text stays a QString: after AnsiToOem it holds the characters that the DOS bytes
    // show when read as 1251. That is why the misread text is the expected result in one direction
    // and the input in the other.
    const Case cases[] = {
        {Conversion::OemToAnsi, true, misread, QString::fromUtf8("Привіт")},
        {Conversion::AnsiToOem, true, QString::fromUtf8("Привіт"), misread},
        // Through the code pages 866 and 1251: the DOS byte F7 is "ў" there.
        {Conversion::OemToAnsi, false, misread, QString::fromUtf8("Привўт")},
        {Conversion::AnsiToOem, false, QString::fromUtf8("Привет 10"),
         decodeCodePage(*encodeCodePage(QString::fromUtf8("Привет 10"), 866), 1251)},
        {Conversion::None, false, misread, misread},
    };
    for (const Case& c : cases) {
        ConversionOptions options;
        options.direction = c.direction;
        options.precise = c.precise;
        // A refused conversion gives no value and shows here as "(none)", so it cannot pass for an
        // empty text.
        EXPECT_EQ(viewer::convertText(c.text, options).value_or("(none)"), c.expected) << c.text.toStdString();
    }
    ConversionOptions options;
    options.direction = Conversion::AnsiToOem;
    QString bad;
    // Neither "ñ" nor "Ω" exists in page 866. The whole text is refused and the third argument
    // receives what could not be converted.
    EXPECT_FALSE(viewer::convertText(QString::fromUtf8("añoΩ"), options, &bad));
    EXPECT_FALSE(bad.isEmpty());
}

// The raw map lets an unknown byte through unchanged, but convertText() must refuse it, since the
// byte would show as some other character in the new code page.
TEST(CodePageConversion, TheByteMapRefusesAByteItHasNoLetterFor)
{
    struct Case {
        Conversion direction;
        QString text;
        QString bad;
    };
    // DOS box drawing (C4, B3) read as Windows text; «, № and — have no DOS byte in the map.
    const Case cases[] = {
        {Conversion::OemToAnsi, "a" + decodeCodePage(bytes({0xC4}), 1251), decodeCodePage(bytes({0xC4}), 1251)},
        {Conversion::OemToAnsi, decodeCodePage(bytes({0x8F, 0xB3}), 1251), decodeCodePage(bytes({0xB3}), 1251)},
        {Conversion::AnsiToOem, QString::fromUtf8("Привіт «x»"), QString::fromUtf8("«")},
        {Conversion::AnsiToOem, QString::fromUtf8("№ 5"), QString::fromUtf8("№")},
        {Conversion::AnsiToOem, QString::fromUtf8("a — b"), QString::fromUtf8("—")},
    };
    for (const Case& c : cases) {
        ConversionOptions options;
        options.direction = c.direction;
        options.precise = true;
        QString bad;
        EXPECT_EQ(viewer::convertText(c.text, options, &bad), std::nullopt) << c.text.toStdString();
        EXPECT_EQ(bad, c.bad) << c.text.toStdString();
    }
}

// The tests reach these fields by position, with Notes at 2, Amount at 3 and Day at 4, so a new
// field belongs at the end. Id is first because it is the key.
const QVector<viewer::ParadoxFormat::Field> kOrderFields = {
    {"Id", pxfLong, 4, 0}, {"Name", pxfAlpha, 20, 0}, {"Notes", pxfMemoBLOb, 20, 0},
    {"Amount", pxfCurrency, 8, 0}, {"Day", pxfDate, 4, 0},
};

// Each test starts with a source folder of small tables, open in the viewer, and an empty target
// folder. An export runs in two steps: exportSourceOf() takes fields and records out of the
// dataset, and exportTable() writes them in the chosen format. The result is then read by
// something other than the code that wrote it.
class TableExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(source());
        QDir().mkpath(target());
        // The second record has neither memo nor date, so each format also has to show how it
        // stores a missing value.
        viewer::writeParadoxTable(inSource("orders.db"), inSource("orders.MB"), inSource("orders.PX"), kOrderFields, 1, 866,
                                  {{qlonglong(1), QString::fromUtf8("Олена"), QString::fromUtf8("Перша"), 12.5, QDate(2024, 3, 1)},
                                   {qlonglong(2), QString("Ana"), QVariant(), 7.25, QVariant()}});
        // No memo and no key, so an export of it must make a single file.
        viewer::writeParadoxTable(inSource("empty.db"), {}, {}, {{"Id", pxfLong, 4, 0}}, 0, 866, {});
        // DOS bytes of "Привіт" in a text file read as Windows text.
        m_temp.writeFile("source/dos.txt", "Name\r\n" + bytes({0x8F, 0xE0, 0xA8, 0xA2, 0xF7, 0xE2}) + "\r\n");
        m_database = viewer::ViewerDatabase::open(m_session, source(), kCyrillicDesktop);
    }

    QString source() const { return m_temp.filePath("source"); }
    QString target() const { return m_temp.filePath("target"); }
    QString inSource(const QString& name) const { return QDir(source()).filePath(name); }
    QString inTarget(const QString& name) const { return QDir(target()).filePath(name); }
    // Folders and hidden files are listed too, so that a temporary file left by an export shows up
    // in the comparison.
    QStringList targetFiles() const
    {
        return QDir(target()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The table and its structure both end with this call, so the source returned has to stand on
    // its own without them.
    viewer::ExportSource read(const QString& table)
    {
        auto opened = m_database->openTable(table);
        opened->open();
        const viewer::TableStructure structure = opened->structure();
        return viewer::exportSourceOf(*opened, &structure);
    }

    // Errors of the export pass through to the caller, which the test of the failed move relies
    // on.
    void exportTo(const QString& table, ExportFormat format, const QString& file, ExportOptions options = {})
    {
        ExportTarget target;
        target.format = format;
        target.file = inTarget(file);
        viewer::exportTable(read(table), target, options);
    }

    // The workbook as openpyxl reads it: {"sheets": n, "rows": the first sheet's rows}, dates and
    // times in ISO text; nothing when no python3 here has openpyxl.
    static std::optional<QJsonDocument> readWorkbook(const QString& path)
    {
        QProcess python;
        for (const QString candidate : {"/usr/bin/python3", "python3"}) {
            python.start(candidate, {"-c", R"(
import datetime, json, sys
try:
    import openpyxl
except ImportError:
    sys.exit(3)
ws = openpyxl.load_workbook(sys.argv[1]).worksheets
cell = lambda v: v.isoformat() if isinstance(v, (datetime.time, datetime.datetime)) else v
print(json.dumps({'sheets': len(ws), 'rows': [[cell(v) for v in r] for r in ws[0].iter_rows(values_only=True)]}))
)", path});
            EXPECT_TRUE(python.waitForFinished(60000));
            // The script ends with 3 when openpyxl cannot be imported, and then the next
            // interpreter gets its turn. Any other normal end settles the matter, even a failure,
            // which is reported below.
            if (python.exitStatus() == QProcess::NormalExit && python.exitCode() != 3)
                break;
        }
        // Still 3 after the last candidate: the caller gets no value and skips its checks.
        if (python.exitCode() == 3)
            return std::nullopt;
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(python.readAllStandardOutput());
    }

    // Declared first and so destroyed last, after the database and the session that have files in
    // it.
    TempFolder m_temp;
    engine::Session m_session{m_temp.filePath("motor.ini")};
    std::unique_ptr<viewer::ViewerDatabase> m_database;
};

TEST_F(TableExportTest, TheDatasetIsReadWithItsFileTypesAndIsBackOnItsRecord)
{
    auto orders = m_database->openTable("orders.db");
    orders->open();
    // Moves off the first record, so that the check of recNo() below tells a restored position
    // from one left at the start.
    orders->last();
    const viewer::TableStructure structure = orders->structure();
    const viewer::ExportSource read = viewer::exportSourceOf(*orders, &structure);
    // Reading the rows walks the whole dataset. A grid standing on it must not jump because of an
    // export.
    EXPECT_EQ(orders->recNo(), 2);
    ASSERT_EQ(read.fields.size(), 5);
    // The type names come from the structure of the file, which is why it is passed along with the
    // dataset.
    EXPECT_EQ(read.fields[2].typeName, "Memo");
    EXPECT_EQ(read.fields[3].typeName, "Currency");
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0][4], QVariant(QDate(2024, 3, 1)));
    // The one index is the primary key.
    EXPECT_EQ(read.indexes.size(), 1);
}

TEST_F(TableExportTest, AParadoxExportIsReadBackByPxlibWithItsKey)
{
    ExportOptions options;
    options.copyIndexes = true;
    exportTo("orders.db", ExportFormat::Paradox, "orders1.db", options);
    const ParadoxDump dump = dumpParadox(inTarget("orders1.db"));
    ASSERT_TRUE(dump.opened);
    // The source table was written in 866, so its text has been encoded anew and not copied byte
    // by byte.
    EXPECT_EQ(dump.codePage, 1251);
    EXPECT_EQ(dump.primaryKeyFields, 1);
    EXPECT_EQ(dump.fieldNames, QStringList({"Id", "Name", "Notes", "Amount", "Day"}));
    ASSERT_EQ(dump.records.size(), 2u);
    EXPECT_EQ(dump.records[0][0].toLongLong(), 1);
    EXPECT_EQ(dump.records[0][1].toByteArray(), *encodeCodePage(QString::fromUtf8("Олена"), 1251));
    // Amount of the second record: it must not shift although the memo before it is empty.
    EXPECT_DOUBLE_EQ(dump.records[1][3].toDouble(), 7.25);
    EXPECT_TRUE(primaryIndexFits(inTarget("orders1.db"), inTarget("orders1.PX")));
    // The viewer reads the memo back too.
    auto db = viewer::ViewerDatabase::open(m_session, target(), kCyrillicDesktop);
    auto copy = db->openTable("orders1.db");
    copy->open();
    // The memo text lies in the .MB file, so this also shows that the table points to the right
    // place there.
    EXPECT_EQ(copy->field("Notes").asString(), QString::fromUtf8("Перша"));
    EXPECT_EQ(copy->field("Day").asDate(), QDate(2024, 3, 1));
}

TEST_F(TableExportTest, OemToAnsiIntoDbaseIsReadByDbfread)
{
    // Also brings in the python that readWithDbfread() takes below.
    REQUIRE_DBFREAD(python);
    // The DOS byte F7 tells the two ways apart: the byte map makes "і" of it, while page 866 has
    // "ў" there.
    for (const bool precise : {true, false}) {
        ExportOptions options;
        options.conversion.direction = Conversion::OemToAnsi;
        options.conversion.precise = precise;
        const QString file = precise ? "precise.dbf" : "system.dbf";
        exportTo("dos.txt", ExportFormat::Dbase, file, options);
        const QJsonObject read = readWithDbfread(python, inTarget(file));
        // dbfread is given no encoding and takes it from the language byte, so the new table must
        // name its page.
        EXPECT_EQ(read["encoding"].toString(), "cp1251");
        EXPECT_EQ(read["records"].toArray().at(0).toArray().at(0).toString(),
                  QString::fromUtf8(precise ? "Привіт" : "Привўт"));
    }
}

TEST_F(TableExportTest, DbaseKeepsTypedValues)
{
    REQUIRE_DBFREAD(python);
    exportTo("orders.db", ExportFormat::Dbase, "orders.dbf");
    const QJsonObject read = readWithDbfread(python, inTarget("orders.dbf"));
    const QJsonArray fields = read["fields"].toArray();
    ASSERT_EQ(fields.size(), 5);
    // Each field is listed as name, type, length and decimals, so index 1 is the type letter. M
    // and D mean that memo and date did not turn into plain text.
    EXPECT_EQ(fields[2].toArray()[1].toString(), "M");
    EXPECT_EQ(fields[4].toArray()[1].toString(), "D");
    const QJsonArray first = read["records"].toArray().at(0).toArray();
    EXPECT_EQ(first[0].toInt(), 1);
    EXPECT_EQ(first[1].toString(), QString::fromUtf8("Олена"));
    EXPECT_EQ(first[2].toString(), QString::fromUtf8("Перша"));
    EXPECT_DOUBLE_EQ(first[3].toDouble(), 12.5);
    EXPECT_EQ(first[4].toString(), "2024-03-01");
}

TEST_F(TableExportTest, AsciiKeepsTypesInItsSchemaFile)
{
    exportTo("orders.db", ExportFormat::Ascii, "orders.txt");
    const QByteArray text = m_temp.readFile("target/orders.txt");
    // There is no heading line. In the second record the missing memo leaves two commas together
    // and the missing date leaves a comma at the end, so both still hold five fields.
    EXPECT_EQ(text, "1," + *encodeCodePage(QString::fromUtf8("Олена"), 1251) + "," +
                        *encodeCodePage(QString::fromUtf8("Перша"), 1251) + ",12.5,2024-03-01\r\n2,Ana,,7.25,\r\n")
        << text.toStdString();
    const QByteArray schema = m_temp.readFile("target/orders.sch");
    // Names and types are kept here because the text file has neither.
    EXPECT_TRUE(schema.contains("Field1=Id,LONG,")) << schema.toStdString();
    EXPECT_TRUE(schema.contains("Field5=Day,DATE,")) << schema.toStdString();
    auto db = viewer::ViewerDatabase::open(m_session, target(), kCyrillicDesktop);
    auto copy = db->openTable("orders.txt");
    copy->open();
    // Read through the schema, Day is a date again and not the text "2024-03-01".
    EXPECT_EQ(copy->field("Day").asDate(), QDate(2024, 3, 1));
    EXPECT_EQ(copy->field("Name").asString(), QString::fromUtf8("Олена"));
}

TEST_F(TableExportTest, AnUnencodableCharacterIsRefusedNamingFieldAndRecordAndMakesNoFile)
{
    // An engine table holds any character.
    {
        // The block closes this database before the viewer opens the same folder.
        auto engineDb = engine::Database::openFolder(m_temp.filePath("engine"));
        engineDb->createTable({"people", {{"Name", engine::FieldKind::Alpha, 20}}, {}, {}});
        engine::Table people(*engineDb, "people");
        people.open();
        for (const char* name : {"Ana", "Ωmega"}) {
            people.append();
            people.field("Name").setValue(QString::fromUtf8(name));
            people.post();
        }
    }
    auto engineView = viewer::ViewerDatabase::open(m_session, m_temp.filePath("engine"));
    auto people = engineView->openTable("people");
    people->open();
    // No structure is passed, so the export has to manage with what the dataset itself tells.
    const viewer::ExportSource read = viewer::exportSourceOf(*people, nullptr);
    // An old file under the name that the dBase export will use, to show that a refused export
    // does not touch it.
    m_temp.writeFile("target/people.dbf", "old bytes");
    for (const auto& [format, file] : {std::pair{ExportFormat::Paradox, "people.db"}, std::pair{ExportFormat::Dbase, "people.dbf"},
                                       std::pair{ExportFormat::Ascii, "people.txt"}}) {
        ExportTarget target;
        target.format = format;
        target.file = inTarget(file);
        try {
            // Must throw. If it returns, the next line records the failure, since a missing
            // exception would otherwise go unnoticed.
            viewer::exportTable(read, target, {});
            ADD_FAILURE() << file << " was written";
        } catch (const viewer::ViewerError& error) {
            EXPECT_EQ(error.viewerCode(), viewer::ViewerErrorCode::CodePage);
            // Records are counted from 1 here: "Ana" is the first and "Ωmega" the second. The
            // message has to lead the user to the exact value.
            EXPECT_EQ(error.error().message, QString::fromUtf8("The character \"Ω\" of field Name in record 2 has no place in "
                                                         "the new table's code page."));
        }
        // Checked after every format, so that a file left by one is not blamed on the next.
        EXPECT_EQ(targetFiles(), QStringList{"people.dbf"}) << file;
    }
    EXPECT_EQ(m_temp.readFile("target/people.dbf"), "old bytes");
}

TEST_F(TableExportTest, ACharacterTheByteMapCannotConvertIsRefusedAndMakesNoFile)
{
    // Built by hand, without a dataset: fields and kinds run side by side, and each row has one
    // value for each field.
    viewer::ExportSource read;
    read.fields = {{"Name", "String", 20, false}};
    read.kinds = {engine::FieldKind::Alpha};
    // The first name converts and the second does not, so the failure comes after a good record
    // has already been through.
    read.rows = {{QString::fromUtf8("Олена")}, {QString::fromUtf8("№ 5")}};
    ExportOptions options;
    options.conversion.direction = Conversion::AnsiToOem;
    options.conversion.precise = true;
    ExportTarget target;
    target.format = ExportFormat::Dbase;
    target.file = inTarget("names.dbf");
    try {
        viewer::exportTable(read, target, options);
        ADD_FAILURE() << "names.dbf was written";
    } catch (const viewer::ViewerError& error) {
        // The conversion fails here before any encoding into the table's page, yet the user gets
        // the same message as for that case.
        EXPECT_EQ(error.error().message, QString::fromUtf8("The character \"№\" of field Name in record 2 has no place in "
                                                     "the new table's code page."));
    }
    EXPECT_TRUE(targetFiles().isEmpty());
}

TEST_F(TableExportTest, TheWorkbookPassesUnzipAndOpenpyxlReadsNumbersDatesAndText)
{
    exportTo("orders.db", ExportFormat::Xlsx, "orders.xlsx");
    QProcess unzip;
    // With -t unzip unpacks every entry and compares its checksum without writing anything, so a
    // damaged archive gives a nonzero exit code.
    unzip.start("unzip", {"-t", inTarget("orders.xlsx")});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();

    const std::optional<QJsonDocument> read = readWorkbook(inTarget("orders.xlsx"));
    if (!read)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(read->object()["sheets"].toInt(), 1);
    const QJsonArray rows = read->object()["rows"].toArray();
    // The heading row and two records.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray(), QJsonArray({"Id", "Name", "Notes", "Amount", "Day"}));
    const QJsonArray first = rows[1].toArray();
    // JSON keeps number and text apart, so an Id stored as a text cell would fail here.
    EXPECT_TRUE(first[0].isDouble());
    EXPECT_EQ(first[0].toInt(), 1);
    EXPECT_EQ(first[1].toString(), QString::fromUtf8("Олена"));
    EXPECT_DOUBLE_EQ(first[3].toDouble(), 12.5);
    // openpyxl gives a date cell as a date with a time, hence the midnight. A date written as text
    // would come back without it.
    EXPECT_EQ(first[4].toString(), "2024-03-01T00:00:00");
    // A missing date must be an empty cell, not a zero that would show as some early day.
    EXPECT_TRUE(rows[2].toArray()[4].isNull());
}

// A time keeps its seconds and a logical is a boolean cell: openpyxl reads them as such.
TEST_F(TableExportTest, AWorkbookKeepsTimesWithTheirSecondsAndLogicalsAsBooleans)
{
    viewer::writeParadoxTable(inSource("turnos.db"), {}, {}, {{"Hora", pxfTime, 4, 0}, {"Activo", pxfLogical, 1, 0}}, 0,
                              866, {{QTime(13, 45, 30), true}, {QTime(8, 0, 5), false}});
    // Opened anew now that the table is in the folder.
    m_database = viewer::ViewerDatabase::open(m_session, source(), kCyrillicDesktop);
    exportTo("turnos.db", ExportFormat::Xlsx, "turnos.xlsx");
    const std::optional<QJsonDocument> read = readWorkbook(inTarget("turnos.xlsx"));
    if (!read)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    // The seconds differ from zero in both times, so a format cut to hours and minutes would show.
    // A logical stored as 1 or 0 would not equal true or false.
    EXPECT_EQ(read->object()["rows"].toArray(), QJsonArray({QJsonArray({"Hora", "Activo"}), QJsonArray({"13:45:30", true}),
                                                         QJsonArray({"08:00:05", false})}));
}

// A dBase number keeps its width and decimals in a new dBase table.
TEST_F(TableExportTest, ADbaseNumberKeepsItsWidthAndDecimalsInANewDbaseTable)
{
    REQUIRE_DBFREAD(python);
    // Width 10 with 2 decimals and width 4 with none, so that a default width in the copy would
    // not match both by chance.
    engine::createDbaseFile(inSource("cuentas.dbf"), {{"IMPORTE", 'N', 10, 2, 0}, {"UNIDADES", 'N', 4, 0, 0}},
                            quint8(engine::DbfCodePage::Windows1252), QDate(2024, 1, 1));
    // The temporary closes the file at the end of this statement, before the viewer opens it.
    engine::DbfFile(inSource("cuentas.dbf")).append({12.5, qlonglong(3)});
    m_database = viewer::ViewerDatabase::open(m_session, source(), kCyrillicDesktop);
    exportTo("cuentas.dbf", ExportFormat::Dbase, "copia.dbf");
    const QJsonObject read = readWithDbfread(python, inTarget("copia.dbf"));
    // Both the width and the decimals must come from the source field: the value 12.5 alone would
    // call for less than 10 and 2.
    EXPECT_EQ(read["fields"].toArray(), QJsonArray({QJsonArray({"IMPORTE", "N", 10, 2}), QJsonArray({"UNIDADES", "N", 4, 0})}));
    EXPECT_DOUBLE_EQ(read["records"].toArray().at(0).toArray().at(0).toDouble(), 12.5);
}

TEST_F(TableExportTest, AnEmptySourceMakesAnEmptyTable)
{
    exportTo("empty.db", ExportFormat::Paradox, "x.db");
    const ParadoxDump dump = dumpParadox(inTarget("x.db"));
    ASSERT_TRUE(dump.opened);
    EXPECT_EQ(dump.fieldNames, QStringList{"Id"});
    EXPECT_TRUE(dump.records.empty());
    // Neither a memo nor a key file, since the source has no use for them.
    EXPECT_EQ(targetFiles(), QStringList{"x.db"});
}

TEST_F(TableExportTest, OverwritingATableReplacesItsCompanions)
{
    ExportOptions keyed;
    keyed.copyIndexes = true;
    exportTo("orders.db", ExportFormat::Paradox, "orders1.db", keyed);
    // The first export makes all three files, which gives the second one something to clear away.
    EXPECT_EQ(targetFiles(), QStringList({"orders1.MB", "orders1.PX", "orders1.db"}));
    // The new table has no memo and no key. An old .MB or .PX left beside it would belong to a
    // table that no longer exists.
    exportTo("empty.db", ExportFormat::Paradox, "orders1.db");
    EXPECT_EQ(targetFiles(), QStringList{"orders1.db"});
}

TEST_F(TableExportTest, AFailedMoveIntoPlaceLeavesTheOldTableAsItWas)
{
    m_temp.writeFile("target/orders1.db", "old table");
    m_temp.writeFile("target/orders1.MB", "old memos");
    // The new key file cannot take its name: a folder stands there.
    ASSERT_TRUE(QDir(target()).mkdir("orders1.PX"));
    ExportOptions keyed;
    keyed.copyIndexes = true;
    // By the time the key file fails to take its name, other files may already have moved into
    // place, so the export must be able to put the old ones back.
    EXPECT_THROW(exportTo("orders.db", ExportFormat::Paradox, "orders1.db", keyed), viewer::ViewerError);
    // The same three names as before, where orders1.PX is the folder. A temporary file or a saved
    // copy of the old table would show up as a fourth.
    EXPECT_EQ(targetFiles(), QStringList({"orders1.MB", "orders1.PX", "orders1.db"}));
    EXPECT_EQ(m_temp.readFile("target/orders1.db"), "old table");
    EXPECT_EQ(m_temp.readFile("target/orders1.MB"), "old memos");
}

TEST_F(TableExportTest, AnEngineDatabaseGetsTheTableWithItsKeyAndRecords)
{
    auto engineDb = engine::Database::openFolder(m_temp.filePath("engine"));
    ExportTarget target;
    target.format = ExportFormat::EngineDatabase;
    // A plain pointer: engineDb keeps the ownership and has to stay alive through both exports.
    target.database = engineDb.get();
    target.tableName = "Orders";
    ExportOptions options;
    options.copyIndexes = true;
    viewer::exportTable(read("orders.db"), target, options);
    // The key arrives because copyIndexes is set, and the failure below depends on it.
    EXPECT_EQ(engineDb->tableDef("Orders").primaryKey, QStringList{"Id"});
    engine::Table copy(*engineDb, "Orders");
    copy.open();
    EXPECT_EQ(copy.recordCount(), 2);
    EXPECT_EQ(copy.field("Name").asString(), QString::fromUtf8("Олена"));
    EXPECT_DOUBLE_EQ(copy.field("Amount").asFloat(), 12.5);

    // A failure half-way leaves no table.
    target.tableName = "Broken";
    viewer::ExportSource duplicated = read("orders.db");
    // Repeats the record with Id 1 at the end, so two good records go in before the third breaks
    // the key.
    duplicated.rows.push_back(duplicated.rows.front());
    EXPECT_THROW(viewer::exportTable(duplicated, target, options), engine::DbError);
    // The table had been created and partly filled by then, so it has to be removed again and not
    // left with two records.
    EXPECT_FALSE(engineDb->hasTable("Broken"));
}

} // namespace

TEST_F(TableExportTest, AQueryColumnOfNoDeclaredWidthTakesItsLongestValue)
{
    viewer::ViewerQuery query(m_database->engineDatabase());
    // Label is an expression, so the database declares no width for it, while Paradox and dBase
    // both need one for a text field.
    ASSERT_TRUE(m_database->runStatement(query, "SELECT Id, 'No ' || Id AS Label FROM orders"));
    // With no structure to ask, the width comes from the values: "No 1" and "No 2" both take four
    // characters.
    const viewer::ExportSource read = viewer::exportSourceOf(query, nullptr);
    for (const auto& [format, file] : {std::pair{ExportFormat::Paradox, "labels.db"}, std::pair{ExportFormat::Dbase, "labels.dbf"}}) {
        ExportTarget target;
        target.format = format;
        target.file = inTarget(file);
        EXPECT_NO_THROW(viewer::exportTable(read, target, {})) << file;
    }
    const ParadoxDump dump = dumpParadox(inTarget("labels.db"));
    ASSERT_EQ(dump.records.size(), 2u);
    // The whole text, so the field was made wide enough for it.
    EXPECT_EQ(dump.records[1][1].toByteArray(), "No 2");
}
