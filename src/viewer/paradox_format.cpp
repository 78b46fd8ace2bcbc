/*
 * Reads a Paradox table and its .MB file into engine records and writes whole tables back as new
 * temporary files, mostly through pxlib. describe() has to run first: it fills the fields, key
 * count, code page and counter that readRows() and the writing methods use. A record is a run of
 * fixed-length fields; readField() turns the bytes at a running offset into a value and
 * writeField() does the reverse. Writing returns pairs of temporary and final names and leaves the
 * final files alone, while setParadoxTableName() changes an existing file in place.
 */
#include "viewer/paradox_format.h"

#include "core/code_page.h"
#include "engine/values.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace viewer {

namespace {

constexpr long kSdnOfDayZero = 1721425; // pxlib's day numbers count from 1 January of year 1 less one
constexpr double kMsPerDay = 86400000.0;

// pxlib reports its errors through a handler: the last one is kept for the message.
void keepError(pxdoc_t* doc, int level, const char* message, void* data)
{
    Q_UNUSED(doc);
    // Warnings are dropped, so one cannot replace the text of the error that made a call fail.
    if (level == PX_Warning)
        return;
    *static_cast<QString*>(data) = QString::fromLocal8Bit(message);
}

// One pxlib document, deleted with the object.
class PxDocument {
public:
    // pxlib keeps the address of m_error for its handler, so the object must stay where it was
    // built; a copy would share the document and leave the handler writing to the first object. A
    // failed PX_new3 leaves m_doc null, which is why users test get() before anything else.
    PxDocument() { m_doc = PX_new3(keepError, nullptr, nullptr, nullptr, &m_error); }
    ~PxDocument()
    {
        if (m_doc) {
            PX_close(m_doc);
            PX_delete(m_doc);
        }
    }
    PxDocument(const PxDocument&) = delete;
    PxDocument& operator=(const PxDocument&) = delete;
    pxdoc_t* get() const { return m_doc; }
    const QString& error() const { return m_error; }
    // Value buffers that pxlib allocates go back to the document's own allocator, not to the C
    // library's free().
    void free(void* memory) const { m_doc->free(m_doc, memory); }

private:
    pxdoc_t* m_doc = nullptr;
    QString m_error;
};

// These names go into the structure and the read-only message of describe(). They keep apart types
// that engineField() merges, such as Graphic and Blob; an unknown type has an empty name.
QString viewerTypeName(char type)
{
    switch (type) {
    case pxfAlpha:
        return QStringLiteral("String");
    case pxfDate:
        return QStringLiteral("Date");
    case pxfShort:
        return QStringLiteral("SmallInt");
    case pxfLong:
        return QStringLiteral("Integer");
    case pxfCurrency:
        return QStringLiteral("Currency");
    case pxfNumber:
        return QStringLiteral("Float");
    case pxfLogical:
        return QStringLiteral("Boolean");
    case pxfMemoBLOb:
        return QStringLiteral("Memo");
    case pxfBLOb:
        return QStringLiteral("Blob");
    case pxfFmtMemoBLOb:
        return QStringLiteral("FmtMemo");
    case pxfOLE:
        return QStringLiteral("ParadoxOle");
    case pxfGraphic:
        return QStringLiteral("Graphic");
    case pxfTime:
        return QStringLiteral("Time");
    case pxfTimestamp:
        return QStringLiteral("DateTime");
    case pxfAutoInc:
        return QStringLiteral("AutoInc");
    case pxfBCD:
        return QStringLiteral("BCD");
    case pxfBytes:
        return QStringLiteral("Bytes");
    default:
        return {};
    }
}

// Maps to the coarser kinds of the engine: both memo types become Memo, while OLE, Graphic and
// Bytes join Blob. Only Alpha passes its length on; the other kinds get 0.
engine::FieldDef engineField(const ParadoxFormat::Field& field, int codePage)
{
    const QString name = decodeCodePage(field.name, codePage);
    switch (field.type) {
    case pxfAlpha:
        return {name, engine::FieldKind::Alpha, field.length};
    case pxfDate:
        return {name, engine::FieldKind::Date, 0};
    case pxfShort:
        return {name, engine::FieldKind::Short, 0};
    case pxfLong:
        return {name, engine::FieldKind::LongInt, 0};
    case pxfAutoInc:
        return {name, engine::FieldKind::AutoInc, 0};
    case pxfCurrency:
        return {name, engine::FieldKind::Money, 0};
    case pxfLogical:
        return {name, engine::FieldKind::Logical, 0};
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
        return {name, engine::FieldKind::Memo, 0};
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic:
    case pxfBytes:
        return {name, engine::FieldKind::Blob, 0};
    case pxfTime:
        return {name, engine::FieldKind::Time, 0};
    case pxfTimestamp:
        return {name, engine::FieldKind::Timestamp, 0};
    default: // pxfNumber, pxfBCD
        return {name, engine::FieldKind::Number, 0};
    }
}

// The inverse of daysOfDate(): day 1 is 1 January of year 1, and day 719163 is 1 January 1970.
QDate dateOfDays(long days)
{
    int year = 0, month = 0, day = 0;
    PX_SdnToGregorian(days + kSdnOfDayZero, &year, &month, &day);
    return QDate(year, month, day);
}

// 1 January 1970 has the serial day number 2440588, so the field holds 2440588 - 1721425 = 719163.
long daysOfDate(const QDate& date)
{
    return PX_GregorianToSdn(date.year(), date.month(), date.day()) - kSdnOfDayZero;
}

// Starts from the highest byte: the hex bytes 10 27 00 00 give 0x2710, that is 10000. The cast to
// unsigned char keeps a byte above 0x7F from spreading its sign over the higher bits.
quint32 littleEndian32(const char* p)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// A blob field: its first bytes in the record (the leader), then the offset of its place in the .MB
// file, its length and its modification number. The .MB file is read here, not by pxlib, whose
// reader of .MB headers overruns its stack: the data of a blob of its own block follows the block's
// 9-byte header; a blob of a shared block is found through the block's table of 5-byte entries
// after its 12-byte header, whose first byte is the data's offset in 16-byte units.
QByteArray blobBytes(const char* data, int length, const QByteArray& blobFile)
{
    // The last 10 bytes of the field are the offset (4), the length (4) and the modification
    // number (2), so a field of 20 bytes has a leader of 10.
    const int leader = length - 10;
    if (leader < 0)
        return {};
    const quint32 offset = littleEndian32(data + leader);
    const quint32 size = littleEndian32(data + leader + 4);
    if (size == 0)
        return {};
    // A value that fits the leader lies wholly in the record: with a leader of 10, a memo of 10
    // bytes is taken from here and one of 11 from the .MB file.
    if (size <= quint32(leader))
        return QByteArray(data, qsizetype(size));
    // The offset packs two things: its low byte is the entry in the block's table, the rest is the
    // block's position. 0x1203 means block 0x1200 (4608), entry 3, found at 4608 + 12 + 3 * 5 =
    // 4635; if that byte is 5, the data starts at 4608 + 5 * 16 = 4688.
    const qint64 block = qint64(offset & 0xFFFFFF00u);
    const int index = int(offset & 0xFF);
    qint64 start = 0;
    // Entry 0xFF marks a blob with a block of its own, which has no table to look in.
    if (index == 0xFF) {
        start = block + 9;
    } else {
        const qint64 entry = block + 12 + qint64(index) * 5;
        if (entry >= blobFile.size())
            return {};
        start = block + qint64(static_cast<unsigned char>(blobFile[entry])) * 16;
    }
    // The sum is made in 64 bits, so a large offset and length cannot wrap round and pass the
    // test. Without an .MB file `blobFile` is empty, and a value longer than its leader reads as
    // null here or at the entry test above.
    if (start + qint64(size) > blobFile.size())
        return {};
    return blobFile.mid(start, qsizetype(size));
}

// Whether a Graphic value starts with the 8-byte header some writers put before the picture: its
// second 32-bit value (little-endian) is the length of the picture that follows.
bool hasGraphicHeader(const QByteArray& bytes)
{
    // A picture of 1000 bytes with its header makes 1008 bytes, and bytes 4 to 7 then hold 1000.
    return bytes.size() >= 8 && qint64(littleEndian32(bytes.constData() + 4)) == qint64(bytes.size()) - 8;
}

// Turns one field of a raw record into a value; an invalid QVariant stands for null and is also
// the answer when pxlib gives no value. `data` must point at the field's first byte, with
// field.length bytes behind it.
QVariant readField(const PxDocument& doc, const ParadoxFormat::Field& field, char* data, int codePage,
                   const QByteArray& blobFile)
{
    // A stored number 0 passes the test below, because Paradox flips the sign bit: a Short 0 is
    // the bytes 80 00. A Bytes field made of zeros does read as null.
    pxdoc_t* px = doc.get();
    // A field of zero bytes is null (pxlib reads a null whole number as its lowest value).
    if (std::all_of(data, data + field.length, [](char b) { return b == 0; }))
        return {};
    switch (field.type) {
    case pxfAlpha: {
        char* value = nullptr;
        if (PX_get_data_alpha(px, data, field.length, &value) <= 0 || !value)
            return {};
        // Copied up to the first zero byte, before the buffer is given back to pxlib.
        const QByteArray bytes(value);
        doc.free(value);
        return bytes.isEmpty() ? QVariant() : QVariant(decodeCodePage(bytes, codePage));
    }
    case pxfDate: {
        long days = 0;
        if (PX_get_data_long(px, data, field.length, &days) <= 0)
            return {};
        return dateOfDays(days);
    }
    case pxfShort: {
        short value = 0;
        if (PX_get_data_short(px, data, field.length, &value) <= 0)
            return {};
        return qlonglong(value);
    }
    case pxfLong:
    case pxfAutoInc: {
        long value = 0;
        if (PX_get_data_long(px, data, field.length, &value) <= 0)
            return {};
        return qlonglong(value);
    }
    case pxfTime: {
        long ms = 0;
        if (PX_get_data_long(px, data, field.length, &ms) <= 0)
            return {};
        return QTime::fromMSecsSinceStartOfDay(int(ms));
    }
    case pxfCurrency:
    case pxfNumber: {
        double value = 0;
        if (PX_get_data_double(px, data, field.length, &value) <= 0)
            return {};
        return value;
    }
    case pxfTimestamp: {
        double ms = 0;
        if (PX_get_data_double(px, data, field.length, &ms) <= 0)
            return {};
        // The value counts milliseconds from day zero, so it is split into whole days and a rest:
        // 129600000 gives day 1 and 43200000 ms, which is 12:00. Milliseconds of present dates are
        // about 6.4e13, which a double still holds exactly.
        const long days = long(ms / kMsPerDay);
        return QDateTime(dateOfDays(days), QTime::fromMSecsSinceStartOfDay(int(ms - double(days) * kMsPerDay)));
    }
    case pxfLogical: {
        char value = 0;
        if (PX_get_data_byte(px, data, field.length, &value) <= 0)
            return {};
        return value != 0;
    }
    case pxfBCD: {
        char* value = nullptr;
        // This call takes the number of decimals where its neighbours take the field's length. The
        // digits then pass through a double, which keeps about 15 of them; describe() makes tables
        // with such fields read-only.
        if (PX_get_data_bcd(px, reinterpret_cast<unsigned char*>(data), field.decimals, &value) <= 0 || !value)
            return {};
        const double number = QByteArray(value).toDouble();
        doc.free(value);
        return number;
    }
    case pxfBytes: {
        char* value = nullptr;
        if (PX_get_data_bytes(px, data, field.length, &value) <= 0 || !value)
            return {};
        // The length is given because the bytes may include zeros, at which a plain C string would
        // end.
        const QByteArray bytes(value, field.length);
        doc.free(value);
        return bytes;
    }
    default: { // blobs
        // Types without a case of their own come here too and are read as blobs.
        QByteArray bytes = blobBytes(data, field.length, blobFile);
        if (bytes.isEmpty())
            return {};
        if (field.type == pxfGraphic && hasGraphicHeader(bytes))
            bytes.remove(0, 8);
        if (field.type == pxfMemoBLOb || field.type == pxfFmtMemoBLOb) {
            // Zero bytes at the end of a memo are dropped before decoding; those inside the text
            // stay.
            while (bytes.endsWith('\0'))
                bytes.chop(1);
            return decodeCodePage(bytes, codePage);
        }
        return bytes;
    }
    }
}

// A file of the folder with this name, whatever its case; "" when none.
QString findWithoutCase(const QDir& dir, const QString& name)
{
    // The folder is listed instead of testing one spelling, because on a case-sensitive file
    // system ORDERS.MB and orders.mb are different names. The path returned has the spelling found
    // on disk; the first match wins.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

} // namespace

// Only stores its arguments; the file is first opened by describe().
ParadoxFormat::ParadoxFormat(const QString& path, const OpenOptions& options) : m_path(path), m_options(options) {}

// Only the last suffix is replaced: for "orders.2020.db" and "MB" it looks for "orders.2020.MB".
QString ParadoxFormat::companion(const QString& extension) const
{
    const QFileInfo info(m_path);
    return findWithoutCase(info.dir(), info.completeBaseName() + QLatin1Char('.') + extension);
}

// Reads the header alone, fills the members that later reads and writes rely on, and returns the
// table's definition, its structure and, where it applies, the reason it is read-only. Throws
// through throwUnreadable() when the file cannot be opened.
ForeignTable ParadoxFormat::describe()
{
    PxDocument doc;
    if (!doc.get() || PX_open_file(doc.get(), QFile::encodeName(m_path).constData()) < 0)
        throwUnreadable(m_path, doc.error());
    const pxhead_t* head = doc.get()->px_head;
    m_primaryKeyFields = head->px_primarykeyfields;
    m_lastAutoIncrement = head->px_autoinc;
    // A header with no code page, or with one that codePageKnown() refuses, falls back to the OEM
    // code page of the options. The page chosen here decodes names and text and is also the one
    // written back.
    m_codePage = head->px_doscodepage > 0 ? head->px_doscodepage : m_options.oemCodePage;
    if (!codePageKnown(m_codePage))
        m_codePage = m_options.oemCodePage;
    // Emptied first, so that a second call does not append the fields again.
    m_fields.clear();
    for (int i = 0; i < head->px_numfields; ++i) {
        // The name is copied into a QByteArray because the header belongs to `doc` and goes with
        // it on return.
        const pxfield_t& f = head->px_fields[i];
        m_fields << Field{QByteArray(f.px_fname), f.px_ftype, f.px_flen, f.px_fdc};
    }

    ForeignTable table;
    table.def.name = engine::tableNameFromFile(m_path);
    QString keyList;
    for (int i = 0; i < m_fields.size(); ++i) {
        const engine::FieldDef def = engineField(m_fields[i], m_codePage);
        table.def.fields << def;
        // The size shown depends on the type: an Alpha field of 30 bytes shows 30, a BCD field
        // shows its decimals, and an Integer shows 0.
        const int size = m_fields[i].type == pxfAlpha || m_fields[i].type == pxfBytes ? m_fields[i].length
                         : m_fields[i].type == pxfBCD                                  ? m_fields[i].decimals
                                                                                       : 0;
        table.structure.fields << ViewerField{def.name, viewerTypeName(m_fields[i].type), size, false};
        // A Paradox key is the first fields of the table, so a count is enough to describe it:
        // fields Id, Line, Qty with a count of 2 give the list "Id;Line".
        if (i < m_primaryKeyFields) {
            table.def.primaryKey << def.name;
            keyList += (keyList.isEmpty() ? QString() : QStringLiteral(";")) + def.name;
        }
    }
    if (m_primaryKeyFields > 0)
        table.structure.indexes << ViewerIndex{QString(), keyList, true, true, false, false};

    const QFileInfo info(m_path);
    // Accepts suffixes such as X05, Y05, XG0 or YG1: a letter, an optional G, then one or two
    // hexadecimal digits. DB, MB and PX do not match.
    static const QRegularExpression secondary(QStringLiteral("^(X|Y)(G?)[0-9A-F]{1,2}$"),
                                              QRegularExpression::CaseInsensitiveOption);
    m_secondaryIndexFiles.clear();
    for (const QFileInfo& entry : info.dir().entryInfoList(QDir::Files | QDir::Hidden)) {
        if (entry.completeBaseName().compare(info.completeBaseName(), Qt::CaseInsensitive) != 0 ||
            !secondary.match(entry.suffix()).hasMatch())
            continue;
        m_secondaryIndexFiles << entry.filePath();
        // X05 and Y05 both count as index files, but just the X file adds an entry, so the pair is
        // listed once.
        if (entry.suffix().startsWith(QLatin1Char('X'), Qt::CaseInsensitive))
            table.structure.indexes << ViewerIndex{entry.suffix().toUpper(), QString(), false, false, false, false};
    }
    // Secondary indexes take precedence over the field types as the reason. In the other branch
    // the last field of an unwritable type is the one named in the message.
    if (!m_secondaryIndexFiles.isEmpty()) {
        table.readOnlyReason = QCoreApplication::translate(
            "Viewer", "The table has secondary indexes, which cannot be kept up to date here: it is read-only.");
    } else {
        for (const Field& field : m_fields)
            if (field.type == pxfBCD || field.type == pxfOLE || field.type == pxfGraphic)
                table.readOnlyReason = QCoreApplication::translate(
                    "Viewer", "The table has fields of type %1, which cannot be written here: it is read-only.")
                                           .arg(viewerTypeName(field.type));
    }
    return table;
}

// Opens the table again in a document of its own and hands over its records in file order. The
// field layout and code page come from describe(); the header is not interpreted anew here.
void ParadoxFormat::readRows(const std::function<void(engine::Record&)>& row)
{
    PxDocument doc;
    if (!doc.get() || PX_open_file(doc.get(), QFile::encodeName(m_path).constData()) < 0)
        throwUnreadable(m_path, doc.error());
    // The .MB file is loaded whole, once, since blobBytes() jumps about in it for each value. A
    // table without one is accepted, but one that exists and cannot be opened stops the reading.
    QByteArray blobFile;
    if (const QString blobs = companion(QStringLiteral("MB")); !blobs.isEmpty()) {
        QFile file(blobs);
        if (!file.open(QIODevice::ReadOnly))
            throwUnreadable(blobs, file.errorString());
        blobFile = file.readAll();
    }
    const int count = PX_get_num_records(doc.get());
    QByteArray data(PX_get_recordsize(doc.get()), '\0');
    // One Record is refilled for every row, so a callback that keeps a row has to copy it.
    engine::Record values(m_fields.size());
    for (int n = 0; n < count; ++n) {
        if (!PX_get_record(doc.get(), n, data.data()))
            throwUnreadable(m_path, doc.error());
        // Fields follow one another without gaps: lengths 10, 4 and 4 put them at offsets 0, 10
        // and 14.
        int offset = 0;
        for (int i = 0; i < m_fields.size(); ++i) {
            values[i] = readField(doc, m_fields[i], data.data() + offset, m_codePage, blobFile);
            offset += m_fields[i].length;
        }
        row(values);
    }
}

// Writes `rows` as a complete new table beside the present one. The result starts with the table
// itself, followed by the .MB file if a field may need one and the .PX file if there is a key.
std::vector<PendingFile> ParadoxFormat::writeTemporary(const std::vector<engine::Record>& rows)
{
    std::vector<PendingFile> pending{{temporaryBeside(m_path), m_path}};
    QString blobPath;
    QString indexPath;
    const QFileInfo info(m_path);
    if (std::any_of(m_fields.begin(), m_fields.end(), [](const Field& f) {
            return f.type == pxfMemoBLOb || f.type == pxfFmtMemoBLOb || f.type == pxfBLOb || f.type == pxfGraphic;
        })) {
        QString final = companion(QStringLiteral("MB"));
        // An existing companion keeps its own spelling, so that the new file replaces it and does
        // not land beside it under another case; the upper-case name is for a table that has none
        // yet.
        if (final.isEmpty())
            final = info.dir().filePath(info.completeBaseName() + QStringLiteral(".MB"));
        blobPath = temporaryBeside(final);
        pending.push_back({blobPath, final});
    }
    // An unkeyed table has no .PX file, and its empty indexPath is never used by
    // writeParadoxTable().
    if (m_primaryKeyFields > 0) {
        QString final = companion(QStringLiteral("PX"));
        if (final.isEmpty())
            final = info.dir().filePath(info.completeBaseName() + QStringLiteral(".PX"));
        indexPath = temporaryBeside(final);
        pending.push_back({indexPath, final});
    }
    try {
        // The counter is assigned after the whole write has succeeded; an exception leaves it as
        // it was.
        m_lastAutoIncrement = writeParadoxTable(pending.front().temporary, blobPath, indexPath, m_fields,
                                                m_primaryKeyFields, m_codePage, rows, m_lastAutoIncrement);
    } catch (...) {
        // A failure may come after some of the files were created, so the whole list is handed
        // over before the error goes on.
        discardPending(pending);
        throw;
    }
    return pending;
}

// Writes the table with its first `keyFields` fields as the key, whatever key it has now.
// Duplicates are looked for before any file is created, and a KeyViolation is thrown when there is
// one.
std::vector<PendingFile> ParadoxFormat::writeKeyed(int keyFields, const std::vector<engine::Record>& rows)
{
    // Pointers are sorted, so the records are neither copied nor moved; writeTemporary() gets
    // `rows` in the given order and writeParadoxTable() sorts again.
    std::vector<const engine::Record*> order;
    for (const engine::Record& row : rows)
        order.push_back(&row);
    // The first differing field decides: key (1, 5) comes before (2, 1).
    const auto compareKeys = [keyFields](const engine::Record* a, const engine::Record* b) {
        for (int i = 0; i < keyFields; ++i) {
            const QPartialOrdering c = QVariant::compare(a->value(i), b->value(i));
            if (c != QPartialOrdering::Equivalent)
                return c;
        }
        return QPartialOrdering::Equivalent;
    };
    std::sort(order.begin(), order.end(), [&](const engine::Record* a, const engine::Record* b) {
        return compareKeys(a, b) == QPartialOrdering::Less;
    });
    // Equal keys are neighbours after the sort, so one pass over the pairs is enough: 3, 1, 3
    // becomes 1, 3, 3, and the second pair matches.
    for (size_t i = 1; i < order.size(); ++i)
        if (compareKeys(order[i - 1], order[i]) == QPartialOrdering::Equivalent)
            throw engine::DbError(engine::ErrorCode::KeyViolation,
                                  QCoreApplication::translate("Viewer", "Key violation: two records have the same key."));
    // writeTemporary() takes the key from this member, so it is changed for the call and put back
    // on both ways out. The object goes on describing the table on disk, which still has its old
    // key.
    const int previous = m_primaryKeyFields;
    m_primaryKeyFields = keyFields;
    try {
        std::vector<PendingFile> pending = writeTemporary(rows);
        m_primaryKeyFields = previous;
        return pending;
    } catch (...) {
        m_primaryKeyFields = previous;
        throw;
    }
}

// The table comes first, then those of its companions that exist at the time of the call.
QStringList ParadoxFormat::files() const
{
    QStringList files{m_path};
    for (const QString& extension : {QStringLiteral("MB"), QStringLiteral("PX")})
        if (const QString path = companion(extension); !path.isEmpty())
            files << path;
    return files;
}

namespace {

// The fields as pxlib takes them: allocated by the document, which frees them.
pxfield_t* pxFields(pxdoc_t* doc, const QVector<ParadoxFormat::Field>& fields, int count)
{
    // `count` may be smaller than the number of fields: the primary index is created with the
    // leading key fields alone.
    auto* out = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(count), "fields"));
    for (int i = 0; i < count; ++i) {
        // The name is duplicated in the document's memory because the document will free it; the
        // buffer of the QByteArray could not be handed over.
        out[i].px_fname = PX_strdup(doc, fields[i].name.constData());
        out[i].px_ftype = fields[i].type;
        out[i].px_flen = fields[i].length;
        out[i].px_fdc = fields[i].decimals;
    }
    return out;
}

