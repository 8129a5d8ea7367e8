/*
 * Runs the chooser, two-list and plot option dialogs through the probe's dialog command and checks
 * the variables a caller would read afterwards. Each run presets variables, performs its actions
 * in order and usually ends with a click on OK. Where OK is refused the dialog stays open, yet its
 * variables are still printed and can be checked.
 */
#include "probe_run.h"

#include <gtest/gtest.h>

namespace marvik::test {

// The choosers, the two-list dialog and the sounding plotter's option
// dialogs answer the dialog command by their class names.
TEST(ProbeDialogTools, ChoosersGiveWhatTheCallerReadsBack)
{
    auto units = run_probe({"dialog", "TdialogChooseUnits", "--set", "unitsDataFormat=dfA77", "--do",
                            "select radiogroupUnits Fathoms", "--do", "select radiogroupSign 1", "--do",
                            "click buttonOK"});
    ASSERT_EQ(units.status, 0) << units.err;
    EXPECT_EQ(units.value("modalResult"), "1");
    EXPECT_EQ(units.value("chosenUnits"), "duFATHOMS");
    EXPECT_EQ(units.value("chosenDepthSign"), "1");
    EXPECT_EQ(units.value("chosenUnitsText"), "fathoms");

    auto format = run_probe({"dialog", "TdialogDataFormat", "--set", "allowYXZOrder=1", "--do", "check radioXYZ",
                             "--do", "check CheckBoxYXZorder", "--do", "click buttonOK"});
    ASSERT_EQ(format.status, 0) << format.err;
    EXPECT_EQ(format.value("chosenDataFormat"), "dfXYZ");
    EXPECT_EQ(format.value("chosenYXZOrder"), "1");

    // Mode 2 allows several types at once. The same choice is read back in four forms that must
    // agree: a count of 2, type names, field names, and a mask with one character per type, here
    // with a 1 at positions 15 and 21 counted from 0.
    auto types = run_probe({"dialog", "TdialogDataType88T", "--set", "dataType88TChooserMode=2", "--do",
                            "check CheckBoxInclin", "--do", "check CheckBoxPointId", "--do", "click buttonOK"});
    ASSERT_EQ(types.status, 0) << types.err;
    EXPECT_EQ(types.value("chosenDataType88TCount"), "2");
    EXPECT_EQ(types.value("chosenDataType88TList"), "dtMAGINCLIN|dtPTID");
    EXPECT_EQ(types.value("chosenDataType88TFields"), "Mag_Inclin|Point_Id");
    EXPECT_EQ(types.value("chosenDataType88TMask"), "0000000000000001000001");

    // The availability mask has its only 1 at position 6, so the button for observed gravity is
    // disabled and the probe refuses to check it.
    auto refused = run_probe({"dialog", "TdialogDataType", "--set", "dataTypeAvailable=0000001000000000000000", "--do",
                              "check radioObsGrav"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("widget radioObsGrav is disabled"), std::string::npos) << refused.err;
}

TEST(ProbeDialogTools, TwoListDialogCopiesSkipItems)
{
    // Skip Field is copied and stays in the source list, so it can be chosen twice, while Depth is
    // moved out. The indexes refer to the list as first given, which is why Depth is 2.
    auto r = run_probe({"dialog", "TdialogDualListBox", "--set", "dualSourceItems=Skip Field|Survey Id|Depth", "--do",
                        "select SrcList Skip Field", "--do", "click IncludeBtn",
                        // An include leaves the item at the same place selected.
                        "--do", "select SrcList", "--do", "select SrcList Depth", "--do", "click IncludeBtn", "--do",
                        "select SrcList", "--do", "select SrcList Skip Field", "--do", "click IncludeBtn", "--do",
                        "click buttonOK"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("modalResult"), "1");
    EXPECT_EQ(r.value("dualChosenItems"), "Skip Field|Depth|Skip Field");
    EXPECT_EQ(r.value("dualChosenIndexes"), "0|2|0");
    EXPECT_EQ(r.value("dualSourceList"), "Skip Field|Survey Id");
}

TEST(ProbeDialogTools, PlotToolDialogs)
{
    auto qc = run_probe(
        {"dialog", "TdialogQualControl", "--do", "check CheckBoxQualControl", "--do", "click buttonOK"});
    ASSERT_EQ(qc.status, 0) << qc.err;
    // The message's line break is printed as a backslash and an n, which keeps each message box on
    // one line of output.
    EXPECT_EQ(qc.out.substr(0, qc.out.find("qcEnabled")),
              "box: ERROR!\\nQuality Control Enabled, but no parameters checked on!\nmodalResult=open\n");
    EXPECT_EQ(qc.value("qcEnabled"), "1");

    // With the zqm role no box is checked by hand, yet OK is accepted and qcLatLon and qcFixFormat
    // come back as 1. The right edge again becomes -170 + 360 = 190, with the last field set to 1.
    auto box = run_probe({"dialog", "TdialogQualControl", "--role", "zqm", "--do", "type editLeftLon 170", "--do",
                          "type editRightLon -170", "--do", "click buttonOK"});
    ASSERT_EQ(box.status, 0) << box.err;
    EXPECT_EQ(box.value("modalResult"), "1");
    EXPECT_EQ(box.value("qcLatLon"), "1");
    EXPECT_EQ(box.value("qcFixFormat"), "1");
    EXPECT_EQ(box.value("qcLimits"), "lsNONE,90000000,-90000000,170000000,190000000,1");

    // The largest 32-bit integer is far out of range: the variable reads 10001 and the dialog
    // stays open.
    auto prefs = run_probe(
        {"dialog", "TdialogBathyraOptions", "--do", "type EditSIZEOF_MARKERS 2147483647", "--do", "click buttonOK"});
    ASSERT_EQ(prefs.status, 0) << prefs.err;
    EXPECT_EQ(prefs.value("modalResult"), "open");
    EXPECT_EQ(prefs.value("SIZEOF_MARKERS"), "10001");

    // The trailing 0 clears the check box, and with it cleared navigationWarningOff comes back as
    // 1.
    auto warn = run_probe({"dialog", "TdialogWarning", "--set", "navigationWarningOff=1", "--do",
                           "check CheckBoxContinueWarning 0", "--do", "click buttonAccept"});
    ASSERT_EQ(warn.status, 0) << warn.err;
    EXPECT_EQ(warn.value("modalResult"), "1");
    EXPECT_EQ(warn.value("navigationWarningOff"), "1");
    auto help = run_probe({"dialog", "TdialogWarning", "--do", "click buttonHelp"});
    EXPECT_EQ(help.status, 1);
    EXPECT_NE(help.err.find("widget buttonHelp is hidden"), std::string::npos) << help.err;
}

}  // namespace marvik::test
