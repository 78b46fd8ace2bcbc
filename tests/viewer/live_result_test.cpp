// Which Queries page results Live Queries lets the user edit, over statements compiled on a real
// database.

#include "engine/database.h"
#include "engine/statement_shape.h"
#include "support/temp_folder.h"
#include "viewer/live_result.h"

#include <gtest/gtest.h>

namespace {

TEST(LiveResult, OnlyAOneTableSelectKeepingItsKeyIsEditable)
{
    TempFolder tmp;
    auto db = engine::Database::openFolder(tmp.path());
    db->createTable({"orders",
                     {{"Code", engine::FieldKind::LongInt, 0}, {"Name", engine::FieldKind::Alpha, 20},
                      {"Amount", engine::FieldKind::Money, 0}},
                     {"Code"},
                     {}});
    db->createTable({"customers", {{"Id", engine::FieldKind::LongInt, 0}, {"Name", engine::FieldKind::Alpha, 20}}, {"Id"}, {}});
    db->createTable({"notes", {{"Text", engine::FieldKind::Alpha, 20}}, {}, {}});
    // Hands over a table's primary key by name, so the function under test decides from the SQL
    // text, the statement's shape and this lookup.
    const auto keyOf = [&db](const QString& table) { return db->tableDef(table).primaryKey; };

    struct Case {
        const char* sql;
        const char* editable; // "table:field,field" or "" for read-only
    };
    // Editable rows list their fields in select order but spelled as the table defines them:
    // "name, code from ORDERS" gives orders:Name,Code. The words distinct and group inside a
    // literal or a comment do not count as clauses. Leaving out Code makes a result read-only, and
    // so does a table without a key, even with all its columns selected.
    const Case cases[] = {
        {"SELECT * FROM orders", "orders:Code,Name,Amount"},
        {"  select name, code from ORDERS where Amount > 1 order by Name", "orders:Name,Code"},
        {"SELECT Code, Name FROM orders WHERE Name <> 'distinct' -- group", "orders:Code,Name"},
        {"SELECT Name FROM orders", ""},
        {"SELECT o.Code, c.Name FROM orders o JOIN customers c ON c.Id = o.Code", ""},
        {"SELECT Code, Name FROM orders WHERE Code IN (SELECT Id FROM customers)", ""},
        {"SELECT Code, count(*) FROM orders GROUP BY Code", ""},
        {"SELECT Code, Name FROM orders GROUP BY Code, Name", ""},
        {"SELECT DISTINCT Code, Name FROM orders", ""},
        {"SELECT Code, Name || '!' FROM orders", ""},
        {"SELECT 1", ""},
        {"SELECT Code FROM orders UNION SELECT Id FROM customers", ""},
        {"SELECT * FROM notes", ""},
        {"UPDATE orders SET Name = 'x' RETURNING Code, Name", ""},
    };
    for (const Case& c : cases) {
        const std::optional<engine::StatementShape> shape = engine::inspectStatement(*db, c.sql);
        // Read-only statements must compile too; otherwise a misspelled one would have no shape to
        // judge, and the dereference below needs one.
        ASSERT_TRUE(shape) << c.sql;
        const std::optional<viewer::LiveResultSource> source = viewer::liveResultSource(c.sql, *shape, keyOf);
        // A missing source turns into an empty string, which matches the read-only mark of the
        // table above.
        const QString seen = source ? source->table + ':' + source->fields.join(',') : QString();
        EXPECT_EQ(seen, QString::fromLatin1(c.editable)) << c.sql;
    }
}

} // namespace