// A character outside the code page stops the write with an error that names the field, so no text
// is stored with substitutes.
QByteArray encodedText(const QString& fieldName, const QString& text, int codePage)
{
    QString bad;
    std::optional<QByteArray> bytes = encodeCodePage(text, codePage, &bad);
    if (!bytes)
        throw ViewerError(ViewerErrorCode::CodePage, viewerMessage(ViewerErrorCode::CodePage, fieldName, bad));
    return *bytes;
}

// A whole number that fits the field; the lowest value of the type is its null and is not kept.
template <typename Int>
qlonglong integerInRange(const QString& name, const QVariant& value)
{
    const qlonglong number = engine::variantToInteger(value);
    // For a 16-bit field this gives -32767 to 32767, so -32768 is refused. writeField() narrows
    // the number after this test, when the cast can no longer change it.
    constexpr qlonglong lowest = qlonglong(std::numeric_limits<Int>::min()) + 1;
    constexpr qlonglong highest = std::numeric_limits<Int>::max();
    if (number < lowest || number > highest)
        throw ViewerError(ViewerErrorCode::WriteBack,
                          QCoreApplication::translate("Viewer", "Field %1 holds whole numbers from %2 to %3.")
                              .arg(name)
                              .arg(lowest)
                              .arg(highest));
    return number;
}

