// The viewer on a Western desktop with its settings as a first run leaves them: Spanish tables
// read, take an edit and go through every export, and the text of a file that names no code page
// reads in the desktop's DOS code page.

#include "engine/dbf_file.h"
#include "engine/session.h"
#include "paradox_reader.h"
#include "support/dbfread.h"
#include "support/temp_folder.h"
#include "viewer/code_pages.h"
#include "viewer/paradox_format.h"
#include "viewer/table_export.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_settings.h"
#include "viewer/viewer_table.h"

#include "core/code_page.h"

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

// The euro sign is the byte 0x80 in Windows 1252 and has no place in DOS page 850, so this text
// comes back whole only where 1252 is used on both sides. Its 21 characters take 21 bytes and fit
// the 30-byte NOMBRE field.
const QString kSpanish = QString::fromUtf8("Año señor €uro Müller");

class SpanishDesktop : public testing::Test {
protected:
    // The folders must exist before dbase() writes into one and the exports into the other.
    void SetUp() override {
        QDir().mkpath(folder());
        QDir().mkpath(target());
        // A first run on a Spanish desktop: the settings it reads.
        const ViewerSettings settings = ViewerSettings::read(QString(), QLocale(QLocale::Spanish, QLocale::Spain));
        // Both pages go in, DOS first: a file without a language byte is read in the first, as the
        // first test shows with 850.
        options = {settings.oemCodePage, settings.ansiCodePage};
        exportOptions.conversion.oemCodePage = settings.oemCodePage;
        exportOptions.conversion.ansiCodePage = settings.ansiCodePage;
        // New tables are written in the Windows page, which is why the copies below are all
        // decoded as 1252.
        exportOptions.codePage = settings.ansiCodePage;
    }

    QString folder() const { return temp.filePath("datos"); }
    QString target() const { return temp.filePath("copias"); }
    QString inFolder(const QString& name) const { return QDir(folder()).filePath(name); }
    QString inTarget(const QString& name) const { return QDir(target()).filePath(name); }

    // A dBase file of two text fields with the language byte given, its text in `codePage`.
    void dbase(const QString& name, quint8 languageByte, int codePage, const QStringList& rows) {
        engine::createDbaseFile(inFolder(name), {{"NOMBRE", 'C', 30, 0, 0}, {"CIUDAD", 'C', 20, 0, 0}}, languageByte,
                                QDate(2024, 1, 1));
        engine::DbfFile file(inFolder(name));
        // Set before the rows are appended, because append() encodes the text. With a language
        // byte of 0 nothing in the file itself says which page that is.
        file.setUnmarkedCodePage(codePage);
        // CIUDAD starts empty in every row, so a city found later can come only from a test's own
        // edit.
        for (const QString& row : rows)
            file.append({row, QString()});
    }

