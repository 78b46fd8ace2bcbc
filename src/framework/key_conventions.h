#pragma once

#include <QObject>

#include <functional>

// The keyboard conventions of the whole program, installed once on the application:
// - Enter in an edit, combo box, check box or radio button moves to the next control, as Tab
//   (in edits it also marks the edit as left with Enter);
// - Up and Down in an edit move to the previous and next control;
// - Esc in an edit closes the active window through its own close path;
// - the keypad decimal key types a comma;
// - F1 opens the peseta-euro converter, when one is registered;
// - memos keep every key.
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

// Closes the active window the way its own close button would (a record dialog asks its
// question once; an MDI child closes).
void cierraVentanaActiva();
