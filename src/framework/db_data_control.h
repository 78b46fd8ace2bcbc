#pragma once

#include "engine/data_source.h"

#include <QString>
#include <QVariant>

class QWidget;

namespace engine {
class Table;
}

// What every data-aware control shares: it follows one field of one data source, is disabled
// while the dataset is closed (and enabled when it opens; in between its window decides), shows
// the field again whenever the row, the state or the field changes, and writes what the user
// chose (putting a browsing dataset in edit first).
//
// The control derives from its Qt widget first and from DataControl second, binds in its own
// constructor, and says how it shows a field through showField(). The field is looked up by
// name on every use: a dataset rebuilds its fields each time it opens.
//
// The data source must outlive the control, or the control be unbound first
// (setDataSource(nullptr)): a data source tells its links nothing when it goes away.
class DataControl : public engine::DataObserver {
public:
    ~DataControl() override;
    DataControl(const DataControl &) = delete;
    DataControl &operator=(const DataControl &) = delete;

    void setDataSource(engine::DataSource *source, const QString &fieldName);
    engine::DataSource *dataSource() const { return m_source; }
    const QString &fieldName() const { return m_fieldName; }
    // The bound field of the open dataset; null when unbound, closed or there is no such field.
    engine::Field *field() const;

    // A read-only control shows the field and never writes it. Calculated and lookup fields, and
    // query results, are read-only whatever this says.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // True when the user may change the field through this control right now.
    bool canModify() const;

    // Shows the field again and updates the enabled and read-only states.
    void refresh();

    void dataEvent(engine::Cursor &cursor, engine::DataEvent event, int fieldIndex) override;
    void sourceDestroyed(engine::DataSource &source) override;

protected:
    explicit DataControl(QWidget *widget) : m_widget(widget) {}

    // Shows the field's value; null: nothing to show (unbound, closed, unknown field).
    virtual void showField(const engine::Field *field) = 0;
    // The widget's own read-only mode, for widgets that have one.
    virtual void applyReadOnly(bool readOnly) { Q_UNUSED(readOnly); }

    // The user started changing the value: a browsing dataset goes into edit. False when the
    // field cannot be written (engine errors are shown to the user); the control then shows the
    // field again.
    bool startEditing();
    // startEditing() and then the value into the field. False when nothing was written.
    bool writeValue(const QVariant &value);

private:
    engine::Table *table() const;

    QWidget *m_widget;
    engine::DataSource *m_source = nullptr;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_writing = false; // the dataset's events caused by our own write are not shown back
    int m_activeShown = -1; // whether the dataset was open at the last refresh; -1 before the first
};
