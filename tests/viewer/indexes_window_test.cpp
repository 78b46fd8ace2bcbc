// The Indexes page's commands in the main window, offscreen: the index dialog's layout per kind and
// its option rules, adding an index through it, and deleting one with the table back at its record.

#include "core/scripted_message_service.h"
#include "engine/database.h"
#include "engine/dbf_file.h"
#include "engine/session.h"
#include "engine/table.h"
#include "support/temp_folder.h"
#include "viewer/index_rules.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/tenter_form.h"
#include "viewer/ui/treind_form.h"
#include "viewer_window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the index dialog from the main window. Two engine tables serve the tests: orders has a
// primary key and one secondary index, loose has neither, so the same dialog can be seen with the
// primary option closed and open.
class IndexesWindow : public ViewerFormTest {
protected:
    void SetUp() override
    {
        ViewerFormTest::SetUp();
        {
            // The block ends the engine's hold on the folder before the form opens it.
            auto db = makeFolder(QStringLiteral("Data"));
            // Notes is a memo and is there to be left out of the fields offered. Code is the key,
            // so the records come in the order 1, 2, 3 until another index is chosen.
            db->createTable({"orders",
                             {{"Code", engine::FieldKind::LongInt, 0},
                              {"Name", engine::FieldKind::Alpha, 20},
                              {"Notes", engine::FieldKind::Memo, 0},
                              {"Day", engine::FieldKind::Date, 0}},
                             {"Code"},
                             {{"ByName", {"Name"}, false, false, true}}});
            engine::Table orders(*db, "orders");
            orders.open();
            for (const auto& [code, name] : {std::pair{1, "nube"}, {2, "Ñu"}, {3, "oso"}}) {
                orders.append();
                orders.field("Code").setValue(code);
                orders.field("Name").setValue(QString::fromUtf8(name));
                orders.post();
            }
            db->createTable({"loose", {{"A", engine::FieldKind::LongInt, 0}, {"B", engine::FieldKind::Alpha, 5}}, {}, {}});
        }
        makeForm();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a form
        // without a database.
        ASSERT_TRUE(form->OpeningBase(folder));
    }

