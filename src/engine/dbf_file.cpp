/*
 * Reads and writes dBase III tables in place, with their memo text in a companion .dbt file.
 * Opening a table parses its header into field offsets and a code page, which later reads and
 * writes use to find and convert bytes. Values pass through encodeField and decodeField in both
 * directions, and a memo field holds a block number that MemoFile turns into text or hands out on
 * writing. The record count is not kept in memory: operations that need it open the table again
 * and take it from the header and the file size. Record numbers start at 1, and errors are thrown
 * as DbError.
 */
#include "engine/dbf_file.h"

#include "core/code_page.h"
#include "engine/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {

namespace {

constexpr int kFileHeaderSize = 32;
constexpr int kDescriptorSize = 32;
// Ends the list of field descriptors; the constructor stops parsing there, and createDbaseFile
// counts this byte in the header length.
constexpr char kHeaderEnd = 0x0D;
// Closes the table after its last record and also ends a memo's text, which is why encodeField
// refuses memo text containing it.
constexpr char kFileEnd = 0x1A;
constexpr int kMaxFields = 128;         // dBase III
constexpr int kMaxRecordLength = 4000; // dBase III
constexpr int kMaxNumericWidth = 19;
// Version byte of a dBase III table with a memo file. MemoFile compares against it to decide
// whether the .dbt header carries a block size.
constexpr quint8 kDbase3WithMemo = 0x83;

// Result of encodeTextInto. The output bytes and the optional length are written only for Fits, so
// callers must handle the other two before using them.
enum class TextFit { Fits, TooLong, Missing };

// Writes the text in the code page into `width` bytes, one byte per character. A character the
// code page lacks is written as '?', or stops the writing (Missing, `missing` naming it) when
// `strict`.
TextFit encodeTextInto(int codePage, QStringView text, char* out, int width, bool strict, QString* missing,
                       int* length = nullptr)
{
    // The whole text is converted in one call first; the slower walk by character runs only when
    // that fails and a lossy result is allowed.
    std::optional<QByteArray> bytes = encodeCodePage(text, codePage, missing);
    if (!bytes) {
        if (strict)
            return TextFit::Missing;
        QByteArray lossy;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is taken as one character, so a symbol outside the basic plane
            // becomes one '?' and not two. In code page 1252, "aŁb" becomes "a?b".
            const qsizetype size = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            lossy += encodeCodePage(text.sliced(i, size), codePage).value_or(QByteArray("?"));
            i += size - 1;
        }
        bytes = lossy;
    }
    // The width is checked on the encoded bytes, before anything is copied. Shorter text leaves
    // the rest of the output as it was, so the caller must fill it with blanks beforehand.
    if (bytes->size() > width)
        return TextFit::TooLong;
    std::memcpy(out, bytes->constData(), static_cast<size_t>(bytes->size()));
    if (length)
        *length = int(bytes->size());
    return TextFit::Fits;
}

// Little-endian, whatever the machine's own order. The casts matter where char is signed: without
// them a byte such as 0xA1 would extend its sign and spoil the high byte. A1 00 gives 161.
quint16 readU16(const char* p)
{
    return static_cast<quint16>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}

// Builds the value from the highest byte down: 05 01 00 00 gives 0x00000105, or 261.
quint32 readU32(const char* p)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

void writeU16(char* p, quint16 v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

// The inverse of readU32: the lowest byte goes first, so 261 is written as 05 01 00 00.
void writeU32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The last-update date: the year since 1900 (as dBase III writes it), month, day; today when
// the date is not valid.
void writeDate(char* p, QDate date)
{
    if (!date.isValid())
        date = QDate::currentDate();
    // The year must fit one byte: 2024 is stored as 124, and years outside 1900 to 2155 are
    // clamped to the nearest end. lastUpdate reverses this.
    p[0] = static_cast<char>(std::clamp(date.year() - 1900, 0, 255));
    p[1] = static_cast<char>(date.month());
    p[2] = static_cast<char>(date.day());
}

// Blanks and NULs at the end of a field.
QByteArrayView trimmedRight(QByteArrayView bytes)
{
    qsizetype n = bytes.size();
    while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == '\0'))
        --n;
    return bytes.first(n);
}

// Leading blanks go too, which suits right-aligned numbers and block numbers. NULs are dropped
// only at the end; one at the start stays and makes a later number conversion fail.
QByteArrayView trimmed(QByteArrayView bytes)
{
    bytes = trimmedRight(bytes);
    qsizetype start = 0;
    while (start < bytes.size() && bytes[start] == ' ')
        ++start;
    return bytes.sliced(start);
}

// A number given to an N field: numbers as they are; text with a point or a comma.
bool numberOf(const QVariant& value, double* out)
{
    bool ok = false;
    if (value.typeId() == QMetaType::QString) {
        QString t = value.toString().trimmed();
        *out = t.toDouble(&ok);
        // The text is tried unchanged first, then with commas as points: "1,5" gives 1.5, while
        // "1.234,5" becomes "1.234.5" and is refused. Thousands separators are therefore not
        // accepted.
        if (!ok)
            *out = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok;
    }
    *out = value.toDouble(&ok);
    return ok;
}

