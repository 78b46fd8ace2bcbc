/*
 * Merges a Word template with the records: the body is repeated once per record, and in each copy
 * the merge fields give way to that record's values. combina() reads the document with its header
 * and footer parts, measures the ids they use, makes the header copies and only then builds the
 * body copies, because these point at relationships the header step creates. A body copy is
 * cloned, renumbered, pointed at its headers, filled and appended, in that order. The results go
 * back into the PaqueteZip in memory through pon().
 */
#include "reports/arbol_xml.h"
#include "reports/mail_merge.h"
#include "reports/paquete_zip.h"
#include "reports/trozos_valor.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

#include <optional>

using arbolxml::Documento;
using arbolxml::Nodo;
using arbolxml::cualificado;
using arbolxml::elemento;

namespace {

const QString kEspacioW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kEspacioR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kEspacioWp = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString kEspacioW14 = QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordml");
const QString kTipoDocumento =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
const QString kTipoCabecera = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/header");
const QString kTipoPie = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer");
const QString kTiposContenido = QStringLiteral("[Content_Types].xml");

// The prefixes a part gives the namespaces it uses.
struct Prefijos {
    // Parts may bind the same namespace to different prefixes, so element names are built from the
    // prefixes looked up here; where the main namespace is bound to "w", W("p") gives "w:p".
    explicit Prefijos(const Documento& parte)
        : w(parte.prefijo(kEspacioW, QStringLiteral("w"))), r(parte.prefijo(kEspacioR, QStringLiteral("r"))),
          wp(parte.prefijo(kEspacioWp, QStringLiteral("wp"))), w14(parte.prefijo(kEspacioW14, QStringLiteral("w14")))
    {
    }
    QString W(const char* local) const { return cualificado(w, QLatin1String(local)); }

    QString w, r, wp, w14;
};

// The column a field's instruction merges (" MERGEFIELD  nombre \* MERGEFORMAT ", or the name in
// double quotes); nothing for any other field.
std::optional<QString> campoCombinacion(const QString& instruccion)
{
    const QString texto = instruccion.trimmed();
    const QLatin1String clave("MERGEFIELD");
    if (!texto.startsWith(clave, Qt::CaseInsensitive))
        return std::nullopt;
    const QString resto = texto.mid(clave.size());
    // The keyword must end here: "MERGEFIELDS x" starts with it too but is another word, while
    // MERGEFIELD"x" with no space between is accepted.
    if (!resto.isEmpty() && !resto[0].isSpace() && resto[0] != u'"')
        return std::nullopt;
    const QString nombre = resto.trimmed();
    if (nombre.startsWith(u'"')) {
        // For "Primer apellido" in quotes the closing quote is at 16, so 15 characters are taken
        // from position 1. Without a closing quote the length is -1, which makes mid() take all
        // the rest.
        const qsizetype cierre = nombre.indexOf(u'"', 1);
        return nombre.mid(1, cierre < 0 ? -1 : cierre - 1);
    }
    // An unquoted name ends at the first whitespace, so the switches after it fall away. A field
    // with no name gives an empty string rather than nullopt, and so still counts as a merge
    // field.
    return nombre.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
}

// Joins the text and CDATA found at any depth below the node, in document order; a node without
// any gives an empty string.
QString textoDe(const Nodo& nodo)
{
    QString texto;
    for (const auto& h : nodo.hijos)
        texto += h->tipo == Nodo::Tipo::Texto || h->tipo == Nodo::Tipo::CData ? h->texto : textoDe(*h);
    return texto;
}

// Fills the merge fields of a part, or of copies of the body's content, with one record.
class RellenoWord {
public:
    RellenoWord(const Prefijos& p, const DatosCombinacion& datos, size_t registro)
        : m_p(p), m_datos(datos), m_registro(registro)
    {
    }

