/*
 * Copies a dataset into a new table file, a workbook or a table of an engine database.
 * exportSourceOf reads the fields, their kinds and the rows into an ExportSource; exportTable then
 * converts and checks the text and hands the rows to the writer for the format. File formats are
 * written whole into a temporary folder beside the target and then renamed into place, while an
 * engine table is created and filled directly. Fields, kinds and the values of a row run parallel,
 * so position f means the same column in all three. Text or a type that a writer refuses ends the
 * export with a ViewerError.
 */
#include "viewer/table_export.h"

#include "core/code_page.h"
#include "engine/cursor.h"
#include "engine/database.h"
#include "engine/dbf_file.h"
#include "engine/table.h"
#include "printing/exportacion_datos.h"
#include "viewer/frozen_walk.h"
#include "viewer/paradox_format.h"
#include "viewer/text_format.h"
#include "viewer/viewer_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

extern "C" {
#include <paradox.h>
}

namespace viewer {

namespace {

// Goes by the declared type name, not the field kind: a field that is text by kind but has another
// type name is still checked against the code page, yet never converted.
bool isConverted(const QString& typeName)
{
    return typeName == QLatin1String("String") || typeName == QLatin1String("Memo") ||
           typeName == QLatin1String("FmtMemo");
}

// The same list serves two ends: the dBase and ASCII writers refuse these types, while the Paradox
// writer stores them as blobs.
bool isBinary(const QString& typeName)
{
    static const QStringList binary{QStringLiteral("Bytes"),      QStringLiteral("VarBytes"),
                                    QStringLiteral("Blob"),       QStringLiteral("Graphic"),
                                    QStringLiteral("ParadoxOle"), QStringLiteral("DBaseOle"),
                                    QStringLiteral("TypedBinary")};
    return binary.contains(typeName);
}

[[noreturn]] void refuseType(const ViewerField& field)
{
    throw ViewerError(ViewerErrorCode::WriteBack,
                      QCoreApplication::translate("Viewer", "Field %1 of type %2 cannot be kept in a table of this type.")
                          .arg(field.name, field.typeName));
}

// The record is the number told to the user, counted from 1, so callers add 1 to their row index.
[[noreturn]] void refuseCharacter(const QString& field, qsizetype record, const QString& character)
{
    throw ViewerError(ViewerErrorCode::CodePage,
                      QCoreApplication::translate(
                          "Viewer", "The character \"%3\" of field %1 in record %2 has no place in the new table's code page.")
                          .arg(field)
                          .arg(record)
                          .arg(character));
}

// Converts the records' text where asked and checks every text against the new file's code page
// (0: the target keeps any character).
void prepareRows(ExportSource& source, const ExportOptions& options, int codePage)
{
    // Runs before any writer does, so a character that does not fit stops the export before a
    // table is created. It changes the rows in place; rows already converted stay so when a later
    // one throws, which is why the source must not be reused after a failure.
    for (size_t r = 0; r < source.rows.size(); ++r) {
        engine::Record& row = source.rows[r];
        for (int f = 0; f < source.fields.size(); ++f) {
            const QVariant& value = row.value(f);
            if (value.isNull() || !engine::isTextKind(source.kinds[f]))
                continue;
            // Conversion comes first and the code page check second, because it is the converted
            // text that will be stored. Without a conversion the text is only checked and the row
            // keeps its value as it was.
            QString text = engine::variantToText(value);
            QString bad;
            if (isConverted(source.fields[f].typeName) && options.conversion.direction != Conversion::None) {
                std::optional<QString> converted = convertText(text, options.conversion, &bad);
                if (!converted)
                    refuseCharacter(source.fields[f].name, qsizetype(r) + 1, bad);
                text = *converted;
                row[f] = text;
            }
            if (codePage && !encodeCodePage(text, codePage, &bad))
                refuseCharacter(source.fields[f].name, qsizetype(r) + 1, bad);
        }
    }
}

QStringList primaryKeyOf(const ExportSource& source)
{
    // The first primary index with a field list wins; one without fields is passed over. The
    // result is empty when there is no such index, which callers take as "no key".
    for (const ViewerIndex& index : source.indexes)
        if (index.primary && !index.fields.isEmpty())
            return index.fields.split(QLatin1Char(';'));
    return {};
}

// ---- Paradox ---------------------------------------------------------------------------------

constexpr int kParadoxBlobLength = 10; // bytes of a memo or blob kept in the record itself
// An Alpha field's size limit in Paradox; a longer String becomes a memo, so a size of 255 stays
// Alpha and 256 does not.
constexpr int kParadoxMaxAlpha = 255;

ParadoxFormat::Field paradoxField(const ViewerField& field, engine::FieldKind kind, int codePage)
{
    // Paradox field names hold at most 25 characters, so the name is cut before it is encoded. The
    // name itself must also fit the code page, or the export stops here.
    QString bad;
    const std::optional<QByteArray> name = encodeCodePage(field.name.left(25), codePage, &bad);
    if (!name)
        throw ViewerError(ViewerErrorCode::CodePage, viewerMessage(ViewerErrorCode::CodePage, field.name, bad));
    // The declared type name decides first and the kind only fills in where the name says nothing
    // usable. The order matters: Bytes of 1 to 255 must be caught before isBinary, which would
    // turn them into a blob.
    const QString& type = field.typeName;
    auto make = [&](char pxType, int length) { return ParadoxFormat::Field{*name, pxType, length, 0}; };
    if (type == QLatin1String("String") || (type.isEmpty() && kind == engine::FieldKind::Alpha))
        return field.size > kParadoxMaxAlpha ? make(pxfMemoBLOb, kParadoxBlobLength)
                                             : make(pxfAlpha, std::max(1, field.size));
    if (type == QLatin1String("SmallInt"))
        return make(pxfShort, 2);
    // Word is unsigned and reaches 65535, above the 32767 a Paradox short can hold, so it shares
    // the 4-byte type with Integer.
    if (type == QLatin1String("Integer") || type == QLatin1String("Word"))
        return make(pxfLong, 4);
    if (type == QLatin1String("AutoInc"))
        return make(pxfAutoInc, 4);
    if (type == QLatin1String("Boolean"))
        return make(pxfLogical, 1);
    if (type == QLatin1String("Currency"))
        return make(pxfCurrency, 8);
    if (type == QLatin1String("Date"))
        return make(pxfDate, 4);
    if (type == QLatin1String("Time"))
        return make(pxfTime, 4);
    if (type == QLatin1String("DateTime"))
        return make(pxfTimestamp, 8);
    if (type == QLatin1String("Memo"))
        return make(pxfMemoBLOb, kParadoxBlobLength);
    if (type == QLatin1String("FmtMemo"))
        return make(pxfFmtMemoBLOb, kParadoxBlobLength);
    if (type == QLatin1String("Bytes") && field.size > 0 && field.size <= kParadoxMaxAlpha)
        return make(pxfBytes, field.size);
    if (isBinary(type) || kind == engine::FieldKind::Blob)
        return make(pxfBLOb, kParadoxBlobLength);
    if (kind == engine::FieldKind::Memo)
        return make(pxfMemoBLOb, kParadoxBlobLength);
    return make(pxfNumber, 8); // Float, BCD
}

void writeParadox(const QString& path, const ExportSource& source, const ExportOptions& options,
                  const std::vector<engine::Record>& rows)
{
    QVector<ParadoxFormat::Field> fields;
    // Set when some field keeps its contents outside the record, since only then does the table
    // need an .MB file beside it.
    bool blobs = false;
    for (int f = 0; f < source.fields.size(); ++f) {
        fields << paradoxField(source.fields[f], source.kinds[f], options.codePage);
        const char type = fields.back().type;
        blobs = blobs || type == pxfMemoBLOb || type == pxfFmtMemoBLOb || type == pxfBLOb;
    }
    // Paradox keys the leading fields: the key goes along when it is made of them.
    int keyFields = 0;
    // With fields A, B, C a key "A;B" gives keyFields 2, while "B" or "B;A" gives 0 and the table
    // is written without a key. The size test keeps the loop from reading past the last field when
    // the key names more fields than are exported.
    if (options.copyIndexes) {
        const QStringList key = primaryKeyOf(source);
        bool leading = !key.isEmpty() && key.size() <= source.fields.size();
        for (int i = 0; leading && i < key.size(); ++i)
            leading = key[i].compare(source.fields[i].name, Qt::CaseInsensitive) == 0;
        keyFields = leading ? int(key.size()) : 0;
    }
    const QFileInfo info(path);
    const QString base = info.dir().filePath(info.completeBaseName());
    writeParadoxTable(path, blobs ? base + QStringLiteral(".MB") : QString(),
                      keyFields ? base + QStringLiteral(".PX") : QString(), fields, keyFields, options.codePage, rows);
}

// ---- dBase -----------------------------------------------------------------------------------

// dBase names: 1-10 ASCII letters, digits or '_', starting with a letter, unique.
QString dbaseName(const QString& name, const QStringList& taken)
{
    // "customer_name" becomes "CUSTOMER_NAME" and is cut to "CUSTOMER_N". If that is taken, the
    // loop below tries "CUSTOMER_1", then "CUSTOMER_2", and so on.
    QString out;
    for (const QChar c : name)
        out += c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_')) ? c.toUpper() : QLatin1Char('_');
    // The prefix goes on before the cut to 10, so "2024" becomes "F2024" and a long name loses a
    // character at its end, not its first letter.
    if (out.isEmpty() || !out[0].isLetter())
        out.prepend(QLatin1Char('F'));
    out = out.left(10);
    // The number replaces the tail only as far as needed to stay within 10 characters. A short
    // name grows instead: a second "ID" becomes "ID1".
    for (int n = 1; taken.contains(out, Qt::CaseInsensitive); ++n) {
        const QString number = QString::number(n);
        out = out.left(10 - number.size()) + number;
    }
    return out;
}

void writeDbase(const QString& path, const ExportSource& source, const ExportOptions& options,
                std::vector<engine::Record> rows)
{
    // The rows are this function's own copy, because time values are rewritten as text in them
    // before they are appended. Each field takes the first branch that fits, so the order of the
    // tests is part of the mapping.
    QVector<engine::DbfField> fields;
    QStringList names;
    for (int f = 0; f < source.fields.size(); ++f) {
        const ViewerField& field = source.fields[f];
        const QString& type = field.typeName;
        engine::DbfField out;
        out.name = dbaseName(field.name, names);
        names << out.name;
        // Tested before the kinds, since a time matching none of the text, logical or date
        // branches would end up among the numbers.
        if (type == QLatin1String("Time") || type == QLatin1String("DateTime")) {
            // dBase III has no time: the value's text.
            const bool time = type == QLatin1String("Time");
            out.type = 'C';
            // The lengths are those of the formats below: "HH:mm:ss.zzz" has 12 characters, and
            // the date and a blank before it make 23.
            out.length = time ? 12 : 23;
            for (engine::Record& row : rows)
                if (!row[f].isNull())
                    row[f] = time ? row[f].toTime().toString(QStringLiteral("HH:mm:ss.zzz"))
                                  : row[f].toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        } else if (isBinary(type) || source.kinds[f] == engine::FieldKind::Blob) {
            refuseType(field);
        } else if (source.kinds[f] == engine::FieldKind::Memo || (source.kinds[f] == engine::FieldKind::Alpha && field.size > 254)) {
            // A dBase character field holds at most 254 characters here, so longer ones go to a
            // memo. The 10 bytes in the record are the memo's block number, not its text.
            out.type = 'M';
            out.length = 10;
        } else if (source.kinds[f] == engine::FieldKind::Alpha) {
            out.type = 'C';
            out.length = std::max(1, field.size);
        } else if (source.kinds[f] == engine::FieldKind::Logical) {
            out.type = 'L';
            out.length = 1;
        } else if (source.kinds[f] == engine::FieldKind::Date) {
            out.type = 'D';
            out.length = 8;
        } else if (field.numberWidth > 0) {
            // A dBase number keeps its own width and decimals.
            out.type = 'N';
            out.length = field.numberWidth;
            out.decimals = field.numberDecimals;
        } else if (engine::isWholeNumberKind(source.kinds[f])) {
            out.type = 'N';
            // 11 places fit the longest 32-bit value, -2147483648, with its sign.
            out.length = 11;
        } else {
            out.type = 'N';
            // The width includes the sign and the decimal point: with 6 decimals 12 places remain
            // before the point, with 2 decimals 16.
            out.length = 19;
            out.decimals = source.kinds[f] == engine::FieldKind::Money ? 2 : 6;
        }
        fields << out;
    }
    // The header stores a byte for the code page, not its number. The loop looks for the byte
    // whose number equals the chosen page; when none of the four matches, the Windows 1252 byte
    // stays.
    quint8 codePageByte = quint8(engine::DbfCodePage::Windows1252);
    for (const auto byte : {engine::DbfCodePage::Windows1251, engine::DbfCodePage::Dos866, engine::DbfCodePage::Dos437,
                            engine::DbfCodePage::Dos850})
        if (engine::dbfCodePageNumber(quint8(byte)) == options.codePage)
            codePageByte = quint8(byte);
    // The empty file with its header has to be there before DbfFile opens it and appends the rows.
    engine::createDbaseFile(path, fields, codePageByte, QDate::currentDate());
    engine::DbfFile file(path);
    file.setStrictText(true);
    file.appendAll(rows);
}

// ---- ASCII -----------------------------------------------------------------------------------

QString schemaType(const ViewerField& field, engine::FieldKind kind)
{
    // A Blob leaves the switch and is refused below. refuseType never returns, so no value is
    // needed after it; a new kind without a case would be refused as well.
    switch (kind) {
    case engine::FieldKind::Short:
        return QStringLiteral("SHORT");
    case engine::FieldKind::LongInt:
    case engine::FieldKind::AutoInc:
        return QStringLiteral("LONG");
    case engine::FieldKind::Number:
    case engine::FieldKind::Money:
        return QStringLiteral("FLOAT");
    case engine::FieldKind::Logical:
        return QStringLiteral("BOOL");
    case engine::FieldKind::Date:
        return QStringLiteral("DATE");
    case engine::FieldKind::Time:
        return QStringLiteral("TIME");
    case engine::FieldKind::Timestamp:
        return QStringLiteral("TIMESTAMP");
    case engine::FieldKind::Alpha:
    case engine::FieldKind::Memo:
        return QStringLiteral("CHAR");
    case engine::FieldKind::Blob:
        break;
    }
    refuseType(field);
}

void writeAscii(const QString& path, const ExportSource& source, const ExportOptions& options,
                const std::vector<engine::Record>& rows)
{
    const QFileInfo info(path);
    QString schema = QStringLiteral("[%1]\r\nFiletype=VARYING\r\nSeparator=,\r\nDelimiter=\"\r\nCharSet=ANSI\r\n")
                         .arg(info.completeBaseName());
    // Where the next field starts in a line of fixed columns: widths of 10, 20 and 5 give the
    // offsets 0, 10 and 30.
    int offset = 0;
    for (int f = 0; f < source.fields.size(); ++f) {
        const ViewerField& field = source.fields[f];
        const engine::FieldKind kind = source.kinds[f];
        // Looks at the type name, while schemaType refuses by kind, so a blob whose type name is
        // not in the list is still caught there.
        if (isBinary(field.typeName))
            refuseType(field);
        const QString type = schemaType(field, kind);
        int width = 20;
        int decimals = kind == engine::FieldKind::Money ? 2 : 0;
        if (kind == engine::FieldKind::Alpha || kind == engine::FieldKind::Memo) {
            // The declared size, or 255 for a memo, is only the least width. A longer value widens
            // the column, so the schema always covers the longest text: an Alpha of 10 holding a
            // text of 14 characters is described as 14.
            width = std::max(1, kind == engine::FieldKind::Alpha ? field.size : 255);
            for (const engine::Record& row : rows)
                width = std::max(width, int(engine::variantToText(row.value(f)).size()));
            decimals = 0;
        }
        // Decimals are written with two digits, "02" for money and "00" otherwise.
        schema += QStringLiteral("Field%1=%2,%3,%4,%5,%6\r\n")
                      .arg(f + 1)
                      .arg(field.name, type)
                      .arg(width)
                      .arg(decimals, 2, 10, QLatin1Char('0'))
                      .arg(offset);
        offset += width;
    }
    QString bad;
    // The schema contains the field names, so a name with a character outside the code page stops
    // the export here, before either file is created.
    const std::optional<QByteArray> schemaBytes = encodeCodePage(schema, options.codePage, &bad);
    if (!schemaBytes)
        throw ViewerError(ViewerErrorCode::CodePage, viewerMessage(ViewerErrorCode::CodePage, QString(), bad));
    const QString schemaPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".sch"));
    // The schema and an empty text file are put down first, and TextFormat then works on that path
    // to describe the table and write the rows.
    for (const auto& [name, bytes] : {std::pair{schemaPath, *schemaBytes}, std::pair{path, QByteArray()}}) {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            throwUnwritable(name, file.errorString());
    }
    OpenOptions read;
    read.ansiCodePage = options.codePage;
    TextFormat format(path, read);
    format.describe();
    for (const PendingFile& written : format.writeTemporary(rows)) {
        // QFile::rename does not replace an existing file, and the empty text file made above
        // still bears the final name, so it has to go first.
        QFile::remove(written.final);
        if (!QFile::rename(written.temporary, written.final))
            throwUnwritable(written.final, QStringLiteral("rename"));
    }
}

