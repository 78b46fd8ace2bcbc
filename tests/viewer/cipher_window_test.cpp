// File > Encrypt File and Decrypt File in the main window, offscreen: the notice and its box, the
// password dialogs, the save loop and its refusals, the messages, and the files made.

#include "engine/database.h"
#include "engine/session.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "viewer/file_cipher.h"
#include "viewer/ui/cipher_dialogs.h"
#include "viewer/ui/main_window.h"
#include "viewer_window_test.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Step = std::function<void(QWidget*)>;

// Answers the modal windows a command opens, one step for each, in order, as a user would.
class ModalSteps {
public:
    // The state is shared with the timer callbacks, not owned by this object alone: a callback may
    // still be queued when the object is gone, and it then needs something valid to look at.
    explicit ModalSteps(QList<Step> steps) : m_state(std::make_shared<State>()) { m_state->steps = std::move(steps); }

    void during(const std::function<void()>& command)
    {
        // Armed before the command, because the command blocks inside the event loop of the window
        // it opens. The timer fires within that loop, which is the only place where the steps can
        // run.
        arm(m_state);
        command();
        // The command is over, so a step still in the list belongs to a window that did not open.
        EXPECT_TRUE(m_state->steps.isEmpty()) << m_state->steps.size() << " expected window(s) never opened";
        m_state->finished = true; // a look still pending does nothing
    }

private:
    struct State {
        QList<Step> steps;
        // QPointer turns null when the window is destroyed, so a later window that happens to get
        // the same address is not taken for the one already answered.
        QPointer<QWidget> last;
        int waits = 0;
        bool finished = false;
    };

    // A window no step answers fails the test and is closed, rather than wait forever.
    static void closeUnexpected(QWidget* modal, const char* why)
    {
        ADD_FAILURE() << why << ": " << modal->metaObject()->className() << " \"" << qPrintable(modal->windowTitle()) << "\"";
        // A dialog is rejected so that its exec returns and the blocked command can go on; other
        // windows are simply closed.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    static void arm(const std::shared_ptr<State>& state)
    {
        // One look at the active modal window in a single-shot timer with no delay. It runs in
        // whichever event loop is active and queues the next look itself, so the chain follows the
        // command from one nested window to the next.
        QTimer::singleShot(0, [state] {
            if (state->finished)
                return;
            QWidget* modal = QApplication::activeModalWidget();
            // The window just answered may still be closing: look again for the next one.
            if (!modal || modal == state->last.data()) {
                // Counts the looks in a row that found nothing new. At the limit the chain ends: a
                // window that stayed open is closed with a failure, and if there is none the
                // looking just stops and the steps left over are reported when the command
                // returns.
                if (++state->waits < 20000)
                    arm(state);
                else if (modal)
                    closeUnexpected(modal, "the window stayed open");
                return;
            }
            // A new window starts its own count, so a long series of windows does not use up the
            // patience meant for one.
            state->waits = 0;
            state->last = modal;
            if (state->steps.isEmpty()) {
                closeUnexpected(modal, "no step for the window");
                // Keeps looking after the closing, as the command may answer a cancelled window by
                // opening another.
                arm(state);
                return;
            }
            modal->activateWindow();
            // Keyboard focus is given only in an active window, and several steps check the focus
            // widget or type into it, so the step waits until the activation has arrived.
            ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
            // The step leaves the list and the next look is queued before the step runs. A step
            // may itself block in a further modal window, and that one then finds the next step
            // waiting.
            const Step step = state->steps.takeFirst();
            arm(state);
            step(modal);
        });
    }

    std::shared_ptr<State> m_state;
};

// `folderShown` is written when the step runs, not when it is made, so the variable behind it has
// to live until the command has returned.
Step pick(const QString& path, QString* folderShown = nullptr)
{
    return [path, folderShown](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (folderShown)
            *folderShown = dialog->directory().absolutePath();
        // Typed whole into the name box, as a user can: the dialog's folder needs no loading first.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

Step cancel()
{
    // The key goes to the window itself, so this fits whatever dialog treats Esc as a rejection,
    // whichever of its widgets has the focus.
    return [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); };
}

Step passwordTwice(const QString& first, const QString& second)
{
    return [first, second](QWidget* modal) {
        auto* form = qobject_cast<TPassForm*>(modal);
        ASSERT_NE(form, nullptr);
        // Empty edits are a condition of each opening, not only of the first: the form keeps
        // living between two commands and must not show the earlier password.
        EXPECT_TRUE(form->firstEdit()->text().isEmpty());
        EXPECT_TRUE(form->secondEdit()->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), form->firstEdit());
        // Typed in (QTest types ASCII only).
        form->firstEdit()->insert(first);
        form->secondEdit()->insert(second);
        // Return in the second edit stands for the Next button, so the way by keyboard is covered
        // here and the button by the test of differing passwords.
        QTest::keyClick(form->secondEdit(), Qt::Key_Return);
    };
}

Step passwordOnce(const QString& password)
{
    return [password](QWidget* modal) {
        auto* form = qobject_cast<TDPassForm*>(modal);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->edit()->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), form->edit());
        // Text goes in through insert for the same reason as in the two-field form: key events
        // from QTest would not carry Cyrillic letters.
        form->edit()->insert(password);
        QTest::keyClick(form->edit(), Qt::Key_Return);
    };
}