    // Simple fields go first, so that what replaces them is already an ordinary run when the
    // paragraphs are searched for fields split over runs.
    void rellena(Nodo& raiz)
    {
        rellenaSimples(raiz);
        for (Nodo* parrafo : raiz.descendientes(m_p.W("p")))
            rellenaComplejos(*parrafo);
    }

private:
    // A run with the value, in the given run properties: texts, breaks and tabs.
    std::unique_ptr<Nodo> racha(const QString& campo, const Nodo* propiedades) const
    {
        auto r = elemento(m_p.W("r"));
        // The properties have to be the first child of a run, so they go in before any text. They
        // are cloned because the original still hangs from the field that is about to be removed.
        if (propiedades)
            r->anade(propiedades->copia());
        for (const TrozoValor& trozo : trozosValor(m_datos.valor(m_registro, campo))) {
            switch (trozo.tipo) {
            case TrozoValor::Tipo::Texto: {
                Nodo* t = r->anade(elemento(m_p.W("t")));
                // Without this attribute Word drops the spaces at the ends of a text, and a value
                // cut at a tab or a break can well begin or end with one.
                t->fijaAtributo(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                t->anade(arbolxml::texto(trozo.texto));
                break;
            }
            case TrozoValor::Tipo::Salto:
                r->anade(elemento(m_p.W("br")));
                break;
            case TrozoValor::Tipo::Tabulador:
                r->anade(elemento(m_p.W("tab")));
                break;
            }
        }
        return r;
    }

    static void reemplaza(Nodo* viejo, std::unique_ptr<Nodo> nuevo)
    {
        // The old node marks the position, so the new one goes in before it and the old one leaves
        // afterwards. quita() hands back the ownership, which is let go here: viejo must not be
        // used after this call.
        Nodo* padre = viejo->padre;
        padre->inserta(padre->posicion(viejo), std::move(nuevo));
        padre->quita(viejo);
    }

    // <w:fldSimple w:instr=" MERGEFIELD x "><w:r>...</w:r></w:fldSimple>; inner ones first, so
    // that replacing an outer field never touches a node already let go.
    void rellenaSimples(Nodo& raiz) const
    {
        std::vector<Nodo*> campos = raiz.descendientes(m_p.W("fldSimple"));
        for (auto it = campos.rbegin(); it != campos.rend(); ++it) {
            Nodo* campo = *it;
            const std::optional<QString> nombre = campoCombinacion(campo->atributo(m_p.W("instr")));
            if (!nombre)
                continue;
            const std::vector<Nodo*> rachas = campo->descendientes(m_p.W("r"));
            // The value takes the look of the first run shown inside the field. This is read
            // before the field is replaced, since the properties live inside it.
            const Nodo* propiedades = rachas.empty() ? nullptr : rachas.front()->hijo(m_p.W("rPr"));
            reemplaza(campo, racha(*nombre, propiedades));
        }
    }

    // A field split over runs: begin, instruction texts (in as many runs as the editor left),
    // separate, the shown result, end. Only fields of the paragraph's own level are merged; a
    // merge field inside another field's instruction belongs to that field.
    void rellenaComplejos(Nodo& parrafo) const
    {
        // Paragraphs can be nested, as in a text box anchored to a run. The inner runs are left
        // out here because rellena() visits the inner paragraph by itself, and mixing both levels
        // would pair the begin of one with the end of another.
        std::vector<Nodo*> rachas;
        for (Nodo* r : parrafo.descendientes(m_p.W("r")))
            if (r->ancestro(m_p.W("p")) == &parrafo)
                rachas.push_back(r);

        // A field that has begun and not yet ended. The open ones form a stack with the innermost
        // last; inicio is an index into rachas.
        struct Abierto {
            size_t inicio;
            const Nodo* propiedadesInicio;
            QString instruccion;
            bool separado = false;
            const Nodo* propiedadesResultado = nullptr; // the look of the shown result's first run
            bool conResultado = false;
        };
        // A merge to carry out once the scan is over: the runs from inicio to fin, both included,
        // give way to one run with the value of campo.
        struct Cambio {
            size_t inicio, fin;
            QString campo;
            const Nodo* propiedades;
        };
        std::vector<Abierto> abiertos;
        std::vector<Cambio> cambios;
        // With runs 0 "Estimado ", 1 begin, 2 " MERGEFIELD nom", 3 "bre ", 4 separate, 5 the shown
        // name and 6 end, the instruction adds up to " MERGEFIELD nombre ", and the change
        // recorded is 1 to 6, column "nombre", with the look of run 5. Run 0 stays as it is.
        for (size_t i = 0; i < rachas.size(); ++i) {
            const Nodo* propiedades = rachas[i]->hijo(m_p.W("rPr"));
            for (const auto& hijo : rachas[i]->hijos) {
                if (hijo->esElemento(m_p.W("fldChar"))) {
                    const QString tipo = hijo->atributo(m_p.W("fldCharType"));
                    if (tipo == QLatin1String("begin")) {
                        abiertos.push_back({i, propiedades, {}});
                    } else if (tipo == QLatin1String("separate") && !abiertos.empty()) {
                        // From here on the field's runs are its shown result, so later instruction
                        // text is no longer added to it.
                        abiertos.back().separado = true;
                    } else if (tipo == QLatin1String("end") && !abiertos.empty()) {
                        const Abierto campo = abiertos.back();
                        abiertos.pop_back();
                        // An empty stack means the field that just ended was an outermost one. A
                        // MERGEFIELD inside an IF ends while the IF is still open, so it is not
                        // recorded, and the IF itself gives no column name and is left alone.
                        if (abiertos.empty())
                            if (const std::optional<QString> nombre = campoCombinacion(campo.instruccion))
                                cambios.push_back({campo.inicio, i, *nombre,
                                                   campo.conResultado ? campo.propiedadesResultado
                                                                      : campo.propiedadesInicio});
                    }
                } else if (hijo->esElemento(m_p.W("instrText")) && !abiertos.empty() && !abiertos.back().separado) {
                    // The text goes to the innermost open field, so a nested field's instruction
                    // never leaks into that of the field around it.
                    abiertos.back().instruccion += textoDe(*hijo);
                } else if (hijo->esElemento(m_p.W("t")) && abiertos.size() == 1 && abiertos.back().separado &&
                           !abiertos.back().conResultado) {
                    // Marks the result as seen even when its run has no properties; otherwise a
                    // later run with another look would be taken for the first.
                    abiertos.back().conResultado = true;
                    abiertos.back().propiedadesResultado = propiedades;
                }
            }
        }
        // The changes wait until the scan has finished, because taking runs out during it would
        // destroy the children being walked.
        for (auto it = cambios.rbegin(); it != cambios.rend(); ++it) {
            Nodo* primera = rachas[it->inicio];
            // The new run goes in front of the field's first run while that run still marks the
            // place. The loop below then takes out markers, instruction and old result together,
            // each from its own parent, since the runs need not be siblings.
            primera->padre->inserta(primera->padre->posicion(primera), racha(it->campo, it->propiedades));
            for (size_t i = it->inicio; i <= it->fin; ++i)
                rachas[i]->padre->quita(rachas[i]);
        }
    }

    const Prefijos& m_p;
    const DatosCombinacion& m_datos;
    size_t m_registro;
};

// The highest whole number an attribute takes anywhere below a node.
int mayorValor(Nodo& raiz, const std::function<bool(const Nodo&)>& cuenta, const QString& atributo)
{
    // Starting at 0 means that a part with no such ids still gives a usable step of 1 to
    // Renumeracion. Values that are not whole numbers are passed over.
    int mayor = 0;
    const std::function<void(const Nodo&)> recorre = [&](const Nodo& n) {
        if (n.tipo == Nodo::Tipo::Elemento && cuenta(n)) {
            bool ok = false;
            const int valor = n.atributo(atributo).toInt(&ok);
            if (ok)
                mayor = std::max(mayor, valor);
        }
        for (const auto& h : n.hijos)
            recorre(*h);
    };
    recorre(raiz);
    return mayor;
}

// The name without its prefix: both "w:bookmarkStart" and "bookmarkStart" give "bookmarkStart".
QString local(const QString& nombre) { return nombre.section(u':', -1); }

// The ids a document must hold once: bookmarks, revisions and content controls (w:id, but not
// those that point into the comments or notes parts), drawings (wp:docPr id). A copy's ids are
// moved past every id of the template; the optional paragraph ids are dropped.
class Renumeracion {
public:
    // The step is one more than the highest id in the document and its headers and footers
    // together. If that id is 41 the step is 42: the ids 0 to 41 become 42 to 83 in copy 1 and 84
    // to 125 in copy 2, so the ranges do not meet. Drawings are counted apart with their own step.
    Renumeracion(const Prefijos& p, const std::vector<Nodo*>& partes) : m_p(p)
    {
        for (Nodo* parte : partes) {
            m_pasoId = std::max(m_pasoId, mayorValor(*parte, [this](const Nodo& n) { return cuentaId(n); }, m_p.W("id")) + 1);
            m_pasoDibujo = std::max(
                m_pasoDibujo, mayorValor(*parte, [this](const Nodo& n) { return esDibujo(n); }, QStringLiteral("id")) + 1);
        }
    }

