#pragma once

#include <QByteArray>
#include <QString>

namespace printing {

// The report title of a template saved by the original designer without a title header: a
// stored component stream ("TPF0"), whose first component carrying a "ReportTitle" property
// gives the title. Empty when the bytes are not such a stream or have no title.
QString designerReportTitle(const QByteArray& stream);

// True for the bytes of a stored component stream: files of the original designer, which this
// program cannot render.
bool isDesignerStream(const QByteArray& bytes);

} // namespace printing
