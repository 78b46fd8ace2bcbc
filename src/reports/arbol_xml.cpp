/*
 * Reads XML bytes into a tree of nodes and writes such a tree back, keeping comments, CDATA
 * sections, processing instructions and the DTD as nodes of their own. Each node owns its children
 * and points back to its parent; inserta() and quita() keep both sides in step, so the tree should
 * be changed through them. Names stay as written, prefix included, and prefijo() with
 * cualificado() builds the names to search for.
 */
#include "reports/arbol_xml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <functional>

namespace arbolxml {

// A missing attribute and an empty one both give an empty string; tieneAtributo() tells them
// apart.
QString Nodo::atributo(const QString& nombreAtributo) const
{
    for (const auto& [nombreActual, valor] : atributos)
        if (nombreActual == nombreAtributo)
            return valor;
    return {};
}

bool Nodo::tieneAtributo(const QString& nombreAtributo) const
{
    return std::any_of(atributos.cbegin(), atributos.cend(),
                       [&](const auto& a) { return a.first == nombreAtributo; });
}

// An existing attribute is changed in place and keeps its position; a new one goes to the end.
void Nodo::fijaAtributo(const QString& nombreAtributo, const QString& valor)
{
    for (auto& a : atributos)
        if (a.first == nombreAtributo) {
            a.second = valor;
            return;
        }
    atributos.append({nombreAtributo, valor});
}

void Nodo::quitaAtributo(const QString& nombreAtributo)
{
    atributos.removeIf([&](const auto& a) { return a.first == nombreAtributo; });
}

// Copies the whole subtree. The parent is not carried over, so the copy belongs to no tree until
// it is inserted, while the copied children get theirs through anade().
std::unique_ptr<Nodo> Nodo::copia() const
{
    auto nuevo = std::make_unique<Nodo>();
    nuevo->tipo = tipo;
    nuevo->nombre = nombre;
    nuevo->texto = texto;
    nuevo->atributos = atributos;
    for (const auto& h : hijos)
        nuevo->anade(h->copia());
    return nuevo;
}

Nodo* Nodo::anade(std::unique_ptr<Nodo> hijo) { return inserta(hijos.size(), std::move(hijo)); }

// Takes ownership of a non-null node; the position runs from 0 to hijos.size(), which appends. The
// returned pointer stays good when the vector grows, since only the owning pointers move.
Nodo* Nodo::inserta(size_t posicionNueva, std::unique_ptr<Nodo> hijo)
{
    hijo->padre = this;
    Nodo* puesto = hijo.get();
    hijos.insert(hijos.begin() + static_cast<std::ptrdiff_t>(posicionNueva), std::move(hijo));
    return puesto;
}

// Looks among direct children by identity, not by content; hijos.size() means not found, and
// quita() relies on that.
size_t Nodo::posicion(const Nodo* hijo) const
{
    const auto it = std::find_if(hijos.cbegin(), hijos.cend(), [hijo](const auto& h) { return h.get() == hijo; });
    return static_cast<size_t>(it - hijos.cbegin());
}

// Hands the child over to the caller with its subtree, or null when it is not a direct child.
// Ignoring the result destroys the subtree.
std::unique_ptr<Nodo> Nodo::quita(const Nodo* hijo)
{
    const size_t i = posicion(hijo);
    if (i >= hijos.size())
        return nullptr;
    std::unique_ptr<Nodo> quitado = std::move(hijos[i]);
    hijos.erase(hijos.begin() + static_cast<std::ptrdiff_t>(i));
    quitado->padre = nullptr;
    return quitado;
}

Nodo* Nodo::hijo(const QString& nombreCualificado) const
{
    for (const auto& h : hijos)
        if (h->esElemento(nombreCualificado))
            return h.get();
    return nullptr;
}

// Gives matches at any depth in document order, each parent before its children, without the
// starting node. A match inside another match is listed too.
std::vector<Nodo*> Nodo::descendientes(const QString& nombreCualificado)
{
    std::vector<Nodo*> encontrados;
    // A std::function because the lambda has to call itself by name.
    const std::function<void(Nodo&)> recorre = [&](Nodo& nodo) {
        for (const auto& h : nodo.hijos) {
            if (h->esElemento(nombreCualificado))
                encontrados.push_back(h.get());
            recorre(*h);
        }
    };
    recorre(*this);
    return encontrados;
}

// The search starts at the parent, so a node is not its own ancestor even when its name matches.
Nodo* Nodo::ancestro(const QString& nombreCualificado) const
{
    for (Nodo* p = padre; p; p = p->padre)
        if (p->esElemento(nombreCualificado))
            return p;
    return nullptr;
}

std::unique_ptr<Nodo> elemento(const QString& nombre)
{
    auto nodo = std::make_unique<Nodo>();
    nodo->nombre = nombre;
    return nodo;
}

std::unique_ptr<Nodo> texto(const QString& caracteres)
{
    auto nodo = std::make_unique<Nodo>();
    nodo->tipo = Nodo::Tipo::Texto;
    nodo->texto = caracteres;
    return nodo;
}

// Comments, instructions or a DTD may stand before the root element, so the first child of element
// kind is taken. Throws when there is none, and so does prefijo(), which calls this.
Nodo& Documento::elementoRaiz() const
{
    for (const auto& h : raiz->hijos)
        if (h->tipo == Nodo::Tipo::Elemento)
            return *h;
    throw ErrorXml(QStringLiteral("el documento no tiene elemento raíz"));
}

// Only declarations on the root element are searched, and the first one with this namespace wins.
// An empty result means it is the default namespace, not that it was not found; porDefecto covers
// that case.
QString Documento::prefijo(const QString& espacio, const QString& porDefecto) const
{
    for (const auto& [nombre, valor] : elementoRaiz().atributos) {
        if (valor != espacio)
            continue;
        if (nombre == QLatin1String("xmlns"))
            return {};
        // The six characters of "xmlns:" are cut off, so "xmlns:w" gives "w".
        if (nombre.startsWith(QLatin1String("xmlns:")))
            return nombre.mid(6);
    }
    return porDefecto;
}

// The variable actual is the element still open: a start tag moves down into the new node, an end
// tag goes back to its parent, and everything else is added as a child of it.
Documento lee(const QByteArray& bytes)
{
    Documento documento;
    documento.raiz = std::make_unique<Nodo>();
    documento.raiz->tipo = Nodo::Tipo::Raiz;
    QXmlStreamReader lector(bytes);
    // Keeps prefixes in the names and the xmlns declarations among the attributes, where prefijo()
    // looks for them and from where they are written back.
    lector.setNamespaceProcessing(false);
    Nodo* actual = documento.raiz.get();
    while (!lector.atEnd()) {
        switch (lector.readNext()) {
        case QXmlStreamReader::StartDocument:
            documento.declaracion = true;
            documento.version = lector.documentVersion().toString();
            documento.independiente = lector.isStandaloneDocument();
            break;
        case QXmlStreamReader::StartElement: {
            auto nodo = elemento(lector.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : lector.attributes())
                nodo->atributos.append({a.qualifiedName().toString(), a.value().toString()});
            actual = actual->anade(std::move(nodo));
            break;
        }
        case QXmlStreamReader::EndElement:
            actual = actual->padre;
            break;
        case QXmlStreamReader::Characters: {
            auto nodo = texto(lector.text().toString());
            // The reader reports CDATA as ordinary characters; the kind is kept so that it is
            // written as CDATA again.
            if (lector.isCDATA())
                nodo->tipo = Nodo::Tipo::CData;
            actual->anade(std::move(nodo));
            break;
        }
        case QXmlStreamReader::Comment: {
            auto nodo = texto(lector.text().toString());
            nodo->tipo = Nodo::Tipo::Comentario;
            actual->anade(std::move(nodo));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            auto nodo = texto(lector.processingInstructionData().toString());
            nodo->tipo = Nodo::Tipo::Instruccion;
            nodo->nombre = lector.processingInstructionTarget().toString();
            actual->anade(std::move(nodo));
            break;
        }
        case QXmlStreamReader::DTD: {
            auto nodo = texto(lector.text().toString());
            nodo->tipo = Nodo::Tipo::Dtd;
            actual->anade(std::move(nodo));
            break;
        }
        // An invalid token also ends up here; atEnd() then stops the loop and the error is thrown
        // below, so no half-read tree is returned.
        default:
            break;
        }
    }
    if (lector.hasError())
        throw ErrorXml(QStringLiteral("línea %1: %2").arg(lector.lineNumber()).arg(lector.errorString()));
    return documento;
}

namespace {

// Characters XML 1.0 cannot carry at all; a value from the database may hold them.
QString sinCaracteresProhibidos(QString s)
{
    // The test goes by UTF-16 unit: a vertical tab is dropped, while tab, line feed and carriage
    // return stay. Surrogates pass, so characters beyond the basic plane are kept whole.
    s.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
    });
    return s;
}