bool validFieldName(const QString& name)
{
    // Ten characters leave at least one NUL in the 11-byte name area of a descriptor, which marks
    // where the name ends.
    if (name.isEmpty() || name.size() > 10 || !name.front().isLetter())
        return false;
    // Letters outside ASCII are excluded because isLetterOrNumber alone would accept accented
    // ones. It also makes the later toLatin1 conversion lossless, one byte per character.
    for (QChar c : name)
        if (c.unicode() >= 0x80 || !(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

} // namespace

// Checks the header and field layout once and keeps the results; the table is closed again when
// this returns. A missing table gets its own error code, UnknownTable, so callers can tell it from
// a damaged one.
DbfFile::DbfFile(const QString& path) : m_path(path)
{
    QFile file(path);
    if (!file.exists())
        throw DbError(ErrorCode::UnknownTable, QStringLiteral("La tabla %1 no existe").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no se puede abrir: %1").arg(file.errorString()));
    const QByteArray head = file.read(kFileHeaderSize);
    if (head.size() < kFileHeaderSize)
        fail(QStringLiteral("la cabecera está incompleta"));
    m_version = static_cast<quint8>(head[0]);
    // Only the low three bits must be 3, so 0x03, 0x83 and 0x8B pass while 0x30 does not. The full
    // byte is kept because MemoFile needs it.
    if ((m_version & 0x07) != 0x03)
        fail(QStringLiteral("no es un archivo dBase III (versión 0x%1)").arg(m_version, 2, 16, QLatin1Char('0')));
    m_headerLength = readU16(head.constData() + 8);
    m_recordLength = readU16(head.constData() + 10);
    m_codePage = static_cast<quint8>(head[29]);
    m_codePageNumber = dbfCodePageNumber(m_codePage);
    // A header needs its 32 fixed bytes plus the end mark. A record length of at least 1 also
    // keeps storedCount from dividing by zero.
    if (m_headerLength < kFileHeaderSize + 1 || m_recordLength < 1)
        fail(QStringLiteral("la cabecera no es válida"));
    const QByteArray descriptors = file.read(m_headerLength - kFileHeaderSize);
    if (descriptors.size() < m_headerLength - kFileHeaderSize)
        fail(QStringLiteral("la cabecera está incompleta"));

    // Offsets start at 1 because byte 0 of a record is the deletion flag. A C field of 10 followed
    // by an N field of 8 get offsets 1 and 11, and the final offset of 19 is the space a record
    // needs.
    int offset = 1;
    for (qsizetype pos = 0; pos + kDescriptorSize <= descriptors.size() && descriptors[pos] != kHeaderEnd;
         pos += kDescriptorSize) {
        const char* d = descriptors.constData() + pos;
        DbfField f;
        // At most 11 bytes are examined, stopping at the first NUL, so a name filling its whole
        // area does not run into the type byte.
        f.name = QString::fromLatin1(d, qsizetype(qstrnlen(d, 11))).trimmed();
        f.type = static_cast<char>(QChar::toUpper(static_cast<unsigned char>(d[11])));
        f.length = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        f.offset = offset;
        offset += f.length;
        // F fields are treated as N from here on, so encodeField and decodeField need no separate
        // case for them.
        if (f.type == 'F')
            f.type = 'N';
        if (f.type != 'C' && f.type != 'N' && f.type != 'D' && f.type != 'L' && f.type != 'M')
            fail(QStringLiteral("el campo %1 es de tipo '%2', que no se puede leer")
                     .arg(f.name, QString(QLatin1Char(f.type))));
        // A zero-length field would have no room even for a blank, and the L and M encoders write
        // into the field without checking for that.
        if (f.length == 0)
            fail(QStringLiteral("el campo %1 tiene longitud 0").arg(f.name));
        m_fields << f;
    }
    if (m_fields.isEmpty())
        fail(QStringLiteral("no tiene campos"));
    // Guarantees that a field's offset plus its length stays inside the record, which encodeField
    // relies on when writing through raw pointers. Spare bytes after the last field are accepted.
    if (offset > m_recordLength)
        fail(QStringLiteral("la longitud de registro (%1) no cubre los campos (%2)").arg(m_recordLength).arg(offset));
    m_def = dbaseDefinition(tableNameFromFile(path), m_fields);
    if (std::any_of(m_fields.begin(), m_fields.end(), [](const DbfField& f) { return f.type == 'M'; })) {
        const QFileInfo info(path);
        // The search ignores case, so a table can be paired with a .DBT file on a case-sensitive
        // system. When no file matches, the plain path is kept and the failure comes when MemoFile
        // tries to open it.
        m_memoPath = findDbaseFile(info.path(), info.completeBaseName() + QStringLiteral(".dbt"));
    }
}

// Tells a byte that really names a code page from one that merely falls back to 1252 in
// dbfCodePageNumber. A page added to one switch must be added to the other, or setUnmarkedCodePage
// could override a page the table states.
bool dbfCodePageMarked(quint8 codePageByte)
{
    switch (codePageByte) {
    case quint8(DbfCodePage::Dos437):
    case quint8(DbfCodePage::Dos850):
    case quint8(DbfCodePage::Windows1252):
    case quint8(DbfCodePage::Dos866):
    case quint8(DbfCodePage::Windows1252Alt):
    case quint8(DbfCodePage::Dos866Alt):
    case quint8(DbfCodePage::Windows1251):
        return true;
    default:
        return false;
    }
}

// A code page stated by the table wins, and the call then changes nothing. Otherwise this replaces
// the 1252 default for later reads and writes; the byte in the header stays as it is.
void DbfFile::setUnmarkedCodePage(int codePage)
{
    if (!dbfCodePageMarked(m_codePage))
        m_codePageNumber = codePage;
}

// The two Windows 1252 marks and unrecognised bytes share the default, so this result alone does
// not show whether the table was marked.
int dbfCodePageNumber(quint8 codePageByte)
{
    switch (codePageByte) {
    case quint8(DbfCodePage::Dos437):
        return 437;
    case quint8(DbfCodePage::Dos850):
        return 850;
    case quint8(DbfCodePage::Dos866):
    case quint8(DbfCodePage::Dos866Alt):
        return 866;
    case quint8(DbfCodePage::Windows1251):
        return 1251;
    default:
        return 1252;
    }
}

// Only C fields carry a size over; numeric widths and decimals are reduced to a kind. An N field
// of 5,2 becomes Number with size 0, and creating a table from that definition gives 15,4.
TableDef dbaseDefinition(const QString& tableName, const QVector<DbfField>& fields)
{
    TableDef def;
    def.name = tableName;
    for (const DbfField& f : fields) {
        FieldDef field{f.name, FieldKind::Alpha, 0};
        switch (f.type) {
        case 'C':
            field.size = f.length;
            break;
        case 'D':
            field.kind = FieldKind::Date;
            break;
        case 'L':
            field.kind = FieldKind::Logical;
            break;
        case 'M':
            field.kind = FieldKind::Memo;
            break;
        default: // 'N', 'F'
            field.kind = f.decimals == 0 ? FieldKind::LongInt : FieldKind::Number;
            break;
        }
        def.fields << field;
    }
    return def;
}

// Does not return: the checks that call it rely on the throw to keep the code below them from
// running with bad values.
void DbfFile::fail(const QString& what) const
{
    throw DbError(ErrorCode::General, QStringLiteral("Archivo dBase %1: %2").arg(m_path, what));
}

namespace {

// How many whole records the file holds: the header count, unless the file is shorter.
int storedCount(QFile& file, int headerLength, int recordLength)
{
    file.seek(4);
    char count[4];
    if (file.read(count, 4) != 4)
        return 0;
    // With a 97-byte header and 20-byte records, a 138-byte file has room for (138 - 97) / 20 = 2
    // records, so a header count of 5 is cut to 2. The final 0x1A and a partly written record
    // vanish in the division; a file shorter than its header gives 0.
    const qint64 available = std::max<qint64>(0, (file.size() - headerLength) / recordLength);
    return static_cast<int>(std::min<qint64>(readU32(count), available));
}

} // namespace

int DbfFile::recordCount() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no se puede abrir: %1").arg(file.errorString()));
    return storedCount(file, m_headerLength, m_recordLength);
}

QDate DbfFile::lastUpdate() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no se puede abrir: %1").arg(file.errorString()));
    const QByteArray head = file.read(4);
    if (head.size() < 4)
        return {};
    const int yy = static_cast<unsigned char>(head[1]);
    // Accepts both ways of storing the year: 124 gives 1900 + 124 = 2024, and a two-digit 24 also
    // gives 2024, while 99 gives 1999. The turning point is 80. Impossible months or days yield an
    // invalid date.
    return QDate(yy < 80 ? 2000 + yy : 1900 + yy, static_cast<unsigned char>(head[2]),
                 static_cast<unsigned char>(head[3]));
}

// The .dbt file of a table with memo fields, opened for one operation.
class DbfFile::MemoFile {
public:
    static constexpr qint64 kDbase3Block = 512;

    // Opening for writing also allows reading, since append has to consult the header first. A
    // size of zero in the header keeps the 512-byte default, because the block size is used as a
    // divisor.
    MemoFile(const DbfFile& dbf, bool writing) : m_dbf(dbf), m_file(dbf.memoPath())
    {
        if (!m_file.open(writing ? QIODevice::ReadWrite : QIODevice::ReadOnly))
            dbf.fail(QStringLiteral("no se puede abrir el archivo de memos %1: %2").arg(dbf.memoPath(), m_file.errorString()));
        // dBase IV gives its block size in the header; dBase III blocks are always 512 bytes.
        const QByteArray head = m_file.read(22);
        if (dbf.version() != kDbase3WithMemo && head.size() == 22)
            if (const qint64 size = readU16(head.constData() + 20); size > 0)
                m_block = size;
    }

    // The memo of a block: dBase IV blocks (FF FF 08 00 and a length) or dBase III text up to 0x1A.
    QByteArray read(qint64 block)
    {
        // Block 0 is the header and never a memo. It and a position that cannot be reached give
        // empty bytes, which readMemos turns into null.
        if (block <= 0 || !m_file.seek(block * m_block))
            return {};
        QByteArray head = m_file.read(8);
        if (head.size() == 8 && head.startsWith(QByteArray("\xFF\xFF\x08\x00", 4))) {
            // The stored length includes these 8 leading bytes, so a value of 108 means 100 bytes
            // of text. A length of 8 or less gives an empty memo.
            const qint64 length = readU32(head.constData() + 4) - 8;
            return length > 0 ? m_file.read(length) : QByteArray();
        }
        // Without the dBase IV mark, the 8 bytes just read are already the start of the text and
        // must be kept.
        QByteArray text = head;
        for (;;) {
            if (const qsizetype end = text.indexOf(kFileEnd); end >= 0)
                return text.left(end);
            const QByteArray more = m_file.read(m_block);
            // A memo with no end mark runs to the end of the .dbt file instead of failing.
            if (more.isEmpty())
                return text;
            text += more;
        }
    }

    // Appends a memo at the next free block, as dBase III writes it; returns the block.
    qint64 append(const QByteArray& bytes)
    {
        m_file.seek(0);
        const QByteArray head = m_file.read(4);
        qint64 block = head.size() == 4 ? readU32(head.constData()) : 1;
        // The header's next free block is raised if the file is already longer than it says, so
        // existing memos are not overwritten. With 512-byte blocks, a 1300-byte file gives at
        // least block 3. The minimum of 1 protects the header block.
        block = std::max<qint64>(block, (m_file.size() + m_block - 1) / m_block);
        block = std::max<qint64>(block, 1);
        QByteArray data = bytes + QByteArray(2, kFileEnd);
        // Data is padded to whole blocks so that the next memo starts on a boundary. A 600-byte
        // memo with its two end marks takes 602 bytes and is padded to 1024, which is two blocks.
        data.resize((data.size() + m_block - 1) / m_block * m_block, '\0');
        writeAt(block * m_block, data);
        char next[4];
        writeU32(next, static_cast<quint32>(block + data.size() / m_block));
        // The header moves on only after the text is written, so a failed text write does not
        // advance the next free block.
        writeAt(0, QByteArrayView(next, 4));
        return block;
    }

private:
    void writeAt(qint64 pos, QByteArrayView bytes)
    {
        if (!m_file.seek(pos) || m_file.write(bytes.data(), bytes.size()) != bytes.size())
            m_dbf.fail(QStringLiteral("no se puede escribir el archivo de memos: %1").arg(m_file.errorString()));
    }

    qint64 m_block = kDbase3Block;
    const DbfFile& m_dbf;
    QFile m_file;
};

// Second half of reading a record: decodeStored leaves block numbers in the memo fields, and this
// replaces them with decoded text. Run it once per record, as a second pass would take the text
// for a block number. An empty memo becomes null.
void DbfFile::readMemos(Record& values, MemoFile& memos) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].type != 'M')
            continue;
        const QByteArray bytes = values[i].isNull() ? QByteArray() : memos.read(values[i].toLongLong());
        values[i] = bytes.isEmpty() ? QVariant() : QVariant(decodeCodePage(bytes, m_codePageNumber));
    }
}

