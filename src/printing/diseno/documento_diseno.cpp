/*
 * Holds the report template being designed and makes undoable changes to it, keeping template,
 * selection and current band together in one EstadoDiseno. The template edits go through edita,
 * which lets a callback change a copy of the state, drops the result if the template came out
 * equal, and otherwise pushes a CambioDiseno on m_historial. Pushing runs the command, which hands
 * the new state to aplica; undo hands back the old one the same way, and aplica emits the signals.
 * Selecting changes the state directly and leaves no undo step. The free functions at the end give
 * display names and lists of the band and component kinds.
 */
#include "printing/diseno/documento_diseno.h"

#include "printing/expression.h"

#include <QUndoCommand>

#include <algorithm>
#include <cmath>

namespace printing::diseno {

// One edit: the state before and after it, whole. Moves made with the keys one after another on
// the same components are one step.
class CambioDiseno : public QUndoCommand {
public:
    // `fusion` becomes the command's id: -1 keeps it a step of its own, while equal ids let the
    // undo stack offer the newer command to mergeWith.
    CambioDiseno(DocumentoDiseno& documento, const QString& texto, EstadoDiseno antes, EstadoDiseno despues, int fusion)
        : QUndoCommand(texto), m_documento(documento), m_antes(std::move(antes)), m_despues(std::move(despues)),
          m_fusion(fusion)
    {
    }

    // Both directions replace the whole state, selection included, so the component indices in the
    // selection match the template they come back with.
    void undo() override { m_documento.aplica(m_antes); }
    void redo() override { m_documento.aplica(m_despues); }
    int id() const override { return m_fusion; }

