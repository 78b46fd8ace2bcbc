/*
 * Keeps open tables up to date with changes made elsewhere, through one program-wide watcher. A
 * table registers when it opens and leaves when it closes or is destroyed. The timer, a database
 * notification or a return to the program leads to checkForChanges(), which only marks the changed
 * tables as pending; ProcessPending() then refreshes those that can be refreshed and keeps the
 * others for a later pass. The watcher holds plain pointers, so a table must be unregistered
 * before it goes away.
 */
#include "data/self_refresh.h"

#include "engine/database.h"
#include "engine/session.h"

#include <QCoreApplication>
#include <QSet>

// By the time the base destructor runs, a virtual call no longer reaches closing() of this class,
// so the pointer is withdrawn here too.
TSelfRefreshTable::~TSelfRefreshTable() { UnregisterSelf(); }

void TSelfRefreshTable::setSelfRefreshEnabled(bool enabled)
{
    if (m_selfRefreshEnabled == enabled)
        return;
    m_selfRefreshEnabled = enabled;
    // A closed table only stores the flag; opened() reads it later through RegisterSelf().
    if (!isOpen())
        return;
    if (enabled)
        RegisterSelf();
    else
        UnregisterSelf();
}

void TSelfRefreshTable::opened() { RegisterSelf(); }

void TSelfRefreshTable::closing() { UnregisterSelf(); }

void TSelfRefreshTable::RegisterSelf()
{
    if (m_selfRefreshEnabled)
        TRefresher::Refresher().RegisterDataSet(this);
}

// Does not look at the flag, which is already false when the setter calls this. Removing an absent
// table does nothing.
void TSelfRefreshTable::UnregisterSelf() { TRefresher::Refresher().UnregisterDataSet(this); }

void TSelfRefreshTable::TableChanged() { TRefresher::Refresher().MarkPending(this); }

bool TSelfRefreshTable::SelfRefresh()
{
    if (state() != State::Browse)
        return false;
    // Controls are enabled again on both exits, including when an event handler or the refresh
    // throws; the exception goes on to ProcessPending().
    disableControls();
    try {
        if (BeforeRefresh)
            BeforeRefresh(*this);
        refresh();
        if (AfterRefresh)
            AfterRefresh(*this);
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
    return true;
}

TRefresher& TRefresher::Refresher()
{
    static TRefresher* refresher = new TRefresher(); // lives until the program ends
    return *refresher;
}

TRefresher::TRefresher()
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TRefresher::tick);
    m_timer.start();
    QCoreApplication* app = QCoreApplication::instance();
    // Looked up by name at run time, because a plain QCoreApplication lacks this signal and only a
    // GUI application has it. Without it, the timer still works.
    if (app && app->metaObject()->indexOfSignal("applicationStateChanged(Qt::ApplicationState)") >= 0)
        connect(app, SIGNAL(applicationStateChanged(Qt::ApplicationState)), this,
                SLOT(onApplicationStateChanged(Qt::ApplicationState)));
}

void TRefresher::RegisterDataSet(TSelfRefreshTable* table)
{
    if (m_tables.contains(table))
        return;
    m_tables << table;
    // The listener captures nothing, so it stays valid after this table is gone, and tables
    // sharing a database simply set the same one again.
    table->database().setChangeListener([] { Refresher().changesReported(); });
}

void TRefresher::changesReported()
{
    // Several notifications of one commit come together: one look for all of them.
    if (m_reportQueued)
        return;
    m_reportQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the check, so a report arriving during it queues another look instead of
        // being lost.
        m_reportQueued = false;
        checkForChanges();
        if (!m_pending.isEmpty())
            ProcessPending();
    });
}

void TRefresher::UnregisterDataSet(TSelfRefreshTable* table)
{
    // Both lists must drop the pointer, or a later pass would use a closed or destroyed table.
    m_tables.removeAll(table);
    m_pending.removeAll(table);
}

void TRefresher::MarkPending(TSelfRefreshTable* table)
{
    if (!m_pending.contains(table))
        m_pending << table;
}

