#include "backoffice/ui/filtro_alumno_documentos.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "engine/errors.h"
#include "framework/code_lookup.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

FiltroAlumnoDocumentos::FiltroAlumnoDocumentos(QWidget* ventana, const QString& nombreBoton, const QString& pistaBoton,
                                               const QString& todosLos, const QString& inexistente, Acciones acciones)
    : QObject(ventana), m_todosLos(todosLos), m_inexistente(inexistente), m_acciones(std::move(acciones))
{
    codigo = new QLineEdit(QStringLiteral("0"), ventana);
    codigo->setMaximumWidth(80);
    codigo->installEventFilter(this);
    elige = searchToolButton(ventana, nombreBoton, pistaBoton);
    connect(elige, &QToolButton::clicked, this, &FiltroAlumnoDocumentos::eligeAlumno);
    nombre = new QLineEdit(todosLos, ventana);
    nombre->setReadOnly(true);
    nombre->setFocusPolicy(Qt::NoFocus);
}

void FiltroAlumnoDocumentos::limpia()
{
    codigo->setText(QStringLiteral("0"));
    nombre->setText(m_todosLos);
}

bool FiltroAlumnoDocumentos::sale()
{
    const QString texto = codigo->text().trimmed();
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        m_acciones.todos();
        return true;
    }
    engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
    bool encontrado = false;
    try {
        encontrado = alumnos.locate(QStringLiteral("codigo"), texto);
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
        return false;
    }
    if (!encontrado) {
        mensajeError(m_inexistente);
        return false;
    }
    const QString codigoAlumno = alumnos.field(QStringLiteral("Codigo")).asString();
    const QString nombreAlumno = alumnos.field(QStringLiteral("Nombre")).asString();
    codigo->setText(codigoAlumno);
    nombre->setText(nombreAlumno);
    m_acciones.filtra(codigoAlumno, nombreAlumno);
    return true;
}

void FiltroAlumnoDocumentos::eligeAlumno()
{
    const QVariant elegido = eleccion::alumno();
    if (elegido.isNull()) {
        codigo->setFocus(Qt::OtherFocusReason);
        return;
    }
    codigo->setText(elegido.toString());
    sale();
}

bool FiltroAlumnoDocumentos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != codigo)
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        eligeAlumno();
        return true;
    }
    if (event->type() == QEvent::FocusOut && salidaQueComprueba(event) && !sale())
        devuelveFoco(codigo);
    return false;
}
