// The Data and Search commands on the Queries page, offscreen: with a result shown they act on it
// (clipboard, export, find), without one they are disabled there, and the Table page gets them back.

#include "engine/cursor.h"
#include "engine/session.h"
#include "engine/table.h"
#include "modal_script.h"
#include "paradox_reader.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "viewer/paradox_format.h"
#include "viewer/ui/field_op_form.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/record_navigator.h"
#include "viewer/ui/tsearch_form.h"
#include "viewer_window_test.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

namespace {

// The names serve both to read the real states and to build the expected ones, so a command added
// here is checked in both.
const char* const kDataCommands[] = {"NFind", "NAgain", "NExport", "NDOSWin", "NPrintGrid", "NCopyGrid"};
const char* const kDataButtons[] = {"ExportBtn", "ClipBtn", "PrintBtn"};

// Answers the Find dialog: every field, from `scope`, for `text`.
void findInAllFields(QWidget* modal, const QString& text, const char* scope = "EntireScope")
{
    // Meant to run inside a ModalScript step, while the dialog is open. Return in the text box
    // starts the search, as a user would do it.
    auto* search = qobject_cast<TSearchForm*>(modal);
    ASSERT_NE(search, nullptr);
    search->findChild<QRadioButton*>("AllFields")->setChecked(true);
    search->findChild<QRadioButton*>(scope)->setChecked(true);
    auto* edit = search->findChild<QComboBox*>("ListCombo");
    edit->setEditText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Runs the form on real Paradox files, so tests can read back with dumpParadox what the engine has
// written to disk, independently of the form. Each test gets its own folder, session and form,
// with orders.db open and the Queries page in front.
class QueryCommands : public ViewerWindowTest {
protected:
    void SetUp() override
    {
        ViewerWindowTest::SetUp();
        QDir().mkpath(tmp.filePath("data"));
        QDir().mkpath(tmp.filePath("out"));
        // Three records with Id as first field and a .PX file, the primary index of a Paradox
        // table. City is the column many statements leave out, which lets a test tell the fields
        // of a result from those of its table.
        viewer::writeParadoxTable(tmp.filePath("data/orders.db"), {}, tmp.filePath("data/orders.PX"),
                                  {{"Id", pxfLong, 4, 0}, {"Name", pxfAlpha, 20, 0}, {"City", pxfAlpha, 12, 0}}, 1, 1251,
                                  {{qlonglong(1), QString("Olena"), QString("Kyiv")},
                                   {qlonglong(2), QString("Ana"), QString("Lviv")},
                                   {qlonglong(3), QString("Bea"), QString("Odesa")}});
        // The session comes before the form, which is built on it.
        session = std::make_unique<engine::Session>(tmp.filePath("motor.ini"));
        form = std::make_unique<TForm1>(*session, ViewerSettings{});
        ASSERT_TRUE(form->OpeningBase(tmp.filePath("data")));
        form->setTableName("orders.db");
        ASSERT_TRUE(form->OpeningTable());
        toPage("TabSheet4");
    }
    void TearDown() override
    {
        // The form goes first because it works on the session; both are gone before the base class
        // tears down.
        form.reset();
        session.reset();
        ViewerWindowTest::TearDown();
    }

    // Gives null for an unknown name, so a misspelt command crashes the test instead of passing
    // unnoticed.
    QAction* action(const char* name) { return form->findChild<QAction*>(QString::fromLatin1(name)); }
    void toPage(const char* page)
    {
        form->findChild<QTabWidget*>("PageControl1")->setCurrentWidget(form->findChild<QWidget*>(page));
    }
    void execute(const QString& sql)
    {
        form->findChild<QPlainTextEdit*>("Memo1")->setPlainText(sql);
        action("NExecute")->trigger();
    }
    // Runs a command that opens dialogs. The steps must be queued with script.then() beforehand,
    // since the command does not come back until its dialog is answered; done() then checks that
    // no step was left unplayed.
    void run(const char* command)
    {
        script.start();
        action(command)->trigger();
        EXPECT_TRUE(script.done());
    }
    // "name=on" for each data command and button.
    QStringList commandStates()
    {
        QStringList states;
        // The flag is written as 1 or 0, giving for example "NFind=1", so a failed comparison
        // names the command that differs.
        for (const char* name : kDataCommands)
            states << QStringLiteral("%1=%2").arg(name).arg(action(name)->isEnabled());
        for (const char* name : kDataButtons)
            states << QStringLiteral("%1=%2").arg(name).arg(form->findChild<QToolButton*>(name)->isEnabled());
        return states;
    }
    // Must build its list in the same order and format as commandStates(), because the two are
    // compared as whole lists.
    static QStringList allStates(bool enabled)
    {
        QStringList states;
        for (const char* name : kDataCommands)
            states << QStringLiteral("%1=%2").arg(name).arg(enabled);
        for (const char* name : kDataButtons)
            states << QStringLiteral("%1=%2").arg(name).arg(enabled);
        return states;
    }

    TempFolder tmp;
    ScriptedMessages messages;
    std::unique_ptr<engine::Session> session;
    std::unique_ptr<TForm1> form;
    ModalScript script;
};

TEST_F(QueryCommands, AShownResultIsWhatTheDataCommandsActOnAndClosingItDisablesThemThere)
{
    EXPECT_EQ(commandStates(), allStates(false)) << "the Queries page without a result";
    execute("SELECT Id, Name FROM orders WHERE Id > 1");
    ASSERT_TRUE(messages.textos().isEmpty()) << messages.textos().join('|').toStdString();
    EXPECT_EQ(commandStates(), allStates(true));

    QGuiApplication::clipboard()->clear();
    action("NCopyGrid")->trigger();
    // A tab follows every cell, the last one too, and a line end every row. Id > 1 leaves records
    // 2 and 3 under the header.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Id\tName\t\n2\tAna\t\n3\tBea\t\n"));

    QString proposed;
    script.then([&](QWidget* modal) {
        proposed = typedName(saveDialog(modal));
        saveAs(saveDialog(modal), 1, tmp.filePath("out/result.db"));
    });
    run("NExport");
    // A result has no file name of its own, so the dialog proposes Query1 and not the name of the
    // table.
    EXPECT_EQ(proposed, "Query1");
    EXPECT_EQ(messages.textos(), QStringList{"Table \"result.db\" created."}) << messages.textos().join("|").toStdString();
    const ParadoxDump written = dumpParadox(tmp.filePath("out/result.db"));
    ASSERT_TRUE(written.opened);
    EXPECT_EQ(written.fieldNames, QStringList({"Id", "Name"}));
    ASSERT_EQ(written.records.size(), 2u);
    EXPECT_EQ(written.records[0][0].toInt(), 2);
    EXPECT_EQ(written.records[1][1].toByteArray(), "Bea");

    script.then([](QWidget* modal) {
        auto* search = qobject_cast<TSearchForm*>(modal);
        ASSERT_NE(search, nullptr);
        auto* text = search->findChild<QComboBox*>("ListCombo");
        text->setEditText("Bea");
        QTest::keyClick(text, Qt::Key_Return);
    });
    run("NFind");
    // The find moves only the cursor of the result, to Bea; the table behind the other page has
    // its own position.
    EXPECT_EQ(form->activeDataset()->field("Id").asInteger(), 3);
    EXPECT_EQ(form->table()->field("Id").asInteger(), 1) << "the table stays where it was";

    // Another page acts on the table, and coming back on the result again.
    toPage("TabSheet1");
    EXPECT_EQ(commandStates(), allStates(true));
    toPage("TabSheet4");
    EXPECT_EQ(commandStates(), allStates(true));

    action("NCloseQ")->trigger();
    EXPECT_EQ(commandStates(), allStates(false));
    EXPECT_EQ(form->activeDataset(), nullptr);
    toPage("TabSheet1");
    EXPECT_EQ(commandStates(), allStates(true));
}

TEST_F(QueryCommands, CopyDataGridFollowsTheExportItemsInTheDataMenu)
{
    QStringList order;
    // Reaches the menu through the first object the action is attached to. With none attached the
    // list stays empty and the first assertion below fails.
    for (QAction* item : action("NExport")->associatedObjects().isEmpty()
                             ? QList<QAction*>{}
                             : qobject_cast<QMenu*>(action("NExport")->associatedObjects().first())->actions())
        if (!item->objectName().isEmpty())
            order << item->objectName();
    const auto at = [&order](const char* name) { return order.indexOf(QString::fromLatin1(name)); };
    // A missing name gives -1. Ruling that out for the first item is enough: a later one that is
    // missing then fails its comparison.
    ASSERT_GE(at("NPrintGrid"), 0);
    EXPECT_LT(at("NPrintGrid"), at("NExport"));
    EXPECT_LT(at("NExport"), at("NDOSWin"));
    EXPECT_EQ(at("NCopyGrid"), at("NDOSWin") + 1);
}

} // namespace

// Adds the navigator of the result grid to the fixture. These tests switch on NLiveQueries, under
// which a suitable result can be edited and its changes reach the table's file.
class LiveQueries : public QueryCommands {
protected:
    RecordNavigator* navigator() { return form->findChild<RecordNavigator*>("DBNavigator2"); }
    // Clicks the real button, and a click on a disabled one does nothing, so tests check that Edit
    // is enabled before relying on it.
    void press(RecordNavigator::Button button) { navigator()->button(button)->click(); }
};

TEST_F(LiveQueries, AOneTableResultKeepingItsKeyWritesItsEditsToTheFile)
{
    // Switched on before the statement runs, since the kind of result is settled on execution.
    action("NLiveQueries")->trigger();
    execute("SELECT Name, Id FROM orders WHERE Id > 1");
    ASSERT_TRUE(messages.textos().isEmpty()) << messages.textos().join('|').toStdString();
    // Refresh is enabled only for an editable result, so these tests use it as the sign that they
    // got one.
    EXPECT_TRUE(action("NRefreshQ")->isEnabled());
    engine::Cursor* result = form->activeDataset();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->recordCount(), 2) << "the records the statement left out stay out";
    // The cursor keeps the field order of the table, Id before Name, although the statement asks
    // for Name first. Only the columns shown follow the statement.
    EXPECT_EQ(result->fieldNames().mid(0, 2), QStringList({"Id", "Name"}));
    ASSERT_TRUE(result->locate("Id", 3));
    ASSERT_TRUE(navigator()->button(RecordNavigator::Edit)->isEnabled());
    press(RecordNavigator::Edit);
    result->field("Name").setValue(QStringLiteral("Zoe"));
    press(RecordNavigator::Post);
    EXPECT_TRUE(messages.textos().isEmpty()) << messages.textos().join('|').toStdString();

