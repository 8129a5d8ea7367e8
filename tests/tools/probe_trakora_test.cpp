#include "probe_run.h"

#include "support/sanitized.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik::test {

TEST(ProbeTrakoraRead, ReportsRecordsBoundsAndFlags)
{
    TempDir dir;
    std::string title = "SURVEY_ID";
    for (const char* n : {"TIMEZONE",  "DATE",       "TIME",       "LAT",        "LON",        "POS_TYPE", "NAV_QUALCO",
                          "BAT_TTIME", "CORR_DEPTH", "BAT_CPCO",   "BAT_TYPCO",  "BAT_QUALCO", "MAG_TOT",  "MAG_TOT2",
                          "MAG_RES",   "MAG_RESSEN", "MAG_DICORR", "MAG_SDEPTH", "MAG_QUALCO", "GRA_OBS",  "EOTVOS",
                          "FREEAIR",   "GRA_QUALCO", "LINEID",     "POINTID"})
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

// A file too large for the memory left is refused with a sentence a user can
// read, not the library's "std::bad_alloc".
TEST(ProbeTrakoraRead, RunningOutOfMemoryIsSaidPlainly)
{
    if (addressSanitized) GTEST_SKIP() << "a memory ceiling stops a sanitized program before it starts";
    TempDir dir;
    std::string text;
    // More records than fit in the ceiling at the 80 bytes a record holds.
    for (int i = 0; i < 2000000; ++i) text += "S1\t\t20130105\t1200\t10\t20\r\n";
    const ProbeResult r = run_probe_limited("ulimit -v 184320", {"trakora-read", dir.write("many.m77t", text)});
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("Sorry, there is not enough memory for this command."), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
}

TEST(ProbeTrakoraRead, RefusedInputExitsWithTheMessage)
{
    TempDir dir;
    struct Case {
        std::string name, text, message;
    };
    const Case cases[] = {
        {"e.m88t", "", "Format of MGD77T or MAG88T data file is Incorrect: Primary Map Data"},
        {"b.m77t", "S\t\t\t\t1x\t2\r\n",
         "ERROR in Input Data File Read: 1  Primary Map Data\\n'1x' is not a valid floating point value"},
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
#include "support/carter_text.h"
#include "support/dead_process.h"

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

namespace marvik::test {

namespace {

// The plotter's window under the probe reads the suite's settings of a user
// of its own, without coastlines.
class TrakoraEdit {
public:
    TrakoraEdit()
    {
        dir.write("user/MARVIK-NG/marvik-ng.ini",
                  "[General]\r\nVERSION=1.0\r\nUSER=user\r\n[Options]\r\nUSECOAST=NONE\r\n");
    }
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
        for (std::size_t t; (t = line.find('\t', p)) != std::string::npos; p = t + 1)
            f.push_back(line.substr(p, t - p));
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
        {"concave_across_360",
         view360,
         {{9.91, 176.72}, {12.12, 178.34}, {10.7, 180.0}, {12.08, 181.73}, {9.88, 183.3}}},
        {"box_east_of_180_in_360", view360, {{9.9, 176.5}, {12.1, 176.5}, {12.1, 179.5}, {9.9, 179.5}}},
        {"box_west_of_180_in_360", view360, {{9.9, 180.5}, {12.1, 180.5}, {12.1, 183.5}, {9.9, 183.5}}},
        {"box_east_end_of_180",
         "12500000,9500000,175000000,180000000",
         {{9.9, 176.5}, {12.1, 176.5}, {12.1, 179.5}, {9.9, 179.5}}},
        {"box_west_end_of_180",
         "12500000,9500000,-180000000,-175000000",
         {{9.9, -179.5}, {12.1, -179.5}, {12.1, -176.5}, {9.9, -176.5}}},
        {"box_past_the_edge_of_180",
         "12500000,9500000,175000000,180000000",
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
    const ProbeResult r = t.run(
        {path, "--keep-backup=no",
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

// The data lines of a file without the title, in order.
std::vector<std::string> data_lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("SURVEY_ID", 0) != 0) out.push_back(line);
    return out;
}

// A line as the save writes it with column `c` given the text `v`.
std::string with(std::string line, Mgd77tColumn c, const std::string& v)
{
    Tm77tRay f;
    split_m77t_line(line.substr(0, line.size() - 2), f);
    f[static_cast<std::size_t>(c)] = v;
    return join_m77t_line(f) + "\r\n";
}

// An edit of one field, and Carter's correction of the depths, change only
// those columns: codes outside 1..6, travel times of more decimals than the
// record holds, blanks inside fields and the time keep their text.
TEST(ProbeTrakoraEdit, ASaveChangesOnlyTheFieldsThatChanged)
{
    TrakoraEdit t;
    CarterText tables;
    for (int k = 1; k <= 60; ++k) tables.areas[1].push_back(k * 100 + 10);  // 10 m more than 1500 m/s
    std::string error;
    ASSERT_TRUE(tables.write_tables(t.dir.file("tables"), error)) << error;
    const std::string first = m77t_line({{m77tSURVEY_ID, "S1"},
                                         {m77tDATE, "20130105"},
                                         {m77tTIME, "0705.12345"},
                                         {m77tLAT, "42.1234567"},
                                         {m77tLON, "-70.5"},
                                         {m77tNAV_QUALCO, "9"},
                                         {m77tBAT_TTIME, "5.50450"},
                                         {m77tCORR_DEPTH, "4100"},
                                         {m77tMAG_TOT, "54000.10"},
                                         {m77tMAG_QUALCO, "7"},
                                         {m77tGRA_OBS, " 978000.5"},
                                         {m77tGRA_QUALCO, "0"},
                                         {m77tLINEID, "L1 "}});
    const std::string second = m77t_line({{m77tSURVEY_ID, "S1"},
                                          {m77tDATE, "20130105"},
                                          {m77tTIME, "0706"},
                                          {m77tLAT, "42.2"},
                                          {m77tLON, "-70.4"},
                                          {m77tNAV_QUALCO, "x"},
                                          {m77tBAT_TTIME, "5.60450"},
                                          {m77tMAG_TOT, "54001"}});
    const std::string path = t.dir.write("cruise.m77t", m77t_title() + first + second);
    ProbeResult r = t.run({path, "--param", "TTIME", "--keep-backup=no", "edit 1 MAG_TOT 54321.5;save"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(r.value("records_out"), "2");
    EXPECT_EQ(data_lines(t.dir.read("cruise.m77t")),
              data_lines(m77t_title() + with(first, m77tMAG_TOT, "54321.5") + second));

    // Carter's correction: the corrected depth and its code, nothing else.
    r = t.run({path, "--param", "TTIME", "--keep-backup=no", "--carter-dir", t.dir.file("tables"), "carter;save"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::vector<std::string> saved = data_lines(t.dir.read("cruise.m77t"));
    ASSERT_EQ(saved.size(), 2u);
    Tm77tRay a, b;
    split_m77t_line(saved[0].substr(0, saved[0].size() - 1), a);
    const std::string edited = with(first, m77tMAG_TOT, "54321.5");
    split_m77t_line(edited.substr(0, edited.size() - 2), b);
    for (int c = 0; c < mgd77tColumnCount; ++c)
        if (c != m77tCORR_DEPTH && c != m77tBAT_CPCO) {
            EXPECT_EQ(a[c], b[c]) << Mgd77tColumnNames[c];
        }
    EXPECT_EQ(a[m77tBAT_CPCO], "63");
    EXPECT_NE(a[m77tCORR_DEPTH], "4100");
}

// Text after a line's 26th field, which the format does not read, is kept by
// the save: an untouched line goes out as it stands, an edited one gets it
// back after its rewritten columns (the file was refused before).
TEST(ProbeTrakoraEdit, ASaveKeepsTextAfterTheLastField)
{
    TrakoraEdit t;
    auto extended = [](std::string line) {
        line.resize(line.size() - 2);
        const auto tabs = std::count(line.begin(), line.end(), '\t');
        return line + std::string(static_cast<std::size_t>(25 - tabs), '\t') + "\tnot read\t-12.5\r\n";
    };
    const std::string first = extended(m77t_line({{m77tSURVEY_ID, "S1"},
                                                  {m77tDATE, "20130105"},
                                                  {m77tTIME, "0705"},
                                                  {m77tLAT, "42.1"},
                                                  {m77tLON, "-70.5"},
                                                  {m77tMAG_TOT, "54000.1"}}));
    const std::string second = extended(m77t_line({{m77tSURVEY_ID, "S1"},
                                                   {m77tDATE, "20130105"},
                                                   {m77tTIME, "0706"},
                                                   {m77tLAT, "42.2"},
                                                   {m77tLON, "-70.4"},
                                                   {m77tMAG_TOT, "54001"}}));
    const std::string path = t.dir.write("cruise.m77t", m77t_title() + first + second);
    const ProbeResult r = t.run({path, "--param", "TOTMAG", "--keep-backup=no", "edit 2 MAG_TOT 54321.5;save"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(r.value("records_out"), "2");
    const std::vector<std::string> saved = data_lines(t.dir.read("cruise.m77t"));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], first.substr(0, first.size() - 1));
    Tm77tRay f;
    split_m77t_line(saved[1].substr(0, saved[1].size() - 1), f);
    EXPECT_EQ(f[m77tMAG_TOT], "54321.5");
    EXPECT_TRUE(saved[1].ends_with("\tnot read\t-12.5\r")) << saved[1];
}

// A 0..360 file's longitudes beyond 180 are written back folded into
// -180..180, the one change a save makes to a line nobody edited. A number
// that one fold does not bring into -180..180 (836, -400) is no longitude in
// either numbering: the line keeps it as it stands, untouched or edited,
// rather than gaining a value (476) the file never held.
TEST(ProbeTrakoraEdit, ASaveFoldsOnlyLongitudesThatOneFoldMakesALongitude)
{
    struct Case {
        const char* lon;
        const char* saved;  // the LON column written; nullptr: the line as it stands
    };
    const std::vector<Case> cases = {{"200", "-160"},   {"-200", "160"},   {"360", "0"},    {"180", nullptr},
                                     {"0836", nullptr}, {"-400", nullptr}, {"540", nullptr}};
    // The fields of a data line, split at TAB.
    auto fields = [](std::string line) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        std::vector<std::string> f;
        std::size_t p = 0;
        for (std::size_t t; (t = line.find('\t', p)) != std::string::npos; p = t + 1)
            f.push_back(line.substr(p, t - p));
        f.push_back(line.substr(p));
        while (!f.empty() && f.back().empty()) f.pop_back();
        return f;
    };
    for (const bool mag88 : {false, true})
        for (const Case& c : cases)
            for (const bool edited : {false, true}) {
                SCOPED_TRACE(std::string(mag88 ? "m88t" : "m77t") + " LON " + c.lon + (edited ? " edited" : ""));
                TrakoraEdit t;
                auto line = [&](const char* lat, const char* lon) {
                    return mag88 ? m88t_line({{m88tSURVEY_ID, "A"},
                                              {m88tDATE, "20130105"},
                                              {m88tTIME, "1200"},
                                              {m88tLAT, lat},
                                              {m88tLON, lon},
                                              {m88tMAG_TOTOBS, "50000.5"}})
                                 : m77t_line({{m77tSURVEY_ID, "A"},
                                              {m77tDATE, "20130105"},
                                              {m77tTIME, "1200"},
                                              {m77tLAT, lat},
                                              {m77tLON, lon},
                                              {m77tMAG_TOT, "50000.5"}});
                };
                const std::string kept = line("45.1", "10.1"), odd = line("45.2", c.lon);
                const std::string path = t.dir.write(mag88 ? "a.m88t" : "a.m77t",
                                                     (mag88 ? m88t_title() : m77t_title()) + line("45", "10") + odd +
                                                         kept);
                const std::string field = mag88 ? "MAG_TOTOBS" : "MAG_TOT";
                const ProbeResult r = t.run(
                    {path, "--keep-backup=no",
                     std::string(edited ? "edit 2 " + field + " 50001.25;" : "") + "delete 1;save"});
                ASSERT_EQ(r.status, 0) << r.err << r.out;
                EXPECT_EQ(r.value("records_out"), "2");
                const std::vector<std::string> saved = data_lines(t.dir.read(path));
                ASSERT_EQ(saved.size(), 2u);
                EXPECT_EQ(saved[1] + "\n", kept);
                const auto lonColumn = static_cast<std::size_t>(mag88 ? int(m88tLON) : int(m77tLON));
                const auto magColumn = static_cast<std::size_t>(mag88 ? int(m88tMAG_TOTOBS) : int(m77tMAG_TOT));
                if (!c.saved && !edited) {
                    EXPECT_EQ(saved[0] + "\n", odd);  // byte for byte
                    continue;
                }
                std::vector<std::string> expected = fields(odd), got = fields(saved[0]);
                if (c.saved) expected[lonColumn] = c.saved;
                if (edited) expected[magColumn] = "50001.25";
                EXPECT_EQ(got, expected);
            }
}

// The same for MAG88T: an edited total field leaves the other columns as
// they were written.
// A data file reached through a symbolic link is saved where it lies: the
// link stays, the file it points to takes the corrections and its backup
// goes beside it; temporaries a killed save left there go.
TEST(ProbeTrakoraEdit, SaveGoesThroughALinkAndRemovesWhatAKilledSaveLeft)
{
    TrakoraEdit t;
    const std::string first = m77t_point("S1", "10.0", "20.0", "1000");
    const std::string second = m77t_point("S1", "10.1", "20.1", "1000");
    const std::string text = m77t_title() + first + second;
    t.dir.write("real/cruise.m77t", text);
    std::filesystem::create_directories(t.dir.file("work"));
    std::filesystem::create_symlink("../real/cruise.m77t", t.dir.file("work/cruise.m77t"));
    const std::string stale = "real/.cruise.m77t.saving-" + std::to_string(ended_process_id()) + "-Ab12Cd";
    t.dir.write(stale, "half a file");

    const ProbeResult r = t.run({t.dir.file("work/cruise.m77t"), "--keep-backup=yes", "delete 2;save"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(std::filesystem::is_symlink(t.dir.file("work/cruise.m77t")));
    EXPECT_EQ(std::filesystem::read_symlink(t.dir.file("work/cruise.m77t")), "../real/cruise.m77t");
    EXPECT_EQ(data_lines(t.dir.read("real/cruise.m77t")), data_lines(m77t_title() + first));
    EXPECT_EQ(t.dir.read("real/cruise_0.m77t"), text);
    EXPECT_FALSE(std::filesystem::exists(t.dir.file("work/cruise_0.m77t")));
    EXPECT_FALSE(std::filesystem::exists(t.dir.file(stale)));
}

TEST(ProbeTrakoraEdit, AMag88tSaveChangesOnlyTheFieldsThatChanged)
{
    TrakoraEdit t;
    auto line = [](const std::string& tot) {
        return m88t_line({{m88tSURVEY_ID, "A"},
                          {m88tDATE, "20130105"},
                          {m88tTIME, "120507.255"},
                          {m88tLAT, "45.0000001"},
                          {m88tLON, "10"},
                          {m88tLINEID, "L9"},
                          {m88tFIDUCIAL, "F12"},
                          {m88tNAV_QUALCO, "0"},
                          {m88tMAG_TOTOBS, tot},
                          {m88tMAG_DECLIN, "1.50"},
                          {m88tMAG_QUALCO, "8"}});
    };
    const std::string second = m88t_line({{m88tSURVEY_ID, "A"}, {m88tLAT, "45.1"}, {m88tLON, "10.1"}});
    const std::string path = t.dir.write("air.m88t", m88t_title() + line("50000.00") + second);
    const ProbeResult r = t.run({path, "--keep-backup=no", "edit 1 MAG_TOTOBS 50001.25;save"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::string expected = line("50001.25");
    expected.resize(expected.size() - 2);
    Tm88tRay f;
    split_m88t_line(expected, f);
    EXPECT_EQ(data_lines(t.dir.read("air.m88t")), data_lines(m88t_title() + join_m88t_line(f) + "\r\n" + second));
}

// The record editor refuses values it cannot save right, and every edit it
// accepts reaches the saved file.
TEST(ProbeTrakoraEdit, TheEditorRefusesWhatItCannotSaveAndSavesWhatItAccepts)
{
    TrakoraEdit t;
    std::vector<std::string> lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back(m77t_line({{m77tSURVEY_ID, "S1"},
                                   {m77tDATE, "20130105"},
                                   {m77tTIME, "1200"},
                                   {m77tLAT, std::to_string(42 + i) + ".5"},
                                   {m77tLON, "-70.5"},
                                   {m77tCORR_DEPTH, "100"},
                                   {m77tLINEID, "L1"},
                                   {m77tPOINTID, "P" + std::to_string(i + 1)}}));
    const std::string path = t.dir.write("cruise.m77t", m77t_title() + lines[0] + lines[1] + lines[2] + lines[3]);
    struct Refusal {
        std::string line, message;
    };
    const Refusal refusals[] = {
        {"edit 1 LAT 95", "Stop! Latitude must be between -90 and 90: 95"},
        {"edit 1 LON 190", "Stop! Longitude must be between -180 and 180: 190"},
        {"edit 1 TIME 07:5", "Time format ERROR, must be HH:MM.mmmm no spaces, or blank"},
        {"edit 1 TIME 24:10", "Stop! Time out of range, hours 00 to 23 and minutes 00 to 59: 24:10"},
        {"edit 1 TIME 07:60", "Stop! Time out of range, hours 00 to 23 and minutes 00 to 59: 07:60"},
        {"edit 1 DATE 2014/02/30", "Stop! Date is not a day of the calendar: 2014/02/30"},
        {"edit 1 DATE 2014/2/03", "Date format ERROR, must be YYYY/MM/DD no spaces, or blank"},
        {"edit 1 CORR_DEPTH 1e9", "Stop! Value out of range: 1e9"},
    };
    std::string script;
    for (const Refusal& f : refusals) script += f.line + ";";
    script += "edit 1 DATE 2014/02/03;edit 2 POINTID PT99;edit 3 TIME 07:05.5;edit 4 LINEID L7;save";
    const ProbeResult r = t.run({path, "--keep-backup=no", script});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::vector<std::string> messages = r.values("message");
    for (const Refusal& f : refusals)
        EXPECT_NE(std::find(messages.begin(), messages.end(), "fetch_77T_components ERROR! | " + f.message),
                  messages.end())
            << f.line << "\n"
            << r.out;
    EXPECT_EQ(r.values("edited"), (std::vector<std::string>{"0", "1", "2", "3", "4"})) << r.out;
    EXPECT_NE(r.out.find("4 Records had Field Values Edited"), std::string::npos) << r.out;
    EXPECT_EQ(r.value("records_out"), "4");
    EXPECT_EQ(data_lines(t.dir.read("cruise.m77t")),
              data_lines(m77t_title() + with(lines[0], m77tDATE, "20140203") + with(lines[1], m77tPOINTID, "PT99") +
                         with(lines[2], m77tTIME, "0705.5") + with(lines[3], m77tLINEID, "L7")));
}

// MAG88T: date and time edits are saved, and so are edits of the line id
// and fiducial, which the record editor shows as the file holds them.
TEST(ProbeTrakoraEdit, Mag88tDateTimeAndIdEditsAreSaved)
{
    TrakoraEdit t;
    const std::string line = m88t_line({{m88tSURVEY_ID, "A"},
                                        {m88tDATE, "20130105"},
                                        {m88tTIME, "120000"},
                                        {m88tLAT, "45"},
                                        {m88tLON, "10"},
                                        {m88tLINEID, "L9"},
                                        {m88tFIDUCIAL, "F1"},
                                        {m88tMAG_TOTOBS, "50000"}});
    const std::string path = t.dir.write("air.m88t", m88t_title() + line + line);
    ProbeResult r = t.run({path, "--keep-backup=no",
                           "edit 1 LINEID X2;edit 1 FIDUCIAL F77;edit 2 TIME 12:05:07.25;edit 2 DATE 2014/02/03;save"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::string expected = line;
    expected.resize(expected.size() - 2);
    Tm88tRay first, second;
    split_m88t_line(expected, first);
    split_m88t_line(expected, second);
    first[m88tLINEID] = "X2";
    first[m88tFIDUCIAL] = "F77";
    second[m88tDATE] = "20140203";
    second[m88tTIME] = "120507.25";
    EXPECT_EQ(data_lines(t.dir.read("air.m88t")),
              data_lines(m88t_title() + join_m88t_line(first) + "\r\n" + join_m88t_line(second) + "\r\n"));
}

// ---------------------------------------------------------------- Carter's correction and the save

namespace {

// Carter's tables of one area whose corrected depth is 10 m more than the
// depth at 1500 m/s at each whole hundred metres, to 6000 m: deeper
// travel times fall back to 1500 m/s.
std::string carter_tables_to_6000_m(const TrakoraEdit& t)
{
    CarterText tables;
    for (int k = 1; k <= 60; ++k) tables.areas[1].push_back(k * 100 + 10);
    std::string error;
    EXPECT_TRUE(tables.write_tables(t.dir.file("tables"), error)) << error;
    return t.dir.file("tables");
}

// A two-way travel time of `t5` hundred-thousandths of a second as the
// column holds it, and the depth at 1500 m/s that it gives, in metres to a
// tenth as the save writes CORR_DEPTH (no trailing ".0").
std::string travel_time_text(int t5)
{
    const std::string d = std::to_string(t5 % 100000);
    return std::to_string(t5 / 100000) + "." + std::string(5 - d.size(), '0') + d;
}

std::string depth_at_1500_text(int t5)
{
    EXPECT_EQ(t5 % 4, 0);  // whole hundredths of a metre
    const int hundredths = t5 / 4 * 3;
    EXPECT_NE(hundredths % 10, 5);  // no tie in the rounding to tenths
    const int tenths = (hundredths + 5) / 10;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : std::string());
}

}  // namespace

// When Carter's correction can only keep the depth at 1500 m/s (every
// travel time here is deeper than the tables reach), the depths it sets
// are changes to save like corrected ones: Save is offered and writes them
// with the code 97; a corrected depth of the file's own stays as written.
TEST(ProbeTrakoraEdit, DepthsThatCarterKeptAt1500MetresASecondAreSaved)
{
    TrakoraEdit t;
    const std::string tables = carter_tables_to_6000_m(t);
    const int times[] = {840000, 840016, 1000008};  // 6300 m, 6300.1 m, 7500.1 m
    std::vector<std::string> lines, expected;
    for (int i = 0; i < 3; ++i) {
        lines.push_back(m77t_line({{m77tSURVEY_ID, "S1"},
                                   {m77tLAT, "42." + std::to_string(i + 1)},
                                   {m77tLON, "-70.5"},
                                   {m77tBAT_TTIME, travel_time_text(times[i])}}));
        expected.push_back(with(with(lines.back(), m77tCORR_DEPTH, depth_at_1500_text(times[i])), m77tBAT_CPCO, "97"));
    }
    lines.push_back(m77t_line({{m77tSURVEY_ID, "S1"},
                               {m77tLAT, "42.4"},
                               {m77tLON, "-70.5"},
                               {m77tBAT_TTIME, "8.60000"},
                               {m77tCORR_DEPTH, "6455.5"},
                               {m77tBAT_CPCO, "01"}}));
    expected.push_back(lines.back());
    std::string file = m77t_title(), saved = m77t_title();
    for (int i = 0; i < 4; ++i) {
        file += lines[i];
        saved += expected[i];
    }
    const std::string path = t.dir.write("deep.m77t", file);
    const ProbeResult r = t.run({path, "--param", "TTIME", "--keep-backup=no", "--carter-dir", tables, "carter;save"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("0 Corrections Made,  |    3 Failed (used 1500 m/sec)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("3 Carters Correction Failures (1500 m/sec used)"), std::string::npos) << r.out;
    EXPECT_EQ(r.value("records_out"), "4");
    EXPECT_EQ(data_lines(t.dir.read("deep.m77t")), data_lines(saved));
}

// Carter's tables cut short (an interrupted copy: the area file ends inside
// its last row) are refused when the command opens them, with the file
// named, and no depth changes. Read as they stood, every depth failed and a
// file that already held corrected depths kept them without a word: "0
// Corrections Made, 0 Failed", as if the tables had found nothing to do.
TEST(ProbeTrakoraEdit, CarterTablesCutShortAreRefusedNotRunOver)
{
    TrakoraEdit t;
    const std::string tables = carter_tables_to_6000_m(t);
    const std::string areaFile = tables + "/cartarea.bin";
    std::filesystem::resize_file(areaFile, std::filesystem::file_size(areaFile) - 8);
    std::string file = m77t_title();
    for (int i = 1; i <= 3; ++i)
        file += m77t_line({{m77tSURVEY_ID, "S1"},
                           {m77tLAT, "42." + std::to_string(i)},
                           {m77tLON, "-70.5"},
                           {m77tBAT_TTIME, "2.00000"},
                           {m77tCORR_DEPTH, "1500"},
                           {m77tBAT_CPCO, "01"}});
    const std::string path = t.dir.write("held.m77t", file);
    const ProbeResult r = t.run({path, "--param", "TTIME", "--keep-backup=no", "--carter-dir", tables, "carter"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("message=Error, Unable to open Carters Tables Files! | File \""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("cartarea.bin\" is cut short"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" | Depths cannot be corrected."), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Corrections Made"), std::string::npos) << r.out;
    EXPECT_EQ(t.dir.read("held.m77t"), file);
}

// A record that Carter's correction changed and that is edited afterwards
// keeps the correction's code in BAT_CPCO as long as its corrected depth is
// the one the correction set: after an edit of another field, of the
// travel time, or an edit made before the correction as well. A corrected
// depth typed over is the user's, so its line keeps the code it had.
TEST(ProbeTrakoraEdit, TheCodeCarterSetSurvivesALaterEditThatLeavesTheDepth)
{
    TrakoraEdit t;
    const std::string tables = carter_tables_to_6000_m(t);
    // Travel times in hundred-thousandths of a second, each a whole hundred
    // metres at 1500 m/s (the tables add 10 m there) or beyond the tables.
    const int times[] = {120000, 840000, 200000, 240000, 40000, 160000};
    std::vector<std::string> lines;
    for (int i = 0; i < 6; ++i)
        lines.push_back(m77t_line({{m77tSURVEY_ID, "S1"},
                                   {m77tLAT, "42." + std::to_string(i + 1)},
                                   {m77tLON, "-70.5"},
                                   {m77tBAT_TTIME, travel_time_text(times[i])},
                                   {m77tMAG_TOT, "54000"}}));
    auto corrected = [&](int i) { return std::to_string(times[i] * 3 / 400 + 10); };  // metres + 10
    const std::string expected[] = {
        // 1: another field edited
        with(with(with(lines[0], m77tMAG_TOT, "54321.5"), m77tCORR_DEPTH, corrected(0)), m77tBAT_CPCO, "63"),
        // 2: kept at 1500 m/s, another field edited
        with(with(with(lines[1], m77tMAG_TOT, "54321.5"), m77tCORR_DEPTH, depth_at_1500_text(times[1])), m77tBAT_CPCO,
             "97"),
        // 3: the corrected depth typed over
        with(lines[2], m77tCORR_DEPTH, "1234.5"),
        // 4: the travel time edited; the corrected depth stays the correction's
        with(with(with(lines[3], m77tBAT_TTIME, "3"), m77tCORR_DEPTH, corrected(3)), m77tBAT_CPCO, "63"),
        // 5: edited before the correction and after it
        with(with(with(with(lines[4], m77tMAG_TOT, "54001"), m77tMAG_QUALCO, "2"), m77tCORR_DEPTH, corrected(4)),
             m77tBAT_CPCO, "63"),
        // 6: not edited
        with(with(lines[5], m77tCORR_DEPTH, corrected(5)), m77tBAT_CPCO, "63"),
    };
    std::string file = m77t_title(), saved = m77t_title();
    for (int i = 0; i < 6; ++i) {
        file += lines[i];
        saved += expected[i];
    }
    const std::string path = t.dir.write("edited.m77t", file);
    const ProbeResult r = t.run({path, "--param", "TTIME", "--keep-backup=no", "--carter-dir", tables,
                                 "edit 5 MAG_TOT 54001;carter;edit 1 MAG_TOT 54321.5;edit 2 MAG_TOT 54321.5;"
                                 "edit 3 CORR_DEPTH -1234.5;edit 4 BAT_TTIME -2250;edit 5 MAG_QUALCO 2;save"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(r.value("records_out"), "6");
    EXPECT_EQ(data_lines(t.dir.read("edited.m77t")), data_lines(saved));
}

}  // namespace marvik::test
