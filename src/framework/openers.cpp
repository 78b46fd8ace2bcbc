#include "framework/openers.h"

#include "framework/work_area.h"

#include <QPointer>

namespace {
QPointer<QMdiArea> g_area;
}

QMdiArea* areaMdi() { return g_area.data(); }

void setAreaMdi(QMdiArea* area) { g_area = area; }

namespace openers_detail {

QMdiSubWindow* subventana(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

void aFrente(QWidget* w)
{
    QWidget* frame = subventana(w) ? static_cast<QWidget*>(subventana(w)) : w;
    if (frame->isMinimized())
        frame->showNormal();
    if (QMdiSubWindow* sub = subventana(w); sub && areaMdi())
        areaMdi()->setActiveSubWindow(sub);
    frame->raise();
    frame->activateWindow();
}

void cierra(QWidget* w)
{
    if (QMdiSubWindow* sub = subventana(w))
        sub->close();
    else
        w->close();
}

void muestraSeleccion(QWidget* w)
{
    QDialog host(QApplication::activeWindow());
    host.setWindowTitle(w->windowTitle());
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    layout->addWidget(w);
    host.resize(w->size());
    host.exec();
    delete w;
}

void muestraEnArea(QWidget* w)
{
    if (QMdiArea* area = areaMdi()) {
        // The size the window gave itself (or its saved one), which the sub-window would forget.
        const QSize propio = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        if (propio.isValid()) {
            const QSize marco = sub->size() - w->size();
            sub->resize((propio + marco).boundedTo(area->viewport()->size()));
        }
        // Placed by the area for the size it had on showing; with its own size it may overhang.
        keepInsideWorkArea(sub);
        // Into the control the window chose for itself (a browse window's search box).
        QWidget* foco = w->focusWidget();
        (foco ? foco : w)->setFocus(Qt::OtherFocusReason);
        return;
    }
    w->show();
}

} // namespace openers_detail

void cierraVentanaDe(QWidget* w, bool eleccionHecha)
{
    if (auto* host = qobject_cast<QDialog*>(w->window()); host && static_cast<QWidget*>(host) != w) {
        if (eleccionHecha)
            host->accept();
        else
            host->reject();
        return;
    }
    openers_detail::cierra(w);
}
