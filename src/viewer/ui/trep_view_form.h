#pragma once

#include "viewer/report_pages.h"

#include <QDialog>
#include <QImage>
#include <QPrinterInfo>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class QToolButton;
class ScrolledPage;
class TPrnForm;

namespace engine {
class Cursor;
}

// "Report view": the report of the open table page by page as the builder sketches it, paginated
// once when the window opens, and printed through the print dialog either by stretching each
// screen page onto the printer (a print job a page) or by the printer drawing the pages itself
// (one job).
class TRepViewForm : public QDialog {
    Q_OBJECT
public:
    TRepViewForm(const viewer::TRprt& report, const viewer::ReportSketch& sketch, engine::Cursor& table,
                 TPrnForm& printDialog, QWidget* parent = nullptr);

    int pageCount() const { return m_pages.count; }
    const QVector<int>& pageStarts() const { return m_pages.starts; }
    int currentPage() const { return m_currentPage; }
    QString statusText() const;
    // The page as the window shows it.
    const QImage& pageImage() const { return m_pageImage; }
    bool hasPrinter() const { return m_printer.has_value(); }

    // Draws page `page` as the window shows it.
    void DrawPage(int page);
    // Stretch printing: page `page` as a job of its own on `target`; false when the job failed.
    bool DrawPage(int page, const QPrinterInfo& target);
    // Shows (blue dashes) or erases the non-printable border on the page image.
    void DrawBorders(bool show);

    // Opens help at a topic; set by the owner.
    std::function<void(const QString& topic)> openHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildWidgets();
    void retranslate();
    void FormActivate();
    void readPrinter();
    // A job's printer on `target`, the page turned as the builder turned it; null without one.
    std::unique_ptr<QPrinter> reportPrinter(const QPrinterInfo& target) const;
    void closeLater();
    int recordCapacity(int canvasHeight) const;
    void goToPage(int page);
    void showStatus();
    void CheckBox1Click(bool checked);
    void PrintBtnClick();
    // Own printer drawing of the pages from `first` to `last` in one job; false when it failed.
    bool printOwnDrawing(int first, int last, const QPrinterInfo& target);
    void PrintPage(QPainter& painter, int page, const QFont& printerFont, int printerLineHeight);
    void showPageImage();
    QStringList wrapped(const QString& text, int width) const;

    const viewer::TRprt& m_report;
    viewer::ReportSketch m_sketch;
    engine::Cursor& m_table;
    TPrnForm& m_printDialog;
    std::optional<viewer::ReportPrinterPage> m_printer;
    QString m_printerName;
    viewer::ReportPrinterScale m_scale;
    viewer::ReportPages m_pages;
    int m_currentPage = 1;
    bool m_opened = false;
    QImage m_pageImage;

    QToolButton* FirstBtn = nullptr;
    QToolButton* PrevBtn = nullptr;
    QToolButton* NextBtn = nullptr;
    QToolButton* LastBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    ScrolledPage* m_page = nullptr;
    QLabel* StatusBar1 = nullptr;
};