// Puts one value into its place in the record. The caller must have filled the record with zeros,
// as a null value writes nothing and readField() recognises null by those zeros. `name` serves the
// error messages alone.
void writeField(pxdoc_t* doc, const ParadoxFormat::Field& field, const QString& name, const QVariant& value,
                char* data, int codePage)
{
    if (value.isNull())
        return; // zero bytes: null
    switch (field.type) {
    case pxfAlpha: {
        // Encoded before the length is tested, because the field's length counts bytes of the code
        // page. Text that is too long is refused, not cut.
        QByteArray bytes = encodedText(name, engine::variantToText(value), codePage);
        if (bytes.size() > field.length)
            throw ViewerError(ViewerErrorCode::WriteBack,
                              QCoreApplication::translate("Viewer", "Field %1 holds at most %2 characters.")
                                  .arg(name)
                                  .arg(field.length));
        PX_put_data_alpha(doc, data, field.length, bytes.data());
        return;
    }
    case pxfDate:
        PX_put_data_long(doc, data, field.length, int(daysOfDate(engine::variantToDate(value))));
        return;
    case pxfShort:
        PX_put_data_short(doc, data, field.length, short(integerInRange<short>(name, value)));
        return;
    case pxfLong:
    case pxfAutoInc:
        PX_put_data_long(doc, data, field.length, int(integerInRange<int>(name, value)));
        return;
    case pxfTime:
        PX_put_data_long(doc, data, field.length, value.toTime().msecsSinceStartOfDay());
        return;
    case pxfCurrency:
    case pxfNumber:
        PX_put_data_double(doc, data, field.length, engine::variantToDouble(value));
        return;
    case pxfTimestamp: {
        // Combined as readField() takes it apart: 1 January 1970, 00:00:01 becomes 719163 *
        // 86400000 + 1000 = 62135683201000.
        const QDateTime stamp = value.toDateTime();
        PX_put_data_double(doc, data, field.length,
                           double(daysOfDate(stamp.date())) * kMsPerDay + stamp.time().msecsSinceStartOfDay());
        return;
    }
    case pxfLogical:
        PX_put_data_byte(doc, data, field.length, engine::variantToBool(value) ? 1 : 0);
        return;
    case pxfBCD: {
        // Plain notation with exactly the field's decimals, never an exponent: 2.5 with two
        // decimals becomes "2.50".
        QByteArray digits = QByteArray::number(engine::variantToDouble(value), 'f', field.decimals);
        PX_put_data_bcd(doc, data, field.decimals, digits.data());
        return;
    }
    case pxfBytes: {
        QByteArray bytes = value.toByteArray();
        // pxlib takes field.length bytes from the buffer, so it must be that long: a shorter value
        // is filled up with zeros and a longer one is cut.
        bytes.resize(field.length, '\0');
        PX_put_data_bytes(doc, data, field.length, bytes.data());
        return;
    }
    default: { // blobs
        QByteArray bytes = field.type == pxfMemoBLOb || field.type == pxfFmtMemoBLOb
                               ? encodedText(name, engine::variantToText(value), codePage)
                               : value.toByteArray();
        // An empty value leaves the zeros in place, so an empty memo is read back as null.
        if (!bytes.isEmpty() && PX_put_data_blob(doc, data, field.length, bytes.data(), int(bytes.size())) < 0)
            throw ViewerError(ViewerErrorCode::WriteBack,
                              QCoreApplication::translate("Viewer", "The value of field %1 could not be stored.")
                                  .arg(name));
        return;
    }
    }
}

} // namespace

