#include "probe_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik::test {

TEST(ProbeTrakoraRead, ReportsRecordsBoundsAndFlags)
{
    TempDir dir;
    std::string title = "SURVEY_ID";
    for (const char* n : {"TIMEZONE", "DATE", "TIME", "LAT", "LON", "POS_TYPE", "NAV_QUALCO", "BAT_TTIME", "CORR_DEPTH",
                          "BAT_CPCO", "BAT_TYPCO", "BAT_QUALCO", "MAG_TOT", "MAG_TOT2", "MAG_RES", "MAG_RESSEN",
                          "MAG_DICORR", "MAG_SDEPTH", "MAG_QUALCO", "GRA_OBS", "EOTVOS", "FREEAIR", "GRA_QUALCO",
                          "LINEID", "POINTID"})
        title += std::string("\t") + n;
    // Survey, zone, date, time, lat, lon, position type, nav code, travel time.
    const std::string a = "S1\t\t20130105\t1200\t10\t20\t\t\t2.5\r\n";
    const std::string b = "S2\t\t20130105\t1201\t11\t21\t\t\t2.6\r\n";
    ProbeResult r = run_probe({"trakora-read", dir.write("t.M77T", title + "\r\n" + a + b)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("records"), "2");
    EXPECT_EQ(r.value("bounds"), "11050000,9950000,19950000,21050000");
    EXPECT_EQ(r.value("flags"), "1111110000000000000000");
    EXPECT_EQ(r.value("surveys"), "2");
    EXPECT_EQ(r.value("lines"), "0");
}

TEST(ProbeTrakoraRead, RefusedInputExitsWithTheMessage)
{
    TempDir dir;
    struct Case {
        std::string name, text, message;
    };
    const Case cases[] = {
        {"e.m88t", "", "Format of MGD77T or MAG88T data file is Incorrect: Primary Map Data"},
        {"b.m77t", "S\t\t\t\t1x\t2\r\n", "ERROR in Input Data File Read: 1  Primary Map Data\\n'1x' is not a valid floating point value"},
        {"c.xyz", "1\t2\t3\r\n", "Sorry, Only MGD77T (*.m77t) and MAG88T (*.m88t) data files at this time"},
    };
    for (const Case& c : cases) {
        ProbeResult r = run_probe({"trakora-read", dir.write(c.name, c.text)});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace marvik::test

// ---------------------------------------------------------------- trakora-edit

#include "programs/trakora/track_files.h"

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace marvik::test {

namespace {

// The plotter's window under the probe reads the suite's settings of a user
// of its own, without coastlines.
class TrakoraEdit {
public:
    TrakoraEdit() { dir.write("user/MARVIK-NG/marvik-ng.ini", "[General]\r\nUSER=user\r\n[Options]\r\nUSECOAST=NONE\r\n"); }
    ProbeResult run(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "trakora-edit");
        return run_probe(args, {"HOME=" + dir.file("home"), "XDG_CONFIG_HOME=" + dir.file("user"),
                                "XDG_CONFIG_DIRS=" + dir.file("common")});
    }
    TempDir dir;
};

struct LatLon {
    double lat, lon;
};

// Records every 0.2 degree from 10 N to 12 N and from 176 E across the 180th
// meridian to 176 W, longitudes written as -180..180.
std::vector<LatLon> grid_across_180()
{
    std::vector<LatLon> g;
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c <= 40; ++c) {
            const double lon = 176.0 + c * 0.2;
            g.push_back({10.0 + r * 0.2, lon > 180.0 ? lon - 360.0 : lon});
        }
    return g;
}

std::string fixed1(double v)
{
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << v;
    return s.str();
}

std::string m77t_file_of(const std::vector<LatLon>& recs)
{
    std::string text = m77t_title();
    for (const LatLon& p : recs) text += m77t_point("S1", fixed1(p.lat), fixed1(p.lon), "1000");
    return text;
}

// Ray casting in plain degrees: the count of edges crossed left of the point.
bool inside(const LatLon& p, const std::vector<LatLon>& poly)
{
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const LatLon& a = poly[i];
        const LatLon& b = poly[j];
        if ((a.lat > p.lat) == (b.lat > p.lat)) continue;
        const double x = a.lon + (p.lat - a.lat) * (b.lon - a.lon) / (b.lat - a.lat);
        if (x < p.lon) in = !in;
    }
    return in;
}

std::string micro(double deg) { return std::to_string(std::lround(deg * 1e6)); }

std::string polygon_line(const std::vector<LatLon>& poly)
{
    std::string s = "polygon";
    for (const LatLon& v : poly) s += " " + micro(v.lat) + " " + micro(v.lon);
    return s;
}

// The LAT and LON columns of every data line of a saved MGD77T file.
std::vector<LatLon> positions_in(const std::string& text)
{
    std::vector<LatLon> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("SURVEY_ID", 0) == 0 || line.size() < 2) continue;
        std::vector<std::string> f;
        std::size_t p = 0;
        for (std::size_t t; (t = line.find('\t', p)) != std::string::npos; p = t + 1) f.push_back(line.substr(p, t - p));
        f.push_back(line.substr(p));
        out.push_back({std::stod(f.at(4)), std::stod(f.at(5))});
    }
    return out;
}

}  // namespace

