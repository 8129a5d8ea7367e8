#include "foundation/gui/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace marvik {

QRect fit_on_screen(const QRect& window, bool placed, const QSize& minimum, const QRect& available)
{
    const QSize room = (available.size() - windowDecoration).expandedTo(QSize(1, 1));
    const QSize size = window.size().boundedTo(room).expandedTo(minimum);
    QRect out(window.topLeft(), size);
    if (!placed) return out;
    // The title bar sits above the client area and the borders beside it.
    const int left = available.left() + windowDecoration.width() / 2;
    const int top = available.top() + windowDecoration.height() - windowDecoration.width() / 2;
    const int right = available.right() - windowDecoration.width() / 2;
    const int bottom = available.bottom() - windowDecoration.width() / 2;
    out.moveLeft(std::max(left, std::min(out.left(), right - size.width() + 1)));
    out.moveTop(std::max(top, std::min(out.top(), bottom - size.height() + 1)));
    return out;
}

namespace {

void fit(QWidget* w)
{
    if (!w || !w->isWindow() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) return;
    const QScreen* screen = w->screen();
    if (!screen) return;
    const QRect now = w->geometry();
    const QRect to = fit_on_screen(now, w->testAttribute(Qt::WA_Moved), w->minimumSize(), screen->availableGeometry());
    if (to.size() != now.size() && w->minimumSize() != w->maximumSize()) w->resize(to.size());
    if (to.topLeft() != now.topLeft()) w->move(to.topLeft());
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
