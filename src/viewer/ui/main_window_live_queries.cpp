// Live Queries: a result of one table that keeps its key is shown and edited through that table,
// the records the statement did not select kept out of view.
#include "engine/errors.h"
#include "engine/values.h"
#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/record_navigator.h"
#include "viewer/viewer_query.h"
#include "viewer/viewer_table.h"

#include <QAction>
#include <QRegularExpression>
#include <QSet>

namespace {

// One record's key as one text, its values typed as the table's fields.
QString keyText(const QVector<engine::FieldKind>& kinds, const QVariantList& values)
{
    QStringList parts;
    // Values from the result and from the table pass through the same field kind, so one key gives
    // one text even if the two deliver it in different types.
    for (int i = 0; i < kinds.size(); ++i)
        parts << engine::variantToText(engine::fromStorage(kinds[i], values.value(i)));
    // The separator keeps keys of several fields apart: without it "1" and "23" would join to the
    // same text as "12" and "3".
    return parts.join(QChar(0x1F));
}

} // namespace

// While a live table exists it takes the place of the query, so whoever asks for the result's
// dataset gets the table that can be edited.
engine::Cursor* TForm1::queryDataset() const
{
    if (m_liveTable)
        return m_liveTable.get();
    return Query1.get();
}

// Each return before m_liveTable is set leaves the read-only result of Query1 in place and frees
// the table opened here. Query1 must hold the statement's records, since their keys tell which
// records were selected.
void TForm1::openLiveResult(const QString& statement)
{
    std::optional<std::pair<QString, QStringList>> live;
    std::unique_ptr<viewer::ViewerTable> table;
    try {
        live = m_database->liveResultOf(statement);
        if (!live)
            return;
        table = m_database->openTable(live->first);
    } catch (const engine::DbError&) {
        return; // the result stays read-only
    }
    if (table->isReadOnly())
        return;
    const QStringList& fields = live->second;
    QVector<int> keyColumns;
    QVector<engine::FieldKind> kinds;
    for (const QString& key : table->definition().primaryKey) {
        // Matches the whole name without regard to case. The escape keeps characters with a
        // meaning in patterns, such as a dot, literal.
        keyColumns << int(fields.indexOf(QRegularExpression(QRegularExpression::escape(key),
                                                             QRegularExpression::CaseInsensitiveOption)));
        kinds << table->field(key).kind();
    }
    QSet<QString> selected;
    for (int row = 0; row < Query1->recordCount(); ++row) {
        QVariantList values;
        for (int column : std::as_const(keyColumns))
            values << Query1->valueAt(row, column);
        selected.insert(keyText(kinds, values));
    }
    // The records the statement left out stay out; records added later show.
    QSet<QString> leftOut;
    // With keys 1 to 5 in the table and 2 and 4 in the result, leftOut receives 1, 3 and 5. A
    // record added as 6 is in neither set and passes the filter.
    for (int row = 0; row < table->recordCount(); ++row) {
        QVariantList values;
        for (const QString& key : table->definition().primaryKey)
            values << table->valueAt(row, table->field(key).index());
        if (const QString text = keyText(kinds, values); !selected.contains(text))
            leftOut.insert(text);
    }
    const QStringList key = table->definition().primaryKey;
    // Captures copies, because the filter stays with the table after this method's locals are
    // gone.
    table->setFilter([leftOut, key, kinds](const engine::RowView& row) {
        QVariantList values;
        for (const QString& field : key)
            values << row.value(field);
        return !leftOut.contains(keyText(kinds, values));
    });
    table->setFiltered(true);
    table->first();

    GridLayout layout;
    const GridLayout all = columnsFor(*table, DBGrid2);
    // The outer loop follows the statement's fields, so the grid keeps their order and not that of
    // the table.
    for (const QString& field : fields)
        for (const GridColumn& column : all)
            if (column.field.compare(field, Qt::CaseInsensitive) == 0)
                layout << column;
    bindTableEvents(*table);
    table->events.afterScroll = [this](engine::Table&) { DBNavigator2->updateButtons(); };
    // From here on queryDataset returns the live table, so the member is set before the data
    // source and the viewers turn to it.
    m_liveTable = std::move(table);
    m_queryModel->setLayout(layout);
    DataSource2.setDataSet(m_liveTable.get());
    DBNavigator2->setWritable(true);
    m_refreshQuery->setEnabled(true);
    showDataCommands();
    viewersQueryOpened(); // the viewers bind to the live table's fields
}

// Drops an edit that has not been posted, then detaches the data source before the table is
// destroyed, so that it is not left with a pointer to a dead object.
void TForm1::closeLiveResult()
{
    if (!m_liveTable)
        return;
    if (m_liveTable->isEditing())
        m_liveTable->cancel();
    DataSource2.setDataSet(nullptr);
    m_liveTable.reset();
}