    void aplica(Nodo& raiz, int copia) const
    {
        // The first copy keeps the template's ids, which is why the other copies have to move out
        // of their range.
        if (copia == 0)
            return;
        const std::function<void(Nodo&)> recorre = [&](Nodo& n) {
            if (n.tipo == Nodo::Tipo::Elemento) {
                // Both ends of a bookmark carry the same id and move by the same amount, so they
                // still match each other within the copy.
                if (cuentaId(n))
                    desplaza(n, m_p.W("id"), copia * m_pasoId);
                if (esDibujo(n))
                    desplaza(n, QStringLiteral("id"), copia * m_pasoDibujo);
                n.quitaAtributo(cualificado(m_p.w14, QStringLiteral("paraId")));
                n.quitaAtributo(cualificado(m_p.w14, QStringLiteral("textId")));
            }
            for (const auto& h : n.hijos)
                recorre(*h);
        };
        recorre(raiz);
    }

private:
    bool cuentaId(const Nodo& n) const
    {
        static const QStringList ajenos = {QStringLiteral("commentRangeStart"), QStringLiteral("commentRangeEnd"),
                                           QStringLiteral("commentReference"), QStringLiteral("footnoteReference"),
                                           QStringLiteral("endnoteReference")};
        return n.tieneAtributo(m_p.W("id")) && !ajenos.contains(local(n.nombre));
    }
    bool esDibujo(const Nodo& n) const { return n.nombre == cualificado(m_p.wp, QStringLiteral("docPr")); }

