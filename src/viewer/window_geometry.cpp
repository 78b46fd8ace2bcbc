/*
 * Fits the main window to the columns of the table just opened: neededGridWidth totals what the
 * grid needs, and autoWidth turns that total into a window width.
 */
#include "viewer/window_geometry.h"

namespace viewer {

int neededGridWidth(const QList<int>& columnWidths)
{
    int width = 38;
    for (int column : columnWidths)
        width += column;
    return width;
}

AutoWidth autoWidth(int neededWidth, int gridWidth, int windowWidth, int screenWidth)
{
    constexpr int screenMargin = 128;
    constexpr int narrowTable = 466;
    constexpr int narrowWindow = 584;
    if (neededWidth == gridWidth)
        return {windowWidth, false};
    if (neededWidth > gridWidth) {
        if (screenWidth - neededWidth < screenMargin)
            return {screenWidth, true};
        return {windowWidth + neededWidth - gridWidth, true};
    }
    // Reached only when the grid is wider than needed: a need of 400 gives 584.
    if (neededWidth < narrowTable)
        return {narrowWindow, true};
    return {windowWidth - (gridWidth - neededWidth), true};
}

} // namespace viewer
