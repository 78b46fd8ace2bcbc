/*
 * Draws a template's bands stacked in pixels and turns mouse and key events into calls on the
 * shared DocumentoDiseno. Positions are not stored: the rect functions work them out from the
 * template and m_escala at each call, and painting and hit testing both use them, so what is
 * clicked agrees with what is seen. A press chooses a Modo, moves only record m_actual, and the
 * release converts the distance to millimetres and applies it to the document. The document's
 * cambiado signal then drops the cached items, resizes the widget and repaints it.
 */
#include "printing/diseno/lienzo_diseno.h"

#include "data/rutas.h"
#include "printing/diseno/vista_diseno.h"
#include "printing/page_painter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace printing::diseno {

namespace {

constexpr int kMargen = 16;   // px around the page's bands
constexpr int kCabecera = 18; // px of the strip above each band
constexpr int kAsa = 6;       // px of a resize handle
constexpr int kBorde = 3;     // px each side of a band's lower edge that take its height

// Adds only the parts the band has, in this order: name Detalle, dataset LINEAS and owner Maestro
// give a label ending in "Detalle  [LINEAS]  de Maestro".
QString rotuloBanda(const Band& banda)
{
    QString rotulo = nombreTipoBanda(banda.kind) + QStringLiteral(": ") + banda.name;
    if (!banda.dataset.isEmpty())
        rotulo += QStringLiteral("  [%1]").arg(banda.dataset);
    if (!banda.expression.isEmpty())
        rotulo += QStringLiteral("  (%1)").arg(banda.expression);
    if (!banda.owner.isEmpty())
        rotulo += QStringLiteral("  de %1").arg(banda.owner);
    return rotulo;
}

} // namespace

// The document is held by reference and must outlive the widget.
LienzoDiseno::LienzoDiseno(DocumentoDiseno& documento, QWidget* parent)
    : QWidget(parent), m_documento(documento), m_imagenes(rutas().dirinformes)
{
    // Without the keyboard focus keyPressEvent is not called; this policy gives it by Tab as well
    // as by a click.
    setFocusPolicy(Qt::StrongFocus);
    // Move events must arrive with no button held too, as mouseMoveEvent then picks the cursor.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(0xc8, 0xc8, 0xc8));
    setPalette(fondo);
    // The handler is not told what changed, so the items of every band go, and the size is set
    // again because heights or the page may differ.
    connect(&m_documento, &DocumentoDiseno::cambiado, this, [this] {
        m_itemsBanda.clear();
        actualizaTamano();
        update();
    });
    // A selection alters neither the cached items nor the size, so a repaint is enough.
    connect(&m_documento, &DocumentoDiseno::seleccionCambiada, this, qOverload<>(&QWidget::update));
    actualizaTamano();
}

void LienzoDiseno::ponEscala(double pixelesPorMm)
{
    // A value out of range is clamped, so 50 becomes 20. The lower bound also keeps m_escala from
    // being zero, as it divides wherever pixels become millimetres.
    m_escala = qBound(1.0, pixelesPorMm, 20.0);
    m_itemsBanda.clear();
    actualizaTamano();
    update();
}

// Paper width less the side margins: 210 with margins of 10 gives 190. The floor of 10 keeps the
// bands visible when the margins take up the whole paper.
double LienzoDiseno::anchoUtil() const
{
    const PageSetup& pagina = m_documento.plantilla().page;
    return qMax(10.0, pagina.size().width() - pagina.marginLeft - pagina.marginRight);
}

// One band of 20 mm at scale 4 gives 16 + 18 + 80 + 16 + 72 = 202 pixels of height; the last term
// is spare room under the last band. Each height is rounded on its own, as in rectCabecera, so
// that the sums agree.
QSize LienzoDiseno::sizeHint() const
{
    int alto = kMargen;
    for (const Band& b : m_documento.plantilla().bands)
        alto += kCabecera + qRound(b.height * m_escala);
    return {2 * kMargen + qRound(anchoUtil() * m_escala), alto + kMargen + 4 * kCabecera};
}