    // Read straight from the file, so the edit must have been written by Post and not just be held
    // in memory.
    const ParadoxDump file = dumpParadox(tmp.filePath("data/orders.db"));
    ASSERT_EQ(file.records.size(), 3u);
    // Records and fields are in table order here: index 2 is Id 3 and index 1 is Name.
    EXPECT_EQ(file.records[2][1].toByteArray(), "Zoe");
    EXPECT_EQ(file.records[0][1].toByteArray(), "Olena");
    form->table()->refresh();
    ASSERT_TRUE(form->table()->locate("Id", 3));
    EXPECT_EQ(form->table()->field("Name").asString(), "Zoe");

    // The first record is Id 2, not 1: the condition still holds after an edit.
    press(RecordNavigator::First);
    EXPECT_EQ(result->field("Id").asInteger(), 2);
    // Delete asks for confirmation, so the answer has to be waiting before the button is pressed.
    messages.service.queueAnswer(MessageButton::Yes);
    press(RecordNavigator::Delete);
    EXPECT_EQ(dumpParadox(tmp.filePath("data/orders.db")).records.size(), 2u);

    action("NCloseQ")->trigger();
    EXPECT_FALSE(action("NRefreshQ")->isEnabled());
}

TEST_F(LiveQueries, OtherResultsStayReadOnly)
{
    // Off comes first because the form starts that way; the one trigger in the second round then
    // leaves the option on for all its statements.
    for (const bool live : {false, true}) {
        if (live)
            action("NLiveQueries")->trigger();
        // The first lacks the key, the second computes a column and the third drops duplicates, so
        // none can be edited. The last one qualifies and is read-only only while the option is
        // off.
        for (const char* sql : {"SELECT Name FROM orders", "SELECT Id, Name || '!' FROM orders",
                                "SELECT DISTINCT Id, Name FROM orders", "SELECT Id, Name FROM orders"}) {
            if (live && QString(sql) == "SELECT Id, Name FROM orders")
                continue;
            execute(sql);
            // Makes sure a result is there, as without one the buttons below could be disabled for
            // that reason alone.
            ASSERT_NE(form->activeDataset(), nullptr) << sql;
            EXPECT_FALSE(navigator()->button(RecordNavigator::Edit)->isEnabled()) << sql << live;
            EXPECT_FALSE(action("NRefreshQ")->isEnabled()) << sql << live;
        }
    }
    EXPECT_TRUE(messages.textos().isEmpty()) << messages.textos().join('|').toStdString();
}

