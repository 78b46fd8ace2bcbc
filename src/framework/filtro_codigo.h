#pragma once

#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

// The filter on top of a list of one entity's rows (a teacher's hours, a supplier's invoices): the
// code typed in "codprov" (0, or a text that is no number: all of them) with its name beside it in
// "nomprov", a button that picks one (also F2 in the code), one that shows all and one that closes
// the window. Leaving the code with an unknown one says so and keeps the focus there. The buttons
// take no focus, so that pressing one does not count as leaving the code.
class FiltroCodigo : public QWidget {
    Q_OBJECT
public:
    struct Opciones {
        QString etiqueta;    // "Profesor"
        QString pistaCodigo; // the code's hint, if any
        QString pistaElegir; // "Buscar profesor"
        QString pistaTodos;  // "Todos los profesores"
        QString todos;       // what "nomprov" shows for all: "TODOS LOS PROFESORES"
        QString inexistente; // "Profesor inexistente"
        // The code a text stands for; 0 for all.
        std::function<double(const QString&)> lee;
        // The name of a code, nothing for an unknown one.
        std::function<std::optional<QString>(double)> nombre;
        // Opens the picker and gives the code picked, or a null value.
        std::function<QVariant()> elige;
        // Shows the rows of a code, or every row for 0.
        std::function<void(double)> aplica;
    };

    FiltroCodigo(Opciones opciones, QWidget* parent);

    // The "NOMBRE" of the row of a course dataset whose "CODIGO" is the code (teachers, suppliers).
    static std::function<std::optional<QString>(double)> nombreEn(const QString& dataset);

    QLineEdit* codprov = nullptr;
    QLineEdit* nomprov = nullptr;
    QToolButton* bproveedor = nullptr;
    QToolButton* btodos = nullptr;
    QToolButton* bsalir = nullptr;

    // The code whose rows show; 0 for all.
    double codigo() const { return m_codigo; }
    // Shows every row.
    void btodosClick();
    // Applies the code typed; false (after saying so) for an unknown one, the list staying as it was.
    bool codprovExit();
    // Picks a code: applied, the focus goes to the list; without a pick it comes back to the code.
    void bproveedorClick();
    // A control of the window's own between the filter and the close button.
    void anade(QWidget* control);

Q_SIGNALS:
    // Enter in the code, or a code picked: the office goes on to the list.
    void haciaLista();
    void salir();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Opciones m_opciones;
    QHBoxLayout* m_fila = nullptr;
    double m_codigo = 0;
};
