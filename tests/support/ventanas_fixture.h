#pragma once

// A course whose windows open in an MDI area of the test's own, shown and active as in front of a
// user; modal windows are answered by a driver the test gives. At the end the registered windows
// and the session's state are forgotten.

#include "core/message_service.h"
#include "data/globales.h"
#include "framework/openers.h"
#include "framework/window_registry.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class VentanasFixture : public CourseFixture {
protected:
    void SetUp() override {
        guiApplication();
        CourseFixture::SetUp();
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 700);
        setAreaMdi(area.get());
        area->show();
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    }
    void TearDown() override {
        driver.reset();
        area->closeAllSubWindows();
        ventanas::olvidaTodas();
        setAreaMdi(nullptr);
        area.reset();
        sesion() = EstadoSesion{};
        CourseFixture::TearDown();
    }

    // Runs `accion` on the next modal window as soon as it shows and is active.
    void alAbrirseModal(std::function<void(QWidget*)> accion) { ::alAbrirseModal(driver, std::move(accion)); }

    // The window open in the MDI area, when it is of the class asked for.
    template <typename W>
    W* abierta() const {
        const QList<QMdiSubWindow*> subventanas = area->subWindowList();
        return subventanas.isEmpty() ? nullptr : qobject_cast<W*>(subventanas.first()->widget());
    }

    // The texts of the messages shown so far.
    QStringList textos() const {
        QStringList list;
        for (const MessageRequest& m : user.service.messages())
            list << m.text;
        return list;
    }

    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<QTimer> driver;
};
