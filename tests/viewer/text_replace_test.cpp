// Replace over a table the viewer opened: each hit after the text put in, the count kept or rolled
// back, a failure rolling back the whole command, dates with their four-digit years, a replaced key
// visited once, the prompt's answers, and a Paradox file written once, only when the changes stay.

#include "engine/engine_fixture.h"
#include "engine/session.h"
#include "engine/table.h"
#include "paradox_reader.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "viewer/language_switch.h"
#include "viewer/paradox_format.h"
#include "viewer/text_replace.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_table.h"

#include <QDir>

#include <functional>

extern "C" {
#include <paradox.h>
}

namespace {

using enginetest::EngineTest;
using viewer::ReplaceAnswer;
using viewer::ReplaceDialogue;
using viewer::ReplaceRequest;
using viewer::SearchCursor;
using viewer::ViewerDatabase;
using viewer::ViewerTable;

// The %1 takes the number of replacements. The tests compare the whole text, so a change of
// wording in the program has to be made here as well.
const QString kKeepQuestion = QStringLiteral("Replaced: %1\rKeep the changes?");

// Starts from the plainest command, which replaces every hit without asking. Tests that need the
// prompt or a single replacement change the flags afterwards.
ReplaceRequest replaceAll(const QString &find, const QString &with) {
    ReplaceRequest request;
    request.findText = find;
    request.replaceText = with;
    request.replaceAll = true;
    request.prompt = false;
    return request;
}

// Tests call createNotes first, since it opens the database and the table that run() works on.
// Results are then read back through stored(), which does not depend on the viewer's own cursor.
class TextReplaceTest : public EngineTest {
protected:
    // notas: Clave (key, 5 characters), Texto (8 characters), Dia; an index on Texto.
    void createNotes(const std::vector<std::tuple<QString, QString, QDate>> &rows) {
        // The sizes matter: eight characters in Texto is the limit the failure tests run into, and
        // five in Clave leaves room for keys that grow.
        db().createTable({"notas",
                          {{"Clave", engine::FieldKind::Alpha, 5},
                           {"Texto", engine::FieldKind::Alpha, 8},
                           {"Dia", engine::FieldKind::Date, 0}},
                          {"Clave"},
                          {{"ITEXTO", {"Texto"}, false, false, false}}});
        engine::Table table(db(), "notas");
        table.open();
        for (const auto &[key, text, day] : rows) {
            table.append();
            table.field("Clave").setValue(key);
            table.field("Texto").setValue(text);
            // Rows given {} as their day carry an invalid QDate, and the field is then left unset.
            if (day.isValid())
                table.field("Dia").setValue(day);
            table.post();
        }
        database = ViewerDatabase::open(session(), "prueba");
        notes = database->openTable("notas");
    }

    // Each record as "Clave=Texto", in key order, read by a cursor of its own.
    QStringList stored() {
        // A second connection sees only committed data, so a replacement still waiting in a
        // transaction would not show up here.
        const auto reader = connect();
        engine::Table table(*reader, "notas");
        table.open();
        QStringList rows;
        for (table.first(); !table.eof(); table.next())
            rows << table.field("Clave").asString() + "=" + table.field("Texto").asString();
        return rows;
    }

    viewer::ReplaceOutcome run(const ReplaceRequest &request, const ReplaceDialogue &dialogue = {}) {
        return viewer::replaceText(*notes, request, cursor, dialogue);
    }

