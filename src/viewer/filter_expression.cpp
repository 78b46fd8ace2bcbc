/*
 * Compiles a filter text into a function that tests one row. The lexer cuts tokens on demand; the
 * parser looks one token ahead and descends from OR through AND and NOT to a single comparison,
 * each level returning a closure built from those below it. Field names and literals are checked
 * during parsing, so a bad filter throws before any row is tested. The closures hold copies of
 * what they need and outlive the parser.
 */
#include "viewer/filter_expression.h"

#include "engine/collation.h"
#include "engine/values.h"
#include "viewer/viewer_error.h"

#include <QCoreApplication>

#include <memory>

namespace viewer {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Viewer", text);
}

// Leaves by exception; being noreturn, it can end a function that returns a value, as in
// Lexer::next() and converted().
[[noreturn]] void reject(const QString& message)
{
    throw ViewerError(ViewerErrorCode::BadFilter, message);
}

struct Token {
    // End is the default, so a token made at the end of the text needs nothing more set.
    enum class Kind { End, Name, Text, Number, Op, Open, Close } kind = Kind::End;
    QString text;
    // Counted from 0; the messages add 1.
    qsizetype position = 0;
};

class Lexer {
public:
    explicit Lexer(const QString& text) : m_text(text) {}

    Token next()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        Token token;
        token.position = m_pos;
        if (m_pos >= m_text.size())
            return token;
        const QChar c = m_text[m_pos];
        if (c == QLatin1Char('\'')) {
            token.kind = Token::Kind::Text;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    reject(tr("The text that starts at position %1 has no closing quote.").arg(token.position + 1));
                if (m_text[m_pos] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote and does not end the text: 'O''Neil'
                    // gives O'Neil.
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == QLatin1Char('\'')) {
                        token.text += QLatin1Char('\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                token.text += m_text[m_pos++];
            }
            return token;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('"') ? QLatin1Char('"') : QLatin1Char(']');
            // There is no escape inside a quoted name; the first closing character ends it. [Order
            // No] gives Order No, which a bare name could not spell because of the blank.
            const qsizetype end = m_text.indexOf(close, m_pos + 1);
            if (end < 0)
                reject(tr("The field name that starts at position %1 has no closing quote.").arg(token.position + 1));
            token.kind = Token::Kind::Name;
            token.text = m_text.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
            return token;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            token.kind = c == QLatin1Char('(') ? Token::Kind::Open : Token::Kind::Close;
            token.text = c;
            ++m_pos;
            return token;
        }
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            token.kind = Token::Kind::Op;
            token.text = c;
            ++m_pos;
            // Takes "=" after any of the three characters and ">" only after "<". This also lets
            // "==" through as one token, which comparison() then rejects.
            if (m_pos < m_text.size() && (m_text[m_pos] == QLatin1Char('=') || (c == QLatin1Char('<') && m_text[m_pos] == QLatin1Char('>')))) {
                token.text += m_text[m_pos];
                ++m_pos;
            }
            return token;
        }
        // A minus or a point starts a number only with a digit right behind it: "-5" and ".5" do,
        // "-.5" does not. The loop takes any run of digits and points, so "1.2.3" is one token and
        // fails later, in operand().
        if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit())) {
            token.kind = Token::Kind::Number;
            token.text += c;
            ++m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
                token.text += m_text[m_pos++];
            return token;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            token.kind = Token::Kind::Name;
            while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_')))
                token.text += m_text[m_pos++];
            return token;
        }
        reject(tr("Unexpected character \"%1\" at position %2.").arg(c).arg(m_pos + 1));
    }

private:
    // A reference, so the text must live as long as the lexer; the argument of
    // FilterExpression::parse() does.
    const QString& m_text;
    qsizetype m_pos = 0;
};

// The order matters: comparison() uses these values as indexes into its table of mirrored
// operators.
enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// One side of a comparison: a field of the row, or a literal.
struct Operand {
    // An index into the table's fields; -1 marks a literal.
    int field = -1;
    QVariant literal; // null: NULL
    bool isText = false;
};

using Predicate = std::function<bool(const engine::RowView&)>;

// `c` is the three-way result of left against right: negative, zero or positive.
bool holds(Op op, int c)
{
    switch (op) {
    case Op::Eq:
        return c == 0;
    case Op::Ne:
        return c != 0;
    case Op::Lt:
        return c < 0;
    case Op::Gt:
        return c > 0;
    case Op::Le:
        return c <= 0;
    case Op::Ge:
        return c >= 0;
    }
    return false;
}


