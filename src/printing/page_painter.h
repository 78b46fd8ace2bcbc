#pragma once

#include "printing/rendered_document.h"

class QPainter;
class QPagedPaintDevice;

namespace printing {

// Draws a laid-out page with the painter's origin at the paper's top-left corner, at the
// resolution of the painter's device (fonts follow the device's resolution too).
void paintPage(QPainter& painter, const RenderedPage& page);

// The pages first to last (from 1; 0 for the whole document) on a paged device (printer, PDF)
// whose painter is already active.
void paintDocument(QPainter& painter, QPagedPaintDevice& device, const RenderedDocument& document, int first = 0,
                   int last = 0);

} // namespace printing