    ScriptedMessages user;
    // The database is declared before the table so that the table is destroyed first.
    std::unique_ptr<ViewerDatabase> database;
    std::unique_ptr<ViewerTable> notes;
    SearchCursor cursor;
};

// "aaa" has three hits, and each is replaced by text that contains the searched letter. Going on
// after the inserted text gives six letters and a count of 3; searching inside it would find new
// hits until the field was full.
TEST_F(TextReplaceTest, ReplaceAllGoesOnAfterEachTextPutInAndAsksToKeepTheCount) {
    createNotes({{"k1", "aaa", {}}, {"k2", "xyz", {}}});
    user.service.queueAnswer(MessageButton::Yes);
    const viewer::ReplaceOutcome outcome = run(replaceAll("a", "aa"));
    EXPECT_EQ(outcome.replaced, 3);
    EXPECT_TRUE(outcome.kept);
    EXPECT_EQ(user.textos(), QStringList{kKeepQuestion.arg(3)});
    EXPECT_EQ(user.service.messages().at(0).icon, MessageIcon::Question);
    EXPECT_EQ(stored(), (QStringList{"k1=aaaaaa", "k2=xyz"}));
    EXPECT_FALSE(database->inTransaction());
}

// In the first case each of k1, k2 and k3 has one hit, so the count question says 3 and is
// answered No. In the second, k1 and k2 are already replaced when k3 fails, so the failure has to
// undo both, and the count is never asked.
TEST_F(TextReplaceTest, NoOrAFailureAtTheThirdHitLeavesTheTableAsItWas) {
    struct Case {
        const char *name;
        QString third;          // the third record's text
        MessageButton answer;   // to the count question
        QStringList messages;
    };
    // "aaaaaaaa" fills its field: the third hit would make it one character too long.
    const Case cases[] = {
        {"No to the count", "a", MessageButton::No, {kKeepQuestion.arg(3)}},
        {"a failure at the third hit", "aaaaaaaa", MessageButton::Yes, {"Cannot replace the text."}},
    };
    createNotes({{"k1", "a", {}}, {"k2", "a", {}}, {"k3", "", {}}, {"k4", "xyz", {}}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The third record is changed through a separate engine table, so the viewer's table
            // has to be refreshed before the command runs.
            engine::Table third(db(), "notas");
            third.open();
            ASSERT_TRUE(third.findKey({"k3"}));
            third.edit();
            third.field("Texto").setValue(c.third);
            third.post();
        }
        notes->refresh();
        const QStringList before = stored();
        // Clears the messages and answers of the previous case, so the comparison below sees only
        // what this run said.
        user.service = {};
        user.service.queueAnswer(c.answer);
        const viewer::ReplaceOutcome outcome = run(replaceAll("a", "aa"));
        EXPECT_FALSE(outcome.kept);
        EXPECT_EQ(user.textos(), c.messages);
        EXPECT_EQ(stored(), before);
        EXPECT_FALSE(database->inTransaction());
        // The record whose post failed must not be left in edit mode, or the refused text would
        // still be pending.
        EXPECT_FALSE(notes->isEditing());
    }
}

TEST_F(TextReplaceTest, AFailureTheWindowsErrorEventStoppedStillRollsBackTheCommand) {
    createNotes({{"k1", "a", {}}, {"k2", "aaaaaaaa", {}}});
    int told = 0;
    // Returning Abort means the handler has dealt with the error and nothing is thrown to the
    // test. The command must still notice that the post failed, or it would keep k1's replacement.
    notes->events.onPostError = [&told](engine::Table &, const engine::DbError &) {
        ++told;
        return engine::ErrorAction::Abort;
    };
    const QStringList before = stored();
    EXPECT_NO_THROW(run(replaceAll("a", "aa")));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(user.textos(), QStringList{"Cannot replace the text."});
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(database->inTransaction());
}

// The typed text is never posted by the test, yet it must be stored. The command therefore has to
// post it before the point it rolls back to, so that No takes back k1's replacement alone.
TEST_F(TextReplaceTest, ARecordBeingEditedIsKeptWhenTheCommandIsNot) {
    createNotes({{"k1", "a", {}}, {"k2", "xyz", {}}});
    notes->last();
    notes->edit();
    notes->field("Texto").setValue("typed");
    user.service.queueAnswer(MessageButton::No);
    run(replaceAll("a", "b"));
    EXPECT_EQ(stored(), (QStringList{"k1=a", "k2=typed"}));
}

TEST_F(TextReplaceTest, ADateKeepsItsCenturyUnderTheRunsShortYears) {
    // A default-constructed QLocale copies the current default. That default is shared by the
    // whole process, so it is put back at the end for the tests that follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine)); // short years of two digits
    createNotes({{"k1", "x", QDate(1960, 5, 1)}});
    user.service.queueAnswer(MessageButton::Yes);
    // The slashes limit the hit to the month: 1960-05-01 becomes 1960-06-01. If the date went
    // through a text with a two-digit year, the 60 would no longer say which century it belongs
    // to.
    ReplaceRequest request = replaceAll("/05/", "/06/");
    EXPECT_EQ(run(request).replaced, 1);
    const auto reader = connect();
    engine::Table table(*reader, "notas");
    table.open();
    EXPECT_EQ(table.field("Dia").asDate(), QDate(1960, 6, 1));
    QLocale::setDefault(before);
}

TEST_F(TextReplaceTest, AReplacedKeyIsVisitedOnceAndTheOrderComesBack) {
    createNotes({{"a1", "m", {}}, {"a2", "n", {}}, {"a3", "o", {}}});
    // The viewer's order is set to something other than the key, so the test can tell whether the
    // command puts it back after its own walk. The texts m, n and o have no "a", so the three hits
    // are all in the keys.
    notes->setIndexName("ITEXTO");
    notes->first();
    user.service.queueAnswer(MessageButton::Yes);
    // Each new key sorts after the old ones: a walk in key order would meet it again.
    EXPECT_EQ(run(replaceAll("a", "za")).replaced, 3);
    EXPECT_EQ(stored(), (QStringList{"za1=m", "za2=n", "za3=o"}));
    EXPECT_EQ(notes->indexName(), "ITEXTO");
}

// The first record has two hits and the others one each, which shows whether an answer applies to
// a hit, a record or the whole command. In the second case k1 gets No then Yes and becomes "ab",
// k2 gets No, and k3 gets the default Yes: four prompts.
TEST_F(TextReplaceTest, ThePromptsAnswers) {
    struct Case {
        const char *name;
        bool replaceAll;
        QList<ReplaceAnswer> answers;
        int asked;
        QStringList rows;
    };
    const Case cases[] = {
        {"All at the first prompt replaces the rest unasked", false, {ReplaceAnswer::All}, 1,
         {"k1=bb", "k2=b", "k3=b"}},
        {"No goes on in Replace All", true, {ReplaceAnswer::No, ReplaceAnswer::Yes, ReplaceAnswer::No}, 4,
         {"k1=ab", "k2=a", "k3=b"}},
        {"No ends OK", false, {ReplaceAnswer::No}, 1, {"k1=aa", "k2=a", "k3=a"}},
        {"Yes replaces one hit with OK", false, {ReplaceAnswer::Yes}, 1, {"k1=ba", "k2=a", "k3=a"}},
        {"Cancel stops", true, {ReplaceAnswer::Yes, ReplaceAnswer::Cancel}, 2, {"k1=ba", "k2=a", "k3=a"}},
    };
    createNotes({});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            engine::Table table(db(), "notas");
            table.open();
            // The table is created once and refilled for each case, because every case expects the
            // same starting rows.
            while (!table.isEmpty())
                table.deleteRecord();
            const std::pair<const char *, const char *> rows[] = {{"k1", "aa"}, {"k2", "a"}, {"k3", "a"}};
            for (const auto &[key, text] : rows) {
                table.append();
                table.field("Clave").setValue(QString(key));
                table.field("Texto").setValue(QString(text));
                table.post();
            }
        }
        notes->refresh();
        user.service = {};
        // This answers the question about keeping the count, which is separate from the prompts at
        // each hit.
        user.service.queueAnswer(MessageButton::Yes);
        ReplaceRequest request = replaceAll("a", "b");
        request.replaceAll = c.replaceAll;
        request.prompt = true;
        int asked = 0;
        ReplaceDialogue dialogue;
        dialogue.ask = [&](const SearchCursor &hit) {
            EXPECT_EQ(notes->field(hit.field).name(), "Texto");
            // Past the end of the list the answer is Yes. The counter rises at every prompt, so
            // one prompt too many shows up in the check below.
            return c.answers.value(asked++, ReplaceAnswer::Yes);
        };
        run(request, dialogue);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(stored(), c.rows);
    }
}

