/*
 * Collects the text to find, its replacement and the search options, and returns them to the
 * caller through getters once the dialog is accepted. The caller fills the histories, calls
 * prepare and then shows the dialog. Edits to the find text or the options pass through one
 * enabling rule, and both accepting buttons end in the same finish step, which updates the
 * histories and records which button was used.
 */
#include "viewer/ui/treplace_form.h"

#include "viewer/search_history.h"
#include "viewer/ui/search_dialog_parts.h"
#include "viewer/ui/search_options_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TReplaceForm::TReplaceForm(QWidget *parent) : SearchDialog(parent) {
    setObjectName(QStringLiteral("ReplaceForm"));
    m_findLabel = new QLabel(this);
    m_replaceLabel = new QLabel(this);
    ListCombo1 = historyCombo(this, "ListCombo1");
    ListCombo2 = historyCombo(this, "ListCombo2");
    m_findLabel->setBuddy(ListCombo1);
    m_replaceLabel->setBuddy(ListCombo2);
    m_options = new SearchOptionsBox(this);
    m_prompt = new QCheckBox(this);
    m_prompt->setObjectName(QStringLiteral("PromptCheck"));
    m_ok = dialogButton(this, "OKBtn");
    // Enter presses the default button, so it replaces one hit and not all of them.
    m_ok->setDefault(true);
    m_replaceAllButton = dialogButton(this, "ReplaceAllBtn");
    m_cancel = dialogButton(this, "CancelBtn");
    m_help = dialogButton(this, "HelpBtn");

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_findLabel, 0, 0);
    grid->addWidget(ListCombo1, 0, 1);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(ListCombo2, 1, 1);
    grid->addWidget(m_options, 2, 0, 1, 2);
    grid->addWidget(m_prompt, 3, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {m_ok, m_replaceAllButton, m_cancel, m_help})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 4, 1);

    // The signal comes for typed text and for text set by code, so the buttons follow both. The
    // replacing text is not connected, as the rule does not depend on it.
    connect(ListCombo1, &QComboBox::editTextChanged, this, &TReplaceForm::applyEnablingRule);
    connect(m_options, &SearchOptionsBox::changed, this, &TReplaceForm::applyEnablingRule);
    connect(m_ok, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_replaceAllButton, &QPushButton::clicked, this, [this] { finish(true); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &SearchDialog::helpClick);
    retranslate();
    // No text has been entered yet, so this sets the starting state of the buttons without waiting
    // for a signal.
    applyEnablingRule();
}

void TReplaceForm::prepare(const QStringList &fieldNames, const viewer::SearchOptions &options) {
    m_options->load(fieldNames, options);
    m_prompt->setChecked(true);
    // Cleared before each showing, so a cancelled dialog does not keep the answer of an earlier
    // Replace All.
    m_replaceAll = false;
    // Called directly so that the state is right whether or not loading the options emits a
    // change.
    applyEnablingRule();
}

QString TReplaceForm::findText() const { return ListCombo1->currentText(); }
QString TReplaceForm::replaceText() const { return ListCombo2->currentText(); }
viewer::SearchOptions TReplaceForm::options() const { return m_options->options(); }
QString TReplaceForm::chosenField() const { return m_options->chosenField(); }
bool TReplaceForm::prompt() const { return m_prompt->isChecked(); }
QStringList TReplaceForm::findHistory() const { return historyOf(ListCombo1); }
QStringList TReplaceForm::replaceHistory() const { return historyOf(ListCombo2); }

void TReplaceForm::setHistories(const QStringList &find, const QStringList &replace) {
    setHistoryOf(ListCombo1, find);
    setHistoryOf(ListCombo2, replace);
}

void TReplaceForm::rememberFindText(const QString &text, int limit) {
    QStringList items = findHistory();
    // The list is copied out of the combo box, changed and written back.
    viewer::rememberText(items, text, limit);
    setHistoryOf(ListCombo1, items);
    // Set after the list is refilled, so whatever the refill does to the edit line, the remembered
    // text ends up in it.
    ListCombo1->setEditText(text);
}

void TReplaceForm::applyEnablingRule() {
    // The text is not trimmed, so a single space is enough to search for. An empty replacing text
    // is allowed and leaves the buttons enabled.
    const bool enabled = !findText().isEmpty() && m_options->complete();
    m_ok->setEnabled(enabled);
    m_replaceAllButton->setEnabled(enabled);
}

void TReplaceForm::finish(bool replaceAll) {
    // Testing OK is enough for both buttons, because the rule gives them the same state.
    if (!m_ok->isEnabled())
        return;
    rememberFindText(findText(), viewer::kSearchHistoryLimit);
    const QString replacing = replaceText();
    // With an empty replacement the history is left as it was and the edit line stays empty, so
    // the caller still reads an empty text.
    if (!replacing.isEmpty()) {
        QStringList items = replaceHistory();
        viewer::rememberText(items, replacing, viewer::kSearchHistoryLimit);
        setHistoryOf(ListCombo2, items);
        ListCombo2->setEditText(replacing);
    }
    // Set before accept, which emits the dialog's closing signals; a handler of those may already
    // read the answer.
    m_replaceAll = replaceAll;
    accept();
}

void TReplaceForm::showEvent(QShowEvent *event) {
    SearchDialog::showEvent(event);
    ListCombo1->setFocus();
    // Selecting the old text lets typing replace it. lineEdit is null for a combo box that is not
    // editable, so this one must stay editable.
    ListCombo1->lineEdit()->selectAll();
}

void TReplaceForm::retranslate() {
    setWindowTitle(tr("Replace text"));
    // Texts shared with the base class are looked up in its translation context, the others in
    // this class's own. Moving one between the two changes where its translation must be found.
    m_findLabel->setText(SearchDialog::tr("Text to find:"));
    m_replaceLabel->setText(tr("Replace with:"));
    m_prompt->setText(tr("&Prompt on replace"));
    m_ok->setText(SearchDialog::tr("&OK"));
    m_replaceAllButton->setText(tr("&Replace All"));
    m_cancel->setText(SearchDialog::tr("&Cancel"));
    m_help->setText(SearchDialog::tr("&Help"));
}
