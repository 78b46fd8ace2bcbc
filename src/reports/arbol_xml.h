#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>
#include <stdexcept>
#include <vector>

// A word-processor part held as a tree, to be changed and written back as it was: names keep their
// prefixes as written (no namespace processing), whitespace-only texts are kept, and the writer
// escapes every text and attribute.
namespace arbolxml {

struct Nodo {
    enum class Tipo { Raiz, Elemento, Texto, CData, Comentario, Instruccion, Dtd };

    Tipo tipo = Tipo::Elemento;
    QString nombre; // an element's qualified name ("w:p"), an instruction's target
    QString texto;  // a text's characters, an instruction's data, a comment
    QVector<QPair<QString, QString>> atributos; // qualified name and value, in order ("xmlns:w" too)
    std::vector<std::unique_ptr<Nodo>> hijos;
    Nodo* padre = nullptr;

    bool esElemento(const QString& nombreCualificado) const
    {
        return tipo == Tipo::Elemento && nombre == nombreCualificado;
    }
    QString atributo(const QString& nombreAtributo) const;
    bool tieneAtributo(const QString& nombreAtributo) const;
    void fijaAtributo(const QString& nombreAtributo, const QString& valor);
    void quitaAtributo(const QString& nombreAtributo);

    // A deep copy without parent.
    std::unique_ptr<Nodo> copia() const;
    Nodo* anade(std::unique_ptr<Nodo> hijo);
    Nodo* inserta(size_t posicion, std::unique_ptr<Nodo> hijo);
    size_t posicion(const Nodo* hijo) const;
    // Takes a child out of this node.
    std::unique_ptr<Nodo> quita(const Nodo* hijo);

    // The first child element of that name; nullptr when none.
    Nodo* hijo(const QString& nombreCualificado) const;
    // Every element of that name below this node, in document order.
    std::vector<Nodo*> descendientes(const QString& nombreCualificado);
    // The nearest ancestor element of that name; nullptr when none.
    Nodo* ancestro(const QString& nombreCualificado) const;
};

std::unique_ptr<Nodo> elemento(const QString& nombre);
std::unique_ptr<Nodo> texto(const QString& caracteres);

class ErrorXml : public std::runtime_error {
public:
    explicit ErrorXml(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}
};

struct Documento {
    std::unique_ptr<Nodo> raiz; // Tipo::Raiz: the document's top-level nodes
    bool declaracion = false;
    QString version;
    bool independiente = false; // standalone="yes"

    // The document element; throws ErrorXml when there is none.
    Nodo& elementoRaiz() const;
    // The prefix the document element declares for a namespace; `porDefecto` when it declares
    // none ("" for the default namespace).
    QString prefijo(const QString& espacio, const QString& porDefecto) const;
};

// Throws ErrorXml when the bytes are not well-formed XML.
Documento lee(const QByteArray& bytes);
QByteArray escribe(const Documento& documento);

// "w" + "p" -> "w:p"; "" + "p" -> "p".
QString cualificado(const QString& prefijo, const QString& local);

} // namespace arbolxml
