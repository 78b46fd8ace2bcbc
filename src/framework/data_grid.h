#pragma once

#include "framework/table_model.h"

#include <QTableView>

// A grid over a dataset: its current row and the dataset's stay in step both ways. Enter and a
// double click ask to open (or pick) the row; "+" and "-" ask to add and delete (unless its cells
// are typed into).
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setTableModel(TableModel* model);
    // Typed cells over the model (TableModel::setCellEditing): typing or F2 edits a cell; Insert, or
    // Down on the last row, starts a new row; Ctrl+Del deletes the row; Enter is left to the
    // window (the record dialogs move to the next column); "+" and "-" are typed like any key.
    void setCellEditing(bool on);
    TableModel* tableModel() const { return m_model; }
    // Applies the widths of the model's layout; reads them back (after the user resized).
    void applyColumnWidths();
    GridLayout currentLayout() const;

Q_SIGNALS:
    void openRequested();
    void insertRequested();
    void deleteRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followDataset(int row);
    // The keys of typed cells; false for a key handled as in any grid.
    bool typedKey(QKeyEvent* event);

    TableModel* m_model = nullptr;
    bool m_following = false;
    int m_lastColumn = 0;
};
