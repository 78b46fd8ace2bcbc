#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Reads a PDF back with poppler's own tools (pdftotext, pdftoppm), independently of the code that
// wrote it.
struct PdfText {
    QStringList pages; // the text of each page, in reading order
    int pageCount() const { return static_cast<int>(pages.size()); }
    QString all() const { return pages.join(QLatin1Char('\f')); }
};

PdfText readPdfText(const QString& pdf);

// The size of a page (from 1) in millimetres, as pdfinfo gives it; empty when it cannot be read.
QSizeF pdfPageSize(const QString& pdf, int page = 1);

// One page (from 1) as a picture at the given resolution.
QImage renderPdfPage(const QString& pdf, int page, int dotsPerInch);

// The document's title, as pdfinfo gives it; empty when it has none or cannot be read.
QString pdfTitle(const QString& pdf);

// The number of pages, as pdfinfo gives it; 0 when it cannot be read.
int pdfPageCount(const QString& pdf);
