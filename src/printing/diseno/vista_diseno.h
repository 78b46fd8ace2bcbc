#pragma once

#include "printing/rendered_document.h"

namespace printing {
class ImageFiles;
class TextMetrics;
}

namespace printing::diseno {

// What a band shows in the designer, drawn by the engine's own page painter so that it looks as it
// prints: texts with their font, frame and colours, lines, shapes and pictures. Fields and
// expressions show what they print ("alumnos.Nombre", "SUM(alumnos.Anti)"), and a picture that
// comes from a field or is missing shows as a framed box with its name. Positions are the band's.
std::vector<PageItem> itemsDeDiseno(const Band& banda, TextMetrics& metricas, ImageFiles& imagenes);

} // namespace printing::diseno
