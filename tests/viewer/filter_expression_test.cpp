// The Table page's filter expressions, read by our parser into a predicate on the row.

#include "engine/cursor.h"
#include "viewer/filter_expression.h"
#include "viewer/viewer_error.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using engine::FieldKind;
using viewer::FilterExpression;
using viewer::FilterOptions;

// The order of the fields is the order in which matches() fills a record, so a new field here
// needs a value there too. "Last Name" has a space in it, so an expression has to put it in double
// quotes or brackets.
engine::TableDef ordersDef() {
    engine::TableDef def;
    def.name = "orders";
    def.fields = {{"Name", FieldKind::Alpha, 20},
                  {"Amount", FieldKind::Money, 0},
                  {"Day", FieldKind::Date, 0},
                  {"Paid", FieldKind::Logical, 0},
                  {"Last Name", FieldKind::Alpha, 20}};
    return def;
}

// Amount and day are QVariants so that a row can leave them null; an empty lastName stands for
// null as well.
struct Row {
    QString name;
    QVariant amount;
    QVariant day;
    bool paid;
    QString lastName;
};

// The expected lists follow this order. Luis is the row of nulls, and Marta's day, 2023-12-31, is
// the one that falls before 2024.
const std::vector<Row> kRows = {
    {"Ana", 10.0, QDate(2024, 1, 5), true, "ana"},
    {"anabel", 25.5, QDate(2024, 2, 1), false, "O'Neil"},
    {"Luis", QVariant(), QVariant(), false, ""},
    {"Marta", 100.0, QDate(2023, 12, 31), true, "Ana"},
};

// The names of the rows the expression keeps.
QStringList matches(const QString &expression, const FilterOptions &options = {}) {
    const engine::TableDef def = ordersDef();
    const engine::RowFilter filter = FilterExpression::parse(expression, def, options);
    engine::FieldNames names;
    for (int i = 0; i < def.fields.size(); ++i)
        names.add(def.fields[i].name, i);
    QStringList kept;
    for (const Row &row : kRows) {
        // The values stand at the indexes that names gives to the fields of ordersDef().
        const engine::Record record{row.name, row.amount, row.day, row.paid,
                                    row.lastName.isEmpty() ? QVariant() : QVariant(row.lastName)};
        if (filter(engine::RowView(names, record)))
            kept << row.name;
    }
    return kept;
}

TEST(FilterExpressionTest, ExpressionsKeepTheRowsTheySay) {
    struct Case {
        const char *expression;
        QStringList kept;
        FilterOptions options = {};
    };
    // The first flag ignores case, so with false 'ana' no longer equals "Ana". The second, when
    // true, makes a closing * an ordinary character, so 'An*' matches no name.
    const FilterOptions caseSensitive{false, false};
    const FilterOptions noPartial{true, true};
    // NOT binds tighter than OR: NOT Paid = TRUE gives anabel and Luis, and the OR adds Marta; a
    // NOT over the whole expression would drop her. A null amount or day fails an ordering such as
    // >= or <, while = NULL and = '' both find nulls.
    const std::vector<Case> cases = {
        {"NAME = 'ana'", {"Ana"}},
        {"Name = 'ana'", {}, caseSensitive},
        {"Name = 'An*'", {"Ana", "anabel"}},
        {"Name = 'An*'", {}, noPartial},
        {"Name <> 'An*'", {"Luis", "Marta"}},
        {"Amount >= 25.5", {"anabel", "Marta"}},
        {"Amount < 25.5 AND Paid = TRUE", {"Ana"}},
        {"Amount = NULL", {"Luis"}},
        {"Amount <> NULL", {"Ana", "anabel", "Marta"}},
        {"Day >= '2024-01-01'", {"Ana", "anabel"}},
        {"Day < '01/01/2024'", {"Marta"}},
        {"NOT Paid = TRUE OR Name = 'Marta'", {"anabel", "Luis", "Marta"}},
        {"(Name = 'Ana' OR Name = 'Luis') AND NOT (Paid = FALSE)", {"Ana"}},
        {"\"Last Name\" = 'O''Neil'", {"anabel"}},
        {"[Last Name] = Name", {"Ana"}},
        {"100 = Amount", {"Marta"}},
        {"\"Last Name\" = ''", {"Luis"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(matches(c.expression, c.options), c.kept);
    }
}

// Each case pairs an expression with a fragment of its message, not the full text. Positions count
// from 1: in Name = 'x') the stray parenthesis is the 11th character.
TEST(FilterExpressionTest, RejectedExpressionsSayWhy) {
    struct Case {
        const char *expression;
        const char *says;
    };
    const std::vector<Case> cases = {
        {"", "empty"},
        {"zzz", "\"zzz\" not found"},
        {"Nombre = 'x'", "\"Nombre\" not found"},
        {"Name = 'x", "no closing quote"},
        {"Name = 'x' AND", "ends too soon"},
        {"Name = 'x')", "\")\" at position 11"},
        {"Amount = 'many'", "not a number"},
        {"Day = 'yesterday'", "not a date"},
        {"Amount > NULL", "NULL is compared only"},
        {"Name ; 'x'", "Unexpected character"},
        {"'x' = 'y'", "needs a field"},
        {"Name = 'x'; DROP TABLE orders", "Unexpected character"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        try {
            FilterExpression::parse(c.expression, ordersDef());
            // Reached when parse() returns normally; without it a wrongly accepted expression
            // would pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const viewer::ViewerError &error) {
            EXPECT_EQ(error.viewerCode(), viewer::ViewerErrorCode::BadFilter);
            EXPECT_TRUE(error.error().message.contains(c.says)) << error.what();
        }
    }
}

// The names are compared without regard to case, so NAME finds "Name". An empty text names no
// field.
TEST(FilterExpressionTest, TheFilterButtonNeedsAFieldName) {
    const QStringList fields{"Name", "Amount"};
    EXPECT_TRUE(FilterExpression::namesField("NAME = 'X'", fields));
    EXPECT_FALSE(FilterExpression::namesField("zzz", fields));
    EXPECT_FALSE(FilterExpression::namesField("", fields));
}

} // namespace
