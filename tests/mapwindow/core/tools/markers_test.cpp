/*
 * Checks how marker criteria typed as text become search settings, and how the resulting marker
 * list is printed and pruned. highlight_ok turns a HighlightEdits into a HighlightState or refuses
 * with a message; RecordingPrompts is not passed to it, so it must be constructed first to catch
 * that message. The list tests build records with rec, print them with marker_lines and hand a
 * printed line back to remove_marker_line, so the printed text doubles as the key for removal.
 */
#include "mapwindow/core/tools/markers.h"

#include "support/recording_prompts.h"

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::RecordingPrompts;

TEST(AddMarkers, CriteriaAreCheckedAndStored)
{
    RecordingPrompts prompts;
    HighlightState s;
    HighlightEdits e;
    e.recNumOn = true;
    e.recNum1 = "100";
    // recNum2 is left empty, so the one number given serves as both ends of the range, 100 to 100.
    ASSERT_TRUE(highlight_ok(s, e));
    EXPECT_TRUE(s.markByRecNum);
    EXPECT_EQ(s.markStartRec, 100);
    EXPECT_EQ(s.markEndRec, 100);

    // Only the edits are reset; s keeps the record range from the first call, so the later check
    // shows that highlight_ok clears old criteria.
    e = HighlightEdits{};
    e.survIdOn = true;
    e.survId = "  NOS123 ";
    e.valueOn = true;
    e.value1 = "-20.005";
    e.value2 = "-10";
    e.codeOn = true;
    e.code = "002";
    e.editedOn = true;
    ASSERT_TRUE(highlight_ok(s, e));
    EXPECT_FALSE(s.markByRecNum);  // every criterion starts cleared
    EXPECT_EQ(s.markSurvId, "NOS123");
    EXPECT_EQ(s.markMinValue, -2000);  // hundredths, half to even
    EXPECT_EQ(s.markMaxValue, -1000);
    EXPECT_EQ(s.markCartoCode, 2);
    EXPECT_TRUE(s.markEditedRecs);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(AddMarkers, RefusalsKeepTheDialogOpen)
{
    struct {
        const char* what;
        HighlightEdits e;
        const char* message;
    } cases[] = {
        {"blank id", {.survIdOn = true, .survId = "   "}, "ADD MARKERS ERROR!\r\nBlank Survey Id!"},
        {"min above max",
         {.valueOn = true, .value1 = "-10", .value2 = "-20"},
         "ADD MARKERS ERROR!\r\nMin Value is greater than Max Value!"},
        {"code 1",
         {.codeOn = true, .code = "1"},
         "ADD MARKERS ERROR!\r\nBad Carto-Code!\r\nCarto Code must be between 002 and 988"},
        {"code 989",
         {.codeOn = true, .code = "989"},
         "ADD MARKERS ERROR!\r\nBad Carto-Code!\r\nCarto Code must be between 002 and 988"},
        {"record 0", {.recNumOn = true, .recNum1 = "0"}, "ADD MARKERS ERROR!\r\nZero or Negative Record Number!"},
        {"reversed",
         {.recNumOn = true, .recNum1 = "50", .recNum2 = "40"},
         "ADD MARKERS ERROR!\r\nStart Record Number is greater than End Record Number!"},
        {"letters", {.recNumOn = true, .recNum1 = "5x"}, "ADD MARKERS ERROR!\r\n'5x' is not a valid integer value"},
        {"nothing", {}, "Please Choose at least one criteria (or Cancel)!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPrompts prompts;
        HighlightState s;
        EXPECT_FALSE(highlight_ok(s, c.e));
        EXPECT_EQ(prompts.last_text(), c.message);
        // The std::string is needed because comparing two const char* with == would compare
        // addresses, not text.
        EXPECT_EQ(prompts.beeps, std::string(c.what) == "nothing" ? 0 : 1);
    }
}

TEST(AddMarkers, ClearRequest)
{
    HighlightState s;
    s.markerCount = 12;
    s.editedRecCount = 3;
    highlight_request_clear(s);
    EXPECT_EQ(s.markerCount, -1);
    EXPECT_EQ(s.editedRecCount, 0);
    EXPECT_TRUE(marks_by_survey_id(dfA77));
    EXPECT_FALSE(marks_by_survey_id(dfB93));
    EXPECT_TRUE(marks_by_carto_code(dfB93));
    EXPECT_FALSE(marks_by_carto_code(dfM77T));
}

TplottedRecord rec(int numread, const char* id, int lat, int lon, int depth, int ccode)
{
    TplottedRecord r;
    r.numread = numread;
    r.survid = id;
    r.lat = lat;
    r.lon = lon;
    r.depth = depth;
    r.type_ccode = static_cast<std::int16_t>(ccode);
    return r;
}

TEST(DataMarkers, LinesAndRemovalByRecordNumber)
{
    EXPECT_EQ(marker_line(rec(42, "H1234", 47123456, -122500000, -1234, 9002), dfB93),
              "       42. H1234  47.123456 -122.500000    -12.34 9 002");
    EXPECT_EQ(marker_line(rec(7, "X", 0, 0, 5, 711), dfM77T), "        7. X   0.000000    0.000000      0.05");

    MarkerListState s;
    s.markerListFormat = dfM77T;
    s.markerList.push_back(rec(300, "B", 0, 0, 0, 0));
    s.markerList.push_back(rec(20, "A", 0, 0, 0, 0));
    s.markerList.push_back(rec(20, "A", 1, 1, 0, 0));  // the same record twice
    s.markerListCount = 3;
    auto lines = marker_lines(s);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 10), "       20.");  // sorted as text
    EXPECT_EQ(lines[2].substr(0, 10), "      300.");
    // Slot 0 of markerList is taken before the first push, so the records sit at 1 to 3. lines[1]
    // shows the record at 1,1, yet the one at slot 2 goes, so the coordinates do not take part in
    // the match. Removal zeroes numread and leaves the slot, which keeps the other positions
    // valid.
    EXPECT_TRUE(remove_marker_line(s, lines[1]));
    EXPECT_EQ(s.markerList[2].numread, 0);  // the first match goes
    EXPECT_EQ(s.markerList[3].numread, 20);
    EXPECT_EQ(s.removedCount, 1);
    EXPECT_FALSE(remove_marker_line(s, "garbage"));
}

}  // namespace
}  // namespace marvik
