/*
 * Queues keyboard steps and plays them against the running Qt program. The public methods append
 * either a wait (a condition) or an action (a lambda) to one vector, and nothing is pressed until
 * empieza starts the timer. avanza then walks the vector from whatever event loop is running,
 * coming back a little later while a condition is false or no window takes keys; falla stops the
 * walk at the first failure it is given. Widgets are looked up when a step runs, not when it is
 * queued, since windows open and close between steps.
 */
#include "teclista.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Whether the screen takes keys: an open menu, or the window in front (the modal one, if any)
// active. Just after a window opens its activation is still on its way, and keys sent then would
// land in the window behind.
bool tomaTeclas()
{
    if (QApplication::activePopupWidget())
        return true;
    QWidget* activa = QApplication::activeWindow();
    QWidget* modal = QApplication::activeModalWidget();
    return activa && activa->isVisible() && (!modal || modal == activa);
}

// Where a person's keys go.
QWidget* destinoTeclas()
{
    // The menu is asked first because opening one leaves the focus widget as it was: asked the
    // other way round, the keys would go to the control behind the menu.
    if (QWidget* menu = QApplication::activePopupWidget())
        return menu;
    if (QWidget* foco = QApplication::focusWidget())
        return foco;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Press and release, as long as the control is still there after the press (a key that closes
// its window).
void tecla(QWidget* destino, Qt::Key key, Qt::KeyboardModifiers modificadores)
{
    if (!destino)
        return ADD_FAILURE() << "una tecla sin ventana que la tome";
    QPointer<QWidget> w = destino;
    QTest::keyPress(w.data(), key, modificadores);
    if (w)
        QTest::keyRelease(w.data(), key, modificadores);
}

void caracter(QWidget* destino, char c)
{
    if (!destino)
        return ADD_FAILURE() << "una tecla sin ventana que la tome";
    QPointer<QWidget> w = destino;
    QTest::keyPress(w.data(), c);
    if (w)
        QTest::keyRelease(w.data(), c);
}

// The letter a caption underlines ("&Ficheros": f); none when it has none.
QChar letraSubrayada(const QString& texto)
{
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != QLatin1Char('&'))
            continue;
        if (texto[i + 1] != QLatin1Char('&'))
            return texto[i + 1].toLower();
        // A doubled ampersand is a literal one, so both are skipped: in "A && &B" the pair at 2
        // and 3 is passed over and the mark at 5 gives b.
        ++i;
    }
    return {};
}

QString sinMarca(QString texto) { return texto.remove(QLatin1Char('&')); }

// A control by its name, or, when it has none, by its caption (buttons) or its kind.
bool esControl(const QWidget* w, const QString& nombre)
{
    if (w->objectName() == nombre)
        return true;
    // A named control answers to its name alone; otherwise asking for a class would also match the
    // named controls of that class.
    if (!w->objectName().isEmpty())
        return false;
    if (auto* boton = qobject_cast<const QAbstractButton*>(w); boton && sinMarca(boton->text()) == nombre)
        return true;
    return w->inherits(nombre.toLatin1().constData());
}

// The offscreen platform has no window manager: when a window or a menu closes, nothing else
// becomes active. A desktop's manager activates the window the closed one belonged to: the modal
// one in front, else the program's window.
void activaComoElGestorDeVentanas()
{
    QWidget* activa = QApplication::activeWindow();
    if ((activa && activa->isVisible()) || QApplication::activePopupWidget())
        return;
    QWidget* delante = QApplication::activeModalWidget();
    if (!delante)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(w) && w->isVisible())
                delante = w;
    if (delante)
        delante->activateWindow();
}

} // namespace

QWidget* Teclista::ventanaDelante()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* activa = QApplication::activeWindow();
    if (auto* principal = qobject_cast<QMainWindow*>(activa)) {
        // Inside the work area the title sought is that of the window's content, so the inner
        // widget is given rather than its frame; an empty frame stands for itself.
        if (auto* area = principal->findChild<QMdiArea*>())
            if (QMdiSubWindow* sub = area->activeSubWindow())
                return sub->widget() ? sub->widget() : sub;
    }
    return activa;
}

QString Teclista::tituloDelante()
{
    QWidget* w = ventanaDelante();
    return w ? w->windowTitle() : QString();
}

QString Teclista::descripcionFoco()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("(sin foco)");
    QString texto = QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        texto += QStringLiteral(" \"%1\"").arg(edit->text());
    else if (auto* boton = qobject_cast<QAbstractButton*>(w))
        texto += QStringLiteral(" \"%1\"").arg(boton->text());
    return texto;
}

