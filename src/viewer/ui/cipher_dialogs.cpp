/*
 * Builds three modal-style dialogs on a common base that owns the button row, the help key and the
 * handling of password edits. A derived constructor creates its widgets, lays them out with
 * buttonRow() and calls retranslate() last, since that sets texts on widgets which must already
 * exist. Next goes through the virtual nextClick(), which closes the dialog with acceptance unless
 * a derived dialog objects. The owner then fetches the password with takePassword(), before
 * another showing empties the edits.
 */
#include "viewer/ui/cipher_dialogs.h"

#include "viewer/help_topics.h"
#include "viewer/lang_message.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* label(QWidget* parent, const char* name)
{
    auto* text = new QLabel(parent);
    text->setObjectName(QString::fromLatin1(name));
    return text;
}

QPushButton* button(QWidget* parent, const char* name)
{
    auto* pressed = new QPushButton(parent);
    pressed->setObjectName(QString::fromLatin1(name));
    return pressed;
}

} // namespace

// Creates the buttons without texts and leaves the row outside any layout; the derived constructor
// places it and calls retranslate(), because a virtual call from here would not reach the derived
// override.
CipherDialog::CipherDialog(QWidget* parent) : QDialog(parent)
{
    m_next = button(this, "NextBtn");
    m_cancel = button(this, "CancelBtn");
    m_help = button(this, "HelpBtn");
    m_next->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_next);
    row->addWidget(m_cancel);
    row->addWidget(m_help);
    m_buttons = row;
    // Calls the virtual at click time, so a derived check runs before the dialog may close.
    connect(m_next, &QPushButton::clicked, this, [this] { nextClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &CipherDialog::helpClick);
}

void CipherDialog::retranslate()
{
    m_next->setText(tr("&Next"));
    m_cancel->setText(tr("&Cancel"));
    m_help->setText(tr("&Help"));
}

// A language switch while the dialog exists renews its texts through the same retranslate() the
// constructors use.
void CipherDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void CipherDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        helpClick();
        return;
    }
    QDialog::keyPressEvent(event); // Esc cancels
}

void CipherDialog::helpClick()
{
    // Without a handler from the owner, F1 and Help do nothing.
    if (openHelp)
        openHelp(help_topic::Cipher);
}

// Registers the edit as well as creating it. The order of calls matters: the first edit made gets
// the focus at showing and is the one takePassword() reads.
QLineEdit* CipherDialog::passwordEdit(const char* name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    // 42 is the character code of "*".
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    m_passwordEdits.append(edit);
    return edit;
}

void CipherDialog::passwordTexts(QLabel* label)
{
    setWindowTitle(tr("Entering the password"));
    label->setText(tr("Enter the password"));
}

// Empties the edits before the base class handles the event, so a text left from an earlier
// showing does not reappear. A dialog without password edits keeps the focus it has set itself.
void CipherDialog::showEvent(QShowEvent* event)
{
    for (QLineEdit* edit : m_passwordEdits)
        edit->clear();
    if (!m_passwordEdits.isEmpty())
        m_passwordEdits.constFirst()->setFocus();
    QDialog::showEvent(event);
}

QString CipherDialog::takePassword()
{
    // Read before the loop empties the edits; a second call therefore returns an empty string, as
    // does a dialog that has no password edit.
    const QString password = m_passwordEdits.isEmpty() ? QString() : m_passwordEdits.constFirst()->text();
    for (QLineEdit* edit : m_passwordEdits)
        edit->clear();
    return password;
}

TCiphForm::TCiphForm(QWidget* parent) : CipherDialog(parent)
{
    setObjectName(QStringLiteral("CiphForm"));
    Label1 = label(this, "Label1");
    Label2 = label(this, "Label2");
    Label1->setWordWrap(true);
    Label2->setWordWrap(true);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto* column = new QVBoxLayout(this);
    // A nested layout, so the narrow spacing applies between the two labels only.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    column->addLayout(texts);
    column->addWidget(CheckBox1);
    column->addLayout(buttonRow());
    retranslate();
}

void TCiphForm::showEvent(QShowEvent* event)
{
    // The base class moves the focus only to a password edit, and this dialog has none, so Next
    // keeps it. The check box is not reset here: its tick lasts from one showing to the next.
    nextButton()->setFocus();
    CipherDialog::showEvent(event);
}

bool TCiphForm::dontShowAgain() const
{
    return CheckBox1->isChecked();
}

void TCiphForm::retranslate()
{
    CipherDialog::retranslate();
    setWindowTitle(tr("Encrypting"));
    Label1->setText(tr("Encrypting makes the new copy of selected file and does not changes this file."));
    Label2->setText(tr("Encrypting executes for any file type."));
    CheckBox1->setText(tr("Don't show this window in the future"));
}

TPassForm::TPassForm(QWidget* parent) : CipherDialog(parent)
{
    setObjectName(QStringLiteral("PassForm"));
    Label1 = label(this, "Label1");
    Label2 = label(this, "Label2");
    Label3 = label(this, "Label3");
    Label3->setAlignment(Qt::AlignCenter);
    // Made before Edit2 so that this is the edit focused and read by the base class.
    Edit1 = passwordEdit("Edit1");
    Edit2 = passwordEdit("Edit2");
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(Edit1);
    column->addWidget(Label2);
    column->addWidget(Edit2);
    column->addWidget(Label3);
    column->addLayout(buttonRow());
    retranslate();
}

// Accepts only when both texts are equal, compared exactly and with case. Otherwise the dialog
// stays open with both texts in place and the focus back in the first edit. Two empty edits are
// equal too.
void TPassForm::nextClick()
{
    if (Edit1->text() == Edit2->text()) {
        accept();
        return;
    }
    LangMessage(LangMessageKind::Error, QStringLiteral("Passwords are not identical."),
                QStringLiteral("Введені паролі не ідентичні."));
    Edit1->setFocus();
}

void TPassForm::retranslate()
{
    CipherDialog::retranslate();
    passwordTexts(Label1);
    Label2->setText(tr("Enter the password again"));
    Label3->setText(tr("Remember this password!"));
}

// Keeps the inherited nextClick(), so Next accepts whatever was typed; nothing is compared here.
TDPassForm::TDPassForm(QWidget* parent) : CipherDialog(parent)
{
    setObjectName(QStringLiteral("DPassForm"));
    Label1 = label(this, "Label1");
    Edit1 = passwordEdit("Edit1");
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(Edit1);
    column->addLayout(buttonRow());
    retranslate();
}

void TDPassForm::retranslate()
{
    CipherDialog::retranslate();
    passwordTexts(Label1);
}