    static void desplaza(Nodo& n, const QString& atributo, int desplazamiento)
    {
        bool ok = false;
        const int valor = n.atributo(atributo).toInt(&ok);
        // An id that is not a number stays as it is, just as mayorValor() left it out of the step.
        if (ok)
            n.fijaAtributo(atributo, QString::number(valor + desplazamiento));
    }

    const Prefijos& m_p;
    int m_pasoId = 1;
    int m_pasoDibujo = 1;
};

// The first paragraph or table of a copy, looking inside content controls and custom XML.
Nodo* primerBloque(const Prefijos& p, Nodo& n)
{
    // The node itself is tested before its children, so a table is found before the paragraphs in
    // its cells. saltaAntes() relies on this to tell a copy that starts with a table from one that
    // starts with text.
    if (n.esElemento(p.W("p")) || n.esElemento(p.W("tbl")))
        return &n;
    for (const auto& h : n.hijos)
        if (Nodo* encontrado = primerBloque(p, *h))
            return encontrado;
    return nullptr;
}

// A copy that has no section of its own starts a new page through its first paragraph; an empty
// paragraph breaking the page would show as a blank line at the top of every letter. Only a copy
// that starts with a table, which cannot carry the break, gets such a paragraph before it.
void saltaAntes(const Prefijos& p, Nodo& cuerpo, Nodo& copia)
{
    Nodo* primero = primerBloque(p, copia);
    if (!primero || !primero->esElemento(p.W("p"))) {
        // The paragraph is appended to the body itself, so this has to run before the copy's own
        // nodes are moved there; otherwise the break would land after them. It also serves a copy
        // with no paragraph or table at all.
        Nodo* salto = cuerpo.anade(elemento(p.W("p")))->anade(elemento(p.W("r")))->anade(elemento(p.W("br")));
        salto->fijaAtributo(p.W("type"), QStringLiteral("page"));
        return;
    }
    Nodo* propiedades = primero->hijo(p.W("pPr"));
    if (!propiedades)
        propiedades = primero->inserta(0, elemento(p.W("pPr")));
    if (Nodo* salto = propiedades->hijo(p.W("pageBreakBefore"))) {
        // The setting may be there but turned off through its val attribute; without the attribute
        // it counts as on.
        salto->quitaAtributo(p.W("val"));
        return;
    }
    // Its place in the paragraph's properties: after the style and the two "keep" settings.
    size_t posicion = 0;
    // Word expects these children in a fixed order. With pStyle, keepNext and jc the loop stops at
    // position 2, and the break goes between keepNext and jc; text between the elements is stepped
    // over.
    while (posicion < propiedades->hijos.size() &&
           (propiedades->hijos[posicion]->tipo != Nodo::Tipo::Elemento ||
            QStringList{p.W("pStyle"), p.W("keepNext"), p.W("keepLines")}.contains(propiedades->hijos[posicion]->nombre)))
        ++posicion;
    propiedades->inserta(posicion, elemento(p.W("pageBreakBefore")));
}

// Turns a relationship's target into an entry name. "/word/header1.xml" counts from the package's
// root and only loses its slash, as zip names have none; "header1.xml" seen from "word/" gives
// "word/header1.xml", and "../x.xml" gives "x.xml".
QString resuelve(const QString& carpeta, const QString& destino)
{
    if (destino.startsWith(u'/'))
        return destino.mid(1);
    return QDir::cleanPath(carpeta + destino);
}

// The folder keeps its final slash, so a name can be appended directly; a part at the root gives
// an empty string.
QString carpetaDe(const QString& parte)
{
    const qsizetype barra = parte.lastIndexOf(u'/');
    return barra < 0 ? QString() : parte.left(barra + 1);
}

// The relationships of "word/document.xml" are kept in "word/_rels/document.xml.rels".
QString relacionesDe(const QString& parte)
{
    return carpetaDe(parte) + QStringLiteral("_rels/") + parte.mid(carpetaDe(parte).size()) + QStringLiteral(".rels");
}

QString parteDocumento(const PaqueteZip& paquete)
{
    // The package's own relationships say which part is the main document. The usual name serves
    // when they are absent or do not name one.
    const QString rels = QStringLiteral("_rels/.rels");
    if (paquete.contiene(rels)) {
        const Documento relaciones = arbolxml::lee(paquete.datos(rels));
        for (const auto& r : relaciones.elementoRaiz().hijos)
            if (r->tipo == Nodo::Tipo::Elemento && r->atributo(QStringLiteral("Type")) == kTipoDocumento)
                return resuelve({}, r->atributo(QStringLiteral("Target")));
    }
    return QStringLiteral("word/document.xml");
}

// A header or footer of the document: each copy of the body gets its own, filled with its record.
struct ParteCabecera {
    QString id;
    QString parte;
    // Indexed by copy number, with one id per record once copiaCabecera() has dealt with the part.
    std::vector<QString> idsPorCopia; // the relationship id each copy's sections point at
};

// Holds the trees and the header list of one merge. combina() appends to m_cabeceras and alters
// the trees as it goes, so an object serves a single run.
class CombinacionDocx {
public:
    CombinacionDocx(PaqueteZip& paquete, const DatosCombinacion& datos) : m_paquete(paquete), m_datos(datos) {}

