/*
 * Collects the description of each table into one list and finds entries in it by name. A
 * TableSpec fills a single CatalogueEntry: the constructor sets file, scope and table name, the
 * chained calls add fields, key and indexes, and build() hands out a copy. catalogue() joins the
 * four subsystem lists once, and catalogueEntry() scans the result.
 */
#include "data/catalogue.h"

using engine::FieldKind;

TableSpec::TableSpec(const QString& fileName, TableScope scope)
{
    m_entry.fileName = fileName;
    m_entry.scope = scope;
    m_entry.def.name = engine::tableNameFromFile(fileName);
}

TableSpec& TableSpec::field(const QString& name, FieldKind kind, int size)
{
    m_entry.def.fields << engine::FieldDef{name, kind, size};
    return *this;
}

TableSpec& TableSpec::alpha(const QString& name, int size) { return field(name, FieldKind::Alpha, size); }
TableSpec& TableSpec::number(const QString& name) { return field(name, FieldKind::Number); }
TableSpec& TableSpec::money(const QString& name) { return field(name, FieldKind::Money); }
TableSpec& TableSpec::shortInt(const QString& name) { return field(name, FieldKind::Short); }
TableSpec& TableSpec::longInt(const QString& name) { return field(name, FieldKind::LongInt); }
TableSpec& TableSpec::autoInc(const QString& name) { return field(name, FieldKind::AutoInc); }
TableSpec& TableSpec::logical(const QString& name) { return field(name, FieldKind::Logical); }
TableSpec& TableSpec::date(const QString& name) { return field(name, FieldKind::Date); }
TableSpec& TableSpec::time(const QString& name) { return field(name, FieldKind::Time); }
TableSpec& TableSpec::timestamp(const QString& name) { return field(name, FieldKind::Timestamp); }
TableSpec& TableSpec::memo(const QString& name) { return field(name, FieldKind::Memo); }
TableSpec& TableSpec::blob(const QString& name) { return field(name, FieldKind::Blob); }

// Keeps the raw dBase fields for creating the file and appends their translation to the ordinary
// definition, so code that reads def.fields sees these tables too.
TableSpec& TableSpec::dbase(const QVector<engine::DbfField>& fields)
{
    m_entry.dbase << fields;
    m_entry.def.fields << engine::dbaseDefinition(m_entry.def.name, fields).fields;
    return *this;
}

// A second call replaces the key, whereas index() adds to what is there.
TableSpec& TableSpec::key(const QStringList& fields)
{
    m_entry.def.primaryKey = fields;
    return *this;
}

TableSpec& TableSpec::index(const QString& name, const QStringList& fields, IndexOptions options)
{
    m_entry.def.indexes << engine::IndexDef{name,           fields, options.unique, options.descending,
                                            options.caseInsensitive, options.numbersRepeats};
    return *this;
}

CatalogueEntry TableSpec::build() const { return m_entry; }

const QVector<CatalogueEntry>& catalogue()
{
    // Built on the first call and constant afterwards, so the entry pointers that catalogueEntry()
    // returns stay valid.
    static const QVector<CatalogueEntry> all = [] {
        QVector<CatalogueEntry> entries;
        entries << shellTables() << academicTables() << receiptTables() << backofficeTables();
        return entries;
    }();
    return all;
}

const CatalogueEntry* catalogueEntry(const QString& table, TableScope scope)
{
    const QString key = engine::tableKey(table);
    const CatalogueEntry* fallback = nullptr;
    for (const CatalogueEntry& entry : catalogue()) {
        if (engine::tableKey(entry.fileName) != key)
            continue;
        if (entry.scope == scope)
            return &entry;
        // The scan goes on after a fallback because an exact Shared entry may still follow.
        // "alumnos" asked as Shared gives the Course entry, its scope still Course; asked as Work
        // it gives nullptr.
        if (scope == TableScope::Shared && entry.scope == TableScope::Course)
            fallback = &entry;
    }
    return fallback;
}
