#include "probe_run.h"

#include <gtest/gtest.h>

namespace marvik::test {

// The dialog command presets variables, drives the widgets as a user would
// (a click moves the focus first, so exit checks run) and prints what the
// caller reads back.
TEST(ProbeDialog, DrivesTheLatLonBoxAndPrintsItsVariables)
{
    auto r = run_probe({"dialog", "TdialogLatLonBox", "--set",
                        "latLonBoxLimits=lsZOOMED,10000000,-10000000,20000000,30000000,0", "--do",
                        "type editLeftLon 170", "--do", "type editRightLon -170", "--do", "click buttonOK"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("modalResult=1\n", 0), 0u) << r.out;
    EXPECT_EQ(r.value("latLonBoxLimits"), "lsZOOMED,10000000,-10000000,170000000,190000000,1");
    EXPECT_EQ(r.value("latLonBoxDD"), "10,-10,170,190,1");
    EXPECT_EQ(r.value("latLonBoxMode"), "2");
}

TEST(ProbeDialog, PrintsEachMessageBoxAndLeavesARefusedDialogOpen)
{
    auto r = run_probe({"dialog", "TdialogLatLonBox", "--do", "type editTopLat 95", "--do", "click buttonOK"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("latLonBoxMode")),
              "box: entry ERROR: Latitude out of range\n"
              "box: lat-lon entry Latitude out of range\n"
              "modalResult=open\n");
    EXPECT_EQ(r.value("latLonBoxLimits"), "lsNONE,0,0,0,0,0");
}

TEST(ProbeDialog, EscapeIsCancel)
{
    auto r = run_probe({"dialog", "TdialogLatLonBox", "--do", "key editTopLat Escape"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("modalResult"), "2");
}

TEST(ProbeDialog, RefusesWhatAUserCouldNotDo)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"dialog", "TdialogNoSuch"}, "unknown dialog class TdialogNoSuch"},
        {{"dialog", "TdialogLatLonBox", "--do", "click buttonDefault2"}, "widget buttonDefault2 is hidden"},
        {{"dialog", "TdialogLatLonBox", "--do", "click buttonNoSuch"}, "no widget buttonNoSuch"},
        {{"dialog", "TdialogLatLonBox", "--do", "frob editTopLat"}, "unknown action 'frob'"},
        {{"dialog", "TdialogLatLonBox", "--do", "key editTopLat"}, "unknown key ''"},
        {{"dialog", "TdialogLatLonBox", "--do", "click buttonCancel", "--do", "click buttonOK"}, "widget buttonOK is hidden"},
        {{"dialog", "TdialogLatLonBox", "--set", "nothing=1"}, "no variable nothing in TdialogLatLonBox"},
        {{"dialog", "TdialogLatLonBox", "--set", "latLonBoxMode=300"}, "latLonBoxMode is out of range: '300'"},
        {{"dialog", "TdialogLatLonBox", "--set", "latLonBoxLimits=1,2,3"}, "latLonBoxLimits wants style,top,bottom,left,right,zero360"},
        {{"dialog", "TdialogLatLonBox", "--set", "latLonBoxLimits=lsNOPE,0,0,0,0,0"}, "latLonBoxLimits is not a whole number: 'lsNOPE'"},
        {{"dialog", "TdialogLatLonBox", "--role"}, "--role wants a value"},
    };
    for (const Case& c : cases) {
        auto r = run_probe(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace marvik::test
