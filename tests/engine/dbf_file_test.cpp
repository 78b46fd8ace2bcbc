// The dBase III file driver: the bytes of the files it creates and writes, the values it reads
// from files written by other programs, and what it refuses.

#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "support/locale_espanol.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "support/dbfread.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QDate>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::DbError;
using engine::DbfFile;
using engine::ErrorCode;
using engine::FieldDef;
using engine::FieldKind;
using engine::TableDef;

// Reads four bytes with the lowest first, starting from the highest and shifting it up: 04 00 00
// 00 gives 4. The cast to unsigned keeps bytes from 0x80 up from being sign-extended into the
// higher bits. The caller makes sure that pos + 3 is inside the array.
quint32 u32At(const QByteArray &bytes, int pos) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[pos + i]);
    return v;
}

// Low byte first: 01 01 gives 1 + 256 = 257, the header length of a table with seven fields.
int u16At(const QByteArray &bytes, int pos) {
    return static_cast<unsigned char>(bytes[pos]) | (static_cast<unsigned char>(bytes[pos + 1]) << 8);
}

// A field descriptor for the hand-made files below.
struct RawField {
    // Copied into the descriptor as it stands, without upper-casing. It has to stay within 10
    // bytes so that a zero still ends it before the type at byte 11.
    const char *name;
    char type;
    int length;
    int decimals;
};

// A dBase III file written byte by byte, independently of the driver: `records` are whole
// records, deletion flag included.
QByteArray handMadeDbf(quint8 codePage, const std::vector<RawField> &fields, const std::vector<QByteArray> &records,
                       quint8 version = 0x03) {
    // Starts at 1 for the deletion flag in front of the fields.
    int recordLength = 1;
    for (const RawField &f : fields)
        recordLength += f.length;
    // The fixed header, one descriptor of 32 bytes per field and the closing 0x0D: 65 bytes for a
    // single field.
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    QByteArray out(32, '\0');
    out[0] = char(version);
    out[1] = char(99); // 1999-12-31
    out[2] = char(12);
    out[3] = char(31);
    // Just the low byte of the count is filled in, so a hand-made file can hold at most 255
    // records.
    out[4] = char(records.size() & 0xFF);
    out[8] = char(headerLength & 0xFF);
    // Both lengths are stored low byte first: a header of 193 bytes, with five fields, gives C1
    // 00.
    out[9] = char(headerLength >> 8);
    out[10] = char(recordLength & 0xFF);
    out[11] = char(recordLength >> 8);
    // Byte 29 says which code page the text is in; the tests pass 0 for a file that names none.
    out[29] = char(codePage);
    for (const RawField &f : fields) {
        QByteArray d(32, '\0');
        // Replaces as many zeros as the name has bytes, so the descriptor keeps its 32 bytes and
        // the rest of the name stays zero.
        d.replace(0, int(qstrlen(f.name)), f.name);
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        out += d;
    }
    out += '\x0D';
    for (const QByteArray &r : records) {
        // A record of the wrong length would shift all the records after it. The check is EXPECT
        // because gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_EQ(r.size(), recordLength) << "hand-made record of the wrong length: " << r.toStdString();
        out += r;
    }
    out += '\x1A';
    return out;
}

// Numbers and dates must not follow the user's locale: every test here runs under Spanish.
class DbfFileTest : public testing::Test {
protected:
    // Spanish writes a comma before the decimals, so a driver that followed the locale would put
    // "12,50" in a file where "12.50" belongs.
    void SetUp() override { REQUIRE_LOCALE_ESPANOL(m_espanol); }

    // The driver chooses widths and decimals from the field kinds. The name keeps its extension
    // and serves both as table name and as file name in the test's temporary folder.
    QString create(const QString &name, const QVector<FieldDef> &fields) {
        TableDef def;
        def.name = name;
        def.fields = fields;
        const QString path = m_folder.filePath(name);
        engine::createDbaseFile(path, def);
        return path;
    }

    LocaleEspanol m_espanol;
    TempFolder m_folder;
};

