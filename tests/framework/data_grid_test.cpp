// The grid over a dataset: the colours a window gives some rows show on them also while they are
// the grid's current row; which cells take typing, and the keys of a grid that is typed into.

#include "engine/data_source.h"
#include "engine/database.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "support/gui_application.h"
#include "support/temp_folder.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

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

// Stored fields are typed into; the row number the table gives and calculated values are not.
// Without typing, "+" and "-" ask the window to add and delete; with it they are typed.
TEST(DataGrid, TypedCellsAreThoseOfStoredFields) {
    guiApplication();
    TempFolder folder;
    auto db = engine::Database::openFolder(folder.path());
    db->createTable({"t",
                     {{"Id", engine::FieldKind::AutoInc, 0}, {"Nombre", engine::FieldKind::Alpha, 20},
                      {"Importe", engine::FieldKind::Number, 0}},
                     {"Id"},
                     {}});
    engine::Table table(*db, "t");
    table.addCalculatedField("Doble", engine::FieldKind::Number);
    table.open();
    table.append();
    table.field("Nombre").setValue("UNO");
    table.post();
    engine::DataSource source("dst", &table);
    DataGrid grid;
    auto* model = new TableModel(&source, &grid);
    model->setLayout({{"Id", "Id", 40, true, {}},
                      {"Nombre", "Nombre", 80, true, {}},
                      {"Importe", "Importe", 80, true, "#,0.00"},
                      {"Doble", "Doble", 80, true, {}}});
    grid.setTableModel(model);
    grid.show();
    const auto editables = [&] {
        QString marcas;
        for (int columna = 0; columna < model->columnCount(); ++columna)
            marcas += model->flags(model->index(0, columna)) & Qt::ItemIsEditable ? 'S' : 'N';
        return marcas;
    };
    QSignalSpy altas(&grid, &DataGrid::insertRequested);
    QSignalSpy bajas(&grid, &DataGrid::deleteRequested);

    EXPECT_EQ(editables(), "NNNN");
    QTest::keyClick(&grid, Qt::Key_Plus);
    QTest::keyClick(&grid, Qt::Key_Minus);
    EXPECT_EQ(altas.count(), 1);
    EXPECT_EQ(bajas.count(), 1);

    grid.setCellEditing(true);
    EXPECT_EQ(editables(), "NSSN");
    grid.setCurrentIndex(model->index(0, 2));
    QTest::keyClick(&grid, Qt::Key_Minus);
    EXPECT_EQ(altas.count(), 1);
    EXPECT_EQ(bajas.count(), 1);
    const auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "-");
    EXPECT_EQ(table.state(), engine::Cursor::State::Edit);
    table.cancel();
}

} // namespace
