#include "probe_run.h"

#include "coast_fixtures.h"
#include "foundation/textio.h"
#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <shapefil.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <sstream>

namespace marvik::test {
namespace {

// The crude sets ship with the suite, so this runs wherever it is checked out.
const std::string coastlines = std::string(MARVIK_SHIPPED_COASTLINES);

// A .b00 file of one segment through (1,1), (2,2), (3,3) degrees with the
// codes 0, 5 and 13.
std::string three_point_b00()
{
    return b00_bytes({b00_segment({{1000000, 1000000, 0}, {2000000, 2000000, 5}, {3000000, 3000000, 13}})});
}

TEST(ProbeCoastExport, SuiteFileToEachTextFormat)
{
    TempDir dir;
    const std::string b00 = dir.write("coast.b00", three_point_b00());
    struct Case {
        std::string format;
        std::string divisor;
        std::string firstLine;
        int points;
    };
    const std::vector<Case> cases = {
        {"a00", "5", "   1.000000   1.000000     0", 3},  // VCT00 takes every point
        {"gmt", "5", ">", 2},
        {"matlab", "1", "nan nan", 3},
        {"splus", "1", "NA NA", 3},
        {"mapgen", "13", "# -b", 2},
        {"gen", "1", "1", 3},
        {"xyz", "1", "   1.000000   1.000000 0.00", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string out = dir.file("out." + c.format);
        const ProbeResult r = run_probe({"coast-export", "--view", "10000000,0,0,10000000", "--format", c.format,
                                         "--out", out, "--b00", b00, c.divisor});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "segments=1 points=" + std::to_string(c.points) + " out=" + out);
        std::string text;
        ASSERT_TRUE(read_file(out, text));
        EXPECT_EQ(split_lines(text).front(), c.firstLine);
    }
}

TEST(ProbeCoastExport, XyzExtraPointsAndTheGshhsSetToShapefiles)
{
    TempDir dir;
    const std::string b00 = dir.write("coast.b00", three_point_b00());
    // 1 degree diagonals are about 157 km: 50 km gives three extra points each.
    const ProbeResult xyz = run_probe({"coast-export", "--view", "10000000,0,0,10000000", "--format", "xyz", "--out",
                                       dir.file("c.xyz"), "--b00", b00, "1", "--interp", "50000"});
    ASSERT_EQ(xyz.status, 0) << xyz.err;
    EXPECT_EQ(xyz.values("segments"), std::vector<std::string>{"1 points=9 out=" + dir.file("c.xyz")});

    const ProbeResult shp = run_probe({"coast-export", "--view", "50000000,40000000,-95000000,-65000000", "--format",
                                       "shp", "--out", dir.file("lakes.shp"), "--gshhs", coastlines});
    ASSERT_EQ(shp.status, 0) << shp.err;
    EXPECT_EQ(shp.values("file"), (std::vector<std::string>{dir.file("lakes_shore.shp"), dir.file("lakes_river.shp"),
                                                            dir.file("lakes_pol.shp")}));
    SHPHandle h = SHPOpen(dir.file("lakes_shore.shp").c_str(), "rb");
    ASSERT_TRUE(h);
    int count = 0, type = 0;
    SHPGetInfo(h, &count, &type, nullptr, nullptr);
    SHPClose(h);
    EXPECT_EQ(type, SHPT_ARC);
    EXPECT_GT(count, 0);
    // The shipped sets have no projection file: each output still says
    // what its numbers are, as Convira's and Formelle's shapefiles do.
    REQUIRE_TOOL("gdalsrsinfo");
    for (const char* prj : {"lakes_shore.prj", "lakes_river.prj", "lakes_pol.prj"}) {
        ASSERT_TRUE(std::filesystem::exists(dir.file(prj))) << prj;
        EXPECT_EQ(prj_epsg(dir.file(prj)), "EPSG:4326") << prj;
    }
}

// An export never writes over the coastline it cuts from, whatever the
// spelling of the name, a link or (for shapefiles) the part of the set named.
TEST(ProbeCoastExport, AnOutputThatIsTheInputIsRefused)
{
    TempDir dir;
    const std::string b00 = dir.write("coast.b00", three_point_b00());
    const std::string ascii = dir.write("coast.dat", "-70.5\t41.5\r\n-70.0\t42.0\r\n");
    for (const char* ext : {".shp", ".shx", ".dbf"})
        std::filesystem::copy_file(coastlines + "/GSHHS_shp/c/GSHHS_c_L1" + ext,
                                   dir.file(std::string("GSHHS_c_L1") + ext));
    std::filesystem::create_symlink(b00, dir.file("link.b00"));
    const std::string shp = dir.file("GSHHS_c_L1.shp");
    const std::string view = "50000000,40000000,-95000000,-65000000";
    struct Case {
        std::vector<std::string> source;
        std::string format, out;
    };
    const std::vector<Case> cases = {
        {{"--b00", b00, "1"}, "a00", b00},
        {{"--b00", b00, "1"}, "gmt", dir.file("./coast.b00")},
        {{"--b00", b00, "1"}, "gen", dir.file("link.b00")},
        {{"--ascii", ascii}, "gmt", ascii},
        {{"--ascii", ascii}, "xyz", dir.file("sub/../coast.dat")},
        {{"--shp", shp}, "shp", shp},
        {{"--shp", shp}, "shp", dir.file("./GSHHS_c_L1.dbf")},
        {{"--shp", shp}, "gmt", dir.file("GSHHS_c_L1.shx")},
    };
    const std::string before = dir.read("GSHHS_c_L1.shp") + dir.read("GSHHS_c_L1.shx") + dir.read("GSHHS_c_L1.dbf");
    std::filesystem::create_directory(dir.file("sub"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        std::vector<std::string> args = {"coast-export", "--view", view, "--format", c.format, "--out", c.out};
        args.insert(args.end(), c.source.begin(), c.source.end());
        const ProbeResult r = run_probe(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Stop! Output Path/Name same as Input Path/File"), std::string::npos) << r.err;
    }
    EXPECT_EQ(dir.read("coast.b00"), three_point_b00());
    EXPECT_EQ(dir.read("coast.dat"), "-70.5\t41.5\r\n-70.0\t42.0\r\n");
    EXPECT_EQ(dir.read("GSHHS_c_L1.shp") + dir.read("GSHHS_c_L1.shx") + dir.read("GSHHS_c_L1.dbf"), before);
    // Another name beside them is written.
    const ProbeResult ok = run_probe(
        {"coast-export", "--view", view, "--format", "shp", "--out", dir.file("cut.shp"), "--shp", shp});
    EXPECT_EQ(ok.status, 0) << ok.err;
}

TEST(ProbeCoastExport, RefusalsSayWhy)
{
    TempDir dir;
    const std::string b00 = dir.write("coast.b00", three_point_b00());
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--view", "10000000,0,0,10000000", "--format", "shp", "--out", dir.file("x.shp"), "--b00", b00, "1"},
         "Sorry, only GSHHS and Imported Shape File coasts can be exported to shapefiles at this time."},
        {{"--view", "10000000,0,0,10000000", "--format", "dxf", "--out", dir.file("x"), "--b00", b00, "1"},
         "unknown format 'dxf'"},
        {{"--view", "10000000,0,0,10000000", "--format", "xyz", "--out", dir.file("x"), "--b00", b00, "1", "--interp",
          "far"},
         "Coast Output Format ERROR\n'far' is not a valid integer value"},
        {{"--view", "10000000,0,0,10000000", "--format", "a00", "--out", dir.file("x"), "--b00", dir.file("no.b00"),
          "1"},
         "save_marvik_coast  Open input coast file\nUnable to open coastline file"},
        {{"--view", "10000000,0,0,10000000", "--format", "a00", "--out", dir.file("no/such/folder/x.a00"), "--b00", b00,
          "1"},
         "save_marvik_coast  Open output coast file\nCannot create a new file in " + dir.file("no/such/folder/")},
        {{"--format", "a00", "--out", dir.file("x"), "--b00", b00, "1"}, "usage: marvik-probe coast-export"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"coast-export"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProbeResult r = run_probe(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// The shipped crude and low shorelines hold every polygon `gmt coast -M`
// gives: the islands that cross 180 degrees (Vanua Levu, Wrangel Island),
// cut there into a polygon on each side, and Antarctica, closed along the
// south pole, with the islands south of 60 degrees. Litora's export of the
// shoreline levels in a box (either side of 180, across it in the 0..360
// frame, south of 60 degrees, the Drake Passage) has the vertices `gmt coast`
// gives for the same box and levels from GMT's own copy of the shorelines,
// and no others. Vertices on the box's edges are where gmt coast cuts its
// lines and are left out; so is the pole edge that closes Antarctica.
TEST(ProbeCoastExport, ShippedShorelinesHoldEveryPolygonGmtCoastGives)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    struct Case {
        const char* what;
        char resolution;
        double west, east, south, north;  // east beyond 180 in the 0..360 frame
        int levels;                       // shoreline levels 1 .. levels
    };
    const std::vector<Case> cases = {
        {"Vanua Levu, west of 180, low", 'l', 175, 180, -20, -15, 1},
        {"Vanua Levu, east of 180, low", 'l', -180, -175, -20, -15, 1},
        {"Vanua Levu across 180, low", 'l', 178, 182, -18, -15, 1},
        {"Wrangel Island, low", 'l', 175, 185, 70, 72, 1},
        {"Vanua Levu across 180, crude", 'c', 175, 185, -20, -15, 1},
        {"Wrangel Island, crude", 'c', 175, 185, 70, 72, 1},
        {"south of 60 S, crude", 'c', -180, 180, -90, -60, 4},
        {"south of 60 S, low", 'l', -180, 180, -90, -60, 4},
        {"Drake Passage, crude", 'c', -75, -50, -66, -53, 4},
        {"Drake Passage, low", 'l', -75, -50, -66, -53, 4},
        {"Ross Sea across 180, low", 'l', 160, 200, -80, -70, 4},
    };
    using Point = std::pair<double, double>;
    // The vertices strictly inside the box, longitudes in -180..180.
    const auto inside = [](const Case& c, const std::string& text) {
        std::vector<Point> points;
        std::istringstream in(text);
        std::string line;
        const double e = 1e-5;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            double lon = 0, lat = 0;
            if (!(fields >> lon >> lat)) continue;  // segment lines
            double x = lon;
            if (x < c.west - e) x += 360;
            if (x <= c.west + e || x >= c.east - e || lat <= c.south + e || lat >= c.north - e) continue;
            // 180 and -180 are one meridian: the two sides of a cut meet there.
            lon = lon > 180 ? lon - 360 : lon;
            points.emplace_back(lon <= -180 + e ? 180 : lon, lat);
        }
        std::sort(points.begin(), points.end());
        return points;
    };
    const auto missing = [](const std::vector<Point>& want, const std::vector<Point>& have) {
        std::vector<Point> gone;
        for (const Point& p : want)
            if (std::none_of(have.begin(), have.end(), [&](const Point& q) {
                    return std::fabs(p.first - q.first) < 6e-7 && std::fabs(p.second - q.second) < 6e-7;
                }))
                gone.push_back(p);
        return gone;
    };
    const auto text_of = [](const std::vector<Point>& points) {
        std::ostringstream s;
        for (const Point& p : points) s << p.first << ' ' << p.second << "; ";
        return s.str();
    };
    const auto md = [](double d) { return std::to_string(std::llround(d * 1e6)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string region = std::to_string(c.west) + "/" + std::to_string(c.east) + "/" +
                                   std::to_string(c.south) + "/" + std::to_string(c.north);
        const CommandResult gmt = run_command({"gmt", "coast", std::string("-D") + c.resolution, "-M", "-W",
                                               "-A0/1/" + std::to_string(c.levels), "-R" + region});
        ASSERT_EQ(gmt.status, 0) << gmt.err;
        const std::vector<Point> want = inside(c, gmt.out);
        ASSERT_GT(want.size(), 4u) << gmt.out;
        const std::string out = dir.file(std::string("shore_") + c.resolution + ".gmt");
        std::vector<std::string> args = {"coast-export",
                                         "--view",
                                         md(c.north) + "," + md(c.south) + "," + md(c.west) + "," + md(c.east) +
                                             (c.east > 180 ? ",360" : ""),
                                         "--format",
                                         "gmt",
                                         "--out",
                                         out,
                                         "--shp"};
        for (int level = 1; level <= c.levels; ++level)
            args.push_back(coastlines + "/GSHHS_shp/" + c.resolution + "/GSHHS_" + c.resolution + "_L" +
                           std::to_string(level) + ".shp");
        const ProbeResult r = run_probe(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // The files written: one, or one per kind for a set of levels.
        std::string text;
        ASSERT_EQ(r.values("file").size(), 1u) << r.out;
        ASSERT_TRUE(read_file(r.values("file").front(), text));
        std::filesystem::remove(r.values("file").front());
        const std::vector<Point> have = inside(c, text);
        EXPECT_EQ(text_of(missing(want, have)), "") << want.size() << " vertices from gmt coast";
        EXPECT_EQ(text_of(missing(have, want)), "") << have.size() << " vertices exported";
    }
}

// The extra XYZ points of a coastline step across the date line lie on the
// step, the short way over 180 degrees, as its measured length says; they
// went round the other side of the earth (107.94, 35.98, -35.98, ...) when
// the view runs from -180 to 180.
TEST(ProbeCoastExport, XyzExtraPointsAcrossTheDateLineStayOnTheStep)
{
    TempDir dir;
    // 0.2 degrees of longitude at latitude 10: about 21.9 km, so 5 km gives
    // four extra points 0.04 degrees apart.
    const double stepKm = 0.2 * std::cos(10.0 * M_PI / 180.0) * 111.195;
    const int pieces = static_cast<int>(stepKm / 5.0) + 1;
    ASSERT_EQ(pieces, 5);
    struct Case {
        const char* name;
        std::string coast, view;
        double first, east;  // the first longitude and the way of the step
    };
    const std::vector<Case> cases = {
        {"east, -180..180", ">\r\n179.9\t10\r\n-179.9\t10\r\n", "20000000,0,-180000000,180000000", 179.9, 1},
        {"west, -180..180", ">\r\n-179.9\t10\r\n179.9\t10\r\n", "20000000,0,-180000000,180000000", -179.9, -1},
        {"east, 0..360", ">\r\n179.9\t10\r\n-179.9\t10\r\n", "20000000,0,170000000,190000000,360", 179.9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string coast = dir.write("step.dat", c.coast);
        const std::string out = dir.file("step.xyz");
        const ProbeResult r = run_probe(
            {"coast-export", "--view", c.view, "--format", "xyz", "--out", out, "--ascii", coast, "--interp", "5000"});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string text;
        ASSERT_TRUE(read_file(out, text));
        const std::vector<std::string> lines = split_lines(text);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(pieces + 1)) << text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::istringstream in(lines[i]);
            double lon = 0, lat = 0, z = 0;
            ASSERT_TRUE(in >> lon >> lat >> z) << lines[i];
            EXPECT_DOUBLE_EQ(lat, 10.0) << lines[i];
            // Each point 0.04 degrees further along the step, in -180..180.
            double want = c.first + c.east * 0.04 * static_cast<double>(i);
            if (want > 180.0) want -= 360.0;
            if (want < -180.0) want += 360.0;
            EXPECT_NEAR(lon, want, 1e-6) << lines[i];
        }
    }
}

}  // namespace
}  // namespace marvik::test