// As a minimum, the hint keeps a layout from squeezing the canvas below what its bands need.
void LienzoDiseno::actualizaTamano() { setMinimumSize(sizeHint()); }

// Adds up the strips and heights of the bands before this one: at scale 4, after a first band of
// 10 mm, the second strip starts at 16 + 18 + 40 = 74. An index out of range gives a null
// rectangle, which rectBanda passes on.
QRect LienzoDiseno::rectCabecera(int banda) const
{
    const auto& bandas = m_documento.plantilla().bands;
    if (banda < 0 || banda >= static_cast<int>(bandas.size()))
        return {};
    int y = kMargen;
    for (int i = 0; i < banda; ++i)
        y += kCabecera + qRound(bandas[static_cast<size_t>(i)].height * m_escala);
    return {kMargen, y, qRound(anchoUtil() * m_escala), kCabecera};
}

// QRect::bottom() is the last row inside the strip, hence the + 1. A band of zero height gets an
// empty rectangle that contains no point, so bandaEn never finds it.
QRect LienzoDiseno::rectBanda(int banda) const
{
    const QRect cabecera = rectCabecera(banda);
    if (cabecera.isNull())
        return {};
    const double alto = m_documento.plantilla().bands[static_cast<size_t>(banda)].height;
    return {cabecera.left(), cabecera.bottom() + 1, cabecera.width(), qRound(alto * m_escala)};
}

// The millimetres count from the top-left corner of the band's area, not of the page: at scale 4,
// 2.5 mm are 10 pixels.
QPoint LienzoDiseno::puntoDe(int banda, QPointF mm) const
{
    const QRect area = rectBanda(banda);
    return area.topLeft() + QPoint(qRound(mm.x() * m_escala), qRound(mm.y() * m_escala));
}

// The result can round to zero width or height, as with a flat line, so the hit tests widen it
// before use.
QRect LienzoDiseno::rectComponente(RefComponente ref) const
{
    const Component* c = m_documento.componente(ref);
    if (!c)
        return {};
    const QPoint origen = puntoDe(ref.banda, c->rect.topLeft());
    return {origen, QSize(qRound(c->rect.width() * m_escala), qRound(c->rect.height() * m_escala))};
}

int LienzoDiseno::bandaEn(QPoint punto) const
{
    for (int i = 0; i < static_cast<int>(m_documento.plantilla().bands.size()); ++i)
        if (rectBanda(i).contains(punto))
            return i;
    return -1;
}

int LienzoDiseno::cabeceraEn(QPoint punto) const
{
    for (int i = 0; i < static_cast<int>(m_documento.plantilla().bands.size()); ++i)
        if (rectCabecera(i).contains(punto))
            return i;
    return -1;
}

// The edge is the row just below the area. For a band of zero height that is the row under its
// strip, so a closed band can still be pulled open.
int LienzoDiseno::bordeBandaEn(QPoint punto) const
{
    for (int i = 0; i < static_cast<int>(m_documento.plantilla().bands.size()); ++i) {
        const QRect area = rectBanda(i);
        if (punto.x() >= area.left() && punto.x() <= area.right() && qAbs(punto.y() - (area.bottom() + 1)) <= kBorde)
            return i;
    }
    return -1;
}

// Goes through each band's components from last to first because later ones are painted over
// earlier ones, so the click takes the one on top. The 2 extra pixels make thin components easier
// to hit.
std::optional<RefComponente> LienzoDiseno::componenteEn(QPoint punto) const
{
    const auto& bandas = m_documento.plantilla().bands;
    for (int b = 0; b < static_cast<int>(bandas.size()); ++b)
        for (int c = static_cast<int>(bandas[static_cast<size_t>(b)].components.size()) - 1; c >= 0; --c) {
            const RefComponente ref{b, c};
            if (rectComponente(ref).adjusted(-2, -2, 2, 2).contains(punto))
                return ref;
        }
    return std::nullopt;
}

