#pragma once

#include <QApplication>

#include <functional>

// Runs a piece of work of the window; an exception it lets out is shown in the error box with its
// message and the window goes on. True when the work ended normally.
bool ejecutaProtegido(const std::function<void()> &trabajo);

// The backup tool's application: an exception that no handler caught reaches the error box
// instead of ending the program.
class AplicacionDivivi : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receptor, QEvent *evento) override;
};
