/*
 * Breaks SQL text into words for rules that look at keywords and names. The scanner makes one
 * pass: scan drops blanks, comments and semicolons and hands the rest to token, which moves m_at
 * on and collects plain words and quoted names, while string texts, numbers and signs leave
 * nothing behind. The dialect decides which quotes are known and whether comments nest.
 */
#include "viewer/sql_words.h"

namespace viewer {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Keeps a reference to the text, which must outlive it, and its position and result are not reset,
// so one scanner serves one scan.
class Scanner {
public:
    Scanner(const QString& text, SqlDialect dialect) : m_text(text), m_postgres(dialect == SqlDialect::Postgres) {}

    SqlWords scan()
    {
        bool ended = false; // a ";" was passed
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            if (c.isSpace()) {
                ++m_at;
            } else if (startsWith("--")) {
                skipLine();
            } else if (startsWith("/*")) {
                skipComment();
            } else if (c == QLatin1Char(';')) {
                ended = true;
                ++m_at;
            } else {
                // Blanks, comments and further semicolons never get here, so "SELECT 1; -- done"
                // does not count as more statements.
                if (ended)
                    m_out.moreStatements = true;
                token();
            }
        }
        return m_out;
    }

private:
    bool startsWith(const char* what) const
    {
        return QStringView(m_text).mid(m_at).startsWith(QLatin1String(what));
    }
    // Past the end this gives a null character, so looking ahead needs no bounds check of its own.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text[i] : QChar(); }

    void skipLine()
    {
        const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_at);
        m_at = end < 0 ? m_text.size() : end + 1;
    }

    void skipComment()
    {
        int depth = 0;
        while (m_at < m_text.size()) {
            if (startsWith("/*")) {
                ++depth;
                m_at += 2;
            } else if (startsWith("*/")) {
                m_at += 2;
                if (--depth == 0 || !m_postgres)
                    return;
            } else {
                ++m_at;
            }
        }
    }

    // The quoted part from m_at (on the opening quote) to its close; a doubled close stays inside.
    QString quoted(QChar close, bool backslashes = false)
    {
        QString inside;
        ++m_at;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            if (backslashes && c == QLatin1Char('\\')) {
                // The character after a backslash is taken as it is, so \' does not close the
                // text.
                inside += at(m_at + 1);
                m_at += 2;
                continue;
            }
            if (c == close) {
                // "a""b" yields the name a"b; brackets have no doubled form here.
                if (close != QLatin1Char(']') && at(m_at + 1) == close) {
                    inside += c;
                    m_at += 2;
                    continue;
                }
                ++m_at;
                return inside;
            }
            inside += c;
            ++m_at;
        }
        return inside;
    }

    // $tag$ ... $tag$ (PostgreSQL): true when one starts at m_at, skipped.
    bool dollarText()
    {
        qsizetype end = m_at + 1;
        while (end < m_text.size() && m_text[end] != QLatin1Char('$') && isWordChar(m_text[end]) && !m_text[end].isDigit())
            ++end;
        // m_at has not moved yet, so token goes on to its other cases, where a parameter such as
        // $1 is passed over like a number.
        if (at(end) != QLatin1Char('$'))
            return false;
        const QString tag = m_text.mid(m_at, end - m_at + 1);
        // The closing tag must equal the opening one, dollars included: $fn$ is closed by $fn$ and
        // not by $$.
        const qsizetype close = m_text.indexOf(tag, end + 1);
        m_at = close < 0 ? m_text.size() : close + tag.size();
        return true;
    }

    // Each branch must move m_at on, or scan would never end. The U& and E prefixes are tested
    // before plain words; otherwise their letter would be collected as a word and the quote after
    // it read without its special rules.
    void token()
    {
        const QChar c = m_text[m_at];
        if (c == QLatin1Char('\'')) {
            quoted(c);
        } else if (c == QLatin1Char('"')) {
            m_out.words << quoted(c);
        } else if (!m_postgres && (c == QLatin1Char('`') || c == QLatin1Char('['))) {
            m_out.words << quoted(c == QLatin1Char('[') ? QLatin1Char(']') : c);
        } else if (m_postgres && c == QLatin1Char('$') && dollarText()) {
        } else if (m_postgres && (c == QLatin1Char('U') || c == QLatin1Char('u')) && at(m_at + 1) == QLatin1Char('&')) {
            // For U&'...' only the prefix is passed here; the next call meets the quote and skips
            // the text.
            m_at += 2;
            if (at(m_at) == QLatin1Char('"')) {
                m_out.unicodeName = true;
                m_out.words << quoted(QLatin1Char('"'));
            }
        } else if (m_postgres && (c == QLatin1Char('E') || c == QLatin1Char('e')) && at(m_at + 1) == QLatin1Char('\'')) {
            ++m_at;
            quoted(QLatin1Char('\''), true);
        } else if (isWordChar(c) && !c.isDigit() && c != QLatin1Char('$')) {
            const qsizetype start = m_at;
            while (m_at < m_text.size() && isWordChar(m_text[m_at]))
                ++m_at;
            m_out.words << m_text.mid(start, m_at - start);
        } else if (isWordChar(c)) {
            // Takes the letters along with the digits, so 1e5 does not leave a word e5 behind.
            while (m_at < m_text.size() && isWordChar(m_text[m_at]))
                ++m_at;
        } else {
            ++m_at;
        }
    }

    const QString& m_text;
    const bool m_postgres;
    qsizetype m_at = 0;
    SqlWords m_out;
};

} // namespace

SqlWords sqlWords(const QString& text, SqlDialect dialect)
{
    return Scanner(text, dialect).scan();
}

} // namespace viewer
