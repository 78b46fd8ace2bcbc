/*
 * Puts expression texts through parsing and evaluation, then checks the totals accumulator apart
 * from them. Accepted texts are evaluated against a scope with fixed answers and compared as text;
 * broken ones must give no expression and a filled error. The scope answers aggregates with a
 * constant, so real sums and averages are only worked out in the accumulator tests.
 */
#include "printing/expression.h"
#include "support/qt_printers.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using printing::Expression;

// Fields of one made-up row: a.num = 7, a.precio = 1234.5, a.texto = "Peña", a.fecha = 31/12/2024,
// a.nada = null. Totals read as 100.
class RowScope : public printing::ExpressionScope {
public:
    QVariant fieldValue(const printing::FieldReference& field) override
    {
        static const QHash<QString, QVariant> row = {{"a.num", 7.0},
                                                     {"a.precio", 1234.5},
                                                     {"a.texto", QStringLiteral("Peña")},
                                                     {"a.fecha", QDate(2024, 12, 31)},
                                                     {"a.nada", QVariant()}};
        // A name that is not in the row gives an invalid QVariant, just as a.nada does, so a
        // mistyped field in a case reads as null instead of failing.
        return row.value(field.dataset + QLatin1Char('.') + field.field);
    }
    // Ignores the call and its arguments, which is why COUNT() / 4 gives 25.
    QVariant aggregateValue(const printing::AggregateCall&) override { return 100.0; }
};

struct Case {
    const char* expression;
    const char* text;
};

class ExpressionValue : public testing::TestWithParam<Case> {};

TEST_P(ExpressionValue, EvaluatesToText)
{
    QString error;
    const std::optional<Expression> e = Expression::parse(QString::fromUtf8(GetParam().expression), &error);
    ASSERT_TRUE(e) << error.toStdString();
    RowScope scope;
    EXPECT_EQ(printing::expressionText(e->evaluate(scope)), QString::fromUtf8(GetParam().text));
}

// Some results fix rules that are easy to break: dividing by zero gives empty text, null adds
// nothing to a number or a string, and comparisons print as S or N. ROUND(2.5, 0) gives 3, not the
// even 2. INICIAL drops the accent of Á and Ú but keeps Ñ.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpressionValue,
    testing::Values(Case{"2 + 3 * 4", "14"}, Case{"(2 + 3) * 4", "20"}, Case{"10 / 4", "2,5"}, Case{"10 / 0", ""},
                    Case{"-a.num + 1", "-6"}, Case{"'Nº ' + a.num", "Nº 7"}, Case{"\"Sra. \" + a.texto", "Sra. Peña"},
                    Case{"'O''Brien'", "O'Brien"}, Case{"a.nada + 1", "1"}, Case{"a.nada + 'x'", "x"},
                    Case{"IF(a.num > 5, 'alto', 'bajo')", "alto"}, Case{"if(a.num <= 5, 'alto', 'bajo')", "bajo"},
                    Case{"a.num = 7 AND NOT a.texto <> 'Peña'", "S"}, Case{"a.num < 3 OR a.num >= 8", "N"},
                    Case{"UPPER(a.texto) + LOWER('ÁB')", "PEÑAáb"}, Case{"TRIM('  x  ')", "x"},
                    Case{"COPY('abcdef', 2, 3)", "bcd"}, Case{"INICIAL('álvaro')", "A"}, Case{"INICIAL('Úrsula')", "U"},
                    Case{"INICIAL('ñu')", "Ñ"}, Case{"INICIAL(a.texto)", "P"}, Case{"INICIAL('')", ""}, Case{"INT(7.9)", "7"}, Case{"ROUND(2.5, 0)", "3"},
                    Case{"FORMATNUMERIC('#,0.00', a.precio)", "1.234,50"}, Case{"STR(a.precio)", "1234,5"},
                    Case{"'Vence el ' + a.fecha", "Vence el 31/12/2024"}, Case{"a.fecha > a.nada", "S"},
                    Case{"'Total: ' + SUM(a.precio)", "Total: 100"}, Case{"COUNT() / 4", "25"}),
    [](const testing::TestParamInfo<Case>& info) { return "caso" + std::to_string(info.index); });

class ExpressionSyntax : public testing::TestWithParam<const char*> {};

TEST_P(ExpressionSyntax, IsRefused)
{
    QString error;
    EXPECT_FALSE(Expression::parse(QString::fromUtf8(GetParam()), &error));
    EXPECT_FALSE(error.isEmpty());
}

// IF needs its third argument, aggregates cannot be nested, and whatever follows a complete
// expression, as in 1 2, is refused rather than ignored. SUM needs an argument although COUNT() is
// accepted without one.
INSTANTIATE_TEST_SUITE_P(Cases, ExpressionSyntax,
                         testing::Values("2 +", "(1 + 2", "'sin cerrar", "BORRAR(a.num)", "IF(1, 2)", "SUM(SUM(a.num))",
                                         "SUM()", "a.", "1 2", "a.num ; 3"),
                         [](const testing::TestParamInfo<const char*>& info) { return "caso" + std::to_string(info.index); });

TEST(ExpressionAggregates, ArgumentsAndDatasetsOfEachCall)
{
    std::optional<Expression> e = Expression::parse(QStringLiteral("SUM(l.cantidad * l.precio) + COUNT() + MAX(c.total)"));
    ASSERT_TRUE(e);
    const auto& calls = e->aggregates();
    // Calls keep the order in which they are written, so the indexes below match the text. Two
    // fields of l give its name once.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(e->datasetsOf(calls[0]), QStringList({"l"}));
    EXPECT_EQ(e->datasetsOf(calls[1]), QStringList());
    EXPECT_EQ(e->datasetsOf(calls[2]), QStringList({"c"}));
}

struct Total {
    printing::AggregateFunction function;
    QVariant result;
};

class Accumulated : public testing::TestWithParam<Total> {};

TEST_P(Accumulated, OverValuesWithAGap)
{
    printing::Accumulator accumulator;
    // The null counts as a row but not as a value: Count is 4, while Sum is 9, Avg is 9 / 3 = 3
    // and Min is 1, not 0.
    for (const QVariant& value : {QVariant(3.0), QVariant(), QVariant(5.0), QVariant(1.0)})
        accumulator.add(value);
    EXPECT_EQ(printing::expressionText(accumulator.result(GetParam().function)),
              printing::expressionText(GetParam().result));
    accumulator.reset();
    // After a reset even Avg, with nothing to divide by, must read as 0.
    EXPECT_EQ(printing::expressionNumber(accumulator.result(GetParam().function)), 0);
}

INSTANTIATE_TEST_SUITE_P(Functions, Accumulated,
                         testing::Values(Total{printing::AggregateFunction::Sum, 9.0},
                                         Total{printing::AggregateFunction::Count, 4},
                                         Total{printing::AggregateFunction::Avg, 3.0},
                                         Total{printing::AggregateFunction::Min, 1.0},
                                         Total{printing::AggregateFunction::Max, 5.0}));

} // namespace
