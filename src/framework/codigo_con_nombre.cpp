/*
 * Pairs a code edit with a name edit, filling the name from a table by lookup when the code edit
 * is left or a picker returns a code. Focus and F2 events pass through codeEditEvent, which calls
 * comprueba and abreSelector. A numeric code is first turned into a number by valorBuscado, which
 * reports bad text itself. The free functions at the end build the matching controls.
 */
#include "framework/codigo_con_nombre.h"

#include "core/message_service.h"
#include "engine/table.h"
#include "framework/code_lookup.h"
#include "framework/window_registry.h"

#include <QLineEdit>
#include <QPushButton>

CodigoConNombre::CodigoConNombre(QLineEdit* codigo, QLineEdit* nombre, Opciones opciones)
    : QObject(codigo), m_codigo(codigo), m_nombre(nombre), m_opciones(std::move(opciones))
{
    codigo->installEventFilter(this);
}

std::optional<double> CodigoConNombre::codigoNumerico(const QString& texto)
{
    bool ok = false;
    // Whole numbers only: " 007 " gives 7, while "12,5", "7a" and an empty text give nullopt.
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<double>(static_cast<double>(numero)) : std::nullopt;
}

std::optional<double> CodigoConNombre::numeroDe(const QString& texto)
{
    // Blank text counts as 0 here, unlike in codigoNumerico.
    if (texto.trimmed().isEmpty())
        return 0;
    const std::optional<double> numero = codigoNumerico(texto);
    if (!numero)
        mensajeError(QStringLiteral("'%1' no es un valor entero válido").arg(texto));
    return numero;
}

// A null result means the user has already been told why, so the caller refuses the code without a
// second message.
QVariant CodigoConNombre::valorBuscado(const QString& texto) const
{
    if (!m_opciones.numerico)
        return texto;
    if (m_opciones.noNumeroNoExiste) {
        const std::optional<double> numero = codigoNumerico(texto);
        if (!numero)
            mensajeError(m_opciones.noExiste);
        return numero ? QVariant(*numero) : QVariant();
    }
    const std::optional<double> numero = numeroDe(texto);
    return numero ? QVariant(*numero) : QVariant();
}

void CodigoConNombre::muestra(const QVariant& codigo)
{
    if (!m_codigo || !m_nombre || !m_opciones.tabla)
        return;
    // Nothing is reported here when the code has no row; only comprueba gives the message.
    const QVariant nombre = m_opciones.tabla->lookup({m_opciones.campoCodigo}, {codigo}, m_opciones.campoNombre);
    m_codigo->setText(engine::variantToText(codigo));
    m_nombre->setText(engine::variantToText(nombre));
}

void CodigoConNombre::abreSelector()
{
    if (!m_opciones.elige || !m_codigo)
        return;
    const QVariant codigo = m_opciones.elige();
    // A cancelled pick leaves both edits as they were; the focus goes to the code edit either way.
    if (!codigo.isNull())
        muestra(codigo);
    m_codigo->setFocus();
}

bool CodigoConNombre::comprueba()
{
    if (!m_codigo || !m_nombre || !m_opciones.tabla)
        return true;
    const QString texto = m_codigo->text();
    // Nothing typed is no unknown code: the user may go on (an empty course has no code to give).
    if (texto.trimmed().isEmpty()) {
        // Removes the name left from an earlier code, which would otherwise stand beside an empty
        // edit.
        m_nombre->clear();
        return true;
    }
    const QVariant buscado = valorBuscado(texto);
    if (buscado.isNull())
        return false;
    // Looks for the code column itself rather than the name, so that a row with a null name still
    // counts as known. The code edit keeps what was typed: "007" is searched as 7 but stays "007".
    const QVariant hallado = m_opciones.tabla->lookup({m_opciones.campoCodigo}, {buscado}, m_opciones.campoCodigo);
    if (hallado.isNull()) {
        mensajeError(m_opciones.noExiste);
        return false;
    }
    m_nombre->setText(m_opciones.tabla->lookup({m_opciones.campoCodigo}, {buscado}, m_opciones.campoNombre).toString());
    return true;
}

bool CodigoConNombre::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_codigo)
        return false;
    // Without teclaF2 the pick function is empty, and codeEditEvent then lets F2 go on to the edit
    // as an ordinary key.
    return codeEditEvent(m_codigo, event, [this] { return comprueba(); },
                         m_opciones.teclaF2 ? std::function<void()>([this] { abreSelector(); }) : nullptr);
}

QLineEdit* lineaNombrada(const QString& nombre, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nombre);
    return e;
}

QLineEdit* nombreSoloLectura(const QString& nombre, QWidget* parent)
{
    QLineEdit* e = lineaNombrada(nombre, parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumWidth(260);
    return e;
}

QPushButton* botonSeleccion(const QString& nombre, const QString& texto, const QString& browser, QWidget* parent)
{
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(nombre);
    // Keeps Enter in a dialog from pressing this button as its default.
    b->setAutoDefault(false);
    // Clicking the button leaves the focus in the code edit, so a half-typed code is not checked
    // before the picker opens.
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(ventanas::seleccionRegistrada(browser));
    return b;
}
