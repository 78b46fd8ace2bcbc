#pragma once

#include <QString>
#include <QStringList>

namespace viewer {

// How a database's SQL quotes: SQLite takes "", `` and [] identifiers; PostgreSQL "" and U&""
// identifiers, E'' texts with backslash escapes, $tag$ texts and nested /* */ comments.
enum class SqlDialect { Sqlite, Postgres };

// The words of an SQL text outside its texts and comments: keywords and names as written, quoted
// names without their quotes.
struct SqlWords {
    QStringList words;
    bool unicodeName = false;   // a U&"..." name (its letters may be escapes)
    bool moreStatements = false; // something other than blanks and comments follows a ";"
    QString first() const { return words.isEmpty() ? QString() : words.first().toUpper(); }
    bool contains(const QString& word) const { return words.contains(word, Qt::CaseInsensitive); }
};

SqlWords sqlWords(const QString& text, SqlDialect dialect);

} // namespace viewer
