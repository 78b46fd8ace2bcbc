/*
 * Asks for a text to find and its search options, and leaves both readable through getters after
 * the dialog is accepted. The caller sets the history and calls prepare before showing it. Changes
 * of the text or the options run the enabling rule for OK, and accepting puts the text into the
 * history first.
 */
#include "viewer/ui/tsearch_form.h"

#include "viewer/search_history.h"
#include "viewer/ui/search_dialog_parts.h"
#include "viewer/ui/search_options_box.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSearchForm::TSearchForm(QWidget *parent) : SearchDialog(parent) {
    setObjectName(QStringLiteral("SearchForm"));
    m_textLabel = new QLabel(this);
    ListCombo = historyCombo(this, "ListCombo");
    m_textLabel->setBuddy(ListCombo);
    m_options = new SearchOptionsBox(this);
    m_ok = dialogButton(this, "OKBtn");
    m_ok->setDefault(true);
    m_cancel = dialogButton(this, "CancelBtn");
    m_help = dialogButton(this, "HelpBtn");

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_textLabel, 0, 0);
    grid->addWidget(ListCombo, 0, 1);
    grid->addWidget(m_options, 1, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 2, 1);

    connect(ListCombo, &QComboBox::editTextChanged, this, &TSearchForm::applyEnablingRule);
    connect(m_options, &SearchOptionsBox::changed, this, &TSearchForm::applyEnablingRule);
    connect(m_ok, &QPushButton::clicked, this, &TSearchForm::okClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &SearchDialog::helpClick);
    retranslate();
    // Sets the starting state of OK, which no signal has reported yet.
    applyEnablingRule();
}

void TSearchForm::prepare(const QStringList &fieldNames, const viewer::SearchOptions &options) {
    m_options->load(fieldNames, options);
    // Run directly, so OK is right even if loading the options emits no change.
    applyEnablingRule();
}

QString TSearchForm::text() const { return ListCombo->currentText(); }

void TSearchForm::setText(const QString &text) { ListCombo->setEditText(text); }

viewer::SearchOptions TSearchForm::options() const { return m_options->options(); }

QString TSearchForm::chosenField() const { return m_options->chosenField(); }

QStringList TSearchForm::history() const { return historyOf(ListCombo); }

void TSearchForm::setHistory(const QStringList &history) { setHistoryOf(ListCombo, history); }

void TSearchForm::rememberText(const QString &text, int limit) {
    QStringList items = history();
    // The namespace is required, since the plain name would find this member function instead.
    viewer::rememberText(items, text, limit);
    setHistoryOf(ListCombo, items);
    // Comes last, so refilling the list cannot leave another text in the edit line.
    ListCombo->setEditText(text);
}

void TSearchForm::applyEnablingRule() {
    // Spaces count as text here, because nothing is trimmed.
    m_ok->setEnabled(!text().isEmpty() && m_options->complete());
}

void TSearchForm::okClick() {
    // Keeps an empty text or incomplete options from being remembered and accepted, however this
    // handler is reached.
    if (!m_ok->isEnabled())
        return;
    // text() returns its own copy, which stays unchanged while the combo box it came from is
    // refilled.
    rememberText(text());
    accept();
}

void TSearchForm::showEvent(QShowEvent *event) {
    SearchDialog::showEvent(event);
    ListCombo->setFocus();
    // The previous text is selected so that typing replaces it; this needs an editable combo box,
    // as lineEdit is null otherwise.
    ListCombo->lineEdit()->selectAll();
}

void TSearchForm::retranslate() {
    setWindowTitle(tr("Find text"));
    // The label and button texts use the base class's translation context, and only the window
    // title uses this class's own.
    m_textLabel->setText(SearchDialog::tr("Text to find:"));
    m_ok->setText(SearchDialog::tr("&OK"));
    m_cancel->setText(SearchDialog::tr("&Cancel"));
    m_help->setText(SearchDialog::tr("&Help"));
}
