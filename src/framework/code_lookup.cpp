/*
 * Checks a typed code against a dataset when its edit loses the focus, and lets a picker fill that
 * edit. An event filter on the edit hands its events to codeEditEvent, which calls leave on a real
 * exit and openPicker on F2. Both can end in check, which moves the dataset to the row, may refuse
 * it and then calls the window's callbacks. Two members, m_checkingPick and m_pickChecked, keep
 * one pick from being checked twice.
 */
#include "framework/code_lookup.h"

#include "framework/form_rows.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "engine/values.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <utility>

bool salidaQueComprueba(QEvent* focusOut)
{
    // Qt has already switched the focus widget when it sends the focus-out event, so this is the
    // widget being entered, or null when none is.
    const QWidget* next = QApplication::focusWidget();
    if (next && next->objectName() == QLatin1String("cancelar"))
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(focusOut)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

void devuelveFoco(QLineEdit* edit)
{
    // A zero timer waits until the focus change under way is finished; focus set now would be lost
    // to it. The guarded pointer covers an edit destroyed before the timer fires.
    QPointer<QLineEdit> target = edit;
    QTimer::singleShot(0, target, [target] {
        if (target)
            target->setFocus();
    });
}

CodeLookup::CodeLookup(QLineEdit* edit, Options options) : QObject(edit), m_edit(edit), m_options(std::move(options))
{
    edit->installEventFilter(this);
}

QToolButton* CodeLookup::searchButton(QWidget* parent, const QString& objectName, const QString& hint)
{
    QToolButton* button = searchToolButton(parent, objectName, hint);
    connect(button, &QToolButton::clicked, this, &CodeLookup::openPicker);
    return button;
}

void CodeLookup::setCode(const QVariant& code)
{
    if (!m_edit)
        return;
    const QString text = engine::variantToText(code);
    m_edit->setText(text);
    // QLineEdit::setText emits textChanged but not textEdited, so the signal is sent by hand.
    Q_EMIT m_edit->textEdited(text); // data-aware edits write the field on user edits
}

void CodeLookup::openPicker()
{
    if (!m_options.pick || !m_edit)
        return;
    const QVariant code = m_options.pick();
    // A numeric picker that gives 0 counts as no pick, and the edit keeps its text.
    const bool picked = !code.isNull() && !(m_options.numeric && engine::variantToDouble(code) == 0);
    if (picked)
        setCode(code);
    // Tested again because the picker, or a slot reached through setCode, may have destroyed the
    // edit.
    if (!m_edit)
        return;
    m_edit->setFocus();
    if (!picked || !m_options.checksPick)
        return;
    // What the check runs may move the focus away: that leaving checks nothing again.
    m_checkingPick = true;
    const bool known = check();
    m_checkingPick = false;
    // Remembered only while the edit still has the focus: if the check moved it away, that exit is
    // already over and the next one must check again.
    if (known && m_edit && m_edit->hasFocus())
        m_pickChecked = m_edit->text();
}

bool CodeLookup::isEmptyCode(const QString& text) const
{
    if (text.isEmpty())
        return true;
    if (!m_options.numeric)
        return false;
    // Only a number is 0: a text that is none is a code to look up.
    bool number = false;
    // "000" reads as 0 at once; "0,00" fails here and reads as 0 with the Spanish decimal comma;
    // "A0" fails both ways and is looked up.
    double value = text.toDouble(&number);
    if (!number)
        value = QLocale(QLocale::Spanish, QLocale::Spain).toDouble(text, &number);
    return number && value == 0;
}

bool CodeLookup::check()
{
    if (!m_edit || !m_options.entity)
        return true;
    const QString text = m_edit->text().trimmed();
    const bool empty = isEmptyCode(text);
    if (empty && !m_refusesEmpty) {
        if (m_options.empty)
            m_options.empty();
        return true;
    }
    // A refused empty code skips the lookup and falls into the same message as an unknown one; a
    // database error during the lookup is treated as not found too.
    bool found = false;
    try {
        found = !empty && m_options.entity->locate(m_options.codeField, text);
    } catch (const engine::DbError&) {
        found = false;
    }
    if (!found) {
        mensajeError(m_message.isEmpty() ? m_options.entityName + QStringLiteral(" no válido") : m_message,
                     m_caption);
        return false;
    }
    if (m_options.refusal) {
        if (const QString why = m_options.refusal(); !why.isEmpty()) {
            mensajeError(why, m_caption);
            return false;
        }
    }
    // The edit takes the code as the table holds it, compared with the untrimmed text: " 12 "
    // becomes "12" when "12" is stored. This comes before the found callback, which therefore sees
    // the final text.
    const QString stored = m_options.entity->field(m_options.codeField).asString();
    if (stored != m_edit->text())
        setCode(stored);
    if (m_options.found)
        m_options.found();
    return true;
}

bool codeEditEvent(QLineEdit* edit, QEvent* event, const std::function<bool()>& check,
                   const std::function<void()>& pick)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        sesion().pulsadoenter = false;
        break;
    case QEvent::FocusOut:
        if (salidaQueComprueba(event) && !check())
            devuelveFoco(edit);
        break;
    case QEvent::KeyPress:
        if (pick && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            pick();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// Leaving the edit: checked, unless a pick checks or has just checked the code it holds.
bool CodeLookup::leave()
{
    if (m_checkingPick)
        return true;
    // The exchange empties the record whatever happens next, so it spares one exit only. If 12 was
    // picked and then changed to 15, the texts differ and the check runs.
    const std::optional<QString> picked = std::exchange(m_pickChecked, std::nullopt);
    if (picked && m_edit && *picked == m_edit->text())
        return true;
    return check();
}

bool CodeLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return false;
    return codeEditEvent(m_edit, event, [this] { return leave(); }, [this] { openPicker(); });
}
