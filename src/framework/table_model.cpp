/*
 * Turns an engine dataset into rows and columns a Qt view can show and edit. Dataset events arrive
 * in dataEvent through the data source; opening, closing and data changes rebuild the cached row
 * count and the column-to-field map in resolveColumns, while smaller events mostly repaint or
 * announce the current row. Reads go through that map to the cursor. Writes take two paths: a
 * check box posts its row at once, while typed text leaves the row in edit. Model rows count from
 * 0 and the dataset's record numbers from 1.
 */
#include "framework/table_model.h"

#include "core/message_service.h"
#include "data/helpers_dialogos.h"
#include "framework/db_field_text.h"
#include "framework/display_format.h"
#include "framework/record_rules.h"

#include <QBrush>
#include <QColor>
#include <QHash>

namespace {
const QColor kTitleColour(240, 202, 166); // the grids' fixed colour (10930928)
const QColor kIndexedTitleColour(Qt::yellow);
} // namespace

TableModel::TableModel(engine::DataSource* source, QObject* parent) : QAbstractTableModel(parent), m_source(source)
{
    if (m_source)
        m_source->addLink(this);
    resolveColumns();
}

TableModel::~TableModel()
{
    if (m_source)
        m_source->removeLink(this);
}

void TableModel::setLayout(const GridLayout& layout)
{
    beginResetModel();
    m_layout = layout;
    resolveColumns();
    endResetModel();
}

void TableModel::setCheckColumn(const QString& field, const QString& checkedValue, const QString& uncheckedValue)
{
    // Entries are only added; when a field is registered twice, checkColumn finds the first one.
    m_checkColumns << CheckColumn{field, checkedValue, uncheckedValue};
}

void TableModel::resolveColumns()
{
    m_fieldIndexes.clear();
    engine::Cursor* cursor = dataset();
    m_rows = cursor && cursor->active() ? cursor->recordCount() : 0;
    m_insertRow = showsInsertRow();
    if (!cursor)
        return;
    // The columns made here stay in m_layout, so later resets reuse them instead of making them
    // again.
    if (m_layout.isEmpty() && cursor->active()) {
        for (int i = 0; i < cursor->fieldCount(); ++i) {
            const engine::Field& f = cursor->field(i);
            m_layout << GridColumn{f.name(), f.name(), 80, true, {}};
        }
    }
    QHash<QString, int> seen; // columns so far of each (folded) field name
    for (const GridColumn& column : m_layout) {
        // A name not seen yet starts at 0: for columns CODE and code, the first gets 0 and the
        // second 1.
        const int earlier = seen[column.field.toCaseFolded()]++;
        m_fieldIndexes << (cursor->active() ? fieldOfColumn(*cursor, column.field, earlier) : -1);
    }
}

// A query result may repeat a name: the n-th column of a name shows the n-th field of that name
// (the first one when the dataset has fewer, as columns repeating a field of a table do).
int TableModel::fieldOfColumn(engine::Cursor& cursor, const QString& name, int earlierColumns)
{
    engine::Field* first = cursor.findField(name);
    if (!first || earlierColumns == 0)
        return first ? first->index() : -1;
    // With fields A, B, A, the second column named A starts at index 1 with earlierColumns 1, and
    // the match at index 2 brings it to 0, so 2 is returned; a third column A runs out of fields
    // and falls back to 0.
    for (int i = first->index() + 1; i < cursor.fieldCount(); ++i)
        if (cursor.field(i).name().compare(name, Qt::CaseInsensitive) == 0 && --earlierColumns == 0)
            return i;
    return first->index();
}

// A column outside the map gives -1, the same as a column without a field.
int TableModel::fieldIndexOfColumn(int column) const { return m_fieldIndexes.value(column, -1); }

QVector<TableModel::ShownField> TableModel::shownFields() const
{
    QVector<ShownField> fields;
    for (int column = 0; column < m_layout.size(); ++column)
        if (m_layout[column].visible && fieldIndexOfColumn(column) >= 0)
            fields << ShownField{fieldIndexOfColumn(column), m_layout[column].title};
    return fields;
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows + (m_insertRow ? 1 : 0); }

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_layout.size());
}

