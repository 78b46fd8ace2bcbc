/*
 * Merges an OpenDocument text with the records, touching only content.xml. combinaOdt() parts the
 * text's children into declarations, kept once at the start, and content, which is cloned for each
 * record into a temporary group. Each group gets unique names and the record's values, and after
 * the first one a page break on its opening block, before its nodes move into the text.
 * SaltosDePagina lives across the copies, so a style with the break is made once and shared. The
 * package changes only at the very end, so an exception leaves it as it was.
 */
#include "reports/arbol_xml.h"
#include "reports/mail_merge.h"
#include "reports/paquete_zip.h"
#include "reports/trozos_valor.h"

#include <QHash>

#include <functional>

using arbolxml::Documento;
using arbolxml::Nodo;
using arbolxml::cualificado;
using arbolxml::elemento;

namespace {

const QString kEspacioOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kEspacioText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kEspacioStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kEspacioFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kEspacioTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kEspacioDraw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kContenido = QStringLiteral("content.xml");
const QString kEstiloSalto = QStringLiteral("PumbrelSaltoPagina");

struct Prefijos {
    // Takes the document as modifiable because it may add namespace declarations to the root. Only
    // style and fo can need it: the page-break styles use them even when the template does not.
    explicit Prefijos(Documento& contenido)
        : office(contenido.prefijo(kEspacioOffice, QStringLiteral("office"))),
          text(contenido.prefijo(kEspacioText, QStringLiteral("text"))),
          style(declarado(contenido, kEspacioStyle, QStringLiteral("style"))),
          fo(declarado(contenido, kEspacioFo, QStringLiteral("fo"))),
          table(contenido.prefijo(kEspacioTable, QStringLiteral("table"))),
          draw(contenido.prefijo(kEspacioDraw, QStringLiteral("draw")))
    {
    }
    QString O(const char* local) const { return cualificado(office, QLatin1String(local)); }
    QString T(const char* local) const { return cualificado(text, QLatin1String(local)); }
    QString S(const char* local) const { return cualificado(style, QLatin1String(local)); }

    // The prefix of a namespace the page-break style needs, declared on the root when missing.
    static QString declarado(Documento& contenido, const QString& espacio, const QString& porDefecto)
    {
        Nodo& raiz = contenido.elementoRaiz();
        const QString prefijo = contenido.prefijo(espacio, porDefecto);
        // An empty prefix means the namespace is already the default one, and "xmlns:" with
        // nothing after it would not be a valid name.
        if (!raiz.tieneAtributo(QStringLiteral("xmlns:") + prefijo) && !prefijo.isEmpty())
            raiz.fijaAtributo(QStringLiteral("xmlns:") + prefijo, espacio);
        return prefijo;
    }

