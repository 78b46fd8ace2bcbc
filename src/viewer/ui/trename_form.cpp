/*
 * Asks for a new table name and leaves the renaming to the caller, who reads newName() after the
 * dialog is accepted. Each change of the new name, and each setTable(), runs updateOk(), which
 * sets the OK button from both names and the listed tables.
 */
#include "viewer/ui/trename_form.h"

#include "viewer/table_maintenance.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TRenameForm::TRenameForm(QWidget* parent)
    : QDialog(parent), m_oldLabel(new QLabel(this)), m_newLabel(new QLabel(this)), m_oldName(new QLineEdit(this)),
      m_newName(new QLineEdit(this)), m_ok(new QPushButton(this)), m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("RenameForm"));
    m_oldName->setObjectName(QStringLiteral("OldEdit"));
    m_oldName->setReadOnly(true);
    // Tab and clicks pass over the old name, so the focus stays among the controls that can be
    // used.
    m_oldName->setFocusPolicy(Qt::NoFocus);
    m_newName->setObjectName(QStringLiteral("NewEdit"));
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_ok->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(m_oldLabel, 0, 0);
    fields->addWidget(m_oldName, 0, 1);
    fields->addWidget(m_newLabel, 1, 0);
    fields->addWidget(m_newName, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(m_newName, &QLineEdit::textChanged, this, &TRenameForm::updateOk);
    // Enter presses OK only while it is enabled (a disabled default button would not stop it).
    connect(m_newName, &QLineEdit::returnPressed, this, [this] {
        if (m_ok->isEnabled())
            accept();
    });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
    updateOk();
}

// The list and old name are stored before the new name is cleared, because clear() may emit
// textChanged and run updateOk() against them.
void TRenameForm::setTable(const QString& oldName, const QStringList& listed)
{
    m_listed = listed;
    m_oldName->setText(oldName);
    m_newName->clear();
    // Needed when the edit was already empty: clear() then emits nothing, yet the table has
    // changed.
    updateOk();
}

QString TRenameForm::newName() const { return m_newName->text(); }

void TRenameForm::updateOk() { m_ok->setEnabled(viewer::renameAllowed(m_oldName->text(), m_newName->text(), m_listed)); }

void TRenameForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A reused dialog would otherwise keep the focus where it was last, for example on Cancel.
    m_newName->setFocus();
}

void TRenameForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TRenameForm::retranslate()
{
    setWindowTitle(tr("Rename table"));
    m_oldLabel->setText(tr("Old name:"));
    m_newLabel->setText(tr("New name:"));
    m_ok->setText(tr("&OK"));
    m_cancel->setText(tr("&Cancel"));
}
