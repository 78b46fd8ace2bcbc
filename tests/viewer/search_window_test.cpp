// Find, Search Again and Replace through the viewer's window, offscreen: the dialogs worked from
// inside their own loops as a user works them, the grid on the hit, the histories kept in the
// settings, the prompt's All, the enabling rule and the histories' length.

#include "core/scripted_message_service.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "support/temp_folder.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/tmemo_form.h"
#include "viewer/ui/tprompt_rep_form.h"
#include "viewer/ui/treplace_form.h"
#include "viewer/ui/tsearch_form.h"
#include "viewer_window_test.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` once the widget shows (a modal dialog opened by the command triggered next).
void whenShown(QWidget *widget, std::function<void()> act, int tries = 200) {
    // The zero timer fires on each pass of whichever event loop is running, so the check goes on
    // inside the loop of a modal dialog. With tries at 200 the widget is looked at 201 times at
    // most; after that act is dropped without a failure being recorded. Passing widget as the
    // context cancels the timer if the widget is destroyed first.
    QTimer::singleShot(0, widget, [widget, act, tries] {
        if (widget->isVisible())
            act();
        else if (tries > 0)
            whenShown(widget, act, tries - 1);
    });
}

// The search goes through all descendants, and both type and object name must match. A missing
// child is reported under its name, since otherwise the failure would not tell which one was
// sought.
template <typename W> W *named(QWidget *parent, const char *name) {
    W *found = parent->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Each test starts with the window open on the same three-record table and works the dialogs that
// belong to that window. What the user would do must be queued before the command is triggered,
// because trigger() does not return until the dialog has closed.
class SearchWindow : public ViewerFormTest {
protected:
    void SetUp() override {
        ViewerFormTest::SetUp();
        {
            // The inner block ends the life of db and notes before the form opens the same folder.
            auto db = makeFolder(QStringLiteral("data"));
            db->createTable({"notes",
                             {{"Code", engine::FieldKind::LongInt, 0},
                              {"Text", engine::FieldKind::Alpha, 20},
                              {"Other", engine::FieldKind::Alpha, 20}},
                             {"Code"},
                             {}});
            engine::Table notes(*db, "notes");
            notes.open();
            // Chosen for their hits on "ab": two in Text and one in Other of record 1, one in
            // record 2 only if case is ignored, and none in record 3.
            const std::tuple<int, const char *, const char *> rows[] = {
                {1, "xxabyyab", "zab"}, {2, "ABC", ""}, {3, "aaa", ""}};
            for (const auto &[code, text, other] : rows) {
                notes.append();
                notes.field("Code").setValue(code);
                notes.field("Text").setValue(QString::fromLatin1(text));
                notes.field("Other").setValue(QString::fromLatin1(other));
                notes.post();
            }
        }
        ViewerSettings settings;
        // One earlier text in the history lets the tests see that a new one goes in front and the
        // old one stays.
        settings.recentSearch = {"old"};
        makeForm(settings);
        ASSERT_TRUE(form->OpeningBase(folder));
        form->setTableName("notes");
        ASSERT_TRUE(form->OpeningTable());
        search = form->findChild<TSearchForm *>();
        replace = form->findChild<TReplaceForm *>();
        prompt = form->findChild<TPromptRepForm *>();
        // A fatal failure here keeps the test body from running with null dialogs.
        ASSERT_TRUE(search && replace && prompt);
    }


    // Find through the dialog: the text typed, OK pressed.
    void find(const QString &text) {
        // Queued first and run within trigger() below; Return in the combo box stands for pressing
        // OK.
        whenShown(search, [this, text] {
            auto *combo = named<QComboBox>(search, "ListCombo");
            combo->setEditText(text);
            QTest::keyClick(combo, Qt::Key_Return);
        });
        action("NFind")->trigger();
    }

    // Where the grid stands: "record:field".
    QString gridAt() {
        DataGrid *grid = form->activeGrid();
        // The column is translated into a table field, and a column with no field gives a negative
        // index, in which case the part after the colon stays empty.
        const int field = grid->tableModel()->fieldIndexOfColumn(grid->currentIndex().column());
        return QStringLiteral("%1:%2")
            .arg(form->table()->field("Code").asInteger())
            .arg(field >= 0 ? form->table()->field(field).name() : QString());
    }

    QStringList texts() {
        QStringList rows;
        // Opens the folder a second time, so the rows come from what was stored and not from the
        // window's own table.
        const auto db = engine::Database::openFolder(folder);
        engine::Table notes(*db, "notes");
        notes.open();
        for (notes.first(); !notes.eof(); notes.next())
            rows << notes.field("Text").asString();
        return rows;
    }

    // Children of the form, found in SetUp and deleted with it, so the fixture must not delete
    // them.
    TSearchForm *search = nullptr;
    TReplaceForm *replace = nullptr;
    TPromptRepForm *prompt = nullptr;
};

TEST_F(SearchWindow, FindThenSearchAgainMoveTheGridFromHitToHit) {
    ASSERT_TRUE(action("NFind")->isEnabled());
    find("ab");
    EXPECT_EQ(gridAt(), "1:Text");
    QStringList again;
    // The first find stopped at the first "ab" of "xxabyyab". The three repeats go to the second
    // one in the same field, then to "zab" in Other, then to "ABC" in record 2, so a repeat goes
    // on within a value before it leaves the field.
    for (int i = 0; i < 3; ++i) {
        action("NAgain")->trigger();
        again << gridAt();
    }
    EXPECT_EQ(again, (QStringList{"1:Text", "1:Other", "2:Text"}));
    EXPECT_FALSE(form->settings().searchEntireScope);
    EXPECT_EQ(form->settings().recentSearch, (QStringList{"ab", "old"}));
    EXPECT_TRUE(messages.messages().isEmpty());

    find("zz");
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().at(0).text, "String \"zz\" not found.");
    // A failed search leaves the grid on record 2, where the last hit was; only the record part is
    // compared.
    EXPECT_EQ(gridAt().section(':', 0, 0), "2");
}