// Polygons clicked on the map delete exactly the records inside the area
// drawn, counted here by ray casting in the view's own longitudes: in 0..360
// views across the 180th meridian and beside it, in -180..180 views at either
// end, and with a corner clicked past the edge of the map.
TEST(ProbeTrakoraEdit, PolygonsDeleteTheRecordsInsideTheAreaDrawnInEveryView)
{
    const std::string view360 = "12500000,9500000,175000000,185000000,360";
    struct Case {
        std::string name, view;
        std::vector<LatLon> polygon;  // in the view's longitudes
    };
    const std::vector<Case> cases = {
        {"box_across_360", view360, {{9.9, 177.1}, {12.1, 177.1}, {12.1, 182.9}, {9.9, 182.9}}},
        {"triangle_across_360", view360, {{9.87, 176.53}, {12.15, 180.01}, {9.87, 183.47}}},
        {"concave_across_360", view360,
         {{9.91, 176.72}, {12.12, 178.34}, {10.7, 180.0}, {12.08, 181.73}, {9.88, 183.3}}},
        {"box_east_of_180_in_360", view360, {{9.9, 176.5}, {12.1, 176.5}, {12.1, 179.5}, {9.9, 179.5}}},
        {"box_west_of_180_in_360", view360, {{9.9, 180.5}, {12.1, 180.5}, {12.1, 183.5}, {9.9, 183.5}}},
        {"box_east_end_of_180", "12500000,9500000,175000000,180000000", {{9.9, 176.5}, {12.1, 176.5}, {12.1, 179.5}, {9.9, 179.5}}},
        {"box_west_end_of_180", "12500000,9500000,-180000000,-175000000",
         {{9.9, -179.5}, {12.1, -179.5}, {12.1, -176.5}, {9.9, -176.5}}},
        {"box_past_the_edge_of_180", "12500000,9500000,175000000,180000000",
         {{9.9, 176.5}, {12.1, 176.5}, {12.1, 181.5}, {9.9, 181.5}}},
    };
    const std::vector<LatLon> recs = grid_across_180();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool zero360 = c.view.ends_with(",360");
        int expected = 0;
        for (LatLon p : recs) {
            if (zero360 && p.lon < 0) p.lon += 360.0;
            expected += inside(p, c.polygon);
        }
        ASSERT_GT(expected, 0);
        ASSERT_LT(expected, static_cast<int>(recs.size()));
        TrakoraEdit t;
        const std::string path = t.dir.write(c.name + ".m77t", m77t_file_of(recs));
        const ProbeResult r = t.run({path, "--size", "1600x1200", "--view", c.view, "--keep-backup=no",
                                     polygon_line(c.polygon) + ";delete-in-polygons;save"});
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_EQ(r.values("deleted"), (std::vector<std::string>{"0", std::to_string(expected)})) << r.out;
        EXPECT_EQ(r.value("records_out"), std::to_string(recs.size() - expected));
        // The saved file holds every record outside the polygon and none inside.
        int kept = 0;
        for (LatLon p : positions_in(t.dir.read(c.name + ".m77t"))) {
            if (zero360 && p.lon < 0) p.lon += 360.0;
            EXPECT_FALSE(inside(p, c.polygon)) << p.lat << " " << p.lon;
            ++kept;
        }
        EXPECT_EQ(kept, static_cast<int>(recs.size()) - expected);
    }
}

// Undo of a polygon brings back what that polygon deleted and nothing the
// user deleted in the editor, also when the polygon was drawn while others
// were applied.
TEST(ProbeTrakoraEdit, UndoOfAPolygonKeepsRecordsDeletedInTheEditor)
{
    TrakoraEdit t;
    std::vector<LatLon> recs;
    for (int i = 0; i < 10; ++i) recs.push_back({42.0 + i * 0.1, -70.0 + i * 0.1});
    const std::string path = t.dir.write("track.m77t", m77t_file_of(recs));
    // A box round records 1..3, another round records 6..8.
    const std::string first = polygon_line({{41.95, -70.05}, {42.25, -70.05}, {42.25, -69.75}, {41.95, -69.75}});
    const std::string second = polygon_line({{42.45, -69.55}, {42.75, -69.55}, {42.75, -69.25}, {42.45, -69.25}});
    const ProbeResult r = t.run({path, "--keep-backup=no",
                                 "delete 2;" + first + ";delete-in-polygons;delete 7;" + second + ";undo-polygon;undo-polygon;save"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(r.values("deleted"), (std::vector<std::string>{"0", "1", "3", "4", "6", "4", "2"})) << r.out;
    EXPECT_EQ(r.value("records_out"), "8");
    const std::string saved = t.dir.read("track.m77t");
    EXPECT_EQ(saved.find("\t42.1\t"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\t42.6\t"), std::string::npos) << saved;
    for (const char* kept : {"\t42.0\t", "\t42.2\t", "\t42.5\t", "\t42.7\t"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
}

}  // namespace marvik::test
