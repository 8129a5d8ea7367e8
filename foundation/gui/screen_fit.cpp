#include "foundation/gui/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace marvik {

QRect fit_on_screen(const QRect& window, bool placed, const QSize& minimum, const QRect& available,
                    const QSize& decoration)
{
    const QSize room = (available.size() - decoration).expandedTo(QSize(1, 1));
    const QSize size = window.size().boundedTo(room).expandedTo(minimum);
    QRect out(window.topLeft(), size);
    if (!placed) return out;
    // The title bar sits above the client area and the borders beside it.
    const int left = available.left() + decoration.width() / 2;
    const int top = available.top() + decoration.height() - decoration.width() / 2;
    const int right = available.right() - decoration.width() / 2;
    const int bottom = available.bottom() - decoration.width() / 2;
    out.moveLeft(std::max(left, std::min(out.left(), right - size.width() + 1)));
    out.moveTop(std::max(top, std::min(out.top(), bottom - size.height() + 1)));
    return out;
}

QRect place_beside(const QRect& main, const QSize& frame, const QRect& screen, int minWidth,
                   const std::vector<QRect>& keepClear)
{
    const QSize size = frame.boundedTo(screen.size());
    const int top = std::max(screen.top(), std::min(main.top(), screen.bottom() + 1 - size.height()));
    std::vector<QRect> candidates;
    auto add = [&](int left, int width) {
        const QRect r(left, top, width, size.height());
        if (width >= 1 && screen.contains(r)) candidates.push_back(r);
    };
    // Beside the main window, whole.
    add(main.right() + 1, size.width());
    add(main.left() - size.width(), size.width());
    // Beside it, narrowed to the room up to the screen's edge or the nearest
    // other tool window on that side.
    if (minWidth > 0) {
        const QRect row(screen.left(), top, screen.width(), size.height());
        int rightEdge = screen.right(), leftEdge = screen.left();
        for (const QRect& o : keepClear) {
            if (!o.intersects(row)) continue;
            if (o.left() > main.right()) rightEdge = std::min(rightEdge, o.left() - 1);
            if (o.right() < main.left()) leftEdge = std::max(leftEdge, o.right() + 1);
        }
        const int rightRoom = rightEdge - main.right(), leftRoom = main.left() - leftEdge;
        if (rightRoom >= minWidth) add(main.right() + 1, std::min(size.width(), rightRoom));
        if (leftRoom >= minWidth) add(main.left() - std::min(size.width(), leftRoom), std::min(size.width(), leftRoom));
    }
    // Over the main window: beside another tool window or at the screen's
    // edges.
    for (const QRect& o : keepClear) {
        add(o.left() - size.width(), size.width());
        add(o.right() + 1, size.width());
    }
    add(screen.right() + 1 - size.width(), size.width());
    add(screen.left(), size.width());
    auto area = [](const QRect& a, const QRect& b) {
        const QRect i = a.intersected(b);
        return i.isEmpty() ? 0LL : static_cast<long long>(i.width()) * i.height();
    };
    const QRect* best = nullptr;
    long long bestOthers = 0, bestMain = 0;
    for (const QRect& c : candidates) {
        long long others = 0;
        for (const QRect& o : keepClear) others += area(c, o);
        const long long onMain = area(c, main);
        if (!best || others < bestOthers || (others == bestOthers && onMain < bestMain)) {
            best = &c;
            bestOthers = others;
            bestMain = onMain;
        }
    }
    return best ? *best : QRect(screen.topLeft(), size);
}

QSize frame_margins(const QWidget* w, const QWidget* like)
{
    for (const QWidget* x : {w, like})
        if (x && x->isVisible() && x->frameGeometry().size() != x->size()) return x->frameGeometry().size() - x->size();
    return windowDecoration;
}

QRect frame_of(const QWidget* w)
{
    const QRect frame = w->frameGeometry();
    if (frame.size() != w->size()) return frame;
    const int side = windowDecoration.width() / 2;
    return w->geometry().adjusted(-side, side - windowDecoration.height(), side, side);
}

void show_beside(QWidget* tool, const QWidget* main, int minWidth, const std::vector<const QWidget*>& keepClear)
{
    if (!tool || !main) return;
    const QScreen* screen = main->screen();
    if (!screen) return;
    std::vector<QRect> others;
    for (const QWidget* w : keepClear)
        if (w && w != tool && w->isVisible()) others.push_back(w->frameGeometry());
    const QSize decoration = frame_margins(tool, main);
    const QRect to = place_beside(frame_of(main), tool->size() + decoration, screen->availableGeometry(),
                                  minWidth > 0 ? minWidth + decoration.width() : 0, others);
    const QSize client = to.size() - decoration;
    if (client != tool->size()) tool->resize(client.expandedTo(tool->minimumSize()));
    tool->move(to.topLeft());
}

const QWidget* program_window(const QWidget* except)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && qobject_cast<QMainWindow*>(w)) return w;
    const QWidget* active = QApplication::activeWindow();
    return active && active != except && active->isVisible() ? active : nullptr;
}

namespace {

void fit(QWidget* w)
{
    if (!w || !w->isWindow() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) return;
    const QScreen* screen = w->screen();
    if (!screen) return;
    const QRect now = w->geometry();
    // The window manager's frame as it is, or as it framed the program's
    // window where this one has none yet.
    const QRect to = fit_on_screen(now, w->testAttribute(Qt::WA_Moved), w->minimumSize(), screen->availableGeometry(),
                                   frame_margins(w, program_window(w)));
    if (to.size() != now.size() && w->minimumSize() != w->maximumSize()) w->resize(to.size());
    // move() places the frame; the fit is of the client area.
    if (to.topLeft() != now.topLeft()) w->move(to.topLeft() - (now.topLeft() - w->frameGeometry().topLeft()));
}

}  // namespace

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow()) {
            fit(w);
            QTimer::singleShot(0, w, [p = QPointer<QWidget>(w)] { fit(p); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void keep_windows_on_screen()
{
    static ScreenFit* installed = nullptr;
    if (installed || !qApp) return;
    installed = new ScreenFit(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace marvik
