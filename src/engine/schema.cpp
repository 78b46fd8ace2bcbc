/*
 * Describes tables independently of any database: kinds of field, lookups by name, and a table
 * definition written to JSON and read back. toJson() and fromJson() must agree on every key, and
 * both pass field kinds through the one name table. Names compare without case throughout. The
 * last functions reduce a file name to the table name and to the key used for comparing.
 */
#include "engine/schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace engine {

namespace {
struct KindName {
    FieldKind kind;
    const char* name;
};
// Each kind needs a row here: without one its name is null, and a definition saved with it reads
// back as Alpha.
constexpr KindName kKindNames[] = {
    {FieldKind::Alpha, "alpha"},       {FieldKind::Number, "number"},     {FieldKind::Money, "money"},
    {FieldKind::Short, "short"},       {FieldKind::LongInt, "long"},      {FieldKind::AutoInc, "autoinc"},
    {FieldKind::Logical, "logical"},   {FieldKind::Date, "date"},         {FieldKind::Time, "time"},
    {FieldKind::Timestamp, "timestamp"}, {FieldKind::Memo, "memo"},       {FieldKind::Blob, "blob"},
};
} // namespace

QString fieldKindName(FieldKind kind)
{
    for (const auto& k : kKindNames)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return {};
}

// An unknown name returns false and leaves *kind as it was, which fromJson() relies on.
bool fieldKindFromName(const QString& name, FieldKind* kind)
{
    for (const auto& k : kKindNames)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) {
            *kind = k.kind;
            return true;
        }
    return false;
}

bool isTextKind(FieldKind kind) { return kind == FieldKind::Alpha || kind == FieldKind::Memo; }

bool isWholeNumberKind(FieldKind kind)
{
    return kind == FieldKind::Short || kind == FieldKind::LongInt || kind == FieldKind::AutoInc;
}

bool isNumericKind(FieldKind kind)
{
    return kind == FieldKind::Number || kind == FieldKind::Money || isWholeNumberKind(kind);
}

int TableDef::fieldIndex(const QString& fieldName) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer leads into `indexes` and holds only until that list changes.
const IndexDef* TableDef::findIndex(const QString& indexName) const
{
    for (const auto& index : indexes)
        if (index.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &index;
    return nullptr;
}

QByteArray TableDef::toJson() const
{
    QJsonArray jsonFields;
    // Kinds are stored by name, so reordering FieldKind does not change the meaning of saved
    // definitions.
    for (const auto& f : fields)
        jsonFields.append(QJsonObject{{"name", f.name}, {"kind", fieldKindName(f.kind)}, {"size", f.size}});
    QJsonArray jsonIndexes;
    for (const auto& i : indexes) {
        QJsonObject index{{"name", i.name},
                          {"fields", QJsonArray::fromStringList(i.fields)},
                          {"unique", i.unique},
                          {"descending", i.descending},
                          {"caseInsensitive", i.caseInsensitive}};
        // Written only when set; fromJson() takes its absence as false.
        if (i.numbersRepeats)
            index.insert(QStringLiteral("numbersRepeats"), true);
        jsonIndexes.append(index);
    }
    QJsonObject root{{"name", name},
                     {"fields", jsonFields},
                     {"primaryKey", QJsonArray::fromStringList(primaryKey)},
                     {"indexes", jsonIndexes}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// A value that is not an array gives an empty list, and an item that is not text gives an empty
// string.
static QStringList toStringList(const QJsonValue& v)
{
    QStringList out;
    for (const auto& item : v.toArray())
        out << item.toString();
    return out;
}

// Nothing here reports an error: text that does not parse gives an empty object, and so a
// definition with no name, fields or indexes. A caller that must tell the difference has to check
// the result.
TableDef TableDef::fromJson(const QByteArray& json)
{
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    TableDef def;
    def.name = root.value("name").toString();
    for (const auto& item : root.value("fields").toArray()) {
        const QJsonObject o = item.toObject();
        FieldDef f;
        f.name = o.value("name").toString();
        // The result is not checked: with an unknown or absent kind the field keeps FieldDef's
        // default, Alpha.
        fieldKindFromName(o.value("kind").toString(), &f.kind);
        f.size = o.value("size").toInt();
        def.fields << f;
    }
    def.primaryKey = toStringList(root.value("primaryKey"));
    for (const auto& item : root.value("indexes").toArray()) {
        const QJsonObject o = item.toObject();
        IndexDef i;
        i.name = o.value("name").toString();
        i.fields = toStringList(o.value("fields"));
        i.unique = o.value("unique").toBool();
        i.descending = o.value("descending").toBool();
        // Absent means true, as in IndexDef; a plain toBool() would give false.
        i.caseInsensitive = o.value("caseInsensitive").toBool(true);
        i.numbersRepeats = o.value("numbersRepeats").toBool();
        def.indexes << i;
    }
    return def;
}

QString tableNameFromFile(const QString& fileName)
{
    // The name after the last folder separator, cut at its first dot. Asked for at every statement a
    // cursor runs: no copy when there is nothing to cut.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // The search starts after the separator, so a dot in a folder name cuts nothing. Without a
    // separator, slash is -1 and the search starts at 0.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'), slash + 1);
    if (slash < 0 && dot < 0)
        return fileName;
    // For "datos.old/recibos.DB" slash is 9 and dot is 17, so 7 characters from 10 are kept:
    // "recibos". With no dot, -1 takes everything to the end.
    return fileName.mid(slash + 1, dot < 0 ? -1 : dot - slash - 1);
}

QString tableKey(const QString& fileName) { return tableNameFromFile(fileName).toLower(); }

bool isDbaseFileName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
}

} // namespace engine
