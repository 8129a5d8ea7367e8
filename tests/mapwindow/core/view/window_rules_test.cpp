/*
 * Checks two window rules: where a window goes given its saved bounds, and when size messages
 * cause a redraw. The placement test runs a table of saved values against one 1920 x 1080 screen.
 * The size tests send messages to a handler whose draw callback only records its argument, then
 * read that record together with the map state the handler works on.
 */
#include "mapwindow/core/view/window_rules.h"

#include <gtest/gtest.h>

namespace marvik {
namespace {

TEST(WindowPlacement, SavedBoundsOrTheDefault)
{
    const WindowRect fallback{192, 108, 1267, 713};  // 10 % and 66 % of 1920 x 1080
    struct Case {
        // The inputs run top, left but WindowRect runs left, top, so the first two numbers swap
        // places in the expected result.
        int top, left, width, height;
        WindowRect want;
    };
    // Bounds are kept down to -20 for top and left and down to 200 for each size, with the far
    // edges still on the screen: 1120 + 800 = 1920 passes, 1121 falls back.
    const Case cases[] = {
        {-20, 100, 800, 600, {100, -20, 800, 600}},
        {-21, 100, 800, 600, fallback},
        {100, -20, 800, 600, {-20, 100, 800, 600}},
        {100, -21, 800, 600, fallback},
        {100, 100, 199, 600, fallback},
        {100, 100, 800, 199, fallback},
        {100, 100, 200, 200, {100, 100, 200, 200}},
        {480, 100, 800, 600, {100, 480, 800, 600}},  // bottom edge exactly on the screen's
        {481, 100, 800, 600, fallback},
        {100, 1120, 800, 600, {1120, 100, 800, 600}},
        {100, 1121, 800, 600, fallback},
        {-1, -1, -1, -1, fallback},  // nothing saved
    };
    for (const auto& k : cases)
        EXPECT_EQ(window_placement(k.top, k.left, k.width, k.height, 1920, 1080), k.want) << k.top << " " << k.left;
}

struct Recorder {
    MapState s;
    std::vector<TuserMapType> draws;
    SizeHandler handler(SizeBehaviour b)
    {
        // The handler works on this object's s and the callback captures this, so the Recorder
        // must stay in place and outlive the handler.
        return SizeHandler(b, s, [this](TuserMapType r) {
            draws.push_back(r);
            return true;
        });
    }
};

TEST(SizeHandling, BehaviourARedrawsAtTheEndOfADragAndAroundMaximize)
{
    Recorder r;
    SizeHandler h = r.handler(SizeBehaviour::A);
    // No map yet: nothing happens.
    h.size_message(SizeKind::Maximized);
    h.exit_size_move();
    EXPECT_TRUE(r.draws.empty());
    r.s.lastDrawnStyle = lsORIGINAL;

    h.size_message(SizeKind::Maximized);
    EXPECT_EQ(r.draws, (std::vector<TuserMapType>{mtUSERRESIZEMAP}));
    h.size_message(SizeKind::Restored);
    EXPECT_EQ(r.draws.size(), 2u);
    EXPECT_EQ(r.s.sizeState, lsNORMAL);
    // Minimize and restore: no redraw.
    h.size_message(SizeKind::Minimized);
    h.size_message(SizeKind::Restored);
    EXPECT_EQ(r.draws.size(), 2u);
    // A border drag: size steps do nothing, the end redraws once.
    h.enter_size_move();
    EXPECT_TRUE(r.s.inSizeMove);
    h.size_message(SizeKind::Restored);
    h.size_message(SizeKind::Restored);
    EXPECT_EQ(r.draws.size(), 2u);
    h.exit_size_move();
    EXPECT_EQ(r.draws.back(), mtUSERMAKEMAP);
    EXPECT_EQ(r.draws.size(), 3u);
    // The calls made before there was a map and the Minimized message leave no line. The four
    // plain Restored lines come from leaving Maximized, leaving Minimized and the two drag steps.
    EXPECT_EQ(r.s.mapDebugText, "MVMAP: WMSize Maximized now draw_map\r\nMVMAP: Is Restored\r\nMVMAP: Is Restored\r\n"
                                "MVMAP: Is Restored\r\nMVMAP: Is Restored\r\nMVMAP: WMExitSizeMove Is Restored\r\n");
}

TEST(SizeHandling, BehaviourBRedrawsAtEverySizeStep)
{
    Recorder r;
    SizeHandler h = r.handler(SizeBehaviour::B);
    r.s.lastDrawnStyle = lsORIGINAL;
    h.size_message(SizeKind::Minimized);
    h.size_message(SizeKind::Restored);
    EXPECT_EQ(r.draws.size(), 1u);
    EXPECT_EQ(r.s.sizeState, lsZOOMED);
    h.enter_size_move();
    // B does not mark the drag, so its two Restored steps account for the rise from 1 to 3 draws
    // and the end adds none.
    EXPECT_FALSE(r.s.inSizeMove);
    h.size_message(SizeKind::Restored);
    h.size_message(SizeKind::Restored);
    h.exit_size_move();
    EXPECT_EQ(r.draws.size(), 3u);
    EXPECT_EQ(r.s.sizeState, lsNORMAL);
    h.size_message(SizeKind::Maximized);
    h.size_message(SizeKind::Restored);
    EXPECT_EQ(r.s.sizeState, lsNORMAL);
    EXPECT_EQ(r.draws.size(), 5u);
    EXPECT_TRUE(r.s.mapDebugText.empty());
}

}  // namespace
}  // namespace marvik
