/*
 * Windows are shrunk and moved until they lie inside the area they belong to: the viewport for an
 * MDI window, the screen's available area for a top-level one. An application-wide event filter
 * applies this to top-level windows, dialogs and popups as they show. MDI windows do not pass that
 * filter, so they need a direct call.
 */
#include "framework/work_area.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The rectangle made no larger than the area and moved inside it.
QRect fitted(QRect rect, const QRect& area)
{
    rect.setSize(rect.size().boundedTo(area.size()));
    // The size is cut first because std::clamp needs its upper bound not below the lower. With an
    // area from 0 to 1000, a rectangle 300 wide at 900 moves to 700.
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.left() + area.width() - rect.width()));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.top() + area.height() - rect.height()));
    return rect;
}

QScreen* screenOf(const QWidget* window)
{
    // No screen lies under the centre of a window placed off the desktop, so the window's own
    // screen, then the primary one, stands in.
    if (QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center()))
        return screen;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

class WorkAreaGuard : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Popup))
            keepInsideWorkArea(widget);
        // False lets the event go on to the widget.
        return false;
    }
};

} // namespace

void keepInsideWorkArea(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
        QMdiArea* area = sub->mdiArea();
        // An empty viewport gives no area to fit into.
        if (!area || sub->isMaximized() || sub->isMinimized() || area->viewport()->rect().isEmpty())
            return;
        const QRect inside = fitted(sub->geometry(), area->viewport()->rect());
        if (inside != sub->geometry())
            sub->setGeometry(inside);
        return;
    }
    if (!window->isWindow() || window->isMaximized() || window->isFullScreen())
        return;
    QScreen* screen = screenOf(window);
    if (!screen)
        return;
    // Placed and sized by its frame (the title bar included), which move() positions.
    const QRect frame = window->frameGeometry();
    const QRect inside = fitted(frame, screen->availableGeometry());
    if (inside == frame)
        return;
    // resize() takes the size without the frame, so only the frame's excess is taken off: a frame
    // of 820x640 cut to 800x600 turns a window of 810x600 into 790x560.
    window->resize(window->size() - (frame.size() - inside.size()));
    window->move(inside.topLeft());
}

void keepWindowsInsideWorkArea()
{
    // The static makes later calls do nothing, so the filter is not installed twice. The
    // application object must exist before the first call.
    static WorkAreaGuard* guard = [] {
        auto* g = new WorkAreaGuard();
        qApp->installEventFilter(g);
        return g;
    }();
    Q_UNUSED(guard);
}
