#include "foundation/gui/screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>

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
                   const std::vector<QRect>& keepClear, int mainHead, const std::vector<QRect>& onTop)
{
    const QSize size = frame.boundedTo(screen.size());
    auto top_within = [&](int top) {
        return std::max(screen.top(), std::min(top, screen.bottom() + 1 - size.height()));
    };
    auto left_within = [&](int left, int width) {
        return std::max(screen.left(), std::min(left, screen.right() + 1 - width));
    };
    // Level with the main window's top; where that covers its head, just
    // below the head; or down at the screen's foot.
    std::vector<int> tops{top_within(main.top())};
    for (int t : {top_within(main.top() + mainHead), top_within(screen.bottom() + 1 - size.height())})
        if (std::find(tops.begin(), tops.end(), t) == tops.end()) tops.push_back(t);
    std::vector<QRect> candidates;
    auto add_at = [&](int left, int top, int width, int height) {
        const QRect r(left, top, width, height);
        if (width >= 1 && screen.contains(r)) candidates.push_back(r);
    };
    auto add = [&](int left, int width) {
        for (int top : tops) add_at(left, top, width, size.height());
    };
    // Beside the main window, whole.
    add(main.right() + 1, size.width());
    add(main.left() - size.width(), size.width());
    // Beside it, narrowed to the room up to the screen's edge or the nearest
    // other window on that side.
    if (minWidth > 0) {
        const QRect row(screen.left(), tops.front(), screen.width(), size.height());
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
    // Below or above it, under its middle, its left or its right edge.
    for (int left :
         {left_within(main.center().x() - size.width() / 2, size.width()), left_within(main.left(), size.width()),
          left_within(main.right() + 1 - size.width(), size.width())}) {
        add_at(left, main.bottom() + 1, size.width(), size.height());
        add_at(left, main.top() - size.height(), size.width(), size.height());
    }
    // Over the main window: beside another window or at the screen's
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
    const QRect head(main.left(), main.top(), main.width(), std::max(0, mainHead));
    // What each place covers, weighed in the order of the rule above.
    auto cost = [&](const QRect& c) {
        long long under = 0, others = 0;
        for (const QRect& o : onTop) under += area(c, o);
        for (const QRect& o : keepClear) others += area(c, o);
        return std::array<long long, 4>{under, area(c, head), others, area(c, main)};
    };
    const QRect* best = nullptr;
    std::array<long long, 4> bestCost{};
    for (const QRect& c : candidates) {
        const auto k = cost(c);
        if (!best || k < bestCost) {
            best = &c;
            bestCost = k;
        }
    }
    return best ? *best : QRect(screen.topLeft(), size);
}

namespace {

// The frame the window manager has drawn around `w`: none until it has
// framed it. Asked of the platform each time, since Qt's own idea of a
// frame (QWidget::frameGeometry) is only brought up to date when the window
// is moved afterwards.
QMargins drawn_margins(const QWidget* w)
{
    const QWindow* h = w && w->isVisible() ? w->windowHandle() : nullptr;
    return h ? h->frameMargins() : QMargins();
}

bool framed(const QWidget* w) { return !drawn_margins(w).isNull(); }

}  // namespace

QMargins drawn_frame(const QWidget* w, const QWidget* like)
{
    for (const QWidget* x : {w, like})
        if (framed(x)) return drawn_margins(x);
    return {};
}

QSize frame_margins(const QWidget* w, const QWidget* like)
{
    for (const QWidget* x : {w, like})
        if (framed(x)) {
            const QMargins m = drawn_margins(x);
            return {m.left() + m.right(), m.top() + m.bottom()};
        }
    return windowDecoration;
}

QRect frame_of(const QWidget* w)
{
    if (framed(w)) return w->windowHandle()->frameGeometry();
    const int side = windowDecoration.width() / 2;
    return w->geometry().adjusted(-side, side - windowDecoration.height(), side, side);
}

namespace {

// Where a window's frame is still to go once the window manager has framed
// it, and the size the window was placed for.
const char* frameTarget = "marvikFrameAt";
const char* placedFor = "marvikPlacedFor";
const char* settleTries = "marvikSettleTries";
const char* besideGuess = "marvikBesideGuess";
// Set while a check places the window again (its count of checks goes on).
const char* settling = "marvikSettling";
// How long a placed window stands still before it is checked, and how often
// it is put right at most.
constexpr int settleQuietMs = 120;
constexpr int settleChecks = 6;

void settle_frame(QWidget* w);

// Checks `w` once it has stood still for settleQuietMs (each move of the
// window starts the wait again).
void settle_later(QWidget* w)
{
    auto* timer = w->findChild<QTimer*>("marvikSettleTimer", Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(w);
        timer->setObjectName("marvikSettleTimer");
        timer->setSingleShot(true);
        timer->setInterval(settleQuietMs);
        QObject::connect(timer, &QTimer::timeout, w, [w] { settle_frame(w); });
    }
    timer->start();
}

// Puts the frame of `w` at `at`. A window the window manager has not framed
// yet is moved by its client area, to where the frame will have it (by the
// frame of `like` where it has one); once framed it is put right if the
// manager put it elsewhere (settle_frame).
void place_frame_at(QWidget* w, const QPoint& at, const QWidget* like)
{
    w->setProperty(placedFor, w->size());
    // Checked once the window manager has shown it: a window shown again may
    // be placed by the manager anew.
    w->setProperty(frameTarget, at);
    if (!w->property(settling).toBool()) w->setProperty(settleTries, QVariant());
    if (framed(w)) {
        const QMargins m = drawn_margins(w);
        w->windowHandle()->setPosition(at + QPoint(m.left(), m.top()));
    } else {
        QPoint inset(windowDecoration.width() / 2, windowDecoration.height() - windowDecoration.width() / 2);
        if (framed(like)) inset = QPoint(drawn_margins(like).left(), drawn_margins(like).top());
        w->move(at + inset);
    }
    settle_later(w);
}

// Whether `w` is a window of the program's own that a placed window keeps
// clear of: shown, and no menu, tooltip or the like.
bool shown_window(const QWidget* w)
{
    return w && w->isWindow() && w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup &&
           w->windowType() != Qt::Desktop;
}

// The top of `main` that a window placed beside it leaves free: its title
// bar and, for a main window, its menu bar and the row of buttons above
// its map (the commands the user reaches for while the window is open).
int head_of(const QWidget* main)
{
    const QRect frame = frame_of(main);
    int bottom = main->geometry().top();
    if (const auto* mw = qobject_cast<const QMainWindow*>(main); mw && mw->centralWidget()) {
        const QWidget* work = mw->findChild<const QWidget*>("plotArea");
        bottom = (work ? work : mw->centralWidget())->mapToGlobal(QPoint(0, 0)).y();
    }
    return std::max(0, bottom - frame.top());
}

// Places `w` again for the size it has now: a modal window beside the
// window it belongs to, a tool window beside the program's window.
void place_again(QWidget* w)
{
    if (w->isModal()) place_modal(w);
    else if (const QWidget* main = program_window(w))
        show_beside(w, main);
}

// The check of a placed window once the window manager has done with it:
// its frame where it was meant to be, or, where its size changed since or
// it was placed beside a main window not yet framed, where it now belongs.
// The manager answers the program's requests in turn and may place a
// window it is framing after them; the check waits until the window has
// stood still a moment, and puts it right at most a few times (a user's
// own move then stays).
void settle_frame(QWidget* w)
{
    const QVariant target = w->property(frameTarget);
    if (!target.isValid() || !w->isVisible()) return;
    const int tries = w->property(settleTries).toInt();
    if (!framed(w)) {
        // Not framed yet (or no window manager): looked at again later.
        if (tries < settleChecks && QGuiApplication::platformName() == "xcb") {
            w->setProperty(settleTries, tries + 1);
            settle_later(w);
        } else {
            w->setProperty(frameTarget, QVariant());
        }
        return;
    }
    const bool guessed = w->property(besideGuess).toBool() && framed(program_window(w));
    auto again = [w, tries] {
        w->setProperty(settleTries, tries + 1);
        w->setProperty(settling, true);
        place_again(w);
        w->setProperty(settling, QVariant());
    };
    if (tries < settleChecks && (guessed || w->size() != w->property(placedFor).toSize())) {
        w->setProperty(besideGuess, QVariant());
        again();
        return;
    }
    const bool there = w->windowHandle()->framePosition() == target.toPoint();
    const bool onScreen = !w->screen() || w->screen()->availableGeometry().contains(frame_of(w));
    if ((there && onScreen) || tries >= settleChecks) {
        w->setProperty(frameTarget, QVariant());
        w->setProperty(settleTries, QVariant());
        return;
    }
    if (there) {
        // Where it was meant to be, and not wholly on the screen: the size
        // changed on the way; placed again.
        again();
        return;
    }
    w->setProperty(settleTries, tries + 1);
    const QMargins m = drawn_margins(w);
    const QPoint client = target.toPoint() + QPoint(m.left(), m.top());
    // A window manager may take a request for the place the frame stands
    // at for no move at all (openbox does): a step aside first.
    if (client == w->windowHandle()->framePosition()) w->windowHandle()->setPosition(client + QPoint(0, 1));
    w->windowHandle()->setPosition(client);
    settle_later(w);
}

}  // namespace

void show_beside(QWidget* tool, const QWidget* main, int minWidth)
{
    if (!tool || !main) return;
    const QScreen* screen = main->screen();
    if (!screen) return;
    std::vector<QRect> others, onTop;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == tool || w == main || !shown_window(w)) continue;
        // A window still being put where it was placed counts where it goes.
        QRect frame = frame_of(w);
        if (const QVariant at = w->property(frameTarget); at.isValid()) frame.moveTopLeft(at.toPoint());
        others.push_back(frame);
        if (w->windowFlags() & Qt::WindowStaysOnTopHint) onTop.push_back(frame);
    }
    const QSize decoration = frame_margins(tool, main);
    // The size the window can have: the window system may report a size it
    // was asked for earlier, which a window of fixed size does not take.
    const QSize size = tool->size().expandedTo(tool->minimumSize()).boundedTo(tool->maximumSize());
    const QRect to = place_beside(frame_of(main), size + decoration, screen->availableGeometry(),
                                  minWidth > 0 ? minWidth + decoration.width() : 0, others, head_of(main), onTop);
    const QSize client = to.size() - decoration;
    if (client != tool->size()) tool->resize(client.expandedTo(tool->minimumSize()));
    place_frame_at(tool, to.topLeft(), main);
    // Placed beside a main window the window manager had not framed yet
    // (a dialog of the program's start): placed again once it has.
    tool->setProperty(besideGuess, framed(main) ? QVariant() : QVariant(true));
}