TEST_F(LiveQueries, ExportWritesTheColumnsOfTheResultAsAReadOnlyResultWouldInTheTypesOfItsTable)
{
    const QString sql = "SELECT Name AS Who, Id FROM orders WHERE Id > 1";
    // Queues the answer to the save dialog and plays it at once, so each call makes one file.
    const auto exportTo = [&](const QString& file) {
        script.then([file](QWidget* modal) { saveAs(saveDialog(modal), 1, file); });
        run("NExport");
    };
    // The same statement is exported twice, first as a read-only result and then as an editable
    // one; the first file is the measure for the second.
    execute(sql);
    exportTo(tmp.filePath("out/fixed.db"));
    action("NLiveQueries")->trigger();
    execute(sql);
    ASSERT_TRUE(action("NRefreshQ")->isEnabled()) << "an editable result";
    exportTo(tmp.filePath("out/live.db"));
    EXPECT_EQ(messages.textos(), QStringList({"Table \"fixed.db\" created.", "Table \"live.db\" created."}))
        << messages.textos().join("|").toStdString();

    const ParadoxDump fixed = dumpParadox(tmp.filePath("out/fixed.db"));
    const ParadoxDump live = dumpParadox(tmp.filePath("out/live.db"));
    ASSERT_TRUE(fixed.opened);
    ASSERT_TRUE(live.opened);
    // The alias and the order of the statement count here, not the Name and Id order of the table
    // that an editable result works on.
    EXPECT_EQ(live.fieldNames, QStringList({"Who", "Id"}));
    EXPECT_EQ(live.fieldNames, fixed.fieldNames);
    EXPECT_EQ(live.records, fixed.records);
    ASSERT_EQ(live.records.size(), 2u);
    EXPECT_EQ(live.records[1][0].toByteArray(), "Bea");
    // Written as type:size. Who keeps the 20 characters declared for Name instead of a size taken
    // from its longest value.
    EXPECT_EQ(live.fieldTypes, QStringList({QStringLiteral("%1:20").arg(pxfAlpha), QStringLiteral("%1:4").arg(pxfLong)}))
        << "the fields as the table declares them";
}