void TRefresher::release()
{
    // Holds nest: after two hold() calls, one release() still leaves refreshing suspended.
    // Reaching zero starts no refresh by itself; pending tables wait for the next pass.
    if (m_holds > 0)
        --m_holds;
}

void TRefresher::checkForChanges()
{
    // A set, so that each database is polled once however many tables share it.
    QSet<engine::Database*> databases;
    for (TSelfRefreshTable* table : m_tables)
        if (table->isOpen())
            databases.insert(&table->database());
    for (engine::Database* db : databases) {
        QStringList changed;
        try {
            changed = db->pollChanges();
        } catch (const engine::DbError&) {
            // A failing database is skipped, and the others are still checked.
            continue;
        }
        if (changed.isEmpty())
            continue;
        for (TSelfRefreshTable* table : QList<TSelfRefreshTable*>(m_tables))
            if (table->isOpen() && &table->database() == db && changed.contains(engine::tableKey(table->tableName())))
                table->TableChanged();
    }
}

void TRefresher::tick()
{
    checkForChanges();
    if (!m_tables.isEmpty()) {
        // Round robin: with three tables the index goes 0, 1, 2, 0. It also returns to 0 when the
        // list has shrunk below it.
        m_probeIndex = m_probeIndex + 1 >= m_tables.size() ? 0 : m_probeIndex + 1;
        TSelfRefreshTable* probed = m_tables[m_probeIndex];
        if (probed->state() == engine::Cursor::State::Browse) {
            try {
                probed->database().changeSequence(probed->tableName());
            } catch (const engine::DbError&) {
            }
        }
    }
    if (!m_pending.isEmpty())
        ProcessPending();
}

void TRefresher::applicationActivated()
{
    m_active = true;
    checkForChanges();
    for (TSelfRefreshTable* table : QList<TSelfRefreshTable*>(m_tables)) {
        if (table->state() != engine::Cursor::State::Browse)
            continue;
        try {
            table->database().changeSequence(table->tableName());
        } catch (const engine::DbError&) {
        }
    }
    ProcessPending();
}

void TRefresher::applicationDeactivated() { m_active = false; }

void TRefresher::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        applicationActivated();
    else
        applicationDeactivated();
}

bool TRefresher::detailInEdit(const TSelfRefreshTable* table) const
{
    QSet<engine::Database*> databases;
    for (TSelfRefreshTable* t : m_tables)
        if (t->isOpen())
            databases.insert(&t->database());
    // Adds the session's databases, since the table being edited may be an ordinary one in a
    // database with no self-refreshing table open.
    if (engine::Session* session = engine::Session::current())
        for (engine::Database* db : session->openDatabases())
            databases.insert(db);
    for (engine::Database* db : databases) {
        for (engine::Cursor* cursor : db->cursors()) {
            auto* other = dynamic_cast<engine::Table*>(cursor);
            if (other && other != table && other->isEditing() && other->isLinkedTo(table))
                return true;
        }
    }
    return false;
}

// Event handlers run during a refresh can close tables and so shorten the list; the slot is
// removed only if it still holds this table.
void TRefresher::dropPendingAt(int index, TSelfRefreshTable* table)
{
    if (index < m_pending.size() && m_pending[index] == table)
        m_pending.removeAt(index);
}

void TRefresher::ProcessPending()
{
    if (m_holds > 0)
        return;
    int i = 0;
    while (i < m_pending.size()) {
        TSelfRefreshTable* table = m_pending[i];
        try {
            if (detailInEdit(table)) {
                // Skipped but still pending, so it is tried again once the linked edit has ended.
                ++i;
                continue;
            }
            // After a removal the next table moves into slot i, so i stays: with A and B pending,
            // dropping A leaves B at 0. A false result means the table is not browsing, and it
            // keeps its place.
            if (table->SelfRefresh())
                dropPendingAt(i, table);
            else
                ++i;
        } catch (...) {
            // A table whose refresh throws is dropped, so that one failure neither stops the loop
            // nor repeats on every pass; the next reported change marks it again.
            dropPendingAt(i, table);
        }
    }
}