// ---- Workbook --------------------------------------------------------------------------------

void writeXlsx(const QString& path, const ExportSource& source, std::vector<engine::Record> rows)
{
    printing::DatosExportados data;
    data.titulo = QFileInfo(path).completeBaseName();
    // Times get a format of their own; the other kinds pass an empty one.
    for (int f = 0; f < source.fields.size(); ++f)
        data.columnas.push_back({source.fields[f].name, source.kinds[f],
                                 source.kinds[f] == engine::FieldKind::Time ? QStringLiteral("HH:mm:ss") : QString()});
    data.filas.reserve(rows.size());
    for (engine::Record& row : rows) {
        // Gives every row exactly one value per column. Blobs are blanked, not refused, so a table
        // with pictures can still be exported with its remaining columns.
        row.resize(source.fields.size());
        for (int f = 0; f < source.fields.size(); ++f)
            if (source.kinds[f] == engine::FieldKind::Blob)
                row[f] = QVariant();
        data.filas.push_back(std::move(row));
    }
    printing::ExportacionDatos workbook(std::move(data));
    workbook.numerarFilas = false;
    const QByteArray bytes = workbook.contenido(printing::FormatoExportacion::HojaCalculo);
    QFile file(path);
    // Empty contents count as a failure of the workbook and are told with its own error; otherwise
    // the error is the file's.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throwUnwritable(path, bytes.isEmpty() ? workbook.error() : file.errorString());
}