// Creates the table at `path` and, for a keyed one, the primary index at `indexPath`, which must
// then be given. An empty `blobPath` means no .MB file. Returns the counter to pass as
// `lastAutoIncrement` next time; an exception can leave partly written files, which
// writeTemporary() discards.
int writeParadoxTable(const QString& path, const QString& blobPath, const QString& indexPath,
                      const QVector<ParadoxFormat::Field>& fields, int primaryKeyFields, int codePage,
                      const std::vector<engine::Record>& rows, int lastAutoIncrement)
{
    // The counter never goes down: 12 with the values 5 and 20 becomes 20, and 20 stays 20 after
    // the record numbered 20 is deleted.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].type == pxfAutoInc)
            for (const engine::Record& row : rows)
                lastAutoIncrement = std::max(lastAutoIncrement, int(engine::variantToInteger(row.value(i))));

    QStringList names;
    for (const ParadoxFormat::Field& field : fields)
        names << decodeCodePage(field.name, codePage);
    // Keyed tables hold their records in key order.
    std::vector<const engine::Record*> order;
    for (const engine::Record& row : rows)
        order.push_back(&row);
    if (primaryKeyFields > 0) {
        // A stable sort, so records whose key fields compare as equal keep the order they were
        // given in.
        std::stable_sort(order.begin(), order.end(), [&](const engine::Record* a, const engine::Record* b) {
            for (int i = 0; i < primaryKeyFields; ++i) {
                const QPartialOrdering c = QVariant::compare(a->value(i), b->value(i));
                if (c == QPartialOrdering::Less)
                    return true;
                if (c == QPartialOrdering::Greater)
                    return false;
            }
            return false;
        });
    }

    PxDocument doc;
    const QByteArray file = QFile::encodeName(path);
    // The document is tested first because pxFields() already allocates from it. Whether the table
    // is keyed is fixed here by its file type; the number of key fields follows below.
    if (!doc.get() || PX_create_file(doc.get(), pxFields(doc.get(), fields, int(fields.size())), int(fields.size()),
                                     file.constData(), primaryKeyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) < 0)
        throwUnwritable(path, doc.error());
    // pxlib has no setter for the counter; it writes the header, counter included, as each value
    // below is set and as each record is put.
    doc.get()->px_head->px_autoinc = lastAutoIncrement;
    // The name in the header comes from replacedBy(path), as `path` itself is a temporary name
    // when writeTemporary() calls.
    PX_set_parameter(doc.get(), "tablename", QFileInfo(replacedBy(path)).fileName().toLocal8Bit().constData());
    PX_set_value(doc.get(), "codepage", float(codePage));
    if (primaryKeyFields > 0)
        PX_set_value(doc.get(), "numprimkeys", float(primaryKeyFields));
    // Attached before the first record, since writeField() stores blobs while the record is being
    // filled.
    if (!blobPath.isEmpty() && PX_set_blob_file(doc.get(), QFile::encodeName(blobPath).constData()) < 0)
        throwUnwritable(blobPath, doc.error());

    QByteArray data(PX_get_recordsize(doc.get()), '\0');
    for (const engine::Record* row : order) {
        // Cleared for each row: a null writes nothing, so the previous row's bytes would otherwise
        // show through as its value.
        data.fill('\0');
        int offset = 0;
        for (int i = 0; i < fields.size(); ++i) {
            writeField(doc.get(), fields[i], names[i], row->value(i), data.data() + offset, codePage);
            offset += fields[i].length;
        }
        if (PX_put_record(doc.get(), data.data()) < 0)
            throwUnwritable(path, doc.error());
    }
    if (primaryKeyFields > 0) {
        PxDocument index;
        // The index is made last because pxlib builds it from the records already in the table.
        // Two documents take part and either may hold the error, so the index's text is preferred
        // and the table's is used when that is empty.
        if (!index.get() ||
            PX_create_file(index.get(), pxFields(index.get(), fields, primaryKeyFields), primaryKeyFields,
                           QFile::encodeName(indexPath).constData(), pxfFileTypPrimIndex) < 0 ||
            PX_write_primary_index(doc.get(), index.get()) < 0)
            throwUnwritable(indexPath, index.error().isEmpty() ? doc.error() : index.error());
    }
    return lastAutoIncrement;
}

} // namespace viewer

