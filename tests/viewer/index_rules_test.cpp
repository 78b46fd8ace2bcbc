// The index dialog's rules without its window: the table kind, the fields offered, the option bits
// and whether a name is asked.

#include "viewer/index_rules.h"

#include <gtest/gtest.h>

namespace {

using viewer::DatabaseKind;
using viewer::IndexChoice;

// The extension decides without regard to case, so orders.DB gives .db. A name without one is an
// engine table and counts as .db, in a folder or in an SQL database. For Access the name plays no
// part.
TEST(IndexRules, TheKindIsAccessOrTheTablesLowerCaseExtensionAndEngineTablesAreParadoxLike)
{
    EXPECT_EQ(viewer::indexTableKind(DatabaseKind::Standard, "orders.DB"), ".db");
    EXPECT_EQ(viewer::indexTableKind(DatabaseKind::Standard, "CLIENTS.DBF"), ".dbf");
    EXPECT_EQ(viewer::indexTableKind(DatabaseKind::Standard, "notes.txt"), ".txt");
    EXPECT_EQ(viewer::indexTableKind(DatabaseKind::Standard, "alumnos"), ".db");
    EXPECT_EQ(viewer::indexTableKind(DatabaseKind::Sql, "alumnos"), ".db");
    EXPECT_EQ(viewer::indexTableKind(DatabaseKind::Access, "Customers"), "Access");
}

TEST(IndexRules, OnlyFieldsOfTheIndexableTypesAreOfferedInFieldOrder)
{
    viewer::TableStructure structure;
    // Each field is named after its type with an F added, so the expected list reads as a list of
    // types. Memo, Boolean, AutoInc, Blob and Bytes drop out, and the others keep their order.
    for (const char* type : {"Memo", "String", "Boolean", "SmallInt", "Integer", "Word", "Float", "Currency", "BCD",
                             "Date", "Time", "DateTime", "AutoInc", "Blob", "Bytes"})
        structure.fields << viewer::ViewerField{QString::fromLatin1(type) + "F", QString::fromLatin1(type), 0, false};
    EXPECT_EQ(viewer::indexableFields(structure),
              QStringList({"StringF", "SmallIntF", "IntegerF", "WordF", "FloatF", "CurrencyF", "BCDF", "DateF", "TimeF",
                           "DateTimeF"}));
}

TEST(IndexRules, OptionBits)
{
    struct Case {
        const char* what;
        IndexChoice choice;
        const char* kind;
        int options;
        bool asksName;
    };
    // The choice lists primary, unique, descending, case sensitive and expression, in that order.
    // The bits are 1 primary, 2 unique, 4 descending, 8 case-insensitive and 16 expression, so
    // unique with descending is 2 + 4 = 6. Bit 8 comes from case sensitive being off, but it is
    // kept out of a .db primary and of both dBase rows. Of these rows only the .db primary goes
    // without a name.
    const Case cases[] = {
        {"a new .db primary: 1 + 2, never 8, no name", {true, true, false, false, false}, ".db", 1 | 2, false},
        {"a .db secondary without case", {false, false, false, false, false}, ".db", 8, true},
        {"a .db secondary with case, unique, descending", {false, true, true, true, false}, ".db", 2 | 4, true},
        {"an Access primary is named", {true, true, false, false, false}, "Access", 1 | 2, true},
        {"a dBase expression: 16, never 8", {false, false, false, false, true}, ".dbf", 16, true},
        {"a dBase field, descending", {false, false, true, false, false}, ".dbf", 4, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(viewer::indexOptions(c.choice, c.kind), c.options) << c.what;
        EXPECT_EQ(viewer::asksIndexName(c.choice, c.kind), c.asksName) << c.what;
    }
}

} // namespace
