/*
 * Runs poppler's command-line tools on a PDF and turns what they produce into text, sizes, a
 * title, a page count or a picture. Each reader goes through run(), which records a test failure
 * when a tool cannot be run or reports an error; the reader then returns an empty value or 0. Text
 * and page data are taken from standard output, while a picture passes through a PNG in a
 * temporary folder. The tools must be found on the search path.
 */
#include "pdf_reader.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ADD_FAILURE() marks the test as failed without leaving the function, so callers must still look
// at the result. The output is filled only on success.
bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() gives false after 60 seconds and also when the program could not start. A
    // crash is told by the exit status, an error of the tool by its exit code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " falló: " << process.readAllStandardError().toStdString();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

} // namespace

PdfText readPdfText(const QString& pdf)
{
    PdfText text;
    QByteArray output;
    // The final "-" sends the text to standard output instead of a file, and -layout keeps the
    // columns of a row side by side.
    if (!run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                           QStringLiteral("-")},
             &output))
        return text;
    // pdftotext ends every page with a form feed.
    text.pages = QString::fromUtf8(output).split(QLatin1Char('\f'));
    // Two pages arrive as "a\fb\f" and split into three parts, the last one empty. Just that one
    // is dropped, so a blank final page still counts.
    if (!text.pages.isEmpty() && text.pages.last().trimmed().isEmpty())
        text.pages.removeLast();
    return text;
}

QSizeF pdfPageSize(const QString& pdf, int page)
{
    QByteArray output;
    const QString number = QString::number(page);
    // Limiting the range with -f and -l makes pdfinfo print the numbered size line that the
    // pattern below looks for.
    if (!run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf}, &output))
        return {};
    // "Page    1 size: 595.276 x 841.89 pts (A4)"
    const QRegularExpression size(QStringLiteral("Page\\s+%1 size:\\s+([0-9.]+) x ([0-9.]+) pts").arg(page));
    const QRegularExpressionMatch m = size.match(QString::fromUtf8(output));
    if (!m.hasMatch())
        return {};
    // A point is 1/72 inch, so 595.276 points are 210 mm and 841.89 are 297 mm.
    constexpr double kMmPerPoint = 25.4 / 72;
    return {m.captured(1).toDouble() * kMmPerPoint, m.captured(2).toDouble() * kMmPerPoint};
}

QImage renderPdfPage(const QString& pdf, int page, int dotsPerInch)
{
    // The folder is deleted on return; by then QImage has already read the file into memory.
    QTemporaryDir dir;
    const QString prefix = QDir(dir.path()).filePath(QStringLiteral("pagina"));
    const QString number = QString::number(page);
    // Without -singlefile the page number would be added to the file name, and pagina.png would
    // not exist.
    if (!run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dotsPerInch),
                                          QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                          QStringLiteral("-singlefile"), pdf, prefix}))
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

QString pdfTitle(const QString& pdf)
{
    QByteArray output;
    if (!run(QStringLiteral("pdfinfo"), {pdf}, &output))
        return {};
    // MultilineOption lets ^ and $ match at each line of the output; otherwise ^ would match only
    // at its very start. With no match, captured() gives an empty string.
    const QRegularExpression title(QStringLiteral("^Title:\\s*(.*)$"), QRegularExpression::MultilineOption);
    return title.match(QString::fromUtf8(output)).captured(1).trimmed();
}

int pdfPageCount(const QString& pdf)
{
    QByteArray output;
    if (!run(QStringLiteral("pdfinfo"), {pdf}, &output))
        return 0;
    // When no line matches, the empty capture converts to 0.
    const QRegularExpression pages(QStringLiteral("^Pages:\\s*(\\d+)"), QRegularExpression::MultilineOption);
    return pages.match(QString::fromUtf8(output)).captured(1).toInt();
}
