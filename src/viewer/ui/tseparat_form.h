#pragma once

#include "engine/data_source.h"

#include <QWidget>

#include <memory>

class DataGrid;
class TableModel;

namespace viewer {
class ViewerDatabase;
class ViewerTable;
} // namespace viewer

// A table of the open database in a window of its own, stay-on-top, beside the main window: an
// editable grid (titles in purple) filling it. One lives for the whole run; giving it another
// table replaces the first.
class TSeparatForm : public QWidget {
    Q_OBJECT
public:
    explicit TSeparatForm(QWidget* parent = nullptr);
    ~TSeparatForm() override;

    // Closes its table and names the one to show, with the caption "Table: " + name. The table
    // opens when the window is shown.
    void setTable(viewer::ViewerDatabase* database, const QString& table);
    const QString& tableName() const { return m_tableName; }
    viewer::ViewerTable* table() const { return m_table.get(); }
    DataGrid* grid() const { return m_grid; }
    // Opens the table named; on failure tells the user over the window and closes it.
    bool openTable();
    // Closes its table (the window stays as it is).
    void closeTable();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    viewer::ViewerDatabase* m_database = nullptr;
    QString m_tableName;
    std::unique_ptr<viewer::ViewerTable> m_table;
    engine::DataSource m_source{QStringLiteral("DataSource2")};
    TableModel* m_model;
    DataGrid* m_grid;
};
