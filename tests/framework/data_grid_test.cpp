// The grid over a dataset: the colours a window gives some rows show on them also while they are
// the grid's current row.

#include "engine/data_source.h"
#include "engine/database.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "support/gui_application.h"
#include "support/temp_folder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(DataGrid, ARowsOwnColoursShowWhenItIsTheCurrentRow) {
    guiApplication();
    TempFolder folder;
    auto db = engine::Database::openFolder(folder.path());
    db->createTable({"t", {{"Codigo", engine::FieldKind::LongInt, 0}}, {"Codigo"}, {}});
    engine::Table table(*db, "t");
    table.open();
    for (int codigo : {1, 2, 3}) {
        table.append();
        table.field("Codigo").setValue(codigo);
        table.post();
    }
    engine::DataSource source("dst", &table);
    DataGrid grid;
    auto* model = new TableModel(&source, &grid);
    model->setLayout({{"Codigo", "Código", 80, true, {}}});
    model->setRowStyle([](int fila) -> TableModel::RowStyle {
        if (fila == 2)
            return {};
        return {Qt::white, fila == 0 ? QColor(Qt::red) : QColor(Qt::blue)};
    });
    grid.setTableModel(model);
    grid.resize(200, 150);
    grid.show();
    table.first();

    const QImage imagen = grid.viewport()->grab().toImage();
    const auto fondo = [&](int fila) {
        const QRect celda = grid.visualRect(model->index(fila, 0));
        return imagen.pixelColor(celda.left() + 3, celda.center().y());
    };
    EXPECT_EQ(fondo(0), QColor(Qt::red)); // current and coloured
    EXPECT_EQ(fondo(1), QColor(Qt::blue));
    EXPECT_EQ(fondo(2), QColor(0xff, 0xff, 0xe1));
}

} // namespace