void escribeNodo(QXmlStreamWriter& escritor, const Nodo& nodo)
{
    switch (nodo.tipo) {
    case Nodo::Tipo::Raiz:
        for (const auto& h : nodo.hijos)
            escribeNodo(escritor, *h);
        break;
    case Nodo::Tipo::Elemento:
        // An empty element needs no closing call, hence the same test again before
        // writeEndElement(). In both cases the attributes must be written before any child, while
        // the tag is still open.
        if (nodo.hijos.empty())
            escritor.writeEmptyElement(nodo.nombre);
        else
            escritor.writeStartElement(nodo.nombre);
        for (const auto& [nombre, valor] : nodo.atributos)
            escritor.writeAttribute(nombre, sinCaracteresProhibidos(valor));
        for (const auto& h : nodo.hijos)
            escribeNodo(escritor, *h);
        if (!nodo.hijos.empty())
            escritor.writeEndElement();
        break;
    case Nodo::Tipo::Texto:
        escritor.writeCharacters(sinCaracteresProhibidos(nodo.texto));
        break;
    case Nodo::Tipo::CData:
        escritor.writeCDATA(nodo.texto);
        break;
    case Nodo::Tipo::Comentario:
        escritor.writeComment(nodo.texto);
        break;
    case Nodo::Tipo::Instruccion:
        escritor.writeProcessingInstruction(nodo.nombre, nodo.texto);
        break;
    case Nodo::Tipo::Dtd:
        escritor.writeDTD(nodo.texto);
        break;
    }
}

} // namespace

QByteArray escribe(const Documento& documento)
{
    QByteArray bytes;
    QXmlStreamWriter escritor(&bytes);
    // Added indentation would come back as extra text nodes at the next reading.
    escritor.setAutoFormatting(false);
    if (documento.declaracion) {
        // A declaration without a version is written as 1.0. The standalone mark is written only
        // when it is true.
        const QString version = documento.version.isEmpty() ? QStringLiteral("1.0") : documento.version;
        if (documento.independiente)
            escritor.writeStartDocument(version, true);
        else
            escritor.writeStartDocument(version);
    }
    escribeNodo(escritor, *documento.raiz);
    escritor.writeEndDocument();
    return bytes;
}

// Pairs with prefijo(): "w" and "p" give "w:p", while an empty prefix, the default namespace,
// gives plain "p".
QString cualificado(const QString& prefijo, const QString& local)
{
    return prefijo.isEmpty() ? local : prefijo + QLatin1Char(':') + local;
}

} // namespace arbolxml