    void combina()
    {
        const QString parteDoc = parteDocumento(m_paquete);
        m_documento = arbolxml::lee(m_paquete.datos(parteDoc));
        const Prefijos p(m_documento);
        Nodo* cuerpo = m_documento.elementoRaiz().hijo(p.W("body"));
        // Checked before anything is put back, so a document without a body leaves the package
        // untouched.
        if (!cuerpo)
            throw arbolxml::ErrorXml(QStringLiteral("%1 no tiene cuerpo").arg(parteDoc));

        const QString relsDoc = relacionesDe(parteDoc);
        std::vector<Documento> cabeceras;
        if (m_paquete.contiene(relsDoc)) {
            m_relaciones = arbolxml::lee(m_paquete.datos(relsDoc));
            for (const auto& r : m_relaciones.elementoRaiz().hijos) {
                const QString tipo = r->atributo(QStringLiteral("Type"));
                if (r->tipo != Nodo::Tipo::Elemento || (tipo != kTipoCabecera && tipo != kTipoPie) ||
                    r->atributo(QStringLiteral("TargetMode")) == QLatin1String("External"))
                    continue;
                const QString parte = resuelve(carpetaDe(parteDoc), r->atributo(QStringLiteral("Target")));
                // A header that is linked from outside or absent from the package is not listed,
                // so apuntaCabeceras() leaves the references to it with their original id.
                if (!m_paquete.contiene(parte))
                    continue;
                // m_cabeceras and cabeceras grow together: the same index means the same part in
                // both, and the call to copiaCabecera() below depends on it.
                m_cabeceras.push_back({r->atributo(QStringLiteral("Id")), parte, {}});
                cabeceras.push_back(arbolxml::lee(m_paquete.datos(parte)));
            }
        }

        std::vector<Nodo*> partes{&m_documento.elementoRaiz()};
        for (Documento& c : cabeceras)
            partes.push_back(&c.elementoRaiz());
        // Measured on the template's own trees, before any copy exists, so that one step holds for
        // the document and its headers alike.
        const Renumeracion renumeracion(p, partes);

        for (size_t i = 0; i < m_cabeceras.size(); ++i)
            copiaCabecera(i, cabeceras[i], renumeracion);
        if (!m_cabeceras.empty()) {
            // By now m_relaciones holds the relationships of all the header copies, so it is
            // written once after the loop. The content types are written only when a copy was
            // named in them.
            m_paquete.pon(relsDoc, arbolxml::escribe(m_relaciones));
            if (m_tiposCambiados)
                m_paquete.pon(kTiposContenido, arbolxml::escribe(m_tipos));
        }

        // The body's content, without its last section's properties.
        std::unique_ptr<Nodo> seccionFinal;
        if (!cuerpo->hijos.empty()) {
            Nodo* ultimo = nullptr;
            // Searches from the end for the last element, because white space may follow the
            // section's properties. They are taken out of the body here and cloned for each copy
            // below.
            for (auto it = cuerpo->hijos.rbegin(); it != cuerpo->hijos.rend() && !ultimo; ++it)
                if ((*it)->tipo == Nodo::Tipo::Elemento)
                    ultimo = it->get();
            if (ultimo && ultimo->esElemento(p.W("sectPr")))
                seccionFinal = cuerpo->quita(ultimo);
        }
        // The template's nodes stay in contenido as the pattern to clone from, while the body, now
        // empty, collects the finished copies.
        std::vector<std::unique_ptr<Nodo>> contenido = std::move(cuerpo->hijos);
        cuerpo->hijos.clear();

        const size_t copias = m_datos.registros.size();
        for (size_t copia = 0; copia < copias; ++copia) {
            // A root of its own gives the copy's top nodes a parent, which replacing and removing
            // nodes needs, and keeps the work on this copy away from those already in the body.
            Nodo grupo;
            grupo.tipo = Nodo::Tipo::Raiz;
            for (const auto& nodo : contenido)
                grupo.anade(nodo->copia());
            renumeracion.aplica(grupo, static_cast<int>(copia));
            apuntaCabeceras(p, grupo, copia);
            RellenoWord(p, m_datos, copia).rellena(grupo);
            // With a final section the section change already starts the page, so the break is
            // only needed when the template has none.
            if (copia > 0 && !seccionFinal)
                saltaAntes(p, *cuerpo, grupo);
            for (auto& nodo : grupo.hijos)
                cuerpo->anade(std::move(nodo));
            const bool ultima = copia + 1 == copias;
            if (seccionFinal) {
                // Each copy ends its own section, which starts on a new page with its own headers.
                auto seccion = seccionFinal->copia();
                // Without a type a section starts on the next page. A "continuous" taken from the
                // template would let one letter begin below the end of the one before.
                if (Nodo* tipo = seccion->hijo(p.W("type")))
                    seccion->quita(tipo);
                apuntaCabeceras(p, *seccion, copia);
                if (ultima) {
                    cuerpo->anade(std::move(seccion));
                } else {
                    // Only the last section's properties stand directly in the body; earlier ones
                    // belong in the properties of the paragraph that closes the section. With
                    // three records, copies 0 and 1 get such a paragraph and copy 2 gets the plain
                    // element.
                    Nodo* parrafo = cuerpo->anade(elemento(p.W("p")));
                    parrafo->anade(elemento(p.W("pPr")))->anade(std::move(seccion));
                }
            }
        }
        m_paquete.pon(parteDoc, arbolxml::escribe(m_documento));
    }

private:
    // Copy 0 keeps the part and fills it; every other copy gets a new part, its relationship,
    // its content type and its own relationships (pictures), filled with its record. A part with
    // no merge field is the same for every record: all copies share it as it is.
    void copiaCabecera(size_t indice, const Documento& original, const Renumeracion& renumeracion)
    {
        ParteCabecera& cabecera = m_cabeceras[indice];
        const Prefijos p(original);
        const size_t copias = m_datos.registros.size();
        if (!tieneCampos(p, *original.raiz)) {
            // Every copy points at the original relationship, so no new parts are made however
            // many records there are.
            cabecera.idsPorCopia.assign(copias, cabecera.id);
            return;
        }
        for (size_t copia = 0; copia < copias; ++copia) {
            // Each copy starts from the parsed original and not from the package, whose entry copy
            // 0 overwrites with its filled text. The XML declaration's settings are carried over
            // so that the copies are written like the original.
            Documento parte;
            parte.declaracion = original.declaracion;
            parte.version = original.version;
            parte.independiente = original.independiente;
            parte.raiz = original.raiz->copia();
            renumeracion.aplica(*parte.raiz, static_cast<int>(copia));
            RellenoWord(p, m_datos, copia).rellena(*parte.raiz);
            if (copia == 0) {
                cabecera.idsPorCopia.push_back(cabecera.id);
                m_paquete.pon(cabecera.parte, arbolxml::escribe(parte));
                continue;
            }
            const QString nueva = nombreLibre(cabecera.parte, copia);
            // Relationship ids must be unique within the file: "rId7" becomes "rId7_c2" for the
            // second record.
            const QString id = cabecera.id + QStringLiteral("_c%1").arg(copia + 1);
            cabecera.idsPorCopia.push_back(id);
            m_paquete.pon(nueva, arbolxml::escribe(parte));
            if (m_paquete.contiene(relacionesDe(cabecera.parte)))
                m_paquete.pon(relacionesDe(nueva), m_paquete.datos(relacionesDe(cabecera.parte)));
            anadeRelacion(cabecera.id, id, nueva);
            anadeTipo(cabecera.parte, nueva);
        }
    }

