#pragma once

#include "engine/cursor.h"
#include "engine/errors.h"

#include <QWidget>

#include <array>
#include <functional>

class QToolButton;

namespace engine {
class DataSource;
}

// The ten buttons under a grid of the viewer: first, prior, next, last, add, delete, edit, post,
// cancel and refresh. Each button is enabled as the dataset's place and state allow; the writing
// buttons only over a table that may be written. Engine failures are told by the dataset's own
// error events; a delete is asked first.
class RecordNavigator : public QWidget, public engine::DataObserver {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, ButtonCount };

    // `refreshHint`: the refresh button's hint ("Refresh" under the table, "Refresh table" under a
    // query result).
    RecordNavigator(engine::DataSource* source, const char* refreshHint, QWidget* parent = nullptr);
    ~RecordNavigator() override;

    // Asked before deleting; true goes on.
    void setConfirmDelete(std::function<bool()> confirm) { m_confirmDelete = std::move(confirm); }
    // Tells a failure the dataset's error events did not tell.
    void setErrorReporter(std::function<void(Button, const engine::DbError&)> report) { m_report = std::move(report); }
    // Whether the dataset may be written (a read-only file or a query result may not).
    void setWritable(bool writable);
    QToolButton* button(Button which) const { return m_buttons[which]; }
    // Follows another dataset's source (null: none).
    void setDataSource(engine::DataSource* source);
    engine::DataSource* dataSource() const { return m_source; }
    void retranslate();
    void updateButtons();

    void dataEvent(engine::Cursor& cursor, engine::DataEvent event, int field) override;
    void sourceDestroyed(engine::DataSource& source) override;

Q_SIGNALS:
    // After any button did its work (or failed): the window shows the dataset's count.
    void clicked(Button which);

protected:
    void changeEvent(QEvent* event) override;

private:
    void press(Button which);

    engine::DataSource* m_source;
    const char* m_refreshHint;
    std::array<QToolButton*, ButtonCount> m_buttons{};
    std::function<bool()> m_confirmDelete;
    std::function<void(Button, const engine::DbError&)> m_report;
    bool m_writable = true;
};
