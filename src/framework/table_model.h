#pragma once

#include "engine/data_source.h"
#include "engine/table.h"
#include "framework/grid_layout.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>

// A grid's rows over a dataset, in the dataset's order: the view asks only for the rows it shows,
// and the dataset reads them in pages. Columns come from a grid layout (field, title, width,
// format); lookup and calculated fields show like any other. The model follows the dataset's
// changes through its data source and tells the grid which row is current.
class TableModel : public QAbstractTableModel, public engine::DataObserver {
    Q_OBJECT
public:
    explicit TableModel(engine::DataSource* source, QObject* parent = nullptr);
    ~TableModel() override;

    engine::DataSource* dataSource() const { return m_source; }
    engine::Cursor* dataset() const { return m_source ? m_source->dataSet() : nullptr; }

    // Every field of the dataset when the layout is empty.
    void setLayout(const GridLayout& layout);
    const GridLayout& gridLayout() const { return m_layout; }
    // Columns whose cells are check boxes writing these values (editable grids).
    void setCheckColumn(const QString& field, const QString& checkedValue = QStringLiteral("S"),
                        const QString& uncheckedValue = QStringLiteral("N"));
    void setEditable(bool editable) { m_editable = editable; }
    // Typed cells (editable grids): the columns of stored fields take what the user types, checked
    // against the field's kind and written to the row, which the dataset edits (posted when the
    // grid leaves the row, or by the dialog's close rule); a row the dataset inserts shows last.
    void setCellEditing(bool on);
    bool cellEditing() const { return m_cellEditing; }
    // A new row for typing (the dataset appends), and the current row deleted after
    // confirmaborrado (a new row is dropped without asking). Engine errors are shown; false when
    // nothing changed.
    bool appendRow();
    bool deleteCurrentRow();
    // The dataset edits the row of a typed cell (on it already, or moved there): the lock is taken
    // as the user starts typing, and the row no longer refreshes under the editor. False, after
    // telling the user (a row locked by another desktop), when it cannot.
    bool beginEdit(const QModelIndex& index);
    // Colours of whole rows (a marked selection, a state): the text and background of a row, by
    // its position; an invalid colour keeps the grid's own.
    struct RowStyle {
        QColor text;
        QColor background;
    };
    void setRowStyle(std::function<RowStyle(int row)> style) { m_rowStyle = std::move(style); }
    // The rows are drawn again (after what decides their style changed).
    void restyle();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The dataset's current row as a model row (-1 when none); the last row while it inserts one.
    int currentRow() const;
    int fieldIndexOfColumn(int column) const;
    // The dataset fields the visible columns show, in column order, each with its column's title;
    // a column of no field of the dataset is left out.
    struct ShownField {
        int index;
        QString title;
    };
    QVector<ShownField> shownFields() const;
    // Colours the title of one column (the indexed one), the rest with the normal title colour.
    void setHighlightedField(const QString& field);

    void dataEvent(engine::Cursor& cursor, engine::DataEvent event, int field) override;
    void sourceDestroyed(engine::DataSource& source) override;

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    struct CheckColumn {
        QString field;
        QString checked;
        QString unchecked;
    };
    void resolveColumns();
    static int fieldOfColumn(engine::Cursor& cursor, const QString& name, int earlierColumns);
    const CheckColumn* checkColumn(int column) const;
    bool isTypedColumn(int column) const;
    // Writes a typed text into the row, which the dataset then edits (or goes on inserting).
    bool typeIn(const QModelIndex& index, const QString& text);
    engine::Table* editableTable() const;
    bool showsInsertRow() const;
    void reset();

    engine::DataSource* m_source;
    GridLayout m_layout;
    QVector<int> m_fieldIndexes; // per column
    QVector<CheckColumn> m_checkColumns;
    QString m_highlighted;
    bool m_editable = false;
    bool m_cellEditing = false;
    bool m_insertRow = false; // the row the dataset inserts shows after m_rows
    std::function<RowStyle(int row)> m_rowStyle;
    int m_rows = 0;
};