// With no hit there is nothing to keep or undo: the only message is the notice, so no answer is
// queued.
TEST_F(TextReplaceTest, NotFoundIsTold) {
    createNotes({{"k1", "abc", {}}});
    ReplaceRequest request = replaceAll("zz", "y");
    const viewer::ReplaceOutcome outcome = run(request);
    EXPECT_TRUE(outcome.notFound);
    EXPECT_EQ(user.textos(), QStringList{"String \"zz\" not found."});
    EXPECT_EQ(user.service.messages().at(0).icon, MessageIcon::Information);
}

// The command runs inside a transaction that is already open, so No must go back only to where the
// command began. The earlier "mine" has to survive and the transaction must stay open.
TEST_F(TextReplaceTest, InTheUsersTransactionNoRollsBackOnlyTheCommand) {
    createNotes({{"k1", "a", {}}, {"k2", "xyz", {}}});
    database->startTransaction();
    notes->last();
    notes->edit();
    notes->field("Texto").setValue("mine");
    notes->post();
    user.service.queueAnswer(MessageButton::No);
    run(replaceAll("a", "b"));
    EXPECT_TRUE(database->inTransaction());
    // The commit has to come before stored(), whose separate connection would not see the change
    // otherwise.
    database->commit();
    EXPECT_EQ(stored(), (QStringList{"k1=a", "k2=mine"}));
}

