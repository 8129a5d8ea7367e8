/*
 * Drives the output format chooser through its state object, without a dialog. A test fills in the
 * selected item, the coast type and the distance field, then calls choose_format_ok, which either
 * returns true with the chosen format, delimiter, marker and distance set, or returns false after
 * a message. The last test checks the extension and filter text that coast_format_file gives for
 * each format. The state can be confirmed more than once, and some results carry over between
 * calls.
 */
#include "programs/litora/engine/coast_format_state.h"

#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace marvik::litora {
namespace {

using test::RecordingPrompts;

TEST(CoastFormatChoice, EachItemSetsItsFormatDelimiterAndMarker)
{
    struct Case {
        int item;
        TdataFormat format;
        std::string delim, marker;
    };
    // Item 6 is absent because it takes its distance from the text field and has its own test.
    // Items 0 and 7 expect an empty delimiter and marker.
    const std::vector<Case> cases = {
        {0, dfA00, "", ""},
        {1, dfCST_GMTASC, "\t", ">"},
        {2, dfCST_UNGEN, ",", ""},
        {3, dfCST_MATLAB, "\t", "nan nan"},
        {4, dfCST_SPLUS, "\t", "NA NA"},
        {5, dfCST_MAPGEN, "\t", "# -b"},
        {7, dfSHPT_ARC, "", ""},
    };
    RecordingPrompts prompts;
    for (const Case& c : cases) {
        ChooseFormatState s;
        // Coast type 5 lets the shapefile item 7 pass; other types can be refused there.
        s.chooseFormatCoastType = 5;
        s.selectedItem = c.item;
        // A stale distance must not survive a choice that has none: 99 has to become -1.
        s.chosenInterpDistance = 99;
        ASSERT_TRUE(choose_format_ok(s)) << c.item;
        EXPECT_EQ(s.chosenCoastFormat, c.format);
        EXPECT_EQ(s.chosenCoastDelim, c.delim);
        EXPECT_EQ(s.chosenSegmentMarker, c.marker);
        EXPECT_EQ(s.chosenInterpDistance, -1);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(CoastFormatChoice, XyzTakesTheDistanceOnlyWhenTickedAndKeepsTheOtherResults)
{
    RecordingPrompts prompts;
    ChooseFormatState s;
    // GMT is confirmed first so that the state holds a tab and \">\" when XYZ is chosen. XYZ
    // replaces the format and distance but leaves those two strings as they were.
    s.selectedItem = 1;
    ASSERT_TRUE(choose_format_ok(s));
    s.selectedItem = coastFormatXyzItem;
    s.interpText = "250";
    ASSERT_TRUE(choose_format_ok(s));
    EXPECT_EQ(s.chosenCoastFormat, dfXYA);
    EXPECT_EQ(s.chosenInterpDistance, -1) << "unticked";
    EXPECT_EQ(s.chosenCoastDelim, "\t");
    EXPECT_EQ(s.chosenSegmentMarker, ">");
    // The text 250 was there during the call before as well; ticking the box is what turns the
    // distance from -1 into 250.
    s.interpTicked = true;
    ASSERT_TRUE(choose_format_ok(s));
    EXPECT_EQ(s.chosenInterpDistance, 250);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(CoastFormatChoice, RefusalsKeepTheDialogOpenAndTheEarlierResults)
{
    struct Case {
        int item;
        std::uint8_t coastType;
        bool ticked;
        std::string text;
        std::string message;
    };
    // Item -1 stands for no selection. Item 7 is refused for coast types 1, 4, 13 and 0, and item
    // 6 for a ticked distance that is empty, fractional or a word. Some cases give just the
    // beginning of the message, so the match must accept partial text.
    const std::vector<Case> cases = {
        {-1, 5, false, "", "Stop! Choose Output Format!"},
        {7, 1, false, "",
         "Sorry, only GSHHS and Imported Shape File coasts can be exported to shapefiles at this time."},
        {7, 4, false, "", "Sorry, only GSHHS"},
        {7, 13, false, "", "Sorry, only GSHHS"},
        {7, 0, false, "", "Sorry, only GSHHS"},
        {6, 5, true, "", "Coast Output Format ERROR\n'' is not a valid integer value"},
        {6, 5, true, "2.5", "Coast Output Format ERROR\n'2.5' is not a valid integer value"},
        {6, 5, true, "ten", "Coast Output Format ERROR\n'ten' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RecordingPrompts prompts;
        ChooseFormatState s;
        s.chosenCoastFormat = dfCST_UNGEN;
        s.chosenCoastDelim = ",";
        s.chosenInterpDistance = 40;
        s.chooseFormatCoastType = c.coastType;
        s.selectedItem = c.item;
        s.interpTicked = c.ticked;
        s.interpText = c.text;
        EXPECT_FALSE(choose_format_ok(s));
        EXPECT_TRUE(prompts.said(c.message)) << prompts.last_text();
        EXPECT_EQ(prompts.beeps, 1);
        EXPECT_EQ(s.chosenCoastFormat, dfCST_UNGEN);
        EXPECT_EQ(s.chosenCoastDelim, ",");
        // The distance is the exception among the earlier results: 40 is reset to -1 even though
        // the choice is refused, while the format and delimiter stay.
        EXPECT_EQ(s.chosenInterpDistance, -1);
    }
    // Type 10 is accepted for shapefile output, as type 5 is in the first test.
    ChooseFormatState imported;
    imported.chooseFormatCoastType = 10;
    imported.selectedItem = 7;
    EXPECT_TRUE(choose_format_ok(imported));
}

TEST(CoastFormatChoice, TheSaveDialogOffersTheFormatsExtensionAndFilter)
{
    // Four of the formats share .dat, so the filter text is what tells them apart.
    const std::vector<std::tuple<TdataFormat, std::string, std::string>> cases = {
        {dfA00, ".a00", "VCT00 ASCII Format (*.a00)"},
        {dfCST_GMTASC, ".dat", "GMT ASCII Coast File (*.dat)"},
        {dfCST_UNGEN, ".gen", "ArcInfo Ungenerate File (*.gen)"},
        {dfCST_MATLAB, ".dat", "Matlab ASCII Coast File (*.dat)"},
        {dfCST_SPLUS, ".dat", "Splus ASCII Coast File (*.dat)"},
        {dfCST_MAPGEN, ".dat", "Mapgen ASCII Coast File (*.dat)"},
        {dfXYA, ".xyz", "ASCII Space Delimited XYZ File (*.xyz)"},
        {dfSHPT_ARC, ".shp", "ESRI PolyLine Shapefile (*.shp)"},
    };
    for (const auto& [format, extension, filter] : cases) {
        EXPECT_EQ(coast_format_file(format).extension, extension);
        EXPECT_EQ(coast_format_file(format).filter, filter);
    }
}

}  // namespace
}  // namespace marvik::litora
