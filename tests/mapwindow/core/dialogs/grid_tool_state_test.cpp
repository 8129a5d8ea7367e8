/*
 * Checks how a latitude/longitude box typed as text becomes a row and column window of a grid, and
 * what the dialog's OK does with it. The snapping tests call snap_subset directly, and one passes
 * its result to take_snap, which updates both the edits and the state. The OK tests start from a
 * valid output-grid dialog, change single fields and look at the outcome, the stored header and
 * the recorded messages. A refused OK must leave the input header as it was, which shows as 11
 * rows instead of the subset's 7.
 */
#include "mapwindow/core/dialogs/grid_tool_state.h"

#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::RecordingPrompts;
using test::TempDir;

// A 1-degree input grid, top 50, left -10: with nodes at whole degrees
// (registration 1) it has 11 rows and 21 columns; with cells between whole
// degrees (registration 0) 10 rows and 20 columns.
TheaderGRID one_degree_grid(int cellReg)
{
    TheaderGRID h;
    clear_info(h);
    h.Cell_Reg = cellReg;
    h.Numrows = cellReg == 1 ? 11 : 10;
    h.Numcols = cellReg == 1 ? 21 : 20;
    h.CellsizeLat = h.CellsizeLon = 1.0;
    h.CellsizeLat_Secs = h.CellsizeLon_Secs = 3600;
    h.TopLatDD = 50;
    h.BottomLatDD = 40;
    h.LeftLonDD = -10;
    h.RightLonDD = 10;
    h.NumberType = ntFLOAT4;
    h.NoData_Value = -9999;
    return h;
}

SubsetEdits edits(std::string t, std::string b, std::string l, std::string r)
{
    // The four bounds vary by test; the cell size stays that of one_degree_grid, 1 degree or 3600
    // seconds both ways.
    return SubsetEdits{t, b, l, r, "1", "3600", "1", "3600"};
}

TEST(GridSubset, SnapsInwardsOntoWholeRowsForBothRegistrations)
{
    // The top 47.5 snaps down to 47, three rows below 50, and the bottom 40.2 up to 41. With nodes
    // on the degrees, 41 is row 9, giving 9 - 3 + 1 = 7 rows. With cells between them, the last
    // whole cell spans 42 to 41 and is row 8, giving 6.
    struct {
        int reg, rows, firstRow, lastRow;
    } cases[] = {{1, 7, 3, 9}, {0, 6, 3, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reg);
        SubsetSnap s = snap_subset(one_degree_grid(c.reg), edits("47.5", "40.2", "-10", "10"));
        ASSERT_TRUE(s.ok) << s.errmess;
        EXPECT_DOUBLE_EQ(s.top, 47.0);
        EXPECT_DOUBLE_EQ(s.bottom, 41.0);
        EXPECT_TRUE(s.topMoved && s.bottomMoved && !s.leftMoved && !s.rightMoved);
        EXPECT_EQ(s.rows, c.rows);
        EXPECT_EQ(s.firstRow, c.firstRow);
        EXPECT_EQ(s.lastRow, c.lastRow);
        EXPECT_EQ(s.firstCol, 0);
        EXPECT_EQ(s.cols, 20 + c.reg);
    }
}

TEST(GridSubset, ColumnsSnapAndTheStateTakesTheWindow)
{
    GridToolState st;
    st.currentGridHeader = one_degree_grid(1);
    // Left -7.3 moves inwards to -7, column -7 + 10 = 3, and right 2.5 to 2, column 12, so 10
    // columns remain.
    SubsetEdits e = edits("50", "40", "-7.3", "2.5");
    SubsetSnap s = snap_subset(st.currentGridHeader, e);
    ASSERT_TRUE(s.ok);
    take_snap(st, e, s);
    EXPECT_EQ(e.left, "-7");
    EXPECT_EQ(e.right, "2");
    EXPECT_EQ(e.top, "50");  // unmoved bounds keep the user's text
    EXPECT_EQ(st.subsetFirstCol, 3);
    EXPECT_EQ(st.subsetLastCol, 12);
    EXPECT_EQ(st.subsetNumCols, 10);
    EXPECT_EQ(st.subsetNumRows, 11);
}

TEST(GridSubset, ToleranceOfOneHundredThousandthDegree)
{
    // The top lies 0.000005 degree outside the grid, within the tolerance, so it is accepted and
    // does not count as moved. The next box is 0.00002 outside and is refused.
    SubsetSnap s = snap_subset(one_degree_grid(1), edits("50.000005", "40", "-10", "10"));
    EXPECT_TRUE(s.ok);
    EXPECT_FALSE(s.topMoved);
    s = snap_subset(one_degree_grid(1), edits("50.00002", "40", "-10", "10"));
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.redTop);
    EXPECT_FALSE(s.redBottom);
    EXPECT_EQ(s.errmess, "\nLat/Lon bound(s) Outside Input Grid Limits");
}

