#pragma once

#include "engine/table.h"

#include <QList>
#include <QObject>
#include <QTimer>

// A table that, while open, refreshes itself in browse state when its rows change in the database
// (another desktop, another connection, or another cursor of this program), through the watcher.
class TSelfRefreshTable : public engine::Table {
public:
    using engine::Table::Table;
    ~TSelfRefreshTable() override;

    bool SelfRefreshEnabled() const { return m_selfRefreshEnabled; }
    void setSelfRefreshEnabled(bool enabled);

    // Fired around a refresh made by the watcher.
    engine::TableEvent BeforeRefresh;
    engine::TableEvent AfterRefresh;

    // Refreshes when in browse state; false (and nothing done) in any other state.
    bool SelfRefresh();
    // The engine's report that the table changed.
    void TableChanged();

protected:
    void opened() override;
    void closing() override;

private:
    void RegisterSelf();
    void UnregisterSelf();

    bool m_selfRefreshEnabled = true;
};

// The program-wide watcher of the self-refreshing tables. Every tick (10 s) it asks the databases
// which tables changed, marks those tables pending, probes one table in turn, and refreshes the
// pending ones that are safe to refresh: in browse state, and with no dataset linked to them
// through its masters in edit or insert. Switching back to the program does the same at once.
class TRefresher : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 10000;

    static TRefresher& Refresher();

    void RegisterDataSet(TSelfRefreshTable* table);
    void UnregisterDataSet(TSelfRefreshTable* table);
    void MarkPending(TSelfRefreshTable* table);

    const QList<TSelfRefreshTable*>& tables() const { return m_tables; }
    const QList<TSelfRefreshTable*>& pending() const { return m_pending; }
    bool active() const { return m_active; }

    // One tick of the timer; public so that tests drive it.
    void tick();
    // The database server reported another desktop's commit (PostgreSQL): the changed tables are
    // looked for and refreshed at once, as at a tick, without waiting for it.
    void changesReported();
    void applicationActivated();
    void applicationDeactivated();
    void ProcessPending();

    // While held (see RefreshHold), pending tables wait: a running loop is never moved under.
    void hold() { ++m_holds; }
    void release();

private Q_SLOTS:
    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    TRefresher();
    void checkForChanges();
    bool detailInEdit(const TSelfRefreshTable* table) const;
    void dropPendingAt(int index, TSelfRefreshTable* table);

    QList<TSelfRefreshTable*> m_tables;
    QList<TSelfRefreshTable*> m_pending;
    int m_probeIndex = 0;
    bool m_active = true;
    int m_holds = 0;
    bool m_reportQueued = false;
    QTimer m_timer;
};

// Suspends self-refreshing while a batch routine walks tables.
class RefreshHold {
public:
    RefreshHold() { TRefresher::Refresher().hold(); }
    ~RefreshHold() { TRefresher::Refresher().release(); }
    RefreshHold(const RefreshHold&) = delete;
    RefreshHold& operator=(const RefreshHold&) = delete;
};