    template <typename W>
    W* child(QObject* parent, const char* name)
    {
        // A function that returns a value cannot use the fatal assertions. The name is reported
        // here, before a caller comes to use the null pointer.
        W* found = parent->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString cell(int row, int column)
    {
        // A cell that was never filled has no item at all. It reads as an empty string, the same
        // as a cell with empty text, so tests can compare both with "".
        QTableWidgetItem* item = child<QTableWidget>(form.get(), "StringGrid2")->item(row, column);
        return item ? item->text() : QString();
    }
    void openTable(const QString& name)
    {
        form->setTableName(name);
        ASSERT_TRUE(form->OpeningTable());
    }
    // Runs `work` inside the index dialog's own loop (it is modal), then closes it unless `work` did.
    void inDialog(const std::function<void(TReindForm*)>& work)
    {
        bool ran = false;
        // The click below does not return while the dialog is open, so the work is queued first. A
        // timer of zero fires as soon as the dialog's loop runs, and the references it captures
        // are still alive because this function is waiting in the click.
        QTimer::singleShot(0, form.get(), [&] {
            auto* dialog = form->findChild<TReindForm*>();
            // A failed assertion leaves only the lambda. The flag then stays false, and the check
            // after the click reports it as well.
            ASSERT_NE(dialog, nullptr);
            ran = true;
            work(dialog);
            // A dialog left open would keep the click from ever returning and hang the test. For
            // the same reason a test must read isVisible inside its work and not after inDialog.
            if (dialog->isVisible())
                dialog->reject();
        });
        child<QToolButton>(form.get(), "AddIndBtn")->click();
        EXPECT_TRUE(ran);
    }

};

// Row 0 of the grid is the primary key and row 1 is ByName. Deleting is offered by the current
// row, whichever column the cell is in.
TEST_F(IndexesWindow, ATableWithAPrimaryKeyDisablesPrimaryAndItsRowCannotBeDeleted)
{
    openTable("orders");
    auto* grid = child<QTableWidget>(form.get(), "StringGrid2");
    auto* deleteButton = child<QToolButton>(form.get(), "DelIndBtn");
    EXPECT_EQ(cell(0, 0), "<Primary Key>");
    EXPECT_TRUE(child<QToolButton>(form.get(), "AddIndBtn")->isEnabled());
    grid->setCurrentCell(0, 1);
    EXPECT_FALSE(deleteButton->isEnabled());
    grid->setCurrentCell(1, 0);
    EXPECT_TRUE(deleteButton->isEnabled());
    grid->setCurrentCell(0, 0);
    // The Delete key bypasses the disabled button, so it needs the same guard of its own.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(messages.messages().isEmpty()); // no question

    QStringList offered;
    inDialog([&](TReindForm* dialog) {
        EXPECT_FALSE(child<QCheckBox>(dialog, "PrimaryCheck")->isEnabled());
        EXPECT_TRUE(child<QCheckBox>(dialog, "CaseCheck")->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(dialog, "ExprCheck")->isEnabled());
        // No field has been chosen yet, so there is nothing to index and OK stays closed.
        EXPECT_FALSE(child<QPushButton>(dialog, "OKBtn")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(dialog, "ExprEdit")->isVisible());
        auto* fields = child<QListWidget>(dialog, "FieldsList");
        for (int i = 0; i < fields->count(); ++i)
            offered << fields->item(i)->text();
    });
    EXPECT_EQ(offered, QStringList({"Code", "Name", "Day"})); // no memo
}

TEST_F(IndexesWindow, PrimaryChecksUniqueAndClearsTheOptionsAParadoxKeyCannotHave)
{
    openTable("loose");
    inDialog([&](TReindForm* dialog) {
        auto* primary = child<QCheckBox>(dialog, "PrimaryCheck");
        auto* unique = child<QCheckBox>(dialog, "UniqueCheck");
        auto* descending = child<QCheckBox>(dialog, "DescCheck");
        auto* caseSensitive = child<QCheckBox>(dialog, "CaseCheck");
        ASSERT_TRUE(primary->isEnabled());
        // The two options are set before Primary, to show that checking it clears them and does
        // not merely disable them.
        descending->setChecked(true);
        caseSensitive->setChecked(true);
        primary->setChecked(true);
        EXPECT_TRUE(unique->isChecked());
        EXPECT_FALSE(descending->isChecked());
        EXPECT_FALSE(caseSensitive->isChecked());
        EXPECT_FALSE(descending->isEnabled());
        EXPECT_FALSE(caseSensitive->isEnabled());
        // Unique cannot be taken away from a primary key. The box stays enabled in appearance or
        // not, but its mark comes back at once.
        unique->setChecked(false);
        EXPECT_TRUE(unique->isChecked());
        // Without Primary the two options can be chosen again.
        primary->setChecked(false);
        EXPECT_TRUE(descending->isEnabled());
        EXPECT_TRUE(caseSensitive->isEnabled());
    });
}

TEST_F(IndexesWindow, AFieldAddedTwiceLeavesTheIndexFieldsAsTheyWere)
{
    openTable("loose");
    inDialog([&](TReindForm* dialog) {
        auto* fields = child<QListWidget>(dialog, "FieldsList");
        auto* index = child<QListWidget>(dialog, "IndexList");
        auto* add = child<QPushButton>(dialog, "AddBtn");
        // With no current row there is no field to add. Choosing a row opens the button.
        EXPECT_FALSE(add->isEnabled());
        fields->setCurrentRow(1);
        EXPECT_TRUE(add->isEnabled());
        add->click();
        // The second click finds B already in the index and changes nothing, so the count stays 1
        // and OK stays open.
        add->click();
        EXPECT_EQ(index->count(), 1);
        EXPECT_TRUE(child<QPushButton>(dialog, "OKBtn")->isEnabled());
        // An empty index list closes OK again, the state the dialog began in.
        child<QPushButton>(dialog, "ClearBtn")->click();
        EXPECT_EQ(index->count(), 0);
        EXPECT_FALSE(child<QPushButton>(dialog, "OKBtn")->isEnabled());
    });
}

TEST_F(IndexesWindow, ANewPrimaryKeyAsksNoNameAndTheTableComesBackAtItsRecord)
{
    openTable("loose");
    {
        engine::Table* table = form->table();
        // The values 5, 7, 6 are out of key order on purpose. The cursor is left on 7, second as
        // entered but third by key, so a return to the same position would find 6 and only a
        // return to the same record finds 7.
        for (int a : {5, 7, 6}) {
            table->append();
            table->field("A").setValue(a);
            table->post();
        }
        table->first();
        table->next(); // A = 7
    }
    inDialog([&](TReindForm* dialog) {
        // Replaces the name dialog. A call is a failure here, since a .db primary key has no name;
        // the value returned just lets the code finish.
        dialog->askName = [] {
            ADD_FAILURE() << "a name was asked";
            return std::optional<QString>("X");
        };
        child<QListWidget>(dialog, "FieldsList")->setCurrentRow(0);
        child<QPushButton>(dialog, "AddBtn")->click();
        child<QCheckBox>(dialog, "PrimaryCheck")->setChecked(true);
        child<QPushButton>(dialog, "OKBtn")->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->lastIndex().options, viewer::IndexPrimary | viewer::IndexUnique);
        EXPECT_EQ(dialog->lastIndex().fields, "A");
    });
    // The table is asked of the form again, because adding the index closes and reopens it and a
    // pointer taken earlier may no longer hold.
    ASSERT_NE(form->table(), nullptr);
    EXPECT_TRUE(form->table()->active());
    EXPECT_EQ(form->table()->field("A").asInteger(), 7);
    EXPECT_EQ(cell(0, 0), "<Primary Key>");
    EXPECT_EQ(cell(0, 1), "A");
}

