// The viewer's main window, offscreen: a database and a table opened from the command line, the
// counts of the status line, a failed open, the filter button, the Fields page, the index
// selector, auto width, a transaction rolled back, a refused post.

#include "core/password_hash.h"
#include "core/scripted_message_service.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "viewer/language.h"
#include "viewer/ui/field_op_form.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/open_alias_dialog.h"
#include "modal_script.h"
#include "paradox_reader.h"
#include "viewer_window_test.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The Fields page shows this as "CustomerReference...": 17 characters kept plus three dots, which
// makes 20 again.
const QString kLongName = QStringLiteral("CustomerReferenceNum"); // 20 characters

// Each test gets a folder database with two tables and a window over it that has opened nothing
// yet. The helpers find widgets by object name, so renaming one in the form breaks the tests at
// run time, not at compile time.
class ViewerWindow : public ViewerFormTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the folder, the message recorder and the form used below
        // all come from it.
        ViewerFormTest::SetUp();
        {
            // The inner block closes this database and its table before the window exists, so the
            // window opens files the fixture no longer holds. The space in the folder name matters
            // to the command line test.
            auto db = makeFolder(QStringLiteral("My Data"));
            // Code is in the primary key and the next two fields are in ByName, so only Amount is
            // in no index. The page counts and the marks on the Fields page rest on this layout.
            db->createTable({"orders",
                             {{"Code", engine::FieldKind::LongInt, 0},
                              {"Name", engine::FieldKind::Alpha, 20},
                              {kLongName, engine::FieldKind::Alpha, 10},
                              {"Amount", engine::FieldKind::Money, 0}},
                             {"Code"},
                             {{"ByName", {"Name", kLongName}, false, false, true}}});
            // Two small columns, so that the width test has a table needing far less room than the
            // window's minimum.
            db->createTable({"narrow", {{"A", engine::FieldKind::Short, 0}, {"B", engine::FieldKind::Alpha, 2}}, {}, {}});
            engine::Table orders(*db, "orders");
            orders.open();
            const std::tuple<int, const char*, const char*> rows[] = {{1, "Alpha", "R1"}, {2, "Beta", "R2"}, {3, "X", "R3"}};
            for (const auto& [code, name, reference] : rows) {
                orders.append();
                orders.field("Code").setValue(code);
                orders.field("Name").setValue(QString::fromUtf8(name));
                orders.field(kLongName).setValue(QString::fromUtf8(reference));
                // Gives 10.5, 21 and 31.5, which add up to 63 and average 21; the numeric
                // operations test expects these figures.
                orders.field("Amount").setValue(code * 10.5);
                orders.post();
            }
        }
        makeForm();
    }

    template <typename W>
    W* child(const char* name)
    {
        // A missing widget is reported by its name, but the null pointer is still returned to the
        // caller.
        W* found = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A button of the table's navigator (the query result's has buttons of the same names).
    QToolButton* tableButton(const char* name)
    {
        return child<QWidget>("DBNavigator1")->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    void showPage(const char* name) { child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>(name)); }
    QString cell(const char* grid, int row, int column)
    {
        // A QTableWidget cell that was never given an item returns null, so it reads the same as a
        // cell with empty text.
        QTableWidgetItem* item = child<QTableWidget>(grid)->item(row, column);
        return item ? item->text() : QString();
    }
    // The table name has to be set before OpeningTable, which opens whatever is named. A failed
    // ASSERT leaves only this helper; the calling test carries on.
    void openOrders()
    {
        ASSERT_TRUE(form->OpeningBase(folder));
        form->setTableName("orders.db");
        ASSERT_TRUE(form->OpeningTable());
    }
};