TEST_F(DbfFileTest, CreatedFileHasTheDbaseThreeLayout) {
    // The date is taken before and after the creation, because midnight may fall in between; the
    // header may carry either one.
    const QDate before = QDate::currentDate();
    create("XDIARIO.DBF", {{"Cod", FieldKind::LongInt, 0},
                           {"Nombre", FieldKind::Alpha, 25},
                           {"Importe", FieldKind::Money, 0},
                           {"Tasa", FieldKind::Number, 0},
                           {"Orden", FieldKind::Short, 0},
                           {"Fecha", FieldKind::Date, 0},
                           {"Pagado", FieldKind::Logical, 0}});
    const QDate after = QDate::currentDate();
    const QByteArray bytes = m_folder.readFile("XDIARIO.DBF");

    struct Descriptor {
        const char *name;
        char type;
        int length;
        int decimals;
    };
    // Names are stored in upper case. LongInt and Short share one layout, N 11 without decimals;
    // Money gets N 15 with 2 decimals and Number N 15 with 4.
    const std::vector<Descriptor> expected = {{"COD", 'N', 11, 0},    {"NOMBRE", 'C', 25, 0}, {"IMPORTE", 'N', 15, 2},
                                              {"TASA", 'N', 15, 4},   {"ORDEN", 'N', 11, 0},  {"FECHA", 'D', 8, 0},
                                              {"PAGADO", 'L', 1, 0}};
    const int headerLength = 32 + 32 * int(expected.size()) + 1;
    // The deletion flag and the seven widths, 87 bytes in all.
    const int recordLength = 1 + 11 + 25 + 15 + 15 + 11 + 8 + 1;
    // An empty table is its header, 32 + 7 * 32 + 1 = 257 bytes, and the end mark.
    ASSERT_EQ(bytes.size(), headerLength + 1);
    EXPECT_EQ(quint8(bytes[0]), 0x03);
    const QDate stamped(1900 + quint8(bytes[1]), quint8(bytes[2]), quint8(bytes[3]));
    EXPECT_TRUE(stamped == before || stamped == after) << stamped.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(u32At(bytes, 4), 0u);
    EXPECT_EQ(u16At(bytes, 8), headerLength);
    EXPECT_EQ(u16At(bytes, 10), recordLength);
    EXPECT_EQ(quint8(bytes[29]), 0x03) << "code page byte: Windows ANSI 1252";
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const QByteArray d = bytes.mid(32 + 32 * int(i), 32);
        // All 11 bytes of the name are compared, so leftovers after its end would show.
        QByteArray name(11, '\0');
        name.replace(0, int(qstrlen(expected[i].name)), expected[i].name);
        EXPECT_EQ(d.left(11), name);
        EXPECT_EQ(d[11], expected[i].type);
        EXPECT_EQ(quint8(d[16]), expected[i].length);
        EXPECT_EQ(quint8(d[17]), expected[i].decimals);
        // The last 14 bytes of a descriptor, 18 to 31, must be zero.
        EXPECT_EQ(d.mid(18), QByteArray(14, '\0'));
    }
    EXPECT_EQ(bytes[headerLength - 1], '\x0D');
    EXPECT_EQ(bytes[headerLength], '\x1A');

    const DbfFile file(m_folder.filePath("XDIARIO.DBF"));
    EXPECT_EQ(file.definition().name, "XDIARIO");
    EXPECT_EQ(file.recordCount(), 0);
    // The file keeps less than the definition it was made from. A numeric field comes back as
    // LongInt without decimals and as Number with them, so Money and Short are not recovered, and
    // a size is reported just for Alpha.
    const QVector<FieldDef> readBack = {
        {"COD", FieldKind::LongInt, 0},     {"NOMBRE", FieldKind::Alpha, 25},  {"IMPORTE", FieldKind::Number, 0},
        {"TASA", FieldKind::Number, 0},     {"ORDEN", FieldKind::LongInt, 0},  {"FECHA", FieldKind::Date, 0},
        {"PAGADO", FieldKind::Logical, 0}};
    EXPECT_EQ(file.definition().fields, readBack);
}