// Loads the record area in a single read. Deleted records are included with their flag set, so
// element i is always record number i + 1; dropping them here would break that match.
std::vector<DbfRecord> DbfFile::readAll() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no se puede abrir: %1").arg(file.errorString()));
    const int count = storedCount(file, m_headerLength, m_recordLength);
    file.seek(m_headerLength);
    const QByteArray data = file.read(qint64(count) * m_recordLength);
    if (data.size() < qint64(count) * m_recordLength)
        fail(QStringLiteral("no se pueden leer los registros: %1").arg(file.errorString()));
    std::vector<DbfRecord> out;
    out.reserve(static_cast<size_t>(count));
    std::optional<MemoFile> memos;
    // One MemoFile serves the whole loop, so the .dbt is opened once and not for each record.
    if (hasMemos())
        memos.emplace(*this, false);
    for (int i = 0; i < count; ++i) {
        const QByteArrayView bytes(data.constData() + qsizetype(i) * m_recordLength, m_recordLength);
        out.push_back(DbfRecord{decodeStored(bytes), bytes[0] == '*'});
        if (memos)
            readMemos(out.back().values, *memos);
    }
    return out;
}

// Valid numbers run from 1 to the count; an empty table has none. The callers compute a file
// position from the number right afterwards.
void DbfFile::checkRecNo(int recNo, int count) const
{
    if (recNo < 1 || recNo > count)
        fail(QStringLiteral("el registro %1 no existe").arg(recNo));
}

