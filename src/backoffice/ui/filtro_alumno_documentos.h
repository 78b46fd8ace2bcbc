#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CodeLookup;
class QLineEdit;
class QToolButton;
class QWidget;

// The filter on one student's documents above a browser of sale documents: the code typed in
// `codigo` ("0", as it starts, or empty: every student), picked in the student browser with its
// button or F2 (applied at once), the student's name shown in `nombre`. Leaving the code with an
// unknown one says `inexistente` and keeps the focus there; the button takes no focus, so that
// pressing it is no leaving.
class FiltroAlumnoDocumentos : public QObject {
    Q_OBJECT
public:
    struct Acciones {
        // Shows the documents of the student (code and name as stored).
        std::function<void(const QString& codigo, const QString& nombre)> filtra;
        // Shows every student's documents.
        std::function<void()> todos;
    };

    FiltroAlumnoDocumentos(QWidget* ventana, const QString& nombreBoton, const QString& pistaBoton,
                           const QString& todosLos, const QString& inexistente, Acciones acciones);

    QLineEdit* codigo = nullptr;
    QToolButton* elige = nullptr;
    QLineEdit* nombre = nullptr;

    // The code typed applied; false (after saying so) for an unknown one.
    bool sale();
    // A student picked: applied; the focus comes back to the code.
    void eligeAlumno();
    // Back to "0" and every student's name, as the window starts.
    void limpia();

private:
    CodeLookup* m_busqueda = nullptr;
    QString m_todosLos;
};
