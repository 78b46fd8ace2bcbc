/*
 * Lays a plain text out on printer pages line by line, measuring each line before drawing it, so
 * that a page break falls between lines of the text.
 */
#include "viewer/ui/text_print.h"

#include "printing/printer_provider.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

printing::PrintOutcome printTextLines(const QString& text, const QFont& font)
{
    const std::unique_ptr<QPrinter> printer = printing::PrinterProvider::printerForJob(QString());
    if (!printer)
        return printing::PrintOutcome::NoPrinter;
    QPainter painter;
    if (!painter.begin(printer.get()))
        return printing::PrintOutcome::Failed;
    painter.setFont(font);
    const QRect page = painter.viewport();
    // The resolution is in dots per inch: at 600 the margin is 300 device units.
    const int margin = printer->resolution() / 2;
    const QRect area = page.adjusted(margin, margin, -margin, -margin);
    int top = area.top();
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // An empty line is measured as a space, which gives it the height of one printed line.
        const QRect needed = painter.boundingRect(QRect(area.left(), 0, area.width(), area.height()),
                                                  Qt::TextWrapAnywhere, line.isEmpty() ? QStringLiteral(" ") : line);
        // Without the second condition, a line taller than the whole area would eject an empty
        // page first.
        if (top + needed.height() > area.bottom() && top > area.top()) {
            printer->newPage();
            top = area.top();
        }
        painter.drawText(QRect(area.left(), top, area.width(), needed.height()), Qt::TextWrapAnywhere, line);
        top += needed.height();
    }
    painter.end();
    return printing::PrintOutcome::Printed;
}