// avanza tells waits from actions by whether cuando is set, so an empty condition must not be
// passed: the step would be run as an action that has none.
void Teclista::espera(const QString& que, Condicion cuando) { m_pasos.push_back({que, std::move(cuando), {}}); }

void Teclista::esperaVentana(const QString& titulo, const QString& foco)
{
    espera(QStringLiteral("la ventana \"%1\"%2").arg(titulo, foco.isEmpty() ? QString() : QStringLiteral(" en ") + foco),
           [titulo, foco] {
               QWidget* delante = ventanaDelante();
               if (!delante || delante->windowTitle() != titulo || !delante->isVisible())
                   return false;
               QWidget* actual = QApplication::focusWidget();
               // The focused control must also lie inside the window in front: a control of the
               // same name in another window does not count.
               return foco.isEmpty() || (actual && esControl(actual, foco) && delante->isAncestorOf(actual));
           });
}

void Teclista::esperaFoco(const QString& nombre)
{
    espera(QStringLiteral("el foco en ") + nombre, [nombre] {
        QWidget* actual = QApplication::focusWidget();
        return actual && esControl(actual, nombre);
    });
}

void Teclista::pasaPor(const QStringList& controles)
{
    for (const QString& control : controles) {
        esperaFoco(control);
        pulsa(Qt::Key_Return);
    }
}

void Teclista::teclea(const QString& texto)
{
    // The whole text is one step, but the target is looked up for each character, so if one moves
    // the focus the rest follow it. The text must fit Latin-1: toLatin1 gives 0 for other
    // characters.
    m_pasos.push_back({QStringLiteral("teclea \"%1\"").arg(texto), {}, [texto] {
                           for (const QChar c : texto)
                               caracter(destinoTeclas(), c.toLatin1());
                       }});
}

void Teclista::pulsa(int key, Qt::KeyboardModifiers modificadores, int veces)
{
    const QString nombre = QKeySequence(QKeyCombination(modificadores, Qt::Key(key))).toString();
    m_pasos.push_back({QStringLiteral("pulsa %1 x%2").arg(nombre).arg(veces), {}, [key, modificadores, veces] {
                           for (int i = 0; i < veces; ++i)
                               tecla(destinoTeclas(), Qt::Key(key), modificadores);
                       }});
}

void Teclista::menu(const QString& menuPrincipal, const QString& opcion)
{
    // The menu's letter, read on the menu bar of the program's window.
    espera(QStringLiteral("el menú \"%1\"").arg(menuPrincipal), [] {
        // The next step uses this cast without checking it, so the wait has to prove that the
        // program's main window is active.
        return QApplication::activeModalWidget() == nullptr && qobject_cast<QMainWindow*>(QApplication::activeWindow());
    });
    m_pasos.push_back({QStringLiteral("Alt + la letra de \"%1\"").arg(menuPrincipal), {}, [this, menuPrincipal] {
                           auto* principal = qobject_cast<QMainWindow*>(QApplication::activeWindow());
                           for (QAction* action : principal->menuBar()->actions()) {
                               if (sinMarca(action->text()) != menuPrincipal)
                                   continue;
                               const QChar letra = letraSubrayada(action->text());
                               if (letra.isNull())
                                   return falla(QStringLiteral("el menú \"%1\" no tiene letra subrayada").arg(menuPrincipal));
                               // Qt's codes for letter keys are those of the capital letters:
                               // "&Ficheros" gives f, then F, which is Qt::Key_F. The key goes to
                               // the focused control, as a person's would, and not to the menu
                               // bar.
                               return tecla(destinoTeclas(), Qt::Key(letra.toUpper().unicode()), Qt::AltModifier);
                           }
                           falla(QStringLiteral("no hay menú \"%1\"").arg(menuPrincipal));
                       }});
    espera(QStringLiteral("el menú \"%1\" abierto").arg(menuPrincipal), [menuPrincipal] {
        // The items can be read only once this menu is the open popup; the next step takes the
        // popup without a null check. Comparing the caption rules out another menu being open.
        auto* abierto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return abierto && abierto->menuAction() && sinMarca(abierto->menuAction()->text()) == menuPrincipal;
    });
    m_pasos.push_back({QStringLiteral("la letra de \"%1\"").arg(opcion), {}, [this, opcion] {
                           auto* abierto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           for (QAction* action : abierto->actions()) {
                               if (sinMarca(action->text()) != opcion)
                                   continue;
                               if (!action->isEnabled())
                                   return falla(QStringLiteral("\"%1\" está desactivado").arg(opcion));
                               const QChar letra = letraSubrayada(action->text());
                               if (letra.isNull())
                                   return falla(QStringLiteral("\"%1\" no tiene letra subrayada").arg(opcion));
                               return caracter(abierto, letra.toLatin1());
                           }
                           falla(QStringLiteral("no hay \"%1\" en el menú").arg(opcion));
                       }});
}

