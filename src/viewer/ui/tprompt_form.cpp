/*
 * Puts a Yes/No question and reduces every way of closing to a bool. Only the Yes button sets
 * m_yes; other ways out leave it as showEvent() reset it. ask() wraps the whole sequence for a
 * single question, and a form kept by its owner can be shown again.
 */
#include "viewer/ui/tprompt_form.h"

#include "viewer/language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TPromptForm::TPromptForm(QWidget *parent)
    : QDialog(parent), m_label(new QLabel(this)), m_yesButton(new QPushButton(this)),
      m_noButton(new QPushButton(this)) {
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->setFixedSize(177, 65);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(m_label);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_yesButton);
    buttons->addWidget(m_noButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_yesButton, &QPushButton::clicked, this, [this] {
        m_yes = true;
        accept();
    });
    connect(m_noButton, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
}

void TPromptForm::setQuestion(const QString &text) { m_label->setText(text); }

QString TPromptForm::question() const { return m_label->text(); }

// The form lives on the stack: exec() returns once it is closed, and the answer is read before the
// form is destroyed.
bool TPromptForm::ask(QWidget *parent, const QString &text) {
    TPromptForm form(parent);
    form.setQuestion(text);
    form.exec();
    return form.answeredYes();
}

void TPromptForm::showEvent(QShowEvent *event) {
    // Without this reset, a form shown a second time and dismissed would repeat an earlier Yes.
    m_yes = false;
    QDialog::showEvent(event);
    // Enter therefore answers Yes as soon as the question appears.
    m_yesButton->setDefault(true);
    m_yesButton->setFocus();
}

void TPromptForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Runs from the constructor and on every language change; the question itself is the caller's text
// and stays as it is.
void TPromptForm::retranslate() {
    setWindowTitle(applicationTitle());
    m_yesButton->setText(tr("&Yes"));
    m_noButton->setText(tr("&No"));
}
