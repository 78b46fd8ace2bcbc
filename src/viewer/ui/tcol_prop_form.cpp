/*
 * Edits the layout properties of one report column, or of all columns together. The caller names
 * the target with setTarget before showing the dialog; showing it loads the values, and OK writes
 * them to the report before accepting. An index of -1 in a list means no choice and travels as an
 * unset optional, which is how the all-columns mode tells untouched properties from chosen ones.
 * Width text is filtered key by key while typed and checked as a whole on OK.
 */
#include "viewer/ui/tcol_prop_form.h"

#include "viewer/column_properties.h"
#include "viewer/lang_message.h"
#include "viewer/report_model.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

// The yes/no lists: item 0 "Yes", item 1 "No".
std::optional<bool> yesNoChoice(const QComboBox *list) {
    // An empty list must stay distinct from "No": index -1 gives nullopt, 0 gives true and 1 gives
    // false.
    if (list->currentIndex() < 0)
        return std::nullopt;
    return list->currentIndex() == 0;
}

} // namespace

TColPropForm::TColPropForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ColPropForm"));
    const auto label = [this](const char *name) {
        auto *text = new QLabel(this);
        text->setObjectName(QString::fromLatin1(name));
        return text;
    };
    const auto list = [this](const char *name) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    const auto button = [this](const char *name) {
        auto *push = new QPushButton(this);
        push->setObjectName(QString::fromLatin1(name));
        return push;
    };
    FieldLabel = label("FieldLabel");
    FieldName = label("FieldName");
    CaptionLabel = label("CaptionLabel");
    ColTitleEdit = new QLineEdit(this);
    ColTitleEdit->setObjectName(QStringLiteral("ColTitleEdit"));
    VisLabel = label("VisLabel");
    VisCombo = list("VisCombo");
    WidthLabel = label("WidthLabel");
    WidthEdit = new QLineEdit(this);
    WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
    // The filter sees key presses before the line edit does, which is what allows eventFilter to
    // swallow them.
    WidthEdit->installEventFilter(this);
    WrapLabel = label("WrapLabel");
    WrapCombo = list("WrapCombo");
    BorderLabel = label("BorderLabel");
    BorderCombo = list("BorderCombo");
    AlignLabel = label("AlignLabel");
    AlignCombo = list("AlignCombo");
    OKBtn = button("OKBtn");
    CancelBtn = button("CancelBtn");
    HelpBtn = button("HelpBtn");
    OKBtn->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(FieldLabel, 0, 0);
    grid->addWidget(FieldName, 0, 1, 1, 3);
    grid->addWidget(CaptionLabel, 1, 0);
    grid->addWidget(ColTitleEdit, 1, 1, 1, 3);
    grid->addWidget(VisLabel, 2, 0);
    grid->addWidget(VisCombo, 2, 1);
    grid->addWidget(WidthLabel, 2, 2);
    grid->addWidget(WidthEdit, 2, 3);
    grid->addWidget(WrapLabel, 3, 0);
    grid->addWidget(WrapCombo, 3, 1);
    grid->addWidget(BorderLabel, 3, 2);
    grid->addWidget(BorderCombo, 3, 3);
    grid->addWidget(AlignLabel, 4, 0);
    grid->addWidget(AlignCombo, 4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    grid->addLayout(buttons, 5, 0, 1, 4);

    connect(OKBtn, &QPushButton::clicked, this, &TColPropForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TColPropForm::HelpBtnClick);
    retranslate();
}

// Runs at construction, at each showing and on a language change. The title depends on the target,
// so it cannot be set once and for all.
void TColPropForm::retranslate() {
    setWindowTitle(allColumns() ? tr("All columns properties") : tr("Column properties"));
    FieldLabel->setText(tr("Field:"));
    CaptionLabel->setText(tr("Caption:"));
    VisLabel->setText(tr("Visible"));
    WidthLabel->setText(tr("Width, mm"));
    WrapLabel->setText(tr("WordWrap"));
    BorderLabel->setText(tr("Border"));
    AlignLabel->setText(tr("Alignment"));
    const QStringList yesNo{tr("Yes"), tr("No")};
    for (QComboBox *list : {VisCombo, WrapCombo, BorderCombo})
        fillChoices(list, yesNo);
    fillChoices(AlignCombo, {tr("Left"), tr("Right"), tr("Center")});
    OKBtn->setText(tr("&OK"));
    CancelBtn->setText(tr("&Cancel"));
    HelpBtn->setText(tr("&Help"));
}

// Relabels a list keeping its choice.
void TColPropForm::fillChoices(QComboBox *list, const QStringList &items) {
    const int chosen = list->currentIndex();
    list->clear();
    list->addItems(items);
    // clear drops the choice and addItems on an empty list selects item 0, so the saved index has
    // to be put back. Without this an unset list (-1) would turn into "Yes", and a "No" (1) too.
    list->setCurrentIndex(chosen);
}

void TColPropForm::choose(QComboBox *list, int item) {
    list->setCurrentIndex(item);
}

void TColPropForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// With 5 columns, indexes 0 to 4 mean a single column and 5 means all of them. The comparison is
// made here once and its result kept.
void TColPropForm::setTarget(viewer::TRprt *report, int column) {
    m_report = report;
    m_column = column;
    m_allColumns = report && column == report->count();
}

// With the report null, FormActivate loads nothing and OK stores nothing. m_allColumns stays, as
// retranslate still needs it for the title.
void TColPropForm::clearTarget() {
    m_report = nullptr;
    m_column = -1;
}

void TColPropForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Fills the controls from the target. Field name and caption belong to a single column, so their
// rows are hidden for all columns.
void TColPropForm::FormActivate() {
    retranslate();
    const bool all = allColumns();
    for (QWidget *row : {static_cast<QWidget *>(FieldLabel), static_cast<QWidget *>(FieldName),
                         static_cast<QWidget *>(CaptionLabel), static_cast<QWidget *>(ColTitleEdit)})
        row->setVisible(!all);
    // An index equal to count() passes because it is the all-columns target.
    if (!m_report || m_column < 0 || m_column > m_report->count())
        return;
    if (all) {
        // Everything starts blank, so whatever is filled in when OK is pressed was chosen by the
        // user.
        for (QComboBox *list : {VisCombo, WrapCombo, BorderCombo, AlignCombo})
            choose(list, -1);
        WidthEdit->clear();
        VisCombo->setFocus();
        return;
    }
    const viewer::TClmn &column = m_report->column(m_column);
    FieldName->setText(column.fieldName);
    ColTitleEdit->setText(column.caption);
    choose(VisCombo, column.visible ? 0 : 1);
    choose(WrapCombo, column.wordWrap ? 0 : 1);
    choose(BorderCombo, column.border ? 0 : 1);
    // The alignment number is used directly as the list index: 0 left, 1 right, 2 center. OK
    // stores the index back the same way, so the order of the items in retranslate must not
    // change.
    choose(AlignCombo, column.alignment);
    WidthEdit->setText(QString::number(column.width));
    ColTitleEdit->setFocus();
}

// Every property is read before any is stored: a width that is not a number stores nothing.
void TColPropForm::OKBtnClick() {
    if (!m_report || m_column < 0 || m_column > m_report->count())
        return;
    const bool all = allColumns();
    // FormActivate leaves the width box empty for all columns, so readWidth is given nullopt in
    // that mode and 0 for a single column.
    const viewer::WidthReading width =
        viewer::readWidth(WidthEdit->text(), all ? std::nullopt : std::optional<int>(0));
    if (!width.valid) {
        LangMessage(LangMessageKind::Error,
                    QStringLiteral("The width must be a whole number of millimetres from 0 to 999."),
                    QStringLiteral("Ширина повинна бути цілим числом міліметрів від 0 до 999."));
        // The dialog stays open with the whole text selected, so the next key typed replaces the
        // wrong width.
        WidthEdit->setFocus();
        WidthEdit->selectAll();
        return;
    }
    // The caption is set for a single column only; otherwise one text would go to every column. If
    // only "No" is chosen under Visible for all columns, visible becomes false while wordWrap,
    // border and alignment stay unset.
    viewer::ColumnProperties properties;
    if (!all)
        properties.caption = ColTitleEdit->text();
    properties.visible = yesNoChoice(VisCombo);
    properties.wordWrap = yesNoChoice(WrapCombo);
    properties.border = yesNoChoice(BorderCombo);
    if (AlignCombo->currentIndex() >= 0)
        properties.alignment = AlignCombo->currentIndex();
    properties.width = width.millimetres;
    // One set of properties is applied to each column in turn. The report is changed before
    // accept, so it is up to date when the dialog closes.
    if (all) {
        for (int i = 0; i < m_report->count(); ++i)
            viewer::applyProperties(m_report->column(i), properties);
    } else {
        viewer::applyProperties(m_report->column(m_column), properties);
    }
    accept();
}

void TColPropForm::HelpBtnClick() {
    // Calling an empty std::function throws, so without a handler the request is ignored.
    if (openHelp)
        openHelp(QStringLiteral("RepBuilder"));
}

// Returning true swallows the key before WidthEdit sees it. Only single characters without Ctrl or
// Alt are judged, backspace included; arrows carry no text and pass. Ctrl+V passes too, so pasted
// text is first checked by readWidth on OK.
bool TColPropForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == WidthEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        const bool character = typed.size() == 1 &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                               (typed.at(0).isPrint() || typed.at(0) == QChar(u'\b'));
        // The length and the selection go along because a key typed over selected text replaces it
        // instead of adding to it.
        if (character && !viewer::widthKeyAccepted(typed.at(0), int(WidthEdit->text().size()),
                                                   WidthEdit->hasSelectedText()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TColPropForm::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1) {
        HelpBtnClick();
        return;
    }
    QDialog::keyPressEvent(event); // Esc closes; Enter presses OK unless a button has the focus
}