class CipherWindow : public ViewerWindowTest {
protected:
    void SetUp() override
    {
        ViewerWindowTest::SetUp();
        // The settings path lies in the test's temporary folder, so the session does not touch the
        // user's own configuration.
        session = std::make_unique<engine::Session>(tmp.filePath("motor.ini"));
        engine::Session::setCurrent(session.get());
        makeForm(false);
    }
    void TearDown() override
    {
        ViewerWindowTest::TearDown();
        // The form was built on a reference to the session, so it has to go first. The
        // current-session pointer is cleared before the session is destroyed, or it would point to
        // freed memory in between.
        form.reset();
        engine::Session::setCurrent(nullptr);
        session.reset();
    }
    void makeForm(bool showNotice)
    {
        ViewerSettings settings;
        settings.showEncryptPrompt = showNotice;
        // The old window is destroyed before the new one is built; with the assignment alone both
        // would exist for a moment.
        form.reset();
        form = std::make_unique<TForm1>(*session, settings);
        // The least cost for the key derivation keeps each encryption in these tests quick.
        form->setCipherLimits(viewer::Argon2Limits::least());
        form->show();
    }
    // Gives null for an unknown name, and the two helpers below use the result unchecked; the
    // first test asserts that both actions exist.
    QAction* action(const char* name) { return form->findChild<QAction*>(QString::fromLatin1(name)); }
    // The temporary lives until the end of the full expression, thus until the command has
    // returned and the leftover steps have been counted.
    void encrypt(QList<Step> steps) { ModalSteps(std::move(steps)).during([this] { action("NEncrypt")->trigger(); }); }
    void decrypt(QList<Step> steps) { ModalSteps(std::move(steps)).during([this] { action("NDecrypt")->trigger(); }); }

