// Every window of a program opens whole on the screen it opens on. Forms laid
// out for a large display (the column converters' 993 and 1071 pixel wide
// windows, Quarion's 697 pixel high results and 838 pixel high header views)
// would otherwise reach past the edges of an 800 x 600 screen, their buttons
// and scroll bars out of reach.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace marvik {

// The room a window manager's title bar and borders take around a window.
inline constexpr QSize windowDecoration{8, 38};

// The geometry `window` (its client area, placed by the user or its program
// when `placed`) gets on a screen whose free area is `available`: no larger
// than the area less the `decoration` (title bar and borders), and not
// smaller than `minimum`; a placed window is moved inside the area. An
// unplaced one keeps its position, which the window manager chooses.
QRect fit_on_screen(const QRect& window, bool placed, const QSize& minimum, const QRect& available,
                    const QSize& decoration = windowDecoration);

// Where a window whose frame is `frame` opens beside the main window's
// frame `main` on the free area `screen`, wholly on the screen: on the main
// window's right where the screen has room, else on its left (level with
// its top), else below it or above it. A window that may be narrowed to
// `minWidth` takes the room of a side too narrow for it whole. Where no
// side has room, it goes where it covers the least of the main window,
// against the screen's edge or beside one of the other windows
// `keepClear`. In every case it keeps, in this order: from under the
// windows `onTop` that stay on top of it (they would hide its controls),
// off the top `mainHead` pixels of the main window (its title bar, menu
// bar and button row), clear of the windows `keepClear`, and off as much
// of the main window as it can.
QRect place_beside(const QRect& main, const QSize& frame, const QRect& screen, int minWidth = 0,
                   const std::vector<QRect>& keepClear = {}, int mainHead = 0, const std::vector<QRect>& onTop = {});

// What the window manager adds around `w`'s client area: its own frame once
// it has one, else that of `like` (a window of the same program, framed by
// the same manager), else windowDecoration.
QSize frame_margins(const QWidget* w, const QWidget* like = nullptr);

// The frame the window manager has drawn around `w`, else around `like`;
// none where it has framed neither (or there is no window manager).
QMargins drawn_frame(const QWidget* w, const QWidget* like = nullptr);

// `w`'s frame on the screen: the window manager's once it has framed it,
// else its client area grown by windowDecoration.
QRect frame_of(const QWidget* w);

// Moves (and where `minWidth` allows, narrows) the window `tool` to
// place_beside the frame of `main`, on the screen `main` is on, clear of
// the program's other windows shown and never under one that stays on top,
// nor over `main`'s menu bar where it can help it.
void show_beside(QWidget* tool, const QWidget* main, int minWidth = 0);

// Shows the tool window `tool` of `main` (a no-op when it is shown): the
// first time beside `main` by show_beside, after that where the user left
// it.
void show_tool_window(QWidget* tool, const QWidget* main, int minWidth = 0);

// Places a modal window as it is shown: beside the window it belongs to
// (its parent's window, else the program's window) by show_beside, so it
// covers neither that window's work nor the program's other windows where
// the screen has room, and never opens under a window that stays on top.
void place_modal(QWidget* modal);

// The program's main window as the user sees it: its visible main window,
// else the first window it showed that is no dialog (a main form), else the
// active window; never `except`.
const QWidget* program_window(const QWidget* except);

// Applies fit_on_screen to every window as it is first shown, and once more
// after the window's own show handler, which may size it from its content;
// a modal window is placed by place_modal first.
class ScreenFit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the fit on the application (called once at program start).
void keep_windows_on_screen();

}  // namespace marvik
