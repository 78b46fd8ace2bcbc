/*
 * Keeps a table view and a dataset cursor on the same row, in both directions. A move of the
 * dataset arrives through followDataset, and a move by the user goes out through currentChanged;
 * m_following marks the first kind so that it is not sent back. The grid starts read-only, where
 * keys and double clicks become signals for the window. With cell editing on, typedKey first takes
 * the keys that add or delete rows, and edit asks the model before an editor opens.
 */
#include "framework/data_grid.h"

#include "core/message_service.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// Paints the colours a window gives a row (marked rows) also while the row is the current one,
// where the view would cover them with its highlight.
class ColoresDeFila : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The view paints a selected cell with the palette's highlight brushes, so the row's own
    // colours are put in their place. A row without a background colour keeps the normal
    // highlight.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant fondo = index.data(Qt::BackgroundRole);
        if (!fondo.isValid())
            return;
        // Both groups are set so that the colour stays when the window loses the focus.
        for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
            option->palette.setBrush(grupo, QPalette::Highlight, qvariant_cast<QBrush>(fondo));
            const QVariant texto = index.data(Qt::ForegroundRole);
            if (texto.isValid())
                option->palette.setBrush(grupo, QPalette::HighlightedText, qvariant_cast<QBrush>(texto));
        }
    }
};

} // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid instead of walking through its cells.
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setAlternatingRowColors(false);
    setStyleSheet(QStringLiteral("QTableView { background-color: #ffffe1; }"));
    setItemDelegate(new ColoresDeFila(this));
}

void DataGrid::setTableModel(TableModel* model)
{
    m_model = model;
    setModel(model);
    connect(model, &TableModel::currentRowChanged, this, &DataGrid::followDataset);
    // Connected after setModel, so that the view's own reset runs first and the widths are applied
    // to the rebuilt columns.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { applyColumnWidths(); });
    // The model may have been loaded before it was attached, with no signal to come, so widths and
    // current row are brought up to date by hand.
    applyColumnWidths();
    followDataset(model->currentRow());
}

void DataGrid::setCellEditing(bool on)
{
    if (m_model)
        m_model->setCellEditing(on);
    setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
    // A selection made under the old behaviour, whole rows or single cells, would stay on screen;
    // it is dropped and made again at the dataset's row.
    if (m_model) {
        clearSelection();
        followDataset(m_model->currentRow());
    }
}

void DataGrid::applyColumnWidths()
{
    if (!m_model)
        return;
    const GridLayout& layout = m_model->gridLayout();
    for (int i = 0; i < layout.size(); ++i) {
        setColumnWidth(i, layout[i].width);
        setColumnHidden(i, !layout[i].visible);
    }
}

GridLayout DataGrid::currentLayout() const
{
    GridLayout layout = m_model ? m_model->gridLayout() : GridLayout();
    // Qt reports a width of 0 for a hidden column, so hidden ones keep the width from the model's
    // layout and reappear at that size.
    for (int i = 0; i < layout.size(); ++i)
        if (!isColumnHidden(i))
            layout[i].width = columnWidth(i);
    return layout;
}

void DataGrid::followDataset(int row)
{
    // While this is set, currentChanged does not move the dataset, which is already on the row.
    m_following = true;
    if (row < 0) {
        clearSelection();
        setCurrentIndex(QModelIndex());
    } else {
        // A reset forgets the current cell: keep the column the user was in.
        const int column = currentIndex().isValid() ? currentIndex().column() : m_lastColumn;
        // The column is held within the present ones: column 7 remembered in a grid that now has 5
        // columns becomes 4. The inner max keeps the upper bound at 0 when there are no columns,
        // since std::clamp needs bounds in order.
        const QModelIndex target = m_model->index(row, std::clamp(column, 0, std::max(m_model->columnCount() - 1, 0)));
        // Where the user marks several rows, the program's moves leave the marks alone.
        if (selectionMode() == QAbstractItemView::ExtendedSelection)
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        else
            setCurrentIndex(target);
        scrollTo(target);
    }
    m_following = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_lastColumn = current.column();
    // A move along the same row changes only the remembered column; the dataset is left alone, so
    // a pending edit is not disturbed.
    if (m_following || !current.isValid() || !m_model || current.row() == previous.row())
        return;
    engine::Cursor* cursor = m_model->dataset();
    if (!cursor || !cursor->active())
        return;
    bool moved = false;
    try {
        // Grid rows count from 0 and record numbers from 1: row 4 is record 5. An Abort stops the
        // move silently, while a database error is shown.
        cursor->setRecNo(current.row() + 1);
        moved = true;
    } catch (const engine::Abort&) {
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
    // A row that could not be posted keeps the grid on it.
    if (!moved)
        QMetaObject::invokeMethod(this, [this] { followDataset(m_model->currentRow()); }, Qt::QueuedConnection);
}

// Handles the keys special to cell editing; true means that keyPressEvent must do nothing more
// with the key.
bool DataGrid::typedKey(QKeyEvent* event)
{
    if (!m_model || !m_model->cellEditing())
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An ignored event goes on to the parent widget, so Enter can be handled there and
        // openRequested is not emitted.
        event->ignore();
        return true;
    case Qt::Key_Insert:
        m_model->appendRow();
        return true;
    case Qt::Key_Down:
        // Only a plain Down on the last row adds one: with 10 rows, that is row 9. Elsewhere the
        // view moves down as usual.
        if (event->modifiers() != Qt::NoModifier || currentIndex().row() != m_model->rowCount() - 1)
            return false;
        // The last row is a new one still untouched: the key is swallowed, so that repeated
        // presses do not pile up blank rows.
        if (engine::Cursor* cursor = m_model->dataset();
            cursor && cursor->state() == engine::Cursor::State::Insert && !cursor->modified())
            return true;
        m_model->appendRow();
        return true;
    case Qt::Key_Delete:
        // Deleting a row takes Ctrl+Delete; Delete alone goes on to the view.
        if (event->modifiers() != Qt::ControlModifier)
            return false;
        m_model->deleteCurrentRow();
        return true;
    default:
        return false;
    }
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if (typedKey(event))
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT openRequested();
        return;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // While cells are edited, plus and minus are text to type, so they go on to the view,
        // where any key may open the editor.
        if (m_model && m_model->cellEditing())
            break;
        if (event->key() == Qt::Key_Plus)
            Q_EMIT insertRequested();
        else
            Q_EMIT deleteRequested();
        return;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

// The view also calls this for triggers that are not enabled, such as a change of current cell.
// The test therefore repeats the view's own conditions, so that merely moving about does not put
// the dataset in edit mode. When beginEdit refuses, no editor opens.
bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A typed cell's editor opens only on a row the dataset edits.
    const bool opens = m_model && m_model->cellEditing() && state() != EditingState && index.isValid() &&
                       (index.flags() & Qt::ItemIsEditable) && (trigger == AllEditTriggers || (trigger & editTriggers()));
    if (opens && !m_model->beginEdit(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // A double click on the empty area below the rows has no valid index and opens nothing.
    if (indexAt(event->position().toPoint()).isValid())
        Q_EMIT openRequested();
}
