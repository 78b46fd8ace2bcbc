// Append, insert, edit, post, cancel and delete; size and key checks on post.

#include "engine_fixture.h"

#include <functional>

namespace enginetest {
namespace {

using State = engine::Cursor::State;

// The tests begin with the twelve students of createStudents(), where Carlos has code 10 and Nuñez
// code 20. They change rows through one cursor and check what was saved with stored().
class Editing : public EngineTest {
protected:
    void SetUp() override { createStudents(); }

    // The stored value of a student's field, read through a separate cursor.
    QVariant stored(int codigo, const QString &field) {
        // A second cursor does not move the one under test and does not see its unposted values. A
        // missing row gives a null, which the tests use to check that a row does not exist.
        auto reader = openTable();
        return reader->lookup({"Codigo"}, {codigo}, field);
    }
};

TEST_F(Editing, AppendAndInsertStartWithNullsAndPostStandsOnThePostedRow) {
    const std::pair<const char *, std::function<void(engine::Table &)>> starts[] = {
        {"append", [](engine::Table &t) { t.append(); }},
        {"insert", [](engine::Table &t) { t.insert(); }},
    };
    // Raised before each use, so the two passes post 201 and 202 and do not clash on the primary
    // key.
    int codigo = 200;
    for (const auto &[name, start] : starts) {
        SCOPED_TRACE(name);
        auto table = openTable("alumnos.db", "INOMBRE");
        // The cursor starts on another row, so finding Chelo after the post shows that it moved
        // there.
        table->findKey({"Peña"});
        start(*table);
        EXPECT_EQ(table->state(), State::Insert);
        // A new row counts as modified once a field is set, not from the moment it is started.
        EXPECT_FALSE(table->modified());
        for (int i = 0; i < table->fieldCount(); ++i)
            EXPECT_TRUE(table->field(i).isNull()) << table->field(i).name().toStdString();

        table->field("Codigo").setValue(++codigo);
        (*table)["Nombre"].setValue("Chelo");
        EXPECT_TRUE(table->modified());
        table->post();

        EXPECT_EQ(table->state(), State::Browse);
        EXPECT_FALSE(table->modified());
        EXPECT_EQ(table->field("Nombre").asString(), "Chelo");
        EXPECT_EQ(table->field("Codigo").asInteger(), codigo);
        // In the second pass there are two rows named Chelo. Reaching Chus at once means that the
        // new row, 202, sorts after 201.
        table->next();
        EXPECT_EQ(table->field("Nombre").asString(), "Chus");
        table->close();
    }
    auto table = openTable("alumnos.db", "INOMBRE");
    // Case does not count in this order: "charo" comes before "Chelo".
    EXPECT_EQ(walk(*table).mid(4, 4), (QStringList{"charo", "Chelo", "Chelo", "Chus"}));
}

TEST_F(Editing, EditPostWritesTheRowAndFollowsItToItsNewPlace) {
    auto table = openTable("alumnos.db", "INOMBRE");
    ASSERT_TRUE(table->findKey({"Carlos"}));
    table->edit();
    EXPECT_EQ(table->state(), State::Edit);
    EXPECT_FALSE(table->modified());
    EXPECT_EQ(table->field("Nombre").asString(), "Carlos");
    (*table)["Nombre"].setValue("Zoe");
    EXPECT_TRUE(table->modified());
    table->post();

    EXPECT_EQ(table->field("Nombre").asString(), "Zoe");
    EXPECT_EQ(table->field("Codigo").asInteger(), 10);
    // Zoe sorts last, so one step forward from the posted row must reach the end. That shows the
    // cursor followed the row from its old place near the start.
    table->next();
    EXPECT_TRUE(table->eof());
    EXPECT_EQ(stored(10, "Nombre").toString(), "Zoe");
    EXPECT_EQ(table->recordCount(), 12);
}

TEST_F(Editing, CancelDropsTheChanges) {
    auto table = openTable("alumnos.db", "INOMBRE");
    ASSERT_TRUE(table->findKey({"Carlos"}));
    table->edit();
    table->field("Nombre").setValue("Zoe");
    table->field("Cuota").setValue(99);
    table->cancel();
    EXPECT_EQ(table->state(), State::Browse);
    EXPECT_FALSE(table->modified());
    EXPECT_EQ(table->field("Nombre").asString(), "Carlos");
    EXPECT_EQ(table->field("Cuota").asFloat(), 40.0);

    // A cancelled insert has no row to go back to, so the count and a lookup by its code show that
    // nothing was stored.
    table->append();
    table->field("Codigo").setValue(300);
    table->cancel();
    EXPECT_EQ(table->recordCount(), 12);
    EXPECT_TRUE(stored(300, "Codigo").isNull());
    EXPECT_EQ(stored(10, "Nombre").toString(), "Carlos");
}

TEST_F(Editing, TooLongTextIsRefusedOnPostAndTheRowStaysInEdit) {
    // Thirty of these take 60 bytes in UTF-8.
    const QString fits(30, QChar(u'ñ')); // the size counts characters, not bytes
    const QString tooLong(31, QChar(u'a'));
    auto table = openTable();

    table->append();
    table->field("Codigo").setValue(300);
    table->field("Nombre").setValue(tooLong);
    // setValue() took the long text without complaint, as the check is made by post(). The text
    // stays in the row, so it can be shortened and the same insert posted again.
    EXPECT_EQ(errorCodeOf([&] { table->post(); }), static_cast<int>(ErrorCode::FieldTooLong));
    EXPECT_EQ(table->state(), State::Insert);
    EXPECT_EQ(table->field("Nombre").asString(), tooLong);
    table->field("Nombre").setValue(fits);
    table->post();
    EXPECT_EQ(stored(300, "Nombre").toString(), fits);

    ASSERT_TRUE(table->findKey({10}));
    table->edit();
    // Eleven characters, one or more too many for this field. Here the refused row is an existing
    // one, so the state stays Edit and not Insert.
    table->field("Curso").setValue("12345678901");
    EXPECT_EQ(errorCodeOf([&] { table->post(); }), static_cast<int>(ErrorCode::FieldTooLong));
    EXPECT_EQ(table->state(), State::Edit);
    table->cancel();
    EXPECT_EQ(stored(10, "Curso").toString(), "2A");
}

TEST_F(Editing, DuplicatePrimaryKeyGives9729AndKeepsTheRowBeingEdited) {
    auto table = openTable("alumnos.db", "INOMBRE");
    table->append();
    // Code 20 belongs to Nuñez, whose row must come through both refused posts unchanged.
    table->field("Codigo").setValue(20);
    table->field("Nombre").setValue("Duplicado");
    // Caught by hand because the error itself is examined, beyond its code.
    try {
        table->post();
        FAIL() << "post() of an existing key did not fail";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), 9729);
        EXPECT_TRUE(e.is(ErrorCode::KeyViolation));
        EXPECT_FALSE(e.error().displayText().isEmpty());
    }
    EXPECT_EQ(table->state(), State::Insert);
    EXPECT_EQ(table->field("Codigo").asInteger(), 20);
    EXPECT_EQ(table->field("Nombre").asString(), "Duplicado");
    EXPECT_EQ(stored(20, "Nombre").toString(), "Nuñez");

