#pragma once

#include <QString>

namespace viewer {

// What status panel 1 counts.
enum class CountKind { Records = 1, Fields = 2, Indexes = 3, QueryRecords = 4 };

// "1 record", "12 records", "3 indexes"; in Ukrainian the word first: "Записів 1".
QString countText(CountKind kind, int count);
// The table list's count: "1 table", "5 tables".
QString tableCountText(int count);
// The window caption: the title alone, or the title, " - " and the database shown.
QString windowCaption(const QString& title, const QString& database);
// An engine failure as the viewer tells it: the first line, "Message:" ("Повідомлення:") and the
// engine's message in double quotes, lines separated by a lone carriage return.
QString engineFailureText(const QString& firstLine, const QString& engineMessage, bool ukrainian = false);
// Tells an engine failure in the current language, through LangMessage kind 0.
void tellEngineFailure(const QString& english, const QString& ukrainian, const QString& engineMessage);

} // namespace viewer
