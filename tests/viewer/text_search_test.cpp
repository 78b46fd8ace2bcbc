// The search core: hits within a field, Search Again after the last hit, later fields and records,
// case, only the chosen field, backward, and the record kept when nothing is found.

#include "engine/engine_fixture.h"
#include "engine/table.h"
#include "viewer/text_search.h"

namespace {

using enginetest::EngineTest;
using viewer::SearchCursor;
using viewer::SearchOptions;

// Gives each test a fresh three-record table whose text sits in known places, so every expected
// hit can be worked out by hand.
class TextSearchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The order of the fields fixes their zero-based numbers: Codigo 0, Foto 1, Texto 2, Otro
        // 3. The chosen field 3 and the expected order of hits below rest on it.
        db().createTable({"notas",
                          {{"Codigo", engine::FieldKind::LongInt, 0},
                           {"Foto", engine::FieldKind::Blob, 0},
                           {"Texto", engine::FieldKind::Alpha, 20},
                           {"Otro", engine::FieldKind::Alpha, 20}},
                          {"Codigo"},
                          {}});
        engine::Table rows(db(), "notas");
        rows.open();
        const std::tuple<int, const char *, const char *> values[] = {
            {1, "xxabyyab", "zab"}, {2, "ABC", ""}, {3, "", "ab"}};
        for (const auto &[code, text, other] : values) {
            rows.append();
            rows.field("Codigo").setValue(code);
            // Each record's picture holds the searched bytes, so a search that looked into blobs
            // would give itself away with a hit in Foto.
            rows.field("Foto").setValue(QByteArray("ab"));
            rows.field("Texto").setValue(QString::fromLatin1(text));
            rows.field("Otro").setValue(QString::fromLatin1(other));
            rows.post();
        }
        table = std::make_unique<engine::Table>(db(), "notas");
        table->open();
    }

    // Search, then Search Again (from the cursor, in the field of the last hit) until nothing is
    // found: each hit as "record:field:position".
    QStringList everyHit(const QString &text, SearchOptions options, int chosenField = -1) {
        QStringList hits;
        SearchCursor cursor;
        int selected = -1;
        // The same cursor goes into and comes out of each call. In "xxabyyab" the first call
        // leaves position 3 and the next one 7, since positions count from 1.
        while (viewer::MainSearch(*table, text, options, chosenField, selected, cursor)) {
            hits << QStringLiteral("%1:%2:%3")
                        .arg(table->field("Codigo").asInteger())
                        .arg(table->field(cursor.field).name())
                        .arg(cursor.position);
            selected = cursor.field;
            options.entireScope = false;
            // A search that failed to move on would repeat one hit forever. This ends the loop
            // after eleven, well above the five hits of the longest case.
            if (hits.size() > 10)
                break;
        }
        return hits;
    }

    std::unique_ptr<engine::Table> table;
};

TEST_F(TextSearchTest, HitsInFieldOrderThenRecordOrder) {
    struct Case {
        const char *name;
        QString text;
        SearchOptions options;
        int chosenField;
        QStringList hits;
    };
    SearchOptions sensitive;
    sensitive.caseSensitive = true;
    SearchOptions onlyChosen;
    onlyChosen.allFields = false;
    SearchOptions backward;
    backward.forward = false;
    const Case cases[] = {
        {"again after the last hit, then the next field and record, pictures skipped",
         "ab",
         {},
         -1,
         {"1:Texto:3", "1:Texto:7", "1:Otro:2", "2:Texto:1", "3:Otro:1"}},
        {"case ignored", "abc", {}, -1, {"2:Texto:1"}},
        {"case sensitive", "abc", sensitive, -1, {}},
        {"only the chosen field", "ab", onlyChosen, 3, {"1:Otro:2", "3:Otro:1"}},
        {"backward over the records, fields still left to right",
         "ab",
         backward,
         -1,
         {"3:Otro:1", "2:Texto:1", "1:Texto:3", "1:Texto:7", "1:Otro:2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table, and a search moves it. The backward case also starts here on
        // record 1 yet expects record 3 first, so its first search cannot simply begin at the
        // current record.
        table->first();
        EXPECT_EQ(everyHit(c.text, c.options, c.chosenField), c.hits);
    }
}

TEST_F(TextSearchTest, NothingFoundLeavesTheRecordItWasOn) {
    table->first();
    table->next();
    // Both members start nonzero, so the position of 0 expected below can only come from the
    // search itself.
    SearchCursor cursor{2, 1};
    EXPECT_FALSE(viewer::MainSearch(*table, "zzz", {}, -1, -1, cursor));
    EXPECT_EQ(table->field("Codigo").asInteger(), 2);
    EXPECT_EQ(cursor.position, 0);
    EXPECT_FALSE(table->controlsDisabled());
}

} // namespace
