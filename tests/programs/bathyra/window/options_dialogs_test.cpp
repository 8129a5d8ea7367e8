#include "programs/bathyra/window/bathyra_dialogs.h"

#include "programs/bathyra/window/bathyra_options_state.h"
#include "programs/bathyra/engine/read/qual_control_state.h"

#include <gtest/gtest.h>

namespace marvik::bathyra {
namespace {

// What the quality-control and preferences dialogs hold after OK is what
// the Options menu hands on to the window's state.
TEST(OptionsDialogs, TheWindowTakesWhatTheDialogsHold)
{
    BathyraState s;
    QualControlState qc;
    QcControls c;
    c.master = c.checks[qcbDepth] = c.checks[qcbLatLon] = true;
    c.limits[4] = "-700";
    c.box = {"10", "-10", "170", "-170"};
    qc_ok(qc, c);
    take_quality_control(s, qc);
    EXPECT_TRUE(s.qcInForce.qcEnabled);
    EXPECT_TRUE(s.qcInForce.qcDepth);
    EXPECT_EQ(s.qcInForce.qcDepthMin, -700);
    EXPECT_EQ(s.qcInForce.qcLimits.right, 190000000);

    BathyraOptionsState prefs;
    preferences_ok(prefs, {"1000", "20", "30", "40"});
    const Capacities cap = capacities_from(prefs);
    EXPECT_EQ(cap.plotted, 1000);
    EXPECT_EQ(cap.edited, 20);
    EXPECT_EQ(cap.added, 30);
    EXPECT_EQ(cap.markers, 41);
    bool redraw = false;
    ASSERT_TRUE(apply_preferences(s, cap, redraw));
    EXPECT_EQ(s.markers.capacity, 41);
}

}  // namespace
}  // namespace marvik::bathyra