TEST_F(ViewerWindow, TheCommandLineOpensTheFolderAndItsTableAtTheFirstPaint)
{
    // Splitting at spaces breaks the path inside "My Data", as an unquoted command line would, so
    // the form has to put the pieces together again.
    form->openAtFirstPaint(QString(folder + "/orders.db").split(' '));
    form->show();
    // Opening waits for the first paint, so the event loop must run for a while before the table
    // is there.
    QTRY_VERIFY(form->table() != nullptr);
    EXPECT_EQ(form->windowTitle(), "Quillon - " + folder);
    EXPECT_EQ(form->databaseName(), folder);
    EXPECT_EQ(form->tableName(), "orders.db");
    EXPECT_EQ(form->statusText(1), "3 records");
    EXPECT_EQ(form->statusText(2), "orders.db");
    ASSERT_NE(child<QListWidget>("ListBox1")->currentItem(), nullptr);
    EXPECT_EQ(child<QListWidget>("ListBox1")->currentItem()->text().toLower(), "orders");
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(ViewerWindow, EachPageCountsWhatItShows)
{
    openOrders();
    // The two indexes are the primary key and ByName. The same status panel is rewritten on each
    // page change, while the label over the list keeps counting tables.
    showPage("TabSheet3");
    EXPECT_EQ(form->statusText(1), "2 indexes");
    showPage("TabSheet2");
    EXPECT_EQ(form->statusText(1), "4 fields");
    showPage("TabSheet1");
    EXPECT_EQ(form->statusText(1), "3 records");
    EXPECT_EQ(child<QLabel>("CountLbl")->text(), "2 tables");
}

TEST_F(ViewerWindow, F1OpensTheTopicOfWhatIsShown)
{
    QStringList opened;
    form->openHelp = [&](const QString& topic) { opened << topic; };
    // Pressed with no database open, this gives the "General" topic. The four presses after it
    // follow the page shown, and the Fields and Indexes pages share "Structure".
    QTest::keyClick(form.get(), Qt::Key_F1);
    openOrders();
    for (const char* page : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"}) {
        showPage(page);
        QTest::keyClick(form.get(), Qt::Key_F1);
    }
    EXPECT_EQ(opened, QStringList({"General", "Table", "Structure", "Structure", "Query"}));
}

TEST_F(ViewerWindow, SwitchedToUkrainianTheWindowRelabelsItselfAndItsCounts)
{
    openOrders();
    action("NUkr")->trigger();
    EXPECT_EQ(currentLanguage(), Language::Ukrainian);
    // The count is put into the new language at once, without a page change or a reopened table.
    EXPECT_EQ(form->statusText(1), "Записів 3");
    EXPECT_EQ(child<QLabel>("CountLbl")->text(), "Таблиць 2");
    EXPECT_EQ(form->windowTitle(), "Quillon - " + folder);
    EXPECT_EQ(child<QTabWidget>("PageControl1")->tabText(1), "Поля");
    EXPECT_EQ(child<QComboBox>("ComboBox1")->itemText(0), "<По замовчанню>");
    EXPECT_EQ(child<QComboBox>("ComboBox1")->itemText(1), "<Первинний ключ>");
    EXPECT_EQ(child<QTableWidget>("StringGrid1")->horizontalHeaderItem(0)->text(), "Назва поля");
    EXPECT_TRUE(action("NUkr")->isChecked());
    showPage("TabSheet3");
    EXPECT_EQ(form->statusText(1), "Індексів 2");
    // Switching back checks that the labels follow in both directions on the page already shown,
    // and leaves the global language English.
    action("NEng")->trigger();
    EXPECT_EQ(form->statusText(1), "2 indexes");
    EXPECT_EQ(child<QTabWidget>("PageControl1")->tabText(1), "Fields");
}

TEST_F(ViewerWindow, AFailedOpenKeepsTheListAndTheCaption)
{
    ASSERT_TRUE(form->OpeningBase(folder));
    const QString caption = form->windowTitle();
    const int tables = child<QListWidget>("ListBox1")->count();
    // The parent folder does not exist either, so the open must fail. The caption, the list and
    // the database name must still describe the database opened before.
    EXPECT_FALSE(form->OpeningBase(tmp.filePath("missing/none")));
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(child<QListWidget>("ListBox1")->count(), tables);
    EXPECT_EQ(form->databaseName(), folder);
    ASSERT_EQ(messages.messages().size(), 1);
    // Only the fixed beginning is compared, since the engine's own words follow it. Lines are
    // parted by a bare carriage return.
    EXPECT_TRUE(messages.messages().first().text.startsWith("Opening database failed.\rMessage:\r\""));
    EXPECT_EQ(messages.messages().first().icon, MessageIcon::Error);
    EXPECT_EQ(form->statusText(0), "");
}

TEST_F(ViewerWindow, AFailedTableOpenLeavesItClosedAndUnselected)
{
    ASSERT_TRUE(form->OpeningBase(folder));
    form->setTableName("nothing.db");
    EXPECT_FALSE(form->OpeningTable());
    EXPECT_EQ(form->table(), nullptr);
    // The list must not go on highlighting a table when none is open.
    EXPECT_EQ(child<QListWidget>("ListBox1")->currentItem(), nullptr);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().first().text.startsWith("Error occured while opening table.\rMessage:\r"));
}

