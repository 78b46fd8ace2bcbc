// The sum and average of a numeric field: the texts for a list of values, the walk stopping past
// the limit, and the dataset left on the record it was on.

#include "engine/engine_fixture.h"
#include "engine/query.h"
#include "viewer/field_operation.h"

namespace {

using enginetest::EngineTest;

class FieldOperationTest : public EngineTest {
protected:
    // A table "importes" (Orden, Importe) with one row per value, in this order; an invalid
    // QVariant is an empty Importe.
    void fill(const QVariantList &values) {
        exec("CREATE TABLE importes (Orden INTEGER, Importe DOUBLE PRECISION)");
        for (int i = 0; i < values.size(); ++i) {
            engine::Query insert(db());
            insert.setSql("INSERT INTO importes (Orden, Importe) VALUES (:orden, :importe)");
            insert.setParam("orden", i + 1);
            insert.setParam("importe", values[i]);
            insert.execSql();
        }
    }

    void exec(const QString &sql) {
        engine::Query query(db());
        query.setSql(sql);
        query.execSql();
    }

    std::unique_ptr<engine::Query> openAmounts() {
        auto query = std::make_unique<engine::Query>(db());
        query->setSql("SELECT Orden, Importe FROM importes ORDER BY Orden");
        query->open();
        return query;
    }
};

TEST_F(FieldOperationTest, SumAndAverageOfTheValues) {
    struct Case {
        const char *name;
        QVariantList values;
        QString sum;
        QString average;
    };
    const Case cases[] = {
        {"an empty value counts 0 and is averaged over", {1.5, 2.25, QVariant()}, "=3.7500", "=1.25000000"},
        {"a negative sum", {-0.5}, "=-0.5000", "=-0.50000000"},
        {"an empty table", {}, "=0.0000", "=0.00000000"},
        {"past the limit the walk stops, later values do not count",
         {6e8, 5e8, -9e8},
         "Too big value",
         "Too big value"},
        {"at the limit itself", {1e9}, "=1000000000.0000", "=1000000000.00000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DROP TABLE IF EXISTS importes");
        fill(c.values);
        auto query = openAmounts();
        const viewer::FieldOperationResult result = viewer::computeFieldOperation(*query, 1);
        EXPECT_EQ(result.sum, c.sum);
        EXPECT_EQ(result.average, c.average);
    }
}

TEST_F(FieldOperationTest, TheDatasetComesBackToItsRecord) {
    fill({1.0, 2.0, 3.0, 4.0});
    auto query = openAmounts();
    query->first();
    query->next();
    query->next();
    EXPECT_EQ(viewer::computeFieldOperation(*query, 1).sum, "=10.0000");
    EXPECT_EQ(query->field(0).asInteger(), 3);
    EXPECT_FALSE(query->controlsDisabled());
}

} // namespace
