/*
 * Reads and rewrites delimited text, and reads fixed-width text, as a table of typed fields.
 * describe has to run first: it sets the definition, code page, separator, delimiter and column
 * cuts that later reads and writes rely on, taken from the schema file or else from the names line
 * and the longest values. Reading decodes the whole file, splits it into strings and converts each
 * by its field's kind. Writing reverses this into a temporary file, which is returned to the
 * caller as pending for the real path.
 */
#include "viewer/text_format.h"

#include "core/code_page.h"
#include "core/ini_file.h"
#include "engine/values.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>

namespace viewer {

namespace {

// Ties a type word of the schema file to the engine kind that steers parsing and formatting, and
// to the type name given to the viewer.
struct SchemaType {
    const char* name;
    engine::FieldKind kind;
    const char* viewerType;
};

// FLOAT and NUMBER lead to the same kind, as do BOOL and LOGICAL, so the word used in the schema
// cannot be told from the field afterwards.
const SchemaType kSchemaTypes[] = {
    {"CHAR", engine::FieldKind::Alpha, "String"},       {"SHORT", engine::FieldKind::Short, "SmallInt"},
    {"LONG", engine::FieldKind::LongInt, "Integer"},    {"FLOAT", engine::FieldKind::Number, "Float"},
    {"NUMBER", engine::FieldKind::Number, "Float"},     {"BOOL", engine::FieldKind::Logical, "Boolean"},
    {"LOGICAL", engine::FieldKind::Logical, "Boolean"}, {"DATE", engine::FieldKind::Date, "Date"},
    {"TIME", engine::FieldKind::Time, "Time"},          {"TIMESTAMP", engine::FieldKind::Timestamp, "DateTime"},
};

constexpr int kEditableWidth = 255;

// The value of a field's text, or nothing when the text is not of the field's type (an empty text
// is null).
std::optional<QVariant> parseValue(engine::FieldKind kind, const QString& text)
{
    // Two results must be kept apart: a null QVariant means an empty value, nullopt means text
    // that does not fit the type. Only text of length zero is null; blanks alone in a number or
    // date field do not fit.
    if (text.isEmpty())
        return QVariant();
    const QString t = text.trimmed();
    QVariant value;
    switch (kind) {
    case engine::FieldKind::Short:
    case engine::FieldKind::LongInt: {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (ok)
            value = v;
        break;
    }
    case engine::FieldKind::Number: {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (ok)
            value = v;
        break;
    }
    case engine::FieldKind::Logical: {
        const QString upper = t.toUpper();
        if (upper == QLatin1String("T") || upper == QLatin1String("TRUE") || upper == QLatin1String("Y"))
            value = true;
        else if (upper == QLatin1String("F") || upper == QLatin1String("FALSE") || upper == QLatin1String("N"))
            value = false;
        break;
    }
    case engine::FieldKind::Date:
        if (const QDate date = QDate::fromString(t, Qt::ISODate); date.isValid())
            value = date;
        break;
    case engine::FieldKind::Time:
        if (const QTime time = QTime::fromString(t, Qt::ISODate); time.isValid())
            value = time;
        break;
    case engine::FieldKind::Timestamp:
        // The blank that formatValue writes between date and time becomes the T of ISO 8601, so
        // both forms are read. Trimming came first, so outer blanks do not turn into a T.
        if (const QDateTime stamp =
                QDateTime::fromString(QString(t).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
            stamp.isValid())
            value = stamp;
        break;
    default:
        // Text fields return the original, not the trimmed copy, so their outer blanks survive a
        // rewrite.
        return text;
    }
    // The cases above leave the value unset when the text did not convert.
    if (value.isNull())
        return std::nullopt;
    return value;
}

QString formatValue(engine::FieldKind kind, const QVariant& value)
{
    // Null becomes empty text, which parseValue reads as null again.
    if (value.isNull())
        return {};
    switch (kind) {
    case engine::FieldKind::Number:
        // Fifteen significant digits are what a double holds for any decimal number, so 0.1 is
        // written as "0.1" and not with its binary remainder.
        return QString::number(value.toDouble(), 'g', 15);
    case engine::FieldKind::Logical:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case engine::FieldKind::Date:
        return value.toDate().toString(Qt::ISODate);
    case engine::FieldKind::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case engine::FieldKind::Timestamp:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return engine::variantToText(value);
    }
}

} // namespace

TextFormat::TextFormat(const QString& path, const OpenOptions& options) : m_path(path), m_options(options) {}

// completeBaseName drops only the last extension: "a.b.txt" looks for "a.b.sch". describe uses the
// same base as the section name.
QString TextFormat::schemaPath() const
{
    const QFileInfo info(m_path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".sch"));
}

// Walks the text once, with `quoted` telling whether separators and line ends are data. A quote
// may also open inside a field: ab"c,d"e reads as the single field abc,de.
std::vector<QStringList> TextFormat::parseCsv(const QString& text, QChar separator, QChar delimiter)
{
    std::vector<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool any = false; // the line has begun
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == delimiter) {
                // A doubled delimiter inside quotes stands for one, and the second is skipped
                // here: "a""b" reads as a"b.
                if (i + 1 < text.size() && text[i + 1] == delimiter) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == delimiter) {
            quoted = true;
            // Marks the line as begun even if the quotes are empty, so a line of just "" gives one
            // empty field instead of passing for a blank line.
            any = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
            // With the line marked as begun, "a," yields two fields, the second one empty.
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is taken as one line end; a lone CR or LF ends a line too.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            // Blank lines produce no entry.
            if (any || !field.isEmpty()) {
                fields << field;
                lines.push_back(fields);
            }
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // Keeps a last line that has no line end. A quote never closed also ends here, with the rest
    // of the text in its field.
    if (any || !field.isEmpty()) {
        fields << field;
        lines.push_back(fields);
    }
    return lines;
}

QString TextFormat::csvLine(const QStringList& fields, QChar separator, QChar delimiter)
{
    QStringList out;
    for (const QString& field : fields) {
        if (field.contains(separator) || field.contains(delimiter) || field.contains(QLatin1Char('\r')) ||
            field.contains(QLatin1Char('\n'))) {
            QString quotedField = field;
            // Doubling inner delimiters is what parseCsv undoes: 5" pipe is written as "5"" pipe".
            quotedField.replace(delimiter, QString(2, delimiter));
            out << delimiter + quotedField + delimiter;
        } else {
            out << field;
        }
    }
    return out.join(separator) + QStringLiteral("\r\n");
}

std::vector<QStringList> TextFormat::fixedLines(const QString& text) const
{
    std::vector<QStringList> lines;
    // Blank lines are dropped here as in parseCsv.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts)) {
        QStringList fields;
        // mid gives an empty string past the end of the line, so a line of 12 characters has an
        // empty field at offset 20. Trimming removes the padding of the column.
        for (size_t f = 0; f < m_fixedColumns.size(); ++f)
            fields << line.mid(m_fixedColumns[f].first, m_fixedColumns[f].second).trimmed();
        lines.push_back(fields);
    }
    return lines;
}

