/*
 * Moves a text to the front of a list, taking out one older copy and one surplus entry.
 */
#include "viewer/search_history.h"

namespace viewer {

void rememberText(QStringList &history, const QString &text, int limit) {
    history.prepend(text);
    const qsizetype later = history.indexOf(text, 1);
    if (later > 0)
        history.removeAt(later);
    if (limit > 0 && history.size() > limit)
        history.removeLast();
}

} // namespace viewer
