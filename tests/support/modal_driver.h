#pragma once

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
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

// Runs `abre`, which opens a record dialog of class D, and runs `paso` on it; a dialog still open
// afterwards has its row's changes dropped and is cancelled without asking.
template <typename D>
void conDialogo(std::unique_ptr<QTimer>& driver, const std::function<void()>& abre, std::function<void(D&)> paso)
{
    bool visto = false;
    alAbrirseModal(driver, [&visto, paso](QWidget* modal) {
        auto* d = qobject_cast<D*>(modal);
        ASSERT_NE(d, nullptr);
        visto = true;
        paso(*d);
        if (d->isVisible()) {
            d->table()->cancel();
            d->cancelar()->click();
        }
    });
    abre();
    EXPECT_TRUE(visto);
}

// The same for a dialog that the command `orden` opens.
template <typename D>
void conDialogo(std::unique_ptr<QTimer>& driver, QAction* orden, std::function<void(D&)> paso)
{
    conDialogo<D>(driver, [orden] { orden->trigger(); }, std::move(paso));
}

// Shows a window and waits until it is the active one, as it is in front of a user.
inline void muestraActiva(QWidget& ventana)
{
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
}

// Types into an edit in place of what it holds and leaves it with Tab, as a user does.
inline void tecleaYSale(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
}