// ---- Engine database -------------------------------------------------------------------------

void writeEngine(engine::Database& database, const QString& tableName, const ExportSource& source,
                 const ExportOptions& options, const std::vector<engine::Record>& rows)
{
    // Only Alpha fields carry a size, at least 1; the others pass 0. Names and kinds are taken
    // over unchanged, as the source kinds are the engine's own.
    engine::TableDef def;
    def.name = tableName;
    for (int f = 0; f < source.fields.size(); ++f)
        def.fields << engine::FieldDef{source.fields[f].name, source.kinds[f],
                                       source.kinds[f] == engine::FieldKind::Alpha ? std::max(1, source.fields[f].size) : 0};
    if (options.copyIndexes) {
        def.primaryKey = primaryKeyOf(source);
        for (const ViewerIndex& index : source.indexes)
            if (!index.primary && index.expression.isEmpty()) // a key expression has no engine form
                def.indexes << engine::IndexDef{index.name, index.fields.split(QLatin1Char(';')), index.unique,
                                                index.descending, index.caseInsensitive};
    }
    // Stands outside the try on purpose: if creating fails, for instance because the name is in
    // use, the handler must not drop a table this export did not make.
    database.createTable(def);
    try {
        // Table and guard live inside the try block, so both are destroyed before the handler runs
        // and the table is dropped with neither of them still alive.
        engine::TransactionGuard transaction(database);
        engine::Table table(database, tableName);
        table.open();
        for (const engine::Record& row : rows) {
            table.append();
            for (int f = 0; f < def.fields.size(); ++f)
                table.setFieldValue(f, row.value(f));
            table.post();
        }
        table.close();
        transaction.commit();
    } catch (...) {
        database.dropTable(tableName);
        throw;
    }
}