TEST_F(ViewerWindow, TheFilterButtonIsOfferedForATextThatNamesAField)
{
    openOrders();
    auto* edit = child<QLineEdit>("Edit1");
    auto* button = child<QToolButton>("FilterBtn");
    QTest::keyClicks(edit, "zzz");
    EXPECT_FALSE(button->isEnabled());
    edit->clear();
    // The field is called Name, so the match ignores case. Only the third record has X as its
    // name, hence "1 record" once Return applies the filter.
    QTest::keyClicks(edit, "NAME = 'X'");
    EXPECT_TRUE(button->isEnabled());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(action("NFiltering")->isChecked());
    EXPECT_EQ(form->statusText(1), "1 record");
    // Typing again switches the filter off.
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_FALSE(button->isChecked());
    // The count returns to three because editing the text removes the filter itself, not just the
    // button's checked state.
    EXPECT_EQ(form->statusText(1), "3 records");
}

TEST_F(ViewerWindow, NumericFieldsOperationsSumsAndAveragesTheRecordsShownUntilTheFilterChanges)
{
    openOrders();
    ASSERT_TRUE(action("NNumericFields")->isEnabled());
    auto* dialog = form->findChild<TFieldOpForm*>();
    ASSERT_NE(dialog, nullptr);
    QStringList offered;
    // The dialog is modal: it is worked from inside its own loop, as a user would.
    const auto sumAmount = [&] {
        // Triggering the action blocks in the dialog's loop until it closes, so the work is queued
        // beforehand. The zero timer fires inside that loop, and the close at its end lets the
        // trigger return.
        QTimer::singleShot(0, dialog, [&] {
            for (const char* name : {"ComboBox1", "ComboBox2"}) {
                auto* list = dialog->findChild<QComboBox*>(name);
                // Emptied for each combo box, so what remains after the run is the second box's
                // list alone.
                offered = QStringList();
                for (int i = 0; i < list->count(); ++i)
                    offered << list->itemText(i);
                list->setCurrentIndex(list->findText("Amount"));
                // QComboBox emits activated only for a choice made by the user; setting the index
                // from code does not, so the signal is sent by hand.
                emit list->activated(list->currentIndex());
            }
            dialog->close();
        });
        action("NNumericFields")->trigger();
    };
    sumAmount();
    // The two text fields are left out; only the LongInt and the Money field can be summed.
    EXPECT_EQ(offered, QStringList({"Code", "Amount"}));
    EXPECT_EQ(dialog->sumText(), "=63.0000");
    EXPECT_EQ(dialog->averageText(), "=21.00000000");
    // Summing has to visit the records shown, yet the table must still stand on the first one
    // afterwards.
    EXPECT_EQ(form->table()->field("Code").asInteger(), 1);

    QTest::keyClicks(child<QLineEdit>("Edit1"), "NAME = 'X'");
    QTest::keyClick(child<QLineEdit>("Edit1"), Qt::Key_Return);
    // Figures taken over three records would be wrong for the filtered one, so a new filter blanks
    // them until they are asked for again. Then the third record alone gives 31.5 for both.
    EXPECT_EQ(dialog->sumText(), "");
    EXPECT_EQ(dialog->averageText(), "");
    sumAmount();
    EXPECT_EQ(dialog->sumText(), "=31.5000");
    EXPECT_EQ(dialog->averageText(), "=31.50000000");
}