    // Whether a part holds a merge field, simple or split over runs.
    static bool tieneCampos(const Prefijos& p, Nodo& raiz)
    {
        for (const Nodo* campo : raiz.descendientes(p.W("fldSimple")))
            if (campoCombinacion(campo->atributo(p.W("instr"))))
                return true;
        // An editor may split even the keyword over runs, "MERGE" and "FIELD", so the texts are
        // joined before the search. This is broader than campoCombinacion(): a nested merge field
        // counts too, and then the part is copied although that field is not filled.
        QString instrucciones;
        for (const Nodo* instruccion : raiz.descendientes(p.W("instrText")))
            instrucciones += textoDe(*instruccion);
        return instrucciones.contains(QLatin1String("MERGEFIELD"), Qt::CaseInsensitive);
    }

    QString nombreLibre(const QString& parte, size_t copia) const
    {
        const QFileInfo info(parte);
        const QString carpeta = carpetaDe(parte);
        // For the second record "word/header1.xml" gives "word/header1_2.xml". If that name is
        // taken the suffix is added again, "word/header1_2_2.xml", until a free one turns up.
        QString nombre = carpeta + info.completeBaseName() + QStringLiteral("_%1.").arg(copia + 1) + info.suffix();
        while (m_paquete.contiene(nombre))
            nombre = carpeta + QFileInfo(nombre).completeBaseName() + QStringLiteral("_%1.").arg(copia + 1) + info.suffix();
        return nombre;
    }