// The order of these points gives each handle the number that m_asa keeps and rectRedimensionado
// tests; both must change together.
std::vector<QRect> LienzoDiseno::asas(const QRect& r) const
{
    const QPoint puntos[] = {r.topLeft(),    QPoint(r.center().x(), r.top()),    r.topRight(),
                             QPoint(r.right(), r.center().y()), r.bottomRight(), QPoint(r.center().x(), r.bottom()),
                             r.bottomLeft(), QPoint(r.left(), r.center().y())};
    std::vector<QRect> rects;
    for (QPoint p : puntos)
        rects.emplace_back(p - QPoint(kAsa / 2, kAsa / 2), QSize(kAsa, kAsa));
    return rects;
}

// Looks only at selected components, the ones drawn with handles. Where the handles of a tiny
// component overlap, the lowest number wins.
std::optional<std::pair<RefComponente, int>> LienzoDiseno::asaEn(QPoint punto) const
{
    for (RefComponente ref : m_documento.seleccion()) {
        const std::vector<QRect> rects = asas(rectComponente(ref));
        for (int i = 0; i < static_cast<int>(rects.size()); ++i)
            if (rects[static_cast<size_t>(i)].adjusted(-1, -1, 1, 1).contains(punto))
                return std::make_pair(ref, i);
    }
    return std::nullopt;
}

// The handles: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom, 6 bottom-left,
// 7 left.
QRectF LienzoDiseno::rectRedimensionado(QPointF d) const
{
    // Starts from the template's rectangle at each call, so d is the whole distance since the
    // press, not a step. The preview and the release both come through here and so agree.
    const Component* c = m_documento.componente(m_refAsa);
    if (!c)
        return {};
    QRectF r = c->rect;
    // A corner passes one horizontal and one vertical test, a side handle just one.
    if (m_asa == 0 || m_asa == 6 || m_asa == 7)
        r.setLeft(r.left() + d.x());
    if (m_asa == 2 || m_asa == 3 || m_asa == 4)
        r.setRight(r.right() + d.x());
    if (m_asa == 0 || m_asa == 1 || m_asa == 2)
        r.setTop(r.top() + d.y());
    if (m_asa == 4 || m_asa == 5 || m_asa == 6)
        r.setBottom(r.bottom() + d.y());
    // An edge dragged past the opposite one leaves a negative size, which this turns round: from
    // 10 to 30, moving the left by 25 gives 30 to 35.
    return r.normalized();
}