TEST_F(ViewerWindow, TheFieldsPageCutsLongNamesAndMarksIndexedFields)
{
    openOrders();
    EXPECT_EQ(cell("StringGrid1", 0, 0), "Code");
    // Column 4 marks a field that belongs to some index: Code through the primary key, Name and
    // the long name through ByName. Amount belongs to none and stays blank.
    EXPECT_EQ(cell("StringGrid1", 0, 4), "+");
    EXPECT_EQ(cell("StringGrid1", 1, 0), "Name");
    EXPECT_EQ(cell("StringGrid1", 1, 3), "20");
    EXPECT_EQ(cell("StringGrid1", 1, 4), "+");
    EXPECT_EQ(cell("StringGrid1", 2, 0), "CustomerReference...");
    EXPECT_EQ(cell("StringGrid1", 2, 4), "+");
    EXPECT_EQ(cell("StringGrid1", 3, 0), "Amount");
    EXPECT_EQ(cell("StringGrid1", 3, 4), "");
    EXPECT_TRUE(child<QWidget>("TabSheet2")->isEnabled());
}

TEST_F(ViewerWindow, TheIndexSelectorOffersTheDefaultOrderAndEachIndex)
{
    openOrders();
    auto* selector = child<QComboBox>("ComboBox1");
    QStringList items;
    for (int i = 0; i < selector->count(); ++i)
        items << selector->itemText(i);
    EXPECT_EQ(items, (QStringList{"<Default>", "<Primary Key>", "ByName"}));
    selector->setCurrentIndex(2);
    // Sent by hand because setting the index from code does not raise the signal of a user's
    // choice.
    emit selector->activated(2);
    EXPECT_EQ(form->table()->indexName(), "ByName");
    selector->setCurrentIndex(1);
    emit selector->activated(1);
    // The primary key has no name of its own here: choosing it after ByName leaves the index name
    // empty.
    EXPECT_EQ(form->table()->indexName(), "");
}

TEST_F(ViewerWindow, ANarrowTableBringsTheWindowDownToItsSmallestWidth)
{
    // Starting well above the minimum proves that opening the table shrinks the window, from 900
    // down to 585.
    form->resize(900, 500);
    ASSERT_TRUE(form->OpeningBase(folder));
    form->setTableName("narrow.db");
    ASSERT_TRUE(form->OpeningTable());
    EXPECT_EQ(form->width(), form->minimumWidth());
    EXPECT_EQ(form->minimumWidth(), 585);
}

TEST_F(ViewerWindow, StartTransactionAndRollbackLeaveTheTableAsItWas)
{
    openOrders();
    EXPECT_TRUE(action("NStartTransaction")->isEnabled());
    EXPECT_FALSE(action("NCommit")->isEnabled());
    action("NStartTransaction")->trigger();
    EXPECT_FALSE(action("NStartTransaction")->isEnabled());
    EXPECT_TRUE(action("NRollback")->isEnabled());
    // The button stays pressed for as long as a transaction runs, and is released by the rollback
    // further down.
    EXPECT_TRUE(child<QToolButton>("CommitBtn")->isChecked());

    viewer::ViewerTable* table = form->table();
    table->first();
    table->edit();
    table->field("Name").setValue(QStringLiteral("Changed"));
    // The change is posted before the rollback, so it is the transaction that undoes it and not a
    // cancelled edit.
    table->post();
    action("NRollback")->trigger();

    EXPECT_TRUE(action("NStartTransaction")->isEnabled());
    EXPECT_FALSE(child<QToolButton>("CommitBtn")->isChecked());
    // The table is asked of the form again instead of going through the pointer taken before the
    // rollback.
    ASSERT_NE(form->table(), nullptr);
    form->table()->first();
    EXPECT_EQ(form->table()->field("Name").asString(), "Alpha");
    EXPECT_EQ(cell("StringGrid1", 1, 0), "Name");
}

