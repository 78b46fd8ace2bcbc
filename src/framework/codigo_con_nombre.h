#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace engine {
class Table;
}

// A code edit with the entity's name shown beside it in a read-only edit (the "Desde" and "Hasta"
// of a range of students or groups). Leaving the edit, unless for the "cancelar" button, looks
// the code up: found, the name shows; not found, the message `noExiste` and the focus stays.
// Numeric codes must be whole numbers; an empty code checks nothing. The picker writes the code
// and the name it picks.
class CodigoConNombre : public QObject {
    Q_OBJECT
public:
    struct Opciones {
        engine::Table* tabla = nullptr;
        QString campoCodigo;
        QString campoNombre;
        bool numerico = false;
        QString noExiste;                // "Socio no existe"
        bool teclaF2 = false;            // F2 opens the picker
        std::function<QVariant()> elige; // the picked code, or null when nothing was picked
        // A numeric code typed with other characters is an unknown code (`noExiste`) rather than
        // a text that is not a number.
        bool noNumeroNoExiste = false;
    };

    CodigoConNombre(QLineEdit* codigo, QLineEdit* nombre, Opciones opciones);

    // Shows a code and its name.
    void muestra(const QVariant& codigo);
    void abreSelector();
    // The check done on leaving: true when the code is known or empty.
    bool comprueba();

    // A numeric code typed as text: the number, or nullopt after telling the user it is not one.
    static std::optional<double> numeroDe(const QString& texto);
    // The same without telling anything; an empty text is no number either.
    static std::optional<double> codigoNumerico(const QString& texto);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVariant valorBuscado(const QString& texto) const;

    QPointer<QLineEdit> m_codigo;
    QPointer<QLineEdit> m_nombre;
    Opciones m_opciones;
};

// The controls of such a pair: a line edit named for its control, the name's read-only edit beside
// it (never takes the focus), and the button that opens the picker, enabled when the browser is
// registered for picking.
QLineEdit* lineaNombrada(const QString& nombre, QWidget* parent);
QLineEdit* nombreSoloLectura(const QString& nombre, QWidget* parent);
QPushButton* botonSeleccion(const QString& nombre, const QString& texto, const QString& browser, QWidget* parent);