// The files of a table of this format beside `path` (its companions in any case), as they stand.
QStringList filesOfTable(const QString& path, ExportFormat format)
{
    static const QRegularExpression paradox(QStringLiteral("^(db|mb|px|val|tv|fam|[xy][0-9a-f]{2}|[xy]g[0-9a-f])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dbase(QStringLiteral("^(dbf|dbt)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ascii(QStringLiteral("^(txt|sch)$"), QRegularExpression::CaseInsensitiveOption);
    // For "orders.db" this finds "ORDERS.PX" and "orders.X06" but not "orders.txt", whose suffix
    // belongs to another format. Only the last suffix is split off, so "a.b.db" has the base name
    // "a.b".
    const QFileInfo info(path);
    // A workbook has no companions, so only the file itself can be in the way.
    if (format == ExportFormat::Xlsx)
        return info.exists() ? QStringList{path} : QStringList{};
    const QRegularExpression& companions =
        format == ExportFormat::Paradox ? paradox : format == ExportFormat::Dbase ? dbase : ascii;
    QStringList files;
    const QDir dir = info.dir();
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden))
        if (file.completeBaseName().compare(info.completeBaseName(), Qt::CaseInsensitive) == 0 &&
            companions.match(file.suffix()).hasMatch())
            files << file.filePath();
    return files;
}

