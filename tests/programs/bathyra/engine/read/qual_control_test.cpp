/*
 * Tests the quality control dialog without its window: QcControls holds the ticks and texts,
 * QualControlState the values in force. qc_show copies the state into the controls, qc_set_check,
 * qc_set_master and qc_set_box_text apply a user's change together with the ticks it brings about,
 * and qc_defaults refills the controls. qc_ok carries the controls back into the state. With the
 * master switch on it stores the limits first, then the flags, then the box, so an error leaves
 * the earlier parts stored.
 */
#include "programs/bathyra/engine/read/qual_control_state.h"

#include "support/recording_prompts.h"

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::RecordingPrompts;

TEST(QualControlShow, FirstShowingWritesTheLimitsAndTheMasterSwitch)
{
    QualControlState s;
    QcControls c;
    qc_show(s, c, false);
    EXPECT_FALSE(c.master);
    // Limits come in pairs, the minimum at the even index: 0 and 1 are speed, 4 and 5 depth, 10
    // and 11 the carto code.
    EXPECT_EQ(c.limits, (std::array<std::string, 12>{"0", "20", "-99999", "99999", "-11000", "8900", "20000", "72000",
                                                     "975000", "986000", "2", "988"}));
    EXPECT_EQ(c.checks, (std::array<bool, qcCheckCount>{}));
    EXPECT_EQ(c.box, (std::array<std::string, 4>{"90.0", "-90.0", "-180.0", "180.0"}));

    // The boxes and the box edits keep what the user left; the master
    // switch follows qcEnabled, with its rule.
    s.qcEnabled = true;
    s.qcDepthMin = -500;
    c.checks[qcbCcode] = true;
    c.box[0] = "45";
    qc_show(s, c, true);
    EXPECT_TRUE(c.master);
    EXPECT_TRUE(c.checks[qcbFormat]) << "the master switch changed for the in-house role";
    EXPECT_TRUE(c.checks[qcbCcode]);
    EXPECT_EQ(c.box[0], "45");
    EXPECT_EQ(c.limits[4], "-500");
}

TEST(QualControlRules, TickingRunsTheChain)
{
    // A change runs along a chain: new box text ticks the lat/lon box, a ticked box ticks the
    // master switch, and for the in-house role a change of the master switch ticks the format box.
    // Retyping the text already there starts nothing.
    struct Case {
        const char* what;
        bool inHouse;
        void (*act)(QcControls&, bool);
        bool master;
        bool format;
        bool latLon;
    } cases[] = {
        {"box ticked", false, [](QcControls& c, bool h) { qc_set_check(c, qcbSpeed, true, h); }, true, false, false},
        {"box ticked, in-house", true, [](QcControls& c, bool h) { qc_set_check(c, qcbSpeed, true, h); }, true, true,
         false},
        {"master ticked", false, [](QcControls& c, bool h) { qc_set_master(c, true, h); }, true, false, false},
        {"master ticked, in-house", true, [](QcControls& c, bool h) { qc_set_master(c, true, h); }, true, true, false},
        {"format ticked", false, [](QcControls& c, bool h) { qc_set_check(c, qcbFormat, true, h); }, true, true, false},
        {"box edit typed", false, [](QcControls& c, bool h) { qc_set_box_text(c, 2, "-170", h); }, true, false, true},
        {"box edit typed, in-house", true, [](QcControls& c, bool h) { qc_set_box_text(c, 3, "170", h); }, true, true,
         true},
        {"box edit unchanged", true, [](QcControls& c, bool h) { qc_set_box_text(c, 0, "90.0", h); }, false, false,
         false},
        {"box unticked", true, [](QcControls& c, bool h) { qc_set_check(c, qcbDepth, false, h); }, false, false, false},
    };
    for (const Case& k : cases) {
        // Each case starts from fresh controls: all boxes off, and the world box already in the
        // edits, which is why 90.0 in edit 0 counts as unchanged.
        QcControls c;
        k.act(c, k.inHouse);
        EXPECT_EQ(c.master, k.master) << k.what;
        EXPECT_EQ(c.checks[qcbFormat], k.format) << k.what;
        EXPECT_EQ(c.checks[qcbLatLon], k.latLon) << k.what;
    }
}

