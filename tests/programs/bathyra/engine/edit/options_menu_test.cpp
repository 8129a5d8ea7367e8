/*
 * Checks the option dialogs of the engine by calling the functions that take their answers on a
 * fresh state and reading back what the state holds. A refused answer must leave the state as it
 * was and say why. An accepted one must keep what the user has already entered, above all the edit
 * log.
 */
#include "programs/bathyra/engine/edit/options_menu.h"
#include "list_fixture.h"

#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik::bathyra {

TEST(OptionsMenu, InterpolationDistanceIsAskedUntilItIsInRange)
{
    BathyraState s;
    test::RecordingPrompts prompts;
    // The first three answers are refused, one below the range, one above it and one not a number,
    // which accounts for the three beeps. The fourth is the upper limit itself. With the list used
    // up, the next question counts as cancelled.
    prompts.queryAnswers = {"0", "1001", "ten", "1000"};
    EXPECT_TRUE(ask_interpolation_distance(s));
    EXPECT_EQ(s.interpDistance, 1000);
    EXPECT_EQ(prompts.beeps, 3);
    EXPECT_TRUE(prompts.said("Error in Interpolation Distance!\r\nDistance must be between 1 and 1000 (whole) meters"));
    EXPECT_TRUE(prompts.said("Error in Interpolation Distance!\r\n'ten' is not a valid integer value"));
    // Cancel keeps the distance.
    EXPECT_FALSE(ask_interpolation_distance(s));
    EXPECT_EQ(s.interpDistance, 1000);
}

TEST(OptionsMenu, PreferencesNeverDropHeldEntries)
{
    test::RecordingPrompts prompts;
    BathyraState s;
    s.size_arrays();
    test_lists::fill_to(s.editLog, 6000);
    // A map of 250,000 plotted records.
    s.plotted.start_pass();
    // More than the default 200000 but within the 300000 in force, so taking the defaults later
    // has to shed plotted records. That is allowed because a redraw plots them again, while logged
    // edits could not be had back.
    for (int i = 0; i < 250000; ++i) s.plotted.next();
    bool redraw = false;
    // The defaults would cut the edit log below its 6000 entries: refused whole.
    EXPECT_FALSE(apply_preferences(s, Capacities{}, redraw));
    EXPECT_TRUE(prompts.said("Size of Array for Edited and Deleted Data Points must be at least 6000"));
    EXPECT_EQ(s.editLog.capacity, 10001);
    EXPECT_EQ(s.plotted.capacity(), 300000);

    test_lists::fill_to(s.editLog, 10);
    // The edit log now fits its 5000, so the zero for added records is what gets the whole set
    // refused.
    EXPECT_FALSE(apply_preferences(s, Capacities{200000, 5000, 0, 10001}, redraw));
    EXPECT_EQ(s.editLog.added.capacity, 1000);

    // Taken: the smaller plotted array asks for a redraw to fill it again;
    // the entries held stay.
    test_lists::fill_to(s.editLog, 9);
    TplottedRecord last;
    last.numread = 42;
    s.editLog.add(last);
    ASSERT_TRUE(apply_preferences(s, Capacities{}, redraw));
    EXPECT_TRUE(redraw);
    EXPECT_EQ(s.plotted.capacity(), 200000);
    // The plotted array keeps room for its capacity; it holds no more.
    EXPECT_GE(s.plotted.room(), 200000u);
    EXPECT_LE(s.plotted.stored_count(), 200000u);
    EXPECT_EQ(s.editLog.capacity, 5000);
    EXPECT_TRUE(s.editLog.reserved());
    EXPECT_EQ(s.editLog.count(), 10);
    EXPECT_EQ(s.editLog[9].numread, 42);
    EXPECT_EQ(s.markers.capacity, 10001);
}

TEST(OptionsMenu, QualityControlAndUnits)
{
    BathyraState s;
    QcInForce dialog;
    dialog.qcEnabled = true;
    dialog.qcDepthMin = -500;
    take_quality_control(s, dialog);
    EXPECT_EQ(s.qcInForce.qcDepthMin, -500);
    // Switching off takes over the flag alone; the -600 typed beside it is dropped.
    dialog.qcEnabled = false;
    dialog.qcDepthMin = -600;
    take_quality_control(s, dialog);
    EXPECT_FALSE(s.qcInForce.qcEnabled);
    EXPECT_EQ(s.qcInForce.qcDepthMin, -500);  // kept, not used while off
    EXPECT_EQ(quality_control_locked_text(s.qcInForce).substr(0, 40), "Please Close current Plot File before En");
    EXPECT_NE(quality_control_locked_text(s.qcInForce).find("Quality Control Currently OFF"), std::string::npos);

    PlotOptionsState o;
    // One answer has to reach the data, the units record and the plot options together, or they
    // would disagree about the unit.
    take_specified_units(s, o, UnitsAnswer{duFATHOMS, "fathoms", 0});
    EXPECT_EQ(s.data.units, duFATHOMS);
    EXPECT_EQ(s.units.specified, duFATHOMS);
    EXPECT_EQ(o.plotUnits, duFATHOMS);
    EXPECT_EQ(s.units.text, "fathoms");
}

}  // namespace marvik::bathyra
