/*
 * Turns the colours of a visual style into one Qt style sheet. The sheet is a fixed template with
 * @ placeholders, which are replaced by the style's own colours and by two derived values: a
 * vertical gradient and a muted text colour. It keeps no state, so the same style gives the same
 * text each time.
 */
#include "shell/ui/hoja_estilo.h"

#include "shell/estilos.h"

#include <QColor>

namespace {

// Averages two colours channel by channel with integer division: #ffffff and #000000 give 127 per
// channel, so #7f7f7f. The result is in the #rrggbb form, without alpha.
QString mezcla(const QString& a, const QString& b)
{
    const QColor x(a);
    const QColor y(b);
    return QColor((x.red() + y.red()) / 2, (x.green() + y.green()) / 2, (x.blue() + y.blue()) / 2).name();
}

} // namespace

QString hojaEstilo(const EstiloVisual& e)
{
    // Runs from top to bottom, from the light colour to the dark one, as x stays at 0 while y goes
    // from 0 to 1.
    const QString degradado =
        QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)").arg(e.claro, e.oscuro);
    // Disabled items get a colour halfway between the text and the dark background, so they fade
    // but stay related to the style.
    const QString apagado = mezcla(e.texto, e.oscuro);
    // Selectors with # match object names, so barraCinta and AdvGlowMenuButton1 must stay equal to
    // the names set in the main window; a renamed widget would silently lose its rules.
    QString hoja = QStringLiteral(R"(
QMenuBar { background: @degradado; color: @texto; }
QMenuBar::item { background: transparent; padding: 3px 9px; }
QMenuBar::item:selected { background: @resalte; color: #000000; border-radius: 2px; }
QMenu { background: @claro; color: @texto; border: 1px solid @borde; }
QMenu::item { padding: 4px 24px 4px 20px; }
QMenu::item:selected { background: @resalte; color: #000000; }
QMenu::item:disabled { color: @apagado; }
QMenu::separator { height: 1px; background: @borde; margin: 3px 6px; }
QToolBar#barraCinta { background: @oscuro; border: none; padding: 0px; spacing: 0px; }
#AdvToolBarPager1 { background: @degradado; }
#AdvToolBarPager1 QTabBar::tab { background: transparent; color: @texto; padding: 4px 16px; margin-top: 2px;
                                  border: 1px solid transparent; border-bottom: none; }
#AdvToolBarPager1 QTabBar::tab:selected { background: @activa; border-color: @borde;
                                           border-top-left-radius: 4px; border-top-right-radius: 4px; }
#AdvToolBarPager1 QTabBar::tab:hover:!selected { background: @resalte; color: #000000; }
#AdvToolBarPager1 QStackedWidget#paginas { background: @activa; border: 1px solid @borde; }
#AdvToolBarPager1 QWidget#pagina { background: @activa; }
#AdvToolBarPager1 QFrame#grupo { background: @degradado; border: 1px solid @borde; border-radius: 3px; }
#AdvToolBarPager1 QLabel#tituloGrupo { color: @texto; background: transparent; }
#AdvToolBarPager1 QToolButton { color: @texto; background: transparent; border: 1px solid transparent; border-radius: 3px; padding: 1px; }
#AdvToolBarPager1 QToolButton:hover { background: @resalte; color: #000000; border-color: @borde; }
#AdvToolBarPager1 QToolButton:disabled { color: @apagado; }
#AdvToolBarPager1 QToolButton#AdvGlowMenuButton1 { padding-right: 12px; }
QStatusBar#barra { background: @degradado; color: @texto; }
QStatusBar#barra QLabel { color: @texto; }
QStatusBar#barra QLabel:disabled { color: @apagado; }
)");
    // Replaces every occurrence of each placeholder. None of the names is the beginning of
    // another, so the order is free now; a new @textoclaro, say, would have to be replaced before
    // @texto.
    hoja.replace(QStringLiteral("@degradado"), degradado)
        .replace(QStringLiteral("@claro"), e.claro)
        .replace(QStringLiteral("@oscuro"), e.oscuro)
        .replace(QStringLiteral("@texto"), e.texto)
        .replace(QStringLiteral("@borde"), e.borde)
        .replace(QStringLiteral("@resalte"), e.resalte)
        .replace(QStringLiteral("@activa"), e.activa)
        .replace(QStringLiteral("@apagado"), apagado);
    return hoja;
}