TEST_F(LiveQueries, FindSearchesAndOffersOnlyTheColumnsOfTheResult)
{
    action("NLiveQueries")->trigger();
    execute("SELECT Name AS Who, Id FROM orders");
    ASSERT_TRUE(action("NRefreshQ")->isEnabled()) << "an editable result";
    struct Case {
        const char* text;
        const char* field; // nullptr: all fields
        int foundId;       // 0: not found
    };
    // Each case starts a new search over the entire scope, so none depends on where the one before
    // it stopped.
    const Case cases[] = {
        {"Lviv", nullptr, 0}, // only in City, which the result does not show
        {"Bea", nullptr, 3},
        {"2", nullptr, 2},
        {"Ana", "Who", 2},
        {"3", "Id", 3},
    };
    for (const Case& c : cases) {
        QStringList offered;
        script.then([&](QWidget* modal) {
            auto* search = qobject_cast<TSearchForm*>(modal);
            ASSERT_NE(search, nullptr);
            auto* fields = search->findChild<QComboBox*>("FieldList");
            for (int i = 0; i < fields->count(); ++i)
                offered << fields->itemText(i);
            search->findChild<QRadioButton*>(c.field ? "SelectedField" : "AllFields")->setChecked(true);
            // The dialog has to be closed on this path too, or NFind would keep waiting; the
            // checks after the run then report the case.
            if (c.field && fields->findText(c.field) < 0) {
                search->reject(); // the field is not offered
                return;
            }
            if (c.field)
                fields->setCurrentIndex(fields->findText(c.field));
            search->findChild<QRadioButton*>("EntireScope")->setChecked(true);
            auto* text = search->findChild<QComboBox*>("ListCombo");
            text->setEditText(c.text);
            QTest::keyClick(text, Qt::Key_Return);
        });
        // Messages pile up over the cases, so only those after this mark belong to the current
        // search.
        const qsizetype told = messages.textos().size();
        run("NFind");
        // City is a field of the cursor but not a column of the result, so it must not be offered,
        // and Name appears under its alias.
        EXPECT_EQ(offered, QStringList({"Who", "Id"})) << c.text;
        if (c.foundId == 0) {
            EXPECT_EQ(messages.textos().mid(told), QStringList{QStringLiteral("String \"%1\" not found.").arg(c.text)}) << c.text;
            continue;
        }
        EXPECT_TRUE(messages.textos().mid(told).isEmpty()) << c.text << messages.textos().join("|").toStdString();
        EXPECT_EQ(form->activeDataset()->field("Id").asInteger(), c.foundId) << c.text;
    }

    // Search Again goes on in the shown columns, in their order.
    script.then([](QWidget* modal) { findInAllFields(modal, "a"); });
    run("NFind");
    // Gives the record and the column of the hit, so "2@0" is Id 2 in the first column, Who.
    const auto hit = [this] {
        auto* grid = form->findChild<QTableView*>("DBGrid2");
        return QStringLiteral("%1@%2").arg(form->activeDataset()->field("Id").asInteger()).arg(grid->currentIndex().column());
    };
    EXPECT_EQ(hit(), "1@0") << "Olena";
    QStringList again;
    for (int i = 0; i < 3; ++i) {
        action("NAgain")->trigger();
        again << hit();
    }
    // Ana counts twice because each "a" in a cell is a hit of its own, whatever its case. Odesa
    // has one as well, but it stands in City, which is not shown.
    EXPECT_EQ(again, QStringList({"2@0", "2@0", "3@0"})) << "Ana twice, then Bea; never Lviv or Kyiv";
}

