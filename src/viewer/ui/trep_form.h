#pragma once

#include "viewer/report_model.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class ScrolledPage;
class TColPropForm;

// "Reports builder": the title, margins, orientation and columns of the table report, over a
// sketch of its page. The main window shows it modally over the report of the open table.
class TRepForm : public QDialog {
    Q_OBJECT
public:
    TRepForm(TColPropForm *colPropForm, QWidget *parent = nullptr);

    // The report the next showing edits, and the screen's whole pixels per millimetre the sketch
    // is scaled by.
    void setReport(viewer::TRprt *report, int pixelsPerMmX, int pixelsPerMmY);
    // Forgets the report once the builder has closed: the report goes with its table.
    void clearReport() { m_report = nullptr; }

    // The page as sketched now, for the preview.
    viewer::ReportSketch sketch() const;
    // The sketch as drawn (page size, in sketch pixels).
    const QImage &sketchImage() const { return m_sketch; }

    // "&Preview" opens the preview through this; the button is disabled while it is unset.
    std::function<void()> openPreview;
    std::function<void(const QString &topic)> openHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct MarginControl {
        QLabel *label = nullptr;
        QLineEdit *edit = nullptr;
        QToolButton *up = nullptr;
        QToolButton *down = nullptr;
    };
    enum Margin { LeftMargin, RightMargin, TopMargin, BottomMargin };

    void buildWidgets();
    void retranslate();
    void FormActivate();
    void setPageSize();
    void setImage();
    void fillColumns();
    void TitleEditChange();
    void TitleEditExit();
    void ComboBox1Change();
    void ComboBox1DblClick();
    void ColPropBtnClick();
    void RadioGroup1Click();
    void UpDownClick(Margin margin, int step);
    void EditChange(Margin margin);
    void EditExit(Margin margin);
    void ViewBtnClick();
    void HelpBtnClick();
    void drawLabel();
    void DrawTitle();
    void DrawTbl();
    void showSketch();
    int marginMm(Margin margin) const;
    int &modelMargin(Margin margin) const;
    int pixelsPerMmFor(Margin margin) const;
    int titleBandBottom() const;

    TColPropForm *m_colPropForm;
    viewer::TRprt *m_report = nullptr;
    int m_pixelsPerMmX = 0;
    int m_pixelsPerMmY = 0;
    bool m_activating = false;
    // The printer's orientation as last chosen here; taken from the printer the first time.
    std::optional<bool> m_printerLandscape;
    bool m_hasPrinter = false;
    int m_pageWidth = 0; // sketch pixels
    int m_pageHeight = 0;
    int m_margins[4] = {};
    int m_lineHeight = 0;
    QImage m_sketch;

    ScrolledPage *m_page = nullptr;
    QLabel *Image2 = nullptr; // the label over the sketch's corner
    QGroupBox *GroupBox1 = nullptr;   // report components
    QLabel *TitleLabel = nullptr;
    QLineEdit *TitleEdit = nullptr;
    QGroupBox *GroupBox2 = nullptr; // columns
    QComboBox *ComboBox1 = nullptr;
    QPushButton *ColPropBtn = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *Portrait = nullptr;
    QRadioButton *Landscape = nullptr;
    QGroupBox *GroupBox3 = nullptr; // margins
    MarginControl m_marginControls[4];
    QPushButton *ViewBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
};