    table->field("Codigo").setValue(130); // corrected, the same insert posts
    table->post();
    EXPECT_EQ(table->recordCount(), 13);
    EXPECT_EQ(stored(130, "Nombre").toString(), "Duplicado");

    // The cursor is ordered by INOMBRE, so the key searched for is the name.
    ASSERT_TRUE(table->findKey({"Carlos"}));
    table->edit();
    table->field("Codigo").setValue(20);
    EXPECT_EQ(errorCodeOf([&] { table->post(); }), 9729);
    EXPECT_EQ(table->state(), State::Edit);
    EXPECT_EQ(table->field("Codigo").asInteger(), 20);
    table->cancel();
    EXPECT_EQ(stored(10, "Nombre").toString(), "Carlos");
    EXPECT_EQ(stored(20, "Nombre").toString(), "Nuñez");
}

TEST_F(Editing, DuplicateUniqueIndexKeyGives9729) {
    engine::TableDef def;
    def.name = "profesores";
    def.fields = {{"Id", FieldKind::LongInt, 0}, {"Dni", FieldKind::Alpha, 9}};
    def.primaryKey = {"Id"};
    engine::IndexDef dni;
    dni.name = "IDNI";
    dni.fields = {"Dni"};
    dni.unique = true;
    def.indexes = {dni};
    db().createTable(def);
    auto table = openTable("profesores.db");
    appendRow(*table, {{"Id", 1}, {"Dni", "12345678Z"}});

    table->append();
    // The Id is new, so the repeated Dni is the sole clash and the error must come from the unique
    // index, not from the primary key.
    table->field("Id").setValue(2);
    table->field("Dni").setValue("12345678Z");
    EXPECT_EQ(errorCodeOf([&] { table->post(); }), 9729);
    EXPECT_EQ(table->state(), State::Insert);
    EXPECT_EQ(table->field("Dni").asString(), "12345678Z");
    table->cancel();
    EXPECT_EQ(table->recordCount(), 1);
}

