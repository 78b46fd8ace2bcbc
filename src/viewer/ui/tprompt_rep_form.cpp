/*
 * Asks what to do with one found text and returns the answer from a modal run. ask() stores the
 * hit, fills the memo, places the window and starts the event loop; showEvent() then selects the
 * hit and scrolls to it, since that has to wait until the memo is visible. The buttons and Esc all
 * pass through answer(), which stores the result that ask() returns.
 */
#include "viewer/ui/tprompt_rep_form.h"

#include "viewer/ui/search_dialog_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

TPromptRepForm::TPromptRepForm(QWidget *parent) : SearchDialog(parent) {
    setObjectName(QStringLiteral("PromptRepForm"));
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("Label1"));
    m_question->setWordWrap(true);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_yes = dialogButton(this, "YesBtn");
    m_yes->setDefault(true);
    m_no = dialogButton(this, "NoBtn");
    m_all = dialogButton(this, "AllBtn");
    m_cancel = dialogButton(this, "CancelBtn");

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_question);
    column->addWidget(m_memo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {m_yes, m_no, m_all, m_cancel})
        buttons->addWidget(button);
    column->addLayout(buttons);

    connect(m_yes, &QPushButton::clicked, this, [this] { answer(viewer::ReplaceAnswer::Yes); });
    connect(m_no, &QPushButton::clicked, this, [this] { answer(viewer::ReplaceAnswer::No); });
    connect(m_all, &QPushButton::clicked, this, [this] { answer(viewer::ReplaceAnswer::All); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { answer(viewer::ReplaceAnswer::Cancel); });
    retranslate();
    resize(420, 220);
}

viewer::ReplaceAnswer TPromptRepForm::ask(const QString &fieldName, const QString &value, int position, int length,
                                          const QWidget *window, const QWidget *grid) {
    m_fieldName = fieldName;
    // Text cursors count from 0: a hit at position 5 with length 3 starts at 4 and its selection
    // ends at 7.
    m_hitStart = position - 1;
    m_hitLength = length;
    // The question contains the field name, so it is built again after the name is stored.
    retranslate();
    // A value of 9999 characters is shown; one of 10000 hides the memo and leaves it empty.
    const bool showValue = value.size() <= kLongestShownValue;
    m_memo->setVisible(showValue);
    m_memo->setPlainText(showValue ? value : QString());
    // Preset so that closing the window without a button counts as Cancel.
    m_answer = viewer::ReplaceAnswer::Cancel;
    place(window, grid);
    exec();
    return m_answer;
}

// Closes with accept() for Cancel too: the answer travels in m_answer, and the result of exec() is
// not used.
void TPromptRepForm::answer(viewer::ReplaceAnswer answer) {
    m_answer = answer;
    accept();
}

void TPromptRepForm::place(const QWidget *window, const QWidget *grid) {
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    // For a main window 1000 wide starting at 100, a dialog 420 wide goes to 100 + 290 = 390.
    int x = frame.left() + (frame.width() - width()) / 2;
    // Without a grid the dialog starts at the top of the main window.
    int y = grid ? grid->mapToGlobal(QPoint(0, 0)).y() - frameGeometry().height() : frame.top();
    if (const QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        // The inner maximum keeps the upper bound from falling below the lower one when the dialog
        // is larger than the screen; std::clamp requires that order.
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() - frameGeometry().width()));
        y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() - frameGeometry().height()));
    }
    move(x, y);
}

void TPromptRepForm::showEvent(QShowEvent *event) {
    SearchDialog::showEvent(event);
    scrollToHit();
    m_yes->setFocus();
}

void TPromptRepForm::scrollToHit() {
    // A hidden memo holds no text, so the hit's positions would not exist in it.
    if (!m_memo->isVisible())
        return;
    QTextCursor hit(m_memo->document());
    hit.setPosition(m_hitStart);
    // The first call puts the anchor at the start of the hit; keeping it while moving to the end
    // makes the selection.
    hit.setPosition(m_hitStart + m_hitLength, QTextCursor::KeepAnchor);
    m_memo->setTextCursor(hit);
    // The hit's line becomes the third one shown when it lies further down.
    const QTextBlock block = m_memo->document()->findBlock(m_hitStart);
    int line = block.firstLineNumber();
    if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0)
        line += layout->lineForTextPosition(m_hitStart - block.position()).lineNumber();
    m_memo->verticalScrollBar()->setValue(std::max(0, line - 2));
}

void TPromptRepForm::retranslate() {
    setWindowTitle(tr("Replace..."));
    m_question->setText(tr("Your text found in field ") + QLatin1Char('"') + m_fieldName + QLatin1Char('"') +
                        tr(". Replace it?"));
    m_yes->setText(tr("&OK"));
    m_no->setText(tr("&No"));
    m_all->setText(tr("&All"));
    m_cancel->setText(tr("&Cancel"));
}


void TPromptRepForm::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // Handled here so that Esc ends through answer() like the buttons; other keys go to the
        // base dialog.
        answer(viewer::ReplaceAnswer::Cancel);
        return;
    }
    SearchDialog::keyPressEvent(event);
}