TEST(GridSubset, AcrossTheDatelineOnAZeroTo360Grid)
{
    TheaderGRID h = one_degree_grid(1);
    h.LeftLonDD = 0;
    h.RightLonDD = 360;
    // Nodes stand at both 0 and 360, hence one more column than degrees.
    h.Numcols = 361;
    // The right edge -170 is west of the left one as typed; on this grid it is read as -170 + 360
    // = 190, so columns 170 to 190 make 21.
    SubsetSnap s = snap_subset(h, edits("50", "40", "170", "-170"));
    ASSERT_TRUE(s.ok) << s.errmess;
    EXPECT_DOUBLE_EQ(s.right, 190.0);
    EXPECT_EQ(s.firstCol, 170);
    EXPECT_EQ(s.lastCol, 190);
    EXPECT_EQ(s.cols, 21);
}

TEST(GridSubset, RefusesInvertedEmptyAndNonNumericBoxes)
{
    SubsetSnap s = snap_subset(one_degree_grid(1), edits("45", "45", "-10", "10"));
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.errmess, "\nUpper Limit must be greater than Lower Limit");
    s = snap_subset(one_degree_grid(1), edits("50", "40", "-2", "-5"));
    EXPECT_EQ(s.errmess, "\nRight Limit must be greater than Left Limit");
    EXPECT_TRUE(s.redLeft && s.redRight);
    // Between two rows: top snaps down to 47, bottom up to 48.
    s = snap_subset(one_degree_grid(1), edits("47.5", "47.2", "-10", "10"));
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.errmess.find("at least one whole row"), std::string::npos);
    // Text that is not a number throws instead of returning a snap with ok false.
    EXPECT_THROW(snap_subset(one_degree_grid(1), edits("4x", "40", "-10", "10")), MyException);
}

struct OkFixture : ::testing::Test {
    // Never handed to grid_tool_ok, yet it records that call's messages, so it must be alive while
    // the call runs.
    RecordingPrompts prompts;
    GridToolState st;
    GridToolEdits e;
    // Tests also call this midway to start over. It resets only the fields assigned here: recorded
    // messages and minMaxEnabled carry over.
    void SetUp() override
    {
        st.GridHeaderDialogMode = GridDialogMode::OutputGrid;
        st.currentGridHeader = one_degree_grid(1);
        e.bounds = edits("47.5", "40.2", "-10", "10");
        e.minValue = "-50";
        e.maxValue = "120";
        e.noData = "-32768";
        e.rows = "7";
        e.cols = "21";
        e.numberType = "Binary 2-byte Integers";
        e.cellRegIndex = 1;
    }
};

