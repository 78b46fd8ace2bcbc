#pragma once

#include <QObject>

#include <functional>

class QWidget;

// The keyboard conventions of the whole program, installed once on the application:
// - Enter in an edit, combo box, check box or radio button moves on as Tab does, to the next
//   control that takes input: never to a page or a group, but into its first field (in edits it
//   also marks the edit as left with Enter); when that next control is the window's default
//   button, Enter presses it, so that the last field of a dialog with one accepts it;
// - Enter on a push or tool button presses it;
// - Up and Down in an edit move to the previous and next control;
// - Esc in an edit closes the active window through its own close path;
// - F4, or Alt and Down, on a date field opens its calendar;
// - the keypad decimal key types a comma;
// - F1 opens the peseta-euro converter, when one is registered, in any window, modal dialogs
//   included, also where no control has the focus;
// - memos keep every key, and Qt's own dialogs (files, printing, colours, messages, prompts)
//   keep their own Enter, Esc and arrows: Enter in a file name accepts it.
class KeyConventions : public QObject {
    Q_OBJECT
public:
    static KeyConventions& install();
    void setF1Handler(std::function<void()> handler) { m_f1 = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyConventions() = default;
    std::function<void()> m_f1;
};

// Moves the focus from `from` to the next (or previous) control that takes input, as Tab does;
// a page or group reached is entered at its first field.
void focusNextField(QWidget* from, bool forward = true);

// Closes the active window the way its own close button would (a record dialog asks its
// question once; an MDI child closes).
void cierraVentanaActiva();
