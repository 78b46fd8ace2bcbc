// dBase tables through the engine's cursor: rows written with engine::Table land in a real dBase
// III file that another reader (python3-dbfread) reads back; order, searches, ranges, edits and
// deletes work on the records in memory.

#include "engine/dbf_file.h"
#include "engine/dbf_table_storage.h"
#include "engine_fixture.h"
#include "support/dbfread.h"
#include "support/locale_espanol.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <optional>
#include <string>

namespace {

using engine::DbfTableStorage;
using engine::KeyPart;
using engine::RowTest;
using engine::TableDef;
using engine::ViewSpec;
using enginetest::DbError;
using enginetest::ErrorCode;
using enginetest::FieldKind;
using enginetest::walk;
using enginetest::walkBack;

// QJsonDocument takes an array or an object at its top level, so the value is wrapped in an array
// first. A plain string or a null can then be printed too, with one extra pair of brackets around
// it in the failure message.
std::string json(const QJsonValue &value) {
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

// XDIARIO: COD N(11), NOMBRE C(20), CIUDAD C(15), IMPORTE N(15,2), TASA N(15,4), FECHA D, PAGADO L.
TableDef diarioDef() {
    // Sizes are given for the text fields alone. The widths of the others are chosen by
    // createDbaseFile from the kind: LongInt becomes N(11,0), Money N(15,2) and Number N(15,4). It
    // also writes the names in capitals.
    TableDef def;
    def.name = "XDIARIO";
    def.fields = {{"Cod", FieldKind::LongInt, 0},  {"Nombre", FieldKind::Alpha, 20}, {"Ciudad", FieldKind::Alpha, 15},
                  {"Importe", FieldKind::Money, 0}, {"Tasa", FieldKind::Number, 0},   {"Fecha", FieldKind::Date, 0},
                  {"Pagado", FieldKind::Logical, 0}};
    return def;
}

const QStringList kFieldNames = {"COD", "NOMBRE", "CIUDAD", "IMPORTE", "TASA", "FECHA", "PAGADO"};

// The rows in file order. In Spanish order the names are Álvarez, Muñoz, Penalva, Peña.
const std::vector<engine::Record> &diarioRows() {
    // The order matters to the tests: these become records 1 to 4 with codes 30, 10, 40 and 20,
    // sorted neither by code nor by name, so record order can't pass for key order. Code 40
    // carries the nulls, while the 0.0 of code 20 is a real value and not a null.
    static const std::vector<engine::Record> rows = {
        {qlonglong(30), "Peña", "Ávila", 12.5, 0.21, QDate(2024, 2, 29), true},
        {qlonglong(10), "Álvarez", "Cáceres", 1234.56, 1.5, QDate(2023, 12, 1), false},
        {qlonglong(40), "Penalva", QVariant(), -7.25, QVariant(), QVariant(), QVariant()},
        {qlonglong(20), "Muñoz", "León", 0.0, 3.1416, QDate(2024, 1, 15), true},
    };
    return rows;
}

// A row as dbfread gives it: blank text as "", dates as ISO text.
QJsonArray asDbfread(const engine::Record &row) {
    // Columns 1 and 2 are NOMBRE and CIUDAD, the text columns of XDIARIO. A null there comes back
    // as an empty string and elsewhere as a JSON null, so this conversion fits rows of that layout
    // and no other.
    QJsonArray out;
    for (int i = 0; i < row.size(); ++i) {
        const QVariant &v = row[i];
        if (v.isNull())
            out << (i == 1 || i == 2 ? QJsonValue("") : QJsonValue());
        else if (v.typeId() == QMetaType::QDate)
            out << v.toDate().toString(Qt::ISODate);
        else
            out << QJsonValue::fromVariant(v);
    }
    return out;
}

// Each test starts with an empty XDIARIO.DBF and calls fill() if it needs the four sample rows.
// The engine's cursors, the storage, DbfFile and dbfread then all work on that same file, by name
// or through path().
class DbfTableTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        REQUIRE_LOCALE_ESPANOL(m_espanol);
        engine::createDbaseFile(path(), diarioDef());
    }

    QString path() const { return m_folder.filePath("XDIARIO.DBF"); }

    // The sample rows, appended through a cursor.
    void fill() {
        // The cursor is local, so it is gone when fill() returns and later readers start from the
        // file. Each row is posted on its own, and the order of the posts decides the record
        // numbers that other tests count on.
        engine::Table table(db(), "XDIARIO.DBF");
        table.open();
        for (const engine::Record &row : diarioRows()) {
            table.append();
            for (int i = 0; i < row.size(); ++i)
                table.field(i).setValue(row[i]);
            table.post();
        }
    }

