#include "framework/key_conventions.h"

#include "data/globales.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

void moveFocus(QWidget* from, bool forward)
{
    QWidget* window = from->window();
    QWidget* next = from;
    // Skip widgets that cannot take the focus, as Tab does.
    for (int guard = 0; guard < 1000; ++guard) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (!next || next == from)
            return;
        if (next->window() == window && next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace

KeyConventions& KeyConventions::install()
{
    static KeyConventions* conventions = [] {
        auto* c = new KeyConventions();
        qApp->installEventFilter(c);
        return c;
    }();
    return *conventions;
}

void cierraVentanaActiva()
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(active)) {
        dialog->reject();
        return;
    }
    if (auto* main = qobject_cast<QMainWindow*>(active)) {
        if (auto* area = main->findChild<QMdiArea*>()) {
            if (QMdiSubWindow* sub = area->activeSubWindow()) {
                sub->close();
                return;
            }
        }
    }
    active->close();
}

bool KeyConventions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget != QApplication::focusWidget())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);

    if (key->key() == Qt::Key_F1 && m_f1) {
        m_f1();
        return true;
    }
    if ((key->modifiers() & Qt::KeypadModifier) && (key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma) &&
        key->text() != QLatin1String(",")) {
        QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, key->modifiers(), QStringLiteral(","));
        QApplication::sendEvent(widget, &comma);
        return true;
    }
    if (qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget))
        return false;

    const bool inCombo = qobject_cast<QComboBox*>(widget) || qobject_cast<QComboBox*>(widget->parentWidget());
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !inCombo) {
        sesion().pulsadoenter = false;
        if (isEnter(key->key())) {
            sesion().pulsadoenter = true;
            moveFocus(widget, true);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cierraVentanaActiva();
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            moveFocus(widget, key->key() == Qt::Key_Down);
            return true;
        }
        return false;
    }
    if (isEnter(key->key()) &&
        (inCombo || qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))) {
        moveFocus(widget, true);
        return true;
    }
    return false;
}
