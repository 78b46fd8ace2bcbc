#pragma once

// A small students table behind a data source, and a window to put data-aware controls in.

#include "engine/data_source.h"
#include "engine/database.h"
#include "engine/table.h"
#include "support/gui_application.h"
#include "support/qt_printers.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

// Readable failure messages for field values.
inline void PrintTo(const QVariant &value, std::ostream *out) {
    if (value.isNull())
        *out << "null(" << value.typeName() << ')';
    else
        *out << value.typeName() << '(' << value.toString().toStdString() << ')';
}

inline void PrintTo(const MessageRequest &message, std::ostream *out) {
    *out << '"' << message.caption.toStdString() << ": " << message.text.toStdString() << '"';
}

namespace dbcontrols {

using engine::FieldKind;
using FieldValues = std::vector<std::pair<QString, QVariant>>;

// cursos: Codigo, Nombre, read in name order by the lookup combo.
inline engine::TableDef coursesDef() {
    engine::TableDef def;
    def.name = "cursos";
    def.fields = {{"Codigo", FieldKind::LongInt, 0}, {"Nombre", FieldKind::Alpha, 30}};
    def.primaryKey = {"Codigo"};
    def.indexes = {{"INOMBRE", {"Nombre"}, false, false, true}};
    return def;
}

// alumnos, one field of each kind the controls edit, plus the calculated CuotaAnual (Cuota * 12).
inline engine::TableDef studentsDef() {
    engine::TableDef def;
    def.name = "alumnos";
    def.fields = {
        {"Codigo", FieldKind::LongInt, 0}, {"Nombre", FieldKind::Alpha, 20},
        {"Cuota", FieldKind::Money, 0},    {"Horas", FieldKind::Number, 0},
        {"Alta", FieldKind::Date, 0},      {"Activo", FieldKind::Logical, 0},
        {"Becado", FieldKind::Alpha, 1},   {"Sexo", FieldKind::Alpha, 1},
        {"Curso", FieldKind::LongInt, 0},  {"Notas", FieldKind::Memo, 0},
        {"Foto", FieldKind::Blob, 0},
    };
    def.primaryKey = {"Codigo"};
    return def;
}

// A picture of that size as PNG bytes.
inline QByteArray pngBytes(const QSize &size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline void appendRow(engine::Table &table, const FieldValues &values) {
    table.append();
    for (const auto &[name, value] : values)
        table.field(name).setValue(value);
    table.post();
}

class DbControlsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { guiApplication(); } // before the window member is made

    void SetUp() override {
        db = engine::Database::openFolder(folder.path());
        db->createTable(coursesDef());
        db->createTable(studentsDef());
        courses = std::make_unique<engine::Table>(*db, "cursos");
        courses->setIndexName("INOMBRE");
        courses->open();
        appendRow(*courses, {{"Codigo", 1}, {"Nombre", "Primero"}});
        appendRow(*courses, {{"Codigo", 2}, {"Nombre", "Segundo"}});
        appendRow(*courses, {{"Codigo", 3}, {"Nombre", "Avanzado"}});

        students = std::make_unique<engine::Table>(*db, "alumnos");
        students->addCalculatedField("CuotaAnual", FieldKind::Money);
        students->events.onCalcFields = [](engine::CalcRow &row) {
            row.setValue("CuotaAnual", row.asFloat("Cuota") * 12);
        };
        students->open();
        appendRow(*students, {{"Codigo", 1},
                              {"Nombre", "Ana"},
                              {"Cuota", 12345.5},
                              {"Horas", 2.5},
                              {"Alta", QDate(2025, 9, 1)},
                              {"Activo", true},
                              {"Becado", "S"},
                              {"Sexo", "M"},
                              {"Curso", 2},
                              {"Notas", "Alergia\r\nal polen"},
                              {"Foto", pngBytes(QSize(40, 20))}});
        appendRow(*students, {{"Codigo", 2},
                              {"Nombre", "Blas"},
                              {"Cuota", 40},
                              {"Horas", 3},
                              {"Alta", QDate(2026, 1, 15)},
                              {"Activo", false},
                              {"Becado", "N"},
                              {"Sexo", "H"},
                              {"Curso", 3}});
        // A row with nulls and values outside every list.
        appendRow(*students,
                  {{"Codigo", 3}, {"Nombre", "Ciro"}, {"Becado", "X"}, {"Sexo", "Z"}, {"Curso", 9}});
        students->first();
        source.setDataSet(students.get());
        new QVBoxLayout(&window);
    }

    // Puts the control in the window, visible with it, and returns it.
    template <typename Control> Control *place(Control *control) {
        window.layout()->addWidget(control);
        control->show();
        return control;
    }

    // Shows the window active, so that the controls can take the focus.
    void showWindow() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The row of that code, in browse state.
    void goToStudent(int code) {
        ASSERT_TRUE(students->locate("Codigo", code));
        ASSERT_EQ(students->state(), engine::Cursor::State::Browse);
    }

    QVariant value(const QString &field) { return students->field(field).value(); }

    const QList<MessageRequest> &shownMessages() const { return messages.service.messages(); }
    static MessageRequest errorBox(const QString &text) { return {text, "Error", MessageIcon::Error}; }

    TempFolder folder;
    std::unique_ptr<engine::Database> db;
    std::unique_ptr<engine::Table> courses;
    std::unique_ptr<engine::Table> students;
    engine::DataSource source{"dsalumnos"};
    ScriptedMessages messages;
    QWidget window; // last: its controls go before the data source
};

} // namespace dbcontrols