void LienzoDiseno::dibujaBanda(QPainter& p, int indice)
{
    const Band& banda = m_documento.plantilla().bands[static_cast<size_t>(indice)];
    const QRect cabecera = rectCabecera(indice);
    const QRect area = rectBanda(indice);
    const bool actual = indice == m_documento.bandaActual();
    p.fillRect(cabecera, actual ? palette().color(QPalette::Highlight) : QColor(0xe8, 0xe8, 0xe8));
    p.setPen(actual ? palette().color(QPalette::HighlightedText) : Qt::black);
    p.drawText(cabecera.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, rotuloBanda(banda));
    // A band with no height shows just its strip; an image of no height could not be painted on
    // either.
    if (area.height() <= 0)
        return;
    p.fillRect(area, banda.visible ? Qt::white : QColor(0xf0, 0xf0, 0xf0));

    // The grid's dots, no closer than 8 pixels.
    double paso = m_documento.rejilla();
    // A step of 1 mm at scale 3 doubles from 3 to 6 to 12 pixels, so the dots end up 4 mm apart.
    // The step must be positive, or doubling would never reach 8.
    while (paso * m_escala < 8)
        paso *= 2;
    p.setPen(QColor(0xc0, 0xc0, 0xc0));
    for (double y = 0; y * m_escala < area.height(); y += paso)
        for (double x = 0; x * m_escala < area.width(); x += paso)
            p.drawPoint(area.left() + qRound(x * m_escala), area.top() + qRound(y * m_escala));

    // The items go through an image of the band's size, which cuts off what sticks out of the
    // band; its transparent background lets the grid show through.
    QImage dibujo(area.size(), QImage::Format_ARGB32_Premultiplied);
    dibujo.fill(Qt::transparent);
    // The zoom becomes the image's resolution, 4 pixels per mm being 4000 per metre, since
    // paintPage is not given the scale.
    const int puntosPorMetro = qRound(m_escala * 1000);
    dibujo.setDotsPerMeterX(puntosPorMetro);
    dibujo.setDotsPerMeterY(puntosPorMetro);
    {
        // The inner block ends this painter before the image is drawn on the widget.
        QPainter lapiz(&dibujo);
        lapiz.setRenderHint(QPainter::Antialiasing);
        lapiz.setRenderHint(QPainter::TextAntialiasing);
        paintPage(lapiz, RenderedPage{itemsBanda(indice)});
    }
    p.drawImage(area.topLeft(), dibujo);
    // Where each component is, faintly, so that empty or small ones can be found.
    p.setPen(QPen(QColor(0xb0, 0xb0, 0xd0), 1, Qt::DotLine));
    for (int c = 0; c < static_cast<int>(banda.components.size()); ++c)
        p.drawRect(rectComponente({indice, c}));
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.drawLine(area.bottomLeft(), area.bottomRight());
}

// An entry without a value has not been built yet, while an empty list is a band with nothing to
// draw. The reference holds only until the cache is next cleared or resized.
const std::vector<PageItem>& LienzoDiseno::itemsBanda(int indice)
{
    const size_t i = static_cast<size_t>(indice);
    if (m_itemsBanda.size() <= i)
        m_itemsBanda.resize(m_documento.plantilla().bands.size());
    std::optional<std::vector<PageItem>>& items = m_itemsBanda[i];
    if (!items)
        items = itemsDeDiseno(m_documento.plantilla().bands[i], m_metricas, m_imagenes);
    return *items;
}

void LienzoDiseno::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const auto& bandas = m_documento.plantilla().bands;
    if (bandas.empty()) {
        p.drawText(rect().adjusted(kMargen, kMargen, -kMargen, -kMargen), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
                   QStringLiteral("El informe no tiene bandas: añádalas desde el menú Bandas."));
        return;
    }
    for (int i = 0; i < static_cast<int>(bandas.size()); ++i)
        dibujaBanda(p, i);

    // During a drag only the dashed outlines follow the mouse; the components stay in place until
    // the release changes the document.
    const QPoint movido = m_modo == Modo::Arrastra ? m_actual - m_inicio : QPoint();
    for (RefComponente ref : m_documento.seleccion()) {
        const QRect r = rectComponente(ref);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.translated(movido));
        if (m_modo != Modo::Arrastra)
            for (const QRect& asa : asas(r))
                p.fillRect(asa, palette().color(QPalette::Highlight));
    }
    p.setPen(QPen(Qt::blue, 1, Qt::DashLine));
    if (m_modo == Modo::Redimensiona) {
        const QRectF mm = rectRedimensionado(QPointF(m_actual - m_inicio) / m_escala);
        p.drawRect(QRect(puntoDe(m_refAsa.banda, mm.topLeft()),
                         QSize(qRound(mm.width() * m_escala), qRound(mm.height() * m_escala))));
    } else if (m_modo == Modo::Marco) {
        p.drawRect(QRect(m_inicio, m_actual).normalized());
    } else if (m_modo == Modo::AltoBanda) {
        const QRect area = rectBanda(m_bandaAlto);
        // The line stops at the band's top, just as the release does not let the height go below
        // zero.
        const int y = qMax(area.top(), area.bottom() + 1 + (m_actual - m_inicio).y());
        p.drawLine(area.left(), y, area.right(), y);
    }
}