    void anadeRelacion(const QString& idOriginal, const QString& id, const QString& parte)
    {
        Nodo& raiz = m_relaciones.elementoRaiz();
        for (const auto& r : raiz.hijos)
            if (r->tipo == Nodo::Tipo::Elemento && r->atributo(QStringLiteral("Id")) == idOriginal) {
                // Cloning the relationship keeps its type; only the id and the target change.
                auto nueva = r->copia();
                nueva->fijaAtributo(QStringLiteral("Id"), id);
                QString destino = r->atributo(QStringLiteral("Target"));
                const qsizetype barra = destino.lastIndexOf(u'/');
                // The target keeps the folder as the template wrote it, relative or from the root,
                // and only the file name changes: "header1.xml" becomes "header1_2.xml", and
                // "/word/header1.xml" becomes "/word/header1_2.xml".
                destino = destino.left(barra + 1) + parte.mid(carpetaDe(parte).size());
                nueva->fijaAtributo(QStringLiteral("Target"), destino);
                raiz.anade(std::move(nueva));
                // Appending may move the list that the loop is walking, so the method leaves at
                // once.
                return;
            }
    }

    // A part named in the content types by itself (an Override) needs its copies named too.
    void anadeTipo(const QString& original, const QString& nueva)
    {
        // Read on the first copy that needs it and kept, so that later calls add to the same tree
        // instead of starting again from the package.
        if (!m_tiposLeidos) {
            m_tipos = arbolxml::lee(m_paquete.datos(kTiposContenido));
            m_tiposLeidos = true;
        }
        Nodo& raiz = m_tipos.elementoRaiz();
        // Content types name a part from the package's root with a leading slash, which entry
        // names lack. A part covered only by its extension's default has no element here, and then
        // nothing is added.
        const QString nombreOriginal = QLatin1Char('/') + original;
        for (const auto& t : raiz.hijos)
            if (t->tipo == Nodo::Tipo::Elemento && t->atributo(QStringLiteral("PartName")) == nombreOriginal) {
                auto copia = t->copia();
                copia->fijaAtributo(QStringLiteral("PartName"), QLatin1Char('/') + nueva);
                raiz.anade(std::move(copia));
                m_tiposCambiados = true;
                return;
            }
    }

