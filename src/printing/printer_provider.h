#pragma once

#include <QPrinterInfo>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

namespace printing {

// Where print jobs go: the printers the system has installed (QPrinterInfo), or, while a folder of
// PDF jobs is set (tests, unattended runs), a new PDF file in that folder for every job.
class PrinterProvider {
public:
    static QStringList installedPrinters();
    // The system's default printer; empty when there is none.
    static QString defaultPrinter();

    // The named printer when installed, else the default one; null when there is none. Worked out
    // once for a printing of several jobs.
    static QPrinterInfo jobPrinter(const QString& printerName = {});

    // A printer set up for one job named `title` on the whole page (origin at the page's corner):
    // the named printer when installed, else the default one. Null when there is no printer.
    static std::unique_ptr<QPrinter> printerForJob(const QString& title, const QString& printerName = {});
    // The same on a printer already worked out by jobPrinter().
    static std::unique_ptr<QPrinter> printerForJob(const QString& title, const QPrinterInfo& printer);

    // Every job becomes a file "job-0001.pdf", "job-0002.pdf"... in `folder` (A4 portrait, 1200
    // dots per inch), numbered after the jobs already there. An empty folder prints again.
    static void setPdfJobFolder(const QString& folder);
    static QString pdfJobFolder();
    // The job files in the folder, in the order they were printed.
    static QStringList pdfJobs(const QString& folder);
};

} // namespace printing
