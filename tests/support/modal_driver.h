#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs `accion` on the next modal window as soon as it shows and is active, as a user answering
// it; the timer that drives it belongs to the caller (it dies with the test).
inline void alAbrirseModal(std::unique_ptr<QTimer>& driver, std::function<void(QWidget*)> accion)
{
    driver = std::make_unique<QTimer>();
    driver->setSingleShot(true);
    QObject::connect(driver.get(), &QTimer::timeout, [accion] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        modal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
        accion(modal);
    });
    driver->start(0);
}
