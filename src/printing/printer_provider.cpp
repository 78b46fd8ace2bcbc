#include "printing/printer_provider.h"

#include "printing/report_output.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace printing {

namespace {

QString& jobFolder()
{
    static QString folder;
    return folder;
}

const QString kJobPattern = QStringLiteral("job-*.pdf");

int jobNumber(const QString& file)
{
    return QFileInfo(file).completeBaseName().mid(4).toInt();
}

QString nextJobFile(const QString& folder)
{
    const QStringList jobs = PrinterProvider::pdfJobs(folder);
    const int last = jobs.isEmpty() ? 0 : jobNumber(jobs.last());
    return QDir(folder).filePath(QStringLiteral("job-%1.pdf").arg(last + 1, 4, 10, QLatin1Char('0')));
}

} // namespace

QStringList PrinterProvider::installedPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString PrinterProvider::defaultPrinter()
{
    return QPrinterInfo::defaultPrinterName();
}

QPrinterInfo PrinterProvider::jobPrinter(const QString& printerName)
{
    const QString name = installedPrinterOrDefault(printerName);
    return name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
}

std::unique_ptr<QPrinter> PrinterProvider::printerForJob(const QString& title, const QString& printerName)
{
    return printerForJob(title, jobFolder().isEmpty() ? jobPrinter(printerName) : QPrinterInfo());
}

std::unique_ptr<QPrinter> PrinterProvider::printerForJob(const QString& title, const QPrinterInfo& target)
{
    std::unique_ptr<QPrinter> printer;
    if (!jobFolder().isEmpty()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(nextJobFile(jobFolder()));
        printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    } else {
        if (target.isNull())
            return nullptr;
        printer = std::make_unique<QPrinter>(target, QPrinter::HighResolution);
    }
    printer->setFullPage(true);
    printer->setDocName(title);
    return printer;
}

void PrinterProvider::setPdfJobFolder(const QString& folder)
{
    jobFolder() = folder;
}

QString PrinterProvider::pdfJobFolder()
{
    return jobFolder();
}

QStringList PrinterProvider::pdfJobs(const QString& folder)
{
    QStringList jobs;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({kJobPattern}, QDir::Files))
        jobs << dir.filePath(name);
    std::sort(jobs.begin(), jobs.end(), [](const QString& a, const QString& b) { return jobNumber(a) < jobNumber(b); });
    return jobs;
}

} // namespace printing
