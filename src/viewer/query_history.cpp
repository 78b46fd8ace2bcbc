/*
 * Keeps a bounded list of texts and a 1-based position that may stand one past the last, where the
 * text is empty.
 */
#include "viewer/query_history.h"

namespace viewer {

void QueryHistory::add(const QString& text)
{
    // Dropped before the append, so the count never passes kSlots.
    if (count() == kSlots)
        m_texts.removeFirst();
    m_texts << text;
    m_position = count() + 1;
}

QString QueryHistory::back()
{
    if (canGoBack())
        --m_position;
    return m_position <= count() ? m_texts[m_position - 1] : QString();
}

QString QueryHistory::forward()
{
    if (canGoForward())
        ++m_position;
    return m_position <= count() ? m_texts[m_position - 1] : QString();
}

void QueryHistory::clear()
{
    m_texts.clear();
    m_position = 1;
}

} // namespace viewer