void LienzoDiseno::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint punto = event->position().toPoint();
    m_inicio = m_actual = punto;
    const bool anade = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);

    // A click outside every band's area leaves the tool chosen; once a component is placed the
    // tool is dropped, so it serves for one.
    if (m_herramienta) {
        const int banda = bandaEn(punto);
        if (banda < 0)
            return;
        const QPointF mm = QPointF(punto - rectBanda(banda).topLeft()) / m_escala;
        m_documento.anadeComponente(banda, *m_herramienta, mm);
        m_herramienta.reset();
        emit herramientaUsada();
        return;
    }
    // The first match wins and the order matters: handles lie over components, and components may
    // cover a band's edge.
    if (const auto asa = asaEn(punto)) {
        m_modo = Modo::Redimensiona;
        m_refAsa = asa->first;
        m_asa = asa->second;
        return;
    }
    if (const auto ref = componenteEn(punto)) {
        // A plain press on a component already selected leaves the selection whole, so that a
        // group can be dragged by one of its members.
        if (anade)
            m_documento.alternaSeleccion(*ref);
        else if (!m_documento.estaSeleccionado(*ref))
            m_documento.selecciona({*ref});
        // The toggle may have just removed the component, and then there is nothing to drag.
        m_modo = m_documento.estaSeleccionado(*ref) ? Modo::Arrastra : Modo::Nada;
        return;
    }
    // Tested before the strips because the reach of an edge covers the first rows of the next
    // band's strip.
    if (const int borde = bordeBandaEn(punto); borde >= 0) {
        m_documento.seleccionaBanda(borde);
        m_modo = Modo::AltoBanda;
        m_bandaAlto = borde;
        return;
    }
    if (const int cabecera = cabeceraEn(punto); cabecera >= 0) {
        m_documento.seleccionaBanda(cabecera);
        return;
    }
    // Outside every band this passes -1. With Ctrl or Shift the call is skipped, so that the
    // selection is still there for the release to add to.
    if (!anade)
        m_documento.seleccionaBanda(bandaEn(punto));
    m_modo = Modo::Marco;
}

void LienzoDiseno::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint punto = event->position().toPoint();
    if (m_modo == Modo::Nada) {
        if (asaEn(punto))
            setCursor(Qt::SizeFDiagCursor);
        else if (bordeBandaEn(punto) >= 0)
            setCursor(Qt::SizeVerCursor);
        else if (m_herramienta)
            setCursor(Qt::CrossCursor);
        else
            unsetCursor();
        return;
    }
    // The document is left alone until the release, so a whole gesture makes one change.
    m_actual = punto;
    update();
}

