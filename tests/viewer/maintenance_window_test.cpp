// The main window's table maintenance (questions, a table emptied while open, a table deleted and
// renamed), the rename dialog's OK rule, the separate table window and the configuration viewer.

#include "paradox_reader.h"
#include "support/modal_driver.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "engine/database.h"
#include "engine/dbf_file.h"
#include "engine/session.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "viewer/engine_configuration.h"
#include "viewer/paradox_format.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/trename_form.h"
#include "viewer/ui/tseparat_form.h"
#include "viewer/ui/tspecial_form.h"
#include "viewer/viewer_table.h"
#include "viewer_window_test.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

namespace {

// Each test starts with a temporary folder holding two Paradox tables, orders.db with its .MB and
// .PX companions and items.db, and a main window that has already opened that folder. No test
// table is open yet: openOrders does that. Answers to the window's questions are queued in user
// before the action that asks them.
class MaintenanceWindow : public ViewerWindowTest {
protected:
    void SetUp() override {
        ViewerWindowTest::SetUp();
        // The tests lean on these rows: three records, Ids 1 to 3, so key 2 is neither the first
        // nor the last, and a note in row 1 puts data in the blob file.
        viewer::writeParadoxTable(path("orders.db"), path("orders.MB"), path("orders.PX"),
                                  {{"Id", pxfLong, 4, 0}, {"Name", pxfAlpha, 20, 0}, {"Notes", pxfMemoBLOb, 20, 0}}, 1, 866,
                                  {{qlonglong(1), QString("Ana"), QString("A long note that goes to the blob file")},
                                   {qlonglong(2), QString("Luis"), QVariant()},
                                   {qlonglong(3), QString("Eva"), QVariant()}});
        viewer::writeParadoxTable(path("items.db"), {}, {}, {{"Code", pxfAlpha, 10, 0}}, 0, 866, {{QString("X")}});
        session = std::make_unique<engine::Session>(temp.filePath("motor.ini"));
        form = std::make_unique<TForm1>(*session, ViewerSettings{});
        // A fatal failure here makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(form->OpeningBase(temp.path()));
    }
    void TearDown() override {
        // The window was built over the session, so it is released first, and the base fixture is
        // torn down after both.
        form.reset();
        session.reset();
        ViewerWindowTest::TearDown();
    }
    QString path(const QString &name) const { return temp.filePath(name); }
    // Lists whatever files are in the folder, sorted by name, so a leftover companion file breaks
    // an exact comparison.
    QStringList files() const { return QDir(temp.path()).entryList(QDir::Files, QDir::Name); }
    // Searches the whole child tree by object name and returns null when nothing matches. Callers
    // use the result at once, so the name must exist.
    QAction *action(const char *name) { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    // Reads the rows in the order shown, so comparing the result checks the list's order as well
    // as its contents.
    QStringList listed() {
        QStringList names;
        auto *list = form->findChild<QListWidget *>("ListBox1");
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    }
    void openOrders() {
        form->setTableName("orders.db");
        ASSERT_TRUE(form->OpeningTable());
    }

    TempFolder temp;
    ScriptedMessages user;
    std::unique_ptr<engine::Session> session;
    std::unique_ptr<TForm1> form;
    // Handed to alAbrirseModal before the action that opens a dialog. As a member it outlives that
    // call and lasts through the trigger() that blocks while the dialog is open.
    std::unique_ptr<QTimer> driver;
};

TEST_F(MaintenanceWindow, AnEmptiedOpenTableStaysOpenAndEmpty) {
    openOrders();
    // Moves off the first record, so the table is emptied while its cursor stands in the middle.
    ASSERT_TRUE(form->table()->findKey({2}));
    // The question is asked inside trigger(), so its answer has to be waiting beforehand.
    user.service.queueAnswer(MessageButton::Yes);
    action("NEmptyTable")->trigger();
    ASSERT_EQ(user.textos().size(), 1);
    EXPECT_EQ(user.textos()[0], "All records from table \"orders.db\" will be deleted. Do you wish to continue?");
    ASSERT_NE(form->table(), nullptr);
    EXPECT_TRUE(form->table()->active());
    EXPECT_EQ(form->table()->recordCount(), 0);
    // Reads the file by its path, so this checks what reached the disk and not just the open
    // table's view of it.
    EXPECT_EQ(dumpParadox(path("orders.db")).records.size(), 0u);
    // Not held: the table takes a row again.
    form->table()->append();
    form->table()->field("Id").setValue(7);
    form->table()->post();
    EXPECT_EQ(dumpParadox(path("orders.db")).records.size(), 1u);
}

TEST_F(MaintenanceWindow, NoToTheQuestionChangesNothing) {
    openOrders();
    user.service.queueAnswer(MessageButton::No);
    action("NEmptyTable")->trigger();
    user.service.queueAnswer(MessageButton::No);
    action("NDeleteTable")->trigger();
    // Index 0 is the emptying question, index 1 the deleting one. value() gives an empty string if
    // the second was not asked, so the check fails instead of reading out of range.
    EXPECT_EQ(user.textos().value(1), "Table \"orders.db\" will be deleted. Do you wish to continue?");
    EXPECT_EQ(form->table()->recordCount(), 3);
    EXPECT_EQ(dumpParadox(path("orders.db")).records.size(), 3u);
    EXPECT_TRUE(listed().contains("orders.db"));
}

TEST_F(MaintenanceWindow, ADeletedTableLeavesTheListAndTheCommandsAndNoCompanion) {
    openOrders();
    user.service.queueAnswer(MessageButton::Yes);
    action("NDeleteTable")->trigger();
    // orders.MB and orders.PX must go together with orders.db, or they would show up here.
    EXPECT_EQ(files(), QStringList({"items.db"}));
    EXPECT_EQ(listed(), QStringList({"items.db"}));
    EXPECT_EQ(form->table(), nullptr);
    EXPECT_TRUE(form->tableName().isEmpty());
    for (const char *name : {"NEmptyTable", "NDeleteTable", "NRenameTable"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
}

TEST_F(MaintenanceWindow, RenamingReopensTheTableUnderItsNewNameAtItsRecord) {
    openOrders();
    // Record 2 is not where a freshly opened table stands, so finding it again after the rename
    // shows that the position was restored.
    ASSERT_TRUE(form->table()->findKey({2}));
    // The handler is set first because trigger() does not return until the dialog is closed.
    // Assertions inside it end the lambda only.
    alAbrirseModal(driver, [](QWidget *modal) {
        auto *dialog = qobject_cast<TRenameForm *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Rename table");
        // Typed without an extension: the dialog's result becomes customers.db, as the checks
        // below expect.
        QTest::keyClicks(dialog->newNameEdit(), "customers");
        QTest::keyClick(dialog->newNameEdit(), Qt::Key_Return);
    });
    action("NRenameTable")->trigger();
    EXPECT_TRUE(user.textos().isEmpty()) << user.textos().join('\n').toStdString();
    EXPECT_EQ(form->tableName(), "customers.db");
    EXPECT_EQ(listed(), QStringList({"customers.db", "items.db"}));
    ASSERT_NE(form->table(), nullptr);
    EXPECT_TRUE(form->table()->active());
    EXPECT_EQ(form->table()->field("Id").asInteger(), 2);
    // A Paradox file also carries its table name inside, so renaming the file on disk is not
    // enough.
    EXPECT_EQ(dumpParadox(path("customers.db")).tableName, QByteArray("customers.db"));
}

TEST_F(MaintenanceWindow, TheRenameDialogKeepsOkDisabledForNamesItRefuses) {
    TRenameForm dialog;
    dialog.setTable("orders.db", listed());
    // The refusals cover an empty name, another extension, a path separator of either kind and a
    // name already listed. That last comparison ignores case and supplies the extension:
    // "ORDERS.DB" meets orders.db and "Items" meets items.db.
    const std::pair<const char *, bool> cases[] = {
        {"", false}, {"customers.txt", false}, {"ORDERS.DB", false}, {"../x", false}, {"x\\y", false},
        {"Items", false}, {"customers", true}, {"customers.db", true},
    };
    for (const auto &[text, enabled] : cases) {
        // setText emits textChanged just as typing does, so the dialog re-evaluates OK for each
        // case.
        dialog.newNameEdit()->setText(text);
        EXPECT_EQ(dialog.okButton()->isEnabled(), enabled) << text;
    }
    // Shown again: the new name is empty.
    dialog.setTable("items.db", listed());
    // The last case left "customers.db" in the edit with OK enabled, so setTable has to reset
    // both.
    EXPECT_TRUE(dialog.newName().isEmpty());
    EXPECT_FALSE(dialog.okButton()->isEnabled());
}

TEST_F(MaintenanceWindow, TheSeparateWindowShowsAnotherTableOnTopWhileTheGridKeepsItsOwn) {
    openOrders();
    // Found by type among the main window's children, so it exists before anything shows it.
    auto *separate = form->findChild<TSeparatForm *>();
    ASSERT_NE(separate, nullptr);
    EXPECT_TRUE(separate->windowFlags() & Qt::WindowStaysOnTopHint);
    separate->setTable(form->database(), "items.db");
    separate->show();
    ASSERT_NE(separate->table(), nullptr);
    EXPECT_TRUE(separate->table()->active());
    EXPECT_EQ(separate->windowTitle(), "Table: items.db");
    EXPECT_EQ(separate->table()->recordCount(), 1);
    EXPECT_EQ(form->table()->listName(), "orders.db");
    // The title is rebuilt while the window is open, and the table name in it must survive the
    // switch.
    toLanguage(Language::Ukrainian);
    EXPECT_EQ(separate->windowTitle(), QString::fromUtf8("Таблиця: items.db"));

    // Another database closes it.
    form->findChild<QAction *>("NCloseAll")->trigger();
    EXPECT_FALSE(separate->isVisible());
    EXPECT_EQ(separate->table(), nullptr);
}

TEST_F(MaintenanceWindow, TheConfigurationShownTwiceListsEachDriverOnce) {
    session->setAlias("server", {"PATH=/tmp/x", "DRIVER=POSTGRES", "USER=ana", "PASSWORD=secret-word"}, false);
    auto *special = form->findChild<TSpecialForm *>();
    ASSERT_NE(special, nullptr);
    // Showing the form fills the tree, so a second showing would double the drivers if the earlier
    // items were kept.
    for (int showing = 0; showing < 2; ++showing) {
        special->show();
        special->hide();
    }
    QStringList drivers;
    for (int i = 0; i < special->driversNode()->childCount(); ++i)
        drivers << special->driversNode()->child(i)->text(0);
    EXPECT_EQ(drivers, QStringList({"SQLITE", "POSTGRES", "PARADOX", "DBASE", "ASCII", "MSACCESS"}));
    EXPECT_EQ(special->windowTitle(), "BDE configuration");

    // A driver's parameters, sorted, names in the first column.
    special->show();
    // Child 1 is POSTGRES, by the order just checked.
    special->tree()->setCurrentItem(special->driversNode()->child(1));
    QTableWidget *grid = special->grid();
    // isHidden tells whether the grid itself was hidden, whatever the state of the window around
    // it.
    EXPECT_FALSE(grid->isHidden());
    ASSERT_GT(grid->rowCount(), 0);
    EXPECT_EQ(grid->item(0, 0)->text(), "DATABASE");
    // The parent node stands for no single driver, so there are no parameters to show and the grid
    // goes away.
    special->tree()->setCurrentItem(special->driversNode());
    EXPECT_TRUE(grid->isHidden());

    // INIT: the aliases without their password.
    QTreeWidgetItem *init = special->tree()->topLevelItem(1)->child(0);
    ASSERT_EQ(init->text(0), "INIT");
    special->tree()->setCurrentItem(init);
    QStringList values;
    // Joins both columns as name=value, so the alias row named server yields "server=" followed by
    // its parameters, which are themselves separated by semicolons.
    for (int row = 0; row < grid->rowCount(); ++row)
        values << grid->item(row, 0)->text() + "=" + grid->item(row, 1)->text();
    EXPECT_TRUE(values.contains("server=PATH=/tmp/x;DRIVER=POSTGRES;USER=ana")) << values.join('\n').toStdString();
    // Searches every row, so the password may not turn up under another name either.
    EXPECT_FALSE(values.join('\n').contains("secret-word"));
    special->hide();
}

// The code pages of the tables that name none are chosen on the configuration page: the tables
// opened from then on read in them, and the choice is kept.
TEST_F(MaintenanceWindow, TheConfigurationPageChoosesTheCodePagesOfTablesThatNameNone) {
    engine::createDbaseFile(path("viejo.dbf"), {{"NOMBRE", 'C', 10, 0, 0}}, 0, QDate(2024, 1, 1));
    engine::DbfFile viejo(path("viejo.dbf"));
    // The row is encoded in 866 but the file does not say so. Read back with the default 850 the
    // same bytes would give other letters.
    viejo.setUnmarkedCodePage(866);
    viejo.append({QString::fromUtf8("Київ")});

    alAbrirseModal(driver, [](QWidget *modal) {
        auto *special = qobject_cast<TSpecialForm *>(modal);
        ASSERT_NE(special, nullptr);
        // The pair that stands before anything is chosen, OEM first and ANSI second.
        EXPECT_EQ(special->codePages(), (viewer::CodePagePair{850, 1252}));
        special->oemCodePage()->setCurrentText("866");
        special->ansiCodePage()->setCurrentText("1251");
        special->okButton()->click();
    });
    action("NBDE")->trigger();
    EXPECT_EQ(form->settings().oemCodePage, 866);
    EXPECT_EQ(form->settings().ansiCodePage, 1251);
    EXPECT_TRUE(form->settings().codePagesChosen);

    ASSERT_TRUE(form->OpeningBase(temp.path()));
    form->setTableName("viejo.dbf");
    ASSERT_TRUE(form->OpeningTable());
    // The bytes were written in 866, so the right text shows that the OEM choice was applied to
    // this table, not the ANSI one.
    EXPECT_EQ(form->table()->field("NOMBRE").asString(), QString::fromUtf8("Київ"));
}

TEST_F(MaintenanceWindow, AnEngineTableIsRenamedThroughTheEngine) {
    // A folder of its own, so that the Paradox tables of the fixture do not appear in the list.
    const QString engineFolder = temp.filePath("engine");
    QDir().mkpath(engineFolder);
    {
        // The inner scope closes the table and then the database before the window opens the same
        // folder.
        auto db = engine::Database::openFolder(engineFolder);
        db->createTable({"orders", {{"Code", engine::FieldKind::LongInt, 0}}, {"Code"}, {}});
        engine::Table orders(*db, "orders");
        orders.open();
        for (int code : {1, 2}) {
            orders.append();
            orders.field("Code").setValue(code);
            orders.post();
        }
    }
    ASSERT_TRUE(form->OpeningBase(engineFolder));
    auto *list = form->findChild<QListWidget *>("ListBox1");
    const QList<QListWidgetItem *> found = list->findItems("orders", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found[0]);
    // setCurrentItem does not emit itemClicked, so the signal a user's click would send is emitted
    // by hand.
    emit list->itemClicked(found[0]);
    ASSERT_TRUE(action("NRenameTable")->isEnabled());
    alAbrirseModal(driver, [](QWidget *modal) {
        auto *dialog = qobject_cast<TRenameForm *>(modal);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->newNameEdit(), "customers");
        dialog->okButton()->click();
    });
    action("NRenameTable")->trigger();
    EXPECT_TRUE(user.textos().isEmpty()) << user.textos().join('\n').toStdString();
    // Listed without an extension, unlike the Paradox tables.
    EXPECT_EQ(listed(), QStringList({"customers"}));
    ASSERT_NE(form->table(), nullptr);
    EXPECT_EQ(form->table()->recordCount(), 2);
}

// The run's formats, whatever the language: decimal comma, day-month-year with dots.
TEST(EngineConfiguration, FormatsAreTheRunsInEitherLanguage) {
    // QLocale::setDefault acts on the whole process, so the previous default is kept and put back
    // at the end.
    const QLocale before;
    // British English writes a decimal point by itself, so the comma expected in that pass cannot
    // come from the locale.
    for (const QLocale& locale : {QLocale(QLocale::Ukrainian, QLocale::Ukraine), QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        QLocale::setDefault(locale);
        engine::Session session(QString{});
        const viewer::EngineConfiguration configuration(session);
        EXPECT_TRUE(configuration.entries("\\SYSTEM\\FORMATS\\DATE").contains("SEPARATOR=."));
        EXPECT_TRUE(configuration.entries("\\SYSTEM\\FORMATS\\DATE").contains("MODE=1"));
        EXPECT_TRUE(configuration.entries("\\SYSTEM\\FORMATS\\NUMBER").contains("DECIMALSEPARATOR=,"));
        // An unknown path raises an error; it does not return an empty list.
        EXPECT_THROW(configuration.entries("\\SYSTEM\\OTHER"), engine::DbError);
    }
    QLocale::setDefault(before);
}

} // namespace
