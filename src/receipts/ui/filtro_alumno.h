#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QWidget;

// The student filter of a list window: the code "codcli" with the student's name "nomcli" beside
// it ("TODOS LOS ALUMNOS" while there is none), "Consultar cliente" (or F2 in either edit) to
// pick a student, and "Todos los clientes". Leaving the code, or picking a student, asks the
// window to apply the code; a code the window refuses keeps the focus. The buttons take no focus,
// so pressing one is not leaving the code.
class FiltroAlumno : public QObject {
    Q_OBJECT
public:
    struct Acciones {
        // The code as typed or picked; false when the window refuses it (it says why).
        std::function<bool(const QString& codigo)> aplica;
        // "Todos los clientes": the window shows every student's rows again.
        std::function<void()> todos;
        // Where the focus goes after a student was picked and applied.
        QWidget* trasElegir = nullptr;
    };

    FiltroAlumno(QWidget* ventana, Acciones acciones);

    QLineEdit* codcli = nullptr;
    QLineEdit* nomcli = nullptr;
    QToolButton* bcliente = nullptr;
    QToolButton* btodos = nullptr;

    // "Alumno", the code, its button, the name and "Todos los clientes", in this row.
    void anadeA(QHBoxLayout* fila);
    // The student shown; an empty code shows "0" and "TODOS LOS ALUMNOS".
    void muestra(const QString& codigo, const QString& nombre);
    // The code as typed, empty for "0".
    QString codigo() const;

    bool codcliExit();
    void bclienteClick();
    void btodosClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Acciones m_acciones;
};