TEST_F(ViewerWindow, APostThatFailsSaysSoAndKeepsTheRecordInEditing)
{
    openOrders();
    viewer::ViewerTable* table = form->table();
    table->append();
    // Code 1 is already taken by the first record, so the primary key refuses the post.
    table->field("Code").setValue(1);
    // The window reports the failure itself and the call then ends in Abort, so exactly one
    // message is expected. The record stays in editing for the user to correct or cancel.
    EXPECT_THROW(table->post(), engine::Abort);
    EXPECT_TRUE(table->isEditing());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().first().text.startsWith("Post error.\rMessage:\r\""));
    // Drops the refused record, so that no edit is pending when the window is torn down.
    table->cancel();
}

TEST_F(ViewerWindow, KeyboardEditAndMultiSelectingAreOneSwitchWithTheirMenuItems)
{
    openOrders();
    auto* grid = child<DataGrid>("DBGrid1");
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The first switch is worked from the button and the second from the menu, which covers the
    // link between button and menu item in both directions.
    child<QToolButton>("ROBtn")->click();
    EXPECT_TRUE(action("NKeyboardEdit")->isChecked());
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    action("NMultiSelecting")->trigger();
    EXPECT_TRUE(child<QToolButton>("MultiBtn")->isChecked());
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(ViewerWindow, OpeningAnotherDatabaseHandsTheOneShownToTheRecentList)
{
    QStringList seen;
    form->recentDatabase = [&](const QString& previous, const QString& opened) { seen << previous + "|" + opened; };
    const QString other = tmp.path() + "/Other";
    // An empty folder is enough: it opens as a database with no tables.
    QDir().mkpath(other);
    ASSERT_TRUE(form->OpeningBase(folder));
    ASSERT_TRUE(form->OpeningBase(other));
    // Each entry is the database left and the one opened. The first opening has nothing to leave,
    // so its left half is empty.
    EXPECT_EQ(seen, (QStringList{"|" + folder, folder + "|" + other}));
    EXPECT_EQ(form->windowTitle(), "Quillon - " + other);
}

TEST_F(ViewerWindow, TheAliasDialogLeavesOutOnlyThisRunsAccessAliases)
{
    // This name has the form of the window's own temporary aliases but was not made by this
    // window, so it must be listed and must outlive it.
    session->setAlias("TempQLNAccessAlias7", {"PATH=" + folder}, false);
    session->setAlias("orders", {"PATH=" + folder}, false);
    // Makes an alias for the Access file and returns its name. This is the alias the dialog hides
    // and the window removes when closed.
    const QString ours = form->MSAccessSearch(tmp.filePath("shop.mdb"));
    EXPECT_EQ(ours, "TempQLNAccessAlias1");
    auto* dialog = child<TOpenAForm>("OpenAForm");
    dialog->fillAliases();
    dialog->show();
    QStringList listed;
    auto* aliases = child<QListWidget>("AliasList");
    for (int row = 0; row < aliases->count(); ++row)
        listed << aliases->item(row)->text();
    EXPECT_EQ(listed, (QStringList{"TempQLNAccessAlias7", "orders"}));
    // Nothing is selected after filling the list, so there is nothing to open yet; choosing a row
    // enables the button and shows the alias's parameters.
    EXPECT_FALSE(child<QPushButton>("OpenBtn")->isEnabled());
    aliases->setCurrentRow(0);
    EXPECT_TRUE(child<QPushButton>("OpenBtn")->isEnabled());
    EXPECT_EQ(child<QListWidget>("ParamList")->item(0)->text(), "PATH=" + folder);
    dialog->reject();
    form->close();
    // Closing clears up only what this run created: alias 1 goes, while alias 7 stays although it
    // is named alike.
    EXPECT_FALSE(session->aliasExists(ours));
    EXPECT_TRUE(session->aliasExists("TempQLNAccessAlias7"));
}

TEST_F(ViewerWindow, CloseAllEmptiesTheWindowAndRemembersTheDatabase)
{
    QStringList seen;
    openOrders();
    // Hooked up only after the tables are open, so the opening is not recorded and the single
    // entry comes from Close All, with nothing after the bar.
    form->recentDatabase = [&](const QString& previous, const QString& opened) { seen << previous + "|" + opened; };
    action("NCloseAll")->trigger();
    EXPECT_EQ(form->windowTitle(), "Quillon");
    EXPECT_EQ(child<QListWidget>("ListBox1")->count(), 0);
    EXPECT_EQ(form->table(), nullptr);
    EXPECT_FALSE(action("NStartTransaction")->isEnabled());
    EXPECT_FALSE(child<QWidget>("TabSheet2")->isEnabled());
    EXPECT_EQ(seen, QStringList{folder + "|"});
}

// pumbrel's shared database: the users' passwords never show, and the first write asks ADMIN's.
class SharedDatabaseWindow : public ViewerWindow {
protected:
    void SetUp() override
    {
        // The window is made first and the shared database after it, in a folder of its own; the
        // window sees it only once openUsers opens it.
        ViewerWindow::SetUp();
        shared = tmp.path() + "/db";
        QDir().mkpath(shared);
        auto db = engine::Database::openFolder(shared);
        db->createTable({"usuarios",
                         {{"Codigo", engine::FieldKind::LongInt, 0},
                          {"Usuario", engine::FieldKind::Alpha, 20},
                          {"Clave", engine::FieldKind::Alpha, 120}},
                         {"Codigo"},
                         {}});
        engine::Table users(*db, "usuarios");
        users.open();
        // One password is stored hashed and the other as plain text, so the masking is tested on
        // both. The write tests answer the prompt with "secret", the text hashed here.
        const std::tuple<int, QString, QString> rows[] = {{1, "ADMIN", hashPassword("secret")}, {2, "PEPE", "plain"}};
        for (const auto& [code, name, password] : rows) {
            users.append();
            users.field("Codigo").setValue(code);
            users.field("Usuario").setValue(name);
            users.field("Clave").setValue(password);
            users.post();
        }
    }
    void openUsers()
    {
        ASSERT_TRUE(form->OpeningBase(shared));
        // Given without the .db ending used for the orders table; the window takes both forms.
        form->setTableName("usuarios");
        ASSERT_TRUE(form->OpeningTable());
    }
    QString gridText(int row, int column)
    {
        auto* grid = child<DataGrid>("DBGrid1");
        // Reads the model's display role, the text the grid paints, rather than the value stored
        // in the table.
        return grid->model()->index(row, column).data().toString();
    }
    QString shared;
};

TEST_F(SharedDatabaseWindow, TheGridShowsTheUsersPasswordsMasked)
{
    openUsers();
    EXPECT_EQ(gridText(0, 1), "ADMIN");
    // The hash and the five-letter plain password both show as the same eight asterisks, so the
    // mask does not tell their length.
    EXPECT_EQ(gridText(0, 2), "********");
    EXPECT_EQ(gridText(1, 2), "********");
}

TEST_F(SharedDatabaseWindow, AnExportedResultWritesThePasswordsMasked)
{
    openUsers();
    child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet4"));
    // The first pass exports a read-only result and the second an editable one, as the action is
    // triggered only then. Both kinds must mask the password.
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "editable result" : "read-only result");
        if (live)
            action("NLiveQueries")->trigger();
        child<QPlainTextEdit>("Memo1")->setPlainText("SELECT Codigo, Usuario, Clave FROM usuarios");
        action("NExecute")->trigger();
        // Refresh is enabled for the editable result alone, which confirms that the pass really
        // has the kind it means to test.
        ASSERT_EQ(action("NRefreshQ")->isEnabled(), live);
        const QString file = tmp.filePath(live ? "live.db" : "fixed.db");
        ModalScript script;
        // The step is set up before the export is triggered, because the save dialog is modal and
        // holds up the trigger until it is answered.
        script.then([&](QWidget* modal) { saveAs(saveDialog(modal), 1, file); });
        script.start();
        action("NExport")->trigger();
        EXPECT_TRUE(script.done());
        // The file is read back from disk, so the check covers what was written and not what the
        // page shows.
        const ParadoxDump written = dumpParadox(file);
        ASSERT_TRUE(written.opened) << shownTexts().join('|').toStdString();
        ASSERT_EQ(written.fieldNames, QStringList({"Codigo", "Usuario", "Clave"}));
        ASSERT_EQ(written.records.size(), 2u);
        for (const auto& record : written.records)
            EXPECT_EQ(record[2].toByteArray(), "********") << record[1].toByteArray().toStdString();
    }
    // Exporting only reads the users table, so ADMIN's password must not be asked for.
    EXPECT_TRUE(messages.prompts().isEmpty()) << "nothing written to the users table";
}