TEST(QualControlRules, UntickingTheMasterSwitch)
{
    QcControls c;
    qc_set_check(c, qcbDepth, true, false);
    qc_set_master(c, false, false);
    EXPECT_FALSE(c.master);
    EXPECT_TRUE(c.checks[qcbDepth]) << "unticking changes no box";

    // For the in-house role a change of the master switch ticks the format
    // box, and a box ticked ticks the master switch again.
    QcControls h;
    // Set directly, not by qc_set_master, so that the format box is still unticked. The first call
    // then ticks it, and this turns the master switch back on; at the second call the box is
    // ticked already, nothing changes there, and the switch stays off.
    h.master = true;
    qc_set_master(h, false, true);
    EXPECT_TRUE(h.checks[qcbFormat]);
    EXPECT_TRUE(h.master);
    qc_set_master(h, false, true);
    EXPECT_FALSE(h.master);
}

TEST(QualControlDefaults, WritesTheDefaultsAndTheWorldBoxWithTheirRules)
{
    QualControlState s;
    s.qcDefaults.qcDepthMaxDefault = 0;
    QcControls c;
    c.limits[0] = "abc";
    qc_defaults(s, c, false);
    EXPECT_EQ(c.limits[0], "0");
    EXPECT_EQ(c.limits[5], "0");
    EXPECT_EQ(c.limits[10], "2");
    EXPECT_FALSE(c.checks[qcbLatLon]) << "the box edits did not change";
    EXPECT_FALSE(c.master);

    // Written past qc_set_box_text, so no box is ticked yet; it is the return to -90.0 that counts
    // as a change and sets off the chain.
    c.box[1] = "-10";
    qc_defaults(s, c, true);
    EXPECT_EQ(c.box[1], "-90.0");
    EXPECT_TRUE(c.checks[qcbLatLon]);
    EXPECT_TRUE(c.checks[qcbFormat]);
    EXPECT_TRUE(c.master);
    EXPECT_EQ(s.qcDepthMax, 8900) << "Defaults store nothing";
}

TEST(QualControlOk, MasterSwitchOffClearsEveryFlagAndKeepsTheLimits)
{
    QualControlState s;
    s.qcEnabled = s.qcSpeed = s.qcLatLon = s.qcFixFormat = s.qcResetSuspectSpeeds = true;
    s.qcDepthMin = -42;
    QcControls c;
    c.checks.fill(true);
    // Not a number: were it parsed, qc_ok would throw, so this shows the limits are skipped when
    // the master switch is off.
    c.limits[4] = "not read";
    qc_ok(s, c);
    EXPECT_FALSE(s.qcEnabled);
    for (const QcCheckBox& b : qcCheckBoxes) EXPECT_FALSE(s.*b.flag) << b.widget;
    EXPECT_EQ(s.qcDepthMin, -42);
}

TEST(QualControlOk, StoresLimitsFlagsAndBox)
{
    QualControlState s;
    QcControls c;
    c.master = true;
    // A plus sign and leading zeros are accepted: +30 gives 30 and 002 gives 2.
    c.limits = {"1", "+30", "-5", "5", "-6000", "+10", "21000", "71000", "976000", "985000", "002", "711"};
    c.checks[qcbDepth] = c.checks[qcbCcode] = c.checks[qcbLatLon] = true;
    c.box = {"45.1234567", "-10", "-123.4567891", "-100"};
    qc_ok(s, c);
    EXPECT_TRUE(s.qcEnabled);
    EXPECT_EQ(s.qcSpeedMax, 30);
    EXPECT_EQ(s.qcDepthMin, -6000);
    EXPECT_EQ(s.qcCartoCodeMin, 2);
    EXPECT_EQ(s.qcCartoCodeMax, 711);
    EXPECT_TRUE(s.qcDepth && s.qcCartoCode && s.qcLatLon);
    EXPECT_FALSE(s.qcSpeed || s.qcFixFormat);
    // Each box value passes through a 32-bit float before scaling, so the
    // micro-degrees may differ from the decimal text in the last units.
    EXPECT_EQ(s.qcLimits, (Tlimits{lsNONE, 45123455, -10000000, -123456787, -100000000, false}));
}

