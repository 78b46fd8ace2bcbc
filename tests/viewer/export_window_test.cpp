// Data > Export Data and Export With Converting OEM<->ANSI in the viewer's window, offscreen: the
// save dialog's proposals, its loop of refusals and questions, the table-name dialog of an engine
// database, the conversion options dialog, and the message that ends an export.

#include "cyrillic_desktop.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "paradox_reader.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "viewer/paradox_format.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/tdoswin_form.h"
#include "viewer/ui/tenter_form.h"
#include "viewer_window_test.h"
#include "modal_script.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// Drives whole exports through the main window, with the dialogs answered by a script. A test
// queues one step per expected dialog with script.then and queues answers for questions in the
// message service, then calls run, which triggers the menu action and returns once the export is
// over. Steps and answers are taken in the order queued, so a missing or extra dialog shows up as
// a script that is not done or as a wrong list of messages. Results are read back from disk with
// dumpParadox or the engine, not from the window.
class ExportWindow : public ViewerWindowTest {
protected:
    void SetUp() override
    {
        ViewerWindowTest::SetUp();
        QDir().mkpath(folder());
        // The first field is the key, held in orders.PX, which is what makes the export to other
        // formats ask about lost indexes. The text is written in 1251, the ANSI code page of the
        // settings given to the form.
        viewer::writeParadoxTable(inFolder("orders.db"), {}, inFolder("orders.PX"),
                                  {{"Id", pxfLong, 4, 0}, {"Name", pxfAlpha, 20, 0}}, 1, 1251,
                                  {{qlonglong(1), QString::fromUtf8("Олена")}, {qlonglong(2), QString("Ana")}});
        viewer::writeParadoxTable(inFolder("empty.db"), {}, {}, {{"Id", pxfLong, 4, 0}}, 0, 1251, {});
        session = std::make_unique<engine::Session>(tmp.filePath("motor.ini"));
        form = std::make_unique<TForm1>(*session, cyrillicDesktopSettings());
        ASSERT_TRUE(form->OpeningBase(folder()));
        openTable("orders.db");
    }
    void TearDown() override
    {
        // The form refers to the session, so it goes first; both go before the temporary folder,
        // which holds the open files.
        form.reset();
        session.reset();
        ViewerWindowTest::TearDown();
    }

    QString folder() const { return tmp.filePath("data"); }
    QString inFolder(const QString& name) const { return QDir(folder()).filePath(name); }
    void openTable(const QString& name)
    {
        // Closes the table now open before another is named. A failed assertion here returns from
        // this helper, not from the test.
        form->findChild<QAction*>("NCloseTable")->trigger();
        form->setTableName(name);
        ASSERT_TRUE(form->OpeningTable());
    }
    void run(const char* command)
    {
        // The script must be running before the trigger, since the action blocks in its dialogs.
        // The check afterwards fails if a queued step was never reached.
        script.start();
        form->findChild<QAction*>(command)->trigger();
        EXPECT_TRUE(script.done());
    }

    TempFolder tmp;
    std::unique_ptr<engine::Session> session;
    std::unique_ptr<TForm1> form;
    ScriptedMessages messages;
    ModalScript script;
};

TEST_F(ExportWindow, ATableProposesItsNameNumberedPastTheFilesThereAsParadox)
{
    QStringList seen;
    // Records what the save dialog offers and cancels it. Used twice, it shows that the proposal
    // is worked out anew at each export: orders1 at first, orders2 once orders1.db exists.
    const auto look = [&seen](QWidget* modal) {
        QFileDialog* dialog = saveDialog(modal);
        seen << dialog->windowTitle() << typedName(dialog) << dialog->selectedNameFilter() << dialog->defaultSuffix();
        dialog->reject();
    };
    script.then(look);
    run("NExport");
    tmp.writeFile("data/orders1.db", "x");
    script.then(look);
    run("NExport");
    EXPECT_EQ(seen, QStringList({"Export to new table", "orders1", "Paradox table (*.db)", "db", "Export to new table",
                                 "orders2", "Paradox table (*.db)", "db"}));
    EXPECT_TRUE(messages.textos().isEmpty());
}

