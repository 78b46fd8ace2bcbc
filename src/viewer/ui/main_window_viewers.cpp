/*
 * Connects the memo and picture viewers to the main window's table and query. When a dataset
 * opens, its fields are sorted by kind or type name and each viewer gets the names it can show;
 * when it closes, the viewer drops its field and its list is emptied. A viewer keeps separate
 * field choices for table and query, and the page in front decides which source counts.
 * showViewerCommands follows each such change, so a menu command is enabled only when its viewer
 * has a field to show.
 */
#include "viewer/ui/main_window.h"

#include "engine/cursor.h"
#include "engine/field.h"
#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "viewer/field_types.h"
#include "viewer/grid_text.h"
#include "viewer/ui/tblob_form.h"
#include "viewer/ui/tmemo_form.h"
#include "viewer/viewer_query.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include <functional>

namespace {

// Whether a viewer shows a field, by the field's kind and the type name its table declares.
using FieldShown = std::function<bool(engine::FieldKind kind, const QString& typeName)>;

// The names of the dataset's fields a viewer shows, in field order; none when it is closed.
QStringList fieldNamesShown(engine::Cursor* dataset, const FieldShown& shown)
{
    QStringList names;
    if (!dataset || !dataset->active())
        return names;
    // value(i) gives an empty string if the list is shorter than the field count, where at(i)
    // would go out of range.
    const QStringList types = viewer::datasetFieldTypes(*dataset);
    for (int i = 0; i < dataset->fieldCount(); ++i)
        if (shown(dataset->field(i).kind(), types.value(i)))
            names << dataset->field(i).name();
    return names;
}

// The same of a query result, by the table fields its columns show.
QStringList resultFieldNamesShown(viewer::ViewerQuery* result, const FieldShown& shown)
{
    QStringList names;
    if (!result || !result->active())
        return names;
    for (int i = 0; i < result->fieldCount(); ++i)
        if (shown(result->storedKind(i), result->storedTypeName(i)))
            names << result->field(i).name();
    return names;
}

// The same of the columns a grid shows of a dataset; a live result's columns are its table's fields.
QStringList shownFieldNames(engine::Cursor* dataset, const TableModel* model, const FieldShown& shown)
{
    QStringList names;
    if (!dataset || !dataset->active())
        return names;
    const QStringList types = viewer::datasetFieldTypes(*dataset);
    // column.index is the field's position in the dataset, which can differ from the column's
    // place in the grid, so both the type and the name are looked up by it.
    for (const TableModel::ShownField& column : model->shownFields())
        if (shown(dataset->field(column.index).kind(), types.value(column.index)))
            names << dataset->field(column.index).name();
    return names;
}

// The fields each viewer shows: memos, and pictures.
FieldShown fieldsShownBy(const FieldViewerForm* viewer, const TMemoForm* memo)
{
    // The memo viewer goes by the engine's field kind; the other viewer goes by the declared type
    // name.
    if (viewer == memo)
        return [](engine::FieldKind kind, const QString&) { return kind == engine::FieldKind::Memo; };
    return [](engine::FieldKind, const QString& typeName) { return viewer::isPictureType(typeName); };
}

} // namespace

void TForm1::createViewers()
{
    m_memoForm = new TMemoForm(this);
    m_memoForm->setAnsiCodePage(m_settings.ansiCodePage);
    m_blobForm = new TBlobForm(this);
    // Both viewers get the same sources, callbacks and dialog folder. m_dialogFolder is passed by
    // address, so they share one value.
    for (FieldViewerForm* viewer : viewers()) {
        viewer->setDataSources(&m_tableSource, &DataSource2);
        viewer->queriesPageActive = [this] { return PageControl1->currentWidget() == TabSheet4; };
        viewer->shareDialogFolder(&m_dialogFolder);
        viewer->openTableFile = [this] { return openTableFileName(); };
        viewer->openHelp = [this](const QString& topic) {
            // openHelp is tested when help is asked for, so the owner may set it after the viewers
            // are created.
            if (openHelp)
                openHelp(topic);
        };
    }
}

// Leaves out a viewer that is null, so callers can loop without checks. The memo viewer comes
// first, which sets the order in which openViewerOnField tries them.
QList<FieldViewerForm*> TForm1::viewers() const
{
    QList<FieldViewerForm*> shown;
    // The cast gives the braced list a single element type; the loop wouldn't compile with two
    // different pointer types.
    for (FieldViewerForm* viewer : {static_cast<FieldViewerForm*>(m_memoForm), m_blobForm})
        if (viewer)
            shown << viewer;
    return shown;
}

// The data menu and m_numericFields must exist before this runs, as the new items are placed after
// that action.
void TForm1::buildViewerCommands()
{
    const auto item = [this](const char* name, void (TForm1::*click)()) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, click);
        return action;
    };
    m_memoView = item("NMemoView", &TForm1::memoViewClick);
    m_graphicView = item("NGraphicView", &TForm1::graphicViewClick);
    const QList<QAction*> items = m_menus.data->actions();
    const qsizetype numeric = items.indexOf(m_numericFields);
    // With 5 items and m_numericFields at 2, the new items go before item 3. At 4, the next
    // position is 5, past the end, so null is passed and they are appended. If the action isn't in
    // the menu, indexOf gives -1 and they go to the front.
    m_menus.data->insertActions(numeric + 1 < items.size() ? items.at(numeric + 1) : nullptr, {m_memoView, m_graphicView});
}