TEST_F(DbfFileTest, CreationRefusesWhatDbaseCannotHold) {
    struct Case {
        const char *what;
        QVector<FieldDef> fields;
        const char *mentioned; // in the message
    };
    // Two cases are less plain than the rest. "cod" clashes with "COD" because names are stored in
    // upper case. The empty list has no field to blame, so its message is searched for the word
    // "campos" instead of a name.
    const std::vector<Case> cases = {
        {"memo", {{"NOTAS", FieldKind::Memo, 0}}, "NOTAS"},
        {"autoincrement", {{"ID", FieldKind::AutoInc, 0}}, "ID"},
        {"time", {{"HORA", FieldKind::Time, 0}}, "HORA"},
        {"alpha without size", {{"NOMBRE", FieldKind::Alpha, 0}}, "NOMBRE"},
        {"alpha too wide", {{"NOMBRE", FieldKind::Alpha, 255}}, "NOMBRE"},
        {"number too wide", {{"IMPORTE", FieldKind::Money, 20}}, "IMPORTE"},
        {"name too long", {{"NOMBRECOMPLETO", FieldKind::Alpha, 10}}, "NOMBRECOMPLETO"},
        {"accented name", {{"AÑO", FieldKind::LongInt, 0}}, "AÑO"},
        {"name with a space", {{"MI CAMPO", FieldKind::LongInt, 0}}, "MI CAMPO"},
        {"repeated name", {{"COD", FieldKind::LongInt, 0}, {"cod", FieldKind::Alpha, 3}}, "COD"},
        {"no fields", {}, "campos"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one path, which works because none of them may leave a file behind.
        const QString path = m_folder.filePath("MALO.DBF");
        TableDef def;
        def.fields = c.fields;
        try {
            engine::createDbaseFile(path, def);
            // Reached when nothing was thrown. It records the failure and goes on, so the check
            // for a leftover file still runs.
            ADD_FAILURE() << "created";
        } catch (const DbError &e) {
            // The expected names are UTF-8 literals, so "AÑO" has to be converted before it is
            // looked up in the message.
            EXPECT_TRUE(e.error().message.contains(QString::fromUtf8(c.mentioned))) << e.what();
        }
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(DbfFileTest, CreatedFromAFieldListWithItsCodePageAndDate) {
    // Here the caller gives type, width and decimals, where a TableDef leaves them to the driver.
    // The lower-case name checks that this way in also stores upper case.
    const QVector<engine::DbfField> fields = {{"ASIEN", 'N', 6, 0},  {"FECHA", 'D', 8, 0},   {"concepto", 'C', 25, 0},
                                              {"EURO", 'N', 16, 2},  {"CAMBIO", 'N', 16, 6}, {"NOCONV", 'L', 1, 0}};
    const QString path = m_folder.filePath("XDIARIO.DBF");
    engine::createDbaseFile(path, fields, 0x57, QDate(2024, 3, 31));

    const QByteArray bytes = m_folder.readFile("XDIARIO.DBF");
    const int headerLength = 32 + 32 * 6 + 1;
    ASSERT_EQ(bytes.size(), headerLength + 1);
    EXPECT_EQ(quint8(bytes[0]), 0x03);
    EXPECT_EQ(bytes.mid(1, 3), QByteArray("\x7C\x03\x1F", 3)) << "the date given: 124 years after 1900, March, 31";
    EXPECT_EQ(u32At(bytes, 4), 0u);
    EXPECT_EQ(u16At(bytes, 8), headerLength);
    // 73 bytes: the deletion flag and the six widths.
    EXPECT_EQ(u16At(bytes, 10), 1 + 6 + 8 + 25 + 16 + 16 + 1);
    EXPECT_EQ(quint8(bytes[29]), 0x57);
    for (int i = 0; i < fields.size(); ++i) {
        const QByteArray d = bytes.mid(32 + 32 * i, 32);
        // The name fills 11 bytes with zeros after it; they are removed before the comparison.
        EXPECT_EQ(QString::fromLatin1(d.left(11)).remove(QChar('\0')), fields[i].name.toUpper());
        EXPECT_EQ(d[11], fields[i].type);
        EXPECT_EQ(quint8(d[16]), fields[i].length);
        EXPECT_EQ(quint8(d[17]), fields[i].decimals);
    }
    EXPECT_EQ(bytes[headerLength - 1], '\x0D');
    EXPECT_EQ(bytes[headerLength], '\x1A');

    const DbfFile file(path);
    EXPECT_EQ(file.codePageByte(), 0x57);
    EXPECT_EQ(file.lastUpdate(), QDate(2024, 3, 31));
    // The kinds depend on the decimals: ASIEN has none and reads as LongInt, while EURO with 2 and
    // CAMBIO with 6 read as Number.
    const QVector<FieldDef> seen = {{"ASIEN", FieldKind::LongInt, 0}, {"FECHA", FieldKind::Date, 0},
                                    {"CONCEPTO", FieldKind::Alpha, 25}, {"EURO", FieldKind::Number, 0},
                                    {"CAMBIO", FieldKind::Number, 0},  {"NOCONV", FieldKind::Logical, 0}};
    EXPECT_EQ(file.definition().fields, seen);
}

TEST_F(DbfFileTest, CreationFromAFieldListRefusesWhatDbaseCannotHold) {
    struct Case {
        const char *what;
        engine::DbfField field;
    };
    // Each field breaks one rule on width, decimals or name. "IVA" is the least obvious: three
    // decimals, the point and one digit before it need five characters, and the field has four.
    const std::vector<Case> cases = {
        {"text with decimals", {"NOMBRE", 'C', 10, 2}},   {"text too wide", {"NOMBRE", 'C', 255, 0}},
        {"number too wide", {"IMPORTE", 'N', 20, 2}},     {"number of no width", {"IMPORTE", 'N', 0, 0}},
        {"no room for the decimals", {"IVA", 'N', 4, 3}}, {"date of six", {"FECHA", 'D', 6, 0}},
        {"logical of two", {"PAGADO", 'L', 2, 0}},        {"memo of twelve", {"NOTAS", 'M', 12, 0}},
        {"accented name", {"AÑO", 'N', 4, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = m_folder.filePath("MALO.DBF");
        try {
            // A valid field comes first, so a refusal of the second must still leave no file,
            // however far the creation had got.
            engine::createDbaseFile(path, {{"OTRO", 'C', 2, 0}, c.field});
            ADD_FAILURE() << "created";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.error().message.contains(c.field.name)) << e.what();
        }
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(DbfFileTest, AppendAllWritesEveryRecordOrNone) {
    const QString path = m_folder.filePath("LOTE.DBF");
    // A record is 1 + 4 + 5 + 8 = 18 bytes, the length checked below.
    engine::createDbaseFile(path, {{"NUM", 'N', 4, 0}, {"NOMBRE", 'C', 5, 0}, {"IMPORTE", 'N', 8, 2}},
                            quint8(engine::DbfCodePage::Windows1252), QDate(2024, 1, 1));
    DbfFile file(path);
    // append() returns the number of the new record, counted from 1.
    ASSERT_EQ(file.append({qlonglong(1), QString("uno"), 1.5}), 1);
    const QByteArray before = m_folder.readFile("LOTE.DBF");

    // The first of the two records is good and the second is not: six characters for a field of
    // five. The good one must not reach the file either, which the comparison of all the bytes
    // shows.
    EXPECT_THROW(file.appendAll({{qlonglong(2), QString("dos"), 2.0}, {qlonglong(3), QString("cuatro"), 4.0}}), DbError)
        << "\"cuatro\" does not fit its field";
    EXPECT_EQ(m_folder.readFile("LOTE.DBF"), before);

    // The result is the number of the first record added, 2, and not how many were added, which is
    // 3. The empty list in the middle stands for a record with all its fields null.
    EXPECT_EQ(file.appendAll({{qlonglong(2), QString("Peña"), 15.5}, {}, {qlonglong(4), QString("cinco"), -0.001}},
                             QDate(2024, 3, 31)),
              2);

    const QByteArray bytes = m_folder.readFile("LOTE.DBF");
    const int header = file.headerLength();
    const int length = file.recordLength();
    ASSERT_EQ(length, 18);
    // 129 bytes of header, four records of 18 and one end mark: 202. A second end mark, left where
    // the file used to end, would make it longer.
    ASSERT_EQ(bytes.size(), header + 4 * length + 1);
    EXPECT_EQ(u32At(bytes, 4), 4u);
    // The date passed to appendAll() replaces the one given at creation.
    EXPECT_EQ(bytes.mid(1, 3), QByteArray("\x7C\x03\x1F", 3));
    EXPECT_EQ(bytes.mid(header, length), QByteArray(" ") + "   1" + "uno  " + "    1.50");
    // The empty record is 18 blanks, deletion flag included, and -0.001 rounds to 0.00 without its
    // sign. The literal is split after \xF1 because a hex escape takes in every hex digit that
    // follows, and the "a" would be one.
    EXPECT_EQ(bytes.mid(header + length, 3 * length),
              QByteArray(" ") + "   2" + "Pe\xF1" "a " + "   15.50" + QByteArray(length, ' ') + " " + "   4" + "cinco" +
                  "    0.00");
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_EQ(file.recordCount(), 4);
}

// One field's bytes in a record, and the value read back from them.
struct EncodingCase {
    const char *what;
    FieldDef field;
    QVariant value;
    // The field alone, without the deletion flag that the test puts in front.
    QByteArray bytes;
    // Differs from the value given where writing loses something: decimals beyond the field's,
    // empty text, characters outside the code page.
    QVariant readBack;
};

TEST_F(DbfFileTest, FieldsAreWrittenWithoutTheLocale) {
    // Money is 15 wide with 2 decimals, so 999999999999.99 fills it exactly: 12 digits, the point
    // and 2 more. A value that rounds to zero loses its minus sign. Text is padded on the right
    // and numbers on the left. Null is written as blanks, and so is empty text, which therefore
    // reads back as null.
    const std::vector<EncodingCase> cases = {
        {"money", {"IMPORTE", FieldKind::Money, 0}, 12.5, "          12.50", 12.5},
        {"money rounded", {"IMPORTE", FieldKind::Money, 0}, 1234.565001, "        1234.57", 1234.57},
        {"negative money", {"IMPORTE", FieldKind::Money, 0}, -7.25, "          -7.25", -7.25},
        {"negative zero", {"IMPORTE", FieldKind::Money, 0}, -0.001, "           0.00", 0.0},
        {"number", {"TASA", FieldKind::Number, 0}, 3.14159, "         3.1416", 3.1416},
        {"number given as Spanish text", {"TASA", FieldKind::Number, 0}, QString("2,5"), "         2.5000", 2.5},
        {"widest money", {"IMPORTE", FieldKind::Money, 0}, 999999999999.99, "999999999999.99", 999999999999.99},
        {"whole number", {"COD", FieldKind::LongInt, 0}, qlonglong(-42), "        -42", qlonglong(-42)},
        {"whole number from a double", {"COD", FieldKind::LongInt, 0}, 7.0, "          7", qlonglong(7)},
        {"null number", {"COD", FieldKind::LongInt, 0}, QVariant(), "           ", QVariant()},
        {"date", {"FECHA", FieldKind::Date, 0}, QDate(2024, 2, 29), "20240229", QDate(2024, 2, 29)},
        {"old date", {"FECHA", FieldKind::Date, 0}, QDate(987, 6, 5), "09870605", QDate(987, 6, 5)},
        {"null date", {"FECHA", FieldKind::Date, 0}, QVariant(), "        ", QVariant()},
        {"true", {"PAGADO", FieldKind::Logical, 0}, true, "T", true},
        {"false", {"PAGADO", FieldKind::Logical, 0}, false, "F", false},
        {"null logical: blank", {"PAGADO", FieldKind::Logical, 0}, QVariant(), " ", QVariant()},
        {"text in ANSI", {"NOMBRE", FieldKind::Alpha, 8}, QString("Peña"), "Pe\xF1" "a    ", QString("Peña")},
        {"text filling the field", {"NOMBRE", FieldKind::Alpha, 5}, QString("Ávila"), "\xC1vila", QString("Ávila")},
        {"euro sign", {"NOMBRE", FieldKind::Alpha, 3}, QString("5€"), "5\x80 ", QString("5€")},
        {"leading spaces kept", {"NOMBRE", FieldKind::Alpha, 4}, QString(" a"), " a  ", QString(" a")},
        {"empty text is null", {"NOMBRE", FieldKind::Alpha, 3}, QString(""), "   ", QVariant()},
        {"character outside the code page", {"NOMBRE", FieldKind::Alpha, 3}, QString("a\u4E2D"), "a? ", QString("a?")},
    };
    // Numbers the files, so each case gets a table of its own with a single field.
    int n = 0;
    for (const EncodingCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = create(QString("F%1.DBF").arg(++n), {c.field});
        DbfFile file(path);
        // Encoding and decoding work on the bytes in memory; no record is added to the file in
        // this test.
        const QByteArray record = file.encodeRecord({c.value});
        EXPECT_EQ(record, ' ' + c.bytes);
        const engine::Record values = file.decodeRecord(record);
        ASSERT_EQ(values.size(), 1);
        EXPECT_EQ(values[0].isNull(), c.readBack.isNull());
        // A null has no type or value worth comparing.
        if (c.readBack.isNull())
            continue;
        // The type is checked apart because QVariant compares numbers across types: 7 and 7.0
        // would count as equal, and a LongInt read as a double would pass.
        EXPECT_EQ(values[0].typeId(), c.readBack.typeId());
        if (c.readBack.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(values[0].toDouble(), c.readBack.toDouble());
        } else {
            EXPECT_EQ(values[0], c.readBack);
        }
    }
}

TEST_F(DbfFileTest, ValuesThatDoNotFitAreRefusedAndNothingIsWritten) {
    struct Case {
        const char *what;
        FieldDef field;
        QVariant value;
        ErrorCode code;
    };
    // The limits follow from the widths. 1e13 with its two decimals takes 17 characters and so
    // does -1e12 with its sign, for a field of 15. 123456789012 has 12 digits for 11 places, and
    // "Peñas" is five characters for four. The last date is well formed, but February has no day
    // 31.
    const std::vector<Case> cases = {
        {"money too large", {"IMPORTE", FieldKind::Money, 0}, 1e13, ErrorCode::General},
        {"money too small", {"IMPORTE", FieldKind::Money, 0}, -1e12, ErrorCode::General},
        {"whole number too large", {"COD", FieldKind::LongInt, 0}, qlonglong(123456789012LL), ErrorCode::General},
        {"not a number", {"COD", FieldKind::LongInt, 0}, QString("doce"), ErrorCode::General},
        {"infinite", {"TASA", FieldKind::Number, 0}, std::numeric_limits<double>::infinity(), ErrorCode::General},
        {"text too long", {"NOMBRE", FieldKind::Alpha, 4}, QString("Peñas"), ErrorCode::FieldTooLong},
        {"not a date", {"FECHA", FieldKind::Date, 0}, QString("31/02/2024"), ErrorCode::General},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString("G%1.DBF").arg(++n);
        const QString path = create(name, {{"OTRO", FieldKind::Alpha, 2}, c.field});
        DbfFile file(path);
        // A good record with a null in the tested field comes first, so that write() below has
        // something it could damage.
        file.append({QString("ok"), QVariant()});
        const QByteArray before = m_folder.readFile(name);
        try {
            file.append({QString("no"), c.value});
            ADD_FAILURE() << "appended";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.is(c.code)) << e.what();
            EXPECT_TRUE(e.error().message.contains(c.field.name)) << e.what();
        }
        // Overwriting is refused like appending. The first value, "no", would fit, but it must not
        // be written before the second one fails.
        EXPECT_THROW(file.write(1, {QString("no"), c.value}), DbError);
        // The whole file is compared, so a changed count or date in the header would be noticed
        // too.
        EXPECT_EQ(m_folder.readFile(name), before);
    }
}

TEST_F(DbfFileTest, TextIsReadAndWrittenInTheFileCodePage) {
    struct Case {
        quint8 codePage;
        QByteArray bytes; // the field, 6 bytes
        QString text;
    };
    // "Peña" and "Ávila" are shorter than the field in some cases: their trailing blanks are
    // dropped in reading and put back in writing. The Cyrillic rows give the same word in two code
    // pages with entirely different bytes, so a driver that ignored the mark in the header would
    // fail one of them.
    const std::vector<Case> cases = {
        {0x01, "Pe\xA4" "a\xA5\x9A", QString("PeñaÑÜ")},        // DOS 437
        {0x02, "\xB5vila\xD6", QString("ÁvilaÍ")},             // DOS 850
        {0x01, "\xB5vila ", QString("╡vila")},                  // the same byte in 437
        {0x03, "Pe\xF1" "a\xC1\x80", QString("PeñaÁ€")},         // Windows ANSI 1252
        {0x57, "Pe\xF1" "a\xC1\x80", QString("PeñaÁ€")},         // ANSI 1252, the other byte
        {0x00, "Pe\xF1" "a  ", QString("Peña")},                 // none given: ANSI 1252
        {0x26, "\x8F\xE0\xA8\xA2\xA5\xE2", QString("Привет")},    // DOS 866
        {0x65, "\x8F\xE0\xA8\xA2\xA5\xE2", QString("Привет")},    // DOS 866, the other byte
        {0xC9, "\xCF\xF0\xE8\xE2\xE5\xF2", QString("Привет")},    // Windows 1251
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("code page 0x%1: %2").arg(c.codePage, 2, 16, QChar('0')).arg(c.text).toStdString());
        const QString name = QString("CP%1.DBF").arg(++n);
        // The file is made by hand, so a mistake shared by the driver's writer and its reader
        // cannot hide here.
        const QString path = m_folder.writeFile(name, handMadeDbf(c.codePage, {{"NOMBRE", 'C', 6, 0}}, {' ' + c.bytes}));
        DbfFile file(path);
        EXPECT_EQ(file.codePageByte(), c.codePage);
        EXPECT_EQ(file.read(1).values.value(0), QVariant(c.text));
        // The text just checked goes back in as record 2 and must give the bytes it came from: one
        // for the flag and six for the field.
        file.append({c.text});
        EXPECT_EQ(m_folder.readFile(name).mid(file.headerLength() + file.recordLength(), 7), ' ' + c.bytes);
    }
}

TEST_F(DbfFileTest, ReadsWhatOtherProgramsWrite) {
    // NOMBRE C(4), CANT N(5,0), PRECIO F(7,2), FECHA D, OK L
    const std::vector<RawField> fields = {
        {"NOMBRE", 'C', 4, 0}, {"CANT", 'N', 5, 0}, {"PRECIO", 'F', 7, 2}, {"FECHA", 'D', 8, 0}, {"OK", 'L', 1, 0}};
    struct Row {
        QByteArray bytes;
        bool deleted;
        engine::Record values;
    };
    // What other programs leave in a field is read leniently. A zero byte ends the text. Numbers
    // may have fewer decimals than the field or a comma for the point, and asterisks read as null.
    // Blank, zero and malformed dates are null, not errors. "y" and "n" serve as logicals, while
    // "?" and a blank are null. Leading spaces belong to the text, and text of blanks alone is
    // null. The row marked "*" is decoded like the others.
    const std::vector<Row> rows = {
        {QByteArray(" ") + "ab  " + "   42" + "   1.5 " + "20231231" + "T",
         false,
         {QString("ab"), qlonglong(42), 1.5, QDate(2023, 12, 31), true}},
        {QByteArray(" ") + QByteArrayLiteral("a\0\0\0") + "   -3" + "  -0.50" + "        " + "?",
         false,
         {QString("a"), qlonglong(-3), -0.5, QVariant(), QVariant()}},
        {QByteArray("*") + "zz  " + "*****" + "   2,25" + "00000000" + " ",
         true,
         {QString("zz"), QVariant(), 2.25, QVariant(), QVariant()}},
        {QByteArray(" ") + "    " + "    7" + "*******" + " 2023023" + "y",
         false,
         {QVariant(), qlonglong(7), QVariant(), QVariant(), true}},
        {QByteArray(" ") + "  x " + "     " + "    1.0" + "20240101" + "n",
         false,
         {QString("  x"), QVariant(), 1.0, QDate(2024, 1, 1), false}},
    };
    std::vector<QByteArray> records;
    for (const Row &r : rows)
        records.push_back(r.bytes);
    const QString path = m_folder.writeFile("AJENO.DBF", handMadeDbf(0x03, fields, records));
    const DbfFile file(path);
    EXPECT_EQ(file.definition().fields,
              (QVector<FieldDef>{{"NOMBRE", FieldKind::Alpha, 4},
                                 {"CANT", FieldKind::LongInt, 0},
                                 {"PRECIO", FieldKind::Number, 0},
                                 {"FECHA", FieldKind::Date, 0},
                                 {"OK", FieldKind::Logical, 0}}));
    // The date that handMadeDbf() puts in the header.
    EXPECT_EQ(file.lastUpdate(), QDate(1999, 12, 31));
    const std::vector<engine::DbfRecord> read = file.readAll();
    // Deleted records are returned as well, with their flag set, so positions in the list still
    // match record numbers less one.
    ASSERT_EQ(read.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].bytes.toStdString());
        EXPECT_EQ(read[i].deleted, rows[i].deleted);
        ASSERT_EQ(read[i].values.size(), rows[i].values.size());
        for (int f = 0; f < rows[i].values.size(); ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(read[i].values[f].isNull(), rows[i].values[f].isNull());
            if (!rows[i].values[f].isNull()) {
                EXPECT_EQ(read[i].values[f], rows[i].values[f]);
            }
        }
    }
}

TEST_F(DbfFileTest, WritesGoToTheFileAtOnce) {
    const std::vector<RawField> fields = {{"COD", 'N', 4, 0}, {"NOMBRE", 'C', 5, 0}, {"PRECIO", 'N', 6, 2}};
    // PRECIO as another program wrote it: not padded to its decimals.
    const QString path = m_folder.writeFile("VENTAS.DBF", handMadeDbf(0x03, fields, {QByteArray(" ") + "   1" + "uno  " + "  12.5"}));
    DbfFile file(path);
    const int header = file.headerLength(), length = file.recordLength();
    ASSERT_EQ(length, 16);

    // Taken before the appends, so the check on the header date also holds if midnight passes
    // meanwhile.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(file.append({qlonglong(2), QString("dos"), 3.0}), 2);
    EXPECT_EQ(file.append({qlonglong(3), QString("Peña"), QVariant()}), 3);
    // The file is read from disk while the DbfFile is still open, so the records cannot be waiting
    // for it to close.
    QByteArray bytes = m_folder.readFile("VENTAS.DBF");
    EXPECT_EQ(u32At(bytes, 4), 3u);
    EXPECT_EQ(bytes.size(), header + 3 * length + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    // The blank deletion flag runs into the padding of COD: "    2" is the flag and "   2". The
    // null price of the third record is six blanks.
    EXPECT_EQ(bytes.mid(header + length, 2 * length), QByteArray("    2dos    3.00    3Pe\xF1" "a       "));
    EXPECT_GE(file.lastUpdate(), today) << "the last-update date of the header";

    // Only the fields written change: PRECIO keeps its bytes.
    file.write(1, {qlonglong(9), QString("nueve"), 99.0}, {1});
    bytes = m_folder.readFile("VENTAS.DBF");
    // The list {1} counts fields from 0 and names NOMBRE, so the 9 and the 99.0 passed along are
    // ignored. Had PRECIO been encoded again, it would read " 12.50".
    EXPECT_EQ(bytes.mid(header, length), QByteArray("    1nueve  12.5"));

    file.setDeleted(2, true);
    bytes = m_folder.readFile("VENTAS.DBF");
    EXPECT_EQ(bytes[header + length], '*');
    // Deleting changes the flag byte alone; the data stays, which is why the record can be
    // recalled below.
    EXPECT_EQ(bytes.mid(header + length + 1, length - 1), QByteArray("   2dos    3.00"));
    EXPECT_TRUE(file.read(2).deleted);
    // A deleted record cannot be overwritten until it is recalled.
    EXPECT_THROW(file.write(2, {qlonglong(2), QString("otra"), 1.0}), DbError);
    // Records run from 1 to 3 here. Number 4 is refused, because write() does not append, and so
    // is 0 below.
    EXPECT_THROW(file.write(4, {qlonglong(4), QString("no"), 1.0}), DbError);
    EXPECT_THROW(file.setDeleted(0, true), DbError);
    file.setDeleted(2, false);
    EXPECT_FALSE(file.read(2).deleted);
    // Deleting, recalling and the refused calls leave the count as it was.
    EXPECT_EQ(file.recordCount(), 3);
}

TEST_F(DbfFileTest, OpenRefusesFilesItCannotRead) {
    struct Case {
        const char *what;
        QByteArray bytes; // empty: no file
        ErrorCode code;
    };
    // The truncated file keeps the 32 bytes of the fixed header and just 8 of the 32 that describe
    // its field. The missing file has an error code of its own, so a caller can tell it from a
    // file that is there but cannot be read.
    const std::vector<Case> cases = {
        {"missing file", {}, ErrorCode::UnknownTable},
        {"not dBase III", handMadeDbf(0x03, {{"A", 'C', 1, 0}}, {}, 0x30), ErrorCode::General},
        {"general field", handMadeDbf(0x03, {{"FOTO", 'G', 10, 0}}, {}), ErrorCode::General},
        {"truncated header", handMadeDbf(0x03, {{"A", 'C', 1, 0}}, {}).left(40), ErrorCode::General},
        {"empty file", QByteArray(""), ErrorCode::General},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString("R%1.DBF").arg(++n);
        // isNull() and not isEmpty(): {} is a null array and means no file, while QByteArray("")
        // is empty but not null and makes a file of zero bytes.
        const QString path = c.bytes.isNull() ? m_folder.filePath(name) : m_folder.writeFile(name, c.bytes);
        try {
            DbfFile file(path);
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.is(c.code)) << e.what();
        }
    }
}

TEST_F(DbfFileTest, MemosGoToTheDbtFileThatOtherReadersRead) {
    // A reader independent of the driver checks the memo file, so an error made alike in writing
    // and reading would still show.
    REQUIRE_DBFREAD(python);
    const QString path = m_folder.filePath("NOTAS.DBF");
    engine::createDbaseFile(path, {{"NOMBRE", 'C', 10, 0}, {"NOTAS", 'M', 10, 0}},
                            quint8(engine::DbfCodePage::Windows1251), QDate(2024, 1, 1));
    // 7 characters 200 times are 1400 bytes in this code page, which take three blocks of 512. The
    // text ends in a space, so the checks below also show that a memo keeps its trailing blanks,
    // unlike a C field.
    const QString longText = QString("Строка ").repeated(200); // several blocks
    DbfFile file(path);
    EXPECT_EQ(file.definition().fields.value(1).kind, FieldKind::Memo);
    file.appendAll({{QString("Иван"), QString("Первая\r\nзаметка")}, {QString("Пётр"), QVariant()}, {QString("Олег"), longText}});
    // This memo is added after the long one. If the next free block were counted as though each
    // memo took a single block, it would land on part of longText, and the check of the third
    // record would fail.
    file.write(2, {QString("Пётр"), QString("Новая")});

    // A fresh object, so the values come from the files and not from anything the writer
    // remembers.
    const std::vector<engine::DbfRecord> records = DbfFile(path).readAll();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].values.value(1), QVariant(QString("Первая\r\nзаметка")));
    EXPECT_EQ(records[1].values.value(1), QVariant(QString("Новая")));
    EXPECT_EQ(records[2].values.value(1), QVariant(longText));

    const QJsonObject read = readWithDbfread(python, path);
    // The other reader finds the encoding by itself from the table, so the code page mark has to
    // be one it understands.
    EXPECT_EQ(read["encoding"].toString(), "cp1251");
    const QJsonArray rows = read["records"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray()[1].toString(), QString("Первая\r\nзаметка"));
    EXPECT_EQ(rows[1].toArray()[1].toString(), QString("Новая"));
    EXPECT_EQ(rows[2].toArray()[1].toString(), longText);
    EXPECT_EQ(rows[2].toArray()[0].toString(), QString("Олег"));
}