void LienzoDiseno::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_actual = event->position().toPoint();
    // The mode is cleared before the document is changed, so whatever those changes set off finds
    // no gesture under way.
    const Modo modo = m_modo;
    m_modo = Modo::Nada;
    const QPoint movido = m_actual - m_inicio;
    const QPointF movidoMm = QPointF(movido) / m_escala;
    switch (modo) {
    case Modo::Arrastra: {
        // Moving by a single pixel still counts as a click; one pixel in both directions makes 2
        // and is a move.
        if (movido.manhattanLength() < 2)
            break;
        // Dropped on another band: the components go into it, at the point they were dropped.
        const int origen = bandaEn(m_inicio);
        const int destino = bandaEn(m_actual);
        // Each point is measured from its own band: pressed 5 mm down in one and released 2 mm
        // down in the other, the shift is -3 mm. A drop on a strip or outside the bands finds no
        // target and is a plain move.
        if (origen >= 0 && destino >= 0 && destino != origen) {
            const QPointF desde = QPointF(m_inicio - rectBanda(origen).topLeft()) / m_escala;
            const QPointF hasta = QPointF(m_actual - rectBanda(destino).topLeft()) / m_escala;
            m_documento.llevaABanda(destino, hasta - desde);
        } else {
            m_documento.mueve(movidoMm);
        }
        break;
    }
    case Modo::Redimensiona:
        m_documento.ponGeometria(m_refAsa, rectRedimensionado(movidoMm));
        break;
    case Modo::AltoBanda: {
        const Band* banda = m_documento.banda(m_bandaAlto);
        if (banda) {
            const double alto = qMax(0.0, m_documento.ajusta(banda->height + movidoMm.y()));
            m_documento.cambiaBanda(m_bandaAlto, [alto](Band& b) { b.height = alto; }, QStringLiteral("Alto de banda"));
        }
        break;
    }
    case Modo::Marco: {
        const QRect marco = QRect(m_inicio, m_actual).normalized();
        // With Ctrl or Shift the list starts from the current selection, and the search below
        // keeps a component from entering twice. The extra pixel in the test lets a component that
        // rounds to no width or height be caught.
        std::vector<RefComponente> refs;
        if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
            refs = m_documento.seleccion();
        const auto& bandas = m_documento.plantilla().bands;
        for (int b = 0; b < static_cast<int>(bandas.size()); ++b)
            for (int c = 0; c < static_cast<int>(bandas[static_cast<size_t>(b)].components.size()); ++c)
                if (marco.intersects(rectComponente({b, c}).adjusted(0, 0, 1, 1)) &&
                    std::find(refs.begin(), refs.end(), RefComponente{b, c}) == refs.end())
                    refs.push_back({b, c});
        // A frame this small is a click, so what the press selected stands: moving right by one
        // pixel gives a width of 2.
        if (marco.width() > 2 || marco.height() > 2)
            m_documento.selecciona(std::move(refs));
        break;
    }
    case Modo::Nada:
        break;
    }
    // Wipes the preview even when the document was not changed.
    update();
}

// The first press of the pair has already gone through mousePressEvent. The base class is not
// called, as it would treat the second press as another one and start a drag.
void LienzoDiseno::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const auto ref = componenteEn(event->position().toPoint()))
        emit editaComponente(*ref);
}

void LienzoDiseno::keyPressEvent(QKeyEvent* event)
{
    const double paso = m_documento.rejilla();
    QPointF direccion;
    switch (event->key()) {
    case Qt::Key_Left: direccion = {-paso, 0}; break;
    case Qt::Key_Right: direccion = {paso, 0}; break;
    case Qt::Key_Up: direccion = {0, -paso}; break;
    case Qt::Key_Down: direccion = {0, paso}; break;
    default: break;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (!direccion.isNull()) {
        // Shift makes the step a change of size: Right widens by one grid step, Up takes one from
        // the height.
        if (event->modifiers() & Qt::ShiftModifier)
            m_documento.redimensiona(QSizeF(direccion.x(), direccion.y()));
        else
            m_documento.mueve(direccion, true);
    } else if (event->key() == Qt::Key_Delete) {
        m_documento.borraSeleccion();
    } else if (control && event->key() == Qt::Key_C) {
        m_documento.copia();
    } else if (control && event->key() == Qt::Key_X) {
        // Copy comes first, while the selection still exists.
        m_documento.copia();
        m_documento.borraSeleccion();
    } else if (control && event->key() == Qt::Key_V) {
        m_documento.pega();
    } else if (control && event->key() == Qt::Key_Y) {
        m_documento.historial().redo();
    } else if (control && event->key() == Qt::Key_Z) {
        if (event->modifiers() & Qt::ShiftModifier)
            m_documento.historial().redo();
        else
            m_documento.historial().undo();
    } else if (event->key() == Qt::Key_Escape && m_herramienta) {
        m_herramienta.reset();
        emit herramientaUsada();
    } else {
        QWidget::keyPressEvent(event);
    }
}

} // namespace printing::diseno