TEST_F(SharedDatabaseWindow, TheFirstWriteAsksAdminsPasswordOnce)
{
    openUsers();
    // The answer has to be waiting before edit(), which shows the prompt within the call itself.
    messages.queuePromptAnswer({true, "secret"});
    viewer::ViewerTable* table = form->table();
    table->first();
    table->edit();
    ASSERT_EQ(messages.prompts().size(), 1);
    EXPECT_EQ(messages.prompts().first().label, "Password of the user ADMIN:");
    EXPECT_EQ(messages.prompts().first().caption, "Quillon");
    EXPECT_TRUE(messages.prompts().first().password);
    table->field("Usuario").setValue(QStringLiteral("ADMIN"));
    table->post();
    // A second edit of the same open database must not prompt again; the count of one is checked
    // after it.
    table->edit();
    table->cancel();
    EXPECT_EQ(messages.prompts().size(), 1);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(SharedDatabaseWindow, ARefusedPasswordLeavesTheDatabaseReadOnly)
{
    openUsers();
    messages.queuePromptAnswer({true, "wrong"});
    viewer::ViewerTable* table = form->table();
    tableButton("edit")->click();
    EXPECT_FALSE(table->isEditing());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().first().text.startsWith("Edit error.\rMessage:\r\""));
    // After the refusal the navigator no longer offers changes at all, inserting included, though
    // only an edit was tried.
    EXPECT_FALSE(tableButton("edit")->isEnabled());
    EXPECT_FALSE(tableButton("insert")->isEnabled());
}

