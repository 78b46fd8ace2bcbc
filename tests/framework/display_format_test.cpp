// How values show in grids and edits.

#include "engine/data_source.h"
#include "engine/database.h"
#include "engine/table.h"
#include "framework/display_format.h"
#include "framework/table_model.h"
#include "support/gui_application.h"
#include "support/temp_folder.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using engine::FieldKind;

// One row of the table: value, kind and format go to formatValue, and shown is the exact text
// expected back.
struct Case {
    QVariant value;
    FieldKind kind;
    QString format;
    QString shown;
};

// In a format the comma marks grouping and the point decimals, while the result has them the other
// way round: 1234.5 under "#,0.00" gives 1.234,50. A # digit is dropped where it would be a
// trailing zero, and the comma goes too when no decimals are left, so 21 under "0.##" is 21. A
// negative amount that rounds to nothing loses its sign: -0.001 gives 0,00. A null value gives
// empty text, even for money.
TEST(DisplayFormat, ShowsAmountsDatesAndFlagsAsTheOfficeReadsThem) {
    const Case cases[] = {
        {1234.5, FieldKind::Money, "", "1.234,50"},
        {-1234567.891, FieldKind::Money, "", "-1.234.567,89"},
        {0.004, FieldKind::Money, "", "0,00"},
        {-0.001, FieldKind::Money, "", "0,00"},
        {999.0, FieldKind::Money, "", "999,00"},
        {1234.5, FieldKind::Number, "#,0.00", "1.234,50"},
        {1234.5, FieldKind::Number, "0.0", "1234,5"},
        {21.0, FieldKind::Number, "0.##", "21"},
        {5.2, FieldKind::Number, "0.##", "5,2"},
        {1.456, FieldKind::Number, "0.##", "1,46"},
        {5.2, FieldKind::Number, "0.0#", "5,2"},
        {5.0, FieldKind::Number, "#,0.0#", "5,0"},
        {12.0, FieldKind::Number, "", "12"},
        {12.25, FieldKind::Number, "", "12,25"},
        {qlonglong(7), FieldKind::LongInt, "", "7"},
        {QDate(2026, 3, 9), FieldKind::Date, "", "09/03/2026"},
        {true, FieldKind::Logical, "", "S"},
        {QVariant(), FieldKind::Money, "", ""},
        {QString("Peña"), FieldKind::Alpha, "", "Peña"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, c.kind, c.format), c.shown) << c.shown.toStdString();
}

TEST(DisplayFormat, AModelForgetsADataSourceThatGoesAway) {
    guiApplication();
    TempFolder folder;
    auto db = engine::Database::openFolder(folder.path());
    db->createTable({"t", {{"Codigo", FieldKind::LongInt, 0}}, {"Codigo"}, {}});
    engine::Table table(*db, "t");
    table.open();
    auto source = std::make_unique<engine::DataSource>("dst", &table);
    TableModel model(source.get());
    // The source dies here while the table and the model live on, so the model must let go of its
    // pointer by itself and count no rows.
    source.reset();
    EXPECT_EQ(model.dataSource(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    table.refresh(); // nothing reaches the model any more
}

} // namespace