    QString office, text, style, fo, table, draw;
};

// Declarations the text body holds once, at its start, whatever the number of copies.
bool esDeclaracion(const Prefijos& p, const Nodo& n)
{
    const QStringList nombres = {p.T("variable-decls"), p.T("sequence-decls"), p.T("user-field-decls"),
                                 p.T("dde-connection-decls"), p.T("alphabetical-index-auto-mark-file"),
                                 p.O("forms"), cualificado(p.table, QStringLiteral("calculation-settings")),
                                 cualificado(p.table, QStringLiteral("content-validations")),
                                 cualificado(p.table, QStringLiteral("label-ranges"))};
    return n.tipo == Nodo::Tipo::Elemento && nombres.contains(n.nombre);
}

// The value as text with the format's own line breaks, tabs and kept spaces (text:s).
void ponValor(const Prefijos& p, Nodo& padre, size_t posicion, const QString& valor)
{
    // The nodes are built in a list first and then inserted one after another from posicion, so
    // they end up in reading order in front of the node that was there. The caller takes that node
    // out afterwards.
    std::vector<std::unique_ptr<Nodo>> nodos;
    for (const TrozoValor& trozo : trozosValor(valor)) {
        if (trozo.tipo == TrozoValor::Tipo::Salto) {
            nodos.push_back(elemento(p.T("line-break")));
            continue;
        }
        if (trozo.tipo == TrozoValor::Tipo::Tabulador) {
            nodos.push_back(elemento(p.T("tab")));
            continue;
        }
        QString texto;
        for (qsizetype i = 0; i < trozo.texto.size(); ++i) {
            texto += trozo.texto[i];
            if (trozo.texto[i] != u' ')
                continue;
            qsizetype mas = 0;
            // OpenDocument collapses a run of spaces into one, so the first stays in the text and
            // the rest are counted. "a" and "b" with four spaces between give the text "a ", a
            // text:s with a count of 3, and the text "b". The inner loop moves i past the counted
            // spaces so that they are not added again.
            while (i + 1 < trozo.texto.size() && trozo.texto[i + 1] == u' ') {
                ++mas;
                ++i;
            }
            if (mas > 0) {
                nodos.push_back(arbolxml::texto(texto));
                texto.clear();
                auto espacios = elemento(p.T("s"));
                espacios->fijaAtributo(p.T("c"), QString::number(mas));
                nodos.push_back(std::move(espacios));
            }
        }
        if (!texto.isEmpty())
            nodos.push_back(arbolxml::texto(texto));
    }
    for (auto& nodo : nodos)
        padre.inserta(posicion++, std::move(nodo));
}

void rellena(const Prefijos& p, Nodo& raiz, const DatosCombinacion& datos, size_t registro)
{
    for (Nodo* campo : raiz.descendientes(p.T("database-display"))) {
        Nodo* padre = campo->padre;
        const QString valor = datos.valor(registro, campo->atributo(p.T("column-name")));
        // The value goes in while the field still marks the position, and only then is the field
        // removed. The value replaces the element whole, so it takes the look of the text around
        // it.
        ponValor(p, *padre, padre->posicion(campo), valor);
        padre->quita(campo);
    }
    for (Nodo* numero : raiz.descendientes(p.T("database-row-number"))) {
        Nodo* padre = numero->padre;
        // Records count from 0 and the number shown from 1, so the first letter shows 1.
        ponValor(p, *padre, padre->posicion(numero), QString::number(registro + 1));
        padre->quita(numero);
    }
    // Choosing the next row belongs to the data source: here every copy has its own row.
    for (const char* control : {"database-next", "database-row-select"})
        for (Nodo* n : raiz.descendientes(p.T(control)))
            n->padre->quita(n);
}

// Names a document must hold once (bookmarks, notes, frames, tables, lists' ids) take the copy's
// number in every copy after the first, and so do the references to them.
void renombra(const Prefijos& p, Nodo& raiz, size_t copia)
{
    if (copia == 0)
        return;
    // The first copy keeps its names and the second takes "_2": a table "Tabla1" becomes
    // "Tabla1_2", then "Tabla1_3". References get the same suffix as their targets, so they stay
    // inside their own copy.
    const QString sufijo = QStringLiteral("_%1").arg(copia + 1);
    const QStringList siempre = {QStringLiteral("xml:id"), p.T("continue-list"), p.T("ref-name"),
                                 cualificado(p.draw, QStringLiteral("name")),
                                 cualificado(p.table, QStringLiteral("name"))};
    // text:name also names variables and sequences, whose declarations stay single at the start of
    // the text. A suffix there would cut them off from their declaration, so only these elements
    // have it changed.
    const QStringList conNombre = {p.T("bookmark"), p.T("bookmark-start"), p.T("bookmark-end"),
                                   p.T("reference-mark"), p.T("reference-mark-start"), p.T("reference-mark-end"),
                                   p.T("section")};
    const std::function<void(Nodo&)> recorre = [&](Nodo& n) {
        if (n.tipo == Nodo::Tipo::Elemento) {
            for (auto& [nombre, valor] : n.atributos)
                if (siempre.contains(nombre) || (nombre == p.T("name") && conNombre.contains(n.nombre)) ||
                    (nombre == p.T("id") && n.nombre == p.T("note")))
                    valor += sufijo;
        }
        for (const auto& h : n.hijos)
            recorre(*h);
    };
    recorre(raiz);
}

// Each copy after the first starts a new page through its first paragraph, heading or table: an
// empty paragraph breaking the page would show as a blank line at the top of every letter.
class SaltosDePagina {
public:
    // The root must already have a body, as its position is used when the styles element is
    // missing. m_automaticos points into the tree, so that element has to stay in place while this
    // object is in use.
    SaltosDePagina(const Prefijos& p, Nodo& raizContenido) : m_p(p)
    {
        m_automaticos = raizContenido.hijo(p.O("automatic-styles"));
        if (!m_automaticos) {
            Nodo* cuerpo = raizContenido.hijo(p.O("body"));
            // The format wants the automatic styles before the body, so the new element goes in
            // just in front of it.
            m_automaticos = raizContenido.inserta(raizContenido.posicion(cuerpo), elemento(p.O("automatic-styles")));
        }
    }

