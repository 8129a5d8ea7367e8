/*
 * Checks three helpers that need no window or coastline file: reading the start parameters,
 * building the coastline status text, and completing a save path. The command line tests feed
 * read_command_line with ready-made lists and with raw text passed through split_command_line
 * first, then compare the area, folder, name, divisor and error. The other two are plain tables of
 * inputs and expected strings.
 */
#include "programs/litora/engine/litora_state.h"

#include "foundation/system.h"

#include <gtest/gtest.h>

namespace marvik::litora {
namespace {

TEST(LitoraCommandLine, SevenOrMoreParametersGiveFolderNameAreaFrameAndDivisor)
{
    // The flags are independent: parameters can be used although no area was read, and an area can
    // be read although an error is reported. The error flag tells whether the error text is
    // filled, not what it says.
    struct Case {
        std::vector<std::string> params;
        bool used, areaRead;
        Tlimits area;
        int divisor;
        bool error;
    };
    // Limits are whole micro-degrees in the order top, bottom, left, right, so this box runs from
    // 45 to 40 north and from 350 to 355 in the 0..360 frame. The next one is the same area as
    // -10..-5 in the -180..180 frame.
    const Tlimits box{lsNONE, 45000000, 40000000, 350000000, 355000000, true};
    const Tlimits box180{lsNONE, 45000000, 40000000, -10000000, -5000000, false};
    // The four cases without an area fail for different reasons: 45.5 is not whole, a top of 40
    // lies below a bottom of 45, 95 degrees is beyond the pole, and a left of -5 lies east of a
    // right of -10. Where the divisor is missing or unreadable it is 1, while a given 0 is kept as
    // 0, and the word \"two\" costs the divisor but not the area.
    const std::vector<Case> cases = {
        // What the layer program sends: folder with its delimiter, <key>_coast, True, 2.
        {{"/data/out/", "ab12_coast", "45000000", "40000000", "350000000", "355000000", "True", "2"},
         true,
         true,
         box,
         2,
         false},
        {{"/data/out/", "ab12_coast", "45000000", "40000000", "-10000000", "-5000000", "False"},
         true,
         true,
         box180,
         1,
         false},
        // The frame word is exact: "true" is the -180..180 frame.
        {{"/d/", "c", "45000000", "40000000", "-10000000", "-5000000", "true"}, true, true, box180, 1, false},
        // Six parameters: none is used.
        {{"/d/", "c", "45000000", "40000000", "-10000000", "-5000000"}, false, false, Tlimits{}, 1, false},
        // Divisors of 1 or 0 leave the chooser alone; a bad one is reported.
        {{"/d/", "c", "45000000", "40000000", "-10000000", "-5000000", "False", "0"}, true, true, box180, 0, false},
        {{"/d/", "c", "45000000", "40000000", "-10000000", "-5000000", "False", "two"}, true, true, box180, 1, true},
        // A limit that is no whole number, or no box, takes no area.
        {{"/d/", "c", "45.5", "40000000", "-10000000", "-5000000", "False"}, true, false, Tlimits{}, 1, true},
        {{"/d/", "c", "40000000", "45000000", "-10000000", "-5000000", "False"}, true, false, Tlimits{}, 1, true},
        {{"/d/", "c", "95000000", "45000000", "-10000000", "-5000000", "False"}, true, false, Tlimits{}, 1, true},
        {{"/d/", "c", "45000000", "40000000", "-5000000", "-10000000", "False"}, true, false, Tlimits{}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.params));
        const LitoraCommandLine r = read_command_line(c.params);
        EXPECT_EQ(r.used(), c.used);
        EXPECT_EQ(r.areaRead, c.areaRead);
        // Limits are compared just for cases that read an area; the Tlimits{} in the others is a
        // filler.
        if (c.areaRead) {
            EXPECT_EQ(r.area.style, lsNONE);
            EXPECT_EQ(r.area.top, c.area.top);
            EXPECT_EQ(r.area.bottom, c.area.bottom);
            EXPECT_EQ(r.area.left, c.area.left);
            EXPECT_EQ(r.area.right, c.area.right);
            EXPECT_EQ(r.area.zero360, c.area.zero360);
        }
        EXPECT_EQ(r.divisor, c.divisor);
        EXPECT_EQ(!r.error.empty(), c.error) << r.error;
        if (c.used) {
            // Folder and name are kept even when the limits are rejected, and the folder keeps its
            // trailing delimiter.
            EXPECT_EQ(r.outFolder, c.params[0]);
            EXPECT_EQ(r.outFile, c.params[1]);
        } else {
            EXPECT_TRUE(r.outFolder.empty());
        }
    }
    // The message quotes the offending parameter as it was typed.
    EXPECT_EQ(read_command_line({"/d/", "c", "4x", "40000000", "-10000000", "-5000000", "False"}).error,
              "'4x' is not a valid integer value");
}

// The text the layer program starts Litora with: the folder quoted with its
// trailing delimiter inside the quotes, <key>_coast, the four limits as whole
// micro-degrees, the frame word and the divisor 2, split as the system
// splits a command line.
TEST(LitoraCommandLine, TheLayerProgramsArgumentTextGivesItsAreaAndFolder)
{
    struct Case {
        std::string text;
        std::string folder;
        Tlimits area;
    };
    // In the second case a backslash stands right before the closing quote. It has to stay part of
    // the folder while the quote still ends the parameter; read as an escaped quote, it would pull
    // the following words into the folder and leave too few parameters for an area.
    const std::vector<Case> cases = {
        {"\"/data/shape out/\" KEY_coast 12500000 -3000000 170000000 190000000 True 2", "/data/shape out/",
         Tlimits{lsNONE, 12500000, -3000000, 170000000, 190000000, true}},
        {"\"C:\\Marvik Work\\\" KEY_coast 45000000 40000000 -10000000 -5000000 False 2", "C:\\Marvik Work\\",
         Tlimits{lsNONE, 45000000, 40000000, -10000000, -5000000, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LitoraCommandLine r = read_command_line(split_command_line(c.text));
        ASSERT_TRUE(r.areaRead) << r.error;
        EXPECT_EQ(r.outFolder, c.folder);
        EXPECT_EQ(r.outFile, "KEY_coast");
        EXPECT_EQ(r.area.top, c.area.top);
        EXPECT_EQ(r.area.bottom, c.area.bottom);
        EXPECT_EQ(r.area.left, c.area.left);
        EXPECT_EQ(r.area.right, c.area.right);
        EXPECT_EQ(r.area.zero360, c.area.zero360);
        EXPECT_EQ(r.divisor, 2);
    }
}

TEST(LitoraStatus, CoastlineNameWithTheResolutionOfItsDivisor)
{
    // The second number picks the ending: 1 full, 2 high, 3 medium-high, 5 medium, 7 medium-low,
    // 11 low and 13 crude. With 0 or 4 nothing is added, so type 4 with 4 is just \"Imported
    // Coastline\", while type 18, which has the same name, gains an ending from its 1. Two spaces
    // separate the parts, and type 0 gets an ending too.
    const std::vector<std::tuple<int, int, std::string>> cases = {
        {0, 1, "No Coastline  Full Resolution"},
        {1, 5, "Tessels World Coastline  Medium Resolution"},
        {2, 13, "World Vector Shoreline  Crude Resolution"},
        {3, 3, "NOS U.S. Coastline  Medium-High Resolution"},
        {4, 4, "Imported Coastline"},
        {5, 11, "GSHHS Shapefile Shorelines  Low Resolution"},
        {10, 2, "Imported Shape File Shorelines  High Resolution"},
        {11, 0, "Imported ASCII Coastline"},
        {12, 7, "Imported ASCII Coastline  Medium-Low Resolution"},
        {13, 0, "GMT/ASCII Coast Coastline"},
        {14, 0, "ARC/INFO Ungenerate Coastline"},
        {15, 0, "MATLAB Coastline"},
        {16, 0, "SPLUS Coastline"},
        {17, 0, "MAPGEN Coastline"},
        {18, 1, "Imported Coastline  Full Resolution"},
    };
    for (const auto& [type, res, text] : cases) EXPECT_EQ(coast_status_text(type, res), text) << type << " " << res;
}

TEST(LitoraSavePath, TheExtensionIsAddedWhenTheFileNameHasNone)
{
    // An extension already present wins over the format's, so coast.dat stays .dat when .xyz is
    // offered. A dot counts in the file name alone: the one in the folder v1.2 does not stop .shp
    // from being added.
    EXPECT_EQ(save_path_with_extension("/out/ab12_coast", ".a00"), "/out/ab12_coast.a00");
    EXPECT_EQ(save_path_with_extension("/out/coast.dat", ".xyz"), "/out/coast.dat");
    EXPECT_EQ(save_path_with_extension("/out/v1.2/coast", ".shp"), "/out/v1.2/coast.shp");
    EXPECT_EQ(save_path_with_extension("coast", ".gen"), "coast.gen");
}

}  // namespace
}  // namespace marvik::litora