// However the edit starts, a refused password is told in the window's own form, once.
TEST_F(SharedDatabaseWindow, ARefusedEditIsToldAlikeFromTheNavigatorAndTheGrid)
{
    // Each way starts an edit by a different path: two navigator buttons, a value set through the
    // grid's model, and a row appended to it.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"navigator edit", [this] { tableButton("edit")->click(); }},
        {"navigator insert", [this] { tableButton("insert")->click(); }},
        {"typing into the grid",
         [this] {
             TableModel* model = child<DataGrid>("DBGrid1")->tableModel();
             model->setData(model->index(1, 1), QStringLiteral("PABLO"), Qt::EditRole);
         }},
        {"a new row in the grid",
         [this] { child<DataGrid>("DBGrid1")->tableModel()->appendRow(); }},
    };
    for (const auto& [way, start] : ways) {
        SCOPED_TRACE(way);
        // A refusal leaves the database read-only, so it is opened anew for each way; otherwise
        // the later ways would not start from the same state.
        openUsers();
        // Turns keyboard editing on, so that the grid is open to typing when its turn comes.
        child<QToolButton>("ROBtn")->setChecked(true);
        // Messages pile up over the loop, so each way is measured from its own start: exactly one
        // more means it was told once.
        const qsizetype before = messages.messages().size();
        messages.queuePromptAnswer({true, "wrong"});
        start();
        EXPECT_FALSE(form->table()->isEditing());
        ASSERT_EQ(messages.messages().size(), before + 1);
        EXPECT_TRUE(messages.messages().last().text.startsWith("Edit error.\rMessage:\r\""))
            << messages.messages().last().text.toStdString();
        // Clears whatever the refused attempt may have left, before the next way opens the table
        // again.
        form->table()->cancel();
    }
}

} // namespace
