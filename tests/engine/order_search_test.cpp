// Row order by index (Spanish name order, descending, field lists) and key searches on it.

#include "engine_fixture.h"

#include <algorithm>

namespace enginetest {
namespace {

class IndexOrder : public EngineTest {
protected:
    void SetUp() override { createStudents(); }
};

TEST_F(IndexOrder, EachOrderWalksTheRowsInSequenceBothWays) {
    struct Case {
        QString order;
        QStringList names;
    };
    const Case cases[] = {
        {"", {"Carlos", "Nuñez", "álvaro", "Peón", "charo", "Nunoz", "Peña", "Beatriz", "Chus", "Ciro",
              "Penalva", "Cesar"}},
        // Case and accents ignored; ñ is a letter of its own between n and o.
        {"INOMBRE", {"álvaro", "Beatriz", "Carlos", "Cesar", "charo", "Chus", "Ciro", "Nunoz", "Nuñez",
                     "Penalva", "Peña", "Peón"}},
        {"INOMBREDESC", {"Peón", "Peña", "Penalva", "Nuñez", "Nunoz", "Ciro", "Chus", "charo", "Cesar",
                         "Carlos", "Beatriz", "álvaro"}},
        {"ICURSO", {"charo", "Chus", "Nuñez", "álvaro", "Nunoz", "Penalva", "Beatriz", "Carlos", "Cesar",
                    "Peón", "Ciro", "Peña"}},
        // Field lists, field names in any case; dates and amounts compare as values, not as text.
        {"alta;CODIGO", {"álvaro", "Cesar", "Peña", "Carlos", "Nunoz", "Beatriz", "Nuñez", "Ciro", "charo",
                         "Penalva", "Peón", "Chus"}},
        {"Cuota;Codigo", {"charo", "Chus", "Nuñez", "Nunoz", "Carlos", "álvaro", "Ciro", "Beatriz", "Cesar",
                          "Peón", "Penalva", "Peña"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order.toStdString());
        auto table = openTable("alumnos.db", c.order);
        EXPECT_EQ(walk(*table), c.names);
        QStringList reversed = c.names;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(walkBack(*table), reversed);
    }
}

TEST_F(IndexOrder, ChangingTheOrderOfAnOpenTableReordersIt) {
    auto table = openTable();
    table->setIndexName("INOMBRE");
    EXPECT_EQ(walk(*table).mid(0, 3), (QStringList{"álvaro", "Beatriz", "Carlos"}));
    table->setIndexFieldNames("Cuota;Codigo");
    EXPECT_EQ(walk(*table).mid(0, 3), (QStringList{"charo", "Chus", "Nuñez"}));
    table->setIndexName("");
    EXPECT_EQ(walk(*table).mid(0, 3), (QStringList{"Carlos", "Nuñez", "álvaro"}));
}

TEST_F(IndexOrder, FindKeyMatchesTheLeadingFieldsExactly) {
    struct Case {
        QString order;
        QVariantList key;
        QString found; // "" when findKey must fail
    };
    const Case cases[] = {
        {"", {70}, "Peña"},
        {"", {75}, ""},
        {"INOMBRE", {"PEÑA"}, "Peña"},    // case ignored
        {"INOMBRE", {"peon"}, "Peón"},    // accents ignored
        {"INOMBRE", {"Pena"}, ""},        // but ñ is not n
        {"INOMBRE", {"Pe"}, ""},          // a whole key, not a prefix
        {"ICURSO", {"2A"}, "Beatriz"},    // first row of the leading field, in index order
        {"ICURSO", {"2a", "CESAR"}, "Cesar"},
        {"ICURSO", {"2A", "Ciro"}, ""},
        {"Alta;Codigo", {QDate(2023, 9, 1)}, "Carlos"},
        {"Alta;Codigo", {QDate(2023, 9, 1), 60}, "Nunoz"},
        {"Cuota;Codigo", {35.5}, "Nuñez"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order.toStdString() + " " + QVariant(c.key).toStringList().join(',').toStdString());
        auto table = openTable("alumnos.db", c.order);
        table->last();
        const QString before = table->field("Nombre").asString();
        EXPECT_EQ(table->findKey(c.key), !c.found.isEmpty());
        EXPECT_EQ(table->field("Nombre").asString(), c.found.isEmpty() ? before : c.found);
    }
}

TEST_F(IndexOrder, FindNearestLandsOnTheFirstKeyNotBelowTheValues) {
    struct Case {
        QString order;
        QVariantList key;
        QString landed; // "" when findNearest must fail without moving
    };
    const Case cases[] = {
        {"INOMBRE", {"Ch"}, "charo"},     // text keys compare as prefixes, any case
        {"INOMBRE", {"cH"}, "charo"},
        {"INOMBRE", {"ALV"}, "álvaro"},   // accents ignored
        {"INOMBRE", {"Cesar"}, "Cesar"},  // an exact key lands on itself
        {"INOMBRE", {"Nuno"}, "Nunoz"},   // n < ñ: Nuno, Nunoz, then Nuñez
        {"INOMBRE", {"Nunp"}, "Nuñez"},
        {"INOMBRE", {"Nuñ"}, "Nuñez"},
        {"INOMBRE", {"Nuo"}, "Penalva"},  // ñ < o: past every Nuñ...
        {"INOMBRE", {"Peñ"}, "Peña"},
        {"INOMBRE", {"PEO"}, "Peón"},
        {"INOMBRE", {"Z"}, "Peón"},       // past the end: the last row
        {"", {0}, "Carlos"},
        {"", {40}, "Peón"},
        {"", {45}, "charo"},
        {"", {500}, "Cesar"},
        {"", {"abc"}, ""},                // text does not fit a number key
        {"Cuota;Codigo", {36}, "Carlos"},
        {"Cuota;Codigo", {35.5, 50}, "Nunoz"},
        {"Cuota;Codigo", {"x"}, ""},
        {"Cuota;Codigo", {200}, "Peña"},
        {"Alta;Codigo", {QDate(2023, 9, 2)}, "Nuñez"},
        {"Alta;Codigo", {"abc"}, ""},
        {"ICURSO", {"1B"}, "álvaro"},
        {"ICURSO", {"1b", "O"}, "Penalva"},
        {"ICURSO", {"1C"}, "Beatriz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order.toStdString() + " " + QVariant(c.key).toStringList().join(',').toStdString());
        auto table = openTable("alumnos.db", c.order);
        table->first();
        table->next();
        const QString before = table->field("Nombre").asString();
        EXPECT_EQ(table->findNearest(c.key), !c.landed.isEmpty());
        EXPECT_EQ(table->field("Nombre").asString(), c.landed.isEmpty() ? before : c.landed);
        EXPECT_EQ(table->state(), engine::Cursor::State::Browse);
    }
}

TEST_F(IndexOrder, FindNearestOnAnEmptyTableFindsNothingToStandOn) {
    db().createTable(studentsDef("vacia"));
    auto table = openTable("vacia", "INOMBRE");
    table->findNearest({"Ch"});
    EXPECT_TRUE(table->eof());
    EXPECT_TRUE(table->bof());
}

using TextPrimaryKey = EngineTest;

// A text primary key compares exactly: case and accents make different keys.
TEST_F(TextPrimaryKey, TellsCaseAndAccentsApart) {
    engine::TableDef def;
    def.name = "claves";
    def.fields = {{"Clave", FieldKind::Alpha, 10}, {"Nombre", FieldKind::Alpha, 20}};
    def.primaryKey = {"Clave"};
    engine::IndexDef byName;
    byName.name = "INOMBRE";
    byName.fields = {"Nombre"};
    engine::IndexDef byNameExact = byName;
    byNameExact.name = "INOMBREEXACTO";
    byNameExact.caseInsensitive = false;
    def.indexes = {byName, byNameExact};
    db().createTable(def);
    auto table = openTable("claves.db");
    appendRow(*table, {{"Clave", "JOSE"}, {"Nombre", "mayúsculas"}});
    appendRow(*table, {{"Clave", "José"}, {"Nombre", "con tilde"}});
    appendRow(*table, {{"Clave", "jose"}, {"Nombre", "minúsculas"}});

    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_TRUE(table->findKey({"José"}));
    EXPECT_EQ(table->field("Nombre").asString(), "con tilde");
    EXPECT_TRUE(table->findKey({"JOSE"}));
    EXPECT_EQ(table->field("Nombre").asString(), "mayúsculas");
    EXPECT_FALSE(table->findKey({"JOSÉ"}));
    EXPECT_EQ(table->field("Nombre").asString(), "mayúsculas");
    EXPECT_EQ(errorCodeOf([&] { appendRow(*table, {{"Clave", "José"}}); }),
              static_cast<int>(ErrorCode::KeyViolation));
    table->cancel();

    // A name index ignores case and accents unless it is declared exact.
    table->setIndexName("INOMBRE");
    EXPECT_TRUE(table->findKey({"MAYUSCULAS"}));
    table->setIndexName("INOMBREEXACTO");
    EXPECT_FALSE(table->findKey({"MAYUSCULAS"}));
    EXPECT_TRUE(table->findKey({"mayúsculas"}));
}

} // namespace
} // namespace enginetest