    // Kept as a member so that it lives as long as the test. The sort order of ñ and the decimal
    // comma in a searched amount are both checked under it.
    LocaleEspanol m_espanol;
};

// The same edits are checked three ways: as dbfread reads them, byte by byte, and through a new
// cursor.
TEST_F(DbfTableTest, RowsWrittenThroughTheCursorAreReadBackByAnotherReader) {
    // The macro also declares python, which readWithDbfread needs further down.
    REQUIRE_DBFREAD(python);
    fill();
    {
        // The inner block ends this cursor before the file is read from outside.
        engine::Table table(db(), "XDIARIO.DBF");
        table.open();
        ASSERT_TRUE(table.locate("COD", 10));
        table.edit();
        table["IMPORTE"].setValue(99.9);
        table["CIUDAD"].setValue("Cádiz");
        table.post();
        ASSERT_TRUE(table.locate("COD", 40));
        // Deleting marks the record and leaves it in its place, which is why four records are
        // still counted below.
        table.deleteRecord();
    }
    // Row 1 is code 10, and its columns 3 and 2 are IMPORTE and CIUDAD, the two fields edited
    // above.
    std::vector<engine::Record> expected = diarioRows();
    expected[1][3] = 99.9;
    expected[1][2] = "Cádiz";

    const QJsonObject read = readWithDbfread(python, path());
    EXPECT_EQ(read["encoding"].toString(), "cp1252");
    const QJsonArray fields = read["fields"].toArray();
    const QJsonArray expectedFields = {QJsonArray{"COD", "N", 11, 0},     QJsonArray{"NOMBRE", "C", 20, 0},
                                       QJsonArray{"CIUDAD", "C", 15, 0},  QJsonArray{"IMPORTE", "N", 15, 2},
                                       QJsonArray{"TASA", "N", 15, 4},    QJsonArray{"FECHA", "D", 8, 0},
                                       QJsonArray{"PAGADO", "L", 1, 0}};
    EXPECT_EQ(fields, expectedFields) << json(fields);
    const QJsonArray records = read["records"].toArray();
    // Row 2, code 40, is left out here because dbfread lists deleted records apart.
    const QJsonArray wantedRecords = {asDbfread(expected[0]), asDbfread(expected[1]), asDbfread(expected[3])};
    EXPECT_EQ(records, wantedRecords) << json(records) << "\n" << json(wantedRecords);
    EXPECT_EQ(read["deleted"].toArray(), QJsonArray{asDbfread(expected[2])}) << json(read["deleted"]);

    const QByteArray bytes = m_folder.readFile("XDIARIO.DBF");
    // The header has 32 fixed bytes, 32 for each of the seven fields and an end mark: 257. A
    // record has its deletion flag and then the field widths: 86. With four records and the
    // end-of-file byte the file must be 257 + 344 + 1 = 602 bytes long.
    const int headerLength = 32 + 32 * 7 + 1, recordLength = 1 + 11 + 20 + 15 + 15 + 15 + 8 + 1;
    ASSERT_EQ(bytes.size(), headerLength + 4 * recordLength + 1);
    EXPECT_EQ(quint8(bytes[0]), 0x03);
    // Numbers in the header are stored low byte first. The explicit length of 4 is needed because
    // the expected bytes include zeros, where a plain C string would stop.
    EXPECT_EQ(QByteArray(bytes.constData() + 4, 4), QByteArray("\x04\0\0\0", 4)) << "record count";
    // 257 is 0x0101 and 86 is 0x56, each in two bytes.
    EXPECT_EQ(QByteArray(bytes.constData() + 8, 4), QByteArray("\x01\x01\x56\x00", 4)) << "header and record lengths";
    EXPECT_EQ(quint8(bytes[29]), 0x03);
    EXPECT_EQ(bytes[headerLength - 1], '\x0D');
    EXPECT_EQ(bytes.back(), '\x1A');
    // Record numbers start at 1, so record 1 begins at byte 257 and record 3 at 257 + 2 * 86 =
    // 429.
    const auto record = [&](int n) { return bytes.mid(headerLength + (n - 1) * recordLength, recordLength); };
    // Text is padded on the right and numbers on the left, with a decimal point even under the
    // Spanish locale. The literal is split after \xF1 because the following "a" is a hexadecimal
    // digit and would be read as part of the escape.
    EXPECT_EQ(record(1), QByteArray(" ") + "         30" + "Pe\xF1" "a" + QByteArray(16, ' ') + "\xC1vila" +
                             QByteArray(10, ' ') + "          12.50" + "         0.2100" + "20240229" + "T");
    EXPECT_EQ(record(3).left(1), "*");
    // The flag and COD take 12 bytes, NOMBRE 20 and CIUDAD 15, so IMPORTE starts at offset 47. Its
    // value survives the deletion.
    EXPECT_EQ(record(3).mid(12 + 20 + 15, 15), "          -7.25");

    // A new cursor sees the same rows.
    engine::Table again(db(), "XDIARIO.DBF");
    again.open();
    EXPECT_EQ(walk(again, "COD"), QStringList({"30", "10", "20"}));
    ASSERT_TRUE(again.locate("COD", 10));
    EXPECT_DOUBLE_EQ(again["IMPORTE"].asFloat(), 99.9);
    EXPECT_EQ(again["CIUDAD"].asString(), "Cádiz");
}