TEST_F(OkFixture, OutputModeBuildsTheSubsetHeader)
{
    GridOkOutcome o = grid_tool_ok(st, e);
    ASSERT_TRUE(o.accepted) << prompts.last_text();
    const TheaderGRID& h = st.currentGridHeader;
    EXPECT_EQ(h.NumberType, ntINT2);
    EXPECT_EQ(h.Numrows, 7);
    EXPECT_EQ(h.Numcols, 21);
    EXPECT_DOUBLE_EQ(h.TopLatDD, 47.0);
    EXPECT_DOUBLE_EQ(h.BottomLatDD, 41.0);
    // The limits are whole millionths of a degree, so 47.0 is stored as 47000000.
    EXPECT_EQ(h.Grid_Limits, (Tlimits{lsNONE, 47000000, 41000000, -10000000, 10000000, false}));
    // 21 columns of 2 bytes each.
    EXPECT_EQ(h.BANDROWBYTES, 42);
    EXPECT_EQ(h.TOTALROWBYTES, 42);
    EXPECT_EQ(h.NoData_Value, -32768);
    EXPECT_EQ(h.Min_Value, -50);
    EXPECT_EQ(h.Max_Value, 120);
    EXPECT_EQ(st.subsetFirstRow, 3);
    EXPECT_EQ(st.subsetLastRow, 9);
    // The snapped bound is written back over the typed 47.5.
    EXPECT_EQ(e.bounds.top, "47");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(OkFixture, IntegerTypesMustHoldTheMinimumAndMaximum)
{
    struct {
        const char* type;
        const char* min;
        const char* max;
        bool ok;
    } cases[] = {
        {"Binary 1-byte Integers", "-200", "100", false},      {"Binary 1-byte Integers", "-128", "127", true},
        {"Binary 2-byte Integers", "-5", "32767", true},       {"Binary 2-byte Integers", "-5", "32768", false},
        {"Binary 4-byte Floats", "-1000000", "1000000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + std::string(" ") + c.max);
        // An accepted case replaces the header with its 7-row subset, so each case needs the input
        // grid again.
        SetUp();
        e.numberType = c.type;
        e.minValue = c.min;
        e.maxValue = c.max;
        // Messages pile up over the cases, so a refusal is measured as one more than before.
        int before = static_cast<int>(prompts.messages.size());
        GridOkOutcome o = grid_tool_ok(st, e);
        EXPECT_EQ(o.accepted, c.ok);
        if (!c.ok) {
            ASSERT_EQ(static_cast<int>(prompts.messages.size()), before + 1);
            // rfind from position 0 matches only at the start of the text.
            EXPECT_EQ(prompts.last_text().rfind("NumberType Error\n", 0), 0u);
            EXPECT_EQ(st.currentGridHeader.Numrows, 11);  // input header kept
        }
    }
}

TEST_F(OkFixture, EqualMinimumAndMaximumRefusedOrAskedAbout)
{
    e.minValue = e.maxValue = "5";
    e.minMaxEnabled = true;
    EXPECT_FALSE(grid_tool_ok(st, e).accepted);
    EXPECT_TRUE(prompts.said("Stop! Max Value not greater than Min Value."));

    e.minMaxEnabled = false;
    prompts.answers = {MsgAnswer::No};
    EXPECT_FALSE(grid_tool_ok(st, e).accepted);
    EXPECT_TRUE(prompts.said("Use -10000 to 10000 temp values?"));
    EXPECT_EQ(st.currentGridHeader.Numrows, 11);

    // Yes: the temporary range is checked against the type, the edits are stored.
    prompts.answers = {MsgAnswer::Yes};
    // The typed 5 would fit one byte, but -10000 to 10000 exceeds -128 to 127, so this is refused;
    // two bytes hold the range.
    e.numberType = "Binary 1-byte Integers";
    EXPECT_FALSE(grid_tool_ok(st, e).accepted);
    prompts.answers = {MsgAnswer::Yes};
    e.numberType = "Binary 2-byte Integers";
    ASSERT_TRUE(grid_tool_ok(st, e).accepted);
    EXPECT_EQ(st.currentGridHeader.Min_Value, 5);
}

TEST_F(OkFixture, NoDataMinimumAndBadBoxKeepTheDialogOpen)
{
    // This is the input header's NoData_Value; two bytes could hold it, so the refusal is not
    // about the number type.
    e.minValue = "-9999";
    GridOkOutcome o = grid_tool_ok(st, e);
    EXPECT_FALSE(o.accepted);
    EXPECT_TRUE(o.enableMinMax);
    EXPECT_TRUE(prompts.said("Stop! Please enter (whole number) Minimum and Maximum values."));

    SetUp();
    e.bounds.top = "60";
    o = grid_tool_ok(st, e);
    EXPECT_FALSE(o.accepted);
    EXPECT_TRUE(o.snap.redTop);
    EXPECT_TRUE(prompts.said("Lat/Lon bound(s) Outside Input Grid Limits"));

    // Viewing modes close without touching the header.
    SetUp();
    // The same top of 60 that was just refused is accepted in this mode.
    st.GridHeaderDialogMode = GridDialogMode::InputGrid;
    e.bounds.top = "60";
    EXPECT_TRUE(grid_tool_ok(st, e).accepted);
    EXPECT_EQ(st.currentGridHeader.Numrows, 11);
}

TEST(GridNumberTypes, ItemsAndNoDataDefaults)
{
    // The integer defaults are the lowest values their signed types hold.
    EXPECT_EQ(grid_nodata_for_item("Binary 2-byte Integers"), "-32768");
    EXPECT_EQ(grid_nodata_for_item("Binary 1-byte Integers"), "-128");
    EXPECT_EQ(grid_nodata_for_item("ASCII Values"), "-99999");
    EXPECT_EQ(grid_number_type_item(ntFLOAT4), "Binary 4-byte Floats");
    EXPECT_THROW(grid_number_type_item(ntUINT), MyException);
}

TEST(GridToolState, GetInfoShowsTheRefusalUnderItsHeading)
{
    TempDir dir;
    RecordingPrompts prompts;
    GridToolState st;
    // The test writes no file at this path, so detecting the grid's format fails.
    st.gridPathName = dir.file("none.flt");
    st.gridDataFormat = dfBINARYGRID;
    EXPECT_FALSE(get_info(st));
    EXPECT_EQ(prompts.beeps, 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(prompts.messages[0].text.rfind("ERROR in grid get_info routine\nERROR: Unable to detect", 0), 0u);
    EXPECT_TRUE(st.hdrPathName.empty());
}

}  // namespace
}  // namespace marvik
