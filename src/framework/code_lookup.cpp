#include "framework/code_lookup.h"

#include "framework/form_rows.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "engine/values.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

bool salidaQueComprueba(QEvent* focusOut)
{
    const QWidget* next = QApplication::focusWidget();
    if (next && next->objectName() == QLatin1String("cancelar"))
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(focusOut)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

void devuelveFoco(QLineEdit* edit)
{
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

QToolButton* CodeLookup::searchButton(QWidget* parent)
{
    QToolButton* button = searchToolButton(parent, QString(), QStringLiteral("Buscar"));
    connect(button, &QToolButton::clicked, this, &CodeLookup::openPicker);
    return button;
}

void CodeLookup::setCode(const QVariant& code)
{
    if (!m_edit)
        return;
    const QString text = engine::variantToText(code);
    m_edit->setText(text);
    Q_EMIT m_edit->textEdited(text); // data-aware edits write the field on user edits
}

void CodeLookup::openPicker()
{
    if (!m_options.pick || !m_edit)
        return;
    const QVariant code = m_options.pick();
    if (!code.isNull() && !(m_options.numeric && engine::variantToDouble(code) == 0))
        setCode(code);
    m_edit->setFocus();
}

bool CodeLookup::check()
{
    if (!m_edit || !m_options.entity)
        return true;
    const QString text = m_edit->text().trimmed();
    const bool empty = text.isEmpty() || (m_options.numeric && engine::variantToDouble(text) == 0);
    if (empty && !m_refusesEmpty)
        return true;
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

bool CodeLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return false;
    return codeEditEvent(m_edit, event, [this] { return check(); }, [this] { openPicker(); });
}