TEST_F(DbfTableTest, TextIsWrittenInTheCodePageTheFileNames) {
    REQUIRE_DBFREAD(python);
    struct Case {
        quint8 codePage;
        const char *encoding; // as dbfread names it
    };
    // The two last codes lead to the same encoding, so both must give the same text back.
    const std::vector<Case> cases = {{0x01, "cp437"}, {0x02, "cp850"}, {0x03, "cp1252"}, {0x57, "cp1252"}};
    const QString text = "Peña Müller ÉÇ"; // in all four
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoding);
        const QString name = QString("CP%1.DBF").arg(c.codePage);
        TableDef def;
        def.fields = {{"NOMBRE", FieldKind::Alpha, 20}};
        engine::createDbaseFile(m_folder.filePath(name), def);
        QByteArray bytes = m_folder.readFile(name);
        // createDbaseFile leaves 0x03 in this byte. It is changed before the table is opened, so
        // the cursor meets a file that already names the other code page and must encode the text
        // to suit.
        bytes[29] = char(c.codePage);
        m_folder.writeFile(name, bytes);

        engine::Table table(db(), name);
        table.open();
        table.append();
        table["NOMBRE"].setValue(text);
        table.post();

        // The cursor is still open here, so post() alone must have brought the row to the file.
        const QJsonObject read = readWithDbfread(python, m_folder.filePath(name));
        EXPECT_EQ(read["encoding"].toString(), c.encoding);
        // The outer array holds the records and the inner one the single field of the record.
        EXPECT_EQ(read["records"].toArray(), QJsonArray{QJsonArray{text}}) << json(read["records"]);
    }
}

