/*
 * Shows a scaled paper sketch of a report and lets the user change its title, column properties,
 * orientation and margins. setReport() must come before showing, as FormActivate() loads
 * everything from that report. DrawTitle() and DrawTbl() paint two adjoining bands of the m_sketch
 * image, and nothing is seen until showSketch() copies it to the page. Title and margin changes
 * redraw the sketch at once but reach the report only when the edit loses focus or the dialog
 * closes; until then Esc brings the report's value back. Orientation is not written to the report:
 * the form keeps it and gives it out through sketch().
 */
#include "viewer/ui/trep_form.h"

#include "printing/printer_provider.h"
#include "viewer/report_sketch_geometry.h"
#include "viewer/ui/scrolled_page.h"
#include "viewer/ui/tcol_prop_form.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kPaper = Qt::white;

} // namespace

// The order matters: buildWidgets() creates Image2, whose font gives the line height used for all
// sketch rows and whose pixmap retranslate() draws through drawLabel().
TRepForm::TRepForm(TColPropForm *colPropForm, QWidget *parent) : QDialog(parent), m_colPropForm(colPropForm) {
    setObjectName(QStringLiteral("RepForm"));
    setSizeGripEnabled(true);
    buildWidgets();
    m_lineHeight = QFontMetrics(Image2->font()).height();
    retranslate();
    setMinimumSize(545, 428);
    resize(640, 520);
}

