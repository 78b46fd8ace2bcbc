/*
 * Drives the transaction commands and the isolation choice of the open database. Each handler asks
 * m_database to act, reports or ignores a refusal, and then calls showTransactionState, which
 * reads the real state back and sets the buttons and menu items from it. No transaction state is
 * kept here, so the controls can't drift from the database after a failure.
 */
#include "viewer/ui/main_window.h"

#include "engine/errors.h"
#include "viewer/lang_message.h"

#include <QAction>
#include <QActionGroup>
#include <QListWidget>
#include <QToolButton>

namespace {

void tellTransactionFailure(const engine::DbError& error)
{
    // The engine's text is passed for both languages.
    LangMessage(LangMessageKind::Error, error.error().displayText(), error.error().displayText());
}

} // namespace

void TForm1::showTransactionState()
{
    if (!m_database)
        return;
    const bool inTransaction = m_database->inTransaction();
    m_startTransaction->setEnabled(!inTransaction);
    m_commit->setEnabled(inTransaction);
    m_rollback->setEnabled(inTransaction);
    RollBackBtn->setEnabled(inTransaction);
    // This button starts a transaction as well as committing one, so it stays enabled and shows an
    // open transaction by being checked.
    CommitBtn->setEnabled(true);
    CommitBtn->setChecked(inTransaction);

    // A database that isn't SQL-based is put on dirty read whenever it is outside a transaction. A
    // refusal is ignored, because the level is read back just below.
    if (!m_database->isSqlBased() && !inTransaction) {
        try {
            m_database->setIsolation(viewer::Isolation::DirtyRead);
        } catch (const engine::DbError&) {
        }
    }
    QAction* current = m_committedRead;
    switch (m_database->isolation()) {
    case viewer::Isolation::DirtyRead: current = m_dirtyRead; break;
    case viewer::Isolation::RepeatableRead: current = m_repeatableRead; break;
    case viewer::Isolation::ReadCommitted: current = m_committedRead; break;
    }
    current->setChecked(true);
    // Only an SQL-based database outside a transaction may change its isolation.
    const bool choosable = m_database->isSqlBased() && !inTransaction;
    for (QAction* level : {m_dirtyRead, m_committedRead, m_repeatableRead})
        level->setEnabled(choosable || level == current);
}

void TForm1::startTransaction()
{
    if (!m_database)
        return;
    try {
        m_database->startTransaction();
    } catch (const engine::DbError& error) {
        tellTransactionFailure(error);
    }
    // Also runs after a failure, which undoes a check mark that the click itself may have put on
    // CommitBtn.
    showTransactionState();
}

void TForm1::commit()
{
    if (!m_database)
        return;
    try {
        m_database->commit();
    } catch (const engine::DbError& error) {
        tellTransactionFailure(error);
    }
    showTransactionState();
}

void TForm1::rollback()
{
    if (!m_database)
        return;
    try {
        m_database->rollback();
    } catch (const engine::DbError& error) {
        tellTransactionFailure(error);
    }
    showTransactionState();
    // The rows on screen may hold values that were rolled back, so they are read again.
    refreshView();
    if (!m_tableName.isEmpty())
        SetFieldsIndexes();
}

// The button's checked state is ignored; the database decides between commit and start.
void TForm1::commitButtonClick(bool)
{
    if (!m_database)
        return;
    if (m_database->inTransaction())
        commit();
    else
        startTransaction();
}

void TForm1::isolationChosen(QAction* item)
{
    if (!m_database)
        return;
    const viewer::Isolation level = item == m_dirtyRead        ? viewer::Isolation::DirtyRead
                                    : item == m_repeatableRead ? viewer::Isolation::RepeatableRead
                                                               : viewer::Isolation::ReadCommitted;
    try {
        // A refused level gives no message; showTransactionState moves the check mark back to the
        // level in force.
        m_database->setIsolation(level);
    } catch (const engine::DbError&) {
    }
    showTransactionState();
}
