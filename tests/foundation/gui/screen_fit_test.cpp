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

// Tool windows (the results, the record editor, the help window) and
// dialogs open beside the main window where the screen has room, below or
// above it where that has room, else where they cover the least of it; never
// under a window that stays on top, off the main window's title and menu bar,
// and clear of the other windows shown, as far as each can be helped.
TEST(ScreenFit, WindowsGoBesideTheMainWindowWhereTheScreenHasRoom)
{
    const QRect wide(0, 0, 1920, 1080), laptop(0, 0, 1366, 768);
    // A map window where it opens at first on 1366 x 768, framed by openbox
    // (its title and menu bar the top 39 pixels), and its legend, which stays
    // on top, against the screen's right edge.
    const QRect map(137, 77, 904, 532), legend(1200, 112, 166, 528);
    const int head = 39;
    const QRect editor(847, 168, 353, 600), results(1041, 46, 325, 722);
    struct Case {
        const char* what;
        QRect screen, main;
        QSize frame;
        int minWidth;
        std::vector<QRect> others;
        int head;
        std::vector<QRect> onTop;
        QRect expected;
    };
    const Case cases[] = {
        {"room on the right", wide, {100, 50, 900, 700}, {400, 300}, 0, {}, 0, {}, {1000, 50, 400, 300}},
        {"room on the left only", wide, {1000, 50, 900, 700}, {400, 300}, 0, {}, 0, {}, {600, 50, 400, 300}},
        {"narrowed to the room up to the legend",
         wide,
         {0, 0, 1000, 600},
         {800, 500},
         300,
         {{1700, 100, 220, 500}},
         0,
         {},
         {1000, 0, 700, 500}},
        {"the record editor: beside the legend, down at the foot, off the menu bar",
         laptop,
         map,
         {353, 600},
         0,
         {legend},
         head,
         {legend},
         {847, 168, 353, 600}},
        {"an editor too tall to miss the menu bar covers the least of it",
         laptop,
         map,
         {353, 669},
         0,
         {legend},
         head,
         {legend},
         {847, 99, 353, 669}},
        {"the help window: at the screen's edge on the side with more room, at the foot",
         laptop,
         map,
         {642, 585},
         0,
         {},
         head,
         {},
         {724, 183, 642, 585}},
        {"a small dialog below the main window, clear of the results window",
         laptop,
         map,
         {328, 138},
         0,
         {results},
         head,
         {},
         {424, 609, 328, 138}},
        {"a dialog with the editor and the legend on top goes where neither hides it",
         laptop,
         map,
         {531, 223},
         0,
         {legend, editor},
         head,
         {legend, editor},
         {0, 545, 531, 223}},
        {"taller than the screen: as tall as it", laptop, map, {300, 900}, 0, {}, 0, {}, {1041, 0, 300, 768}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(place_beside(c.main, c.frame, c.screen, c.minWidth, c.others, c.head, c.onTop), c.expected) << c.what;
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
    // The frame, as the platform draws it, fits.
    EXPECT_LE(wide.frameGeometry().width(), avail.width());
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
    EXPECT_LE(grows.frameGeometry().height(), avail.height());
}

}  // namespace
}  // namespace marvik