// The field's kind, not the type of the values, picks the way to compare. The result follows the
// sign convention that holds() expects.
int compareValues(const engine::FieldDef& field, const QVariant& a, const QVariant& b, const FilterOptions& options)
{
    if (engine::isTextKind(field.kind)) {
        const QString x = a.toString();
        const QString y = b.toString();
        return x.compare(y, options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    if (engine::isNumericKind(field.kind)) {
        const double x = engine::variantToDouble(a);
        const double y = engine::variantToDouble(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // As integers false is 0 and true is 1, so false sorts before true.
    if (field.kind == engine::FieldKind::Logical)
        return int(engine::variantToBool(a)) - int(engine::variantToBool(b));
    const QPartialOrdering c = QVariant::compare(a, b);
    return c == QPartialOrdering::Less ? -1 : c == QPartialOrdering::Greater ? 1 : 0;
}


class Parser {
public:
    Parser(const QString& text, const engine::TableDef& table, const FilterOptions& options)
        : m_lexer(text), m_table(table), m_options(options)
    {
        // Loads the first token, so the constructor can already throw on a bad character.
        advance();
    }

    Predicate parse()
    {
        Predicate result = orExpression();
        // A complete expression followed by something else, as in "A = 1 B", is an error and not
        // silently cut.
        if (m_token.kind != Token::Kind::End)
            unexpected();
        return result;
    }

private:
    void advance() { m_token = m_lexer.next(); }

    bool isWord(const char* word) const
    {
        // Only Name tokens qualify, so a quoted 'and' stays a text.
        return m_token.kind == Token::Kind::Name && m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    [[noreturn]] void unexpected() const
    {
        if (m_token.kind == Token::Kind::End)
            reject(tr("The filter expression ends too soon."));
        reject(tr("Unexpected \"%1\" at position %2 of the filter expression.").arg(m_token.text).arg(m_token.position + 1));
    }

    Predicate orExpression()
    {
        Predicate left = andExpression();
        while (isWord("OR")) {
            advance();
            Predicate right = andExpression();
            // `left` is captured by value because the same variable is overwritten with the new
            // closure. "a OR b OR c" nests as (a OR b) OR c, and the right side is skipped when
            // the left one holds.
            left = [left, right](const engine::RowView& row) { return left(row) || right(row); };
        }
        return left;
    }

    Predicate andExpression()
    {
        Predicate left = notExpression();
        // Sits below OR, so AND binds tighter: "A = 1 OR B = 2 AND C = 3" means A = 1 OR (B = 2
        // AND C = 3).
        while (isWord("AND")) {
            advance();
            Predicate right = notExpression();
            left = [left, right](const engine::RowView& row) { return left(row) && right(row); };
        }
        return left;
    }

    Predicate notExpression()
    {
        if (isWord("NOT")) {
            advance();
            // Calls itself, so NOT may be repeated, and it covers only the next comparison or
            // group: "NOT A = 1 AND B = 2" means (NOT A = 1) AND B = 2.
            Predicate inner = notExpression();
            return [inner](const engine::RowView& row) { return !inner(row); };
        }
        if (m_token.kind == Token::Kind::Open) {
            advance();
            // Starts again at the loosest level inside the parentheses. They group conditions
            // only; operand() accepts none around a value.
            Predicate inner = orExpression();
            if (m_token.kind != Token::Kind::Close)
                unexpected();
            advance();
            return inner;
        }
        return comparison();
    }

    Operand operand()
    {
        Operand out;
        switch (m_token.kind) {
        case Token::Kind::Text:
            out.literal = m_token.text;
            out.isText = true;
            break;
        case Token::Kind::Number: {
            bool ok = false;
            out.literal = m_token.text.toDouble(&ok);
            if (!ok)
                unexpected();
            break;
        }
        case Token::Kind::Name:
            if (isWord("NULL")) {
                // Leaves both defaults in place: no field and a null literal, which compare()
                // takes as NULL.
                break;
            } else if (isWord("TRUE") || isWord("FALSE")) {
                out.literal = isWord("TRUE");
            } else {
                out.field = m_table.fieldIndex(m_token.text);
                if (out.field < 0)
                    reject(tr("Field \"%1\" not found.").arg(m_token.text));
            }
            break;
        default:
            unexpected();
        }
        // Moves on only after the token was accepted, so the messages above still name the
        // offending one.
        advance();
        return out;
    }

    Predicate comparison()
    {
        Operand left = operand();
        if (m_token.kind != Token::Kind::Op)
            unexpected();
        // Copied because advance() replaces the token.
        const QString opText = m_token.text;
        const Op op = opText == QLatin1String("=")    ? Op::Eq
                      : opText == QLatin1String("<>") ? Op::Ne
                      : opText == QLatin1String("<")  ? Op::Lt
                      : opText == QLatin1String(">")  ? Op::Gt
                      : opText == QLatin1String("<=") ? Op::Le
                      : opText == QLatin1String(">=") ? Op::Ge
                                                      : (unexpected(), Op::Eq);
        advance();
        Operand right = operand();
        if (left.field < 0 && right.field >= 0) {
            std::swap(left, right);
            // With the literal on the left the sides are swapped and the operator is turned
            // around: "5 < Qty" becomes Qty > 5. The entries stand in the order of Op.
            static const Op mirrored[] = {Op::Eq, Op::Ne, Op::Gt, Op::Lt, Op::Ge, Op::Le};
            return compare(left, mirrored[int(op)], right);
        }
        // Two literals are refused here, so compare() can rely on `left` being a field.
        if (left.field < 0)
            reject(tr("A comparison needs a field: \"%1\".").arg(opText));
        return compare(left, op, right);
    }

    // The literal as a value of the field's kind; rejected when it cannot be one.
    QVariant converted(const engine::FieldDef& field, const QVariant& literal) const
    {
        if (literal.isNull())
            return {};
        if (engine::isTextKind(field.kind))
            return engine::variantToText(literal);
        if (field.kind == engine::FieldKind::Date) {
            const QString text = literal.toString().trimmed();
            // The first format that fits wins, so day comes before month: 03/04/2024 is 3 April.
            // 12/25/2024 has no month 25, falls through to the last format and is 25 December.
            for (const QString& format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd.MM.yyyy"),
                                          QStringLiteral("MM/dd/yyyy")})
                if (const QDate d = QDate::fromString(text, format); d.isValid())
                    return d;
            reject(tr("\"%1\" is not a date for field %2.").arg(text, field.name));
        }
        if (field.kind == engine::FieldKind::Logical) {
            // A bare TRUE or FALSE arrives as a bool; quoted words are read below. A number such
            // as 1 is rejected.
            if (literal.typeId() == QMetaType::Bool)
                return literal;
            const QString t = literal.toString().trimmed().toUpper();
            if (t == QLatin1String("T") || t == QLatin1String("TRUE"))
                return true;
            if (t == QLatin1String("F") || t == QLatin1String("FALSE"))
                return false;
            reject(tr("\"%1\" is not a logical value for field %2.").arg(literal.toString(), field.name));
        }
        if (engine::isNumericKind(field.kind)) {
            bool ok = false;
            // Goes through text, so a quoted '12' is accepted for a numeric field as well.
            const double d = literal.toString().trimmed().toDouble(&ok);
            if (!ok)
                reject(tr("\"%1\" is not a number for field %2.").arg(literal.toString(), field.name));
            return d;
        }
        return literal;
    }

    Predicate compare(const Operand& left, Op op, const Operand& right)
    {
        // A copy, since the closures below capture it and run after the parser is gone.
        const engine::FieldDef field = m_table.fields[left.field];
        const QString name = field.name;
        if (right.field < 0 && right.literal.isNull()) {
            if (op != Op::Eq && op != Op::Ne)
                reject(tr("NULL is compared only with = and <>."));
            const bool equal = op == Op::Eq;
            return [name, equal](const engine::RowView& row) {
                const QVariant v = row.value(name);
                // An empty string counts as NULL here, so "Name = NULL" finds both.
                const bool isNull = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
                // One test for both operators: with = the row must be null, with <> it must not
                // be.
                return isNull == equal;
            };
        }
        if (right.field >= 0) {
            const QString other = m_table.fields[right.field].name;
            const FilterOptions options = m_options;
            return [field, name, other, op, options](const engine::RowView& row) {
                // The left field's kind decides how both values are compared, so swapping two
                // fields of different kinds can change the result.
                return holds(op, compareValues(field, row.value(name), row.value(other), options));
            };
        }
        QVariant value = converted(field, right.literal);
        // 'Ab*' matches every text that starts with Ab unless partial compare is off.
        if (engine::isTextKind(field.kind) && !m_options.noPartialCompare && value.toString().endsWith(QLatin1Char('*')) &&
            (op == Op::Eq || op == Op::Ne)) {
            const QString prefix = value.toString().chopped(1);
            const Qt::CaseSensitivity cs = m_options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const bool equal = op == Op::Eq;
            return [name, prefix, cs, equal](const engine::RowView& row) {
                return row.asString(name).startsWith(prefix, cs) == equal;
            };
        }
        const FilterOptions options = m_options;
        return [field, name, op, value, options](const engine::RowView& row) {
            const QVariant v = row.value(name);
            // A null in a field that is not text matches only <>: an empty Qty passes "Qty <> 5"
            // but fails "Qty < 5". A null text goes on and compares as an empty string.
            if (v.isNull() && !engine::isTextKind(field.kind))
                return op == Op::Ne;
            return holds(op, compareValues(field, v, value, options));
        };
    }

    Lexer m_lexer;
    engine::TableDef m_table;
    FilterOptions m_options;
    Token m_token;
};

} // namespace

engine::RowFilter FilterExpression::parse(const QString& text, const engine::TableDef& table, const FilterOptions& options)
{
    // Caught here for a clearer message; the parser would report that the expression ends too
    // soon.
    if (text.trimmed().isEmpty())
        reject(tr("The filter expression is empty."));
    return Parser(text, table, options).parse();
}

bool FilterExpression::namesField(const QString& text, const QStringList& fieldNames)
{
    // A plain search for substrings, not a parse: with a field "No", the text "Note = 1" already
    // counts. True is therefore a hint and does not mean that the text would parse.
    if (text.isEmpty())
        return false;
    for (const QString& name : fieldNames)
        if (!name.isEmpty() && text.contains(name, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace viewer
