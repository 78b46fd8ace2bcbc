#pragma once

// Modal windows of the viewer answered in tests, as a user would: a script of steps, one for each
// showing, and the file dialog's typed name and type.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

// Answers the modal windows as they show, one step for each showing, in order.
class ModalScript {
public:
    void then(std::function<void(QWidget*)> step) { m_steps.push_back(std::move(step)); }
    void start()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || m_steps.empty())
                return;
            auto step = std::move(m_steps.front());
            m_steps.pop_front();
            modal->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
            step(modal);
        });
        m_timer.start();
    }
    bool done() const { return m_steps.empty(); }

private:
    std::deque<std::function<void(QWidget*)>> m_steps;
    QTimer m_timer;
};

inline QFileDialog* saveDialog(QWidget* modal)
{
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

inline QString typedName(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit")->text(); }

// As the user does: the type from the list, the name typed, Save.
inline void saveAs(QFileDialog* dialog, int type, const QString& name)
{
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    types->setCurrentIndex(type - 1);
    emit types->activated(type - 1);
    emit types->textActivated(types->currentText());
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
    QMetaObject::invokeMethod(dialog, "accept");
}
