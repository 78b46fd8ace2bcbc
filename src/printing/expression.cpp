/*
 * Parses expression text into a tree of nodes and evaluates that tree against a scope that
 * supplies the values of fields and totals. The parser fills Expression::Data with the tree and
 * with lists of the field references and aggregate calls it met; nodes point into those lists by
 * index. Evaluation only reads that data: a field or an aggregate node asks the scope, and other
 * nodes are computed from their arguments. Totals are therefore gathered outside the tree, for
 * which evaluateArgument gives the value of a call's argument and Accumulator adds values up. The
 * conversions expressionText and expressionNumber, together with compare, are shared by the
 * evaluator and the accumulator, so a change in them affects both.
 */
#include "printing/expression.h"

#include "engine/values.h"
#include "framework/display_format.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace printing {

// One struct serves all kinds, and kind tells which members count. The operands are in args from
// left to right: "7 - 2" is a Binary node with op "-" and the constants 7 and 2 as args[0] and
// args[1].
struct ExprNode {
    enum class Kind { Constant, Field, Unary, Binary, Function, Aggregate };
    Kind kind = Kind::Constant;
    QVariant constant;
    QString op; // operator, or function name in capitals
    int index = -1; // Field: into the field references; Aggregate: into the calls
    std::vector<std::unique_ptr<ExprNode>> args;
};

// Expression holds this through a pointer, so moving an Expression leaves the data where it is,
// and pointers handed out by fields() or kept in an AggregateCall stay valid.
struct Expression::Data {
    std::unique_ptr<ExprNode> root;
    std::vector<FieldReference> fields;
    std::vector<AggregateCall> aggregates;
};

namespace {

// ---------------------------------------------------------------------------------------------
// Values.

// The letter a name is filed under: its first letter upper-cased without accents ("Álvaro" under
// "A"), but "Ñ" is a letter of its own.
QString inicial(const QString& texto)
{
    const QString primera = texto.left(1).toUpper();
    // Tested before the decomposition below, which would split "Ñ" into "N" and a tilde and file
    // the name under "N".
    if (primera == QStringLiteral("Ñ"))
        return primera;
    return primera.normalized(QString::NormalizationForm_D).left(1);
}

// A boolean does not count as a number here, so compare and truth treat it apart.
bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }
bool isDate(const QVariant& v) { return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime; }

bool truth(const QVariant& v)
{
    if (isNumeric(v))
        return expressionNumber(v) != 0;
    return engine::variantToBool(v);
}

