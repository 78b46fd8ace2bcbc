#include "receipts/ui/filtro_alumno.h"

#include "framework/code_lookup.h"
#include "framework/elecciones.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

const QString kTodos = QStringLiteral("TODOS LOS ALUMNOS");

QToolButton* boton(QWidget* parent, const char* nombre, const QString& texto, QStyle::StandardPixmap icono)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setIcon(parent->style()->standardIcon(icono));
    b->setToolTip(texto);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

FiltroAlumno::FiltroAlumno(QWidget* ventana, Acciones acciones) : QObject(ventana), m_acciones(std::move(acciones))
{
    codcli = new QLineEdit(QStringLiteral("0"), ventana);
    codcli->setObjectName(QStringLiteral("codcli"));
    codcli->setMaxLength(6);
    codcli->setMaximumWidth(80);
    codcli->installEventFilter(this);
    nomcli = new QLineEdit(kTodos, ventana);
    nomcli->setObjectName(QStringLiteral("nomcli"));
    nomcli->setReadOnly(true);
    nomcli->installEventFilter(this);
    bcliente = boton(ventana, "bcliente", QStringLiteral("Consultar cliente"), QStyle::SP_FileDialogContentsView);
    btodos = boton(ventana, "btodos", QStringLiteral("Todos los clientes"), QStyle::SP_DialogResetButton);
    connect(bcliente, &QToolButton::clicked, this, &FiltroAlumno::bclienteClick);
    connect(btodos, &QToolButton::clicked, this, &FiltroAlumno::btodosClick);
    // Enter just moves the focus on; the focus-out that follows brings the code to the check in
    // eventFilter.
    connect(codcli, &QLineEdit::returnPressed, this, [this] {
        if (m_acciones.trasElegir)
            m_acciones.trasElegir->setFocus(Qt::TabFocusReason);
    });
}

void FiltroAlumno::anadeA(QHBoxLayout* fila)
{
    fila->addWidget(new QLabel(QStringLiteral("Alumno"), codcli->parentWidget()));
    fila->addWidget(codcli);
    fila->addWidget(bcliente);
    fila->addWidget(nomcli, 1);
    fila->addWidget(btodos);
}

void FiltroAlumno::muestra(const QString& codigo, const QString& nombre)
{
    codcli->setText(codigo.isEmpty() ? QStringLiteral("0") : codigo);
    nomcli->setText(codigo.isEmpty() ? kTodos : nombre);
}

QString FiltroAlumno::codigo() const
{
    // " 12 " gives "12", and "0" gives an empty string, the form muestra takes for no student.
    const QString texto = codcli->text().trimmed();
    return texto == QLatin1String("0") ? QString() : texto;
}

// Here "0" goes to the window as it stands, not turned to empty as in codigo(). Without an
// `aplica` callback any code is accepted.
bool FiltroAlumno::codcliExit() { return !m_acciones.aplica || m_acciones.aplica(codcli->text().trimmed()); }

void FiltroAlumno::bclienteClick()
{
    const QVariant elegido = eleccion::alumno();
    if (!elegido.isNull()) {
        codcli->setText(elegido.toString());
        if (codcliExit()) {
            if (m_acciones.trasElegir)
                m_acciones.trasElegir->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Reached when nothing was picked or the window refused the code; a refused code stays in the
    // edit to be corrected.
    codcli->setFocus(Qt::OtherFocusReason);
}

void FiltroAlumno::btodosClick()
{
    if (m_acciones.todos)
        m_acciones.todos();
    muestra(QString(), QString());
}

bool FiltroAlumno::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        bclienteClick();
        return true;
    }
    // codcliExit comes last because it runs the window's callback, which must not happen for other
    // events.
    if (watched == codcli && event->type() == QEvent::FocusOut && salidaQueComprueba(event) && !codcliExit())
        devuelveFoco(codcli);
    return QObject::eventFilter(watched, event);
}