    QJsonObject readDbase(const QString& path, const QString& encoding) {
        QProcess p;
        // The path travels as an argument and needs no quoting inside the script. Strict decoding
        // makes a byte without a character an error: 0x81, the "ü" of page 850, has none in
        // Python's cp1252, so DOS text in a Windows table ends the script instead of reading as
        // something else.
        p.start(python, {"-c", QStringLiteral(R"(
import json, sys
from dbfread import DBF
t = DBF(sys.argv[1], encoding='%1', char_decode_errors='strict')
print(json.dumps({'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
                  'records': [list(r.values()) for r in t.records]}))
)").arg(encoding), path});
        // A failed run does not stop the test here. The object returned is then empty, and the
        // caller's comparison fails as well.
        EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    // Members are destroyed in reverse order, so the session is gone before its folder is removed.
    TempFolder temp;
    engine::Session session{QString()};
    viewer::OpenOptions options;
    viewer::ExportOptions exportOptions;
    const QString python = pythonWithDbfread();
};

// LibreOffice writes dBase files without a language byte: a DOS table whose 0x81 is "ü" in 850.
TEST_F(SpanishDesktop, ADbaseFileThatNamesNoCodePageReadsInTheDesktopsDosPageAndTakesAnEdit) {
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with dbfread is not installed";
    dbase("socios.dbf", 0, 850, {QString::fromUtf8("Müller"), QString::fromUtf8("Peña")});
    // Checks the raw byte first: Windows 1252 would have stored 0xFC, and the reading below would
    // then prove nothing about the DOS page.
    EXPECT_TRUE(temp.readFile("datos/socios.dbf").contains("M\x81ller"));

    auto db = viewer::ViewerDatabase::open(session, folder(), options);
    auto table = db->openTable("socios.dbf");
    table->open();
    EXPECT_EQ(table->field("NOMBRE").asString(), QString::fromUtf8("Müller"));
    table->edit();
    table->field("CIUDAD").setValue(QString::fromUtf8("Córdoba"));
    table->post();
    // The table is released before the database that opened it, and both before another process
    // reads the file.
    table.reset();
    db.reset();

    // "ó" is 0xA2 in page 850 and 0xF3 in 1252. An edit written in the wrong page would read here
    // as "C¾rdoba".
    const QJsonObject read = readDbase(inFolder("socios.dbf"), "cp850");
    EXPECT_EQ(read["records"].toArray().at(0).toArray(),
              QJsonArray({QString::fromUtf8("Müller"), QString::fromUtf8("Córdoba")}));
    EXPECT_EQ(read["records"].toArray().at(1).toArray().at(0).toString(), QString::fromUtf8("Peña"));
}

TEST_F(SpanishDesktop, ASpanishTableTakesAnEditAndGoesThroughEveryExport) {
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with dbfread is not installed";
    // Here the language byte names the page, so the DOS page in the options must not be applied:
    // with 850 the euro's 0x80 would read as "Ç".
    dbase("clientes.dbf", quint8(engine::DbfCodePage::Windows1252), 1252, {kSpanish});
    auto db = viewer::ViewerDatabase::open(session, folder(), options);
    auto table = db->openTable("clientes.dbf");
    table->open();
    ASSERT_EQ(table->field("NOMBRE").asString(), kSpanish);
    table->edit();
    table->field("CIUDAD").setValue(QString::fromUtf8("Logroño"));
    table->post();
    // The table is still open, so post() itself has to bring the change to the file.
    EXPECT_EQ(readDbase(inFolder("clientes.dbf"), "cp1252")["records"].toArray().at(0).toArray(),
              QJsonArray({kSpanish, QString::fromUtf8("Logroño")}));

    const viewer::TableStructure structure = table->structure();
    // Reads the table afresh for each format, so every copy must carry the posted city too.
    const auto exported = [&](viewer::ExportFormat format, const QString& file) {
        viewer::ExportTarget to;
        to.format = format;
        to.file = inTarget(file);
        viewer::exportTable(viewer::exportSourceOf(*table, &structure), to, exportOptions);
    };
    exported(viewer::ExportFormat::Dbase, "copia.dbf");
    EXPECT_EQ(readDbase(inTarget("copia.dbf"), "cp1252")["records"].toArray().at(0).toArray(),
              QJsonArray({kSpanish, QString::fromUtf8("Logroño")}));
    exported(viewer::ExportFormat::Paradox, "copia.db");
    const ParadoxDump paradox = dumpParadox(inTarget("copia.db"));
    // Stops here if pxlib cannot open the copy, because the lines below index into its records.
    ASSERT_TRUE(paradox.opened);
    EXPECT_EQ(paradox.codePage, 1252);
    // The dump gives the stored bytes, not text, so the test decodes them itself in the page that
    // the header names.
    EXPECT_EQ(decodeCodePage(paradox.records.at(0).at(0).toByteArray(), 1252), kSpanish);
    exported(viewer::ExportFormat::Ascii, "copia.txt");
    const QString text = decodeCodePage(temp.readFile("copias/copia.txt"), 1252);
    EXPECT_TRUE(text.contains(kSpanish) && text.contains(QString::fromUtf8("Logroño"))) << text.toStdString();
    exported(viewer::ExportFormat::Xlsx, "copia.xlsx");
    EXPECT_TRUE(QFileInfo(inTarget("copia.xlsx")).size() > 0);
}

} // namespace
