#pragma once

#include "viewer/report_model.h"

#include <QMarginsF>
#include <QSizeF>

#include <vector>

namespace viewer {

// Where the report builder draws: the geometry of its page sketch, in sketch pixels.

// The x of a title centred between the margins; each division rounds toward zero.
int centredTitleX(int pageWidth, int leftMargin, int rightMargin, int textWidth);

// The frame of one visible column in a row of the sketch.
struct ColumnFrame {
    int column = 0; // index in the report
    int x = 0;
    int width = 0;
};

// The frames of the visible columns from `left` on: each Round(WidthPixels x 1.2) wide, each next
// one starting on the last pixel of the one before, so neighbours share a border line.
std::vector<ColumnFrame> columnFrames(const TRprt &report, int pixelsPerMmX, int left);

// A scroll bar's maximum for an image in a panel: ten pixels a unit, 0 when the image fits.
int scrollMaximum(int imageExtent, int panelExtent);

// The page sizes the builder offers when no printer is installed: A4 portrait.
constexpr int defaultPageWidthMm = 210;
constexpr int defaultPageHeightMm = 297;

// The part of a printer's paper it can print on, in whole millimetres: the paper as oriented
// for the job less the printer's least margins in that orientation.
struct PageMm {
    int width = 0;
    int height = 0;
};
PageMm printableMm(const QSizeF &paperMm, const QMarginsF &minimumMarginsMm);

// The sketch starts as a square of this side, until the page is known.
constexpr int initialSketchSideMm = 420;

// Margins run from 0 to 50 mm; a step of the up-down buttons stays within.
constexpr int maximumMarginMm = 50;
int steppedMargin(int millimetres, int step);

} // namespace viewer