const TableModel::CheckColumn* TableModel::checkColumn(int column) const
{
    // The reference keeps the temporary column's name alive for the whole search.
    const QString& field = m_layout.value(column).field;
    for (const CheckColumn& c : m_checkColumns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    engine::Cursor* cursor = dataset();
    const int fieldIndex = fieldIndexOfColumn(index.column());
    if (!cursor || !cursor->active() || fieldIndex < 0 || index.row() >= rowCount())
        return {};
    const engine::Field& field = cursor->field(fieldIndex);
    const CheckColumn* check = checkColumn(index.column());
    const auto value = [&] {
        // Row m_rows is the one being inserted: it lies past the counted rows, so its values come
        // from the cursor's current record.
        return index.row() == m_rows ? cursor->currentValue(fieldIndex) : cursor->valueAt(index.row(), fieldIndex);
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (check)
            return {};
        if (role == Qt::EditRole && isTypedColumn(index.column()))
            return editText(value(), field.kind());
        return formatValue(value(), field.kind(), m_layout[index.column()].format);
    case Qt::CheckStateRole:
        if (!check)
            return {};
        // Any text other than the checked value shows as unchecked, not just the column's
        // unchecked value.
        return engine::variantToText(value()) == check->checked ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return isRightAligned(field.kind()) ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        if (!m_rowStyle)
            return {};
        const RowStyle style = m_rowStyle(index.row());
        const QColor& colour = role == Qt::ForegroundRole ? style.text : style.background;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

void TableModel::restyle()
{
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole, Qt::BackgroundRole});
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return m_layout.value(section).title;
    // Without the isEmpty test, a column with no field name would match an empty highlight.
    if (role == Qt::BackgroundRole)
        return QBrush(m_layout.value(section).field.compare(m_highlighted, Qt::CaseInsensitive) == 0 &&
                              !m_highlighted.isEmpty()
                          ? kIndexedTitleColour
                          : kTitleColour);
    return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_editable && checkColumn(index.column()))
        flags |= Qt::ItemIsUserCheckable;
    if (isTypedColumn(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

void TableModel::setCellEditing(bool on)
{
    m_cellEditing = on;
    // Turning typing on or off can add or remove the insert row, so the whole model is rebuilt.
    reset();
}

engine::Table* TableModel::editableTable() const
{
    // Gives null for a dataset that is not a table, so the cells of other cursors take no typing.
    auto* table = dynamic_cast<engine::Table*>(dataset());
    return table && table->active() ? table : nullptr;
}

bool TableModel::isTypedColumn(int column) const
{
    const int fieldIndex = fieldIndexOfColumn(column);
    engine::Table* table = editableTable();
    if (!m_cellEditing || !table || fieldIndex < 0 || checkColumn(column))
        return false;
    const engine::Field& field = table->field(fieldIndex);
    return field.isStored() && field.kind() != engine::FieldKind::AutoInc;
}

bool TableModel::showsInsertRow() const
{
    engine::Cursor* cursor = dataset();
    return m_cellEditing && cursor && cursor->state() == engine::Cursor::State::Insert;
}

void TableModel::reset()
{
    beginResetModel();
    resolveColumns();
    endResetModel();
    // Views drop their current index on a model reset, so the row is announced again afterwards.
    Q_EMIT currentRowChanged(currentRow());
}

bool TableModel::appendRow()
{
    engine::Table* table = editableTable();
    return m_cellEditing && table && protegido([table] { table->append(); });
}

bool TableModel::deleteCurrentRow()
{
    engine::Table* table = editableTable();
    if (!m_cellEditing || !table)
        return false;
    // A new row is not stored yet, so cancelling the insert is enough to remove it.
    if (table->state() == engine::Cursor::State::Insert)
        return protegido([table] { table->cancel(); });
    if (table->isEmpty() || !confirmaborrado())
        return false;
    return protegido([table] {
        // A pending edit of the row is dropped first, so the delete does not start with unsaved
        // changes.
        table->cancel();
        table->deleteRecord();
    });
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::EditRole && isTypedColumn(index.column()))
        return typeIn(index, value.toString());
    const CheckColumn* check = checkColumn(index.column());
    auto* table = dynamic_cast<engine::Table*>(dataset());
    if (!m_editable || !check || role != Qt::CheckStateRole || !table)
        return false;
    try {
        // The box is stored in one go: move, edit, set, post. The move comes first because the
        // edit works on the current record.
        table->setRecNo(index.row() + 1);
        table->edit();
        table->field(check->field).setValue(value.toInt() == Qt::Checked ? check->checked : check->unchecked);
        table->post();
    } catch (const engine::Abort&) {
        return false;
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
        // Drops the change, so the row does not stay in edit after the error.
        table->cancel();
        return false;
    }
    return true;
}

// setData calls this only after isTypedColumn, which guarantees an active table and a mapped
// field.
bool TableModel::typeIn(const QModelIndex& index, const QString& text)
{
    engine::Table* table = editableTable();
    const int fieldIndex = fieldIndexOfColumn(index.column());
    const engine::FieldKind kind = table->field(fieldIndex).kind();
    // The text is converted before beginEdit, so a wrong entry neither moves the dataset nor opens
    // an edit.
    const std::optional<QVariant> typed = valueFromText(kind, text);
    if (!typed) {
        mensajeError(invalidTextMessage(kind, text, m_layout[index.column()].title));
        return false;
    }
    return beginEdit(index) && protegido([&] { table->field(fieldIndex).setValue(*typed); });
}

bool TableModel::beginEdit(const QModelIndex& index)
{
    engine::Table* table = editableTable();
    if (!isTypedColumn(index.column()) || !table)
        return false;
    // Later cells of the same row join the edit already open, with no new move or edit call.
    if (table->isEditing() && index.row() == currentRow())
        return true;
    // Another row being edited is posted first, as leaving it would.
    return protegido([&] {
        table->setRecNo(index.row() + 1);
        table->edit();
    });
}

int TableModel::currentRow() const
{
    engine::Cursor* cursor = dataset();
    // While inserting, the new row sits after the counted ones: with 5 rows it is model row 5, the
    // sixth shown.
    if (m_insertRow)
        return m_rows;
    if (!cursor || !cursor->active() || m_rows == 0)
        return -1;
    return cursor->recNo() - 1;
}

void TableModel::setHighlightedField(const QString& field)
{
    m_highlighted = field;
    if (!m_layout.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_layout.size()) - 1);
}

void TableModel::dataEvent(engine::Cursor&, engine::DataEvent event, int field)
{
    switch (event) {
    case engine::DataEvent::Opened:
    case engine::DataEvent::Closed:
    case engine::DataEvent::DataChanged:
        reset();
        break;
    case engine::DataEvent::Scrolled:
        Q_EMIT currentRowChanged(currentRow());
        break;
    case engine::DataEvent::StateChanged:
        // Starting or ending an insert changes the number of rows, which dataChanged cannot
        // express, so the model resets; other state changes just repaint the current row below.
        if (showsInsertRow() != m_insertRow) {
            reset();
            break;
        }
        [[fallthrough]];
    case engine::DataEvent::FieldChanged: {
        const int row = currentRow();
        if (row >= 0 && !m_layout.isEmpty())
            Q_EMIT dataChanged(index(row, 0), index(row, static_cast<int>(m_layout.size()) - 1));
        Q_UNUSED(field);
        break;
    }
    }
}

void TableModel::sourceDestroyed(engine::DataSource& source)
{
    if (m_source != &source)
        return;
    beginResetModel();
    // With the source gone, the destructor must not unlink from it; the null also makes dataset()
    // return null.
    m_source = nullptr;
    m_rows = 0;
    m_insertRow = false;
    m_fieldIndexes.clear();
    endResetModel();
}
