// A save over an area whose coastline files reach around it but hold no
// line inside it: every source and every format writes no file at all (not
// an empty one the user takes for a coastline), and the save says so by
// handing back no output.
#include "programs/litora/engine/save_coast.h"

#include "coast_fixtures.h"
#include "foundation/textio.h"
#include "mapwindow/core/coast/ascii_coast.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <shapefil.h>

#include <filesystem>
#include <functional>

namespace marvik::litora {
namespace {

namespace fs = std::filesystem;
using test::mdeg;
using test::RecordingPrompts;
using test::TempDir;
using test::view_box;

const std::string gshhsFolder = std::string(MARVIK_SHIPPED_COASTLINES) + "/GSHHS_shp/c/";
const std::string wdb2Folder = std::string(MARVIK_SHIPPED_COASTLINES) + "/WDBII_shp/c/";

// A ring of coast around the view 8..12 N, 8..12 E: its box holds the view,
// none of its points lies in it.
const std::vector<std::array<double, 2>> ring = {{0, 0}, {0, 20}, {20, 20}, {20, 0}, {0, 0}};
const Tlimits ringView = view_box(12, 8, 8, 12);

struct Case {
    const char* what;
    TdataFormat format;
    const char* name;
    // Sets the source up in `dir`; returns the view to save.
    std::function<Tlimits(const TempDir& dir, MapState& map, CoastLayers& layers)> source;
};

Tlimits suite_file(const TempDir& dir, MapState& map, CoastLayers& layers)
{
    std::vector<std::array<std::int32_t, 3>> points;
    for (std::size_t i = 0; i < ring.size(); ++i)
        points.push_back({mdeg(ring[i][0]), mdeg(ring[i][1]), i == 0 ? 0 : 1});
    layers.coastFile = dir.write("coast.b00", test::b00_bytes({test::b00_segment(points)}));
    layers.coastResolution = 1;
    map.coastType = 1;
    return ringView;
}

Tlimits ascii_file(const TempDir& dir, MapState& map, CoastLayers& layers)
{
    std::vector<std::string> lines{">"};
    for (const auto& p : ring) lines.push_back(std::to_string(p[1]) + "\t" + std::to_string(p[0]));
    layers.coastFile = dir.write("coast.dat", join_crlf(lines));
    layers.coastAsciiDelim = "\t";
    map.coastType = asciiGmt;
    return ringView;
}

Tlimits imported_shapefile(const TempDir& dir, MapState& map, CoastLayers&)
{
    test::ShapeFixture f;
    std::vector<std::pair<double, double>> part;
    for (const auto& p : ring) part.push_back({p[1], p[0]});
    f.shapes = {{part}};
    test::write_shapefile(dir.file("ring"), SHPT_ARC, f);
    map.coastType = 10;
    map.coastFileList = {dir.file("ring.shp")};
    return ringView;
}

// The shipped crude sets over the open South Pacific: the shoreline, river
// and border files all reach around it.
Tlimits gshhs_set(const TempDir&, MapState& map, CoastLayers&)
{
    map.coastType = 5;
    map.coastFileList = {gshhsFolder + "GSHHS_c_L1.shp", gshhsFolder + "GSHHS_c_L2.shp",
                         wdb2Folder + "WDBII_river_c_L01.shp", wdb2Folder + "WDBII_border_c_L1.shp"};
    return view_box(-30, -40, -120, -110);
}

TEST(EmptyAreaExport, AnAreaWithoutCoastlineGivesNoFileInAnySourceOrFormat)
{
    const Case cases[] = {
        {"suite file to VCT00", dfA00, "out.a00", suite_file},
        {"suite file to Ungenerate", dfCST_UNGEN, "out.gen", suite_file},
        {"suite file to XYZ", dfXYA, "out.xyz", suite_file},
        {"ASCII coastline to GMT", dfCST_GMTASC, "out.dat", ascii_file},
        {"ASCII coastline to Ungenerate", dfCST_UNGEN, "out.gen", ascii_file},
        {"imported shapefile to a shapefile", dfSHPT_ARC, "out.shp", imported_shapefile},
        {"imported shapefile to MATLAB", dfCST_MATLAB, "out.dat", imported_shapefile},
        {"GSHHS set to shapefiles", dfSHPT_ARC, "out.shp", gshhs_set},
        {"GSHHS set to Ungenerate", dfCST_UNGEN, "out.gen", gshhs_set},
        {"GSHHS set to XYZ", dfXYA, "out.xyz", gshhs_set},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir in, out;
        MapState map;
        CoastLayers layers;
        RecordingPrompts prompts;
        map.mapLimits = c.source(in, map, layers);
        ExportState ex;
        ex.exportFormat = c.format;
        ex.exportDelimiter = c.format == dfCST_UNGEN ? "," : "\t";
        ex.exportSeparator = ">";
        const SaveOutcome r = save_coast(map, layers, ex, out.file(c.name), c.format);
        EXPECT_TRUE(r.ok) << prompts.last_text();
        EXPECT_TRUE(r.files.empty()) << r.files.front();
        EXPECT_EQ(r.segments, 0);
        EXPECT_EQ(r.points, 0);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(out.path())) left.push_back(e.path().filename().string());
        EXPECT_TRUE(left.empty()) << left.size() << " files written, the first " << left.front();
    }
}

}  // namespace
}  // namespace marvik::litora