TEST_F(IndexesWindow, AFailedAddTellsTheEnginesMessageAndKeepsTheDialogOpen)
{
    openTable("loose");
    // Two rows with the same value in A, which the table accepts while it has no key and which
    // make a primary key on A impossible.
    for (int i = 0; i < 2; ++i) {
        form->table()->append();
        form->table()->field("A").setValue(9);
        form->table()->post();
    }
    bool stillOpen = false;
    inDialog([&](TReindForm* dialog) {
        child<QListWidget>(dialog, "FieldsList")->setCurrentRow(0);
        child<QPushButton>(dialog, "AddBtn")->click();
        child<QCheckBox>(dialog, "PrimaryCheck")->setChecked(true);
        child<QPushButton>(dialog, "OKBtn")->click();
        // Read here because inDialog closes whatever is still open as soon as the work returns.
        stillOpen = dialog->isVisible();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.messages().size(), 1);
    // Both rows are still there and row 0 of the index grid is empty, so the failed attempt left
    // the table open and without a key.
    EXPECT_EQ(form->table()->recordCount(), 2);
    EXPECT_EQ(cell(0, 0), "");
}

TEST_F(IndexesWindow, DeleteIndexAsksDeletesTheNameReadFirstAndReturnsToTheRecord)
{
    openTable("orders");
    // The records are in the order of Code, so the last is 3, "oso". Being away from the first
    // record makes a lost position visible.
    form->table()->last(); // "oso"
    auto* grid = child<QTableWidget>(form.get(), "StringGrid2");
    grid->setCurrentCell(1, 0);
    messages.queueAnswer(MessageButton::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);

    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().text, "Delete index \"ByName\"?");
    ASSERT_NE(form->table(), nullptr);
    EXPECT_TRUE(form->table()->active());
    EXPECT_EQ(form->table()->field("Name").asString(), "oso");
    // The primary key is the one row left. The index selector and the stored definition are
    // checked as well, since each could keep the old name by itself.
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(child<QComboBox>(form.get(), "ComboBox1")->findText("ByName"), -1);
    // Zero, because the definition keeps the primary key apart from the list of indexes.
    EXPECT_EQ(engine::Database::openFolder(folder)->tableDef("orders").indexes.size(), 0);
}

// The question is asked through the button here and through the key in the test before. After No
// the index is still listed and the table is still open.
TEST_F(IndexesWindow, NoToTheQuestionDeletesNothing)
{
    openTable("orders");
    child<QTableWidget>(form.get(), "StringGrid2")->setCurrentCell(1, 0);
    messages.queueAnswer(MessageButton::No);
    child<QToolButton>(form.get(), "DelIndBtn")->click();
    EXPECT_EQ(cell(1, 0), "ByName");
    EXPECT_TRUE(form->table()->active());
}


