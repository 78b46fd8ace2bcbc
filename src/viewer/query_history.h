#pragma once

#include <QString>
#include <QStringList>

namespace viewer {

// The last ten statements executed on the Queries page (`QueryHistory`), and the slot the editor
// shows (`QueryPos`, 1 to `QueryCount` + 1; `QueryCount` + 1 is a new, empty statement).
class QueryHistory {
public:
    static constexpr int kSlots = 10;

    int count() const { return static_cast<int>(m_texts.size()); } // QueryCount
    int position() const { return m_position; }                    // QueryPos
    bool canGoBack() const { return m_position > 1; }
    bool canGoForward() const { return m_position <= count(); }
    // An executed statement: the oldest of ten goes; the editor stands on a new statement.
    void add(const QString& text);
    // The text of the slot before or after (empty at QueryCount + 1).
    QString back();
    QString forward();
    void clear();

private:
    QStringList m_texts;
    int m_position = 1;
};

} // namespace viewer
