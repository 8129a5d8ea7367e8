/*
 * Saves imported GMT-style ASCII coastlines through save_coast and checks the output lines, counts
 * and prompts against results worked out by hand. The fixture writes the input into its own
 * temporary folder and points the layers and the map at it; save then runs one export to the path
 * a test gives. Tests change the view, the coast type or the input path between construction and
 * save, because those are handed to save_coast at the call.
 */
#include "programs/litora/engine/save_coast.h"

#include "coast_fixtures.h"
#include "foundation/numtext.h"
#include "foundation/textio.h"
#include "mapwindow/core/coast/ascii_coast.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::litora {
namespace {

using test::mdeg;
using test::RecordingPrompts;
using test::TempDir;
using test::view_box;

std::string a00(double lat, double lon, int pen)
{
    return coast_lon_text(mdeg(lon)) + " " + coast_lat_text(mdeg(lat)) + " " + format_int(pen, 5);
}

// A GMT file whose segments leave the view for two points and for one, with
// END and identifier lines between them.
const std::string gmtCoast = join_crlf({">", "1.0\t1.0", "2.0\t2.0", "12.0\t2.0", "13.0\t3.0", "5.0\t4.0", "END",
                                        "id 7", "6.0\t6.0", "-1.0\t6.0", "7.0\t6.0"});

// The input holds longitude before latitude, while a00 takes latitude first. Longitudes 12 and 13
// lie outside 0..10, so the line is drawn to 12 with pen 1 and restarted at 13 with pen 0 before
// it comes back in at 5. After the id line, -1 is a single outside point and does not break the
// segment.
const std::vector<std::string> gmtCoastA00 = {a00(1, 1, 0), a00(2, 2, 1), a00(2, 12, 1), a00(3, 13, 0),
                                              a00(4, 5, 1), a00(6, 6, 0), a00(6, -1, 1), a00(6, 7, 1)};

struct AsciiExport {
    TempDir dir;
    MapState map;
    CoastLayers layers;
    ExportState ex;
    RecordingPrompts prompts;

    explicit AsciiExport(const std::string& text)
    {
        layers.coastFile = dir.write("coast.dat", text);
        layers.coastAsciiDelim = "\t";
        map.coastType = asciiGmt;
        map.mapLimits = view_box(10, 0, 0, 10);
    }
    SaveOutcome save(const std::string& path, TdataFormat format = dfA00)
    {
        ex.exportFormat = format;
        return save_coast(map, layers, ex, path, format);
    }
};

TEST(AsciiExport, MarkerAndIdentifierLinesBreakSegmentsAndTheViewCutsThem)
{
    AsciiExport t(gmtCoast);
    const SaveOutcome r = t.save(t.dir.file("out.a00"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(split_lines(t.dir.read("out.a00")), gmtCoastA00);
    // The restart at longitude 13 counts as a segment of its own, so the two input segments give
    // 3. No point is lost or doubled: 5 + 3 = 8.
    EXPECT_EQ(r.segments, 3);
    EXPECT_EQ(r.points, 8);
}

TEST(AsciiExport, AZeroTo360ViewTakesWesternLongitudesAsEastern)
{
    AsciiExport t(join_crlf({">", "-175.0\t1.0", "-176.0\t2.0", "179.0\t2.0"}));
    // In this 170..190 frame -175 is 185 and -176 is 184, so the three points lie in view as one
    // segment. The output still carries the signed values.
    t.map.mapLimits = view_box(10, -10, 170, 190, true);
    ASSERT_TRUE(t.save(t.dir.file("out.a00")).ok);
    EXPECT_EQ(split_lines(t.dir.read("out.a00")),
              (std::vector<std::string>{a00(1, -175, 0), a00(2, -176, 1), a00(2, 179, 1)}));
}

TEST(AsciiExport, SavingOverTheImportedFileItselfIsRefused)
{
    AsciiExport t(gmtCoast);
    const std::string before = t.dir.read("coast.dat");
    const SaveOutcome r = t.save(t.layers.coastFile);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(t.prompts.said("Stop! Output Path/Name same as Input Path/File"));
    EXPECT_EQ(t.dir.read("coast.dat"), before);
}

TEST(AsciiExport, AMissingInputFailsTheSaveWithoutTouchingTheOutput)
{
    AsciiExport t(gmtCoast);
    t.dir.write("out.a00", "kept\r\n");
    t.layers.coastFile = t.dir.file("gone.dat");
    EXPECT_FALSE(t.save(t.dir.file("out.a00")).ok);
    EXPECT_EQ(t.prompts.last_text().rfind("save_marvik_coast  Open input coast file\n", 0), 0u)
        << t.prompts.last_text();
    EXPECT_EQ(t.dir.read("out.a00"), "kept\r\n");
}

TEST(AsciiExport, NothingIsWrittenWithoutACoastlineOrBeforeTheFileWasRead)
{
    // The cast gives both list elements the same type, without which the loop could not deduce
    // one. Either type counts as success with no output, not as a failure.
    for (std::uint8_t type : {std::uint8_t(0), asciiUndetected}) {
        AsciiExport t(gmtCoast);
        t.map.coastType = type;
        const SaveOutcome r = t.save(t.dir.file("out.a00"));
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.files.empty());
        EXPECT_FALSE(std::filesystem::exists(t.dir.file("out.a00")));
    }
}

}  // namespace
}  // namespace marvik::litora
