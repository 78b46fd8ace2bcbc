/*
 * Splits SQL text, blanks out its quoted parts and moves it to and from files. singleStatement and
 * sqlCodeOnly both walk the text with skipQuotedOrComment, which jumps over a whole quoted part or
 * comment, so a semicolon inside one is not taken for code. A part left unclosed runs to the end
 * of the text.
 */
#include "viewer/sql_text.h"

#include "core/code_page.h"
#include "viewer/viewer_error.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace viewer {

namespace {

// Where the quoted text or comment that starts at `at` ends (one past it), or `at` when none
// starts there.
qsizetype skipQuotedOrComment(const QString& text, qsizetype at)
{
    const QChar c = text[at];
    const QChar next = at + 1 < text.size() ? text[at + 1] : QChar();
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        return end < 0 ? text.size() : end + 1;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), at + 2);
        return end < 0 ? text.size() : end + 2;
    }
    QChar close;
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
        close = c;
    else if (c == QLatin1Char('['))
        close = QLatin1Char(']');
    else
        return at;
    // A doubled closing quote stays inside.
    qsizetype i = at + 1;
    while (i < text.size()) {
        if (text[i] == close) {
            // 'it''s' is one quoted part, but in brackets the first ] closes.
            if (close != QLatin1Char(']') && i + 1 < text.size() && text[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return text.size();
}

} // namespace

std::optional<QString> singleStatement(const QString& text)
{
    // "SELECT 1; ; -- done" gives "SELECT 1", while "SELECT 1; SELECT 2" gives nullopt at the
    // second S.
    qsizetype end = -1; // the first ";" outside quotes and comments
    for (qsizetype i = 0; i < text.size();) {
        if (const qsizetype skipped = skipQuotedOrComment(text, i); skipped != i) {
            i = skipped;
            continue;
        }
        if (text[i] == QLatin1Char(';')) {
            if (end < 0) {
                end = i;
            }
        } else if (end >= 0 && !text[i].isSpace()) {
            return std::nullopt;
        }
        ++i;
    }
    return end < 0 ? text : text.left(end);
}

QString sqlCodeOnly(const QString& text)
{
    // Characters are replaced one for one, so a position in the result is the same position in the
    // text. The newline that ends a -- comment is blanked too.
    QString code = text;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype skipped = skipQuotedOrComment(text, i);
        if (skipped == i) {
            ++i;
            continue;
        }
        for (; i < skipped; ++i)
            code[i] = QLatin1Char(' ');
    }
    return code;
}

QString readSqlText(const QString& path, int ansiCodePage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ViewerError(ViewerErrorCode::ForeignFile, file.errorString());
    const QByteArray bytes = file.readAll();
    // Stateless makes a sequence cut off at the end an error instead of holding it back for more
    // input, so such a file is read in the code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = decodeCodePage(bytes, ansiCodePage);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

void writeSqlText(const QString& path, const QString& text)
{
    // QSaveFile replaces the target only at commit, so a failed write leaves the old file as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw ViewerError(ViewerErrorCode::WriteBack, file.errorString());
}

} // namespace viewer
