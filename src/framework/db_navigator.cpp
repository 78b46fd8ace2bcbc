/*
 * Builds a row of tool buttons with one helper, boton(), which ties each button to a member
 * function of Cursor. A click asks m_dataset for the cursor, checks that it is active and calls
 * that function on it.
 */
#include "framework/db_navigator.h"

#include "core/message_service.h"
#include "engine/cursor.h"
#include "engine/errors.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

DbNavigator::DbNavigator(std::function<engine::Cursor*()> dataset, QWidget* parent)
    : QWidget(parent), m_dataset(std::move(dataset))
{
    m_primero = boton("primero", QStringLiteral("Principio"), QStyle::SP_MediaSkipBackward, &engine::Cursor::first);
    m_anterior = boton("anterior", QStringLiteral("Anterior"), QStyle::SP_MediaSeekBackward, &engine::Cursor::prior);
    m_siguiente = boton("siguiente", QStringLiteral("Siguiente"), QStyle::SP_MediaSeekForward, &engine::Cursor::next);
    m_ultimo = boton("ultimo", QStringLiteral("Final"), QStyle::SP_MediaSkipForward, &engine::Cursor::last);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(1);
    for (QToolButton* b : {m_primero, m_anterior, m_siguiente, m_ultimo})
        fila->addWidget(b);
}

QToolButton* DbNavigator::boton(const char* nombre, const QString& hint, int icono, void (engine::Cursor::*mueve)())
{
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(hint);
    // icono carries a QStyle::StandardPixmap as an int, because the header does not include
    // QStyle.
    b->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icono)));
    // Without focus of its own, a clicked button leaves the keyboard where it was, such as in the
    // grid.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, mueve] {
        engine::Cursor* dataset = m_dataset ? m_dataset() : nullptr;
        // With no getter, no dataset or an inactive one, the click does nothing.
        if (!dataset || !dataset->active())
            return;
        // Qt does not support exceptions leaving a slot, so an engine error raised by the move
        // ends here as a message.
        try {
            (dataset->*mueve)();
        } catch (const engine::DbError& e) {
            mensajeError(e.error().displayText());
        }
    });
    return b;
}