    void apuntaCabeceras(const Prefijos& p, Nodo& raiz, size_t copia) const
    {
        const QString atributo = cualificado(p.r, QStringLiteral("id"));
        const std::function<void(Nodo&)> recorre = [&](Nodo& n) {
            if (n.esElemento(p.W("headerReference")) || n.esElemento(p.W("footerReference")))
                for (const ParteCabecera& c : m_cabeceras)
                    if (n.atributo(atributo) == c.id) {
                        // Needs copiaCabecera() to have run for every header: at() throws if the
                        // copy has no id yet.
                        n.fijaAtributo(atributo, c.idsPorCopia.at(copia));
                        // The reference now holds a new id, so it is not compared with the headers
                        // left in the list.
                        break;
                    }
            for (const auto& h : n.hijos)
                recorre(*h);
        };
        recorre(raiz);
    }

    PaqueteZip& m_paquete;
    const DatosCombinacion& m_datos;
    Documento m_documento;
    Documento m_relaciones;
    Documento m_tipos;
    bool m_tiposLeidos = false;
    bool m_tiposCambiados = false;
    std::vector<ParteCabecera> m_cabeceras;
};

} // namespace

void combinaDocx(PaqueteZip& paquete, const DatosCombinacion& datos) { CombinacionDocx(paquete, datos).combina(); }