TEST_F(SearchWindow, ReplaceActsOnTheTablePageOnly) {
    EXPECT_TRUE(action("NReplace")->isEnabled());
    auto *pages = named<QTabWidget>(form.get(), "PageControl1");
    // Moving to another page and back shows that the action follows the current page each time,
    // not just at opening.
    pages->setCurrentIndex(3);
    EXPECT_FALSE(action("NReplace")->isEnabled());
    pages->setCurrentIndex(0);
    EXPECT_TRUE(action("NReplace")->isEnabled());
}

TEST_F(SearchWindow, ReplaceAllWithoutPromptingAsksToKeepTheCount) {
    // The question comes up inside trigger(), so its answer has to be waiting beforehand.
    messages.queueAnswer(MessageButton::Yes);
    whenShown(replace, [this] {
        named<QComboBox>(replace, "ListCombo1")->setEditText("a");
        named<QComboBox>(replace, "ListCombo2")->setEditText("aa");
        EXPECT_TRUE(named<QCheckBox>(replace, "PromptCheck")->isChecked());
        named<QCheckBox>(replace, "PromptCheck")->setChecked(false);
        named<QRadioButton>(replace, "SelectedField")->setChecked(true);
        auto *fields = named<QComboBox>(replace, "FieldList");
        // With only the selected field to search and none picked yet, the button stays off;
        // picking Text on the next line is what enables it for the click.
        EXPECT_FALSE(named<QPushButton>(replace, "ReplaceAllBtn")->isEnabled());
        fields->setCurrentIndex(fields->findText("Text"));
        QTest::mouseClick(named<QPushButton>(replace, "ReplaceAllBtn"), Qt::LeftButton);
    });
    action("NReplace")->trigger();
    ASSERT_EQ(messages.messages().size(), 1);
    // Two in "xxabyyab", one in "ABC" and three in "aaa" make 6. The "a" of "zab" is not counted,
    // as Other was not the chosen field.
    EXPECT_EQ(messages.messages().at(0).text, "Replaced: 6\rKeep the changes?");
    // "aaa" becomes exactly six letters: the search goes on behind the inserted text. If it looked
    // at the new "aa" again, it would find hits without end.
    EXPECT_EQ(texts(), (QStringList{"xxaabyyaab", "aaBC", "aaaaaa"}));
    const ViewerSettings settings = form->settings();
    EXPECT_EQ(settings.recentSearch, (QStringList{"a", "old"}));
    EXPECT_EQ(settings.recentReplace, QStringList{"aa"});
    EXPECT_FALSE(settings.searchAll);
}

