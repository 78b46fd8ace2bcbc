#include "data/database_setup.h"

#include "data/catalogue.h"
#include "engine/database.h"
#include "engine/dbf_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

void createTables(engine::Database& db, const QVector<const CatalogueEntry*>& entries)
{
    engine::TransactionGuard guard(db);
    for (const CatalogueEntry* entry : entries) {
        if (engine::isDbaseFileName(entry->fileName)) {
            const QString path = QDir(db.folder()).filePath(entry->fileName);
            if (!QFileInfo::exists(path))
                engine::createDbaseFile(path, entry->def);
            continue;
        }
        db.createOrUpgradeTable(entry->def);
    }
    guard.commit();
}

QVector<const CatalogueEntry*> entriesOf(TableScope scope)
{
    QVector<const CatalogueEntry*> out;
    for (const CatalogueEntry& entry : catalogue())
        if (entry.scope == scope)
            out << &entry;
    return out;
}

} // namespace

void createCourseDatabase(engine::Database& db) { createTables(db, entriesOf(TableScope::Course)); }

void createSharedDatabase(engine::Database& db)
{
    QVector<const CatalogueEntry*> entries = entriesOf(TableScope::Shared);
    QSet<QString> shared;
    for (const CatalogueEntry* entry : entries)
        shared.insert(engine::tableKey(entry->fileName));
    for (const CatalogueEntry* entry : entriesOf(TableScope::Course))
        if (!shared.contains(engine::tableKey(entry->fileName)))
            entries << entry;
    createTables(db, entries);
}

void createWorkDatabase(engine::Database& db) { createTables(db, entriesOf(TableScope::Work)); }