    // The copy's nodes: the first paragraph, heading or table found in them breaks the page; with
    // none, an empty paragraph before them does.
    void saltaAntes(Nodo& texto, Nodo& copia)
    {
        if (Nodo* primero = primeroQueSalta(copia)) {
            const bool tabla = primero->nombre == cualificado(m_p.table, QStringLiteral("table"));
            const QString atributo = tabla ? cualificado(m_p.table, QStringLiteral("style-name")) : m_p.T("style-name");
            // The block's current style is only the starting point: the new one looks the same and
            // adds the break. A block without a style gets one built from nothing, and tables keep
            // the name in an attribute of another namespace.
            primero->fijaAtributo(atributo, estiloQueSalta(primero->atributo(atributo), tabla));
            return;
        }
        // Appended to the text itself, so this has to run before the copy's nodes are moved there.
        texto.anade(elemento(m_p.T("p")))->fijaAtributo(m_p.T("style-name"), estiloQueSalta({}, false));
    }

private:
    Nodo* primeroQueSalta(Nodo& n) const
    {
        // The node is tested before its children, so a table wins over the paragraphs in its
        // cells, while a list or a section is searched for the first block inside it.
        if (n.tipo == Nodo::Tipo::Elemento &&
            (n.nombre == m_p.T("p") || n.nombre == m_p.T("h") || n.nombre == cualificado(m_p.table, QStringLiteral("table"))))
            return &n;
        for (const auto& h : n.hijos)
            if (Nodo* encontrado = primeroQueSalta(*h))
                return encontrado;
        return nullptr;
    }

    Nodo* automatico(const QString& nombre, const QString& familia) const
    {
        // Looks by name and family together, because a paragraph style and a table style may share
        // a name.
        for (const auto& e : m_automaticos->hijos)
            if (e->esElemento(m_p.S("style")) && e->atributo(m_p.S("name")) == nombre &&
                e->atributo(m_p.S("family")) == familia)
                return e.get();
        return nullptr;
    }

