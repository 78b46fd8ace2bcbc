#pragma once

#include "printing/diseno/documento_diseno.h"

#include <QWidget>

#include <functional>
#include <vector>

class QFormLayout;
class QLineEdit;
class QVBoxLayout;

namespace printing::diseno {

// The properties of the template (title), of the selected components (what their kind has: text,
// source, format, font, alignment, frame, colours, picture, shape, position and size) and of the
// current band (name, height, owner, dataset, group expression, print if empty, new page). A
// change applies to every selected component, as one step of the history. Each editor is named
// after its property, so that they can be found.
class InspectorDiseno : public QWidget {
    Q_OBJECT
public:
    explicit InspectorDiseno(DocumentoDiseno& documento, QWidget* parent = nullptr);

    // What a double click on a component does: the field picker or the expression editor for its
    // source, or the cursor in its text.
    void editaOrigen();

private:
    using Lector = std::function<QString()>;
    using Escritor = std::function<void(const QString&)>;

    void reconstruye();
    void refresca();
    QString claveSeleccion() const;
    const Component* primero() const;

    void seccionInforme(QVBoxLayout* capa);
    void seccionComponentes(QVBoxLayout* capa);
    void seccionBanda(QVBoxLayout* capa);

    // The editors, each bound to how it reads the document and how it changes it.
    QLineEdit* texto(QFormLayout* f, const QString& etiqueta, const QString& nombre, Lector leer, Escritor escribe,
                     std::function<void()> boton = {});
    void numero(QFormLayout* f, const QString& etiqueta, const QString& nombre, std::function<double()> leer,
                std::function<void(double)> escribe, double minimo = 0, double maximo = 2000);
    void marca(QFormLayout* f, const QString& etiqueta, const QString& nombre, std::function<bool()> leer,
               std::function<void(bool)> escribe);
    void opciones(QFormLayout* f, const QString& etiqueta, const QString& nombre, const QStringList& textos,
                  std::function<int()> leer, std::function<void(int)> escribe);
    void color(QFormLayout* f, const QString& etiqueta, const QString& nombre, std::function<QColor()> leer,
               std::function<void(QColor)> escribe, bool puedeFaltar);

    // The same for a property of the selected components, given as what it is in a component:
    // [](auto& x) -> auto& { return x.style.bold; }.
    template <typename Campo>
    void marcaDe(QFormLayout* f, const QString& etiqueta, const QString& nombre, Campo campo);
    template <typename Campo>
    void numeroDe(QFormLayout* f, const QString& etiqueta, const QString& nombre, Campo campo, double minimo = 0,
                  double maximo = 2000);
    template <typename Campo>
    void colorDe(QFormLayout* f, const QString& etiqueta, const QString& nombre, Campo campo, bool puedeFaltar);

    // Shortcuts for a change of the selected components or of the current band.
    void cambia(const std::function<void(Component&)>& cambio);
    void cambiaBanda(const std::function<void(Band&)>& cambio);

    DocumentoDiseno& m_documento;
    QVBoxLayout* m_capa = nullptr;
    QWidget* m_contenido = nullptr;
    QString m_clave;
    std::vector<std::function<void()>> m_refrescos;
};

} // namespace printing::diseno