TEST_F(DbfFileTest, StrictTextRefusesWhatTheCodePageLacks) {
    struct Case {
        quint8 codePage;
        char type;
        QString text;
    };
    // The second case has one character that does not fit: Windows 1251 has both the euro sign and
    // the Cyrillic letter, but not ñ. It uses a memo field, so strict mode is tested outside the
    // table's own fields too.
    const std::vector<Case> cases = {
        {0x26, 'C', QString("Añо")},   // ñ has no place in DOS 866
        {0xC9, 'M', QString("€ и ñ")}, // nor in Windows 1251
        {0x03, 'C', QString("Жук")},   // nor Cyrillic in ANSI 1252
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString path = m_folder.filePath(QString("S%1.DBF").arg(++n));
        engine::createDbaseFile(path, {{"TEXTO", c.type, 10, 0}}, c.codePage);
        DbfFile file(path);
        // Strict mode has to be asked for: without this call the encoding test above gets "a?" for
        // a character that is not in the code page.
        file.setStrictText(true);
        try {
            file.append({c.text});
            ADD_FAILURE() << "written";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.is(ErrorCode::CodePage)) << e.what();
        }
        // The refused text must not leave a record behind, not even an empty one.
        EXPECT_EQ(file.recordCount(), 0);
        // The mode can change while the file is open. The same text is then accepted and becomes
        // record 1.
        file.setStrictText(false);
        file.append({c.text}); // the lenient writer's '?'
        EXPECT_TRUE(file.read(1).values.value(0).toString().contains('?'));
    }
}

