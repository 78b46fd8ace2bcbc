/*
 * Turns the catalogue into the tables of the course, shared and work databases. Entries are picked
 * by scope, dBase ones become files in the database's folder, and the rest go to ensureTables() in
 * a single call.
 */
#include "data/database_setup.h"

#include "data/catalogue.h"
#include "engine/database.h"
#include "engine/dbf_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// `set` names the kind of database in its stored fingerprint of the catalogue: a database that
// already matches the catalogue is only read.
void createTables(engine::Database& db, const QString& set, const QVector<const CatalogueEntry*>& entries)
{
    QVector<engine::TableDef> tables;
    for (const CatalogueEntry* entry : entries) {
        if (engine::isDbaseFileName(entry->fileName)) {
            // An existing dBase file is left as it is, so a field added to the catalogue does not
            // reach it.
            const QString path = QDir(db.folder()).filePath(entry->fileName);
            if (!QFileInfo::exists(path))
                entry->dbase.isEmpty() ? engine::createDbaseFile(path, entry->def)
                                       : engine::createDbaseFile(path, entry->dbase);
            continue;
        }
        tables << entry->def;
    }
    db.ensureTables(set, tables);
}

QVector<const CatalogueEntry*> entriesOf(TableScope scope)
{
    // These pointers refer to the catalogue's own entries, so the list that catalogue() returns
    // must outlive them.
    QVector<const CatalogueEntry*> out;
    for (const CatalogueEntry& entry : catalogue())
        if (entry.scope == scope)
            out << &entry;
    return out;
}

} // namespace

void createCourseDatabase(engine::Database& db) { createTables(db, QStringLiteral("curso"), entriesOf(TableScope::Course)); }

void createSharedDatabase(engine::Database& db)
{
    // Shared entries go in first and their keys are noted; a course table with the same key is
    // then skipped, so the shared definition wins.
    QVector<const CatalogueEntry*> entries = entriesOf(TableScope::Shared);
    QSet<QString> shared;
    for (const CatalogueEntry* entry : entries)
        shared.insert(engine::tableKey(entry->fileName));
    for (const CatalogueEntry* entry : entriesOf(TableScope::Course))
        if (!shared.contains(engine::tableKey(entry->fileName)))
            entries << entry;
    createTables(db, QStringLiteral("comun"), entries);
}

void createWorkDatabase(engine::Database& db) { createTables(db, QStringLiteral("trabajo"), entriesOf(TableScope::Work)); }