std::vector<QStringList> TextFormat::readLines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throwUnreadable(m_path, file.errorString());
    // Decoding comes before splitting, so separators, offsets and widths count characters, not
    // bytes.
    const QString text = decodeCodePage(file.readAll(), m_codePage);
    // Only a FIXED schema fills the column list, so an empty list means delimited text.
    return m_fixedColumns.empty() ? parseCsv(text, m_separator, m_delimiter) : fixedLines(text);
}

ForeignTable TextFormat::describe()
{
    ForeignTable table;
    // Everything derived from the files is set anew, so a second call does not add to the fields
    // or columns of the first.
    m_def = {};
    m_def.name = engine::tableNameFromFile(m_path);
    m_hasSchema = QFileInfo::exists(schemaPath());
    m_codePage = m_options.ansiCodePage;
    m_separator = QLatin1Char(',');
    m_delimiter = QLatin1Char('"');
    m_fixedColumns.clear();
    bool fixed = false;
    if (m_hasSchema) {
        const IniFile schema(schemaPath());
        const QString section = QFileInfo(m_path).completeBaseName();
        if (schema.readString(section, QStringLiteral("CharSet")).compare(QLatin1String("OEM"), Qt::CaseInsensitive) == 0)
            m_codePage = m_options.oemCodePage;
        const QString fileType =
            schema.readString(section, QStringLiteral("Filetype"), QStringLiteral("VARYING")).trimmed();
        if (fileType.compare(QLatin1String("FIXED"), Qt::CaseInsensitive) == 0)
            fixed = true;
        else if (fileType.compare(QLatin1String("VARYING"), Qt::CaseInsensitive) != 0)
            throwUnreadable(schemaPath(), QStringLiteral("Filetype=") + fileType);
        // An INI line cannot keep a tab after "=": an empty separator is a tab.
        const QString separator = schema.readString(section, QStringLiteral("Separator"), QStringLiteral(","));
        if (separator.size() > 1)
            throwUnreadable(schemaPath(), QStringLiteral("Separator=") + separator);
        m_separator = separator.isEmpty() ? QLatin1Char('\t') : separator[0];
        const QString delimiter = schema.readString(section, QStringLiteral("Delimiter"), QStringLiteral("\""));
        // parseCsv tests for the delimiter before the separator, so if they were equal no field
        // would ever be separated.
        if (delimiter.size() != 1 || delimiter[0] == m_separator)
            throwUnreadable(schemaPath(), QStringLiteral("Delimiter=") + delimiter);
        m_delimiter = delimiter[0];
        // The numbering must have no gap: with Field1 and Field3 present, reading stops after
        // Field1.
        for (int n = 1;; ++n) {
            const QString line = schema.readString(section, QStringLiteral("Field%1").arg(n));
            if (line.isEmpty())
                break;
            const QStringList parts = line.split(QLatin1Char(','));
            // Name, type and width are required. The offset is the fifth part and matters only to
            // FIXED files.
            if (parts.size() < 3)
                throwUnreadable(schemaPath(), QStringLiteral("Field%1").arg(n));
            const SchemaType* type = nullptr;
            for (const SchemaType& t : kSchemaTypes)
                if (parts[1].trimmed().compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
                    type = &t;
            if (!type)
                throwUnreadable(schemaPath(), parts[1]);
            // An unreadable width becomes 0. Text fields are raised to at least 1 below, and FIXED
            // files refuse it.
            const int width = parts[2].trimmed().toInt();
            if (fixed) {
                bool offsetOk = false;
                // value(4) is empty when the line has fewer parts, so a missing offset fails the
                // conversion instead of passing as 0.
                const int offset = parts.value(4).trimmed().toInt(&offsetOk);
                if (!offsetOk || offset < 0 || width < 1)
                    throwUnreadable(schemaPath(), QStringLiteral("Field%1").arg(n));
                // Added in step with the field definitions, because fixedLines returns its pieces
                // in this order and they are matched to fields by position.
                m_fixedColumns.emplace_back(offset, width);
            }
            m_def.fields << engine::FieldDef{parts[0].trimmed(), type->kind,
                                             type->kind == engine::FieldKind::Alpha ? std::max(1, width) : 0};
            table.structure.fields << ViewerField{parts[0].trimmed(), QString::fromLatin1(type->viewerType),
                                                  type->kind == engine::FieldKind::Alpha ? std::max(1, width) : 0, false};
        }
        if (m_def.fields.isEmpty())
            throwUnreadable(schemaPath(), QStringLiteral("Field1"));
        // The whole file is written again on every change: a value that would come back changed
        // (or empty) keeps the table from being edited.
        table.readOnlyReason = firstUnreadableValue();
        // A value that does not fit its type is reported ahead of the fixed width, since it names
        // the place in the data.
        if (fixed && table.readOnlyReason.isEmpty())
            table.readOnlyReason = QCoreApplication::translate(
                "Viewer",
                "The text file has fields of fixed width, which cannot be written here: it is read-only.");
    } else {
        QStringList names;
        std::vector<int> widths;
        const std::vector<QStringList> lines = readLines();
        if (lines.empty())
            throwUnreadable(m_path, QString());
        names = lines.front();
        // Room to edit: at least the widest text an engine field of the desktop kind holds.
        widths.assign(static_cast<size_t>(names.size()), kEditableWidth);
        for (size_t l = 1; l < lines.size(); ++l)
            for (int f = 0; f < names.size() && f < lines[l].size(); ++f)
                widths[size_t(f)] = std::max(widths[size_t(f)], int(lines[l][f].size()));
        for (int f = 0; f < names.size(); ++f) {
            m_def.fields << engine::FieldDef{names[f], engine::FieldKind::Alpha, widths[size_t(f)]};
            table.structure.fields << ViewerField{names[f], QStringLiteral("String"), widths[size_t(f)], false};
        }
    }
    // The same definition stays in m_def, where readRows and writeTemporary take the fields' order
    // and kinds from it.
    table.def = m_def;
    return table;
}

void TextFormat::readRows(const std::function<void(engine::Record&)>& row)
{
    // Without a definition from describe there is nothing to convert the lines to.
    if (m_def.fields.isEmpty())
        return;
    const std::vector<QStringList> lines = readLines();
    // One record serves all lines and each of its values is set again per line. The callback gets
    // a reference to it, so it must copy what it wants to keep.
    engine::Record values(m_def.fields.size());
    // With a schema the first line is already data; without one it holds the names.
    for (size_t l = m_hasSchema ? 0 : 1; l < lines.size(); ++l) {
        for (int f = 0; f < m_def.fields.size(); ++f)
            values[f] = parseValue(m_def.fields[f].kind, lines[l].value(f)).value_or(QVariant());
        row(values);
    }
}

std::vector<PendingFile> TextFormat::writeTemporary(const std::vector<engine::Record>& rows)
{
    QString text;
    // Mirrors readRows, which skips the first line only when there is no schema.
    if (!m_hasSchema) {
        QStringList names;
        for (const engine::FieldDef& field : m_def.fields)
            names << field.name;
        text += csvLine(names, m_separator, m_delimiter);
    }
    for (const engine::Record& record : rows) {
        QStringList fields;
        for (int f = 0; f < m_def.fields.size(); ++f)
            fields << formatValue(m_def.fields[f].kind, record.value(f));
        text += csvLine(fields, m_separator, m_delimiter);
    }
    QString bad;
    // The whole text is encoded before a file is opened, so a character outside the code page
    // stops the write with nothing created on disk.
    const std::optional<QByteArray> bytes = encodeCodePage(text, m_codePage, &bad);
    if (!bytes)
        throw ViewerError(ViewerErrorCode::CodePage, viewerMessage(ViewerErrorCode::CodePage, QString(), bad));
    // The table's own file is not touched here; the pair tells the caller which file is to take
    // its place.
    const PendingFile pending{temporaryBeside(m_path), m_path};
    QFile file(pending.temporary);
    // A short write counts as a failure, and the flush brings out errors that buffering would hide
    // until the file is closed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*bytes) != bytes->size() || !file.flush()) {
        // The message is taken before close, which clears it. The file is closed before it is
        // discarded, because Windows may refuse to remove an open file.
        const QString why = file.errorString();
        file.close();
        discardPending({pending});
        throwUnwritable(m_path, why);
    }
    return {pending};
}

// Applies the same parseValue that readRows uses, but where readRows turns a misfit into null,
// this reports it. Empty values pass, as they come back as a null value and not as nullopt. It
// needs the fields and column cuts in place, so describe calls it after its field loop.
QString TextFormat::firstUnreadableValue() const
{
    const std::vector<QStringList> lines = readLines();
    for (size_t l = 0; l < lines.size(); ++l)
        for (int f = 0; f < m_def.fields.size(); ++f)
            if (!parseValue(m_def.fields[f].kind, lines[l].value(f)))
                return QCoreApplication::translate(
                           "Viewer",
                           "Line %1 holds \"%2\" in field %3, which is not of its type: the table is read-only.")
                    .arg(l + 1)
                    .arg(lines[l].value(f), m_def.fields[f].name);
    return {};
}

// The schema file is left out: it is read here but not written.
QStringList TextFormat::files() const
{
    return {m_path};
}

} // namespace viewer