// One rename, with full paths on both sides, so that a list of them can be undone by swapping the
// two.
struct FileMove {
    QString from;
    QString to;
};

// Renames each file in turn, never over an existing name. On the first that fails, the ones done
// are moved back and the failed name is returned; an empty string when all moved.
QString moveAll(const QVector<FileMove>& moves)
{
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (QFile::rename(moves[i].from, moves[i].to))
            continue;
        // Undoes moves i-1 down to 0, the latest first; when the very first move fails there is
        // nothing to undo.
        for (qsizetype done = i; done-- > 0;)
            QFile::rename(moves[done].to, moves[done].from);
        return moves[i].to;
    }
    return {};
}

QVector<FileMove> reversed(const QVector<FileMove>& moves)
{
    // Turns a finished list of moves into the one that takes the files back.
    QVector<FileMove> back;
    for (const FileMove& move : moves)
        back << FileMove{move.to, move.from};
    return back;
}

// Writes the new files in a private folder beside the target and moves them in once all are
// written. The old table's files are moved aside first and deleted only when every new file is in
// place: on any failure the new files go out and the old ones come back.
void writeFiles(const ExportTarget& target, ExportSource& source, const ExportOptions& options)
{
    const QFileInfo info(target.file);
    // The folder lies beside the target so that the later renames stay on one file system and need
    // no copying. It is removed with its contents when staging goes out of scope, whether the
    // export ends normally or by an exception.
    QTemporaryDir staging(info.dir().filePath(QStringLiteral(".quillon-export-XXXXXX")));
    if (!staging.isValid())
        throwUnwritable(target.file, staging.errorString());
    const QDir stagingFolder(staging.path());
    const QString staged = stagingFolder.filePath(info.fileName());
    // A workbook passes 0 and so skips the code page check, as its text is not bound to a code
    // page.
    prepareRows(source, options, target.format == ExportFormat::Xlsx ? 0 : options.codePage);
    switch (target.format) {
    case ExportFormat::Paradox:
        writeParadox(staged, source, options, source.rows);
        break;
    case ExportFormat::Dbase:
        // The rows are handed over here and for the workbook, so source.rows must not be read
        // after the switch.
        writeDbase(staged, source, options, std::move(source.rows));
        break;
    case ExportFormat::Ascii:
        writeAscii(staged, source, options, source.rows);
        break;
    case ExportFormat::Xlsx:
        writeXlsx(staged, source, std::move(source.rows));
        break;
    // exportTable sends this format to writeEngine, so it does not arrive here.
    case ExportFormat::EngineDatabase:
        break;
    }
    const QDir folder = info.dir();
    QVector<FileMove> newIn;
    // Listed before the "old" folder is made and limited to files, so just what the writer
    // produced is moved, companions included. The writer named them after the target, and they
    // keep those names.
    for (const QFileInfo& file : stagingFolder.entryInfoList(QDir::Files | QDir::Hidden))
        newIn << FileMove{file.filePath(), folder.filePath(file.fileName())};
    // The old files are set aside inside the staging folder, so its automatic removal is also what
    // deletes them after success.
    const QString asideName = QStringLiteral("old");
    if (!stagingFolder.mkdir(asideName))
        throwUnwritable(stagingFolder.filePath(asideName), QStringLiteral("mkdir"));
    const QDir aside(stagingFolder.filePath(asideName));
    QVector<FileMove> oldOut;
    for (const QString& old : filesOfTable(target.file, target.format))
        oldOut << FileMove{old, aside.filePath(QFileInfo(old).fileName())};

    // The old files must leave before the new ones arrive, because moveAll does not replace
    // existing names.
    if (const QString failed = moveAll(oldOut); !failed.isEmpty())
        throwUnwritable(failed, QStringLiteral("rename"));
    if (const QString failed = moveAll(newIn); !failed.isEmpty()) {
        // The old table's files stay in the staging folder should they not go back.
        if (!moveAll(reversed(oldOut)).isEmpty())
            staging.setAutoRemove(false);
        throwUnwritable(failed, QStringLiteral("rename"));
    }
}

} // namespace