TEST(QualControlOk, BoxAcrossTheDateLineRunsPast180)
{
    QualControlState s;
    QcControls c;
    c.master = c.checks[qcbLatLon] = true;
    // Left 170 is greater than right -170, so the right edge becomes -170 + 360 = 190 and the last
    // field of the limits is set.
    c.box = {"10", "-10", "170", "-170"};
    qc_ok(s, c);
    EXPECT_EQ(s.qcLimits, (Tlimits{lsNONE, 10000000, -10000000, 170000000, 190000000, true}));
    EXPECT_TRUE(s.qcLatLon);
}

TEST(QualControlOk, MasterSwitchAloneIsRefusedAfterStoringTheLimits)
{
    QualControlState s;
    QcControls c;
    c.master = true;
    c.limits[0] = "3";
    try {
        qc_ok(s, c);
        ADD_FAILURE();
    } catch (const QcBoxError&) {
        ADD_FAILURE() << "not a box error";
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "Quality Control Enabled, but no parameters checked on!");
    }
    EXPECT_TRUE(s.qcEnabled);
    EXPECT_EQ(s.qcSpeedMin, 3);
}

TEST(QualControlOk, ABadLimitKeepsTheOnesBeforeIt)
{
    QualControlState s;
    QcControls c;
    c.master = c.checks[qcbSpeed] = true;
    c.limits[0] = "4";
    c.limits[1] = "40";
    c.limits[2] = "abc";
    c.limits[3] = "7";
    try {
        qc_ok(s, c);
        ADD_FAILURE();
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
    EXPECT_EQ(s.qcSpeedMin, 4);
    EXPECT_EQ(s.qcSpeedMax, 40);
    // The limit after the bad one is not reached: 7 was typed, but the old 99999 remains.
    EXPECT_EQ(s.qcXyzMax, 99999);
    EXPECT_FALSE(s.qcSpeed) << "the flags come after the limits";
}

TEST(QualControlOk, ABadBoxKeepsTheOldBoxButStoresTheRest)
{
    // Equal latitudes and equal longitudes are refused as well. 1e40 is a well-formed number but
    // too large for the 32-bit float the box passes through, so it gets the same message as text
    // that is no number.
    struct Case {
        std::array<std::string, 4> box;
        const char* message;
    } cases[] = {
        {{"91", "-10", "0", "10"}, "Latitudes must be between -90.0 and +90.0!"},
        {{"10", "-90.5", "0", "10"}, "Latitudes must be between -90.0 and +90.0!"},
        {{"10", "10", "0", "10"}, "Top latitude must be greater than Bottom latitude!"},
        {{"10", "20", "0", "10"}, "Top latitude must be greater than Bottom latitude!"},
        {{"10", "-10", "200", "10"}, "Longitudes must be between -180.0 and +180.0!"},
        {{"10", "-10", "0", "-200"}, "Longitudes must be between -180.0 and +180.0!"},
        {{"10", "-10", "180", "180"}, "Left and Right Longitudes are the same!"},
        {{"10", "-10", "", "10"}, "'' is not a valid floating point value"},
        {{"nan", "-10", "0", "10"}, "'nan' is not a valid floating point value"},
        {{"1e40", "-10", "0", "10"}, "'1e40' is not a valid floating point value"},
    };
    for (const Case& k : cases) {
        QualControlState s;
        const Tlimits before = s.qcLimits;
        QcControls c;
        c.master = c.checks[qcbLatLon] = c.checks[qcbGravObs] = true;
        c.limits[8] = "970000";
        c.box = k.box;
        try {
            qc_ok(s, c);
            ADD_FAILURE() << k.message;
        } catch (const QcBoxError& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
        EXPECT_EQ(s.qcLimits, before);
        EXPECT_FALSE(s.qcLatLon);
        EXPECT_TRUE(s.qcGravObs);
        EXPECT_EQ(s.qcGravObsMin, 970000);
    }
}

TEST(QualControlState, DezRoleNarrowsCartoCodesAndDepths)
{
    QualControlState s;
    qc_narrow_for_dez(s);
    EXPECT_EQ(s.qcCartoCodeMin, 711);
    EXPECT_EQ(s.qcCartoCodeMax, 711);
    EXPECT_EQ(s.qcDepthMax, 0);
    // The depth default is narrowed along with the depth, so qc_defaults keeps the 0; the carto
    // code default stays at 988.
    EXPECT_EQ(s.qcDefaults.qcDepthMaxDefault, 0);
    EXPECT_EQ(s.qcDefaults.qcCartoCodeMaxDefault, 988);
}

}  // namespace
}  // namespace marvik