TEST_F(DbfFileTest, DbaseFourMemosAreReadAndAddedInTheBlockSizeOfTheirHeader) {
    // A dBase IV table (0x8B) whose .dbt has blocks of 64 bytes: the memo of the first record at
    // block 9, in dBase IV form (FF FF 08 00, then its length with those 8 bytes).
    const QString path = m_folder.filePath("CUATRO.DBF");
    // The driver makes a dBase III table, and its bytes are then changed by hand into the dBase IV
    // form.
    engine::createDbaseFile(path, {{"NOMBRE", 'C', 10, 0}, {"NOTAS", 'M', 10, 0}},
                            quint8(engine::DbfCodePage::Windows1251), QDate(2024, 1, 1));
    // The temporary object is gone at the end of the statement, before the table is opened and
    // altered directly. The null memo leaves its field blank for the block number.
    DbfFile(path).append({QString("Ana"), QVariant()});
    QFile dbf(path);
    ASSERT_TRUE(dbf.open(QIODevice::ReadWrite));
    QByteArray table = dbf.readAll();
    // The shift binds tighter than the bar, so this is the low byte plus 256 times the high one:
    // 97 for two fields.
    const int headerLength = quint8(table[8]) | quint8(table[9]) << 8;
    table[0] = char(0x8B);
    // Skips the deletion flag and the 10 bytes of NOMBRE. The block number is text, right-aligned
    // in the 10 bytes of the memo field.
    table.replace(headerLength + 1 + 10, 10, "         9");
    // Reading left the position at the end; without this the altered table would be written after
    // the old one. The length is the same, so nothing of the old table remains.
    dbf.seek(0);
    dbf.write(table);
    dbf.close();

    const QByteArray text = "Nota de cuatro";
    QByteArray memo(512, '\0');
    memo[0] = 10; // the next free block
    // The block size in the header, low byte first. A reader that assumed 512 would look for block
    // 9 at byte 4608 instead of 576.
    memo[20] = 64;
    // Fills up to byte 576, where block 9 begins.
    memo.resize(9 * 64, '\0');
    // The length counts the 8 bytes in front of the text: 14 + 8 = 22, in four bytes with the
    // lowest first.
    memo += QByteArray("\xFF\xFF\x08\x00", 4) + char(text.size() + 8) + QByteArray(3, '\0') + text;
    // Pads the file to ten whole blocks, so the free block named in its header begins right at the
    // end.
    memo.resize(10 * 64, '\0');
    QFile dbt(m_folder.filePath("CUATRO.dbt"));
    ASSERT_TRUE(dbt.open(QIODevice::WriteOnly));
    dbt.write(memo);
    // Closed before the driver opens the table, so that it finds the complete memo file.
    dbt.close();

    DbfFile file(path);
    EXPECT_EQ(file.read(1).values.value(1), QVariant(QString(text)));
    file.append({QString("Luis"), QString("Otra")});
    EXPECT_EQ(DbfFile(path).read(2).values.value(1), QVariant(QString("Otra")));
    ASSERT_TRUE(dbt.open(QIODevice::ReadOnly));
    const QByteArray after = dbt.readAll();
    // Block 10 begins at byte 640. The added memo starts there with its text, without the 8 bytes
    // that precede the first one.
    EXPECT_EQ(after.mid(10 * 64, 4), QByteArray("Otra")); // at the free block, 64-byte blocks
    // The last block is filled up, so the next memo can start on a block boundary.
    EXPECT_EQ(after.size() % 64, 0);
}

} // namespace