DbfRecord DbfFile::read(int recNo) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no se puede abrir: %1").arg(file.errorString()));
    checkRecNo(recNo, storedCount(file, m_headerLength, m_recordLength));
    // With a 97-byte header and 20-byte records, record 3 starts at 97 + 2 * 20 = 137. The cast
    // makes the product 64-bit, so large tables do not overflow int.
    file.seek(m_headerLength + qint64(recNo - 1) * m_recordLength);
    const QByteArray bytes = file.read(m_recordLength);
    if (bytes.size() < m_recordLength)
        fail(QStringLiteral("no se puede leer el registro %1").arg(recNo));
    DbfRecord record{decodeStored(bytes), bytes[0] == '*'};
    if (hasMemos()) {
        MemoFile memos(*this, false);
        readMemos(record.values, memos);
    }
    return record;
}

namespace {

// Writes the bytes at the position, or throws.
void writeAt(QFile& file, qint64 pos, QByteArrayView bytes, const DbfFile& dbf)
{
    if (!file.seek(pos) || file.write(bytes.data(), bytes.size()) != bytes.size())
        throw DbError(ErrorCode::General, QStringLiteral("Archivo dBase %1: no se puede escribir: %2")
                                              .arg(dbf.path(), file.errorString()));
}

// The last-update date in the header: today.
void stampDate(QFile& file, const DbfFile& dbf)
{
    char date[3];
    writeDate(date, {});
    writeAt(file, 1, QByteArrayView(date, 3), dbf);
}

} // namespace

// Returns the number of the new record, since appendAll gives that of the first one added.
int DbfFile::append(const Record& values) { return appendAll({values}); }

int DbfFile::appendAll(const std::vector<Record>& records, const QDate& updated)
{
    return appendAll(
        qsizetype(records.size()), [&records](qsizetype i, Record& values) { values = records[size_t(i)]; }, updated);
}