TEST_F(LiveQueries, TheSumDialogAddsUpTheShownColumnsOfTheResultAsEditedSinceItOpened)
{
    action("NLiveQueries")->trigger();
    execute("SELECT Id AS Number, Name FROM orders WHERE Id > 1");
    ASSERT_TRUE(action("NRefreshQ")->isEnabled()) << "an editable result";
    // The dialog belongs to the form and exists before it is opened, so the same object is used
    // and read again after each closing.
    auto* dialog = form->findChild<TFieldOpForm*>();
    ASSERT_NE(dialog, nullptr);
    QStringList offered;
    const auto sumNumber = [&] {
        // Set up before the command is triggered: it fires once the dialog's event loop runs,
        // makes the choices and closes it.
        QTimer::singleShot(0, dialog, [&] {
            for (const char* name : {"ComboBox3", "ComboBox4"}) {
                auto* list = dialog->findChild<QComboBox*>(name);
                // Started afresh for each box, so the list checked afterwards is that of
                // ComboBox4.
                offered = QStringList();
                for (int i = 0; i < list->count(); ++i)
                    offered << list->itemText(i);
                list->setCurrentIndex(list->findText("Number"));
                // Setting the index by code does not emit activated(), which Qt keeps for choices
                // by the user, so the test emits it.
                emit list->activated(list->currentIndex());
            }
            dialog->close();
        });
        action("NNumericFields")->trigger();
    };
    sumNumber();
    EXPECT_EQ(offered, QStringList{"Number"});
    // Records 2 and 3 are in the result: 2 + 3 = 5, shown with four decimals.
    EXPECT_EQ(dialog->sumText(), "=5.0000");

    engine::Cursor* result = form->activeDataset();
    ASSERT_TRUE(result->locate("Id", 3));
    press(RecordNavigator::Edit);
    // Changes the key itself, through the table's field name Id and not the alias Number. The next
    // sum must read the records again to arrive at 9.
    result->field("Id").setValue(7);
    press(RecordNavigator::Post);
    ASSERT_TRUE(messages.textos().isEmpty()) << messages.textos().join('|').toStdString();
    sumNumber();
    EXPECT_EQ(dialog->sumText(), "=9.0000") << "2 + 7";

    press(RecordNavigator::First);
    messages.service.queueAnswer(MessageButton::Yes);
    // First has moved to Id 2, so that record goes and 7 alone remains as both sum and average.
    press(RecordNavigator::Delete);
    ASSERT_EQ(result->recordCount(), 1);
    sumNumber();
    EXPECT_EQ(dialog->sumText(), "=7.0000");
    EXPECT_EQ(dialog->averageText(), "=7.00000000");
}