namespace viewer {

// Changes the name stored in the table's header, directly in the file at `path` and without a
// temporary copy. The file's own name stays as it is.
void setParadoxTableName(const QString& path, const QString& name)
{
    // pxlib writes the header again as a parameter is set, but only to a stream it may write:
    // PX_open_file and PX_open_fp mark theirs read-only, so the file is opened for update here and
    // its stream marked writable.
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "r+b");
    if (!file)
        throwUnwritable(path, QString::fromLocal8Bit(std::strerror(errno)));
    {
        PxDocument doc;
        const auto opened = [&] {
            if (!doc.get() || PX_open_fp(doc.get(), file) < 0)
                return false;
            // Must come between opening and setting the parameter: the stream exists only once
            // PX_open_fp() has succeeded.
            doc.get()->px_stream->mode |= pxfFileWrite;
            return true;
        };
        // A document that failed to open is not touched further, and both failures share the
        // message and the cleanup below.
        const bool written = opened() && PX_set_parameter(doc.get(), "tablename", name.toLocal8Bit().constData()) >= 0;
        const QString why = doc.error();
        if (!written) {
            std::fclose(file);
            throwUnwritable(path, why);
        }
    }
    // Buffered bytes may reach the disk only as the file is closed, so a full disk can show up
    // here first; ignoring the result would report a lost change as done.
    if (std::fclose(file) != 0)
        throwUnwritable(path, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace viewer