void show_tool_window(QWidget* tool, const QWidget* main, int minWidth)
{
    if (!tool || tool->isVisible()) return;
    static const char* placedOnce = "marvikPlacedBeside";
    if (!tool->property(placedOnce).toBool() && shown_window(main)) {
        show_beside(tool, main, minWidth);
        tool->setProperty(placedOnce, true);
    }
    tool->show();
}

void place_modal(QWidget* modal)
{
    if (!modal) return;
    // A box or dialog asked by another dialog goes beside that one; any
    // other beside the program's window.
    const QWidget* owner = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
    if (!shown_window(owner) || owner == modal || !owner->isModal()) owner = program_window(modal);
    if (!shown_window(owner)) return;
    show_beside(modal, owner);
}

namespace {

// The first window the program showed that is no dialog, tool window or
// menu: the main form of a program without a map window.
QPointer<QWidget>& first_form()
{
    static QPointer<QWidget> form;
    return form;
}

void note_form(QWidget* w)
{
    if (first_form() || qobject_cast<QDialog*>(w) || w->isModal() || w->windowType() != Qt::Window ||
        (w->windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    first_form() = w;
}

}  // namespace

const QWidget* program_window(const QWidget* except)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && qobject_cast<QMainWindow*>(w)) return w;
    if (const QWidget* form = first_form(); form && form != except && form->isVisible()) return form;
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
    // The fit is of the client area.
    if (to.topLeft() == now.topLeft()) return;
    if (framed(w)) w->windowHandle()->setPosition(to.topLeft());
    else
        w->move(to.topLeft());
}

}  // namespace