// One cursor goes through the whole test, so each part starts from the order left by the one
// before. A range has to be cancelled before the next part counts or walks the full table.
TEST_F(DbfTableTest, CursorOrdersSearchesAndRangesInMemory) {
    fill();
    engine::Table table(db(), "XDIARIO.DBF");
    table.open();
    EXPECT_EQ(walk(table, "COD"), QStringList({"30", "10", "40", "20"})) << "record order";

    table.setIndexFieldNames("COD");
    EXPECT_EQ(walk(table, "COD"), QStringList({"10", "20", "30", "40"}));
    EXPECT_EQ(walkBack(table, "COD"), QStringList({"40", "30", "20", "10"}));
    ASSERT_TRUE(table.findKey({30}));
    EXPECT_EQ(table["NOMBRE"].asString(), "Peña");
    EXPECT_FALSE(table.findKey({35}));
    EXPECT_EQ(table["COD"].asInteger(), 30) << "a failed findKey stays";
    // No row has code 35, so the search stops at the first one after it, 40.
    ASSERT_TRUE(table.findNearest({35}));
    EXPECT_EQ(table["COD"].asInteger(), 40);
    ASSERT_TRUE(table.findNearest({0}));
    EXPECT_EQ(table["COD"].asInteger(), 10);
    // findNearest still returns true when no key is large enough, so its result does not tell
    // whether such a row exists.
    ASSERT_TRUE(table.findNearest({999}));
    EXPECT_EQ(table["COD"].asInteger(), 40) << "past the end: the last row";

    // The ends need not exist as keys: nothing has code 15, and the range starts at 20. The upper
    // end, 30, is included.
    table.setRange({15}, {30});
    EXPECT_EQ(walk(table, "COD"), QStringList({"20", "30"}));
    EXPECT_FALSE(table.findKey({40})) << "outside the range";
    table.cancelRange();
    EXPECT_EQ(table.recordCount(), 4);

    table.setIndexFieldNames("NOMBRE");
    EXPECT_EQ(walk(table), QStringList({"Álvarez", "Muñoz", "Penalva", "Peña"}));
    // A shorter text sorts before the longer ones it begins, so "Pe" comes just before "Penalva".
    ASSERT_TRUE(table.findNearest({"Pe"}));
    EXPECT_EQ(table["NOMBRE"].asString(), "Penalva");
    ASSERT_TRUE(table.findNearest({"Pen"}));
    EXPECT_EQ(table["NOMBRE"].asString(), "Penalva");
    // In Spanish ñ is a letter after n, so "Penalva" sorts before "Peñ" and the search goes on to
    // "Peña".
    ASSERT_TRUE(table.findNearest({"Peñ"}));
    EXPECT_EQ(table["NOMBRE"].asString(), "Peña");
    // The upper end is a full value and not a prefix: "Penalva" is greater than "Pe" and stays
    // out. "Álvarez" sorts before "B", which leaves one row.
    table.setRange({"B"}, {"Pe"});
    EXPECT_EQ(walk(table), QStringList({"Muñoz"}));
    table.cancelRange();

    table.setIndexFieldNames("PAGADO;COD");
    EXPECT_EQ(walk(table, "COD"), QStringList({"40", "10", "20", "30"})) << "nulls first, then false, then true";

    struct LocateCase {
        const char *field;
        QVariant value;
        engine::LocateOptions options;
        QVariant cod; // null: not found
    };
    // The first option ignores case and the second accepts a prefix. Ignoring case does not make n
    // equal to ñ, so "pena" finds nothing. "-7,25" is text that must be read with the decimal
    // comma to match -7.25, and a null value finds the row whose field is null.
    const std::vector<LocateCase> locates = {
        {"NOMBRE", "peña", {true, false}, 30},     {"NOMBRE", "peña", {false, false}, QVariant()},
        {"NOMBRE", "pena", {true, false}, QVariant()}, {"CIUDAD", "cá", {true, true}, 10},
        {"CIUDAD", "Cá", {false, true}, 10},       {"FECHA", QDate(2024, 1, 15), {}, 20},
        {"IMPORTE", "-7,25", {}, 40},              {"PAGADO", false, {}, 10},
        {"TASA", QVariant(), {}, 40},
    };
    for (const LocateCase &c : locates) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        // Each case starts from the same row, whatever the previous search found or missed.
        table.first();
        EXPECT_EQ(table.locate(c.field, c.value, c.options), !c.cod.isNull());
        if (!c.cod.isNull()) {
            EXPECT_EQ(table["COD"].value(), c.cod);
        }
    }
}