TEST_F(Editing, DeleteMovesToTheNextRowOrTheNewLast) {
    auto table = openTable("alumnos.db", "INOMBRE");
    ASSERT_TRUE(table->findKey({"Carlos"}));
    table->deleteRecord();
    EXPECT_EQ(table->field("Nombre").asString(), "Cesar");
    EXPECT_EQ(table->recordCount(), 11);
    EXPECT_TRUE(stored(10, "Codigo").isNull());

    // There is no next row after the last one, so the cursor steps back to the new last, Peña, and
    // reports the end.
    table->last();
    table->deleteRecord();
    EXPECT_EQ(table->field("Nombre").asString(), "Peña");
    EXPECT_TRUE(table->eof());
    table->prior();
    EXPECT_EQ(table->field("Nombre").asString(), "Penalva");

    // Each deletion leaves the cursor on a row while any remain, so the loop needs no next(). With
    // the table empty, both ends are reported at once.
    table->first();
    while (!table->isEmpty())
        table->deleteRecord();
    EXPECT_TRUE(table->eof());
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->recordCount(), 0);
}

TEST_F(Editing, LeavingAModifiedRowPostsItAndAnUnmodifiedOneIsCancelled) {
    auto table = openTable();
    // The cursor opens on the first row by code, which is 10.
    table->edit();
    table->field("Curso").setValue("9Z");
    table->next();
    EXPECT_EQ(table->state(), State::Browse);
    EXPECT_EQ(stored(10, "Curso").toString(), "9Z");

    table->append();
    table->field("Codigo").setValue(300);
    // Setting one field is enough to make the new row modified, so moving away stores it.
    table->first();
    EXPECT_EQ(table->state(), State::Browse);
    EXPECT_EQ(stored(300, "Codigo").toInt(), 300);

    // Taken after the two posts above. The edit and the append that follow set no field, so
    // leaving them must write nothing and the number must stay the same. The count of 13 is the
    // twelve students plus code 300.
    const qint64 sequence = db().changeSequence("alumnos");
    table->edit();
    table->last();
    table->append();
    table->prior();
    EXPECT_EQ(table->state(), State::Browse);
    EXPECT_EQ(table->recordCount(), 13);
    EXPECT_EQ(db().changeSequence("alumnos"), sequence);
}

TEST_F(Editing, EditOnAnEmptyTableAppends) {
    db().createTable(studentsDef("vacia"));
    auto table = openTable("vacia.db");
    // There is no row to edit, so edit() starts a new one and post() adds it.
    table->edit();
    EXPECT_EQ(table->state(), State::Insert);
    table->field("Codigo").setValue(1);
    table->post();
    EXPECT_EQ(table->recordCount(), 1);
}

// The whole current row at once is what its fields give one by one: as read, being edited, new.
TEST_F(Editing, TheWholeRowIsWhatEachFieldGives) {
    auto table = openTable("alumnos.db", "INOMBRE");
    const auto expectRowAsFields = [&](const char *what) {
        SCOPED_TRACE(what);
        // Built field by field, so a value that currentValues() took from the stored row instead
        // of the one being edited would show as a difference.
        engine::Record byField;
        for (int i = 0; i < table->fieldCount(); ++i)
            byField << table->field(i).value();
        EXPECT_EQ(table->currentValues(), byField);
    };
    table->moveBy(3);
    expectRowAsFields("read");
    table->edit();
    table->field("Curso").setValue("9Z");
    expectRowAsFields("being edited");
    // The edit is cancelled first, since append() would otherwise leave a modified row and post
    // it.
    table->cancel();
    table->append();
    table->field("Nombre").setValue("Nuevo");
    expectRowAsFields("new");
}

} // namespace
} // namespace enginetest