// A Paradox table of a folder: the shadow takes the command, the file only what is kept.
class ParadoxReplaceTest : public testing::Test {
protected:
    void SetUp() override {
        // The tables get a subfolder, which keeps the session's motor.ini path outside the folder
        // the viewer opens.
        QDir().mkpath(folder());
        const QVector<viewer::ParadoxFormat::Field> fields = {{"Id", pxfLong, 4, 0}, {"Name", pxfAlpha, 8, 0}};
        viewer::writeParadoxTable(path("orders.db"), path("orders.MB"), path("orders.PX"), fields, 1, 866,
                                  {{qlonglong(1), QString("a")}, {qlonglong(2), QString("a")},
                                   {qlonglong(3), QString("a")}, {qlonglong(4), QString("xyz")}});
        database = ViewerDatabase::open(m_session, folder());
        orders = database->openTable("orders.db");
    }
    QString folder() const { return m_temp.filePath("data"); }
    QString path(const QString &name) const { return QDir(folder()).filePath(name); }
    QByteArray bytes() const { return m_temp.readFile("data/orders.db"); }
    // Reads the names from the file with pxlib, so the tests see what was written to disk and not
    // what the viewer holds in memory.
    QStringList names() const {
        QStringList list;
        for (const auto &record : dumpParadox(path("orders.db")).records)
            list << QString::fromLatin1(record.at(1).toByteArray());
        return list;
    }

    // Tells whether the file was as before while the count was asked.
    class CountAsked : public MessageService {
    public:
        CountAsked(const ParadoxReplaceTest &test, MessageButton answer) : m_test(test), m_answer(answer) {}
        MessageButton show(const MessageRequest &request) override {
            texts << request.text;
            // Only the first message is the count question. The file is compared before whenAsked
            // runs, because that callback may rewrite it. Later messages are recorded and get the
            // same answer.
            if (texts.size() == 1) {
                fileUnchangedWhenAsked = m_test.bytes() == m_test.m_before;
                if (whenAsked)
                    whenAsked();
            }
            return m_answer;
        }
        PromptAnswer prompt(const PromptRequest &) override { return {}; }
        QStringList texts;
        bool fileUnchangedWhenAsked = false;
        std::function<void()> whenAsked;

    private:
        const ParadoxReplaceTest &m_test;
        MessageButton m_answer;
    };