void TRepForm::buildWidgets() {
    m_page = new ScrolledPage(this);
    // The label stays in the panel's corner however the sketch scrolls.
    Image2 = new QLabel(m_page->panel());
    Image2->setObjectName(QStringLiteral("Image2"));
    // Lets mouse events over the label go to the panel beneath it.
    Image2->setAttribute(Qt::WA_TransparentForMouseEvents);

    GroupBox1 = new QGroupBox(this);
    TitleLabel = new QLabel(GroupBox1);
    TitleEdit = new QLineEdit(GroupBox1);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    // eventFilter() uses this to store the title when the edit loses focus and to restore it on
    // Esc.
    TitleEdit->installEventFilter(this);
    GroupBox2 = new QGroupBox(GroupBox1);
    ComboBox1 = new QComboBox(GroupBox2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // A plain list opens its popup on the first press and never sees a double click; its
    // read-only edit does, and the arrow still drops the list.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->lineEdit()->setReadOnly(true);
    ComboBox1->lineEdit()->installEventFilter(this);
    ColPropBtn = new QPushButton(GroupBox2);
    ColPropBtn->setObjectName(QStringLiteral("ColPropBtn"));
    ColPropBtn->setAutoDefault(false);
    auto *columns = new QVBoxLayout(GroupBox2);
    columns->addWidget(ComboBox1);
    columns->addWidget(ColPropBtn);
    auto *components = new QVBoxLayout(GroupBox1);
    components->addWidget(TitleLabel);
    components->addWidget(TitleEdit);
    components->addWidget(GroupBox2);

    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    Portrait = new QRadioButton(RadioGroup1);
    Portrait->setObjectName(QStringLiteral("Portrait"));
    Landscape = new QRadioButton(RadioGroup1);
    Landscape->setObjectName(QStringLiteral("Landscape"));
    auto *orientation = new QHBoxLayout(RadioGroup1);
    orientation->addWidget(Portrait);
    orientation->addWidget(Landscape);

    GroupBox3 = new QGroupBox(this);
    auto *margins = new QGridLayout(GroupBox3);
    // The index doubles as a Margin value, here and in the other loops over four, so the enum must
    // keep the values 0 to 3.
    for (int i = 0; i < 4; ++i) {
        MarginControl &control = m_marginControls[i];
        const QString number = QString::number(i + 1);
        control.label = new QLabel(GroupBox3);
        control.edit = new QLineEdit(GroupBox3);
        control.edit->setObjectName(QStringLiteral("Edit") + number);
        // The number can be changed only with the arrow buttons, so the text is always one this
        // class wrote.
        control.edit->setReadOnly(true);
        control.edit->setMaxLength(2);
        control.edit->setMaximumWidth(40);
        control.edit->installEventFilter(this);
        control.up = new QToolButton(GroupBox3);
        control.up->setObjectName(QStringLiteral("UpDown%1Up").arg(number));
        control.up->setArrowType(Qt::UpArrow);
        // Holding the arrow down repeats clicked, and with it the stepping and the redraw.
        control.up->setAutoRepeat(true);
        control.down = new QToolButton(GroupBox3);
        control.down->setObjectName(QStringLiteral("UpDown%1Down").arg(number));
        control.down->setArrowType(Qt::DownArrow);
        control.down->setAutoRepeat(true);
        auto *upDown = new QVBoxLayout;
        upDown->setSpacing(0);
        upDown->addWidget(control.up);
        upDown->addWidget(control.down);
        // Two margins to a row, three grid columns each (label, edit, arrows): i = 3 gives row 1
        // and columns 3 to 5.
        const int row = i / 2;
        const int column = (i % 2) * 3;
        margins->addWidget(control.label, row, column);
        margins->addWidget(control.edit, row, column + 1);
        margins->addLayout(upDown, row, column + 2);
        const auto margin = Margin(i);
        connect(control.up, &QToolButton::clicked, this, [this, margin] { UpDownClick(margin, 1); });
        connect(control.down, &QToolButton::clicked, this, [this, margin] { UpDownClick(margin, -1); });
        connect(control.edit, &QLineEdit::textChanged, this, [this, margin] { EditChange(margin); });
    }

    ViewBtn = new QPushButton(this);
    ViewBtn->setObjectName(QStringLiteral("ViewBtn"));
    HelpBtn = new QPushButton(this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    CloseBtn = new QPushButton(this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    for (QPushButton *button : {ViewBtn, HelpBtn, CloseBtn})
        button->setAutoDefault(false);

    auto *sideColumn = new QWidget(this);
    sideColumn->setFixedWidth(230);
    auto *side = new QVBoxLayout(sideColumn);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(GroupBox1);
    side->addWidget(RadioGroup1);
    side->addWidget(GroupBox3);
    side->addStretch();
    side->addWidget(ViewBtn);
    side->addWidget(HelpBtn);
    side->addWidget(CloseBtn);
    auto *whole = new QHBoxLayout(this);
    whole->addWidget(m_page, 1);
    whole->addWidget(sideColumn);

    connect(TitleEdit, &QLineEdit::textChanged, this, &TRepForm::TitleEditChange);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TRepForm::ComboBox1Change);
    connect(ColPropBtn, &QPushButton::clicked, this, &TRepForm::ColPropBtnClick);
    // The two radio buttons exclude each other, so each switch toggles both. Listening to one of
    // them handles a switch once; listening to both would swap the page twice.
    connect(Landscape, &QRadioButton::toggled, this, &TRepForm::RadioGroup1Click);
    connect(ViewBtn, &QPushButton::clicked, this, &TRepForm::ViewBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TRepForm::HelpBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TRepForm::retranslate() {
    setWindowTitle(tr("Reports builder"));
    GroupBox1->setTitle(tr("Report components"));
    TitleLabel->setText(tr("Title:"));
    GroupBox2->setTitle(tr("Columns"));
    ColPropBtn->setText(tr("&Properties"));
    RadioGroup1->setTitle(tr("Orientation"));
    Portrait->setText(tr("portrait"));
    Landscape->setText(tr("landscape"));
    GroupBox3->setTitle(tr("Margins, mm"));
    m_marginControls[LeftMargin].label->setText(tr("Left"));
    m_marginControls[RightMargin].label->setText(tr("Right"));
    m_marginControls[TopMargin].label->setText(tr("Top"));
    m_marginControls[BottomMargin].label->setText(tr("Bottom"));
    ViewBtn->setText(tr("&Preview"));
    HelpBtn->setText(tr("&Help"));
    CloseBtn->setText(tr("&Close"));
    CloseBtn->setToolTip(QStringLiteral("Закрити форму"));
    // The last entry is the translated one; those before it are field names. The combo is still
    // empty when the constructor calls this.
    if (ComboBox1->count() > 0)
        ComboBox1->setItemText(ComboBox1->count() - 1, tr("<All columns>"));
    // The "Template" label is a drawn pixmap, so a new language means drawing it again.
    drawLabel();
}

void TRepForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// The report is kept by pointer and edited in place, so it must stay alive while the dialog uses
// it. Once a sketch exists, a new report or scale shows up only at the next FormActivate().
void TRepForm::setReport(viewer::TRprt *report, int pixelsPerMmX, int pixelsPerMmY) {
    m_report = report;
    m_pixelsPerMmX = pixelsPerMmX;
    m_pixelsPerMmY = pixelsPerMmY;
    if (m_sketch.isNull()) {
        // Until it first shows, the sketch is a large square page at the scale just learnt.
        m_pageWidth = viewer::sketchPixels(viewer::initialSketchSideMm, m_pixelsPerMmX);
        m_pageHeight = viewer::sketchPixels(viewer::initialSketchSideMm, m_pixelsPerMmY);
        setImage();
    }
}

// Gives a snapshot of the page as it stands on the form. Margins appear twice, in sketch pixels
// from m_margins and in millimetres from the edits, so they include a step the report has not
// received yet.
viewer::ReportSketch TRepForm::sketch() const {
    viewer::ReportSketch page;
    page.pixelsPerMmX = m_pixelsPerMmX;
    page.pixelsPerMmY = m_pixelsPerMmY;
    page.pageWidth = m_pageWidth;
    page.pageHeight = m_pageHeight;
    page.leftMargin = m_margins[LeftMargin];
    page.rightMargin = m_margins[RightMargin];
    page.topMargin = m_margins[TopMargin];
    page.bottomMargin = m_margins[BottomMargin];
    page.leftMm = marginMm(LeftMargin);
    page.rightMm = marginMm(RightMargin);
    page.topMm = marginMm(TopMargin);
    page.bottomMm = marginMm(BottomMargin);
    page.lineHeight = m_lineHeight;
    page.landscape = Landscape->isChecked();
    page.font = Image2->font();
    return page;
}

void TRepForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Loads the form from the report at each showing. Margins in pixels and the page size come first
// because both drawing methods rely on them, and showSketch() comes last to show the finished
// image.
void TRepForm::FormActivate() {
    if (!m_report)
        return;
    // Setting the orientation button in setPageSize() would otherwise run RadioGroup1Click(),
    // which swaps the page sides and redraws halfway through loading.
    m_activating = true;
    retranslate();
    for (int i = 0; i < 4; ++i) {
        const auto margin = Margin(i);
        // One scale for the margins, whether read from the report or edited later.
        m_margins[i] = viewer::sketchPixels(modelMargin(margin), pixelsPerMmFor(margin));
    }
    setPageSize();
    setImage();
    {
        // Without the blocker the text change would draw and show the sketch before the margin
        // edits and columns are filled.
        const QSignalBlocker block(TitleEdit);
        TitleEdit->setText(m_report->title);
    }
    fillColumns();
    for (int i = 0; i < 4; ++i) {
        // The pixel margins are already computed above; letting textChanged through would redraw
        // the sketch once per margin.
        const QSignalBlocker block(m_marginControls[i].edit);
        m_marginControls[i].edit->setText(QString::number(modelMargin(Margin(i))));
    }
    drawLabel();
    DrawTitle();
    DrawTbl();
    showSketch();
    // Checked at each showing, so the owner has to set openPreview before the dialog is shown.
    ViewBtn->setEnabled(bool(openPreview));
    m_activating = false;
}

// The printer's page in millimetres, in its orientation; A4 portrait when there is no printer.
void TRepForm::setPageSize() {
    int widthMm = viewer::defaultPageWidthMm;
    int heightMm = viewer::defaultPageHeightMm;
    bool landscape = false;
    m_hasPrinter = false;
    if (const std::unique_ptr<QPrinter> printer = printing::PrinterProvider::printerForJob(windowTitle())) {
        // The printer's own orientation is taken the first time only. After that the remembered
        // value wins, so the user's choice lasts from one showing to the next.
        if (!m_printerLandscape)
            m_printerLandscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
        // Set before the layout is read, so that width and height come out already turned for the
        // chosen orientation.
        printer->setPageOrientation(*m_printerLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPageLayout layout = printer->pageLayout();
        // minimumMargins() answers in the layout's units, so they must be millimetres to match the
        // page size passed beside them.
        layout.setUnits(QPageLayout::Millimeter);
        const viewer::PageMm printable =
            viewer::printableMm(layout.fullRect(QPageLayout::Millimeter).size(), layout.minimumMargins());
        widthMm = printable.width;
        heightMm = printable.height;
        landscape = *m_printerLandscape;
        m_hasPrinter = true;
    }
    (landscape ? Landscape : Portrait)->setChecked(true);
    m_pageWidth = viewer::sketchPixels(widthMm, m_pixelsPerMmX);
    m_pageHeight = viewer::sketchPixels(heightMm, m_pixelsPerMmY);
}

void TRepForm::setImage() {
    // At least one pixel each way, because a zero-sized QImage is null and the drawing methods
    // skip a null sketch. A new QImage holds undefined pixels, hence the fill.
    m_sketch = QImage(std::max(m_pageWidth, 1), std::max(m_pageHeight, 1), QImage::Format_RGB32);
    m_sketch.fill(kPaper);
    m_page->setPictureSize(m_sketch.size());
}

// Lists the fields in report order and then the entry for all columns, so an index below the
// column count is a column number. With three columns, 0 to 2 are fields and 3 is "<All columns>".
void TRepForm::fillColumns() {
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    for (int i = 0; i < m_report->count(); ++i)
        ComboBox1->addItem(m_report->column(i).fieldName);
    ComboBox1->addItem(tr("<All columns>"));
    // Filling an empty combo can select its first item, so the selection is cleared.
    // ComboBox1Change() cannot run while signals are blocked, which is why the button is disabled
    // by hand.
    ComboBox1->setCurrentIndex(-1);
    ColPropBtn->setEnabled(false);
}

// Works on a copy of the font: Image2's own font must stay as it is, since the line height and the
// sketch texts are taken from it.
void TRepForm::drawLabel() {
    QFont font = Image2->font();
    font.setBold(true);
    font.setPointSize(14);
    const QString text = tr("Template");
    const QFontMetrics metrics(font);
    QPixmap label(metrics.horizontalAdvance(text) + 2, metrics.height());
    label.fill(Qt::transparent);
    QPainter painter(&label);
    painter.setFont(font);
    painter.setPen(Qt::blue);
    painter.drawText(0, metrics.ascent(), text);
    // The painter has to release the pixmap before it is handed to the label.
    painter.end();
    Image2->setPixmap(label);
    Image2->resize(label.size());
    Image2->raise();
}

// The border between the two drawn bands, counted from the top of the page. A top margin of 20
// pixels and a line height of 16 put it at 40.
int TRepForm::titleBandBottom() const {
    return m_margins[TopMargin] + m_lineHeight + 4;
}

// Repaints only the band above titleBandBottom(), so typing a title leaves the table untouched.
// After a change of the top margin the border moves, and DrawTbl() must follow to repaint the
// rest.
void TRepForm::DrawTitle() {
    if (m_sketch.isNull())
        return;
    QPainter painter(&m_sketch);
    painter.fillRect(0, 0, m_pageWidth, titleBandBottom(), kPaper);
    QFont bold = Image2->font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(bold);
    const QString title = TitleEdit->text();
    const int x = viewer::centredTitleX(m_pageWidth, m_margins[LeftMargin], m_margins[RightMargin],
                                        metrics.horizontalAdvance(title));
    painter.drawText(x, m_margins[TopMargin] + metrics.ascent(), title);
}

// Repaints everything below the title band: a row of captions, a row of sample cells, and last the
// blank margins over whatever ran into them.
void TRepForm::DrawTbl() {
    if (m_sketch.isNull() || !m_report)
        return;
    const int top = titleBandBottom();
    const int rowHeight = m_lineHeight + 4;
    QPainter painter(&m_sketch);
    painter.fillRect(0, top, m_pageWidth, m_pageHeight - top, kPaper);
    painter.setPen(Qt::black);
    const std::vector<viewer::ColumnFrame> frames =
        viewer::columnFrames(*m_report, m_pixelsPerMmX, m_margins[LeftMargin]);

    QFont italic = Image2->font();
    italic.setItalic(true);
    painter.setFont(italic);
    for (const viewer::ColumnFrame &frame : frames) {
        // drawRect() with a one-pixel pen covers one pixel more than the size given, so 1 is taken
        // off: x = 30 and width 80 fill pixels 30 to 109.
        painter.drawRect(frame.x, top, frame.width - 1, rowHeight - 1);
        painter.drawText(QRect(frame.x + 2, top + 2, frame.width - 4, rowHeight - 4),
                         Qt::AlignLeft | Qt::AlignTop, m_report->column(frame.column).caption);
    }

    // The sample row starts on the bottom line of the caption row, so the two share one border
    // line. With top 40 and rows of 20, that line is 59.
    const int sample = top + rowHeight - 1;
    painter.setFont(Image2->font());
    for (const viewer::ColumnFrame &frame : frames) {
        const viewer::TClmn &column = m_report->column(frame.column);
        if (column.border)
            painter.drawRect(frame.x, sample, frame.width - 1, rowHeight - 1);
        const Qt::Alignment alignment = column.alignment == viewer::TClmn::Right    ? Qt::AlignRight
                                        : column.alignment == viewer::TClmn::Centre ? Qt::AlignHCenter
                                                                                    : Qt::AlignLeft;
        painter.drawText(QRect(frame.x + 2, sample, frame.width - 4, rowHeight), alignment | Qt::AlignVCenter,
                         QStringLiteral("..."));
    }

    // What does not fit between the margins is cut off.
    const int right = m_pageWidth - m_margins[RightMargin];
    painter.fillRect(right, top, m_pageWidth - right, m_pageHeight - top, kPaper);
    // A large bottom margin is stopped at the top of the table, so it cannot wipe out the title.
    const int bottom = std::max(top, m_pageHeight - m_margins[BottomMargin]);
    painter.fillRect(0, bottom, m_pageWidth, m_pageHeight - bottom, kPaper);
}

void TRepForm::showSketch() {
    m_page->setPicture(QPixmap::fromImage(m_sketch));
}

void TRepForm::TitleEditChange() {
    DrawTitle();
    showSketch();
}

// Stores the title in the report. Until this runs, typing has changed only the sketch.
void TRepForm::TitleEditExit() {
    if (m_report)
        m_report->title = TitleEdit->text();
}

void TRepForm::ComboBox1Change() {
    ColPropBtn->setEnabled(ComboBox1->currentIndex() >= 0);
}

// Reached through eventFilter() from the combo's line edit; with nothing selected it does nothing.
void TRepForm::ComboBox1DblClick() {
    if (ComboBox1->currentIndex() >= 0)
        ColPropBtnClick();
}

// Runs the properties dialog for the selected entry. The index is passed as it is, so for "<All
// columns>" it equals the column count. The target is cleared whatever the outcome, but only an
// accepted dialog redraws the table.
void TRepForm::ColPropBtnClick() {
    if (!m_report || ComboBox1->currentIndex() < 0)
        return;
    m_colPropForm->setTarget(m_report, ComboBox1->currentIndex());
    const bool accepted = m_colPropForm->exec() == QDialog::Accepted;
    m_colPropForm->clearTarget();
    if (accepted) {
        DrawTbl();
        showSketch();
    }
}

void TRepForm::RadioGroup1Click() {
    if (m_activating)
        return;
    const bool landscape = Landscape->isChecked();
    // Remembered only when a printer was found; without one, each showing starts again in
    // portrait.
    if (m_hasPrinter)
        m_printerLandscape = landscape;
    // Turning the paper swaps its sides, 600 by 850 becoming 850 by 600. The image needs the new
    // size, so it is made anew and both bands are drawn again.
    std::swap(m_pageWidth, m_pageHeight);
    setImage();
    DrawTitle();
    DrawTbl();
    showSketch();
}

int TRepForm::marginMm(Margin margin) const {
    return m_marginControls[margin].edit->text().toInt();
}

// Returns a reference into the report, so the same method serves for reading and for storing. It
// does not test m_report; callers must do so first.
int &TRepForm::modelMargin(Margin margin) const {
    switch (margin) {
    case LeftMargin:
        return m_report->leftMargin;
    case RightMargin:
        return m_report->rightMargin;
    case TopMargin:
        return m_report->topMargin;
    case BottomMargin:
        break;
    }
    return m_report->bottomMargin;
}

// Left and right margins are horizontal distances and use the X scale, top and bottom the Y scale.
int TRepForm::pixelsPerMmFor(Margin margin) const {
    return margin == LeftMargin || margin == RightMargin ? m_pixelsPerMmX : m_pixelsPerMmY;
}

void TRepForm::UpDownClick(Margin margin, int step) {
    QLineEdit *edit = m_marginControls[margin].edit;
    edit->setText(QString::number(viewer::steppedMargin(marginMm(margin), step)));
    // The focus matters for saving: the new value reaches the report when this edit loses focus,
    // or through done() if it still has the focus at closing.
    edit->setFocus();
}

// Converts the margin to pixels and redraws both bands, since a margin can move the title as well
// as the table. The report itself changes only in EditExit().
void TRepForm::EditChange(Margin margin) {
    m_margins[margin] = viewer::sketchPixels(marginMm(margin), pixelsPerMmFor(margin));
    DrawTitle();
    DrawTbl();
    showSketch();
}

void TRepForm::EditExit(Margin margin) {
    if (m_report)
        modelMargin(margin) = marginMm(margin);
}

void TRepForm::ViewBtnClick() {
    if (openPreview)
        openPreview();
}

void TRepForm::HelpBtnClick() {
    if (openHelp)
        openHelp(QStringLiteral("RepBuilder"));
}

// Every way of closing through accept() or reject() passes here, so an edit that still has the
// focus is stored even after Close.
void TRepForm::done(int result) {
    // Closing leaves the edit being typed in: its value reaches the report as on any leaving.
    if (focusWidget() == TitleEdit)
        TitleEditExit();
    for (int i = 0; i < 4; ++i)
        if (focusWidget() == m_marginControls[i].edit)
            EditExit(Margin(i));
    QDialog::done(result);
}

bool TRepForm::eventFilter(QObject *watched, QEvent *event) {
    // TitleEdit gets this filter before ComboBox1 is created, so events can arrive while the combo
    // does not exist yet; hence the test of the pointer.
    if (ComboBox1 && watched == ComboBox1->lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        ComboBox1DblClick();
        return true;
    }
    const bool escape =
        event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    if (watched == TitleEdit && m_report) {
        // Losing focus stores the value but is not consumed, so the edit still handles the event
        // itself.
        if (event->type() == QEvent::FocusOut)
            TitleEditExit();
        if (escape) {
            // Esc takes back what was not stored yet, and setText() redraws the sketch through
            // textChanged. Returning true keeps the key from the dialog, which would close on it.
            TitleEdit->setText(m_report->title);
            return true;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != m_marginControls[i].edit || !m_report)
            continue;
        if (event->type() == QEvent::FocusOut)
            EditExit(Margin(i));
        if (escape) {
            // The same undo for a margin: if the report holds 10 and the arrows went to 13, Esc
            // shows 10 again and EditChange() redraws.
            m_marginControls[i].edit->setText(QString::number(modelMargin(Margin(i))));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRepForm::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1) {
        HelpBtnClick();
        return;
    }
    QDialog::keyPressEvent(event); // Esc closes
}