void Teclista::tabulaHasta(const QString& nombre)
{
    m_pasos.push_back({QStringLiteral("tabula hasta ") + nombre, {}, [this, nombre] {
                           // The focus is checked before each Tab, so a control that already has
                           // it costs no key and one up to 59 Tabs away is found. The limit ends
                           // the search when the name is nowhere in the Tab order.
                           for (int i = 0; i < 60; ++i) {
                               QWidget* actual = QApplication::focusWidget();
                               if (actual && esControl(actual, nombre))
                                   return;
                               tecla(destinoTeclas(), Qt::Key_Tab, Qt::NoModifier);
                           }
                           falla(QStringLiteral("el tabulador no llega a ") + nombre);
                       }});
}

void Teclista::responde(const QString& boton)
{
    espera(QStringLiteral("un mensaje con \"%1\"").arg(boton), [boton] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja || QApplication::activeWindow() != caja)
            return false;
        for (QAbstractButton* b : caja->buttons())
            if (sinMarca(b->text()) == boton)
                return true;
        return false;
    });
    m_pasos.push_back({QStringLiteral("responde ") + boton, {}, [this, boton] {
                           auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           // One look more than there are buttons: with three buttons and the
                           // focus outside them at first, the first look finds none and the next
                           // three can visit each.
                           for (qsizetype i = 0; i <= caja->buttons().size(); ++i) {
                               auto* actual = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
                               if (actual && sinMarca(actual->text()) == boton)
                                   return tecla(actual, Qt::Key_Return, Qt::NoModifier);
                               tecla(destinoTeclas(), Qt::Key_Tab, Qt::NoModifier);
                           }
                           falla(QStringLiteral("el tabulador no llega a \"%1\"").arg(boton));
                       }});
}

void Teclista::mira(const QString& que, std::function<void()> mirada)
{
    // A look is an action, so it waits until a window takes keys, just as key presses do.
    m_pasos.push_back({QStringLiteral("mira ") + que, {}, std::move(mirada)});
}

void Teclista::empieza(int esperaMaximaMs)
{
    // The limit is for each step, not for the whole walk: avanza restarts the clock whenever a
    // step is done.
    m_esperaMaxima = esperaMaximaMs;
    m_esperando.start();
    programa(0);
}

void Teclista::programa(int ms) { QTimer::singleShot(ms, this, &Teclista::avanza); }

void Teclista::avanza()
{
    activaComoElGestorDeVentanas();
    // An action that fails leaves a call already scheduled; m_fallido makes that call do nothing.
    while (m_siguiente < m_pasos.size() && !m_fallido) {
        const Paso& paso = m_pasos[m_siguiente];
        // A wait until what it waits for shows; keys until a window takes them, as a person
        // waits for the screen.
        if (!(paso.cuando ? paso.cuando() : tomaTeclas())) {
            if (m_esperando.elapsed() > m_esperaMaxima)
                return falla((paso.cuando ? QStringLiteral("no llegó: ") : QStringLiteral("ninguna ventana activa para: ")) +
                             paso.descripcion);
            return programa(5);
        }
        m_hecho << paso.descripcion;
        // Counted as done before the action runs: a modal window's event loop calls avanza again
        // inside accion(), and it has to find the next step, not this one.
        ++m_siguiente;
        m_esperando.restart();
        if (paso.cuando)
            continue;
        // The next steps go on from whatever event loop this one opens (a modal window's).
        programa(0);
        // Copied because an action may queue more steps: the vector could then move its elements
        // while the function is running.
        const std::function<void()> accion = paso.accion;
        accion();
        // No looping on here: a nested avanza may already have gone further, and the call
        // scheduled above carries on the walk.
        return;
    }
}

void Teclista::falla(const QString& motivo)
{
    if (m_fallido)
        return;
    m_fallido = true;
    QWidget* activa = QApplication::activeWindow();
    // Shows at most the last eight steps: with 10 done, mid(2); with 3, the start is held at 0 and
    // all are shown. A failed action is among them, a failed wait is not.
    ADD_FAILURE() << motivo.toStdString() << "\n  ventana activa: "
                  << (activa ? activa->metaObject()->className() : "ninguna") << ", delante: \"" << tituloDelante().toStdString()
                  << "\", foco: " << descripcionFoco().toStdString() << "\n  últimos pasos: "
                  << m_hecho.mid(std::max<qsizetype>(0, m_hecho.size() - 8)).join(QStringLiteral(" | ")).toStdString();
    QCoreApplication::exit(1);
}