// The storage on its own: every way a view and a search can be asked.
TEST_F(DbfTableTest, StorageViewsAndSearchesFollowTheKey) {
    fill();
    DbfTableStorage storage(db(), path());
    // The rows come back in a hash, which has no order, so the codes are collected by going
    // through the ids again. An id without a row would show up as an empty string.
    const auto cods = [&](const std::vector<engine::RowId> &ids) {
        QHash<engine::RowId, engine::Record> rows;
        storage.rows(ids, rows, nullptr);
        QStringList out;
        for (engine::RowId id : ids)
            out << rows.value(id).value(0).toString();
        return out;
    };
    using engine::Collation;
    // The parts of a key are the column number, the collation and whether it runs downwards.
    const KeyPart cod{0, Collation::Exact, false}, codDesc{0, Collation::Exact, true};
    const KeyPart nombre{1, Collation::Exact, false}, nombreNamesDesc{1, Collation::Names, true};
    const KeyPart ciudad{2, Collation::Exact, false}, fecha{5, Collation::Exact, false};
    const KeyPart pagado{6, Collation::Exact, false};
    const auto ordered = [](QVector<KeyPart> key) {
        ViewSpec spec;
        spec.key = key;
        return spec;
    };
    // A link fixes the leading parts of the key: with the key PAGADO, COD and the link {true}, the
    // paid rows remain, ordered by code.
    const auto linked = [](QVector<KeyPart> key, QVariantList link) {
        ViewSpec spec;
        spec.key = key;
        spec.link = link;
        return spec;
    };
    // The ends are given in key order, so for a descending key the first one is the larger value.
    const auto ranged = [](QVector<KeyPart> key, QVariantList low, QVariantList high) {
        ViewSpec spec;
        spec.key = key;
        spec.range = std::pair{low, high};
        return spec;
    };

    struct ViewCase {
        const char *what;
        ViewSpec spec;
        QStringList cods;
    };
    // An end may have fewer values than the key. The range from {false} to {true, 20} takes the
    // rows with false whatever their code, then those with true up to code 20. Code 40 stays out
    // because its null sorts before false.
    const std::vector<ViewCase> views = {
        {"record order", ordered({}), {"30", "10", "40", "20"}},
        {"code", ordered({cod}), {"10", "20", "30", "40"}},
        {"code descending", ordered({codDesc}), {"40", "30", "20", "10"}},
        {"name", ordered({nombre}), {"10", "20", "40", "30"}},
        {"name descending", ordered({nombreNamesDesc}), {"30", "40", "20", "10"}},
        {"city, nulls first", ordered({ciudad}), {"40", "30", "10", "20"}},
        {"logical then code", ordered({pagado, cod}), {"40", "10", "20", "30"}},
        {"linked on paid", linked({pagado, cod}, {true}), {"20", "30"}},
        {"linked on null", linked({pagado, cod}, {QVariant()}), {"40"}},
        {"range of codes", ranged({cod}, {15}, {30}), {"20", "30"}},
        {"range of names", ranged({nombre}, {"M"}, {"Penalva"}), {"20", "40"}},
        {"descending range", ranged({codDesc}, {30}, {15}), {"30", "20"}},
        {"range of dates", ranged({fecha}, {QDate(2024, 1, 1)}, {QDate(2024, 12, 31)}), {"20", "30"}},
        {"range on two fields, partial end", ranged({pagado, cod}, {false}, {true, 20}), {"10", "20"}},
    };
    for (const ViewCase &c : views) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cods(storage.view(c.spec)), c.cods);
    }

    struct FindCase {
        const char *what;
        ViewSpec spec;
        RowTest test;
        QStringList cods;
    };
    const auto keyTest = [](RowTest::Kind kind, QVariantList values) {
        RowTest test;
        test.kind = kind;
        test.values = values;
        return test;
    };
    // The fields are column numbers and pair with the values by position. Without options the text
    // must match whole and with its case.
    const auto fieldsMatch = [](QVector<int> fields, QVariantList values, engine::LocateOptions options = {}) {
        RowTest test;
        test.kind = RowTest::Kind::FieldsMatch;
        test.values = values;
        test.fields = fields;
        test.options = options;
        return test;
    };
    using Kind = RowTest::Kind;
    // At or after follows the direction of the key: names running down are Peña, Penalva, Muñoz,
    // Álvarez, so "N" gives the last two. A search stays inside its view: code 40 is after 31, but
    // the range ends at 30. Matches come in view order, so the same prefix gives 30, 40 by record
    // and 40, 30 by name.
    const std::vector<FindCase> finds = {
        {"code equals", ordered({cod}), keyTest(Kind::KeyEquals, {20}), {"20"}},
        {"code missing", ordered({cod}), keyTest(Kind::KeyEquals, {25}), {}},
        {"code at or after", ordered({cod}), keyTest(Kind::KeyAtOrAfter, {25}), {"30", "40"}},
        {"name prefix at or after", ordered({nombre}), keyTest(Kind::KeyAtOrAfter, {"Pe"}), {"40", "30"}},
        {"descending at or after", ordered({nombreNamesDesc}), keyTest(Kind::KeyAtOrAfter, {"N"}), {"20", "10"}},
        {"n is not ñ", ordered({nombreNamesDesc}), keyTest(Kind::KeyEquals, {"PENA"}), {}},
        {"names collation ignores case and accents", ordered({nombreNamesDesc}), keyTest(Kind::KeyEquals, {"alvarez"}),
         {"10"}},
        {"search within the range", ranged({cod}, {15}, {30}), keyTest(Kind::KeyAtOrAfter, {31}), {}},
        {"search within the link", linked({pagado, cod}, {true}), keyTest(Kind::KeyAtOrAfter, {true, 0}), {"20", "30"}},
        {"text without case", ordered({}), fieldsMatch({1}, {"PEÑA"}, {true, false}), {"30"}},
        {"text with case", ordered({}), fieldsMatch({1}, {"PEÑA"}), {}},
        {"text prefix", ordered({}), fieldsMatch({1}, {"Pe"}, {false, true}), {"30", "40"}},
        {"text prefix in key order", ordered({nombre}), fieldsMatch({1}, {"pe"}, {true, true}), {"40", "30"}},
        {"null field", ordered({}), fieldsMatch({2}, {QVariant()}), {"40"}},
        {"two fields", ordered({}), fieldsMatch({6, 5}, {true, QDate(2024, 1, 15)}), {"20"}},
        {"money", ordered({}), fieldsMatch({3}, {12.5}), {"30"}},
    };
    for (const FindCase &c : finds) {
        SCOPED_TRACE(c.what);
        // A limit of 0 asks for all the matches.
        EXPECT_EQ(cods(storage.find(c.spec, c.test, 0)), c.cods);
        // A limit of 1 must give the first of them, or none when there are none, since mid() of an
        // empty list is empty.
        EXPECT_EQ(cods(storage.find(c.spec, c.test, 1)), c.cods.mid(0, 1));
    }
}

