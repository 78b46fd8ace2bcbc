// Writing a shadow table back to its files when a rename fails half-way: the table and its
// companions stay all old, and the change the shadow holds is not forgotten.

#include "engine/table.h"
#include "paradox_reader.h"
#include "support/temp_folder.h"
#include "viewer/paradox_format.h"
#include "viewer/shadow_store.h"

#include <QDir>
#include <QFile>

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

namespace {

using viewer::ShadowStore;
using viewer::ViewerError;

// The order matters: the rows written in SetUp give their values in it, and nameInFile() reads
// Name as the second value.
const QVector<viewer::ParadoxFormat::Field> kFields = {
    {"Id", pxfLong, 4, 0}, {"Name", pxfAlpha, 20, 0}, {"Notes", pxfMemoBLOb, 20, 0}};

class ShadowStoreWriteTest : public testing::Test {
protected:
    void SetUp() override {
        // The 60 characters of the memo exceed the 20 bytes its field has in the record, so the
        // .MB companion holds real content that a failed write could damage. Two tables allow one
        // to succeed while the other fails.
        for (const QString name : {"orders", "items"})
            viewer::writeParadoxTable(path(name + ".db"), path(name + ".MB"), path(name + ".PX"), kFields, 1,
                                      866, {{qlonglong(1), QString("Uno"), QString(60, QChar('m'))}});
    }

    QString path(const QString &name) const { return m_temp.filePath(name); }
    QByteArray bytes(const QString &name) const { return m_temp.readFile(name); }
    QStringList files() const {
        // Hidden files are listed too, so a leftover working file cannot escape the comparison,
        // and sorting by name makes two listings comparable.
        return QDir(m_temp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QByteArray nameInFile(const QString &table) const {
        // Reads the file itself, independently of the store, so it tells what reached the disk and
        // not what the shadow holds.
        return dumpParadox(path(table)).records.at(0).at(1).toByteArray();
    }

    // The reference points into the store. One test keeps two of them at once and so relies on
    // add() leaving earlier entries where they are.
    ShadowStore::Entry &loaded(const QString &name) {
        ShadowStore::Entry &entry = m_store.add(name);
        entry.format = viewer::foreignFormatFor(path(name), viewer::OpenOptions{});
        m_store.load(entry);
        return entry;
    }

    // Changes the first row's Name in the shadow.
    void rename(const ShadowStore::Entry &entry, const QString &name) {
        // Only the shadow changes here; the file keeps its old name until a write, and the entry's
        // dirty mark is not set by this helper.
        engine::Table table(m_store.database(), entry.shadowName);
        table.open();
        table.first();
        table.edit();
        table.field("Name").setValue(name);
        table.post();
    }

    std::vector<engine::Record> shadowRows(const ShadowStore::Entry &entry) {
        std::vector<engine::Record> rows;
        for (auto &[id, record] : m_store.rows(entry))
            rows.push_back(record);
        return rows;
    }

    // Putting the new file whose name ends so in its place fails.
    void failRenamesOnto(const QString &ending) {
        m_store.setFileRenamer([ending](const QString &from, const QString &to) -> QString {
            // An empty string means success and any other text is the error. Only moves of a new
            // file onto the chosen target fail, so the renames that put old files back still work.
            if (from.endsWith(".quillon-new") && to.endsWith(ending))
                return "disk full";
            // QFile::rename does not overwrite, so an existing target is removed and the move
            // tried once more.
            return QFile::rename(from, to) || (QFile::remove(to) && QFile::rename(from, to))
                       ? QString()
                       : QString("rename");
        });
    }

    TempFolder m_temp;
    ShadowStore m_store;
};

TEST_F(ShadowStoreWriteTest, ARenameFailingHalfWayLeavesEveryFileAsItWas) {
    ShadowStore::Entry &orders = loaded("orders.db");
    const QStringList before = files();
    const QByteArray table = bytes("orders.db"), memos = bytes("orders.MB"), index = bytes("orders.PX");
    rename(orders, "Dos");
    // Only the index fails, so a table or memo file already replaced by then must be put back; the
    // three files belong together.
    failRenamesOnto("orders.PX");
    m_store.prepareWrite(orders, shadowRows(orders));
    EXPECT_THROW(m_store.finishWrite(orders), ViewerError);
    EXPECT_EQ(bytes("orders.db"), table);
    EXPECT_EQ(bytes("orders.MB"), memos);
    EXPECT_EQ(bytes("orders.PX"), index);
    EXPECT_EQ(files(), before);

    // The files are still those seen at load: the next write goes through.
    m_store.setFileRenamer({});
    m_store.prepareWrite(orders, shadowRows(orders));
    m_store.finishWrite(orders);
    EXPECT_EQ(nameInFile("orders.db"), QByteArray("Dos"));
    // The index must match the rewritten table, not merely exist.
    EXPECT_TRUE(primaryIndexFits(path("orders.db"), path("orders.PX")));
    EXPECT_EQ(files(), before);
}

TEST_F(ShadowStoreWriteTest, AChangeAFailedWriteDidNotKeepIsWrittenLater) {
    ShadowStore::Entry &orders = loaded("orders.db");
    rename(orders, "Dos");
    failRenamesOnto("orders.db");
    m_store.prepareWrite(orders, shadowRows(orders));
    EXPECT_THROW(m_store.finishWrite(orders), ViewerError);
    EXPECT_EQ(nameInFile("orders.db"), QByteArray("Uno"));

    m_store.setFileRenamer({});
    // The test never sets dirty, so this call writes the row only if the failed write left the
    // entry marked as changed. The empty callback means there is nothing to commit.
    m_store.writeChanged([] {});
    EXPECT_EQ(nameInFile("orders.db"), QByteArray("Dos"));
}

TEST_F(ShadowStoreWriteTest, ARollbackAfterACommitThatFailedToRenameKeepsTheCommittedChanges) {
    ShadowStore::Entry &items = loaded("items.db");
    ShadowStore::Entry &orders = loaded("orders.db");
    m_store.database().startTransaction();
    rename(items, "Dos");
    rename(orders, "Tres");
    // Marked by hand, since writeChanged() goes by this mark and rename() does not set it.
    items.dirty = orders.dirty = true;
    failRenamesOnto("orders.db");
    // The commit is handed in as the callback and has happened by the time the error arrives, so
    // the shadow keeps both changes although one file could not be replaced.
    EXPECT_THROW(m_store.writeChanged([this] { m_store.database().commit(); }), ViewerError);
    // The failure of one table does not undo another: items keeps its new file while orders stays
    // old.
    EXPECT_EQ(nameInFile("items.db"), QByteArray("Dos"));
    EXPECT_EQ(nameInFile("orders.db"), QByteArray("Uno"));
    EXPECT_EQ(files().filter(".quillon"), QStringList());

    m_store.forgetChanges(); // the rollback that follows undoes nothing: the shadow had committed
    m_store.setFileRenamer({});
    // Orders must still be marked after forgetChanges(); if the mark were gone, nothing would be
    // written and the file would stay at "Uno".
    m_store.writeChanged([] {});
    EXPECT_EQ(nameInFile("orders.db"), QByteArray("Tres"));
}

} // namespace