// An edit the sum must save first but cannot (its key is taken): the failure is told, the sum
// stays empty, and the edit is still there to mend.
TEST_F(LiveQueries, TheSumDialogOverAnEditThatCannotBeSavedTellsItAndSumsNothing)
{
    // The same failure is tried on an editable result and then on the table itself, which the
    // dialog serves through different boxes.
    for (const bool live : {true, false}) {
        SCOPED_TRACE(live ? "live result" : "table");
        engine::Table* dataset = nullptr;
        if (live) {
            action("NLiveQueries")->trigger();
            execute("SELECT Id AS Number, Name FROM orders WHERE Id > 1");
            ASSERT_TRUE(action("NRefreshQ")->isEnabled()) << "an editable result";
            // An editable result is itself an engine::Table, so both rounds can share the code
            // below.
            dataset = dynamic_cast<engine::Table*>(form->activeDataset());
        } else {
            // Closes the result of the first round and changes the page, so that the dialog is
            // opened over the table.
            action("NCloseQ")->trigger();
            toPage("TabSheet1");
            dataset = form->table();
        }
        ASSERT_NE(dataset, nullptr);
        ASSERT_TRUE(dataset->locate("Id", 2));
        dataset->edit();
        // Id 3 is already Bea's, so posting this change breaks the key.
        dataset->field("Id").setValue(3);
        auto* dialog = form->findChild<TFieldOpForm*>();
        QTimer::singleShot(0, dialog, [dialog, live] {
            // ComboBox3 lists the fields of the result and ComboBox1 those of the table. Entry 0
            // is the Id column in both, as Name and City are not numeric.
            auto* list = dialog->findChild<QComboBox*>(live ? "ComboBox3" : "ComboBox1");
            list->setCurrentIndex(0);
            emit list->activated(0);
            dialog->close();
        });
        const qsizetype told = messages.textos().size();
        action("NNumericFields")->trigger();
        EXPECT_EQ(dialog->sumText(), "");
        // Exactly one message: the failure must be neither swallowed nor told again.
        EXPECT_EQ(messages.textos().size(), told + 1) << messages.textos().join('|').toStdString();
        EXPECT_TRUE(dataset->isEditing());
        EXPECT_EQ(dataset->field("Id").asInteger(), 3);
        // Drops the edit, so the second round finds Id 2 unchanged and the file keeps its three
        // records.
        dataset->cancel();
    }
    EXPECT_EQ(dumpParadox(tmp.filePath("data/orders.db")).records.size(), 3u);
}

