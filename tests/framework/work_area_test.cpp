// Windows open where the user can reach them: MDI windows inside their area, dialogs inside the
// screen's work area.

#include "framework/openers.h"
#include "framework/work_area.h"
#include "support/gui_application.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::string texto(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Two sub-windows of 620x420 in an area of 800x560 leave at most 180 pixels of shift to the right
// and 140 down, so a second window offset without regard to the area could stick out.
TEST(WorkArea, ASecondMdiWindowOpensInsideTheArea) {
    guiApplication();
    QMdiArea area;
    area.resize(800, 560);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // The call that shows a window is given no area, so the area has to be set before it.
    setAreaMdi(&area);
    for (int i = 0; i < 2; ++i) {
        auto* ventana = new QWidget();
        ventana->resize(620, 420);
        openers_detail::muestraEnArea(ventana);
    }
    // Both rectangles are in the viewport's coordinates, the parent of the sub-windows, so they
    // compare without mapping.
    const QRect visible = area.viewport()->rect();
    for (QMdiSubWindow* sub : area.subWindowList())
        EXPECT_TRUE(visible.contains(sub->geometry())) << texto(sub->geometry()) << " en " << texto(visible);
    // The area is a local about to be destroyed, and later tests must not find a pointer to it.
    setAreaMdi(nullptr);
}

TEST(WorkArea, DialogsShowInsideTheScreensWorkArea) {
    guiApplication();
    keepWindowsInsideWorkArea();
    const QRect trabajo = QGuiApplication::primaryScreen()->availableGeometry();
    struct Caso {
        const char* nombre;
        QRect pedida;
        // False only for the dialog larger than the work area, which has to shrink to fit; the
        // others need only move.
        bool conservaTamano;
    };
    // The second dialog runs 199 pixels past the right edge (-100 + 299) and 149 below the bottom;
    // the third leaves 100x50 pixels inside.
    const Caso casos[] = {
        {"mayor que la pantalla", QRect(trabajo.topLeft(), trabajo.size() + QSize(300, 200)), false},
        {"abajo a la derecha, fuera", QRect(trabajo.right() - 100, trabajo.bottom() - 50, 300, 200), true},
        {"arriba a la izquierda, fuera", QRect(trabajo.left() - 200, trabajo.top() - 150, 300, 200), true},
    };
    for (const Caso& caso : casos) {
        QDialog dialogo;
        dialogo.setGeometry(caso.pedida);
        dialogo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
        // The frame counts here, since a title bar off the screen could not be dragged; the size
        // compared below is without it.
        EXPECT_TRUE(trabajo.contains(dialogo.frameGeometry())) << caso.nombre << ": " << texto(dialogo.frameGeometry());
        if (caso.conservaTamano)
            EXPECT_EQ(dialogo.size(), caso.pedida.size()) << caso.nombre;
    }
}

} // namespace
