/*
 * Lets the user choose the pages and the mode of a report printout, and checks a typed range
 * before closing. The radio buttons in the first group decide whether the number edits are enabled
 * and whether OK checks them. The mode lives twice: in the radio buttons while the dialog is open,
 * and in m_stretchPrint, which changes on OK or through its setter. After closing, isAccepted()
 * tells whether the choices count, and range() whether the two page numbers do.
 */
#include "viewer/ui/tprn_form.h"

#include "viewer/help_topics.h"
#include "viewer/lang_message.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// The group boxes are parents of the controls inside them, so each must stay declared before its
// controls: members are initialised in the order of declaration. The separate parents also make
// two independent sets of exclusive radio buttons.
TPrnForm::TPrnForm(QWidget* parent)
    : QDialog(parent), m_pagesGroup(new QGroupBox(this)), RadioButton1(new QRadioButton(m_pagesGroup)),
      RadioButton2(new QRadioButton(m_pagesGroup)), RadioButton3(new QRadioButton(m_pagesGroup)),
      Edit1(new QLineEdit(m_pagesGroup)), m_toLabel(new QLabel(m_pagesGroup)), Edit2(new QLineEdit(m_pagesGroup)),
      m_modeGroup(new QGroupBox(this)), m_stretchButton(new QRadioButton(m_modeGroup)),
      m_ownButton(new QRadioButton(m_modeGroup)), OKBtn(new QPushButton(this)), CancelBtn(new QPushButton(this))
{
    setObjectName(QStringLiteral("PrnForm"));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* pages = new QGridLayout(m_pagesGroup);
    pages->addWidget(RadioButton1, 0, 0, 1, 4);
    pages->addWidget(RadioButton2, 1, 0, 1, 4);
    pages->addWidget(RadioButton3, 2, 0);
    pages->addWidget(Edit1, 2, 1);
    pages->addWidget(m_toLabel, 2, 2);
    pages->addWidget(Edit2, 2, 3);
    auto* modes = new QVBoxLayout(m_modeGroup);
    modes->addWidget(m_stretchButton);
    modes->addWidget(m_ownButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pagesGroup);
    layout->addWidget(m_modeGroup);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* edit : {Edit1, Edit2}) {
        // Lets through digits only, but also an empty edit and numbers out of range;
        // checkNumbers() deals with those.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setFixedWidth(48);
    }
    RadioButton1->setChecked(true);
    setMaxPage(1);
    OKBtn->setDefault(true);

    // Switching the range fires toggled for both the button left and the button chosen.
    // rangeChosen() only reads the present state, so running twice does no harm.
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3})
        connect(button, &QRadioButton::toggled, this, &TPrnForm::rangeChosen);
    connect(OKBtn, &QPushButton::clicked, this, &TPrnForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The first button was checked before the signals were connected, so the edits are disabled
    // here by hand.
    rangeChosen();
    retranslate();
}

void TPrnForm::setMaxPage(int page)
{
    // Zero or a negative count is taken as one page. A highest page of 250 allows three digits, so
    // 999 can still be typed and is left for checkNumbers() to refuse.
    m_maxPage = std::max(page, 1);
    const int digits = int(QString::number(m_maxPage).size());
    for (QLineEdit* edit : {Edit1, Edit2})
        edit->setMaxLength(digits);
}

TPrnForm::Range TPrnForm::range() const
{
    if (RadioButton3->isChecked())
        return Range::Pages;
    return RadioButton2->isChecked() ? Range::Current : Range::All;
}

// An empty edit gives 0, which is below the first page; the number has meaning only when range()
// is Pages.
int TPrnForm::fromPage() const
{
    return Edit1->text().toInt();
}

int TPrnForm::toPage() const
{
    return Edit2->text().toInt();
}

void TPrnForm::showEvent(QShowEvent* event)
{
    // The mode is set again from m_stretchPrint, so a mode picked in a cancelled showing is
    // dropped.
    m_accepted = false;
    (m_stretchPrint ? m_stretchButton : m_ownButton)->setChecked(true);
    rangeChosen();
    QDialog::showEvent(event);
    (RadioButton3->isChecked() ? static_cast<QWidget*>(RadioButton3) : OKBtn)->setFocus();
}

void TPrnForm::rangeChosen()
{
    const bool pages = RadioButton3->isChecked();
    Edit1->setEnabled(pages);
    Edit2->setEnabled(pages);
}

// Returns false in every case, so that a check can report, focus the edit and fail in one
// statement.
bool TPrnForm::refuse(QLineEdit* edit, const QString& english, const QString& ukrainian)
{
    LangMessage(LangMessageKind::Error, english, ukrainian);
    edit->setFocus();
    return false;
}

// With 12 pages, 0 and 13 are refused, 5 to 3 is refused at the first edit, and 4 to 4 passes as a
// single page. Digits too many for an int convert to 0 and fail the lower limit.
bool TPrnForm::checkNumbers()
{
    for (QLineEdit* edit : {Edit1, Edit2})
        if (edit->text().isEmpty())
            return refuse(edit, QStringLiteral("Enter the number."), QStringLiteral("Введіть число."));
    for (QLineEdit* edit : {Edit1, Edit2}) {
        const int number = edit->text().toInt();
        if (number < 1 || number > m_maxPage)
            return refuse(edit, QStringLiteral("Number is out of limit."), QStringLiteral("Число за межами інтервалу."));
    }
    if (toPage() < fromPage())
        return refuse(Edit1, QStringLiteral("The second number must not be less than the first."),
                      QStringLiteral("Друге число повинно бути не меншим від першого."));
    return true;
}

void TPrnForm::OKBtnClick()
{
    // The numbers matter only for a page range; a refusal leaves the dialog open for correction.
    if (RadioButton3->isChecked() && !checkNumbers())
        return;
    // Stored before accept(), so the owner finds the new mode as soon as the dialog ends.
    m_stretchPrint = m_stretchButton->isChecked();
    m_accepted = true;
    accept();
}

void TPrnForm::keyPressEvent(QKeyEvent* event)
{
    // F1 is used up even when no help handler is set.
    if (event->key() == Qt::Key_F1) {
        if (openHelp)
            openHelp(help_topic::RepBuilder);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPrnForm::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so the texts change even
    // while the dialog is open.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TPrnForm::retranslate()
{
    setWindowTitle(tr("Printing the report"));
    m_pagesGroup->setTitle(tr("Print &pages"));
    RadioButton1->setText(tr("&All"));
    RadioButton2->setText(tr("&Current page"));
    RadioButton3->setText(tr("&Pages from"));
    m_toLabel->setText(tr("to"));
    m_modeGroup->setTitle(tr("Print &mode"));
    m_stretchButton->setText(tr("&Stretch printing"));
    m_ownButton->setText(tr("&Own printer drawing"));
    OKBtn->setText(QStringLiteral("OK"));
    CancelBtn->setText(tr("&Cancel"));
}