    TempFolder m_temp;
    engine::Session m_session{m_temp.filePath("motor.ini")};
    std::unique_ptr<ViewerDatabase> database;
    std::unique_ptr<ViewerTable> orders;
    // Must be filled before the command runs, since CountAsked compares the file with it.
    QByteArray m_before;
    SearchCursor cursor;
};

// The same open table goes through both answers. After No its rows must be back to "a", or the
// second run would not find the three hits that turn into "aa".
TEST_F(ParadoxReplaceTest, TheFileTakesTheCommandOnceAtItsEndOrNotAtAll) {
    m_before = bytes();
    {
        CountAsked no(*this, MessageButton::No);
        ScopedMessageService installed(no);
        viewer::replaceText(*orders, replaceAll("a", "aa"), cursor);
        EXPECT_EQ(no.texts, QStringList{kKeepQuestion.arg(3)});
        EXPECT_TRUE(no.fileUnchangedWhenAsked);
        EXPECT_EQ(bytes(), m_before);
    }
    {
        CountAsked yes(*this, MessageButton::Yes);
        ScopedMessageService installed(yes);
        EXPECT_TRUE(viewer::replaceText(*orders, replaceAll("a", "aa"), cursor).kept);
        EXPECT_TRUE(yes.fileUnchangedWhenAsked);
        EXPECT_EQ(names(), (QStringList{"aa", "aa", "aa", "xyz"}));
    }
    EXPECT_FALSE(database->inTransaction());
}

TEST_F(ParadoxReplaceTest, AFileChangedMeanwhileKeepsNothingAndSaysSo) {
    m_before = bytes();
    CountAsked yes(*this, MessageButton::Yes);
    // Stands in for another program that replaces the table while the question is on screen. The
    // Yes that follows must not overwrite the new file, so its one row, "other", is what remains.
    yes.whenAsked = [this] {
        viewer::writeParadoxTable(path("orders.db"), path("orders.MB"), path("orders.PX"),
                                  {{"Id", pxfLong, 4, 0}, {"Name", pxfAlpha, 8, 0}}, 1, 866,
                                  {{qlonglong(9), QString("other")}});
    };
    ScopedMessageService installed(yes);
    EXPECT_FALSE(viewer::replaceText(*orders, replaceAll("a", "aa"), cursor).kept);
    EXPECT_EQ(yes.texts, (QStringList{kKeepQuestion.arg(3), "The file was changed by another program."}));
    EXPECT_EQ(names(), QStringList{"other"});
    EXPECT_FALSE(database->inTransaction());
}

TEST_F(ParadoxReplaceTest, AFailureAtTheThirdHitLeavesTheFileAsItWas) {
    orders->last();
    // One step back from the last record is the third, which is filled to its eight characters so
    // that a replacement cannot fit.
    orders->prior();
    orders->edit();
    orders->field("Name").setValue("aaaaaaaa");
    orders->post();
    // Taken after the post, which already wrote the file since no transaction is open. The
    // comparison then covers the command alone.
    m_before = bytes();
    ScriptedMessages user;
    viewer::replaceText(*orders, replaceAll("a", "aa"), cursor);
    EXPECT_EQ(user.textos(), QStringList{"Cannot replace the text."});
    EXPECT_EQ(bytes(), m_before);
    EXPECT_EQ(names(), (QStringList{"a", "a", "aaaaaaaa", "xyz"}));
}

// The file is written only at commit, from what the transaction still holds. Rolling back the
// command must leave the user's "mine" there, while the three replaced rows return to "a".
TEST_F(ParadoxReplaceTest, InTheUsersTransactionTheEarlierChangeStillReachesTheFile) {
    database->startTransaction();
    orders->last();
    orders->edit();
    orders->field("Name").setValue("mine");
    orders->post();
    ScriptedMessages user;
    user.service.queueAnswer(MessageButton::No);
    viewer::replaceText(*orders, replaceAll("a", "b"), cursor);
    database->commit();
    EXPECT_EQ(names(), (QStringList{"a", "a", "a", "mine"}));
}

} // namespace
