#pragma once

#include <QImage>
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

// One page (from 1) as a picture at the given resolution.
QImage renderPdfPage(const QString& pdf, int page, int dotsPerInch);
