#pragma once

#include <QStringList>

namespace viewer {

// The most entries the replace dialog keeps in a history it adds to.
constexpr int kSearchHistoryLimit = 25;

// A text put at the top of a drop-down history, newest first: the first later entry equal to it
// (exactly) goes; with a limit, a history then longer than it loses its last entry.
void rememberText(QStringList &history, const QString &text, int limit = 0);

} // namespace viewer
