#include "framework/table_model.h"

#include "core/message_service.h"
#include "framework/display_format.h"

#include <QBrush>
#include <QColor>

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
    m_checkColumns << CheckColumn{field, checkedValue, uncheckedValue};
}

void TableModel::resolveColumns()
{
    m_fieldIndexes.clear();
    engine::Cursor* cursor = dataset();
    m_rows = cursor && cursor->active() ? cursor->recordCount() : 0;
    if (!cursor)
        return;
    if (m_layout.isEmpty() && cursor->active()) {
        for (int i = 0; i < cursor->fieldCount(); ++i) {
            const engine::Field& f = cursor->field(i);
            m_layout << GridColumn{f.name(), f.name(), 80, true, {}};
        }
    }
    for (const GridColumn& column : m_layout) {
        engine::Field* f = cursor->active() ? cursor->findField(column.field) : nullptr;
        m_fieldIndexes << (f ? f->index() : -1);
    }
}

int TableModel::fieldIndexOfColumn(int column) const { return m_fieldIndexes.value(column, -1); }

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_layout.size());
}

const TableModel::CheckColumn* TableModel::checkColumn(int column) const
{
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
    if (!cursor || !cursor->active() || fieldIndex < 0 || index.row() >= m_rows)
        return {};
    const engine::Field& field = cursor->field(fieldIndex);
    const CheckColumn* check = checkColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (check)
            return {};
        return formatValue(cursor->valueAt(index.row(), fieldIndex), field.kind(), m_layout[index.column()].format);
    case Qt::CheckStateRole:
        if (!check)
            return {};
        return engine::variantToText(cursor->valueAt(index.row(), fieldIndex)) == check->checked ? Qt::Checked
                                                                                                    : Qt::Unchecked;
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
    if (m_rows > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1), {Qt::ForegroundRole, Qt::BackgroundRole});
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return m_layout.value(section).title;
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
    return flags;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const CheckColumn* check = checkColumn(index.column());
    auto* table = dynamic_cast<engine::Table*>(dataset());
    if (!m_editable || !check || role != Qt::CheckStateRole || !table)
        return false;
    try {
        table->setRecNo(index.row() + 1);
        table->edit();
        table->field(check->field).setValue(value.toInt() == Qt::Checked ? check->checked : check->unchecked);
        table->post();
    } catch (const engine::Abort&) {
        return false;
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
        table->cancel();
        return false;
    }
    return true;
}

int TableModel::currentRow() const
{
    engine::Cursor* cursor = dataset();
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
        beginResetModel();
        resolveColumns();
        endResetModel();
        Q_EMIT currentRowChanged(currentRow());
        break;
    case engine::DataEvent::Scrolled:
        Q_EMIT currentRowChanged(currentRow());
        break;
    case engine::DataEvent::StateChanged:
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
    m_source = nullptr;
    m_rows = 0;
    m_fieldIndexes.clear();
    endResetModel();
}
