/*
 * Saves the same two short edges from a b00 file, an ASCII file and a shapefile as XYZ with extra
 * points, and expects identical lines from each source. The edges lie far inside the view, so
 * cutting plays no part and a difference points to the way a source passes its previous point to
 * the writer.
 */
#include "programs/litora/engine/save_coast.h"

#include "coast_fixtures.h"
#include "foundation/textio.h"
#include "mapwindow/core/coast/ascii_coast.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <shapefil.h>

namespace marvik::litora {
namespace {

using test::mdeg;
using test::TempDir;
using test::view_box;

// Every source hands the writer the point before each continued point, so
// the XYZ extra points fill the edge between them and never lead up to a
// segment's first point. Two segments, each of one edge of 2500 m north.
TEST(ExtraPoints, EverySourceFillsEachEdgeFromItsOwnStart)
{
    const std::int32_t north = 22498;  // micro-degrees: 2499.98 m
    // An edge of about 2500 m with a distance of 1000 m is split into three pieces of about 833 m.
    // A third of 22498 is 7499.3, which gives extra points at 7499 and 14998. Filling from the end
    // of the first edge to the start of the second would add over a hundred lines, as one degree
    // at the equator is about 111 km.
    const std::vector<std::string> want = {
        "   2.000000   0.000000 0.00", "   2.000000   0.007499 0.00", "   2.000000   0.014998 0.00",
        "   2.000000   0.022498 0.00", "   3.000000   0.000000 0.00", "   3.000000   0.007499 0.00",
        "   3.000000   0.014998 0.00", "   3.000000   0.022498 0.00",
    };
    TempDir dir;
    test::ShapeFixture shapes;
    // Shapefile points are longitude then latitude, the reverse of the b00 points below.
    shapes.shapes = {{{{2, 0}, {2, north / 1e6}}}, {{{3, 0}, {3, north / 1e6}}}};
    test::write_shapefile(dir.file("edges"), SHPT_ARC, shapes);
    const std::string b00 = dir.write("edges.b00",
                                      test::b00_bytes({test::b00_segment({{0, mdeg(2), 0}, {north, mdeg(2), 1}}),
                                                       test::b00_segment({{0, mdeg(3), 0}, {north, mdeg(3), 1}})}));
    const std::string ascii =
        dir.write("edges.dat", join_crlf({">", "2.0\t0.0", "2.0\t0.022498", ">", "3.0\t0.0", "3.0\t0.022498"}));

    struct Source {
        const char* what;
        std::uint8_t coastType;
        std::string file;
    };
    for (const Source& src : {Source{"suite file", 1, b00}, Source{"ASCII coastline", asciiGmt, ascii},
                              Source{"shapefile", 10, dir.file("edges.shp")}}) {
        SCOPED_TRACE(src.what);
        test::RecordingPrompts prompts;
        MapState map;
        CoastLayers layers;
        map.coastType = src.coastType;
        map.mapLimits = view_box(10, -10, -10, 10);
        // The path goes into both places because the shapefile source takes its input from the
        // map's file list and the other two from the layers.
        map.coastFileList = {src.file};
        layers.coastFile = src.file;
        layers.coastResolution = 1;
        layers.coastAsciiDelim = "\t";
        ExportState ex;
        ex.exportFormat = dfXYA;
        ex.exportInterpDist = 1000;
        const std::string out = dir.file(std::string(src.what) + ".xyz");
        const SaveOutcome r = save_coast(map, layers, ex, out, dfXYA);
        ASSERT_TRUE(r.ok) << prompts.last_text();
        EXPECT_EQ(split_lines(dir.read(std::string(src.what) + ".xyz")), want);
    }
}

}  // namespace
}  // namespace marvik::litora
