/*
 * Collects one line of text and records whether it was confirmed. The edit's textChanged signal
 * drives the OK button, and the mouse and the Enter key both end in a button's clicked signal, so
 * m_ok is set in one place. The text outlives a cancelled showing, so okPressed() has to be read
 * before text() is used.
 */
#include "viewer/ui/tenter_form.h"

#include "viewer/help_topics.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEnterForm::TEnterForm(QWidget *parent)
    : QDialog(parent), m_label(new QLabel(this)), m_edit(new QLineEdit(this)),
      m_okButton(new QPushButton(this)), m_cancelButton(new QPushButton(this)) {
    m_label->setBuddy(m_edit);
    // Enter is decided in keyPressEvent, not by a default button.
    m_okButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    // textChanged fires only on a change, so the state for the empty edit is set here by hand.
    m_okButton->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_edit->setMinimumWidth(220);

    connect(m_edit, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_okButton->setEnabled(!text.isEmpty()); });
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        m_ok = true;
        accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setButtonTexts(tr("&OK"), tr("&Cancel"));
}

void TEnterForm::setLabelText(const QString &text) { m_label->setText(text); }

void TEnterForm::setButtonTexts(const QString &ok, const QString &cancel) {
    m_okButton->setText(ok);
    m_cancelButton->setText(cancel);
}

// Emits textChanged when the text differs, so a proposal enables OK and an empty text disables it.
void TEnterForm::setText(const QString &text) { m_edit->setText(text); }

QString TEnterForm::text() const { return m_edit->text(); }

void TEnterForm::showEvent(QShowEvent *event) {
    // Cleared before the dialog appears, or a cancel after an earlier OK would still read as OK.
    m_ok = false;
    QDialog::showEvent(event);
    m_edit->setFocus();
}

void TEnterForm::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_cancelButton->hasFocus() && m_okButton->isEnabled())
            m_okButton->click();
        else if (m_cancelButton->hasFocus())
            m_cancelButton->click();
        // Enter stops here even when nothing was clicked, so QDialog does not go looking for a
        // default button.
        return;
    case Qt::Key_F1:
        if (openHelp)
            openHelp(help_topic::Structure);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