TEST_F(DbfTableTest, ValueThatDoesNotFitIsRefusedOnPost) {
    fill();
    const QByteArray before = m_folder.readFile("XDIARIO.DBF");
    engine::Table table(db(), "XDIARIO.DBF");
    table.open();
    table.append();
    table["COD"].setValue(50);
    // With its two decimals this takes 17 characters, and the column has 15.
    table["IMPORTE"].setValue(1e13);
    EXPECT_THROW(table.post(), DbError);
    // The refused row is still being edited and has to be dropped before the cursor moves, since
    // leaving a modified row posts it.
    table.cancel();
    ASSERT_TRUE(table.locate("COD", 30));
    table.edit();
    // Twelve digits, the point and four decimals also make 17 characters for a column of 15.
    table["TASA"].setValue(123456789012.0);
    EXPECT_THROW(table.post(), DbError);
    table.cancel();
    // Comparing the whole file shows that the refusals came before anything was written, the
    // record count in the header included.
    EXPECT_EQ(m_folder.readFile("XDIARIO.DBF"), before);
    EXPECT_EQ(table.recordCount(), 4);
}

TEST_F(DbfTableTest, ChangesByAnotherProgramAreSeenOnRefresh) {
    fill();
    engine::Table table(db(), "XDIARIO.DBF");
    table.setIndexFieldNames("COD");
    table.open();
    EXPECT_EQ(walk(table, "COD"), QStringList({"10", "20", "30", "40"}));

    // This second handle stays open beside the cursor until the end of the test.
    engine::DbfFile other(path()); // as another program would
    other.append({qlonglong(15), "Ibáñez", QVariant(), 1.0, QVariant(), QVariant(), false});
    // Record numbers start at 1. The row just appended is record 5.
    other.setDeleted(1, true); // COD 30
    table.refresh();
    EXPECT_EQ(walk(table, "COD"), QStringList({"10", "15", "20", "40"}));
    ASSERT_TRUE(table.findKey({15}));
    EXPECT_EQ(table["NOMBRE"].asString(), "Ibáñez");

    table.edit();
    table["CIUDAD"].setValue("Jaén");
    table.post();
    // Column 2 is CIUDAD. The other handle sees the cursor's edit without being opened again, and
    // in record 5, so the post wrote over the record that the other handle had added.
    EXPECT_EQ(other.read(5).values.value(2), QVariant("Jaén"));
}

TEST_F(DbfTableTest, FileIsFoundWhateverTheCaseOfItsName) {
    engine::createDbaseFile(m_folder.filePath("mayor.dbf"), diarioDef());
    // The path returned has the name as it is on disk, not as it was asked for.
    EXPECT_EQ(engine::findDbaseFile(m_folder.path(), "MAYOR.DBF"), m_folder.filePath("mayor.dbf"));
    engine::Table table(db(), "MAYOR.DBF");
    table.open();
    table.append();
    table["COD"].setValue(1);
    table.post();
    table.close();
    EXPECT_EQ(engine::DbfFile(m_folder.filePath("mayor.dbf")).recordCount(), 1);
    // Opening by the other case must not create a second file. This check needs a file system that
    // tells case apart.
    EXPECT_FALSE(QFile::exists(m_folder.filePath("MAYOR.DBF")));

    engine::Table missing(db(), "NOHAY.DBF");
    // errorCodeOf runs the call and gives the code of the error it throws.
    EXPECT_EQ(enginetest::errorCodeOf([&] { missing.open(); }), int(ErrorCode::UnknownTable));
}

} // namespace