TEST_F(QueryCommands, ColumnsOfTheSameNameEachShowTheirOwnField)
{
    // The conditions leave one row, with the name of record 1 and the city of record 2 under the
    // same heading. A lookup by name would give one value for both columns.
    execute("SELECT a.Name, b.City AS Name FROM orders a, orders b WHERE a.Id = 1 AND b.Id = 2");
    ASSERT_TRUE(messages.textos().isEmpty()) << messages.textos().join('|').toStdString();

    script.then([&](QWidget* modal) { saveAs(saveDialog(modal), 1, tmp.filePath("out/twice.db")); });
    run("NExport");
    const ParadoxDump written = dumpParadox(tmp.filePath("out/twice.db"));
    ASSERT_TRUE(written.opened) << messages.textos().join('|').toStdString();
    ASSERT_EQ(written.records.size(), 1u);
    ASSERT_EQ(written.records[0].size(), 2u);
    EXPECT_EQ(written.records[0][0].toByteArray(), "Olena");
    EXPECT_EQ(written.records[0][1].toByteArray(), "Lviv");

    const qsizetype told = messages.textos().size();
    script.then([](QWidget* modal) { findInAllFields(modal, "Lviv"); });
    run("NFind");
    EXPECT_TRUE(messages.textos().mid(told).isEmpty()) << messages.textos().join('|').toStdString();
    // Lviv stands only in the second column, so the hit must select column 1 and not the first one
    // called Name.
    EXPECT_EQ(form->findChild<QTableView*>("DBGrid2")->currentIndex().column(), 1);

    execute("SELECT a.Id AS N, b.Id AS N FROM orders a, orders b WHERE a.Id = 1 AND b.Id = 2");
    auto* dialog = form->findChild<TFieldOpForm*>();
    ASSERT_NE(dialog, nullptr);
    QStringList sums;
    // Both entries read "N", so they are chosen by position: the first must add up a.Id, which is
    // 1, and the second b.Id, which is 2.
    for (const int item : {0, 1}) {
        QStringList offered;
        QTimer::singleShot(0, dialog, [&, item] {
            auto* list = dialog->findChild<QComboBox*>("ComboBox3");
            for (int i = 0; i < list->count(); ++i)
                offered << list->itemText(i);
            list->setCurrentIndex(item);
            emit list->activated(item);
            dialog->close();
        });
        action("NNumericFields")->trigger();
        EXPECT_EQ(offered, QStringList({"N", "N"}));
        sums << dialog->sumText();
    }
    EXPECT_EQ(sums, QStringList({"=1.0000", "=2.0000"}));
}