TEST_F(IndexesWindow, ASecondaryIndexIsNamedInTheNameDialogAndOrdersInTheSpanishCollation)
{
    openTable("orders");
    QString caption;
    inDialog([&](TReindForm* dialog) {
        child<QListWidget>(dialog, "FieldsList")->setCurrentRow(1); // Name
        child<QPushButton>(dialog, "AddBtn")->click();
        // The name dialog is modal too: it is answered from inside its own loop.
        QTimer::singleShot(0, dialog, [&] {
            auto* nameForm = dialog->findChild<TEnterForm*>("IndexNameForm");
            ASSERT_NE(nameForm, nullptr);
            caption = nameForm->windowTitle();
            QTest::keyClicks(nameForm->edit(), "PorNombre");
            nameForm->okButton()->click();
        });
        child<QPushButton>(dialog, "OKBtn")->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->lastIndex().name, "PorNombre");
        EXPECT_EQ(dialog->lastIndex().options, viewer::IndexCaseInsensitive); // Case sensitive off
    });
    EXPECT_EQ(caption, "Save index as");
    // Row 2, after the primary key and ByName.
    EXPECT_EQ(cell(2, 0), "PorNombre");
    EXPECT_EQ(cell(2, 5), "+");
    auto* selector = child<QComboBox>(form.get(), "ComboBox1");
    ASSERT_NE(selector->findText("PorNombre"), -1);
    form->table()->setIndexName("PorNombre");
    QStringList names;
    for (form->table()->first(); !form->table()->eof(); form->table()->next())
        names << form->table()->field("Name").asString();
    // Ñ sorts between N and O. By character code Ñu would come last, after oso, so the order tells
    // the collation apart.
    EXPECT_EQ(names, QStringList({"nube", "Ñu", "oso"}));
}

TEST_F(IndexesWindow, CancelInTheNameDialogReturnsToTheIndexDialog)
{
    openTable("loose");
    bool stillOpen = false;
    inDialog([&](TReindForm* dialog) {
        child<QListWidget>(dialog, "FieldsList")->setCurrentRow(0);
        child<QPushButton>(dialog, "AddBtn")->click();
        // The click on Cancel is queued ahead of OK, which waits inside the name dialog.
        QTimer::singleShot(0, dialog, [&] { dialog->findChild<TEnterForm*>("IndexNameForm")->cancelButton()->click(); });
        child<QPushButton>(dialog, "OKBtn")->click();
        stillOpen = dialog->isVisible();
    });
    // Giving no name ends only the saving: the dialog keeps its choices for another try, and no
    // index is added.
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(cell(0, 0), "");
}

TEST_F(IndexesWindow, ADbaseTableTakesOneFieldOrAnExpression)
{
    engine::createDbaseFile(folder + "/CLIENTS.DBF", {{"NAME", 'C', 20, 0}, {"CITY", 'C', 20, 0}}, 0x57, QDate(2024, 1, 1));
    // The folder is opened again because the file was written after SetUp had opened it.
    ASSERT_TRUE(form->OpeningBase(folder));
    openTable("CLIENTS.DBF");
    inDialog([&](TReindForm* dialog) {
        auto* fields = child<QListWidget>(dialog, "FieldsList");
        auto* expression = child<QLineEdit>(dialog, "ExprEdit");
        auto* ok = child<QPushButton>(dialog, "OKBtn");
        // A dBase table has no primary key and no choice of case here, so both boxes are closed.
        // One field stands in an edit in place of the list of index fields.
        EXPECT_FALSE(child<QCheckBox>(dialog, "PrimaryCheck")->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(dialog, "CaseCheck")->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(dialog, "FieldEdit")->isVisible());
        EXPECT_FALSE(child<QListWidget>(dialog, "IndexList")->isVisible());
        fields->setCurrentRow(1);
        // Choosing the row is enough; no Add button is needed when the index takes a single field.
        EXPECT_EQ(child<QLineEdit>(dialog, "FieldEdit")->text(), "CITY");
        EXPECT_TRUE(ok->isEnabled());
        child<QCheckBox>(dialog, "ExprCheck")->setChecked(true);
        EXPECT_TRUE(expression->isEnabled());
        // OK was open for the chosen field, but the expression now counts instead, and it is still
        // empty.
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClicks(expression, "UPPER(");
        // While an expression is being written, choosing a field inserts its name at the cursor.
        // "UPPER(", then NAME, then ")" give UPPER(NAME).
        fields->setCurrentRow(0);
        QTest::keyClicks(expression, ")");
        EXPECT_EQ(expression->text(), "UPPER(NAME)");
        QTimer::singleShot(0, dialog, [&] {
            auto* nameForm = dialog->findChild<TEnterForm*>("IndexNameForm");
            QTest::keyClicks(nameForm->edit(), "BYNAME");
            nameForm->okButton()->click();
        });
        ok->click();
        // lastIndex is filled from the choices before the write is tried, so it can be read even
        // though the write fails.
        EXPECT_EQ(dialog->lastIndex().options, viewer::IndexExpression); // 16, never 8
        EXPECT_EQ(dialog->lastIndex().fields, "UPPER(NAME)");
        EXPECT_TRUE(dialog->isVisible()); // nothing writes .mdx files here
    });
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().text, "Index files of this format cannot be written here.");
    // The failed attempt must leave the table open for the rest of the window.
    EXPECT_TRUE(form->table()->active());
}

} // namespace