    // The undo stack calls this on the older command only when both ids are equal. Keeping m_antes
    // and taking the newer m_despues joins the steps: moves from x 10 to 11 and from 11 to 12
    // become one step that undoes from 12 to 10.
    bool mergeWith(const QUndoCommand* otro) override
    {
        // The cast relies on the id: kFusionTeclas must not be used by another command class in
        // this stack.
        const auto* siguiente = static_cast<const CambioDiseno*>(otro);
        // Selecting leaves no command behind, so a selection changed between two key moves shows
        // only here, as a mismatch between the end of one and the start of the next.
        if (siguiente->m_antes.seleccion != m_despues.seleccion)
            return false;
        m_despues = siguiente->m_despues;
        return true;
    }

private:
    DocumentoDiseno& m_documento;
    EstadoDiseno m_antes;
    EstadoDiseno m_despues;
    int m_fusion;
};

namespace {

// Id shared by the moves made with the keys; the other edits pass or default to an id that should
// stay different from this one if they are not to merge.
constexpr int kFusionTeclas = 1;
constexpr double kTamanoMinimo = 1;       // mm, of every component but lines
constexpr double kDesplazamientoPegado = 2; // mm, of copies pasted into the band they came from

// Band and component names are compared without case throughout, so "Detalle1" and "detalle1"
// count as the same name.
bool mismoNombre(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Stem of the generated names, without accents or spaces, unlike the display names of
// nombreTipoBanda.
QString prefijoBanda(BandKind tipo)
{
    switch (tipo) {
    case BandKind::Title: return QStringLiteral("Titulo");
    case BandKind::PageHeader: return QStringLiteral("CabeceraPagina");
    case BandKind::ColumnHeader: return QStringLiteral("CabeceraColumnas");
    case BandKind::GroupHeader: return QStringLiteral("CabeceraGrupo");
    case BandKind::Detail: return QStringLiteral("Detalle");
    case BandKind::SubDetailHeader: return QStringLiteral("CabeceraSubdetalle");
    case BandKind::SubDetail: return QStringLiteral("Subdetalle");
    case BandKind::SubDetailFooter: return QStringLiteral("PieSubdetalle");
    case BandKind::GroupFooter: return QStringLiteral("PieGrupo");
    case BandKind::Summary: return QStringLiteral("Resumen");
    case BandKind::PageFooter: return QStringLiteral("PiePagina");
    case BandKind::Child: return QStringLiteral("Hija");
    }
    // Reached only by a value outside the cases above. With no default label, a compiler can warn
    // when a new kind lacks its case.
    return QStringLiteral("Banda");
}

QString prefijoComponente(ComponentKind tipo)
{
    switch (tipo) {
    case ComponentKind::Label: return QStringLiteral("Etiqueta");
    case ComponentKind::DataField: return QStringLiteral("Campo");
    case ComponentKind::Expression: return QStringLiteral("Expresion");
    case ComponentKind::SystemData: return QStringLiteral("Sistema");
    case ComponentKind::Image: return QStringLiteral("Imagen");
    case ComponentKind::Line: return QStringLiteral("Linea");
    case ComponentKind::Shape: return QStringLiteral("Figura");
    case ComponentKind::Memo: return QStringLiteral("Memo");
    }
    return QStringLiteral("Componente");
}

// The order of the bands on the page; a child band goes right after its owner.
int rango(BandKind tipo)
{
    switch (tipo) {
    case BandKind::PageHeader: return 0;
    case BandKind::Title: return 1;
    case BandKind::ColumnHeader: return 2;
    case BandKind::GroupHeader: return 3;
    case BandKind::Detail: return 4;
    case BandKind::SubDetailHeader: return 5;
    case BandKind::SubDetail: return 6;
    case BandKind::SubDetailFooter: return 7;
    case BandKind::GroupFooter: return 8;
    case BandKind::Summary: return 9;
    case BandKind::PageFooter: return 10;
    case BandKind::Child: break;
    }
    return -1;
}

// Index of the first band with that name, or -1. The index holds only until bands are inserted or
// removed.
int indiceBanda(const ReportTemplate& plantilla, const QString& nombre)
{
    for (size_t i = 0; i < plantilla.bands.size(); ++i)
        if (mismoNombre(plantilla.bands[i].name, nombre))
            return static_cast<int>(i);
    return -1;
}

// Looks through every band, because component names are unique in the whole template and not just
// within a band.
bool existeComponente(const ReportTemplate& plantilla, const QString& nombre)
{
    for (const Band& banda : plantilla.bands)
        for (const Component& c : banda.components)
            if (mismoNombre(c.name, nombre))
                return true;
    return false;
}

// Tries 1, 2, 3... and takes the first free number, so gaps are filled: with Detalle1 and Detalle3
// present the result is Detalle2. It ends because a template has a finite number of names.
template <typename Existe>
QString nombreLibre(const QString& prefijo, Existe existe)
{
    for (int n = 1;; ++n) {
        const QString nombre = prefijo + QString::number(n);
        if (!existe(nombre))
            return nombre;
    }
}

QString bandaLibre(const ReportTemplate& plantilla, BandKind tipo)
{
    return nombreLibre(prefijoBanda(tipo), [&](const QString& n) { return indiceBanda(plantilla, n) >= 0; });
}

QString componenteLibre(const ReportTemplate& plantilla, ComponentKind tipo)
{
    return nombreLibre(prefijoComponente(tipo), [&](const QString& n) { return existeComponente(plantilla, n); });
}

// Chooses the owner a new band starts with, or an empty name if there is no candidate or the kind
// gets none. A child band hangs from the current band, so this must run before the edit changes
// e.banda.
QString propietarioInicial(const EstadoDiseno& e, BandKind tipo)
{
    const std::vector<Band>& bandas = e.plantilla.bands;
    // Searches from the end, so among several bands of a kind the last one, the innermost for
    // group headers, wins.
    auto ultimaDe = [&](BandKind buscado, auto acepta) -> QString {
        for (auto it = bandas.rbegin(); it != bandas.rend(); ++it)
            if (it->kind == buscado && acepta(*it))
                return it->name;
        return {};
    };
    auto cualquiera = [](const Band&) { return true; };
    switch (tipo) {
    case BandKind::GroupFooter: {
        // With two group headers and no footers, the first footer added belongs to the second
        // header and the next one to the first. Once all have a footer, the last header is used
        // again.
        const QString sinPie = ultimaDe(BandKind::GroupHeader, [&](const Band& cabecera) {
            return std::none_of(bandas.begin(), bandas.end(), [&](const Band& b) {
                return b.kind == BandKind::GroupFooter && mismoNombre(b.owner, cabecera.name);
            });
        });
        return sinPie.isEmpty() ? ultimaDe(BandKind::GroupHeader, cualquiera) : sinPie;
    }
    case BandKind::SubDetailHeader:
    case BandKind::SubDetailFooter:
        return ultimaDe(BandKind::SubDetail, cualquiera);
    case BandKind::Child:
        return e.banda >= 0 && e.banda < static_cast<int>(bandas.size()) ? bandas[static_cast<size_t>(e.banda)].name
                                                                         : QString();
    default:
        return {};
    }
}

// Gives the index at which to insert a new band, from 0 to the number of bands. Most kinds go
// after the last band whose rank is not higher than theirs, so a second detail band lands after
// the first.
int posicionNueva(const ReportTemplate& plantilla, BandKind tipo, const QString& propietario)
{
    const std::vector<Band>& bandas = plantilla.bands;
    const int total = static_cast<int>(bandas.size());
    if (tipo == BandKind::Child) {
        int i = indiceBanda(plantilla, propietario);
        if (i < 0)
            return total;
        // Skips the children already there, so a new one goes last: an owner at 2 with children at
        // 3 and 4 gives 5.
        while (i + 1 < total && bandas[static_cast<size_t>(i + 1)].kind == BandKind::Child)
            ++i;
        return i + 1;
    }
    std::vector<int> rangos;
    // A child takes the rank of the band before it, which keeps it attached to its owner. With a
    // title and its child, ranks 1 and 1, a column header of rank 2 goes in at 2, after the child
    // and not between them.
    for (const Band& b : bandas)
        rangos.push_back(b.kind == BandKind::Child ? (rangos.empty() ? 0 : rangos.back()) : rango(b.kind));
    const int r = rango(tipo);
    if (tipo == BandKind::GroupFooter) { // the inner group's footer goes before the outer ones'
        // Stops at the first band ranked as a group footer or later. Ranks 3, 3, 4, 8 give 3, so
        // the new footer lands before the existing one.
        for (int i = 0; i < total; ++i)
            if (rangos[static_cast<size_t>(i)] >= r)
                return i;
        return total;
    }
    int posicion = 0;
    for (int i = 0; i < total; ++i)
        if (rangos[static_cast<size_t>(i)] <= r)
            posicion = i + 1;
    return posicion;
}

// Width and height in mm. A line starts with no height, which makes it horizontal; ajustaRect lets
// lines keep a zero side.
QSizeF tamanoInicial(ComponentKind tipo)
{
    switch (tipo) {
    case ComponentKind::Image: return {20, 20};
    case ComponentKind::Line: return {50, 0};
    case ComponentKind::Shape: return {20, 10};
    case ComponentKind::Memo: return {60, 15};
    default: return {30, 5};
    }
}

} // namespace

DocumentoDiseno::DocumentoDiseno(QObject* parent) : QObject(parent) {}

// Replaces the template and starts afresh: nothing selected, no current band, and an empty history
// marked as saved. The history has to go because its commands hold whole states of the previous
// template. The copied components stay, so they can be pasted into the template opened next.
void DocumentoDiseno::abre(ReportTemplate plantilla, const QString& nombre)
{
    m_historial.clear();
    m_estado = EstadoDiseno{std::move(plantilla), {}, -1};
    m_nombre = nombre;
    m_historial.setClean();
    emit cambiado();
    emit seleccionCambiada();
}

// The name is not part of EstadoDiseno, so undo does not bring an earlier one back, and no signal
// is emitted here.
void DocumentoDiseno::ponNombre(const QString& nombre) { m_nombre = nombre; }

// Rounds to the nearest multiple of the grid: with a grid of 2.5, 6.1 becomes 5 and 7 becomes 7.5.
// With snapping off or a grid that is not positive, the value passes unchanged, which also avoids
// dividing by zero.
double DocumentoDiseno::ajusta(double mm) const
{
    return m_ajustar && m_rejilla > 0 ? std::round(mm / m_rejilla) * m_rejilla : mm;
}

// Snaps first and applies the limits afterwards, so a width of 1.2 on a grid of 5 rounds to 0 and
// is then raised to 1. A negative x or y becomes 0 without shrinking the rectangle. Nothing limits
// the right and bottom edges.
QRectF DocumentoDiseno::ajustaRect(QRectF rect, ComponentKind tipo) const
{
    const double minimo = tipo == ComponentKind::Line ? 0 : kTamanoMinimo;
    const double x = qMax(0.0, ajusta(rect.x()));
    const double y = qMax(0.0, ajusta(rect.y()));
    const double ancho = qMax(minimo, ajusta(rect.width()));
    const double alto = qMax(minimo, ajusta(rect.height()));
    return {x, y, ancho, alto};
}

// Null for an index out of range, which the other methods use as their validity check. The pointer
// leads into m_estado, which each edit, undo or redo replaces, so it must not be kept across them.
const Band* DocumentoDiseno::banda(int indice) const
{
    const auto& bandas = m_estado.plantilla.bands;
    return indice >= 0 && indice < static_cast<int>(bandas.size()) ? &bandas[static_cast<size_t>(indice)] : nullptr;
}

// Null if either index is out of range; the pointer is as short-lived as the one from banda.
const Component* DocumentoDiseno::componente(RefComponente ref) const
{
    const Band* b = banda(ref.banda);
    return b && ref.componente >= 0 && ref.componente < static_cast<int>(b->components.size())
               ? &b->components[static_cast<size_t>(ref.componente)]
               : nullptr;
}

// Drops references to components that do not exist, so the edits can index with the selection
// unchecked. The first reference decides the current band; an empty selection leaves that band as
// it was.
void DocumentoDiseno::selecciona(std::vector<RefComponente> refs)
{
    std::erase_if(refs, [this](RefComponente r) { return !componente(r); });
    m_estado.seleccion = std::move(refs);
    if (!m_estado.seleccion.empty())
        m_estado.banda = m_estado.seleccion.front().banda;
    emit seleccionCambiada();
}

// A newly added reference goes to the end, so the first selected component stays first and remains
// the guide for alinea.
void DocumentoDiseno::alternaSeleccion(RefComponente ref)
{
    std::vector<RefComponente> refs = m_estado.seleccion;
    if (std::erase(refs, ref) == 0)
        refs.push_back(ref);
    selecciona(std::move(refs));
}

// Selects the band alone, without components; an invalid index means no band, stored as -1.
void DocumentoDiseno::seleccionaBanda(int indice)
{
    m_estado.seleccion.clear();
    m_estado.banda = banda(indice) ? indice : -1;
    emit seleccionCambiada();
}

bool DocumentoDiseno::estaSeleccionado(RefComponente ref) const
{
    return std::find(m_estado.seleccion.begin(), m_estado.seleccion.end(), ref) != m_estado.seleccion.end();
}

// Installs a state without recording it. It is meant for the undo commands: a change made through
// it directly would leave the history out of step with the document.
void DocumentoDiseno::aplica(const EstadoDiseno& estado)
{
    m_estado = estado;
    emit cambiado();
    emit seleccionCambiada();
}

// The callback runs once, before this returns, so the callers can capture locals by reference and
// read results from them afterwards. It must change only the state it is given, since m_estado is
// still needed as the "before" of the step.
void DocumentoDiseno::edita(const QString& texto, const std::function<void(EstadoDiseno&)>& cambio, int fusion)
{
    EstadoDiseno nuevo = m_estado;
    cambio(nuevo);
    // Only the templates are compared, so an edit that changed just the selection is discarded,
    // and one that moved nothing adds no empty undo step.
    if (nuevo.plantilla == m_estado.plantilla)
        return;
    // The push calls redo at once, and that is what puts the new state into m_estado. The stack
    // owns the command from here on.
    m_historial.push(new CambioDiseno(*this, texto, m_estado, std::move(nuevo), fusion));
}

// Adds a band with a free name, a starting owner and its place by kind, makes it the current band
// and returns its index.
int DocumentoDiseno::anadeBanda(BandKind tipo)
{
    int indice = -1;
    edita(QStringLiteral("Añadir banda"), [&](EstadoDiseno& e) {
        Band b;
        b.kind = tipo;
        b.name = bandaLibre(e.plantilla, tipo);
        b.height = tipo == BandKind::Detail || tipo == BandKind::SubDetail ? 6 : 10;
        b.owner = propietarioInicial(e, tipo);
        // Name, owner and place are worked out before the insertion: the owner may depend on the
        // band that was current until now, and the place on the owner.
        indice = posicionNueva(e.plantilla, tipo, b.owner);
        e.plantilla.bands.insert(e.plantilla.bands.begin() + indice, std::move(b));
        e.seleccion.clear();
        e.banda = indice;
    });
    return indice;
}

// Removes the band together with those that depend on it, as one undo step; an invalid index does
// nothing.
void DocumentoDiseno::borraBanda(int indice)
{
    if (!banda(indice))
        return;
    edita(QStringLiteral("Eliminar banda"), [&](EstadoDiseno& e) {
        std::vector<Band>& bandas = e.plantilla.bands;
        QStringList borradas{bandas[static_cast<size_t>(indice)].name};
        // Repeats until a pass finds nothing new, since a dependent band may stand before its
        // owner in the list. Removing a group header takes its footer, and a child of that footer
        // goes too. The check for names already listed is what ends the loop, even if owners form
        // a circle.
        for (bool otra = true; otra;) { // the bands that hang from a removed one go with it
            otra = false;
            for (const Band& b : bandas)
                if (!b.owner.isEmpty() && borradas.contains(b.owner, Qt::CaseInsensitive) &&
                    !borradas.contains(b.name, Qt::CaseInsensitive)) {
                    borradas << b.name;
                    otra = true;
                }
        }
        std::erase_if(bandas, [&](const Band& b) { return borradas.contains(b.name, Qt::CaseInsensitive); });
        // Components that remain must not name a removed band as the one they aggregate over.
        for (Band& b : bandas)
            for (Component& c : b.components)
                if (borradas.contains(c.aggregateBand, Qt::CaseInsensitive))
                    c.aggregateBand.clear();
        e.seleccion.clear();
        e.banda = -1;
    });
}

// Lets the caller change a band's properties, but restores its name and components afterwards and
// raises a negative height to 0. The band keeps its place in the list even if its kind changes.
void DocumentoDiseno::cambiaBanda(int indice, const std::function<void(Band&)>& cambio, const QString& texto)
{
    if (!banda(indice))
        return;
    edita(texto, [&](EstadoDiseno& e) {
        Band& b = e.plantilla.bands[static_cast<size_t>(indice)];
        const QString nombre = b.name;
        std::vector<Component> componentes = b.components;
        cambio(b);
        b.name = nombre; // the name changes only through renombraBanda
        b.components = std::move(componentes);
        b.height = qMax(0.0, b.height);
    });
}

// Renames a band and the references to it. The name is trimmed and must be neither empty nor taken
// by another band; changing only its case is allowed, since the match found is then the band
// itself. `error` may be null, and is left untouched when the index is invalid.
bool DocumentoDiseno::renombraBanda(int indice, const QString& nombreNuevo, QString* error)
{
    const QString nombre = nombreNuevo.trimmed();
    const Band* b = banda(indice);
    if (!b)
        return false;
    const int otra = indiceBanda(plantilla(), nombre);
    if (nombre.isEmpty() || (otra >= 0 && otra != indice)) {
        if (error)
            *error = nombre.isEmpty() ? QStringLiteral("La banda necesita un nombre.")
                                      : QStringLiteral("Ya hay una banda llamada %1.").arg(nombre);
        return false;
    }
    const QString anterior = b->name;
    edita(QStringLiteral("Renombrar banda"), [&](EstadoDiseno& e) {
        // Owners and aggregate bands refer to bands by name, so they change in the same step;
        // otherwise they would point to a band that no longer exists.
        for (Band& banda : e.plantilla.bands) {
            if (mismoNombre(banda.owner, anterior))
                banda.owner = nombre;
            for (Component& c : banda.components)
                if (mismoNombre(c.aggregateBand, anterior))
                    c.aggregateBand = nombre;
        }
        e.plantilla.bands[static_cast<size_t>(indice)].name = nombre;
    });
    return true;
}

// Adds a component of the kind's initial size, selects it and returns its reference; an invalid
// band gives a default reference and no edit.
RefComponente DocumentoDiseno::anadeComponente(int indiceBanda, ComponentKind tipo, QPointF posicion)
{
    if (!banda(indiceBanda))
        return {};
    RefComponente ref;
    edita(QStringLiteral("Añadir %1").arg(nombreTipoComponente(tipo).toLower()), [&](EstadoDiseno& e) {
        Component c;
        c.kind = tipo;
        c.name = componenteLibre(e.plantilla, tipo);
        // The size is snapped as well as the position: on a grid of 2, the initial 30 by 5 becomes
        // 30 by 6.
        c.rect = ajustaRect(QRectF(posicion, tamanoInicial(tipo)), tipo);
        // A label or memo shows its own name at first, so it is not invisible on the page.
        // Renaming it later does not change this text.
        if (tipo == ComponentKind::Label || tipo == ComponentKind::Memo)
            c.text = c.name;
        else if (tipo == ComponentKind::SystemData)
            c.text = QStringLiteral("{fecha}");
        Band& b = e.plantilla.bands[static_cast<size_t>(indiceBanda)];
        b.components.push_back(std::move(c));
        ref = {indiceBanda, static_cast<int>(b.components.size()) - 1};
        e.seleccion = {ref};
        e.banda = indiceBanda;
    });
    return ref;
}

// Moves each selected component and snaps its new corner. On a grid of 5, a shift of 1 from x 10
// rounds back to 10, and if nothing else moves no undo step is made. Moves with the keys carry the
// id that lets them merge.
void DocumentoDiseno::mueve(QPointF desplazamiento, bool conTeclas)
{
    edita(QStringLiteral("Mover"), [&](EstadoDiseno& e) {
        for (RefComponente r : e.seleccion) {
            Component& c = e.plantilla.bands[static_cast<size_t>(r.banda)].components[static_cast<size_t>(r.componente)];
            const QPointF destino = ajusta(c.rect.topLeft() + desplazamiento);
            c.rect.moveTopLeft(QPointF(qMax(0.0, destino.x()), qMax(0.0, destino.y())));
        }
    }, conTeclas ? kFusionTeclas : -1);
}

// Moves the selected components to the end of another band, in the order of the selection, and
// selects them there.
void DocumentoDiseno::llevaABanda(int destino, QPointF desplazamiento)
{
    if (!banda(destino) || m_estado.seleccion.empty())
        return;
    edita(QStringLiteral("Mover a otra banda"), [&](EstadoDiseno& e) {
        auto& bandas = e.plantilla.bands;
        std::vector<RefComponente> refs = e.seleccion;
        std::vector<Component> llevados;
        // Copied before anything is erased, because erasing shifts the indices the references rely
        // on.
        for (RefComponente r : refs)
            llevados.push_back(bandas[static_cast<size_t>(r.banda)].components[static_cast<size_t>(r.componente)]);
        // Sorting the reversed range leaves the references in descending order. With components 1
        // and 3 of a band, 3 is erased first and 1 still points to the right one.
        std::sort(refs.rbegin(), refs.rend());
        for (RefComponente r : refs) {
            auto& componentes = bandas[static_cast<size_t>(r.banda)].components;
            componentes.erase(componentes.begin() + r.componente);
        }
        auto& componentes = bandas[static_cast<size_t>(destino)].components;
        e.seleccion.clear();
        for (Component& c : llevados) {
            const QPointF sitio = ajusta(c.rect.topLeft() + desplazamiento);
            c.rect.moveTopLeft(QPointF(qMax(0.0, sitio.x()), qMax(0.0, sitio.y())));
            componentes.push_back(std::move(c));
            // The old references are no longer valid, so the selection is rebuilt with the new
            // indices.
            e.seleccion.push_back({destino, static_cast<int>(componentes.size()) - 1});
        }
        e.banda = destino;
    });
}

// Adds the change to each selected component's size. Shrinking a width of 30 by 40 gives the
// minimum of 1, or 0 for a line. ajustaRect snaps the corner too, so a component off the grid can
// also shift.
void DocumentoDiseno::redimensiona(QSizeF cambio)
{
    edita(QStringLiteral("Cambiar tamaño"), [&](EstadoDiseno& e) {
        for (RefComponente r : e.seleccion) {
            Component& c = e.plantilla.bands[static_cast<size_t>(r.banda)].components[static_cast<size_t>(r.componente)];
            c.rect = ajustaRect(QRectF(c.rect.topLeft(), c.rect.size() + cambio), c.kind);
        }
    });
}

// Works on the given component, selected or not.
void DocumentoDiseno::ponGeometria(RefComponente ref, QRectF rect)
{
    const Component* actual = componente(ref);
    if (!actual)
        return;
    edita(QStringLiteral("Cambiar tamaño"), [&](EstadoDiseno& e) {
        Component& c = e.plantilla.bands[static_cast<size_t>(ref.banda)].components[static_cast<size_t>(ref.componente)];
        // A rectangle dragged past its opposite corner has a negative width or height. Normalizing
        // swaps the edges; without it ajustaRect would cut that side to the minimum.
        c.rect = ajustaRect(rect.normalized(), c.kind);
    });
}

// Aligns or sizes the selection after its first component, which stays as it is, so at least two
// are needed. The grid is not applied, as it could undo the alignment.
void DocumentoDiseno::alinea(Alineacion como)
{
    if (m_estado.seleccion.size() < 2)
        return;
    edita(QStringLiteral("Alinear"), [&](EstadoDiseno& e) {
        auto& bandas = e.plantilla.bands;
        auto deRef = [&](RefComponente r) -> Component& {
            return bandas[static_cast<size_t>(r.banda)].components[static_cast<size_t>(r.componente)];
        };
        const QRectF guia = deRef(e.seleccion.front()).rect;
        for (RefComponente r : e.seleccion) {
            QRectF& rect = deRef(r).rect;
            switch (como) {
            case Alineacion::Izquierda: rect.moveLeft(guia.left()); break;
            case Alineacion::Derecha: rect.moveRight(guia.right()); break;
            case Alineacion::Arriba: rect.moveTop(guia.top()); break;
            case Alineacion::Abajo: rect.moveBottom(guia.bottom()); break;
            case Alineacion::MismoAncho: rect.setWidth(guia.width()); break;
            case Alineacion::MismoAlto: rect.setHeight(guia.height()); break;
            }
            // Aligning right edges can push a wide component past the left: with the guide's right
            // at 10 and a width of 30, x would be -20, so it goes to 0 and the edges do not meet.
            rect.moveTopLeft(QPointF(qMax(0.0, rect.x()), qMax(0.0, rect.y())));
        }
    });
}

// Calls `cambio` once for each selected component, all in one undo step. Rectangles set by the
// callback are not snapped or limited here.
void DocumentoDiseno::cambiaComponentes(const std::function<void(Component&)>& cambio, const QString& texto)
{
    edita(texto, [&](EstadoDiseno& e) {
        for (RefComponente r : e.seleccion) {
            Component& c = e.plantilla.bands[static_cast<size_t>(r.banda)].components[static_cast<size_t>(r.componente)];
            const QString nombre = c.name;
            cambio(c);
            c.name = nombre; // the name changes only through renombraComponente
        }
    });
}

// Returns true without an undo step if the name is unchanged, and false for an invalid reference,
// an empty name or one already taken. Only that last pair fills `error`.
bool DocumentoDiseno::renombraComponente(RefComponente ref, const QString& nombreNuevo, QString* error)
{
    const QString nombre = nombreNuevo.trimmed();
    const Component* c = componente(ref);
    if (!c)
        return false;
    if (mismoNombre(c->name, nombre) && c->name == nombre)
        return true;
    // A change of case alone, "Campo1" to "campo1", skips the search for duplicates, which would
    // find the component itself.
    if (nombre.isEmpty() || (!mismoNombre(c->name, nombre) && existeComponente(plantilla(), nombre))) {
        if (error)
            *error = nombre.isEmpty() ? QStringLiteral("El componente necesita un nombre.")
                                      : QStringLiteral("Ya hay un componente llamado %1.").arg(nombre);
        return false;
    }
    edita(QStringLiteral("Renombrar"), [&](EstadoDiseno& e) {
        e.plantilla.bands[static_cast<size_t>(ref.banda)].components[static_cast<size_t>(ref.componente)].name = nombre;
    });
    return true;
}

// For the template's properties other than its bands: whatever the callback does to the bands is
// put back.
void DocumentoDiseno::cambiaPlantilla(const std::function<void(ReportTemplate&)>& cambio, const QString& texto)
{
    edita(texto, [&](EstadoDiseno& e) {
        std::vector<Band> bandas = e.plantilla.bands;
        cambio(e.plantilla);
        e.plantilla.bands = std::move(bandas);
    });
}

// Replaces the queries and carries renamed datasets through the template in one undo step. Each
// pair in `renombres` is the old name and the new one.
void DocumentoDiseno::cambiaConsultas(std::vector<QuerySpec> consultas,
                                      const std::vector<std::pair<QString, QString>>& renombres)
{
    // Stops at the first match so that renames do not chain: with A to B and B to C, a band on A
    // ends on B, not C.
    const auto renombraDataset = [&](QString& dataset) {
        for (const auto& [antes, despues] : renombres)
            if (mismoNombre(dataset, antes)) {
                dataset = despues;
                return;
            }
    };
    // "dataset.field", whatever the field is called.
    const auto renombraCampo = [&](QString& fuente) {
        // Splits at the last dot, so "a.b.c" gives the dataset "a.b". A source with no dot, or
        // with one only at the start, names no dataset and stays as it is.
        const qsizetype punto = fuente.lastIndexOf(QLatin1Char('.'));
        if (punto <= 0)
            return;
        QString dataset = fuente.left(punto).trimmed();
        renombraDataset(dataset);
        fuente = dataset + fuente.mid(punto);
    };
    edita(QStringLiteral("Consultas"), [&](EstadoDiseno& e) {
        e.plantilla.queries = std::move(consultas);
        if (renombres.empty())
            return;
        // The new queries' parameters are rewritten too, so they are expected to arrive still
        // using the old dataset names.
        for (QuerySpec& consulta : e.plantilla.queries)
            for (QueryParameter& parametro : consulta.parameters)
                parametro.expression = renameDatasets(parametro.expression, renombres);
        for (Band& banda : e.plantilla.bands) {
            renombraDataset(banda.dataset);
            banda.expression = renameDatasets(banda.expression, renombres);
            for (Component& c : banda.components) {
                // An expression can mention several datasets anywhere in its text, while the other
                // kinds hold a single "dataset.field".
                if (c.kind == ComponentKind::Expression)
                    c.source = renameDatasets(c.source, renombres);
                else
                    renombraCampo(c.source);
            }
        }
    });
}

// Copies the components by value, so later edits or deletions do not affect the clipboard. With
// nothing selected the earlier contents stay.
void DocumentoDiseno::copia()
{
    if (m_estado.seleccion.empty())
        return;
    m_portapapeles.clear();
    for (RefComponente r : m_estado.seleccion)
        m_portapapeles.push_back(*componente(r));
    m_bandaCopiada = m_estado.seleccion.front().banda;
}

// Pastes into the current band and selects the copies; without a valid band or copied components
// it does nothing.
void DocumentoDiseno::pega()
{
    const int destino = m_estado.banda;
    if (m_portapapeles.empty() || !banda(destino))
        return;
    const bool mismaBanda = destino == m_bandaCopiada;
    // The clipboard itself is shifted, so pastes land 2 mm, then 4 mm from the original. It lies
    // outside the undoable state, so undoing a paste does not shift it back. In another band the
    // copies keep their positions.
    if (mismaBanda) // the copies show beside what they copy, and the next paste beside them
        for (Component& c : m_portapapeles)
            c.rect.translate(kDesplazamientoPegado, kDesplazamientoPegado);
    edita(QStringLiteral("Pegar"), [&](EstadoDiseno& e) {
        Band& b = e.plantilla.bands[static_cast<size_t>(destino)];
        e.seleccion.clear();
        for (Component c : m_portapapeles) {
            // Each copy is named after the previous one has been inserted, so two pasted labels do
            // not get the same free name.
            c.name = componenteLibre(e.plantilla, c.kind);
            b.components.push_back(std::move(c));
            e.seleccion.push_back({destino, static_cast<int>(b.components.size()) - 1});
        }
        e.banda = destino;
    });
}

// The current band is kept, so a paste after deleting goes back into it. With nothing selected the
// template stays equal and edita records nothing.
void DocumentoDiseno::borraSeleccion()
{
    edita(QStringLiteral("Eliminar"), [&](EstadoDiseno& e) {
        std::vector<RefComponente> refs = e.seleccion;
        // Descending order, so that each erase leaves the indices still to be used unchanged.
        std::sort(refs.rbegin(), refs.rend());
        for (RefComponente r : refs) {
            auto& componentes = e.plantilla.bands[static_cast<size_t>(r.banda)].components;
            componentes.erase(componentes.begin() + r.componente);
        }
        e.seleccion.clear();
    });
}

QString nombreTipoBanda(BandKind tipo)
{
    switch (tipo) {
    case BandKind::Title: return QStringLiteral("Título");
    case BandKind::PageHeader: return QStringLiteral("Cabecera de página");
    case BandKind::ColumnHeader: return QStringLiteral("Cabecera de columnas");
    case BandKind::GroupHeader: return QStringLiteral("Cabecera de grupo");
    case BandKind::Detail: return QStringLiteral("Detalle");
    case BandKind::SubDetailHeader: return QStringLiteral("Cabecera de subdetalle");
    case BandKind::SubDetail: return QStringLiteral("Subdetalle");
    case BandKind::SubDetailFooter: return QStringLiteral("Pie de subdetalle");
    case BandKind::GroupFooter: return QStringLiteral("Pie de grupo");
    case BandKind::Summary: return QStringLiteral("Resumen");
    case BandKind::PageFooter: return QStringLiteral("Pie de página");
    case BandKind::Child: return QStringLiteral("Banda hija");
    }
    return {};
}

// Name shown to the user; anadeComponente also puts it in lower case into the undo text, as in
// "Añadir etiqueta".
QString nombreTipoComponente(ComponentKind tipo)
{
    switch (tipo) {
    case ComponentKind::Label: return QStringLiteral("Etiqueta");
    case ComponentKind::DataField: return QStringLiteral("Campo");
    case ComponentKind::Expression: return QStringLiteral("Expresión");
    case ComponentKind::SystemData: return QStringLiteral("Dato del sistema");
    case ComponentKind::Image: return QStringLiteral("Imagen");
    case ComponentKind::Line: return QStringLiteral("Línea");
    case ComponentKind::Shape: return QStringLiteral("Figura");
    case ComponentKind::Memo: return QStringLiteral("Memo");
    }
    return {};
}

// The list is built at the first call and lives until the program ends, so the reference can be
// kept. Its order is not that of the page, where rango puts the page header before the title. A
// new kind has to be added here as well as in the switches.
const std::vector<BandKind>& tiposBanda()
{
    static const std::vector<BandKind> tipos = {
        BandKind::Title,       BandKind::PageHeader,      BandKind::ColumnHeader, BandKind::GroupHeader,
        BandKind::Detail,      BandKind::SubDetailHeader, BandKind::SubDetail,    BandKind::SubDetailFooter,
        BandKind::GroupFooter, BandKind::Summary,         BandKind::PageFooter,   BandKind::Child};
    return tipos;
}

// Kinds with text come first, then image, line and shape.
const std::vector<ComponentKind>& tiposComponente()
{
    static const std::vector<ComponentKind> tipos = {ComponentKind::Label, ComponentKind::DataField,
                                                     ComponentKind::Expression, ComponentKind::SystemData,
                                                     ComponentKind::Memo, ComponentKind::Image,
                                                     ComponentKind::Line, ComponentKind::Shape};
    return tipos;
}

// Tells which kinds can hang from another band. A subdetail is one of them, although
// propietarioInicial leaves its owner empty for the user to choose.
bool tieneBandaPropietaria(BandKind tipo)
{
    return tipo == BandKind::GroupFooter || tipo == BandKind::SubDetail || tipo == BandKind::SubDetailHeader ||
           tipo == BandKind::SubDetailFooter || tipo == BandKind::Child;
}

// Decided by exclusion, so a newly added kind counts as text unless it is listed here.
bool esComponenteDeTexto(ComponentKind tipo)
{
    return tipo != ComponentKind::Image && tipo != ComponentKind::Line && tipo != ComponentKind::Shape;
}

} // namespace printing::diseno