void TForm1::retranslateViewers()
{
    m_memoView->setText(tr("&Memo View..."));
    m_graphicView->setText(tr("&Graphic View..."));
}

void TForm1::showViewerCommands()
{
    if (!m_memoView) // the page changes while the window is being built
        return;
    const bool queries = PageControl1->currentWidget() == TabSheet4;
    // Looks only at the field list of the page in front, so changing the page can enable or
    // disable a command though no dataset changed.
    const auto enabled = [queries](const FieldViewerForm* viewer) {
        if (!viewer)
            return false;
        return !(queries ? viewer->queryFields() : viewer->tableFields()).isEmpty();
    };
    m_memoView->setEnabled(enabled(m_memoForm));
    m_graphicView->setEnabled(enabled(m_blobForm));
}

namespace {

// The menu commands open a viewer empty: the choices for both sources are cleared first, so an
// earlier field doesn't come back.
void openWithNoField(FieldViewerForm* viewer)
{
    if (!viewer)
        return;
    viewer->clearChoice(FieldViewerForm::Source::Table);
    viewer->clearChoice(FieldViewerForm::Source::Query);
    viewer->dropField();
    viewer->showViewer();
}

} // namespace

void TForm1::memoViewClick()
{
    openWithNoField(m_memoForm);
}

void TForm1::graphicViewClick()
{
    openWithNoField(m_blobForm);
}

void TForm1::viewersTableOpened()
{
    const bool tablePage = PageControl1->currentWidget() == TabSheet1;
    for (FieldViewerForm* viewer : viewers()) {
        // A viewer on the table still holds a field of the previous one, so it drops that before
        // the new names arrive. A viewer showing the query keeps its field.
        if (viewer->source() == FieldViewerForm::Source::Table)
            viewer->dropField();
        viewer->setTableFields(fieldNamesShown(m_table.get(), fieldsShownBy(viewer, m_memoForm)));
        // Done after setTableFields, so that the viewer switches to the table with its new list
        // already in place.
        if (tablePage && viewer->isVisible())
            viewer->showSource(FieldViewerForm::Source::Table);
    }
    showViewerCommands();
}

void TForm1::viewersTableClosed()
{
    for (FieldViewerForm* viewer : viewers()) {
        if (viewer->source() == FieldViewerForm::Source::Table) {
            viewer->dropField();
            // A viewer that was showing the table stays open only if a query field is chosen for
            // it.
            if (viewer->chosenField(FieldViewerForm::Source::Query).isEmpty())
                viewer->close();
        }
        viewer->setTableFields({});
    }
    showViewerCommands();
}

void TForm1::viewersQueryOpened()
{
    const bool queries = PageControl1->currentWidget() == TabSheet4;
    for (FieldViewerForm* viewer : viewers()) {
        if (viewer->source() == FieldViewerForm::Source::Query)
            viewer->dropField();
        const FieldShown shown = fieldsShownBy(viewer, m_memoForm);
        // The names of the dataset the Queries page shows, which the viewer binds to.
        viewer->setQueryFields(m_liveTable ? shownFieldNames(m_liveTable.get(), m_queryModel, shown)
                                           : resultFieldNamesShown(Query1.get(), shown));
        if (queries && viewer->isVisible())
            viewer->showSource(FieldViewerForm::Source::Query);
    }
    showViewerCommands();
}

void TForm1::viewersQueryClosed()
{
    for (FieldViewerForm* viewer : viewers()) {
        if (viewer->source() == FieldViewerForm::Source::Query) {
            viewer->dropField();
            // The memo viewer closes whenever it was showing the query; the other one stays open
            // if a table field is chosen for it.
            if (viewer == m_memoForm) {
                viewer->clearChoice(FieldViewerForm::Source::Table);
                viewer->close();
            } else {
                viewer->clearChoice(FieldViewerForm::Source::Query);
                if (viewer->chosenField(FieldViewerForm::Source::Table).isEmpty())
                    viewer->close();
            }
        }
        viewer->setQueryFields({});
    }
    showViewerCommands();
}

// Hidden viewers aren't told of the page change, but the commands are updated in any case.
void TForm1::viewersFollowPage()
{
    for (FieldViewerForm* viewer : viewers())
        if (viewer->isVisible())
            viewer->followMainWindow();
    showViewerCommands();
}

bool TForm1::openViewerOnField(const QString& field, bool query)
{
    const auto source = query ? FieldViewerForm::Source::Query : FieldViewerForm::Source::Table;
    for (FieldViewerForm* viewer : viewers()) {
        // The first viewer that accepts the field is shown and the search ends. If none takes it,
        // the result is false and no viewer is opened.
        if (viewer->chooseField(source, field)) {
            viewer->showViewer();
            return true;
        }
    }
    return false;
}

void TForm1::closeMemoViewer()
{
    if (m_memoForm)
        m_memoForm->close();
}
