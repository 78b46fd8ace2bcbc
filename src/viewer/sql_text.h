#pragma once

#include <QString>

#include <optional>

namespace viewer {

// The one statement of a text typed on the Queries page: the text up to its first ";" when only
// blanks, comments and ";" follow; the whole text when it has none. nullopt when a second
// statement follows. Quotes ('', "", ``, []) and comments (--, /* */) are skipped as SQL does.
std::optional<QString> singleStatement(const QString& text);

// The text with every quoted part and comment made blanks, as long as the text: what is left are
// the statement's own words.
QString sqlCodeOnly(const QString& text);

// A file of SQL text: read as UTF-8 when it is valid UTF-8, else in the ANSI code page; written as
// UTF-8. Both throw ViewerError(WriteBack / ForeignFile) with the system's message.
QString readSqlText(const QString& path, int ansiCodePage);
void writeSqlText(const QString& path, const QString& text);

} // namespace viewer