    // The node's own look plus the break: a copy of its automatic style (an automatic style cannot
    // be a parent), or a style whose parent is its common one. One per style, made once.
    QString estiloQueSalta(const QString& original, bool tabla)
    {
        const QString familia = tabla ? QStringLiteral("table") : QStringLiteral("paragraph");
        // The family is part of the key for the same reason: "paragraph/P1" and "table/P1" are
        // different styles. The copies of a template usually open with the same block, so from the
        // third copy on the style is normally found here.
        const QString clave = familia + u'/' + original;
        if (const auto hecho = m_hechos.constFind(clave); hecho != m_hechos.cend())
            return *hecho;
        QString nombre;
        // Counts up until the name is free in both families, since the template may already hold
        // names of this form, for instance when it is itself the result of a merge.
        do
            nombre = kEstiloSalto + QString::number(++m_numero);
        while (automatico(nombre, QStringLiteral("paragraph")) || automatico(nombre, QStringLiteral("table")));

        Nodo* estilo = nullptr;
        // A style found among the automatic ones is cloned with all its settings. Any other name
        // is taken for a common style and becomes the parent, so its look is inherited; with no
        // name there is no parent.
        if (const Nodo* propio = original.isEmpty() ? nullptr : automatico(original, familia)) {
            estilo = m_automaticos->anade(propio->copia());
        } else {
            estilo = m_automaticos->anade(elemento(m_p.S("style")));
            estilo->fijaAtributo(m_p.S("family"), familia);
            if (!original.isEmpty())
                estilo->fijaAtributo(m_p.S("parent-style-name"), original);
        }
        // Set after the cloning, since a cloned style still carries the name of its original.
        estilo->fijaAtributo(m_p.S("name"), nombre);
        const QString nombrePropiedades = m_p.S(tabla ? "table-properties" : "paragraph-properties");
        Nodo* propiedades = estilo->hijo(nombrePropiedades);
        // Goes in at the front because these properties come before the text properties within a
        // style. When the element is already there, its other settings stay and only the break is
        // added or replaced.
        if (!propiedades)
            propiedades = estilo->inserta(0, elemento(nombrePropiedades));
        propiedades->fijaAtributo(cualificado(m_p.fo, QStringLiteral("break-before")), QStringLiteral("page"));
        m_hechos.insert(clave, nombre);
        return nombre;
    }

    const Prefijos& m_p;
    Nodo* m_automaticos = nullptr;
    QHash<QString, QString> m_hechos; // family/original style -> the style that breaks
    int m_numero = 0;
};

} // namespace

void combinaOdt(PaqueteZip& paquete, const DatosCombinacion& datos)
{
    Documento contenido = arbolxml::lee(paquete.datos(kContenido));
    const Prefijos p(contenido);
    Nodo& raiz = contenido.elementoRaiz();
    Nodo* cuerpo = raiz.hijo(p.O("body"));
    // A spreadsheet or a presentation has a body too, but no office:text in it, and is turned away
    // here.
    Nodo* texto = cuerpo ? cuerpo->hijo(p.O("text")) : nullptr;
    if (!texto)
        throw arbolxml::ErrorXml(QStringLiteral("content.xml no es un documento de texto"));
    SaltosDePagina saltos(p, raiz);

    std::vector<std::unique_ptr<Nodo>> declaraciones;
    std::vector<std::unique_ptr<Nodo>> contenidoCopia;
    for (auto& nodo : texto->hijos)
        (esDeclaracion(p, *nodo) ? declaraciones : contenidoCopia).push_back(std::move(nodo));
    // The loop above left empty pointers behind, so the list is cleared before the declarations
    // return to the start of the text. With no records, they are all the text holds.
    texto->hijos.clear();
    for (auto& nodo : declaraciones)
        texto->anade(std::move(nodo));

    for (size_t copia = 0; copia < datos.registros.size(); ++copia) {
        // The group's root gives the copy's top nodes a parent, which rellena() needs to replace a
        // field, and limits the renaming to this copy.
        Nodo grupo;
        grupo.tipo = Nodo::Tipo::Raiz;
        for (const auto& nodo : contenidoCopia)
            grupo.anade(nodo->copia());
        renombra(p, grupo, copia);
        rellena(p, grupo, datos, copia);
        // Comes after the filling and before the move into the text: the break goes on the block
        // that opens the finished copy, and the spare paragraph, if one is needed, lands in front
        // of it.
        if (copia > 0)
            saltos.saltaAntes(*texto, grupo);
        for (auto& nodo : grupo.hijos)
            texto->anade(std::move(nodo));
    }
    paquete.pon(kContenido, arbolxml::escribe(contenido));
}