QString exportExtension(ExportFormat format)
{
    // The extensions carry their dot, and exportFormatOfExtension relies on them as its table.
    switch (format) {
    case ExportFormat::Paradox:
        return QStringLiteral(".db");
    case ExportFormat::Dbase:
        return QStringLiteral(".dbf");
    case ExportFormat::Ascii:
        return QStringLiteral(".txt");
    case ExportFormat::EngineDatabase:
        return QStringLiteral(".sqlite");
    case ExportFormat::Xlsx:
        return QStringLiteral(".xlsx");
    }
    return {};
}

std::optional<ExportFormat> exportFormatOfExtension(const QString& extension)
{
    // Compares exactly, so callers pass lower case with the dot: ".dbf" is found, "dbf" is not. A
    // new format has to be added to this list as well as to exportExtension.
    for (const ExportFormat format : {ExportFormat::Paradox, ExportFormat::Dbase, ExportFormat::Ascii,
                                      ExportFormat::EngineDatabase, ExportFormat::Xlsx})
        if (exportExtension(format) == extension)
            return format;
    return std::nullopt;
}

ExportSource exportSourceOf(engine::Cursor& dataset, const TableStructure* structure,
                            const QVector<ExportColumn>& columns)
{
    ExportSource source;
    // Indexes of the dataset's stored fields; calculated or otherwise unstored ones are left out
    // of the export.
    QVector<int> stored;
    for (int i = 0; i < dataset.fieldCount(); ++i)
        if (dataset.field(i).isStored())
            stored << i;
    // Declarations are matched by position alone, so they are used only when the counts agree.
    // With 5 declared and 4 stored fields, types and sizes come from the dataset instead.
    const bool declared = structure && structure->fields.size() == stored.size();
    const auto fieldOf = [&](int index, const QString& name) {
        const engine::Field& field = dataset.field(index);
        ViewerField declaration =
            declared ? structure->fields[stored.indexOf(index)] : ViewerField{{}, engineTypeName(field.kind()), field.size(), false};
        declaration.name = name;
        // Kinds and fields grow together here, which keeps them parallel.
        source.kinds << field.kind();
        source.fields << declaration;
    };
    if (columns.isEmpty()) {
        for (const int index : std::as_const(stored))
            fieldOf(index, dataset.field(index).name());
        if (structure)
            source.indexes = structure->indexes;
    } else {
        // Chosen columns follow the order given, under their own names, and skip positions that
        // are out of range or not stored. No indexes are taken along, since the columns may lack
        // or rename the fields these refer to.
        QVector<int> shown;
        for (const ExportColumn& column : columns) {
            if (column.field < 0 || column.field >= dataset.fieldCount() || !dataset.field(column.field).isStored())
                continue;
            fieldOf(column.field, column.name);
            source.fields.back().required = false; // as a query result's columns
            shown << column.field;
        }
        // Replaced only after the loop, because fieldOf still looks up declarations by position in
        // the full list. From here on it gives the order of values in each row.
        stored = shown;
    }
    const FrozenWalk walk(dataset);
    // Reads the dataset from its first record to the end and holds all values in memory, so the
    // writers no longer need the cursor.
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        engine::Record row;
        row.reserve(stored.size());
        for (const int i : stored)
            row << dataset.field(i).value();
        source.rows.push_back(std::move(row));
    }
    // A text column of no declared width (a query's computed or untyped column) takes the width of
    // its longest value, as a table of the target format needs one.
    for (int f = 0; f < source.fields.size(); ++f) {
        if (source.kinds[f] != engine::FieldKind::Alpha || source.fields[f].size > 0)
            continue;
        // Values of 3 and 40 characters give a width of 40; no rows, or only empty values, give 1.
        // The cap of 255 exceeds dBase's 254, so such a column becomes a memo there.
        int width = 1;
        for (const engine::Record& row : source.rows)
            width = std::max(width, int(engine::variantToText(row.value(f)).size()));
        source.fields[f].size = std::min(width, 255);
    }
    return source;
}

void exportTable(ExportSource source, const ExportTarget& target, const ExportOptions& options)
{
    // The source is this function's own copy, free to be converted and moved from. For an engine
    // database target.database must be set; 0 as the code page leaves only the conversion able to
    // refuse a character.
    if (target.format == ExportFormat::EngineDatabase) {
        prepareRows(source, options, 0);
        writeEngine(*target.database, target.tableName, source, options, source.rows);
    } else {
        writeFiles(target, source, options);
    }
}

} // namespace viewer
