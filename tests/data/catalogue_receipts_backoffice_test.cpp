/*
 * Compares the table catalogue with a tab-separated list of expected fields, then creates the
 * tables in a temporary database to show that the engine accepts the definitions. The list is read
 * into one group of rows per table, and each group is matched by position against the catalogue
 * entry of the same file name. Problems are recorded as failures without stopping, so one run
 * reports every table that differs.
 */
#include "data/catalogue.h"
#include "engine/database.h"
#include "engine/schema.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <vector>

namespace {

struct Row {
    QString field;
    QString kind;
    int size = 0;
};

// The expected fields of each table, in file order: file name, field, kind, size.
std::vector<std::pair<QString, std::vector<Row>>> readExpected(const QString& path)
{
    std::vector<std::pair<QString, std::vector<Row>>> tables;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "no se pudo leer " << path.toStdString();
        return tables;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() != 4) {
            ADD_FAILURE() << "línea mal formada: " << line.toStdString();
            continue;
        }
        // Only the last group is looked at, so the lines of a table must be together in the file;
        // a table that came back later would start a second, incomplete group.
        if (tables.empty() || tables.back().first != cols[0])
            tables.push_back({cols[0], {}});
        tables.back().second.push_back({cols[1], cols[2], cols[3].toInt()});
    }
    return tables;
}

std::string describe(const engine::FieldDef& f)
{
    return QStringLiteral("%1 %2 %3").arg(f.name, engine::fieldKindName(f.kind)).arg(f.size).toStdString();
}

} // namespace

TEST(CatalogueReceiptsBackoffice, TablesMatchTheirFieldLists)
{
    const auto tables = readExpected(QStringLiteral(PUMBREL_FIXTURES "/catalogue_receipts_backoffice.tsv"));
    // With no groups the loop below would check nothing and the test would pass.
    ASSERT_FALSE(tables.empty());

    TempFolder folder;
    auto db = engine::Database::openFolder(folder.path());

    for (const auto& [fileName, rows] : tables) {
        SCOPED_TRACE(fileName.toStdString());
        // A name starting with tmp, in any case, belongs to the work scope; the other tables are
        // looked up in the course scope.
        const bool work = fileName.startsWith(QStringLiteral("tmp"), Qt::CaseInsensitive);
        const CatalogueEntry* entry = catalogueEntry(fileName, work ? TableScope::Work : TableScope::Course);
        if (!entry) {
            ADD_FAILURE() << "sin entrada en el catálogo";
            continue;
        }
        EXPECT_EQ(entry->fileName, fileName);
        EXPECT_EQ(entry->scope, work ? TableScope::Work : TableScope::Course);

        const auto& fields = entry->def.fields;
        EXPECT_EQ(fields.size(), qsizetype(rows.size())) << "número de campos";
        // Stops at the shorter list: a different number of fields is already reported, and the
        // fields both sides have are still compared.
        for (qsizetype i = 0; i < qMin(fields.size(), qsizetype(rows.size())); ++i) {
            const Row& want = rows[size_t(i)];
            const engine::FieldDef& got = fields[i];
            EXPECT_TRUE(got.name == want.field && engine::fieldKindName(got.kind) == want.kind && got.size == want.size)
                << "campo " << i + 1 << ": esperado " << want.field.toStdString() << " " << want.kind.toStdString()
                << " " << want.size << ", hay " << describe(got);
        }

        // A key or index may only name fields of its own table; fieldIndex gives a negative number
        // for an unknown one.
        for (const QString& name : entry->def.primaryKey)
            EXPECT_GE(entry->def.fieldIndex(name), 0) << "clave sobre campo inexistente " << name.toStdString();
        for (const engine::IndexDef& index : entry->def.indexes)
            for (const QString& name : index.fields)
                EXPECT_GE(entry->def.fieldIndex(name), 0)
                    << "índice " << index.name.toStdString() << " sobre campo inexistente " << name.toStdString();

        // For dBase files only the definition is checked; they are not created in the database.
        if (engine::isDbaseFileName(fileName))
            continue;
        try {
            db->createTable(entry->def);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "no se pudo crear la tabla: " << e.what();
        }
    }
}
