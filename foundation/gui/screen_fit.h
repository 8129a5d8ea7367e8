// Every window of a program opens whole on the screen it opens on. Forms laid
// out for a large display (the column converters' 993 and 1071 pixel wide
// windows, Quarion's 697 pixel high results and 838 pixel high header views)
// would otherwise reach past the edges of an 800 x 600 screen, their buttons
// and scroll bars out of reach.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

namespace marvik {

// The room a window manager's title bar and borders take around a window.
inline constexpr QSize windowDecoration{8, 38};

// The geometry `window` (its client area, placed by the user or its program
// when `placed`) gets on a screen whose free area is `available`: no larger
// than the area less the decoration, and not smaller than `minimum`; a placed
// window is moved inside the area. An unplaced one keeps its position, which
// the window manager chooses.
QRect fit_on_screen(const QRect& window, bool placed, const QSize& minimum, const QRect& available);

// Applies fit_on_screen to every window as it is first shown, and once more
// after the window's own show handler, which may size it from its content.
class ScreenFit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the fit on the application (called once at program start).
void keep_windows_on_screen();

}  // namespace marvik