TEST_F(ExportWindow, RefusalsShowTheDialogAgain)
{
    QDir().mkpath(tmp.filePath("other"));
    // In the helper's calls the number picks the file type: 1 goes with .db names, 2 with .dbf and
    // 4 with the engine database. Here the .txt extension contradicts the type chosen.
    script.then([](QWidget* m) { saveAs(saveDialog(m), 1, "orders.txt"); });
    // The export's own source is open in the window, so it is refused as a target before any
    // question about overwriting.
    script.then([this](QWidget* m) { saveAs(saveDialog(m), 1, inFolder("orders.db")); });
    // The folder exists but has no datos.sqlite, and an export does not create an engine database.
    script.then([this](QWidget* m) { saveAs(saveDialog(m), 4, tmp.filePath("other/datos.sqlite")); });
    // Each refusal has brought the dialog back; cancelling it is what ends the loop.
    script.then([](QWidget* m) { saveDialog(m)->reject(); });
    run("NExport");
    EXPECT_EQ(messages.textos(), QStringList({"Wrong file extension.", "Table is busy.",
                                              "You must select existing database\rfor export to the engine database."}));
    EXPECT_FALSE(QFileInfo::exists(inFolder("orders.txt")));
}

TEST_F(ExportWindow, AnotherFormatAsksAboutTheIndexesAndTheTypesExtensionIsAdded)
{
    // No returns to the save dialog and Yes goes on, so the same name is entered twice and the
    // question appears twice.
    messages.service.queueAnswer(MessageButton::No);
    messages.service.queueAnswer(MessageButton::Yes);
    script.then([](QWidget* m) { saveAs(saveDialog(m), 2, "copy"); });
    script.then([](QWidget* m) { saveAs(saveDialog(m), 2, "copy"); });
    run("NExport");
    const QString question = "Indexes will be lost in data format conversion. Do you wish to continue?";
    EXPECT_EQ(messages.textos(), QStringList({question, question, "Table \"copy.dbf\" created."}));
    EXPECT_TRUE(QFileInfo::exists(inFolder("copy.dbf")));
    // The new table is in the list: the folder is the one shown.
    EXPECT_TRUE(form->database()->tableNames().contains("copy.dbf"));
}

TEST_F(ExportWindow, AnExistingFileIsOverwrittenOnlyWhenTheUserSaysSo)
{
    tmp.writeFile("data/old.db", "old");
    messages.service.queueAnswer(MessageButton::No);
    messages.service.queueAnswer(MessageButton::Yes);
    script.then([](QWidget* m) { saveAs(saveDialog(m), 1, "old.db"); });
    script.then([](QWidget* m) { saveAs(saveDialog(m), 1, "old.db"); });
    run("NExport");
    EXPECT_EQ(messages.textos(),
              QStringList({"File already exists. Overwrite it?", "File already exists. Overwrite it?", "Table \"old.db\" created."}));
    // The two records of the source prove that the file was really replaced, since its old content
    // was plain text.
    EXPECT_EQ(dumpParadox(inFolder("old.db")).records.size(), 2u);
}

TEST_F(ExportWindow, AnEmptySourceStillReportsTheTableCreated)
{
    openTable("empty.db");
    script.then([](QWidget* m) { saveAs(saveDialog(m), 1, "x"); });
    run("NExport");
    EXPECT_EQ(messages.textos(), QStringList{"Table \"x.db\" created."});
    // Reading the file back shows that a table without records is still a complete one that opens.
    const ParadoxDump dump = dumpParadox(inFolder("x.db"));
    EXPECT_TRUE(dump.opened);
    EXPECT_TRUE(dump.records.empty());
}

// Notes with each message the status and whether the wait cursor stands over it.
class WaitStateAtMessages final : public MessageService {
public:
    explicit WaitStateAtMessages(const TForm1& form) : m_form(form) {}
    MessageButton show(const MessageRequest& request) override
    {
        // The cursor prefix appears only while a wait cursor is set, so a text that begins with
        // the idle status proves both that the cursor is gone and that the status is restored.
        seen << (QApplication::overrideCursor() ? "wait cursor: " : "") + m_form.statusText(0) + ": " + request.text;
        // Answers at once with the request's default, so no message waits for a user.
        return request.effectiveDefault();
    }
    PromptAnswer prompt(const PromptRequest&) override { return {}; }

    QStringList seen;

private:
    const TForm1& m_form;
    // Installs this service over the fixture's for the object's lifetime. As the last member it is
    // destroyed first, so the earlier service returns before the other members go.
    ScopedMessageService m_installed{*this};
};

TEST_F(ExportWindow, TheWaitStateIsOverBeforeTheMessageThatEndsTheExport)
{
    const QString status = form->statusText(0);
    WaitStateAtMessages state(*form);
    script.then([](QWidget* m) { saveAs(saveDialog(m), 1, "copy"); });
    run("NExport");
    // The key file cannot take its name: a folder stands there.
    ASSERT_TRUE(QDir(folder()).mkdir("broken.PX"));
    script.then([](QWidget* m) { saveAs(saveDialog(m), 1, "broken"); });
    run("NExport");
    // Guards the subscripts below. The first message reports success and the second a failure, so
    // both ways out of an export are covered.
    ASSERT_EQ(state.seen.size(), 2);
    EXPECT_EQ(state.seen[0], status + ": Table \"copy.db\" created.");
    EXPECT_TRUE(state.seen[1].startsWith(status + ": ")) << state.seen[1].toStdString();
    EXPECT_EQ(form->statusText(0), status);
}

