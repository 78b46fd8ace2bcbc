/*
 * Fills the two grids with the fields and indexes of the current table, or blanks them.
 * SetFieldsIndexes reads the whole structure before it writes any cell and hands over to
 * ClearFieldsIndexes if the reading throws, so the grids never show half a table. Both keep the
 * counts in m_fieldCount and m_indexCount, and touch the count in the status line only for the
 * page in front.
 */
#include "viewer/ui/main_window.h"

#include "engine/errors.h"
#include "viewer/structure_rules.h"

#include <QAction>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The order is the column order of StringGrid1.
enum FieldColumn { FieldName, FieldType, FieldRequired, FieldSize, FieldIndexed };

// Leaves the headers alone and keeps at least one row, so 0 rows gives a single blank one.
void setRowCount(QTableWidget* grid, int rows)
{
    grid->clearContents();
    grid->setRowCount(std::max(rows, 1));
}

void setCell(QTableWidget* grid, int row, int column, const QString& text)
{
    // The grid owns the item and deletes the one it replaces.
    grid->setItem(row, column, new QTableWidgetItem(text));
}

} // namespace

void TForm1::SetFieldsIndexes()
{
    if (!m_database || m_tableName.isEmpty())
        return;
    for (QTableWidget* grid : {StringGrid1, StringGrid2})
        setShade(grid, true);
    setTableCommands(true);

    viewer::TableStructure structure;
    try {
        // An open table describes itself; otherwise the structure is read from the database by
        // name.
        structure = m_table ? m_table->structure() : m_database->structure(m_tableName);
    } catch (const engine::DbError&) {
        ClearFieldsIndexes();
        return;
    }
    m_fieldCount = structure.fields.size();
    m_indexCount = structure.indexes.size();
    QWidget* page = PageControl1->currentWidget();
    if (page == TabSheet2)
        SetNumber(viewer::CountKind::Fields, m_fieldCount);
    else if (page == TabSheet3)
        SetNumber(viewer::CountKind::Indexes, m_indexCount);

    // One entry per index, each holding that index's field text, for isIndexedField to look
    // through.
    QStringList indexFields;
    for (const viewer::ViewerIndex& index : structure.indexes)
        indexFields << index.fields;
    setRowCount(StringGrid1, structure.fields.size());
    for (int row = 0; row < structure.fields.size(); ++row) {
        const viewer::ViewerField& field = structure.fields.at(row);
        setCell(StringGrid1, row, FieldName, viewer::shownFieldName(field.name));
        setCell(StringGrid1, row, FieldType, field.typeName);
        setCell(StringGrid1, row, FieldRequired, field.required ? QStringLiteral("+") : QStringLiteral(" "));
        // A size of 0 is shown as a blank cell, a size of 20 as "20".
        setCell(StringGrid1, row, FieldSize, field.size != 0 ? QString::number(field.size) : QString());
        setCell(StringGrid1, row, FieldIndexed,
                viewer::isIndexedField(field.name, indexFields) ? QStringLiteral("+") : QString());
    }

    // The index rows; adding and deleting indexes are the Indexes page's own work.
    setRowCount(StringGrid2, structure.indexes.size());
    const auto mark = [](bool on) { return on ? QStringLiteral("+") : QString(); };
    for (int row = 0; row < structure.indexes.size(); ++row) {
        const viewer::ViewerIndex& index = structure.indexes.at(row);
        // Only a primary index without a name gets the placeholder; any other nameless index shows
        // a blank.
        setCell(StringGrid2, row, 0, index.name.isEmpty() && index.primary ? tr("<Primary Key>") : index.name);
        setCell(StringGrid2, row, 1, index.fields);
        setCell(StringGrid2, row, 2, mark(index.primary));
        setCell(StringGrid2, row, 3, mark(index.unique));
        setCell(StringGrid2, row, 4, mark(index.descending));
        setCell(StringGrid2, row, 5, mark(index.caseInsensitive));
        setCell(StringGrid2, row, 6, index.expression);
    }
    AddIndBtn->setEnabled(true);
    // The rows changed without the user selecting anything, so the selection handler is called by
    // hand for the current cell.
    StringGrid2SelectCell(StringGrid2->currentColumn(), StringGrid2->currentRow());
    TabSheet2->setEnabled(true);
    TabSheet3->setEnabled(true);
}

void TForm1::ClearFieldsIndexes()
{
    for (QTableWidget* grid : {StringGrid1, StringGrid2}) {
        setShade(grid, false);
        setRowCount(grid, 0);
    }
    AddIndBtn->setEnabled(false);
    DelIndBtn->setEnabled(false);
    // -1 stands for no structure, as distinct from 0 for a table that has no indexes.
    m_fieldCount = -1;
    m_indexCount = -1;
    QWidget* page = PageControl1->currentWidget();
    if (page == TabSheet2 || page == TabSheet3)
        setStatus(1, {});
    TabSheet2->setEnabled(false);
    TabSheet3->setEnabled(false);
}