    // Members are destroyed in reverse order, so even without TearDown the form would go before
    // the session, and the folder would go last.
    TempFolder tmp;
    ScriptedMessages messages;
    std::unique_ptr<engine::Session> session;
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(CipherWindow, TheFileMenuWorksWithoutADatabase)
{
    ASSERT_NE(action("NEncrypt"), nullptr);
    ASSERT_NE(action("NDecrypt"), nullptr);
    EXPECT_TRUE(action("NEncrypt")->isEnabled());
    EXPECT_TRUE(action("NDecrypt")->isEnabled());
    EXPECT_EQ(action("NEncrypt")->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(action("NDecrypt")->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_EQ(action("NEncrypt")->text(), "&Encrypt File...");
    // The language changes while the window is open, so the text of an action that already exists
    // has to follow.
    toLanguage(Language::Ukrainian);
    EXPECT_EQ(action("NDecrypt")->text(), QString::fromUtf8("&Дешифрування файлу..."));
}

TEST_F(CipherWindow, ATickedNoticeTurnsThePromptOffHoweverItCloses)
{
    struct Case {
        const char* what;
        bool tick;
        bool viaNext;
        bool escape;
    };
    for (const Case& c : {Case{"unticked + Cancel", false, false, false}, Case{"ticked + Cancel", true, false, false},
                          Case{"ticked + Esc", true, false, true}, Case{"ticked + Next", true, true, false}}) {
        // A fresh form with the notice switched on for each case, since a tick in an earlier case
        // would otherwise keep the notice from opening.
        makeForm(true);
        QList<Step> steps{[c](QWidget* modal) {
            auto* notice = qobject_cast<TCiphForm*>(modal);
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->windowTitle(), "Encrypting");
            EXPECT_EQ(QApplication::focusWidget(), notice->nextButton());
            EXPECT_EQ(notice->dontShowBox()->text(), "Don't show this window in the future");
            notice->dontShowBox()->setChecked(c.tick);
            if (c.viaNext)
                notice->nextButton()->click();
            else if (c.escape)
                QTest::keyClick(notice, Qt::Key_Escape);
            else
                notice->cancelButton()->click();
        }};
        // Only Next leads on to the open dialog. In the other cases no second step is given, so a
        // dialog opening after Cancel or Esc would fail as a window without a step.
        if (c.viaNext)
            steps << cancel(); // the open dialog
        encrypt(steps);
        const QString ini = tmp.filePath("quillon.ini");
        // The form's settings are written out and read back, which proves that the tick reached
        // what will be stored and not just the check box.
        ASSERT_TRUE(form->settings().write(ini));
        EXPECT_EQ(ViewerSettings::read(ini).showEncryptPrompt, !c.tick) << c.what;
        EXPECT_EQ(tmp.readFile("quillon.ini").contains("ShowEncryptPrompt=0"), c.tick) << c.what;
    }
    // Off: the command goes straight to the open dialog.
    encrypt({[](QWidget* modal) {
        ASSERT_NE(qobject_cast<QFileDialog*>(modal), nullptr);
        EXPECT_EQ(modal->windowTitle(), "Select file for encrypting");
        QTest::keyClick(modal, Qt::Key_Escape);
    }});
}

TEST_F(CipherWindow, EncryptingAndDecryptingGiveTheBytesBackInNewFiles)
{
    // 70000 bytes are more than one 64 KiB chunk, so the window's path is tried with a file of
    // two. The i / 256 term shifts the pattern from one block of 256 bytes to the next.
    QByteArray plain(70000, Qt::Uninitialized);
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = char(i * 7 + i / 256);
    const QString source = tmp.writeFile("data/report.pdf", plain);
    const QString sealed = tmp.filePath("data/report.qln");
    // The third step is wrapped to check the title first and then hands the same window to an
    // ordinary pick.
    encrypt({pick(source), passwordTwice("clé ключ", "clé ключ"), [&](QWidget* modal) {
                 EXPECT_EQ(modal->windowTitle(), "Saving encrypted file");
                 pick(sealed)(modal);
             }});
    EXPECT_EQ(messages.textos(), QStringList{"File report.qln created."});
    EXPECT_TRUE(tmp.readFile("data/report.qln").startsWith("QLNENC2\n"));
    EXPECT_EQ(tmp.readFile("data/report.pdf"), plain);
    // The hidden form is still a child of the main window and can be looked up after the command,
    // which is how the test sees that its edits were emptied.
    EXPECT_TRUE(form->findChild<TPassForm*>()->firstEdit()->text().isEmpty()) << "the password left the edits";

    QString startFolder;
    decrypt({pick(sealed, &startFolder), passwordOnce("clé ключ"), pick(tmp.filePath("data/back.pdf"))});
    // The open dialog has to start in the folder last used, here data. Compared as QDir, so that
    // differences in how the path is written do not matter.
    EXPECT_EQ(QDir(startFolder), QDir(tmp.filePath("data")));
    EXPECT_EQ(messages.textos().last(), "File back.pdf created.");
    EXPECT_EQ(tmp.readFile("data/back.pdf"), plain);
    EXPECT_TRUE(form->findChild<TDPassForm*>()->edit()->text().isEmpty());
}

TEST_F(CipherWindow, PasswordsThatDifferAreRefusedAndTheFirstEditTakesTheFocus)
{
    QStringList topics;
    // Replaces the opening of help with a recorder. F1 and the Help button each have to ask for
    // the same topic, hence two equal entries further down.
    form->openHelp = [&topics](const QString& topic) { topics << topic; };
    const QString source = tmp.writeFile("a.txt", "abc");
    encrypt({pick(source), [](QWidget* modal) {
                 auto* form = qobject_cast<TPassForm*>(modal);
                 ASSERT_NE(form, nullptr);
                 QTest::keyClick(form->firstEdit(), Qt::Key_F1);
                 form->helpButton()->click();
                 QTest::keyClicks(form->firstEdit(), "uno");
                 // Differs from the first only in the case of one letter, so the comparison has to
                 // be exact.
                 QTest::keyClicks(form->secondEdit(), "Uno");
                 form->nextButton()->click();
                 // After the refusal the same window stays open for another try. The step then
                 // cancels it, otherwise the command would never return.
                 EXPECT_TRUE(form->isVisible());
                 EXPECT_EQ(QApplication::focusWidget(), form->firstEdit());
                 EXPECT_EQ(form->firstEdit()->echoMode(), QLineEdit::Password);
                 form->cancelButton()->click();
             }});
    EXPECT_EQ(messages.textos(), QStringList{"Passwords are not identical."});
    EXPECT_EQ(topics, (QStringList{"Cipher", "Cipher"}));
    EXPECT_EQ(messages.service.messages().constFirst().icon, MessageIcon::Error);
    // Shown again, both edits start empty.
    encrypt({pick(source), passwordTwice("dos", "dos"), cancel()});
    EXPECT_EQ(messages.textos().size(), 1);
}

TEST_F(CipherWindow, TheSaveDialogAsksAgainUntilANameIsAccepted)
{
    const QString folder = tmp.path() + "/db";
    QDir().mkpath(folder);
    {
        auto db = engine::Database::openFolder(folder);
        db->createTable({"orders", {{"Code", engine::FieldKind::LongInt, 0}}, {"Code"}, {}});
    }
    ASSERT_TRUE(form->OpeningBase(folder));
    form->setTableName("orders.db");
    ASSERT_TRUE(form->OpeningTable());
    const QString source = tmp.writeFile("a.txt", "abc");
    const QString existing = tmp.writeFile("old.qln", "kept");
    // Answers are queued in the order the questions will come: the refusal needs an Ok, the
    // question about overwriting a No.
    messages.service.queueAnswer(MessageButton::Ok); // "Table is busy."
    messages.service.queueAnswer(MessageButton::No); // no overwriting
    // The table lies in the db folder as orders.db, while the picked name is in capitals and one
    // folder higher. It is refused all the same, so neither case nor folder saves a name that
    // matches the open table. Each refusal leads back to the save dialog, hence three picks.
    encrypt({pick(source), passwordTwice("pw", "pw"), pick(tmp.filePath("ORDERS.DB")), pick(existing),
             pick(tmp.filePath("new.qln"))});
    EXPECT_EQ(messages.textos(), (QStringList{"Table is busy.", "File already exists. Overwrite it?", "File new.qln created."}));
    EXPECT_EQ(tmp.readFile("old.qln"), "kept");
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("ORDERS.DB")));
    EXPECT_TRUE(tmp.readFile("new.qln").startsWith("QLNENC2"));