// Encodes the whole batch in memory before opening the table, so a value that is refused throws
// with no record added. `fill` is called once per record, in order, with the values to set. The
// result is the number of the first new record, which for an empty batch is the one the next
// append would get.
int DbfFile::appendAll(qsizetype count, const std::function<void(qsizetype, Record&)>& fill, const QDate& updated)
{
    // The extra byte is for the end mark. Starting from blanks also fills spare space between the
    // last field and the end of a record, which encodeRecordInto does not touch.
    QByteArray bytes(count * m_recordLength + 1, ' ');
    char* out = bytes.data();
    Record values(m_fields.size());
    // Memos go to the .dbt as the records are encoded: a record refused afterwards leaves only
    // unreferenced blocks there.
    std::optional<MemoFile> memos;
    if (hasMemos())
        memos.emplace(*this, true);
    for (qsizetype i = 0; i < count; ++i, out += m_recordLength) {
        // The same Record is reused, so it is cleared first; otherwise a field that `fill` leaves
        // alone would repeat the previous record's value.
        std::fill(values.begin(), values.end(), QVariant());
        fill(i, values);
        encodeRecordInto(values, out, memos ? &*memos : nullptr);
    }
    bytes[bytes.size() - 1] = kFileEnd;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite))
        fail(QStringLiteral("no se puede abrir para escribir: %1").arg(file.errorString()));
    const int stored = storedCount(file, m_headerLength, m_recordLength);
    // Writing starts right after the last counted record, which overwrites the old end mark and
    // any partial record there. The new end mark is the last byte of the block.
    writeAt(file, m_headerLength + qint64(stored) * m_recordLength, bytes, *this);
    char header[7];
    writeDate(header, updated);
    // Date and count are adjacent in the header and go out in one 7-byte write, after the records.
    // If writing the records throws, the old count still stands and the new bytes are not counted
    // as records.
    writeU32(header + 3, static_cast<quint32>(stored + count));
    writeAt(file, 1, QByteArrayView(header, 7), *this);
    // Buffered writes may report an error only at this point, so success is not returned before
    // the flush.
    if (!file.flush())
        fail(QStringLiteral("no se puede escribir: %1").arg(file.errorString()));
    return stored + 1;
}

// Changes the listed fields, or all of them when the list is empty. `values` is indexed by field
// number in both cases, not by position in `fields`; a missing entry blanks its field.
void DbfFile::write(int recNo, const Record& values, const QVector<int>& fields)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite))
        fail(QStringLiteral("no se puede abrir para escribir: %1").arg(file.errorString()));
    checkRecNo(recNo, storedCount(file, m_headerLength, m_recordLength));
    const qint64 pos = m_headerLength + qint64(recNo - 1) * m_recordLength;
    file.seek(pos);
    // The current record is read first so that fields left out of the list keep their exact bytes,
    // memo block numbers included. Changes are made to this copy, so a refused value leaves the
    // stored record as it was.
    QByteArray bytes = file.read(m_recordLength);
    if (bytes.size() < m_recordLength)
        fail(QStringLiteral("no se puede leer el registro %1").arg(recNo));
    if (bytes[0] == '*')
        throw DbError(ErrorCode::General,
                      QStringLiteral("El registro %1 de %2 ha sido borrado").arg(recNo).arg(m_def.name));
    std::optional<MemoFile> memos;
    if (hasMemos())
        memos.emplace(*this, true);
    MemoFile* memoFile = memos ? &*memos : nullptr;
    if (fields.isEmpty()) {
        for (int i = 0; i < m_fields.size(); ++i)
            encodeField(i, values.value(i), bytes.data() + m_fields[i].offset, memoFile);
    } else {
        // A memo given a new value goes to fresh blocks through MemoFile::append; its old block is
        // not reused.
        for (int i : fields)
            encodeField(i, values.value(i), bytes.data() + m_fields[i].offset, memoFile);
    }
    writeAt(file, pos, bytes, *this);
    stampDate(file, *this);
}

// Only the flag byte changes. The field data and memos stay in place, so clearing the flag brings
// the record back whole, with the same number.
void DbfFile::setDeleted(int recNo, bool deleted)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite))
        fail(QStringLiteral("no se puede abrir para escribir: %1").arg(file.errorString()));
    checkRecNo(recNo, storedCount(file, m_headerLength, m_recordLength));
    const char flag = deleted ? '*' : ' ';
    writeAt(file, m_headerLength + qint64(recNo - 1) * m_recordLength, QByteArrayView(&flag, 1), *this);
    stampDate(file, *this);
}

// Without a memo file a non-empty memo value cannot be stored and makes encodeField throw; null
// memos are written as blanks.
QByteArray DbfFile::encodeRecord(const Record& values) const
{
    QByteArray bytes(m_recordLength, ' ');
    encodeRecordInto(values, bytes.data(), nullptr);
    return bytes;
}

// `out` must have room for a whole record. The flag is set to not deleted, and values missing at
// the end of a short Record are treated as null.
void DbfFile::encodeRecordInto(const Record& values, char* out, MemoFile* memos) const
{
    static const QVariant kNull;
    out[0] = ' ';
    for (int i = 0; i < m_fields.size(); ++i)
        encodeField(i, i < values.size() ? values[i] : kNull, out + m_fields[i].offset, memos);
}

// For bytes handled apart from the .dbt: memo fields are set to null, because the block number
// left by decodeStored would otherwise pass for the memo's value.
Record DbfFile::decodeRecord(QByteArrayView bytes) const
{
    Record values = decodeStored(bytes);
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].type == 'M')
            values[i] = QVariant();
    return values;
}

Record DbfFile::decodeStored(QByteArrayView bytes) const
{
    Record values(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i) {
        const DbfField& f = m_fields[i];
        // A field that does not lie wholly inside the given bytes stays null, so a short buffer is
        // not read past its end.
        if (f.offset + f.length <= bytes.size())
            values[i] = decodeField(i, bytes.sliced(f.offset, f.length));
    }
    return values;
}