TEST_F(ExportWindow, AnEngineDatabaseAsksTheTableNameProposingAFreeOne)
{
    const QString engineFolder = tmp.filePath("engine");
    {
        // The inner block closes the database before the viewer opens the same file.
        auto db = engine::Database::openFolder(engineFolder);
        db->createTable({"ORDERS", {{"A", engine::FieldKind::LongInt, 0}}, {}, {}});
    }
    QStringList seen;
    messages.service.queueAnswer(MessageButton::Yes); // the indexes of a Paradox table
    script.then([&](QWidget* m) { saveAs(saveDialog(m), 4, QDir(engineFolder).filePath("datos.sqlite")); });
    // ORDERS already exists, so the proposal for orders is orders1. Typing Orders clashes again
    // despite the different case, and the name dialog returns for the next step without going back
    // to the save dialog.
    script.then([&](QWidget* m) {
        auto* names = qobject_cast<TEnterForm*>(m);
        ASSERT_NE(names, nullptr);
        seen << names->windowTitle() << names->text() << form->statusText(0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        names->setText("Orders");
        names->okButton()->click();
    });
    script.then([&](QWidget* m) {
        auto* names = static_cast<TEnterForm*>(m);
        names->setText("Copy");
        names->okButton()->click();
    });
    run("NExport");
    EXPECT_EQ(seen, QStringList({"Save new table as", "orders1", form->statusText(0)}));
    // The comparison above would also hold if the status stayed stuck on the busy text throughout,
    // so that text is ruled out at the dialog and again at the end.
    EXPECT_NE(seen[2], "Exporting data...");
    EXPECT_NE(form->statusText(0), "Exporting data...");
    EXPECT_EQ(messages.textos(), QStringList({"Indexes will be lost in data format conversion. Do you wish to continue?",
                                              "Table with this name already exists.\rEnter another name.",
                                              "Table \"Copy\" created."}));
    auto db = engine::Database::openFolder(engineFolder);
    engine::Table copy(*db, "Copy");
    copy.open();
    EXPECT_EQ(copy.recordCount(), 2);
    // Reads the copy through the engine to show that the Ukrainian text came through a plain
    // export unchanged.
    EXPECT_EQ(copy.field("Name").asString(), QString::fromUtf8("Олена"));
}

TEST_F(ExportWindow, TheConversionDialogKeepsTheDirectionAndConvertsOnlyThatExport)
{
    QStringList titles;
    script.then([](QWidget* m) {
        auto* options = qobject_cast<TDOSWINForm*>(m);
        ASSERT_NE(options, nullptr);
        EXPECT_TRUE(options->oemToAnsiButton()->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), options->okButton());
        options->ansiToOemButton()->setChecked(true);
        options->preciseBox()->setChecked(true);
        options->okButton()->click();
    });
    script.then([&](QWidget* m) {
        titles << m->windowTitle();
        saveAs(saveDialog(m), 1, "dos");
    });
    run("NDOSWin");
    // On the second showing the direction chosen before is still set, but the precise box is
    // cleared again. Cancelling ends the command with no save dialog, so no further step is queued
    // for it.
    script.then([](QWidget* m) {
        auto* options = static_cast<TDOSWINForm*>(m);
        EXPECT_TRUE(options->ansiToOemButton()->isChecked());
        EXPECT_FALSE(options->preciseBox()->isChecked());
        options->cancelButton()->click();
    });
    run("NDOSWin");
    // A plain export after a converting one must have its usual title, which shows that the
    // conversion did not stay on.
    script.then([&](QWidget* m) {
        titles << m->windowTitle();
        saveDialog(m)->reject();
    });
    run("NExport");
    EXPECT_EQ(titles, QStringList({"Windows->DOS text conversion", "Export to new table"}));
    // "Олена" turned into its DOS bytes by the map, written as they are.
    const ParadoxDump dump = dumpParadox(inFolder("dos.db"));
    ASSERT_EQ(dump.records.size(), 2u);
    // In code page 1251 the same word would be ce eb e5 ed e0, so these bytes show that the
    // conversion took place.
    EXPECT_EQ(dump.records[0][1].toByteArray(), QByteArray::fromHex("8eaba5ada0"));
    // One message for three commands: the two that were cancelled report nothing.
    EXPECT_EQ(messages.textos(), QStringList{"Table \"dos.db\" created."});
}

} // namespace
