/*
 * Runs a record dialog around two widgets handed over by preparaCodigo, which must be called
 * before the dialog is shown because the later methods use them without a null test. FormShow
 * decides from the table's state which of the two takes the focus. An empty code is then caught in
 * two places, when the focus leaves its edit and when OK closes the dialog. The second leaves the
 * refused widget in m_rechazado for focusAfterRefusal.
 */
#include "framework/ficha_codigo.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "framework/db_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>

FichaCodigoTecleado::FichaCodigoTecleado(const QString& dataset, QWidget* parent) : TWndDatos(parent)
{
    setTable(&dm1()->dataset(dataset));
}

// With no table this is false, so the dialog behaves as for an existing row.
bool FichaCodigoTecleado::nuevo() const { return table() && table()->state() == engine::Cursor::State::Insert; }

void FichaCodigoTecleado::preparaCodigo(DbEdit* codigo, QWidget* nombre, const QString& mensaje)
{
    m_mensaje = mensaje;
    m_codigo = codigo;
    m_nombre = nombre;
    codigo->installEventFilter(this);
}

bool FichaCodigoTecleado::codigoValido() const { return !m_codigo->text().trimmed().isEmpty(); }

QWidget* FichaCodigoTecleado::campoRechazado()
{
    if (codigoValido())
        return nullptr;
    mensajeError(m_mensaje);
    return m_codigo;
}

void FichaCodigoTecleado::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    FormShow();
}

void FichaCodigoTecleado::FormShow()
{
    const bool esNuevo = nuevo();
    m_codigo->setEnabled(esNuevo);
    m_codigo->setReadOnly(!esNuevo);
    (esNuevo ? static_cast<QWidget*>(m_codigo) : m_nombre)->setFocus(Qt::OtherFocusReason);
}

bool FichaCodigoTecleado::FormCloseQuery(bool aceptado)
{
    // Set anew at each attempt. When the base class refuses the close instead, it is null and
    // focusAfterRefusal falls back to the code or the name.
    m_rechazado = aceptado ? campoRechazado() : nullptr;
    if (m_rechazado)
        return false;
    return TWndDatos::FormCloseQuery(aceptado);
}

void FichaCodigoTecleado::focusAfterRefusal()
{
    QWidget* foco = m_rechazado ? m_rechazado : (nuevo() ? static_cast<QWidget*>(m_codigo) : m_nombre);
    foco->setFocus(Qt::OtherFocusReason);
}

bool FichaCodigoTecleado::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_codigo && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Qt has already changed the focus widget when FocusOut arrives, so this is the widget
        // being entered.
        const QWidget* siguiente = QApplication::focusWidget();
        const QString destino = siguiente ? siguiente->objectName() : QString();
        // Leaving for "aceptar" is checked when OK closes, so that the message shows once.
        const bool haciaBoton = destino == QLatin1String("cancelar") || destino == QLatin1String("aceptar");
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason && !haciaBoton &&
            !codigoValido()) {
            mensajeError(m_mensaje);
            QPointer<DbEdit> codigo = m_codigo;
            // The focus change is still under way here, so going back waits for the event loop.
            QTimer::singleShot(0, codigo, [codigo] {
                if (codigo)
                    codigo->setFocus(Qt::OtherFocusReason);
            });
        }
    }
    return TWndDatos::eventFilter(watched, event);
}
