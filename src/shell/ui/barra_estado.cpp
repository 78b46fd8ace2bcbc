/*
 * Builds the status bar's labels and keeps the two lock indicators in step with the keyboard. An
 * event filter on the whole application looks at key presses, works out the state of Caps Lock and
 * Num Lock from them and passes changes to ponIndicadores, which stores and shows it. The link
 * texts and their colour are stored apart, and muestraEnlaces rebuilds both labels whenever either
 * changes.
 */
#include "shell/ui/barra_estado.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>

namespace {

// X11 key state bits: Lock and Mod2, where the X servers put Num Lock.
constexpr quint32 kX11Bloqueo = 1U << 1;
constexpr quint32 kX11Mod2 = 1U << 4;

QLabel* panel(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setContentsMargins(6, 0, 6, 0);
    return label;
}

bool esTeclaDeNavegacion(int key)
{
    switch (key) {
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up:
    case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Insert: case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

} // namespace

BarraEstado::BarraEstado(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("barra"));
    fecha = panel(this, QStringLiteral("fecha"));
    curso = panel(this, QStringLiteral("curso"));
    usuario = panel(this, QStringLiteral("usuario"));
    bloqMayus = panel(this, QStringLiteral("bloqMayus"), QStringLiteral("Bloq Mayús"));
    bloqNum = panel(this, QStringLiteral("bloqNum"), QStringLiteral("Bloq Num"));
    lweb = panel(this, QStringLiteral("lweb"));
    lsoporte = panel(this, QStringLiteral("lsoporte"));
    for (QLabel* link : {lweb, lsoporte}) {
        link->setTextFormat(Qt::RichText);
        link->setCursor(Qt::PointingHandCursor);
    }
    connect(lweb, &QLabel::linkActivated, this, &BarraEstado::lwebClick);
    connect(lsoporte, &QLabel::linkActivated, this, &BarraEstado::lsoporteClick);
    addWidget(fecha);
    addWidget(curso, 1);
    addWidget(usuario);
    addPermanentWidget(lweb);
    addPermanentWidget(lsoporte);
    addPermanentWidget(bloqMayus);
    addPermanentWidget(bloqNum);
    // Both locks show as off until a key press reveals their state.
    ponIndicadores(false, false);
    ponFecha(QDate::currentDate());
    // Installed on the application so that keys are seen whichever widget has the focus; the
    // destructor takes it off again.
    qApp->installEventFilter(this);
}

BarraEstado::~BarraEstado() { qApp->removeEventFilter(this); }

void BarraEstado::ponFecha(const QDate& dia) { fecha->setText(dia.toString(QStringLiteral("dd/MM/yyyy"))); }

void BarraEstado::ponCurso(const QString& texto) { curso->setText(texto); }

void BarraEstado::ponUsuario(const QString& texto) { usuario->setText(texto); }

void BarraEstado::ponEnlaces(const QString& web, const QString& soporte)
{
    m_web = web;
    m_soporte = soporte;
    muestraEnlaces();
}

void BarraEstado::ponColorEnlaces(const QColor& color)
{
    m_colorEnlaces = color.name();
    muestraEnlaces();
}

void BarraEstado::muestraEnlaces()
{
    // A style sheet replaces the labels' palette, so the links carry their colour themselves.
    const QString estilo = m_colorEnlaces.isEmpty() ? QString() : QStringLiteral(" style=\"color:%1\"").arg(m_colorEnlaces);
    // The href is a fixed word and only the visible text varies; it is escaped because the label
    // reads it as rich text.
    lweb->setText(QStringLiteral("<a href=\"web\"%1>%2</a>").arg(estilo, m_web.toHtmlEscaped()));
    lsoporte->setText(QStringLiteral("<a href=\"soporte\"%1>%2</a>").arg(estilo, m_soporte.toHtmlEscaped()));
}

void BarraEstado::ponIndicadores(bool mayusculas, bool numerico)
{
    m_mayusculas = mayusculas;
    m_numerico = numerico;
    // A disabled label is drawn greyed, which is how a lock that is off appears.
    bloqMayus->setEnabled(mayusculas);
    bloqNum->setEnabled(numerico);
}

bool BarraEstado::eventFilter(QObject* watched, QEvent* event)
{
    // Qt also delivers key presses to window objects that are not widgets; those are skipped.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    bool mayusculas = m_mayusculas;
    bool numerico = m_numerico;
    // Only events from the window system carry the native state bits; keys sent by the program
    // itself take the other branch.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && event->spontaneous()) {
        mayusculas = key->nativeModifiers() & kX11Bloqueo;
        numerico = key->nativeModifiers() & kX11Mod2;
    } else {
        const QString text = key->text();
        // A letter's case that disagrees with Shift means Caps Lock is on: "A" without Shift, or
        // "a" with it. Characters without two cases say nothing, so the last known state stays.
        if (text.size() == 1 && text[0].isLetter() && text[0].toUpper() != text[0].toLower())
            mayusculas = text[0].isUpper() != key->modifiers().testFlag(Qt::ShiftModifier);
        // A keypad digit proves Num Lock on and a keypad arrow proves it off; other keypad keys,
        // such as Enter, leave it as it was.
        if (key->modifiers().testFlag(Qt::KeypadModifier)) {
            if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
                numerico = true;
            else if (esTeclaDeNavegacion(key->key()))
                numerico = false;
        }
    }
    if (mayusculas != m_mayusculas || numerico != m_numerico)
        ponIndicadores(mayusculas, numerico);
    // The filter only observes, so the key goes on to its widget.
    return false;
}
