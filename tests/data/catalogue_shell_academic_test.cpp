/*
 * Checks the shell and academic part of the table catalogue against a list of expected fields, in
 * both directions: listed tables must have a matching catalogue entry, and catalogue entries must
 * appear in the list. Each table is looked up in the scope worked out from its file name, compared
 * field by field as text, and then created in a temporary database for that scope.
 */
#include "data/catalogue.h"
#include "engine/database.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

namespace {

struct Table {
    QString fileName;
    QStringList rows; // "field kind size", one per field in order
};

// The expected fields of the shell and academic tables, in the order the tables first appear.
QVector<Table> expectedTables()
{
    QFile file(QStringLiteral(PUMBREL_FIXTURES "/catalogue_shell_academic.tsv"));
    // An unreadable file gives an empty list, which the test turns into a failure.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QVector<Table> tables;
    // Remembers where each table sits in the list, so its lines are gathered even when they are
    // not together in the file.
    QHash<QString, int> position;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList cols = in.readLine().split(QLatin1Char('\t'));
        // Blank lines and lines without exactly four columns are skipped silently.
        if (cols.size() != 4)
            continue;
        if (!position.contains(cols[0])) {
            position.insert(cols[0], tables.size());
            tables << Table{cols[0], {}};
        }
        // Joining the last three columns with spaces gives the same form as the text built from
        // the catalogue, so both compare as plain strings.
        tables[position[cols[0]]].rows << cols.mid(1).join(QLatin1Char(' '));
    }
    return tables;
}

TableScope scopeOf(const QString& fileName)
{
    // Names are matched with their exact case: derechos.DB is shared, but another spelling of it
    // would fall through to the course scope.
    static const QSet<QString> shared{"empresas.db", "usuarios.db", "opciones.db", "derechos.DB",
                                      "Params.DB",   "listados.DB", "infor.DB",    "infor1.DB"};
    if (shared.contains(fileName))
        return TableScope::Shared;
    return fileName.startsWith(QLatin1String("tmp")) ? TableScope::Work : TableScope::Course;
}

TEST(CatalogueShellAcademic, TablesMatchTheirFieldListsAndCanBeCreated)
{
    const QVector<Table> tables = expectedTables();
    ASSERT_FALSE(tables.isEmpty()) << "fixture not read";

    TempFolder folder;
    // Separate folders keep tables of different scopes apart even when their file names coincide.
    std::map<TableScope, std::unique_ptr<engine::Database>> databases; // one folder per scope
    QSet<QString> checked;

    for (const Table& table : tables) {
        const TableScope scope = scopeOf(table.fileName);
        const CatalogueEntry* entry = catalogueEntry(table.fileName, scope);
        if (!entry || entry->scope != scope) {
            ADD_FAILURE() << table.fileName.toStdString() << ": no catalogue entry in its scope";
            continue;
        }
        checked << table.fileName;
        const engine::TableDef& def = entry->def;
        EXPECT_EQ(entry->fileName.toStdString(), table.fileName.toStdString());

        QStringList actual;
        for (const engine::FieldDef& f : def.fields)
            actual << QStringLiteral("%1 %2 %3").arg(f.name, engine::fieldKindName(f.kind)).arg(f.size);
        // Runs to the longer list; the shorter side reads as "(none)", so a missing or extra field
        // shows up by its position.
        for (int i = 0; i < std::max(actual.size(), table.rows.size()); ++i) {
            const std::string got = actual.value(i, QStringLiteral("(none)")).toStdString();
            const std::string want = table.rows.value(i, QStringLiteral("(none)")).toStdString();
            EXPECT_EQ(got, want) << table.fileName.toStdString() << " field " << i + 1;
        }

        QStringList keyed = def.primaryKey;
        for (const engine::IndexDef& index : def.indexes)
            keyed << index.fields;
        for (const QString& name : keyed)
            EXPECT_GE(def.fieldIndex(name), 0)
                << table.fileName.toStdString() << ": key or index field " << name.toStdString();

        // The first use of a scope inserts a null pointer, which is then filled; later tables of
        // that scope share the database.
        auto& db = databases[scope];
        if (!db) {
            const QString path = folder.filePath(QString::number(int(scope)));
            QDir().mkpath(path);
            db = engine::Database::openFolder(path);
        }
        try {
            db->createTable(def);
        } catch (const std::exception& e) {
            ADD_FAILURE() << table.fileName.toStdString() << ": cannot be created: " << e.what();
        }
    }

    // Every table of the two subsystems is covered by the fixture.
    for (const CatalogueEntry& entry : shellTables() + academicTables())
        EXPECT_TRUE(checked.contains(entry.fileName)) << entry.fileName.toStdString() << " not in the fixture";
}

} // namespace
