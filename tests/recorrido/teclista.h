#pragma once

// A clerk at the keyboard: a list of steps played from whatever event loop the program is
// running (its own, or a modal window's), each step waiting for what the clerk waits to see before
// typing. Keys go where a person's keys go: to the open menu, else to the control with the focus,
// else to the active window. Nothing is clicked.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

class Teclista : public QObject {
    Q_OBJECT
public:
    using Condicion = std::function<bool()>;

    // Waits until `cuando` holds (`que` names it in a failure).
    void espera(const QString& que, Condicion cuando);
    // Waits for the window with this title to be the active one (a modal window, else the active
    // window of the work area, else the program's window), with the focus on the control of that
    // name (or kind, for a control without a name) when one is given.
    void esperaVentana(const QString& titulo, const QString& foco = {});
    // Waits for the focus on the control of that name.
    void esperaFoco(const QString& nombre);

    void teclea(const QString& texto);
    void pulsa(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier, int veces = 1);
    // Leaves each of these controls with Enter, each reached in turn: the order Enter follows.
    void pasaPor(const QStringList& controles);
    // Types the text and leaves the field with Enter, as the office types a form.
    void rellena(const QString& texto) {
        teclea(texto);
        pulsa(Qt::Key_Return);
    }
    // The same for each field in turn, from the one with the focus.
    void rellenaCampos(const QStringList& textos) {
        for (const QString& texto : textos)
            rellena(texto);
    }
    // Opens a main-menu item with its underlined letters: Alt and the menu's, then the item's.
    void menu(const QString& menuPrincipal, const QString& opcion);
    // Presses Tab until the focus is on the control of that name, as a person watching it move.
    void tabulaHasta(const QString& nombre);
    // Answers the message box in front with its button of that caption: Tab up to it, then Enter.
    void responde(const QString& boton);
    // A look at the screen at this point (expectations on what shows).
    void mira(const QString& que, std::function<void()> mirada);

    // Plays the steps from the running event loop; the walk ends when they are all done or when a
    // wait fails, which ends every event loop of the program (QCoreApplication::exit(1)).
    void empieza(int esperaMaximaMs = 30000);
    bool terminado() const { return m_siguiente >= m_pasos.size() && !m_fallido; }

    // What the clerk sees: the window in front and the control with the focus.
    static QWidget* ventanaDelante();
    static QString tituloDelante();
    static QString descripcionFoco();

private:
    struct Paso {
        QString descripcion;
        Condicion cuando;              // a wait, or
        std::function<void()> accion;  // something done
    };
    void avanza();
    void programa(int ms);
    void falla(const QString& motivo);

    std::vector<Paso> m_pasos;
    size_t m_siguiente = 0;
    bool m_fallido = false;
    int m_esperaMaxima = 30000;
    QElapsedTimer m_esperando;
    QStringList m_hecho; // the last steps done, for a failure's report
};
