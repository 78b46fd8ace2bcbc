#pragma once

#include "engine/cursor.h"

namespace viewer {

// A walk over a dataset's records with its display frozen: however the walk ends, the display is
// released and the dataset goes back to the record it was on, unless the walk stays where it
// stopped (a search that found its text).
class FrozenWalk {
public:
    explicit FrozenWalk(engine::Cursor &dataset) : m_dataset(dataset), m_mark(dataset.bookmark()) {
        m_dataset.disableControls();
    }
    // Never throws: it may run while an error of the walk unwinds. A record still being edited
    // could not be saved to leave it, so the dataset never left it (and its error was told once).
    ~FrozenWalk() {
        if (!m_stay && !m_dataset.isEditing()) {
            try {
                m_dataset.gotoBookmark(m_mark);
            } catch (...) {
            }
        }
        m_dataset.enableControls();
    }
    FrozenWalk(const FrozenWalk &) = delete;
    FrozenWalk &operator=(const FrozenWalk &) = delete;

    void stayHere() { m_stay = true; }

private:
    engine::Cursor &m_dataset;
    engine::Bookmark m_mark;
    bool m_stay = false;
};

} // namespace viewer
