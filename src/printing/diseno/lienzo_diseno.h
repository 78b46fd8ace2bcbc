#pragma once

#include "printing/diseno/documento_diseno.h"
#include "printing/image_files.h"
#include "printing/rendered_document.h"
#include "printing/text_metrics.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace printing::diseno {

// The designer's drawing of the page: its bands one under another, each under a strip with its
// kind and name, with their components drawn as they print. The mouse selects (Ctrl or Shift add
// to the selection, a rubber band takes what it touches), drags, resizes by the handles, sets a
// band's height by its lower edge and places the component chosen in the toolbox; the keys move
// (arrows), resize (Shift+arrows), delete (Del), copy, cut, paste, undo and redo.
class LienzoDiseno : public QWidget {
    Q_OBJECT
public:
    explicit LienzoDiseno(DocumentoDiseno& documento, QWidget* parent = nullptr);

    double escala() const { return m_escala; } // pixels per millimetre
    void ponEscala(double pixelesPorMm);
    // The kind of component the next click in a band places (none: the mouse selects).
    void ponHerramienta(std::optional<ComponentKind> tipo) { m_herramienta = tipo; }
    std::optional<ComponentKind> herramienta() const { return m_herramienta; }

    // Where things are drawn, in the widget's pixels.
    QRect rectBanda(int banda) const;     // the band's own area
    QRect rectCabecera(int banda) const;  // the strip above it
    QPoint puntoDe(int banda, QPointF mm) const;
    QRect rectComponente(RefComponente ref) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void herramientaUsada();
    void editaComponente(printing::diseno::RefComponente ref); // a double click on it

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Modo { Nada, Arrastra, Redimensiona, AltoBanda, Marco };

    int bandaEn(QPoint punto) const;           // the band whose area holds it; -1 none
    int cabeceraEn(QPoint punto) const;        // the band whose strip holds it; -1 none
    int bordeBandaEn(QPoint punto) const;      // the band whose lower edge is under it; -1 none
    std::optional<RefComponente> componenteEn(QPoint punto) const;
    std::optional<std::pair<RefComponente, int>> asaEn(QPoint punto) const;
    std::vector<QRect> asas(const QRect& rect) const;
    QRectF rectRedimensionado(QPointF desplazamientoMm) const;
    double anchoUtil() const;
    void dibujaBanda(QPainter& p, int banda);
    const std::vector<PageItem>& itemsBanda(int banda);
    void actualizaTamano();

    DocumentoDiseno& m_documento;
    TextMetrics m_metricas;
    ImageFiles m_imagenes;
    // What each band draws, made when it is first painted; dropped when the template or the zoom
    // changes.
    std::vector<std::optional<std::vector<PageItem>>> m_itemsBanda;
    double m_escala = 4;
    std::optional<ComponentKind> m_herramienta;

    Modo m_modo = Modo::Nada;
    QPoint m_inicio;
    QPoint m_actual;
    RefComponente m_refAsa;
    int m_asa = -1;
    int m_bandaAlto = -1;
};

} // namespace printing::diseno
