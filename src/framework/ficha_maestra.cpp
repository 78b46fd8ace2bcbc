/*
 * Binds a code edit and a name edit to a data source and lets the rule in m_codigo decide whether
 * the code may be left or accepted. Whether the row is new is settled once, in the constructor,
 * and steers the enabling, the focus and the check on OK. Both checks go through codigoAceptable,
 * and avisa gives the message.
 */
#include "framework/ficha_maestra.h"

#include "core/message_service.h"
#include "engine/data_source.h"
#include "engine/field.h"
#include "engine/table.h"
#include "framework/db_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

FichaMaestra::FichaMaestra(engine::DataSource* source, Codigo codigoRule, const QString& campoNombre, QWidget* parent)
    : TWndDatos(parent), m_codigo(std::move(codigoRule))
{
    auto* tabla = dynamic_cast<engine::Table*>(source->dataSet());
    // Null when the data set is not a Table; the row then counts as an existing one.
    setTable(tabla);
    // The table must already be inserting when the dialog is built, as a later change of state is
    // not noticed.
    m_nueva = tabla && tabla->state() == engine::Cursor::State::Insert;
    codigo = new DbEdit(source, m_codigo.campo, this);
    codigo->setObjectName(QStringLiteral("codigo"));
    codigo->installEventFilter(this);
    nombre = new DbEdit(source, campoNombre, this);
    nombre->setObjectName(QStringLiteral("nombre"));
}

bool FichaMaestra::codigoNumerico(const engine::Field& codigo) { return codigo.asFloat() != 0; }

void FichaMaestra::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    codigo->setEnabled(m_nueva);
    (m_nueva ? codigo : nombre)->setFocus(Qt::OtherFocusReason);
}

bool FichaMaestra::codigoAceptable() const
{
    const engine::Field* campo = codigo->field();
    // The rule reads the field, so the text is checked first. An edit without a field passes on
    // its text alone.
    return codigo->hasValidText() && (!campo || m_codigo.valido(*campo));
}

bool FichaMaestra::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == codigo && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* siguiente = QApplication::focusWidget();
        // Going to OK is checked by the close query, so the message shows once.
        const bool alBoton = siguiente && (siguiente == cancelar() || siguiente == aceptar());
        const bool sinSalir = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        // A text that is no value of the field is the edit's own to report.
        if (!alBoton && !sinSalir && codigo->hasValidText() && !codigoAceptable()) {
            avisa();
            QPointer<DbEdit> edit = codigo;
            // Runs even when avisa showed nothing, and only after the current focus change has
            // ended.
            QTimer::singleShot(0, edit, [edit] {
                if (edit)
                    edit->setFocus(Qt::OtherFocusReason);
            });
        }
    }
    return TWndDatos::eventFilter(watched, event);
}

bool FichaMaestra::FormCloseQuery(bool aceptado)
{
    // An existing row's code edit is disabled, so a stored code that breaks the rule does not
    // block OK.
    if (aceptado && m_nueva && !codigoAceptable()) {
        avisa();
        return false;
    }
    return TWndDatos::FormCloseQuery(aceptado);
}

void FichaMaestra::avisa() const
{
    if (!m_codigo.mensaje.isEmpty())
        mensajeError(m_codigo.mensaje);
}

void FichaMaestra::focusAfterRefusal() { (m_nueva ? codigo : nombre)->setFocus(Qt::OtherFocusReason); }
