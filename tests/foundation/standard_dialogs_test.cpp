/*
 * Checks the layout arithmetic and state behind the dialogs without opening a window. A button
 * layout is passed in with a message kind and a new one comes back, so feeding one result into the
 * next call plays a series of showings of the same form.
 */
#include "foundation/standard_dialogs.h"

#include <gtest/gtest.h>

namespace marvik {
namespace {

// Lists the visible buttons in index order, not from left to right, so Browse at 8 comes after
// Cancel at 136. The names have to follow the order of the button constants.
std::string shown(const MsgButtonLayout& l)
{
    static const char* names[] = {"Yes", "No", "OK", "Cancel", "Browse", "Skip", "Help"};
    std::string s;
    for (int b = 0; b < msgButtonCount; ++b)
        if (l[b].visible) s += std::string(s.empty() ? "" : " ") + names[b] + "@" + std::to_string(l[b].left);
    return s;
}

TEST(MessageDialogButtons, EachKindShowsItsSetInItsPlaces)
{
    const MsgButtonLayout start = msg_buttons_at_start();
    const char* want[] = {
        "OK@136",
        "OK@8 Cancel@136 Help@263",
        "Yes@0 No@88 Cancel@184 Help@263",
        "Cancel@136 Browse@8",
        "OK@8 Cancel@136 Browse@248",
        "OK@8 Cancel@136 Skip@248",
        "Cancel@136 Browse@8 Help@263",
    };
    for (std::uint8_t kind = 0; kind <= 6; ++kind)
        EXPECT_EQ(shown(msg_buttons_for_kind(kind, start)), want[kind]) << int(kind);
}

// The places are the form's: a kind moves only the buttons it names, so what
// an earlier showing moved stays moved, and an unknown kind changes nothing.
TEST(MessageDialogButtons, PlacesCarryOverBetweenShowings)
{
    MsgButtonLayout l = msg_buttons_for_kind(3, msg_buttons_at_start());  // Browse to 8
    l = msg_buttons_for_kind(4, l);
    // From the start layout kind 4 shows Browse at 248; here it keeps the 8 that kind 3 gave it.
    EXPECT_EQ(shown(l), "OK@8 Cancel@136 Browse@8");
    l = msg_buttons_for_kind(2, l);
    EXPECT_EQ(shown(l), "Yes@0 No@88 Cancel@184 Help@263");
    // Kind 2 hides OK but leaves its place alone.
    EXPECT_EQ(l[mbOK].left, 8);
    const MsgButtonLayout before = l;
    for (std::uint8_t kind : {7, 200, 255}) {
        MsgButtonLayout same = msg_buttons_for_kind(kind, before);
        for (int b = 0; b < msgButtonCount; ++b) {
            EXPECT_EQ(same[b].visible, before[b].visible);
            EXPECT_EQ(same[b].left, before[b].left);
        }
    }
}

TEST(MessageDialogButtons, Results)
{
    EXPECT_EQ(msg_button_result(mbOK), 1);
    EXPECT_EQ(msg_button_result(mbCancel), 2);
    EXPECT_EQ(msg_button_result(mbYes), 6);
    EXPECT_EQ(msg_button_result(mbNo), 7);
    EXPECT_EQ(msg_button_result(mbBrowse), 6682);
    EXPECT_EQ(msg_button_result(mbSkipMessages), 8375);
}

TEST(OptionDialog, SizesItselfToItsItems)
{
    RadioDialogLayout l = radio_dialog_layout(12, 17, 7, 25);
    EXPECT_EQ(l.groupTop, 12 + 17 + 12);
    // Each item takes 24 and the frame 12, so seven items give 180 and none gives 12.
    EXPECT_EQ(l.groupHeight, 7 * 24 + 12);
    EXPECT_EQ(l.groupHeight, 180);
    EXPECT_EQ(l.buttonsTop, l.groupTop + 180 + 12);
    EXPECT_EQ(l.clientHeight, 17 + 180 + 25 + 60);
    EXPECT_EQ(radio_dialog_layout(12, 17, 0, 25).groupHeight, 12);
}

TEST(OptionDialog, OkStoresTheChoiceOrNothing)
{
    RadioGroupState s;
    // Index -1 means nothing is chosen: the call refuses and the state keeps its initial values.
    EXPECT_FALSE(radio_dialog_ok(s, -1, ""));
    EXPECT_EQ(s.chosenOptionIndex, -1);
    EXPECT_EQ(s.chosenOptionText, "");
    EXPECT_TRUE(radio_dialog_ok(s, 2, "Binary 4-byte Floating Point XYZ"));
    EXPECT_EQ(s.chosenOptionIndex, 2);
    EXPECT_EQ(s.chosenOptionText, "Binary 4-byte Floating Point XYZ");
}

TEST(DebugWindow, StandsAtTheRightEdgeAboveTheScreensBottom)
{
    // Left is 1280 - 160 and top is 1024 - 550 - 50. The top is not held at zero: 600 - 700 - 50
    // gives -150.
    EXPECT_EQ(debug_window_box(1280, 1024, 550, 160), (WindowBox{1120, 424, 160, 550}));
    EXPECT_EQ(debug_window_box(800, 600, 700, 200), (WindowBox{600, -150, 200, 700}));
}

}  // namespace
}  // namespace marvik
