/*
 * Asks how a picture is to be scaled on paper and keeps the answer for the caller. The caller runs
 * the dialog, tests okPressed, then reads scaleMode. The radio buttons live as long as the dialog,
 * so the mode survives between showings, while m_ok is cleared at each one. Keyboard and mouse
 * share one path, because the key handler clicks the buttons.
 */
#include "viewer/ui/tblob_prn_form.h"

#include "viewer/help_topics.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TBlobPrnForm::TBlobPrnForm(QWidget *parent)
    : QDialog(parent), m_group(new QGroupBox(this)), m_okButton(new QPushButton(this)),
      m_cancelButton(new QPushButton(this)), m_helpButton(new QPushButton(this)) {
    auto *items = new QVBoxLayout(m_group);
    // The reference lets the loop fill the array itself. A button's index is its mode number, so
    // this order, the captions in retranslate and the values the printing code takes must stay in
    // step.
    for (QRadioButton *&mode : m_modes) {
        mode = new QRadioButton(m_group);
        items->addWidget(mode);
    }
    m_modes[0]->setChecked(true);

    // Enter is decided in keyPressEvent, not by a default button.
    for (QPushButton *button : {m_okButton, m_cancelButton, m_helpButton})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_helpButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addLayout(buttons);
    // The dialog keeps to the layout's size hint, so it adapts when translated captions are longer
    // or shorter.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okButton, &QPushButton::clicked, this, [this] {
        m_ok = true;
        accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpButton, &QPushButton::clicked, this, [this] {
        if (openHelp)
            openHelp(help_topic::FieldOp);
    });
    retranslate();
}

// The buttons share a parent and exclude one another, so the first checked one is the answer; with
// the third checked the result is 2.
int TBlobPrnForm::scaleMode() const {
    for (int mode = 0; mode < 3; ++mode)
        if (m_modes[mode]->isChecked())
            return mode;
    return 0;
}

void TBlobPrnForm::showEvent(QShowEvent *event) {
    // Only the OK handler sets this again, so every other way of closing leaves it false.
    m_ok = false;
    QDialog::showEvent(event);
    m_okButton->setFocus();
}

// Enter acts as OK even when a radio button has the focus. Keys not handled here, Esc among them,
// go to QDialog.
void TBlobPrnForm::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_helpButton->hasFocus())
            m_helpButton->click();
        else if (m_cancelButton->hasFocus())
            m_cancelButton->click();
        else
            m_okButton->click();
        return;
    case Qt::Key_F1:
        m_helpButton->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TBlobPrnForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TBlobPrnForm::retranslate() {
    setWindowTitle(tr("Printing the picture"));
    m_group->setTitle(tr("&Scale"));
    m_modes[0]->setText(tr("screen millimeters = paper millimeters"));
    m_modes[1]->setText(tr("fit to page with proportions"));
    m_modes[2]->setText(tr("screen pixels = printer pixels"));
    m_okButton->setText(tr("&OK"));
    m_cancelButton->setText(tr("&Cancel"));
    m_helpButton->setText(tr("&Help"));
}
