#pragma once

// A course with the academic windows' rights granted to user 1, an MDI area on screen for the
// windows to open in, and helpers to act in the modal windows they open.

#include "academic/ui/dlgalum1.h"
#include "data/globales.h"
#include "framework/data_grid.h"
#include "framework/openers.h"
#include "framework/window_registry.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace academico {

// The modal window of class W now showing: the window itself (record dialogs, file dialogs) or
// the one a pick host holds (browse windows in pick mode).
template <typename W>
W* modalAbierta()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return nullptr;
    if (auto* w = qobject_cast<W*>(modal))
        return w;
    return modal->findChild<W*>();
}

// Runs `paso` on the modal window of class W that the next action opens. Should another modal
// window show, or none, the step fails the test and closes it rather than wait forever.
template <typename W>
void cuandoAbra(std::function<void(W&)> paso)
{
    QTimer::singleShot(0, [paso] {
        if (W* w = modalAbierta<W>()) {
            paso(*w);
            return;
        }
        ADD_FAILURE() << "no se abrió la ventana esperada";
        if (auto* otra = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            otra->reject();
    });
}

class AcademicWindows : public CourseFixture {
protected:
    void SetUp() override {
        guiApplication();
        CourseFixture::SetUp();
        area = std::make_unique<QMdiArea>();
        area->resize(900, 700);
        setAreaMdi(area.get());
        area->show();
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        sesion().usuarioactual = 1;
        sesion().ordenporcodigo = false;
        for (const char* opcion : {"Profesores", "Actividades", "Precios", "Control horario"})
            grant(1, QString::fromLatin1(opcion), "VMFBI");
    }
    void TearDown() override {
        area->closeAllSubWindows();
        QApplication::processEvents();
        setAreaMdi(nullptr);
        area.reset();
        ventanas::olvidaTodas();
        CourseFixture::TearDown();
    }

    // The student dialog, shown and active, over a new student given `nuevos` (as the browser
    // gives its defaults) or over the stored student `codigo`.
    std::unique_ptr<Tdlgalum1> fichaAlumno(const QString& codigo,
                                           const std::vector<std::pair<QString, QVariant>>& nuevos = {{"Pc", 1}}) {
        engine::Table& alumnos = dm1()->dataset("alumnos");
        if (codigo.isEmpty()) {
            alumnos.append();
            for (const auto& [campo, valor] : nuevos)
                alumnos.field(campo).setValue(valor);
        } else {
            EXPECT_TRUE(alumnos.locate("Codigo", codigo));
            alumnos.edit();
        }
        auto dialogo = std::make_unique<Tdlgalum1>();
        dialogo->show();
        dialogo->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
        return dialogo;
    }

    // The texts of one column of a grid, top to bottom, as shown.
    static QStringList columna(const DataGrid* grid, int column) {
        QStringList textos;
        const QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            textos << model->data(model->index(row, column), Qt::DisplayRole).toString();
        return textos;
    }

    // The messages shown since `desde` (an earlier size of the list), as texts.
    QStringList mensajesDesde(qsizetype desde) const {
        QStringList textos;
        for (const MessageRequest& m : user.service.messages().mid(desde))
            textos << m.text;
        return textos;
    }

    std::unique_ptr<QMdiArea> area;
};

} // namespace academico
