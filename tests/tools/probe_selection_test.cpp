#include "bathyra_lines.h"
#include "probe_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <string>
#include <vector>

namespace marvik::test {

namespace {

// Four soundings of S1 a minute of latitude (16,666 micro-degrees) apart
// going north from 45 N at 70 W, and one of S2 beyond them.
std::string track_a93()
{
    const int depths[] = {1234, 1240, 1250, 1260};  // decimetres
    std::string text;
    for (int i = 0; i < 4; ++i) text += a93_line("S1", 45000000 + i * 16666, -70000000, depths[i]);
    return text + a93_line("S2", 45066664, -70000000, 1270);
}

}  // namespace

TEST(ProbeSelection, PolygonsDeleteOnSaveAndGoToAnUngenerateFile)
{
    TempDir dir;
    const std::string path = dir.write("t.a93", track_a93());
    // A square around records 2 and 3; then a polygon whose second point
    // lies too close to its first, so only two points are taken.
    auto r = run_probe({"edit", path, "--format", "A93",
                        "polygon 45010000 -70100000 45040000 -70100000 45040000 -69900000 45010000 -69900000;"
                        "polygon 1000000 1000000 1000000 1000025 2000000 2000000;"
                        "delete-in-polygons;undelete-polygons;delete-in-polygons;"
                        "save-polygons " +
                            dir.file("area") + ";save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.values("polygon_points"), (std::vector<std::string>{"4", "2"}));
    EXPECT_EQ(r.values("polygons"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(r.values("poly_count"), (std::vector<std::string>{"-1", "1", "-1"}));
    EXPECT_EQ(r.values("message")[0], "TOO CLOSE! Point Discarded!");
    EXPECT_EQ(r.value("polygons_file"), dir.file("area.gen"));
    EXPECT_EQ(dir.read("area.gen"),
              "1\r\n -70.100000, 45.010000\r\n -70.100000, 45.040000\r\n -69.900000, 45.040000\r\n"
              " -69.900000, 45.010000\r\n -70.100000, 45.010000\r\nEND\r\nEND\r\n");
    EXPECT_EQ(r.value("result"), "saved");
    EXPECT_EQ(dir.read("t.a93"), a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45049998, -70000000, 1260) +
                                     a93_line("S2", 45066664, -70000000, 1270));
    EXPECT_NE(dir.read("t.log").find("Polygon Delete (input) Rec# 2"), std::string::npos);

    // Out of the world: refused with exit status 1.
    r = run_probe({"edit", path, "--format", "A93", "polygon 91000000 0 0 0 0 1000000"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Position out of range"), std::string::npos);
}

// "Save Polygon(s) as File" never replaces the data file it was drawn over,
// by any spelling of its name or a link to it.
TEST(ProbeSelection, PolygonsAreNeverSavedOverTheDataFile)
{
    TempDir dir;
    const std::string path = dir.write("t.a93", track_a93());
    std::filesystem::create_symlink(path, dir.file("link.a93"));
    const std::string polygon = "polygon 45010000 -70100000 45040000 -70100000 45040000 -69900000;";
    for (const std::string& name : {path, dir.file("./t.a93"), dir.file("link.a93")}) {
        SCOPED_TRACE(name);
        auto r = run_probe({"edit", path, "--format", "A93", polygon + "save-polygons " + name});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("polygons_file"), "<missing>");
        EXPECT_EQ(r.value("message"), "STOP! New file is the same as old file");
        EXPECT_EQ(dir.read("t.a93"), track_a93());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.a93")));
}

TEST(ProbeSelection, ProfilePrintsItsPoints)
{
    TempDir dir;
    const std::string path = dir.write("t.a93", track_a93());
    auto r = run_probe({"edit", path, "--format", "A93", "profile 2 4;profile 1 5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("profile_name"), "S1 2-4");
    EXPECT_EQ(r.value("profile_points"), "3");
    EXPECT_EQ(r.values("point"),
              (std::vector<std::string>{"0,2,0.000000,-124.00", "1,3,0.999960,-125.00", "2,4,1.999920,-126.00"}));
    EXPECT_EQ(r.value("message"), "The Start and End Points of Track Profile are different Surveys. | Start Pt Survey: "
                                  "S1 |   End Pt Survey: S2 | "
                                  "Try End Point again, or Cancel (Right-Click Map).");
}

// A record or grid cell without a value makes no point of a profile: in
// every format the profile is the line through the records that have one,
// each at its distance along the whole path (the records left out still
// count their way). The expected points come from the file's own numbers:
// records due north of each other lie 60 nautical miles a degree apart.
TEST(ProbeSelection, ProfilesLeaveOutRecordsWithoutAValue)
{
    struct Point {
        int numread;
        double latDeg, value;
    };
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        std::vector<std::string> args;
        std::string script;
        std::vector<Point> all;  // the path's records; NaN value: none
    };
    const double none = std::nan("");
    const std::vector<Point> track = {{1, 45.0, -123.4}, {2, 45.01, none}, {3, 45.02, -125.0}, {4, 45.035, -126.0}};
    auto a77 = [](int lat1e5, const char* depth) { return a77_line(lat1e5, -7000000, "999999", depth); };
    std::string a93, m77t, xyz;
    const char* m77tDepth[] = {"123.4", "", "125", "126"};
    const int a93Depth[] = {1234, 999999, 1250, 1260};
    const char* xyzDepth[] = {"123.4", "", "125", "126"};  // depths positive, as the probe answers
    for (std::size_t i = 0; i < track.size(); ++i) {
        const int lat = static_cast<int>(std::lround(track[i].latDeg * 1e6));
        a93 += a93_line("S1", lat, -70000000, a93Depth[i]);
        m77t += m77t_line(std::to_string(track[i].latDeg), "-70", "9", "", m77tDepth[i]);
        xyz += "-70," + std::to_string(track[i].latDeg) + "," + xyzDepth[i] + "\r\n";
    }
    // A column of an ESRI grid, 0.5 degrees a cell, its second cell empty
    // (the file's own NODATA value).
    const std::string grid = "ncols 3\r\nnrows 4\r\nxllcorner -70\r\nyllcorner 40\r\ncellsize 0.5\r\n"
                             "NODATA_value -9999\r\n1 2 3\r\n4 -9999 6\r\n7 8 9\r\n10 11 12\r\n";
    const std::vector<Point> column = {{2, 41.75, -2}, {5, 41.25, none}, {8, 40.75, -8}, {11, 40.25, -11}};
    const Case cases[] = {
        {"MGD77 999999",
         "t.a77",
         a77(4500000, "001234") + a77(4501000, "999999") + a77(4502000, "001250") + a77(4503500, "001260"),
         {"--format", "A77", "--param", "TOPO"},
         "profile 1 4",
         track},
        {"MGD77T empty depth", "t.m77t", m77t, {"--format", "M77T", "--param", "TOPO"}, "profile 1 4", track},
        {"HYD93 999999", "t.a93", a93, {"--format", "A93"}, "profile 1 4", track},
        {"XYZ empty value", "t.xyz", xyz, {"--format", "XYA"}, "profile 1 4", track},
        {"ESRI grid NODATA cell", "g.asc", grid, {"--format", "asc"}, "profile 2 11", column},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> args = {"edit", dir.write(c.file, c.bytes)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(c.script);
        const ProbeResult r = run_probe(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> expected;
        for (const Point& p : c.all) {
            if (std::isnan(p.value)) continue;
            const double nm = std::abs(p.latDeg - c.all.front().latDeg) * 60.0;
            char text[96];
            std::snprintf(text, sizeof text, "%zu,%d,%.3f,%.2f", expected.size(), p.numread, nm, p.value);
            expected.push_back(text);
        }
        std::vector<std::string> shown;
        for (const std::string& point : r.values("point")) {
            // index,numread,distance,value: the distance to a thousandth of a mile
            std::vector<std::string> f;
            std::size_t at = 0;
            for (std::size_t comma; (comma = point.find(',', at)) != std::string::npos; at = comma + 1)
                f.push_back(point.substr(at, comma - at));
            f.push_back(point.substr(at));
            ASSERT_EQ(f.size(), 4u) << point;
            char text[96];
            std::snprintf(text, sizeof text, "%s,%s,%.3f,%s", f[0].c_str(), f[1].c_str(), std::stod(f[2]),
                          f[3].c_str());
            shown.push_back(text);
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(r.value("profile_points"), std::to_string(expected.size()));
    }
}

TEST(ProbeSelection, MarkPrintsTheMarkedRecords)
{
    TempDir dir;
    const std::string path = dir.write("t.a93", track_a93());
    auto r = run_probe({"edit", path, "--format", "A93",
                        "mark recs=2,3;mark clear value=-127,-126;mark clear code=712;mark value=-10,-20"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.values("marker_count"), (std::vector<std::string>{"2", "2", "0"}));
    EXPECT_EQ(r.values("marker"), (std::vector<std::string>{"2. S1  45.016666  -70.000000   -124.00 0 711",
                                                            "3. S1  45.033332  -70.000000   -125.00 0 711",
                                                            "4. S1  45.049998  -70.000000   -126.00 0 711",
                                                            "5. S2  45.066664  -70.000000   -127.00 0 711"}));
    EXPECT_EQ(r.values("message"),
              (std::vector<std::string>{"Sorry! No Markers for your marker criteria.",
                                        "ADD MARKERS ERROR! | Min Value is greater than Max Value!"}));

    r = run_probe({"edit", path, "--format", "A93", "mark depth=5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Unknown marker criterion depth=5"), std::string::npos);
}

}  // namespace marvik::test
