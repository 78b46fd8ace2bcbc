#include "framework/key_conventions.h"

#include "data/globales.h"
#include "framework/db_date_edit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Set while the conventions move the focus with a Tab of their own, which they let through.
bool g_moving = false;

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Qt's own dialogs, whose Enter, Esc and arrows are Qt's: Enter in a file name or a prompt
// accepts it.
bool inQtDialog(const QWidget* widget)
{
    static const char* const kDialogs[] = {"QFileDialog",   "QColorDialog",         "QFontDialog",
                                           "QInputDialog",  "QMessageBox",          "QProgressDialog",
                                           "QErrorMessage", "QAbstractPrintDialog", "QPageSetupDialog",
                                           "QPrintPreviewDialog"};
    const QWidget* window = widget->window();
    for (const char* dialog : kDialogs)
        if (window->inherits(dialog))
            return true;
    return false;
}

// Widgets that hold fields rather than take input themselves.
bool isContainer(const QWidget* widget)
{
    if (qobject_cast<const QTabWidget*>(widget) || qobject_cast<const QTabBar*>(widget) ||
        qobject_cast<const QStackedWidget*>(widget) || qobject_cast<const QScrollArea*>(widget))
        return true;
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return !group->isCheckable();
    const QByteArray name = widget->metaObject()->className();
    return name == "QWidget" || name == "QFrame";
}

bool takesTabFocus(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

// The first field of a container in tab order (the last one going backwards); on a tab bar or a
// tab widget, of the page it shows.
QWidget* fieldIn(QWidget* container, bool forward)
{
    if (auto* bar = qobject_cast<QTabBar*>(container); bar && qobject_cast<QTabWidget*>(bar->parentWidget()))
        container = static_cast<QTabWidget*>(bar->parentWidget());
    if (auto* tabs = qobject_cast<QTabWidget*>(container))
        container = tabs->currentWidget();
    else if (auto* stack = qobject_cast<QStackedWidget*>(container))
        container = stack->currentWidget();
    if (!container)
        return nullptr;
    QWidget* widget = container;
    for (int guard = 0; guard < 10000; ++guard) {
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (!widget || widget == container)
            return nullptr;
        if (container->isAncestorOf(widget) && takesTabFocus(widget) && !isContainer(widget))
            return widget;
    }
    return nullptr;
}

// The dialog's default button while the focus is on a field, if it has one to press.
QPushButton* defaultButton(QWidget* window)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isDefault() && button->window() == window && button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}

// F4, or Alt with the down arrow: the keys that open a drop-down list open a date's calendar.
bool opensCalendar(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
           (key->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

// Opens the calendar of a date field; false when the widget has none.
bool openCalendar(QWidget* widget)
{
    if (auto* date = qobject_cast<DbDateEdit*>(widget)) {
        if (date->isReadOnly())
            return false;
        date->showCalendar();
        return true;
    }
    auto* edit = qobject_cast<QDateTimeEdit*>(widget);
    if (!edit || !edit->calendarPopup() || edit->isReadOnly())
        return false;
    // Qt opens its popup only from a press on the arrow: the press where the arrow is drawn.
    QStyleOptionComboBox option;
    option.initFrom(edit);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        edit->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, edit).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, edit->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    return true;
}

} // namespace

void focusNextField(QWidget* from, bool forward)
{
    const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    QWidget* current = from;
    for (int guard = 0; guard < 100; ++guard) {
        // Tab itself, so that the next control is the one Tab reaches (focus proxies, hidden
        // pages, MDI windows and the controls' own checks on leaving are all Qt's).
        QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
        {
            const QScopedValueRollback moving(g_moving, true);
            QApplication::sendEvent(current, &tab);
        }
        QWidget* reached = QApplication::focusWidget();
        if (!reached || reached == current || !isContainer(reached))
            return;
        if (QWidget* field = fieldIn(reached, forward)) {
            field->setFocus(reason);
            return;
        }
        current = reached;
    }
}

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

namespace {

// Enter leaving a field: on to the next one, or the default button pressed when that is where
// it leads.
void enterAsTab(QWidget* widget)
{
    QPointer<QPushButton> pressed = defaultButton(widget->window());
    focusNextField(widget, true);
    if (pressed && QApplication::focusWidget() == pressed)
        pressed->click();
}

} // namespace

bool KeyConventions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || g_moving)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A window where no control has the focus gets its keys itself, as a dialog showing only a
    // text does; F1 answers there too.
    if (key->key() == Qt::Key_F1 && m_f1 &&
        (widget == QApplication::focusWidget() || (widget->isWindow() && !widget->focusWidget()))) {
        m_f1();
        return true;
    }
    if (widget != QApplication::focusWidget())
        return false;
    if ((key->modifiers() & Qt::KeypadModifier) && (key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma) &&
        key->text() != QLatin1String(",")) {
        QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, key->modifiers(), QStringLiteral(","));
        QApplication::sendEvent(widget, &comma);
        return true;
    }
    if (inQtDialog(widget))
        return false;
    if (qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget))
        return false;
    if (opensCalendar(key) && openCalendar(widget))
        return true;

    const bool inCombo = qobject_cast<QComboBox*>(widget) || qobject_cast<QComboBox*>(widget->parentWidget());
    const bool inSpinBox =
        qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget->parentWidget());
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !inCombo && !inSpinBox) {
        sesion().pulsadoenter = false;
        if (isEnter(key->key())) {
            sesion().pulsadoenter = true;
            enterAsTab(widget);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cierraVentanaActiva();
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            focusNextField(widget, key->key() == Qt::Key_Down);
            return true;
        }
        return false;
    }
    if (!isEnter(key->key()))
        return false;
    if (inCombo || inSpinBox || qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
        enterAsTab(widget);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return true;
    }
    return false;
}
