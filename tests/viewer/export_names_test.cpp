// Names for a new table: the file proposed in the chosen folder, the table proposed and checked in
// a database (without regard to case), and the dialog the table name is entered in.

#include "engine/session.h"
#include "support/modal_driver.h"
#include "support/temp_folder.h"
#include "viewer/export_names.h"
#include "viewer/viewer_database.h"
#include "viewer/ui/tenter_form.h"
#include "viewer_window_test.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using viewer::TableExists;
using viewer::UniqueFileName;
using viewer::UniqueTableName;

// Checks the rules for naming a new table, first as plain functions and then in the dialog.
// UniqueFileName numbers from 1 even when the bare name is free, and counts only files with the
// extension asked for: orders2.dbf does not block orders2 for .db. UniqueTableName instead returns
// a free name unchanged and adds a number only on a clash. The dialog tests arm alAbrirseModal
// before exec, because exec does not return until the armed step has closed the form.
TEST(ExportNames, TheProposedFileNameIsNumberedPastTheFilesOfTheChosenFolder) {
    TempFolder temp;
    EXPECT_EQ(UniqueFileName(temp.path(), "orders", ".db"), "orders1");
    temp.writeFile("orders1.db", "x");
    temp.writeFile("orders2.dbf", "x");
    EXPECT_EQ(UniqueFileName(temp.path(), "orders", ".db"), "orders2");
    EXPECT_EQ(UniqueFileName(temp.path(), "orders", ".dbf"), "orders1");
    // The process's current folder plays no part.
    const QString current = QDir::currentPath();
    TempFolder other;
    other.writeFile("orders2.db", "x");
    ASSERT_TRUE(QDir::setCurrent(other.path()));
    EXPECT_EQ(UniqueFileName(temp.path(), "orders", ".db"), "orders2");
    // Put back before the temporary folder is deleted, and so that later tests do not run with a
    // removed current folder.
    QDir::setCurrent(current);
}

TEST(ExportNames, TableNamesAreComparedWithoutRegardToCase) {
    const QStringList tables = {"Query", "QUERY1", "orders"};
    struct Case {
        const char *name;
        bool exists;
        const char *unique;
    };
    // The search for a free number ignores case as well: query clashes with Query, query1 clashes
    // with QUERY1, and so query2 is returned. The letters typed by the user keep their case.
    for (const Case &c : {Case{"query", true, "query2"}, Case{"Query", true, "Query2"},
                          Case{"ORDERS", true, "ORDERS1"}, Case{"clients", false, "clients"}}) {
        EXPECT_EQ(TableExists(tables, c.name), c.exists) << c.name;
        EXPECT_EQ(UniqueTableName(tables, c.name), c.unique) << c.name;
    }
}

TEST(ExportNames, ADatabasesTablesAreNamedWithoutTheirExtension) {
    TempFolder temp;
    temp.writeFile("data/Orders.txt", "Id\r\n1\r\n");
    temp.writeFile("data/notes.txt", "Note\r\nx\r\n");
    engine::Session session(temp.filePath("motor.ini"));
    auto db = viewer::ViewerDatabase::open(session, temp.filePath("data"));
    EXPECT_TRUE(TableExists(*db, "orders"));
    // The stored file is Orders.txt, but its table is known as Orders, so a name with the
    // extension matches nothing.
    EXPECT_FALSE(TableExists(*db, "orders.txt"));
    EXPECT_EQ(UniqueTableName(*db, "NOTES"), "NOTES1");
    EXPECT_EQ(UniqueTableName(*db, "Query"), "Query");
}

class EnterForm : public ViewerWindowTest {
protected:
    // Holds the timer that alAbrirseModal uses; it lives in the fixture so that it outlasts the
    // call that arms it.
    std::unique_ptr<QTimer> driver;
};

TEST_F(EnterForm, OkIsEnabledOnlyWhileTheEditHoldsText) {
    TEnterForm form;
    EXPECT_FALSE(form.okButton()->isEnabled());
    form.setText("orders");
    EXPECT_TRUE(form.okButton()->isEnabled());
    // Clears the edit directly rather than through setText, so the button must follow the edit's
    // own changes.
    form.edit()->clear();
    EXPECT_FALSE(form.okButton()->isEnabled());
}

TEST_F(EnterForm, EnterPressesOkUnlessCancelHasTheFocusOrOkIsDisabled) {
    struct Case {
        const char *text;
        bool focusCancel;
        bool ok;
        bool closed;
    };
    // With text, Enter in the edit accepts; with the focus on Cancel, it closes without OK; with
    // no text, it does nothing and the form stays open.
    for (const Case &c : {Case{"orders", false, true, true}, Case{"orders", true, false, true},
                          Case{"", false, false, false}}) {
        TEnterForm form;
        form.setText(c.text);
        bool closedByEnter = false;
        alAbrirseModal(driver, [&form, &c, &closedByEnter](QWidget *) {
            EXPECT_EQ(QApplication::focusWidget(), form.edit());
            if (c.focusCancel)
                form.cancelButton()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Noted before the reject below, which would otherwise make every case look closed by
            // Enter.
            closedByEnter = !form.isVisible();
            // The empty case leaves the form open, and without this reject exec would never
            // return.
            if (form.isVisible())
                form.reject();
        });
        form.exec();
        EXPECT_EQ(form.okPressed(), c.ok) << c.text << c.focusCancel;
        EXPECT_EQ(closedByEnter, c.closed) << c.text << c.focusCancel;
    }
}

TEST_F(EnterForm, EscapeClosesWithoutOkAndEachShowingResetsTheResult) {
    TEnterForm form;
    form.setText("orders");
    alAbrirseModal(driver, [&form](QWidget *) { form.okButton()->click(); });
    form.exec();
    EXPECT_TRUE(form.okPressed());
    EXPECT_EQ(form.text(), "orders");
    // The same form is shown again after an accepted run, so okPressed must go from true back to
    // false.
    alAbrirseModal(driver, [&form](QWidget *) { QTest::keyClick(form.edit(), Qt::Key_Escape); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_FALSE(form.okPressed());
}

TEST_F(EnterForm, F1OpensTheStructureTopic) {
    TEnterForm form;
    QString opened;
    // Replaces the help viewer with a recorder, so the topic is checked without opening anything.
    form.openHelp = [&opened](const QString &topic) { opened = topic; };
    alAbrirseModal(driver, [&form](QWidget *) {
        QTest::keyClick(form.edit(), Qt::Key_F1);
        form.reject();
    });
    form.exec();
    EXPECT_EQ(opened, "Structure");
}

} // namespace
