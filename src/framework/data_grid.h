#pragma once

#include "framework/table_model.h"

#include <QTableView>

// A grid over a dataset: its current row and the dataset's stay in step both ways. Enter and a
// double click ask to open (or pick) the row; "+" and "-" ask to add and delete.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setTableModel(TableModel* model);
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
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followDataset(int row);

    TableModel* m_model = nullptr;
    bool m_following = false;
    int m_lastColumn = 0;
};
