#include "viewer/text_format.h"

#include "core/code_page.h"
#include "core/ini_file.h"
#include "engine/values.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace viewer {

namespace {

struct SchemaType {
    const char* name;
    engine::FieldKind kind;
    const char* viewerType;
};

const SchemaType kSchemaTypes[] = {
    {"CHAR", engine::FieldKind::Alpha, "String"},       {"SHORT", engine::FieldKind::Short, "SmallInt"},
    {"LONG", engine::FieldKind::LongInt, "Integer"},    {"FLOAT", engine::FieldKind::Number, "Float"},
    {"NUMBER", engine::FieldKind::Number, "Float"},     {"BOOL", engine::FieldKind::Logical, "Boolean"},
    {"LOGICAL", engine::FieldKind::Logical, "Boolean"}, {"DATE", engine::FieldKind::Date, "Date"},
    {"TIME", engine::FieldKind::Time, "Time"},          {"TIMESTAMP", engine::FieldKind::Timestamp, "DateTime"},
};

constexpr int kEditableWidth = 255;

QVariant parseValue(engine::FieldKind kind, const QString& text)
{
    if (text.isEmpty())
        return {};
    switch (kind) {
    case engine::FieldKind::Alpha:
        return text;
    case engine::FieldKind::Short:
    case engine::FieldKind::LongInt: {
        bool ok = false;
        const qlonglong v = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case engine::FieldKind::Number: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case engine::FieldKind::Logical: {
        const QString t = text.trimmed().toUpper();
        return t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("Y");
    }
    case engine::FieldKind::Date:
        return QDate::fromString(text.trimmed(), Qt::ISODate);
    case engine::FieldKind::Time:
        return QTime::fromString(text.trimmed(), Qt::ISODate);
    case engine::FieldKind::Timestamp:
        return QDateTime::fromString(text.trimmed().replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    default:
        return text;
    }
}

QString formatValue(engine::FieldKind kind, const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case engine::FieldKind::Number:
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

QString TextFormat::schemaPath() const
{
    const QFileInfo info(m_path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".sch"));
}

std::vector<QStringList> TextFormat::parseCsv(const QString& text)
{
    std::vector<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool any = false; // the line has begun
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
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
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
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
    if (any || !field.isEmpty()) {
        fields << field;
        lines.push_back(fields);
    }
    return lines;
}

QString TextFormat::csvLine(const QStringList& fields)
{
    QStringList out;
    for (const QString& field : fields) {
        if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\r')) ||
            field.contains(QLatin1Char('\n'))) {
            QString quotedField = field;
            quotedField.replace(QLatin1String("\""), QLatin1String("\"\""));
            out << QLatin1Char('"') + quotedField + QLatin1Char('"');
        } else {
            out << field;
        }
    }
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

ForeignTable TextFormat::describe()
{
    ForeignTable table;
    m_def = {};
    m_def.name = engine::tableNameFromFile(m_path);
    m_hasSchema = QFileInfo::exists(schemaPath());
    m_codePage = m_options.ansiCodePage;
    if (m_hasSchema) {
        const IniFile schema(schemaPath());
        const QString section = QFileInfo(m_path).completeBaseName();
        if (schema.readString(section, QStringLiteral("CharSet")).compare(QLatin1String("OEM"), Qt::CaseInsensitive) == 0)
            m_codePage = m_options.oemCodePage;
        for (int n = 1;; ++n) {
            const QString line = schema.readString(section, QStringLiteral("Field%1").arg(n));
            if (line.isEmpty())
                break;
            const QStringList parts = line.split(QLatin1Char(','));
            if (parts.size() < 3)
                throwUnreadable(schemaPath(), QStringLiteral("Field%1").arg(n));
            const SchemaType* type = nullptr;
            for (const SchemaType& t : kSchemaTypes)
                if (parts[1].trimmed().compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
                    type = &t;
            if (!type)
                throwUnreadable(schemaPath(), parts[1]);
            const int width = parts[2].trimmed().toInt();
            m_def.fields << engine::FieldDef{parts[0].trimmed(), type->kind,
                                             type->kind == engine::FieldKind::Alpha ? std::max(1, width) : 0};
            table.structure.fields << ViewerField{parts[0].trimmed(), QString::fromLatin1(type->viewerType),
                                                  type->kind == engine::FieldKind::Alpha ? std::max(1, width) : 0, false};
        }
        if (m_def.fields.isEmpty())
            throwUnreadable(schemaPath(), QStringLiteral("Field1"));
    } else {
        QStringList names;
        std::vector<int> widths;
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throwUnreadable(m_path, file.errorString());
        const std::vector<QStringList> lines = parseCsv(decodeCodePage(file.readAll(), m_codePage));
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
    table.def = m_def;
    return table;
}

void TextFormat::readRows(const std::function<void(engine::Record&)>& row)
{
    if (m_def.fields.isEmpty())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throwUnreadable(m_path, file.errorString());
    const std::vector<QStringList> lines = parseCsv(decodeCodePage(file.readAll(), m_codePage));
    engine::Record values(m_def.fields.size());
    for (size_t l = m_hasSchema ? 0 : 1; l < lines.size(); ++l) {
        for (int f = 0; f < m_def.fields.size(); ++f)
            values[f] = parseValue(m_def.fields[f].kind, lines[l].value(f));
        row(values);
    }
}

std::vector<PendingFile> TextFormat::writeTemporary(const std::vector<engine::Record>& rows)
{
    QString text;
    if (!m_hasSchema) {
        QStringList names;
        for (const engine::FieldDef& field : m_def.fields)
            names << field.name;
        text += csvLine(names);
    }
    for (const engine::Record& record : rows) {
        QStringList fields;
        for (int f = 0; f < m_def.fields.size(); ++f)
            fields << formatValue(m_def.fields[f].kind, record.value(f));
        text += csvLine(fields);
    }
    QString bad;
    const std::optional<QByteArray> bytes = encodeCodePage(text, m_codePage, &bad);
    if (!bytes)
        throw ViewerError(ViewerErrorCode::CodePage, viewerMessage(ViewerErrorCode::CodePage, QString(), bad));
    const PendingFile pending{temporaryBeside(m_path), m_path};
    QFile file(pending.temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*bytes) != bytes->size() || !file.flush()) {
        const QString why = file.errorString();
        file.close();
        discardPending({pending});
        throwUnwritable(m_path, why);
    }
    return {pending};
}

QStringList TextFormat::files() const
{
    return {m_path};
}

} // namespace viewer