namespace {

// Identifies values that can be written digit by digit without passing through double, which
// cannot hold every integer above 2^53, such as 9007199254740993.
bool isWholeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The digits of a number as the field holds it: a decimal point and exactly `decimals` decimals
// (none for 0), no locale; "-0.00" is "0.00". The length, or -1 when it needs more than `size`.
int formatNumber(double d, int decimals, char* out, int size)
{
    const auto [end, ec] = std::to_chars(out, out + size, d, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return -1;
    int length = static_cast<int>(end - out);
    // Rounding can leave a sign on zero: -0.001 with two decimals prints as "-0.00". The text is
    // shifted left over the sign, which also saves a column in a narrow field.
    if (out[0] == '-' && std::all_of(out + 1, end, [](char c) { return c == '0' || c == '.'; })) {
        std::memmove(out, out + 1, static_cast<size_t>(length - 1));
        --length;
    }
    return length;
}

// Fills from the right and pads with zeros: 7 in two digits gives "07". Higher digits that do not
// fit are dropped, so encodeField checks the year range first.
void writeDigits(char* out, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        out[i] = static_cast<char>('0' + value % 10);
}

} // namespace

// Writes exactly one field at `out`, which must point to its first byte. `memos` may be null
// unless a memo field has text to store. Errors are thrown while the callers still hold the record
// in memory, before it goes to the table.
void DbfFile::encodeField(int field, const QVariant& value, char* out, MemoFile* memos) const
{
    const DbfField& f = m_fields.at(field);
    const auto tooLarge = [&](const QString& text) {
        throw DbError(ErrorCode::General, QStringLiteral("El valor %1 no cabe en el campo %2 (N %3,%4) de %5")
                                              .arg(text, f.name)
                                              .arg(f.length)
                                              .arg(f.decimals)
                                              .arg(m_def.name));
    };
    const auto invalid = [&](const char* what) {
        throw DbError(ErrorCode::General, QStringLiteral("'%1' no es un %2 válido para el campo %3")
                                              .arg(value.toString(), QString::fromUtf8(what), f.name));
    };
    const auto codePageMissing = [&](const DbfField& field, const QString& character) {
        throw DbError(ErrorCode::CodePage,
                      QStringLiteral("El carácter «%1» del campo %2 no existe en la página de códigos %3 del archivo")
                          .arg(character, field.name)
                          .arg(m_codePageNumber));
    };
    // Blanks come first because the cases below write only the bytes they need: text is
    // left-aligned, numbers are right-aligned, and null is simply the blanks.
    std::memset(out, ' ', static_cast<size_t>(f.length));
    const bool isText = value.typeId() == QMetaType::QString;
    // An empty string is stored just like null for all field types, so the two cannot be told
    // apart when read back.
    if (value.isNull() || (isText && value.toString().isEmpty()))
        return; // blanks
    switch (f.type) {
    case 'C': {
        const QString text = isText ? value.toString() : variantToText(value);
        QString missing;
        switch (encodeTextInto(m_codePageNumber, text, out, f.length, m_strictText, &missing)) {
        case TextFit::Fits:
            return;
        case TextFit::TooLong:
            std::memset(out, ' ', static_cast<size_t>(f.length));
            throw DbError(ErrorCode::FieldTooLong, QStringLiteral("El campo %1 admite como máximo %2 caracteres")
                                                       .arg(f.name)
                                                       .arg(f.length));
        case TextFit::Missing:
            std::memset(out, ' ', static_cast<size_t>(f.length));
            codePageMissing(f, missing);
        }
        return;
    }
    case 'M': {
        if (!memos)
            fail(QStringLiteral("el memo %1 solo se escribe con su archivo .dbt").arg(f.name));
        const QString text = isText ? value.toString() : variantToText(value);
        // Room for two bytes per UTF-16 unit is more than the one byte per character that encoding
        // yields, so a memo is not limited by a field width as C text is.
        QByteArray bytes(text.size() * 2 + 1, ' ');
        QString missing;
        int length = 0;
        if (encodeTextInto(m_codePageNumber, text, bytes.data(), int(bytes.size()), m_strictText, &missing, &length) ==
            TextFit::Missing)
            codePageMissing(f, missing);
        bytes.truncate(length);
        // The reader ends a memo at the first 0x1A, so storing one inside would cut off the rest.
        // The check comes before append, so no block is used for a refused memo.
        if (bytes.contains(kFileEnd))
            invalid("memo (contiene el carácter 0x1A)");
        const QByteArray block = QByteArray::number(memos->append(bytes));
        // The field receives the block number in decimal, right-aligned: block 12 in a 10-byte
        // field is eight blanks and "12".
        std::memcpy(out + (f.length - block.size()), block.constData(), static_cast<size_t>(block.size()));
        return;
    }
    case 'N': {
        char digits[64];
        int length = 0;
        if (isWholeNumber(value) && f.decimals == 0) {
            length = static_cast<int>(std::to_chars(digits, digits + sizeof digits, value.toLongLong()).ptr - digits);
        } else {
            double d = 0;
            if (!numberOf(value, &d))
                invalid("número");
            // Infinity and NaN have no digits that a numeric field could hold, so they are refused
            // as not fitting.
            if (!std::isfinite(d))
                tooLarge(QString::number(d));
            length = formatNumber(d, f.decimals, digits, int(sizeof digits));
            if (length < 0)
                tooLarge(QString::number(d, 'g', 17));
        }
        // A number that is too wide is refused, never cut, since losing digits would change its
        // value. In a field of 6,2, 12.5 becomes "12.50" and is written after one blank, while
        // 12345.6 needs 8 characters and throws.
        if (length > f.length)
            tooLarge(QString::fromLatin1(digits, length));
        std::memcpy(out + (f.length - length), digits, static_cast<size_t>(length));
        return;
    }
    case 'D': {
        const QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : variantToDate(value);
        // The format has exactly four digits for the year, so years outside 1 to 9999 cannot be
        // written.
        if (!d.isValid() || d.year() < 1 || d.year() > 9999)
            invalid("fecha");
        char digits[8];
        writeDigits(digits, d.year(), 4);
        writeDigits(digits + 4, d.month(), 2);
        writeDigits(digits + 6, d.day(), 2);
        std::memcpy(out, digits, std::min<size_t>(8, static_cast<size_t>(f.length)));
        return;
    }
    case 'L':
        *out = variantToBool(value) ? 'T' : 'F';
        return;
    }
}

// Malformed contents give null and not an error, so one bad field does not stop the rest of a
// table from being read. For a memo field the result is only its block number.
QVariant DbfFile::decodeField(int field, QByteArrayView bytes) const
{
    const DbfField& f = m_fields.at(field);
    switch (f.type) {
    case 'M': {
        bool ok = false;
        const qlonglong block = QString::fromLatin1(trimmed(bytes)).toLongLong(&ok);
        return ok && block > 0 ? QVariant(block) : QVariant();
    }
    case 'C': {
        // Only the end is trimmed: leading blanks belong to the text, trailing ones are padding. A
        // field of nothing but blanks is null.
        const QByteArrayView text = trimmedRight(bytes);
        if (text.isEmpty())
            return {};
        return decodeCodePage(text, m_codePageNumber);
    }
    case 'N': {
        QString text = QString::fromLatin1(trimmed(bytes));
        if (text.isEmpty())
            return {};
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        if (f.decimals == 0) {
            // The integer conversion comes first to keep all digits of large values. The fallback
            // covers fields declared without decimals that hold some anyway: "12.7" is rounded to
            // 13.
            const qlonglong whole = text.toLongLong(&ok);
            if (ok)
                return whole;
            const double d = text.toDouble(&ok);
            return ok && std::isfinite(d) ? QVariant(static_cast<qlonglong>(std::llround(d))) : QVariant();
        }
        const double d = text.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(); // "*****" (an overflow written by another program): null
    }
    case 'D': {
        const QByteArrayView text = trimmed(bytes);
        // A blank date trims to nothing and ends here as null, as does any text that is not
        // exactly eight characters; the loop below depends on that length.
        if (text.size() != 8)
            return {};
        int parts[3] = {0, 0, 0};
        const int widths[3] = {4, 2, 2};
        int pos = 0;
        // Splits YYYYMMDD into its three numbers: "20240315" gives 2024, 3 and 15. A non-digit
        // gives null, and so does a date that does not exist, such as 20230230.
        for (int p = 0; p < 3; ++p) {
            for (int k = 0; k < widths[p]; ++k, ++pos) {
                const char c = text[pos];
                if (c < '0' || c > '9')
                    return {};
                parts[p] = parts[p] * 10 + (c - '0');
            }
        }
        const QDate d(parts[0], parts[1], parts[2]);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'L':
        switch (bytes.isEmpty() ? ' ' : bytes[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return false;
        default:
            return {}; // '?' or blank
        }
    }
    return {};
}

namespace {

[[noreturn]] void refuseCreation(const QString& path, const QString& why)
{
    throw DbError(ErrorCode::General, QStringLiteral("No se puede crear el archivo dBase %1: %2").arg(path, why));
}

// Why a field cannot be stored as given; empty when it can.
QString fieldProblem(const DbfField& field)
{
    switch (field.type) {
    case 'C':
        if (field.length < 1 || field.length > 254)
            return QStringLiteral("el campo %1 debe tener de 1 a 254 caracteres").arg(field.name);
        return field.decimals == 0 ? QString() : QStringLiteral("el campo %1 es de texto y no admite decimales").arg(field.name);
    case 'N':
        if (field.length < 1 || field.length > kMaxNumericWidth)
            return QStringLiteral("el campo %1 admite como máximo %2 cifras").arg(field.name).arg(kMaxNumericWidth);
        // Decimals need two more places, for the point and a digit before it. A width of 5 allows
        // at most 3 decimals, as in "9.999".
        if (field.decimals < 0 || (field.decimals > 0 && field.decimals > field.length - 2))
            return QStringLiteral("el campo %1 no puede tener %2 decimales en %3 cifras")
                .arg(field.name)
                .arg(field.decimals)
                .arg(field.length);
        return {};
    case 'D':
    case 'L':
    case 'M': {
        const int length = field.type == 'D' ? 8 : field.type == 'L' ? 1 : 10;
        if (field.length != length || field.decimals != 0)
            return QStringLiteral("el campo %1 de tipo %2 debe ocupar %3 sin decimales")
                .arg(field.name, QString(QLatin1Char(field.type)))
                .arg(length);
        return {};
    }
    default:
        return QStringLiteral("el campo %1 es de tipo '%2', que un archivo dBase no admite")
            .arg(field.name, QString(QLatin1Char(field.type)));
    }
}

} // namespace

// All fields are checked before a file is opened, so a refused definition leaves the disk as it
// was. The table and its memo file are written through QSaveFile, which replaces existing files of
// those names only on commit.
void createDbaseFile(const QString& path, const QVector<DbfField>& fields, quint8 codePage, const QDate& updated)
{
    if (fields.isEmpty())
        refuseCreation(path, QStringLiteral("la tabla no tiene campos"));
    if (fields.size() > kMaxFields)
        refuseCreation(path, QStringLiteral("tiene %1 campos y dBase III admite %2").arg(fields.size()).arg(kMaxFields));

    QByteArray descriptors;
    QStringList names;
    // Starts at 1 for the deletion flag, matching the first offset used by the constructor.
    int recordLength = 1;
    for (const DbfField& field : fields) {
        // Names are stored in upper case, so the duplicate test is made on that form: "Code" and
        // "CODE" count as the same field.
        const QString name = field.name.toUpper();
        if (!validFieldName(name))
            refuseCreation(path, QStringLiteral("el nombre de campo '%1' no es válido (de 1 a 10 letras sin acentos, "
                                                "cifras o '_', empezando por una letra)")
                                     .arg(field.name));
        if (names.contains(name))
            refuseCreation(path, QStringLiteral("el campo %1 está repetido").arg(name));
        names << name;
        if (const QString problem = fieldProblem(field); !problem.isEmpty())
            refuseCreation(path, problem);
        QByteArray d(kDescriptorSize, '\0');
        const QByteArray latin = name.toLatin1();
        std::memcpy(d.data(), latin.constData(), static_cast<size_t>(latin.size()));
        d[11] = field.type;
        d[16] = static_cast<char>(field.length);
        d[17] = static_cast<char>(field.decimals);
        descriptors += d;
        recordLength += field.length;
    }
    if (recordLength > kMaxRecordLength)
        refuseCreation(path, QStringLiteral("los registros ocuparían %1 bytes y dBase III admite %2")
                                 .arg(recordLength)
                                 .arg(kMaxRecordLength));

    // Two fields give 32 + 2 * 32 + 1 = 97. With at most 128 fields it reaches 4129, well within
    // the 16 bits the header has for it.
    const int headerLength = kFileHeaderSize + int(descriptors.size()) + 1;
    const bool memos = std::any_of(fields.begin(), fields.end(), [](const DbfField& f) { return f.type == 'M'; });
    QByteArray header(kFileHeaderSize, '\0');
    header[0] = static_cast<char>(memos ? kDbase3WithMemo : 0x03);
    writeDate(header.data() + 1, updated);
    writeU32(header.data() + 4, 0);
    writeU16(header.data() + 8, static_cast<quint16>(headerLength));
    writeU16(header.data() + 10, static_cast<quint16>(recordLength));
    header[29] = static_cast<char>(codePage);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        refuseCreation(path, file.errorString());
    // The result of this write is not tested here because QSaveFile remembers a write error and
    // commit then returns false.
    file.write(header + descriptors + kHeaderEnd + kFileEnd);
    if (memos) {
        // The memo file: a header block whose first word is the next free block.
        const QFileInfo info(path);
        QSaveFile memoFile(info.dir().filePath(info.completeBaseName() + QStringLiteral(".dbt")));
        QByteArray memoHeader(512, '\0');
        // Block 0 is this header, so the first memo goes to block 1, the number MemoFile::append
        // will read here.
        writeU32(memoHeader.data(), 1);
        memoHeader[16] = 0x03;
        // The memo file is committed before the table. If it fails, the exception leaves the table
        // uncommitted and its temporary file is discarded, so no new table appears without its
        // memos.
        if (!memoFile.open(QIODevice::WriteOnly) || memoFile.write(memoHeader) != memoHeader.size() || !memoFile.commit())
            refuseCreation(path, memoFile.errorString());
    }
    if (!file.commit())
        refuseCreation(path, file.errorString());
}

// Chooses a dBase type and width for each kind and leaves the limits to the other overload, which
// refuses an Alpha size of 0 or 300, for example. Kinds with no case below, Memo included, are
// refused, so memo fields have to be given as DbfField.
void createDbaseFile(const QString& path, const TableDef& def)
{
    QVector<DbfField> fields;
    for (const FieldDef& field : def.fields) {
        DbfField f{field.name, 'N', 0, 0};
        switch (field.kind) {
        case FieldKind::Alpha:
            f.type = 'C';
            f.length = field.size;
            break;
        case FieldKind::Number:
        case FieldKind::Money:
            // At least 15 columns, or more if the definition asks for them; a size above 19 is
            // then refused as too wide.
            f.length = std::max(15, field.size);
            f.decimals = field.kind == FieldKind::Money ? 2 : 4;
            break;
        case FieldKind::Short:
        case FieldKind::LongInt:
            // Eleven columns hold the longest 32-bit value with its sign, -2147483648.
            f.length = 11;
            break;
        case FieldKind::Date:
            f.type = 'D';
            f.length = 8;
            break;
        case FieldKind::Logical:
            f.type = 'L';
            f.length = 1;
            break;
        default:
            refuseCreation(path, QStringLiteral("el campo %1 es de tipo %2, que un archivo dBase no admite")
                                     .arg(field.name, fieldKindName(field.kind)));
        }
        fields << f;
    }
    createDbaseFile(path, fields);
}

// An exact match wins over one that differs in case. If there is neither, the requested path is
// returned, so the result may name a file that does not exist and the caller finds out on opening
// it.
QString findDbaseFile(const QString& folder, const QString& fileName)
{
    const QString path = QDir(folder).filePath(fileName);
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const QDir dir = info.dir();
    const QString wanted = info.fileName();
    // Reached only when the exact name is absent. Comparing the entries by hand gives the same
    // result on case-sensitive systems, and hidden files are included in the search.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return path;
}

} // namespace engine
