// Windows open whole on the screen: larger design sizes shrink to the free
// area, placed windows move inside it.
#include "foundation/gui/screen_fit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace marvik {
namespace {

TEST(ScreenFit, ADesignSizeLargerThanTheScreenShrinksAndAPlacedWindowMovesInside)
{
    const QRect screen(0, 0, 800, 600);
    const QSize none(0, 0);
    struct Case {
        QRect window;
        bool placed;
        QSize minimum;
        QRect expected;
    };
    const Case cases[] = {
        // Fits: nothing changes, wherever it stands.
        {QRect(10, 40, 528, 396), true, none, QRect(10, 40, 528, 396)},
        {QRect(0, 0, 742, 356), false, none, QRect(0, 0, 742, 356)},
        // Magrelo's 993 x 440 and Corvella's 1071 x 441 on 800 x 600.
        {QRect(0, 0, 993, 440), false, none, QRect(0, 0, 792, 440)},
        {QRect(0, 0, 1071, 441), false, none, QRect(0, 0, 792, 441)},
        // Quarion's airborne header view, 611 x 838, placed at the top left.
        {QRect(0, 0, 611, 838), true, none, QRect(4, 34, 611, 562)},
        // Placed past the right and bottom edges: moved back inside.
        {QRect(700, 500, 300, 200), true, none, QRect(496, 396, 300, 200)},
        // A minimum larger than the screen wins over the fit.
        {QRect(0, 0, 1000, 500), false, QSize(900, 0), QRect(0, 0, 900, 500)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fit_on_screen(c.window, c.placed, c.minimum, screen), c.expected)
            << c.window.width() << "x" << c.window.height();
    // A larger screen leaves the same windows as they are.
    EXPECT_EQ(fit_on_screen(QRect(0, 0, 1071, 441), false, none, QRect(0, 0, 1920, 1080)), QRect(0, 0, 1071, 441));
}

TEST(ScreenFit, WindowsShownInTheProgramAreFitted)
{
    // As keep_windows_on_screen installs it at start, for this test only.
    ScreenFit fit;
    qApp->installEventFilter(&fit);
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget wide;
    wide.resize(avail.width() + 300, 200);
    wide.show();
    QApplication::processEvents();
    EXPECT_LE(wide.width(), avail.width() - windowDecoration.width());
    EXPECT_EQ(wide.height(), 200);

    // A window that sizes itself as it is shown is fitted after that too.
    struct Grows : QWidget {
        void showEvent(QShowEvent* e) override
        {
            QWidget::showEvent(e);
            resize(400, 2000);
        }
    } grows;
    grows.show();
    QApplication::processEvents();
    EXPECT_LE(grows.height(), avail.height() - windowDecoration.height());
}

}  // namespace
}  // namespace marvik
