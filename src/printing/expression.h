#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Expressions of report components and group bands:
//   fields        alumnos.Nombre, lalb.importe (dataset.field)
//   constants     12, 3.5, 'texto', "texto", TRUE, FALSE
//   operators     + - * /, = <> < > <= >=, AND OR NOT, parentheses; + joins texts
//   functions     IF(c, a, b), UPPER, LOWER, TRIM, STR, COPY(s, desde, n), INT, ROUND(x, d),
//                 FORMATNUMERIC('#,0.00', x), DATE, TIME, INICIAL(s) (first letter upper-cased
//                 without accents, "Ñ" kept: the letter a name is filed under)
//   aggregates    SUM(x), COUNT(), COUNT(x), AVG(x), MIN(x), MAX(x): over the rows of a band
// Function names are not case-sensitive.
namespace printing {

enum class AggregateFunction { Sum, Count, Avg, Min, Max };

struct ExprNode;

// A "dataset.field" of an expression; `slot` is where the code evaluating it keeps the field.
struct FieldReference {
    QString dataset;
    QString field;
    int slot = -1;
    qsizetype position = -1; // where it starts in the expression's text
};

// An aggregate call of an expression; `id` numbers the calls of one expression from 0.
struct AggregateCall {
    AggregateFunction function = AggregateFunction::Sum;
    const ExprNode* argument = nullptr; // null for COUNT()
    int id = 0;
};

// What an expression reads while it is evaluated.
class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;
    virtual QVariant fieldValue(const FieldReference& field) = 0;
    virtual QVariant aggregateValue(const AggregateCall& call) = 0;
};

class Expression {
public:
    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Nothing, with the reason in *error, for text that is not an expression.
    static std::optional<Expression> parse(const QString& text, QString* error = nullptr);

    QVariant evaluate(ExpressionScope& scope) const;
    // The value of an aggregate call's argument (null for COUNT()).
    QVariant evaluateArgument(const AggregateCall& call, ExpressionScope& scope) const;

    std::vector<FieldReference*> fields();
    const std::vector<AggregateCall>& aggregates() const;
    // The datasets an aggregate call's argument reads, in the order they appear.
    QStringList datasetsOf(const AggregateCall& call) const;

    struct Data; // the parsed form, known only to expression.cpp

private:
    std::unique_ptr<Data> m_data;
};

// A function an expression may call: its name, its arguments (-1 for COUNT: none or one), and
// for a total of the rows of a band, which one.
struct ExpressionFunction {
    QString name;
    int arguments = 0;
    std::optional<AggregateFunction> aggregate;
};
// Every function of expressions, in the order the designer offers them.
const std::vector<ExpressionFunction>& expressionFunctions();

// The text of an expression whose fields of the dataset `first` of each pair (compared without
// case) read the dataset `second` instead, every pair at once; the text as it was when it is not
// an expression.
QString renameDatasets(const QString& text, const std::vector<std::pair<QString, QString>>& renames);

// Values of expressions: the text a value is joined as ("12", "1,5", "31/12/2024"), and the
// number it counts as.
QString expressionText(const QVariant& value);
double expressionNumber(const QVariant& value);

// The running value of an aggregate call.
class Accumulator {
public:
    void add(const QVariant& value);
    QVariant result(AggregateFunction function) const;
    void reset() { *this = Accumulator(); }

private:
    double m_sum = 0;
    qlonglong m_count = 0;  // rows
    qlonglong m_values = 0; // rows with a value
    QVariant m_min, m_max;
};

} // namespace printing