TEST_F(SearchWindow, AllAtTheFirstPromptReplacesTheRestUnasked) {
    QStringList questions;
    whenShown(replace, [this] {
        named<QComboBox>(replace, "ListCombo1")->setEditText("ab");
        named<QComboBox>(replace, "ListCombo2")->setEditText("-");
        QTest::mouseClick(named<QPushButton>(replace, "OKBtn"), Qt::LeftButton);
    });
    // This wait starts together with the one for the replace dialog, so its tries also run down
    // while that dialog is being worked.
    whenShown(prompt, [this, &questions] {
        questions << named<QLabel>(prompt, "Label1")->text();
        // The hit itself is selected in the memo, so the user sees which occurrence the question
        // is about.
        EXPECT_EQ(named<QPlainTextEdit>(prompt, "Memo1")->textCursor().selectedText(), "ab");
        QTest::mouseClick(named<QPushButton>(prompt, "AllBtn"), Qt::LeftButton);
    });
    messages.queueAnswer(MessageButton::Yes);
    // Shown beforehand so that its closing can be observed afterwards.
    form->memoForm()->show();
    action("NReplace")->trigger();
    EXPECT_FALSE(form->memoForm()->isVisible()) << "the memo viewer closes after the prompt";
    EXPECT_EQ(questions, QStringList{"Your text found in field \"Text\". Replace it?"});
    EXPECT_EQ(texts(), (QStringList{"xx-yy-", "-C", "aaa"}));
    ASSERT_EQ(messages.messages().size(), 1);
    // Three hits lie in Text and the fourth is "zab" in Other, which texts() does not return; the
    // count shows that every field was covered.
    EXPECT_EQ(messages.messages().at(0).text, "Replaced: 4\rKeep the changes?");
}

TEST(SearchDialogs, OkNeedsATextAndWithOnlyTheSelectedFieldAField) {
    guiApplication();
    TSearchForm form;
    form.prepare({"Code", "Text"}, {});
    form.show();
    auto *ok = named<QPushButton>(&form, "OKBtn");
    auto *fields = named<QComboBox>(&form, "FieldList");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(fields->isEnabled());
    named<QComboBox>(&form, "ListCombo")->setEditText("x");
    EXPECT_TRUE(ok->isEnabled());
    named<QRadioButton>(&form, "SelectedField")->setChecked(true);
    // Text alone is no longer enough once the search is limited to a field and none is chosen.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(fields->isEnabled());
    fields->setCurrentIndex(1);
    EXPECT_TRUE(ok->isEnabled());
    named<QRadioButton>(&form, "AllFields")->setChecked(true);
    // The list still has an entry picked, yet with all fields selected the form reports an empty
    // name, which stands for no restriction.
    EXPECT_EQ(form.chosenField(), QString());
    EXPECT_TRUE(ok->isEnabled());
}

TEST(SearchDialogs, F1AndHelpOpenTheSearchTopic) {
    guiApplication();
    TReplaceForm form;
    QStringList topics;
    form.openHelp = [&topics](const QString &topic) { topics << topic; };
    form.prepare({"Text"}, {});
    form.show();
    QTest::keyClick(&form, Qt::Key_F1);
    QTest::mouseClick(named<QPushButton>(&form, "HelpBtn"), Qt::LeftButton);
    // The key and the button each add one entry, and the replace form asks for the same topic as
    // the search form.
    EXPECT_EQ(topics, (QStringList{"Search", "Search"}));
}

TEST(SearchDialogs, ThirtyReplaceCommandsKeepTwentyFiveTexts) {
    guiApplication();
    TReplaceForm form;
    form.setHistories({"t0"}, {});
    // Together with "t0" 31 different texts go in, so the limit of 25 is passed and the newest
    // must still come first.
    for (int i = 1; i <= 30; ++i) {
        form.prepare({"Text"}, {});
        form.show();
        named<QComboBox>(&form, "ListCombo1")->setEditText(QStringLiteral("t%1").arg(i));
        QTest::mouseClick(named<QPushButton>(&form, "OKBtn"), Qt::LeftButton);
    }
    EXPECT_EQ(form.findHistory().size(), 25);
    EXPECT_EQ(form.findHistory().first(), "t30");
    // The replacement was left empty in each round, and an empty text is not put in the history.
    EXPECT_TRUE(form.replaceHistory().isEmpty());
}

TEST(SearchDialogs, AValueOfTenThousandCharactersIsAskedWithoutTheMemo) {
    guiApplication();
    TPromptRepForm form;
    // The two sizes lie on either side of the limit: 9999 characters still show the memo, 10000 do
    // not.
    for (const int size : {9999, 10000}) {
        bool memoShown = false;
        whenShown(&form, [&form, &memoShown] {
            // Visibility has to be read while the prompt is open, because Escape then ends ask()
            // with Cancel.
            memoShown = named<QPlainTextEdit>(&form, "Memo1")->isVisible();
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        EXPECT_EQ(form.ask("Text", QString(size, QLatin1Char('a')), 1, 1, nullptr, nullptr),
                  viewer::ReplaceAnswer::Cancel);
        EXPECT_EQ(memoShown, size == 9999) << size;
    }
}

} // namespace