TEST_F(QueryCommands, ASearchFromABlobColumnGoesOnAfterItInTheRecord)
{
    // The picture's bytes go to the .MB file beside the table. Kyiv stands on both sides of the
    // picture in record 1 but only after it in record 2, so the column of each hit shows where the
    // search went on.
    viewer::writeParadoxTable(tmp.filePath("data/notes.db"), tmp.filePath("data/notes.MB"), {},
                              {{"Name", pxfAlpha, 10, 0}, {"Pic", pxfGraphic, 10, 0}, {"City", pxfAlpha, 10, 0}}, 0,
                              1251,
                              {{QString("Kyiv"), QByteArray("\x01\x02", 2), QString("Kyiv")},
                               {QString("Lviv"), QByteArray("\x01\x02", 2), QString("Kyiv")}});
    // Opens the same folder again after notes.db has been added to it, then switches from orders
    // to the new table.
    ASSERT_TRUE(form->OpeningBase(tmp.filePath("data")));
    form->setTableName("notes.db");
    ASSERT_TRUE(form->OpeningTable());
    toPage("TabSheet1");
    auto* grid = form->findChild<QTableView*>("DBGrid1");
    // Finds a column by its heading, so the test does not rely on fixed column numbers; -1 means
    // no such heading.
    const auto columnOf = [grid](const QString& title) {
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            if (grid->model()->headerData(column, Qt::Horizontal).toString() == title)
                return column;
        return -1;
    };
    // The test depends on this order: one searchable column before the picture and one after it.
    ASSERT_LT(columnOf("Name"), columnOf("Pic"));
    ASSERT_LT(columnOf("Pic"), columnOf("City"));
    form->table()->first();
    // Puts the cursor on the picture of record 1, a column the search itself skips.
    grid->setCurrentIndex(grid->model()->index(0, columnOf("Pic")));

    script.then([](QWidget* modal) {
        auto* search = qobject_cast<TSearchForm*>(modal);
        ASSERT_NE(search, nullptr);
        auto* fields = search->findChild<QComboBox*>("FieldList");
        QStringList offered;
        for (int i = 0; i < fields->count(); ++i)
            offered << fields->itemText(i);
        EXPECT_EQ(offered, QStringList({"Name", "City"})) << "a picture is not offered";
        findInAllFields(modal, "Kyiv", "FromCursor");
    });
    run("NFind");
    EXPECT_TRUE(messages.textos().isEmpty()) << messages.textos().join('|').toStdString();
    EXPECT_EQ(form->table()->recNo(), 1);
    // Starting over at the beginning of the record would stop at Name, which also holds Kyiv.
    EXPECT_EQ(grid->currentIndex().column(), columnOf("City")) << "after the selected column";

    action("NAgain")->trigger();
    // Record 2 has Lviv as its name, so the next hit is its City.
    EXPECT_EQ(form->table()->recNo(), 2);
    EXPECT_EQ(grid->currentIndex().column(), columnOf("City"));
}

TEST_F(LiveQueries, DoubleClickingANumericColumnOfAResultOpensTheSumDialogOnTheResult)
{
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "editable result" : "read-only result");
        if (live)
            action("NLiveQueries")->trigger();
        execute("SELECT Name, Id AS Number FROM orders");
        // Confirms that this round really has the kind of result it is meant to test.
        ASSERT_EQ(action("NRefreshQ")->isEnabled(), live);
        auto* grid = form->findChild<QTableView*>("DBGrid2");
        auto* dialog = form->findChild<TFieldOpForm*>();
        // Column 0 is the text column Who would expect no dialog for; column 1 is the numeric one.
        for (const int column : {0, 1}) {
            bool opened = false;
            bool onResult = false;
            QStringList offered;
            // Runs inside the dialog if the double click opens it, and otherwise in
            // processEvents() below; isVisible() tells the two apart.
            QTimer::singleShot(0, dialog, [&] {
                opened = dialog->isVisible();
                onResult = dialog->findChild<QRadioButton*>("RadioButton2")->isChecked();
                auto* list = dialog->findChild<QComboBox*>("ComboBox3");
                for (int i = 0; i < list->count(); ++i)
                    offered << list->itemText(i);
                dialog->close();
            });
            const QModelIndex cell = grid->model()->index(0, column);
            grid->setCurrentIndex(cell);
            // Emitted by hand in place of a mouse event, with the cell made current first as a
            // real click would do.
            emit grid->doubleClicked(cell);
            QCoreApplication::processEvents(); // the check above, had no dialog opened
            EXPECT_EQ(opened, column == 1) << column;
            if (column == 1) {
                // RadioButton2 stands for the result, so the dialog must come up set to it and
                // list only its numeric column, under the alias.
                EXPECT_TRUE(onResult);
                EXPECT_EQ(offered, QStringList{"Number"});
            }
        }
    }
}