// Negative, zero or positive as a is below, equal to or above b.
int compare(const QVariant& a, const QVariant& b)
{
    // A null next to a number is compared as a number. Two nulls are left to the text comparison
    // at the end, where both are empty and so equal.
    if ((isNumeric(a) || a.isNull()) && (isNumeric(b) || b.isNull()) && !(a.isNull() && b.isNull())) {
        const double x = expressionNumber(a), y = expressionNumber(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // A date and a date with time can be mixed, as both are brought to a date-time first.
    if (isDate(a) && isDate(b)) {
        const QDateTime x = engine::variantToDateTime(a), y = engine::variantToDateTime(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    // Mixed kinds end up here and are compared as text, case included. The text "10" against the
    // number 9 compares "10" with "9", so it comes out as the smaller one.
    return expressionText(a).compare(expressionText(b));
}

double roundHalfAway(double value, int decimals)
{
    // std::round takes halves away from zero: with 0 decimals 2.5 gives 3 and -2.5 gives -3.
    // Negative decimals round to the left of the point: 1234 with -2 gives 1200.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// ---------------------------------------------------------------------------------------------
// Tokens and parsing.

struct Token {
    enum class Kind { End, Number, Text, Name, Symbol };
    Kind kind = Kind::End;
    QString text;
    double number = 0;
    // Offset of the token's first character in the source text; for a field it becomes the
    // position that renameDatasets edits at.
    qsizetype start = 0;
};

// Recursive descent with one token of lookahead in m_token. Each level calls the next tighter one:
// OR, AND, NOT, comparison, sum, product, unary minus, primary. Parse methods return a node even
// after an error, so callers need not test for null; the error is in m_error, and it stops the
// loops.
class Parser {
public:
    Parser(const QString& text, Expression::Data& data) : m_text(text), m_data(data) {}

    bool parse(QString* error)
    {
        // Loads the first token; the parse methods expect m_token to be the one they have to look
        // at.
        advance();
        m_data.root = parseOr();
        // The grammar stops at the first token it cannot use, so the end has to be checked here:
        // "1 2" parses the 1 and then reports the 2 as left over.
        if (m_error.isEmpty() && m_token.kind != Token::Kind::End)
            fail(QStringLiteral("sobra \"%1\"").arg(m_token.text));
        // Written on success as well, so the caller's string is emptied when the text is valid.
        if (error)
            *error = m_error;
        return m_error.isEmpty();
    }

private:
    void fail(const QString& message)
    {
        // Only the first error is kept. Parsing goes on for a few steps after it, and what fails
        // then is a consequence that would hide the cause.
        if (m_error.isEmpty())
            m_error = message;
    }

    void advance()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        // A fresh token has kind End, which is what stays if the text is used up.
        m_token = Token();
        m_token.start = m_pos;
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        if (c.isDigit()) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
                ++m_pos;
            m_token.kind = Token::Kind::Number;
            m_token.text = m_text.mid(start, m_pos - start);
            bool ok = false;
            m_token.number = m_token.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("número no válido: %1").arg(m_token.text));
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            m_token.kind = Token::Kind::Text;
            ++m_pos;
            // Only the quote that opened the text can close it, so the other kind may appear
            // inside. 'a''b' gives a'b.
            for (;;) {
                if (m_pos >= m_text.size()) {
                    fail(QStringLiteral("falta cerrar un texto"));
                    break;
                }
                if (m_text[m_pos] == c) {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == c) { // a doubled quote is one quote
                        m_token.text += c;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                m_token.text += m_text[m_pos++];
            }
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_')))
                ++m_pos;
            m_token.kind = Token::Kind::Name;
            m_token.text = m_text.mid(start, m_pos - start);
        } else {
            m_token.kind = Token::Kind::Symbol;
            const QString two = m_text.mid(m_pos, 2);
            // Two-character operators are tried first; otherwise "<=" would be read as "<"
            // followed by a stray "=".
            if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")) {
                m_token.text = two;
                m_pos += 2;
            } else if (QStringLiteral("+-*/()=<>,.").contains(c)) {
                m_token.text = c;
                ++m_pos;
            } else {
                fail(QStringLiteral("carácter no válido: %1").arg(c));
                // The position does not move past the bad character, and kind End keeps the parse
                // methods from taking it for a usable symbol.
                m_token.kind = Token::Kind::End;
            }
        }
    }

    // The kind is checked along with the text, because the quoted text '+' has the same content as
    // the symbol.
    bool isSymbol(const char* symbol) const
    {
        return m_token.kind == Token::Kind::Symbol && m_token.text == QLatin1String(symbol);
    }
    // Keywords are recognised in upper or lower case, and never inside quotes since those are Text
    // tokens.
    bool isWord(const char* word) const
    {
        return m_token.kind == Token::Kind::Name && m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void expect(const char* symbol)
    {
        // On a mismatch the token is left in place and only the error is recorded.
        if (!isSymbol(symbol))
            fail(QStringLiteral("se esperaba \"%1\"").arg(QLatin1String(symbol)));
        else
            advance();
    }

    static std::unique_ptr<ExprNode> node(ExprNode::Kind kind, const QString& op = {})
    {
        auto n = std::make_unique<ExprNode>();
        n->kind = kind;
        n->op = op;
        return n;
    }

    std::unique_ptr<ExprNode> binary(const QString& op, std::unique_ptr<ExprNode> left, std::unique_ptr<ExprNode> right)
    {
        auto n = node(ExprNode::Kind::Binary, op);
        n->args.push_back(std::move(left));
        n->args.push_back(std::move(right));
        return n;
    }

    std::unique_ptr<ExprNode> parseOr()
    {
        auto left = parseAnd();
        // The right side is a whole AND chain, so "a OR b AND c" groups as a OR (b AND c).
        while (m_error.isEmpty() && isWord("OR")) {
            advance();
            left = binary(QStringLiteral("OR"), std::move(left), parseAnd());
        }
        return left;
    }

    std::unique_ptr<ExprNode> parseAnd()
    {
        auto left = parseNot();
        while (m_error.isEmpty() && isWord("AND")) {
            advance();
            left = binary(QStringLiteral("AND"), std::move(left), parseNot());
        }
        return left;
    }

    std::unique_ptr<ExprNode> parseNot()
    {
        // Looser than a comparison: in "NOT A.X = 1" the NOT negates the result of the comparison,
        // not A.X. Calling itself allows NOT to be repeated.
        if (isWord("NOT")) {
            advance();
            auto n = node(ExprNode::Kind::Unary, QStringLiteral("NOT"));
            n->args.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }

    std::unique_ptr<ExprNode> parseComparison()
    {
        auto left = parseSum();
        // At most one comparison per level, as the method returns after the first. In "1 < 2 < 3"
        // the second "<" stays unread and is reported as left over.
        for (const char* op : {"=", "<>", "<", ">", "<=", ">="}) {
            if (m_error.isEmpty() && isSymbol(op)) {
                advance();
                return binary(QString::fromLatin1(op), std::move(left), parseSum());
            }
        }
        return left;
    }

    std::unique_ptr<ExprNode> parseSum()
    {
        auto left = parseProduct();
        // The loop hangs the tree so far on the left, which subtraction needs: "10 - 4 - 3"
        // becomes (10 - 4) - 3 = 3, not 10 - (4 - 3) = 9.
        while (m_error.isEmpty() && (isSymbol("+") || isSymbol("-"))) {
            // Copied before advance() overwrites m_token.
            const QString op = m_token.text;
            advance();
            left = binary(op, std::move(left), parseProduct());
        }
        return left;
    }

    std::unique_ptr<ExprNode> parseProduct()
    {
        auto left = parseUnary();
        // Operands come from parseUnary, so "2 * -3" is valid without parentheses.
        while (m_error.isEmpty() && (isSymbol("*") || isSymbol("/"))) {
            const QString op = m_token.text;
            advance();
            left = binary(op, std::move(left), parseUnary());
        }
        return left;
    }

    std::unique_ptr<ExprNode> parseUnary()
    {
        // Binds tighter than a product: "-2 * 3" is (-2) * 3.
        if (isSymbol("-")) {
            advance();
            auto n = node(ExprNode::Kind::Unary, QStringLiteral("-"));
            n->args.push_back(parseUnary());
            return n;
        }
        return parsePrimary();
    }

    // Takes the value and then steps past the literal, so it must be called while m_token is still
    // on it.
    std::unique_ptr<ExprNode> constant(const QVariant& value)
    {
        auto n = node(ExprNode::Kind::Constant);
        n->constant = value;
        advance();
        return n;
    }

    std::unique_ptr<ExprNode> parsePrimary()
    {
        switch (m_token.kind) {
        case Token::Kind::Number:
            return constant(m_token.number);
        case Token::Kind::Text:
            return constant(m_token.text);
        case Token::Kind::Name:
            return parseName();
        case Token::Kind::Symbol:
            // Parentheses leave no node of their own; the grouping is already in the shape of the
            // tree.
            if (isSymbol("(")) {
                advance();
                auto inner = parseOr();
                expect(")");
                return inner;
            }
            fail(QStringLiteral("no se esperaba \"%1\"").arg(m_token.text));
            // A placeholder: the error makes the whole parse fail, so it is not evaluated.
            return node(ExprNode::Kind::Constant);
        case Token::Kind::End:
            break;
        }
        fail(QStringLiteral("expresión incompleta"));
        return node(ExprNode::Kind::Constant);
    }

    std::unique_ptr<ExprNode> parseName()
    {
        // The two logical words are tested before anything else, so neither can begin a field
        // reference.
        if (isWord("TRUE"))
            return constant(true);
        if (isWord("FALSE"))
            return constant(false);
        QStringList parts{m_token.text};
        // Kept before advancing, so that the reference points at the first part of a dotted name.
        const qsizetype start = m_token.start;
        advance();
        while (m_error.isEmpty() && isSymbol(".")) {
            advance();
            if (m_token.kind != Token::Kind::Name) {
                fail(QStringLiteral("falta el nombre del campo tras \"%1.\"").arg(parts.join(QLatin1Char('.'))));
                return node(ExprNode::Kind::Constant);
            }
            parts << m_token.text;
            advance();
        }
        // A dot is what makes a name a field. The last part is the field and the rest, joined
        // again, the dataset: "A.B.Precio" is the field Precio of the dataset "A.B". A name
        // without a dot has to be a function.
        if (parts.size() > 1) {
            auto n = node(ExprNode::Kind::Field);
            // Taken before the push, so it is the place the new reference will have in the list.
            n->index = static_cast<int>(m_data.fields.size());
            const QString field = parts.takeLast();
            m_data.fields.push_back({parts.join(QLatin1Char('.')), field, -1, start});
            return n;
        }
        return parseCall(parts.first().toUpper());
    }

    std::unique_ptr<ExprNode> parseCall(const QString& name)
    {
        const ExpressionFunction* function = nullptr;
        // The table holds names in capitals and parseName passes this one in capitals too, which
        // makes function names independent of case.
        for (const ExpressionFunction& f : expressionFunctions())
            if (f.name == name)
                function = &f;
        if (!function) {
            fail(QStringLiteral("función o campo desconocido: %1").arg(name));
            return node(ExprNode::Kind::Constant);
        }
        const bool isAggregate = function->aggregate.has_value();
        auto n = node(isAggregate ? ExprNode::Kind::Aggregate : ExprNode::Kind::Function, name);
        // The parentheses may be left out when there are no arguments: DATE and DATE() are the
        // same.
        if (isSymbol("(")) {
            advance();
            if (isAggregate) {
                // The flag stays set through ordinary functions in between, so an aggregate nested
                // deeper, as in SUM(INT(MAX(A.X))), is refused as well.
                if (m_insideAggregate)
                    fail(QStringLiteral("%1 dentro de otro total").arg(name));
                m_insideAggregate = true;
            }
            while (m_error.isEmpty() && !isSymbol(")")) {
                n->args.push_back(parseOr());
                if (!isSymbol(","))
                    break;
                advance();
            }
            // Only leaving the aggregate itself clears the flag. In SUM(INT(A.X)) it is still set
            // after INT closes and is cleared when SUM does.
            m_insideAggregate = m_insideAggregate && !isAggregate;
            expect(")");
        }
        if (isAggregate) {
            // COUNT is the one aggregate that can go without an argument; its call then carries a
            // null pointer as argument.
            const bool countAll = name == QLatin1String("COUNT") && n->args.empty();
            if (!countAll && n->args.size() != 1)
                fail(QStringLiteral("%1 lleva un argumento").arg(name));
            n->index = static_cast<int>(m_data.aggregates.size());
            // The argument is a plain pointer into a node owned by this one. Handing n over to its
            // parent does not move the child, so the pointer holds as long as the tree does.
            m_data.aggregates.push_back({*function->aggregate, n->args.empty() ? nullptr : n->args.front().get(), n->index});
        } else if (static_cast<int>(n->args.size()) != function->arguments) {
            // The evaluator indexes args without checking their number, so a wrong count has to be
            // stopped here.
            fail(QStringLiteral("%1 lleva %2 argumentos").arg(name).arg(function->arguments));
        }
        return n;
    }

    // Both references are borrowed; the text and the data must outlive the parser.
    const QString& m_text;
    Expression::Data& m_data;
    qsizetype m_pos = 0;
    Token m_token;
    QString m_error;
    bool m_insideAggregate = false;
};

// ---------------------------------------------------------------------------------------------
// Evaluation.

class Evaluator {
public:
    Evaluator(const Expression::Data& data, ExpressionScope& scope) : m_data(data), m_scope(scope) {}

    QVariant eval(const ExprNode& n)
    {
        switch (n.kind) {
        case ExprNode::Kind::Constant:
            return n.constant;
        case ExprNode::Kind::Field:
            return m_scope.fieldValue(m_data.fields[static_cast<size_t>(n.index)]);
        case ExprNode::Kind::Aggregate:
            // The total comes ready from the scope; the argument is not evaluated here.
            return m_scope.aggregateValue(m_data.aggregates[static_cast<size_t>(n.index)]);
        case ExprNode::Kind::Unary: {
            const QVariant v = eval(*n.args[0]);
            if (n.op == QLatin1String("NOT"))
                return !truth(v);
            // The result is a double whatever the operand was.
            return -expressionNumber(v);
        }
        case ExprNode::Kind::Binary:
            return binary(n);
        case ExprNode::Kind::Function:
            return function(n);
        }
        return {};
    }

private:
    QVariant binary(const ExprNode& n)
    {
        const QString& op = n.op;
        // The right operand is evaluated only when the left one does not settle the result; OR
        // below works the same way.
        if (op == QLatin1String("AND"))
            return truth(eval(*n.args[0])) && truth(eval(*n.args[1]));
        if (op == QLatin1String("OR"))
            return truth(eval(*n.args[0])) || truth(eval(*n.args[1]));
        const QVariant a = eval(*n.args[0]);
        const QVariant b = eval(*n.args[1]);
        // One text or date is enough to turn "+" into joining: 'A' + 5 gives "A5", and a date plus
        // a number gives text, not a later date. A null operand adds nothing to the joined text.
        if (op == QLatin1String("+") && (isText(a) || isText(b) || isDate(a) || isDate(b)))
            return expressionText(a) + expressionText(b);
        if (op == QLatin1String("+"))
            return expressionNumber(a) + expressionNumber(b);
        if (op == QLatin1String("-"))
            return expressionNumber(a) - expressionNumber(b);
        if (op == QLatin1String("*"))
            return expressionNumber(a) * expressionNumber(b);
        if (op == QLatin1String("/")) {
            // Dividing by zero gives null, which shows as empty text, instead of an infinity.
            const double divisor = expressionNumber(b);
            return divisor == 0 ? QVariant() : QVariant(expressionNumber(a) / divisor);
        }
        // Only comparison operators get this far, and the last return stands for ">=" without
        // testing it. A new binary operator must be handled above this line.
        const int order = compare(a, b);
        if (op == QLatin1String("="))
            return order == 0;
        if (op == QLatin1String("<>"))
            return order != 0;
        if (op == QLatin1String("<"))
            return order < 0;
        if (op == QLatin1String(">"))
            return order > 0;
        if (op == QLatin1String("<="))
            return order <= 0;
        return order >= 0;
    }

    QVariant function(const ExprNode& n)
    {
        const QString& f = n.op;
        // Handled before any argument is evaluated, so only the chosen branch runs. IF(A.X = 0, 0,
        // 1 / A.X) never performs the division for a zero.
        if (f == QLatin1String("IF"))
            return truth(eval(*n.args[0])) ? eval(*n.args[1]) : eval(*n.args[2]);
        // DATE and TIME have no arguments, so they must be answered before args[0] is read below.
        if (f == QLatin1String("DATE"))
            return QDate::currentDate();
        if (f == QLatin1String("TIME"))
            return QTime::currentTime();
        const QVariant a = eval(*n.args[0]);
        if (f == QLatin1String("UPPER"))
            return expressionText(a).toUpper();
        if (f == QLatin1String("LOWER"))
            return expressionText(a).toLower();
        if (f == QLatin1String("TRIM"))
            return expressionText(a).trimmed();
        if (f == QLatin1String("INICIAL"))
            return inicial(expressionText(a));
        if (f == QLatin1String("STR"))
            return expressionText(a);
        // Cuts towards zero: 2.7 gives 2 and -2.7 gives -2, where ROUND with 0 decimals gives 3
        // and -3.
        if (f == QLatin1String("INT"))
            return static_cast<qlonglong>(std::trunc(expressionNumber(a)));
        if (f == QLatin1String("ROUND"))
            return roundHalfAway(expressionNumber(a), static_cast<int>(expressionNumber(eval(*n.args[1]))));
        // The format comes first and the number second, the reverse of formatValue's own order.
        if (f == QLatin1String("FORMATNUMERIC"))
            return formatValue(expressionNumber(eval(*n.args[1])), engine::FieldKind::Number, expressionText(a));
        // COPY(text, first character counted from 1, count)
        const int from = static_cast<int>(expressionNumber(eval(*n.args[1])));
        const int count = static_cast<int>(expressionNumber(eval(*n.args[2])));
        // COPY('ABCDE', 2, 3) becomes mid(1, 3), "BCD". A start below 1 is taken as the first
        // character, and a negative count as 0, because mid reads -1 as "to the end". Being the
        // last case, this also catches any function listed in the table without a branch above.
        return expressionText(a).mid(qMax(0, from - 1), qMax(0, count));
    }

    const Expression::Data& m_data;
    ExpressionScope& m_scope;
};

// Walks the tree depth first and adds each dataset once, in the order and spelling of its first
// appearance; names differing only in case count as the same.
void collectDatasets(const ExprNode& n, const Expression::Data& data, QStringList* out)
{
    if (n.kind == ExprNode::Kind::Field) {
        const QString& dataset = data.fields[static_cast<size_t>(n.index)].dataset;
        if (!out->contains(dataset, Qt::CaseInsensitive))
            out->append(dataset);
    }
    for (const auto& arg : n.args)
        collectDatasets(*arg, data, out);
}

} // namespace

// A new expression has data but no tree, and evaluates to null. One that has been moved from has
// no data at all and must be assigned again before use.
Expression::Expression() : m_data(std::make_unique<Data>()) {}
// Defined here, like the moves below, because the unique_ptr needs the full definition of Data to
// delete it.
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

// The parser takes names, argument counts and aggregates from this table. A new ordinary function
// needs both an entry here and a branch in Evaluator::function. The -1 of COUNT is not compared
// with anything, as aggregates have their own argument check.
const std::vector<ExpressionFunction>& expressionFunctions()
{
    static const std::vector<ExpressionFunction> functions = {
        {QStringLiteral("SUM"), 1, AggregateFunction::Sum},
        {QStringLiteral("COUNT"), -1, AggregateFunction::Count},
        {QStringLiteral("AVG"), 1, AggregateFunction::Avg},
        {QStringLiteral("MIN"), 1, AggregateFunction::Min},
        {QStringLiteral("MAX"), 1, AggregateFunction::Max},
        {QStringLiteral("IF"), 3, {}},
        {QStringLiteral("UPPER"), 1, {}},
        {QStringLiteral("LOWER"), 1, {}},
        {QStringLiteral("TRIM"), 1, {}},
        {QStringLiteral("INICIAL"), 1, {}},
        {QStringLiteral("STR"), 1, {}},
        {QStringLiteral("COPY"), 3, {}},
        {QStringLiteral("INT"), 1, {}},
        {QStringLiteral("ROUND"), 2, {}},
        {QStringLiteral("FORMATNUMERIC"), 2, {}},
        {QStringLiteral("DATE"), 0, {}},
        {QStringLiteral("TIME"), 0, {}}};
    return functions;
}

std::optional<Expression> Expression::parse(const QString& text, QString* error)
{
    Expression e;
    // On failure the half-built expression is discarded and only the message, if asked for, gets
    // out.
    if (!Parser(text, *e.m_data).parse(error))
        return std::nullopt;
    return e;
}

QVariant Expression::evaluate(ExpressionScope& scope) const
{
    return m_data->root ? Evaluator(*m_data, scope).eval(*m_data->root) : QVariant();
}

// Gives an aggregate's argument for the row the scope stands on, ready for Accumulator::add. The
// call has to come from this same expression, because the indexes in its nodes refer to this
// expression's lists. COUNT without an argument gives null, which add still counts.
QVariant Expression::evaluateArgument(const AggregateCall& call, ExpressionScope& scope) const
{
    return call.argument ? Evaluator(*m_data, scope).eval(*call.argument) : QVariant();
}

// The pointers lead to the stored references, so what a caller changes through them is what
// fieldValue receives later. They come in the order of the text.
std::vector<FieldReference*> Expression::fields()
{
    std::vector<FieldReference*> out;
    for (FieldReference& field : m_data->fields)
        out.push_back(&field);
    return out;
}

const std::vector<AggregateCall>& Expression::aggregates() const { return m_data->aggregates; }

QString renameDatasets(const QString& text, const std::vector<std::pair<QString, QString>>& renames)
{
    // Text that does not parse is returned unchanged.
    std::optional<Expression> expression = Expression::parse(text);
    if (!expression)
        return text;
    QString renamed = text;
    std::vector<FieldReference*> fields = expression->fields();
    // From the last, so that the positions of the earlier ones still hold.
    for (auto field = fields.rbegin(); field != fields.rend(); ++field)
        for (const auto& [from, to] : renames)
            if ((*field)->dataset.compare(from, Qt::CaseInsensitive) == 0 &&
                text.mid((*field)->position, from.size()).compare(from, Qt::CaseInsensitive) == 0) {
                // Only the dataset's characters are replaced, and only where the source really
                // spells the name at that position. With A renamed to Ventas, "A.X + A.Y" is
                // edited at position 6 first and then at 0, giving "Ventas.X + Ventas.Y".
                renamed.replace((*field)->position, from.size(), to);
                // One rename per reference: with the pairs A to B and B to A the two names are
                // swapped, not changed back.
                break;
            }
    return renamed;
}

QStringList Expression::datasetsOf(const AggregateCall& call) const
{
    QStringList out;
    if (call.argument)
        collectDatasets(*call.argument, *m_data, &out);
    return out;
}

QString expressionText(const QVariant& value)
{
    static const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole numbers are written without decimals or exponent, so 3.0 reads "3". The limit also
        // keeps the conversion to an integer within range.
        if (d == std::trunc(d) && std::abs(d) < 1e15)
            return QString::number(static_cast<qlonglong>(d));
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads "0,3". The group separator
        // is removed, so 1234.5 reads "1234,5".
        return spanish.toString(d, 'g', 15).remove(spanish.groupSeparator());
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    default:
        return engine::variantToText(value);
    }
}

double expressionNumber(const QVariant& value) { return engine::variantToDouble(value); }

void Accumulator::add(const QVariant& value)
{
    // Counted before the null test, so COUNT includes nulls while m_values, the divisor of the
    // average, does not. Adding 10, null and 20 gives a count of 3, a sum of 30 and an average of
    // 15.
    ++m_count;
    if (value.isNull())
        return;
    ++m_values;
    m_sum += expressionNumber(value);
    // A null minimum or maximum means no value has been seen yet. The value is stored as it came,
    // so the smallest of several dates is still a date.
    if (m_min.isNull() || compare(value, m_min) < 0)
        m_min = value;
    if (m_max.isNull() || compare(value, m_max) > 0)
        m_max = value;
}

QVariant Accumulator::result(AggregateFunction function) const
{
    switch (function) {
    case AggregateFunction::Sum:
        return m_sum;
    case AggregateFunction::Count:
        return m_count;
    case AggregateFunction::Avg:
        // With no values besides nulls the average is null, not a division by zero; the minimum
        // and maximum are then null too.
        return m_values == 0 ? QVariant() : QVariant(m_sum / double(m_values));
    case AggregateFunction::Min:
        return m_min;
    case AggregateFunction::Max:
        return m_max;
    }
    return {};
}

} // namespace printing
