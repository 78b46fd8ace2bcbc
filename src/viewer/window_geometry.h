#pragma once

#include <QList>

namespace viewer {

// The smallest the main window can be made.
constexpr int minimumWindowWidth = 585;
constexpr int minimumWindowHeight = 444;

// The width the grid needs for its columns: 38 pixels of indicator, scroll bar and frame besides.
int neededGridWidth(const QList<int>& columnWidths);

// The main window's width after a table opened with Autowidth on; `recentre` tells whether the
// window must be centred again once it resized.
struct AutoWidth {
    int windowWidth;
    bool recentre;
};
AutoWidth autoWidth(int neededWidth, int gridWidth, int windowWidth, int screenWidth);

} // namespace viewer