namespace {

// Set while a window is placed (its own resize comes back meanwhile).
const char* replacing = "marvikReplacing";

// `w`, resized by its program: placed again for its new size, at once or,
// while it is being placed, right after.
void resized(QWidget* w)
{
    if (!w->isVisible() || w->size() == w->property(placedFor).toSize()) return;
    if (w->property(replacing).toBool()) {
        QTimer::singleShot(0, w, [p = QPointer<QWidget>(w)] {
            if (p) resized(p);
        });
        return;
    }
    w->setProperty(replacing, true);
    place_again(w);
    w->setProperty(replacing, QVariant());
}

}  // namespace

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Expose:
    case QEvent::Move:
        // Each move the window manager makes starts the wait of the check
        // again.
        if (watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->property(frameTarget).isValid()) settle_later(w);
        } else if (watched->isWindowType()) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == watched && w->property(frameTarget).isValid()) settle_later(w);
        }
        break;
    case QEvent::Resize:
        // A dialog's show handler may change what it shows (a chooser hides
        // the group it does not use, a units dialog shows its sign) and its
        // size follows only after it: a modal window resized by its program
        // is placed again for its new size. The window manager's answers
        // to earlier requests of size wait for the check of the placing.
        if (watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (!w->isWindow()) break;
            if (!event->spontaneous() && w->isModal() && !qobject_cast<QMainWindow*>(w)) resized(w);
            else if (w->property(frameTarget).isValid())
                settle_later(w);
        }
        break;
    case QEvent::Show:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            auto* w = static_cast<QWidget*>(watched);
            note_form(w);
            if (w->isModal() && !qobject_cast<QMainWindow*>(w)) place_modal(w);
            fit(w);
            QTimer::singleShot(0, w, [p = QPointer<QWidget>(w)] { fit(p); });
        }
        break;
    default: break;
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
