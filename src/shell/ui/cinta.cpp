/*
 * Builds a ribbon from a tab bar placed over a stack of pages, where choosing a tab shows the page
 * with the same index. Pages are added first, then groups on a page, then buttons or other widgets
 * in a group. The methods find their place through the layouts that earlier calls made: a page's
 * row ends in a stretch, and a group's first layout item is its row of buttons. Icons are drawn at
 * run time from the caption and a colour.
 */
#include "shell/ui/cinta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kLadoIcono = 32;

// The tab bar with an optional coloured band on one tab.
class PestanasCinta : public QTabBar {
public:
    using QTabBar::QTabBar;
    // Index of the tab with the band; -1 for none.
    int marcada = -1;
    QColor color;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first, otherwise the tabs would cover the band. An index beyond
        // the tabs or an invalid colour draws nothing more.
        QTabBar::paintEvent(event);
        if (marcada < 0 || marcada >= count() || !color.isValid())
            return;
        QPainter painter(this);
        const QRect tab = tabRect(marcada);
        // Four pixels high and two in from each side: a tab at x 100, 80 wide, gets a band at x
        // 102, 76 wide.
        painter.fillRect(QRect(tab.left() + 2, tab.top() + 1, tab.width() - 4, 4), color);
    }
};

// Captions of more than one word that would make a button too wide go on two lines.
QString enDosLineas(const QString& caption)
{
    if (caption.size() <= 12 || !caption.contains(QLatin1Char(' ')))
        return caption;
    // Cuts at the space nearest the middle, the first one on a tie. "Gestión de usuarios" has 19
    // characters and its middle at 9; the spaces are at 7 and 10, so it splits into "Gestión de"
    // and "usuarios".
    int corte = -1;
    for (int i = 0; i < caption.size(); ++i)
        if (caption[i] == QLatin1Char(' ') && (corte < 0 || qAbs(i - caption.size() / 2) < qAbs(corte - caption.size() / 2)))
            corte = i;
    return caption.left(corte) + QLatin1Char('\n') + caption.mid(corte + 1);
}

// Takes the first letters of the first two words that begin with a letter: "Copiar usuario" gives
// "CU". With fewer than two such words it takes the caption's first two characters, so "Cursos"
// gives "Cu".
QString iniciales(const QString& caption)
{
    QString letras;
    for (const QString& palabra : caption.split(QRegularExpression(QStringLiteral("[\\s.\\-]+")), Qt::SkipEmptyParts))
        if (letras.size() < 2 && palabra[0].isLetter())
            letras += palabra[0].toUpper();
    if (letras.size() < 2 && caption.size() > 1)
        letras = caption.left(1).toUpper() + caption.mid(1, 1).toLower();
    return letras;
}

} // namespace

Cinta::Cinta(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AdvToolBarPager1"));
    // Without this attribute a QWidget subclass does not paint a background set by a style sheet.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    m_pestanas = new PestanasCinta(this);
    m_pestanas->setObjectName(QStringLiteral("pestanas"));
    m_pestanas->setDrawBase(false);
    m_pestanas->setExpanding(false);
    m_paginas = new QStackedWidget(this);
    m_paginas->setObjectName(QStringLiteral("paginas"));
    layout->addWidget(m_pestanas);
    layout->addWidget(m_paginas);
    // The stack only follows the tab bar, so pages are changed through the tabs.
    connect(m_pestanas, &QTabBar::currentChanged, m_paginas, &QStackedWidget::setCurrentIndex);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int Cinta::addPagina(const QString& titulo)
{
    auto* pagina = new QWidget(m_paginas);
    pagina->setObjectName(QStringLiteral("pagina"));
    auto* fila = new QHBoxLayout(pagina);
    fila->setContentsMargins(4, 2, 4, 2);
    fila->setSpacing(2);
    // This closing stretch pushes the groups to the left; addGrupo counts on it being the last
    // item.
    fila->addStretch();
    m_paginas->addWidget(pagina);
    // The page is already in the stack when the tab appears, since the first tab makes
    // currentChanged fire at once. One page and one tab per call keep both indexes equal.
    return m_pestanas->addTab(titulo);
}

QWidget* Cinta::addGrupo(int pagina, const QString& titulo)
{
    QWidget* page = m_paginas->widget(pagina);
    auto* grupo = new QFrame(page);
    grupo->setObjectName(QStringLiteral("grupo"));
    grupo->setFrameShape(QFrame::StyledPanel);
    auto* columna = new QVBoxLayout(grupo);
    columna->setContentsMargins(3, 2, 3, 1);
    columna->setSpacing(1);
    auto* botones = new QHBoxLayout();
    botones->setSpacing(0);
    // Must stay the first item of the column, because addWidget looks for the button row at
    // position 0.
    columna->addLayout(botones, 1);
    auto* caption = new QLabel(titulo, grupo);
    caption->setObjectName(QStringLiteral("tituloGrupo"));
    caption->setAlignment(Qt::AlignCenter);
    columna->addWidget(caption);
    auto* fila = static_cast<QHBoxLayout*>(page->layout());
    fila->insertWidget(fila->count() - 1, grupo); // before the closing stretch
    return grupo;
}

void Cinta::addWidget(QWidget* grupo, QWidget* widget)
{
    widget->setParent(grupo);
    // The casts hold only for a group made by addGrupo.
    static_cast<QBoxLayout*>(grupo->layout()->itemAt(0)->layout())->addWidget(widget, 0, Qt::AlignTop);
}

QToolButton* Cinta::addBoton(QWidget* grupo, const QString& caption, const QColor& color)
{
    auto* boton = new QToolButton(grupo);
    boton->setText(enDosLineas(caption));
    // The tooltip keeps the caption on one line, without the break the button text may have.
    boton->setToolTip(caption);
    boton->setIcon(icono(caption, color));
    boton->setIconSize(QSize(kLadoIcono, kLadoIcono));
    boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    boton->setAutoRaise(true);
    boton->setMinimumWidth(58);
    addWidget(grupo, boton);
    return boton;
}

int Cinta::paginaActual() const { return m_pestanas->currentIndex(); }

void Cinta::setPaginaActual(int pagina) { m_pestanas->setCurrentIndex(pagina); }

void Cinta::marcaPestana(int pagina, const QColor& color)
{
    // The cast is valid because the constructor creates the bar as a PestanasCinta. There is a
    // single mark, so marking another page moves it.
    auto* pestanas = static_cast<PestanasCinta*>(m_pestanas);
    pestanas->marcada = pagina;
    pestanas->color = color;
    pestanas->update();
}

QIcon Cinta::icono(const QString& caption, const QColor& color)
{
    QPixmap pixmap(kLadoIcono, kLadoIcono);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, 0, kLadoIcono);
    fondo.setColorAt(0, color.lighter(150));
    fondo.setColorAt(1, color.darker(120));
    painter.setBrush(fondo);
    painter.setPen(QPen(color.darker(170), 1));
    // The half-pixel offset puts the one-pixel outline on whole pixels, which keeps its straight
    // sides sharp under antialiasing.
    painter.drawRoundedRect(QRectF(1.5, 1.5, kLadoIcono - 3, kLadoIcono - 3), 6, 6);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, iniciales(caption));
    return QIcon(pixmap);
}