    // The same existing file once more, now with consent: one pick is enough and the old content
    // is replaced.
    messages.service.queueAnswer(MessageButton::Yes);
    encrypt({pick(source), passwordTwice("pw", "pw"), pick(existing)});
    EXPECT_EQ(messages.textos().last(), "File old.qln created.");
    EXPECT_TRUE(tmp.readFile("old.qln").startsWith("QLNENC2"));
}

TEST_F(CipherWindow, DecryptingTellsWhatItCannotDoAndWritesNothing)
{
    const QString plain = tmp.writeFile("plain.txt", "not encrypted at all\n");
    // Two steps only: the format is recognised before a target is asked for, so a save dialog here
    // would fail as an unexpected window.
    decrypt({pick(plain), passwordOnce("pw")});
    EXPECT_EQ(messages.textos(), QStringList{"The file is not encrypted."});

    const QString source = tmp.writeFile("a.txt", "secret text");
    encrypt({pick(source), passwordTwice("right", "right"), pick(tmp.filePath("a.qln"))});
    // Three steps this time: the file looks sealed, and the wrong password shows only after the
    // target has been chosen, which then must not exist.
    decrypt({pick(tmp.filePath("a.qln")), passwordOnce("wrong"), pick(tmp.filePath("a.out"))});
    EXPECT_EQ(messages.textos().last(), "Wrong password or damaged file.");
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("a.out")));

    toLanguage(Language::Ukrainian);
    // The same two failures again after the switch, as the messages have to follow the language in
    // force when they are shown.
    decrypt({pick(plain), passwordOnce("pw")});
    EXPECT_EQ(messages.textos().last(), QString::fromUtf8("Файл не зашифровано."));
    decrypt({pick(tmp.filePath("a.qln")), passwordOnce("wrong"), pick(tmp.filePath("a.out"))});
    EXPECT_EQ(messages.textos().last(), QString::fromUtf8("Неправильний пароль або пошкоджений файл."));
}

TEST_F(CipherWindow, AnOldFileDecryptsWithANoteToEncryptItAgain)
{
    // Made by the old encryption with the default start value and the password "clave".
    const QString old = tmp.writeFile("old.enc", "zWcb;ZtZSK\r\n");
    decrypt({pick(old), passwordOnce("clave"), pick(tmp.filePath("old.bin"))});
    // The order counts: first the file made, then the note. The note comes even though the
    // password was right, since the program cannot know that it was.
    EXPECT_EQ(messages.textos(), (QStringList{"File old.bin created.",
                                              "Old encryption: a wrong password goes undetected. Encrypt the result again."}));
    // The length is given because the text holds a zero byte, at which a plain literal would end
    // after "Hola": 4 letters, the zero, 0xFF and the exclamation mark make 7.
    EXPECT_EQ(tmp.readFile("old.bin"), QByteArray("Hola\0\xFF!", 7));
}
