/*
 * Lets the user pick a database alias and see its parameters. The owner fills the list with
 * fillAliases, shows the dialog and reads chosenAlias after it is accepted. Each showing first
 * removes the aliases that m_accessAliases calls temporary, then sets the Open button from the
 * current item. Session and alias registry are held by reference, so both must outlive the dialog.
 */
#include "viewer/ui/open_alias_dialog.h"

#include "engine/session.h"
#include "viewer/access_aliases.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolTip>

TOpenAForm::TOpenAForm(engine::Session& session, const viewer::AccessAliases& accessAliases, QWidget* parent)
    : QDialog(parent), m_session(session), m_accessAliases(accessAliases)
{
    setObjectName(QStringLiteral("OpenAForm"));
    m_aliasLabel = new QLabel(this);
    m_paramsLabel = new QLabel(this);
    m_aliases = new QListWidget(this);
    m_aliases->setObjectName(QStringLiteral("AliasList"));
    m_aliases->setSortingEnabled(true);
    m_params = new QListWidget(this);
    m_params->setObjectName(QStringLiteral("ParamList"));
    m_params->setMouseTracking(true);
    // Tooltip events of a list go to its viewport, so the filter is installed there and not on the
    // list.
    m_params->viewport()->installEventFilter(this);
    m_open = new QPushButton(this);
    m_open->setObjectName(QStringLiteral("OpenBtn"));
    m_open->setDefault(true);
    m_cancel = new QPushButton(this);
    m_help = new QPushButton(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_aliasLabel, 0, 0);
    grid->addWidget(m_paramsLabel, 0, 1);
    grid->addWidget(m_aliases, 1, 0);
    grid->addWidget(m_params, 1, 1);
    grid->setColumnStretch(1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(m_aliases, &QListWidget::currentRowChanged, this, &TOpenAForm::aliasChosen);
    // Going through click() means that a double click does nothing while Open is disabled.
    connect(m_aliases, &QListWidget::itemDoubleClicked, this, [this] { m_open->click(); });
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_aliases->currentItem())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] {
        if (openHelp)
            openHelp(QStringLiteral("OpenClose"));
    });
    retranslate();
    resize(480, 300);
}

void TOpenAForm::retranslate()
{
    setWindowTitle(tr("Selecting database"));
    m_aliasLabel->setText(tr("Alias:"));
    m_paramsLabel->setText(tr("Parameters:"));
    m_open->setText(tr("Open"));
    m_cancel->setText(tr("Cancel"));
    m_help->setText(tr("&Help"));
}

void TOpenAForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Clears the list first, so a repeated call adds no duplicates. Temporary aliases are still
// included here; showEvent takes them out.
void TOpenAForm::fillAliases()
{
    m_aliases->clear();
    m_aliases->addItems(m_session.aliasNames());
    m_filled = true;
}

void TOpenAForm::dropTemporaryAliases()
{
    // Runs from the last row up, because removing a row shifts the ones after it. takeItem hands
    // the item over to the caller, hence the delete.
    for (int row = m_aliases->count() - 1; row >= 0; --row) {
        if (m_accessAliases.isTemporary(m_aliases->item(row)->text()))
            delete m_aliases->takeItem(row);
    }
}

void TOpenAForm::showEvent(QShowEvent* event)
{
    // Comes before the button is set, since removing a row can change the current item.
    dropTemporaryAliases();
    m_open->setEnabled(m_aliases->currentItem() != nullptr);
    // The dialog can be shown again, so the result of the last use is reset.
    setResult(QDialog::Rejected);
    QDialog::showEvent(event);
}

QString TOpenAForm::chosenAlias() const
{
    return m_aliases->currentItem() ? m_aliases->currentItem()->text() : QString();
}

// Also runs when the list loses its current item, as on clear(); the alias is then empty, the
// parameters vanish and Open is disabled.
void TOpenAForm::aliasChosen()
{
    m_params->clear();
    const QString alias = chosenAlias();
    if (!alias.isEmpty())
        m_params->addItems(m_session.aliasParams(alias));
    m_open->setEnabled(!alias.isEmpty());
}

void TOpenAForm::keyPressEvent(QKeyEvent* event)
{
    // Without a help handler, F1 goes on to QDialog like other keys.
    if (event->key() == Qt::Key_F1 && openHelp) {
        openHelp(QStringLiteral("OpenClose"));
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TOpenAForm::eventFilter(QObject* watched, QEvent* event)
{
    // The selected parameter line shows whole as a hint; the other lines show none.
    if (watched == m_params->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The event's position is relative to the viewport, which is what itemAt expects; it gives
        // null below the last line.
        QListWidgetItem* item = m_params->itemAt(help->pos());
        if (item && item == m_params->currentItem())
            QToolTip::showText(help->globalPos(), item->text(), m_params);
        else
            QToolTip::hideText();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
