// The files the suite writes, read back by the field's own tools (GMT, GDAL),
// values compared with what went in. Each writer runs through marvik-probe,
// which runs the programs' own code.
#include "coast_fixtures.h"
#include "probe_run.h"

#include <shapefil.h>

#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include "foundation/m77t_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;

// GMT's columns for every value an MGD77 record carries but the time.
const std::string gmtColumns =
    "atime,tz,lat,lon,ptc,twt,depth,bcc,btc,mtf1,mtf2,mag,msens,diur,msd,gobs,eot,faa,sln,sspn,id,nqc";

// An MGD77 record of 120 characters with every field given; `depth` (6
// characters), `faa` (5) and the line id, point id and navigation quality
// code at the end (`tail`, 12) may be given as no value (all nines).
std::string mgd77_record(const std::string& depth, const std::string& faa, const std::string& tail = "L1234P123455")
{
    std::string r = "5CRUISE1 -05198406121234567 4525000-120500001 16460" + depth + "031512345512346 -12341 -123    12" +
                    "9801234  -345" + faa + tail;
    EXPECT_EQ(r.size(), 120u);
    return r + "\r\n";
}

// What mgd77list shows for it: time in UTC (local 12:34.567 at zone -5).
// The ids and code at the end when given, or without values: MGD77 keeps
// its nines, MGD77T leaves them empty.
enum class Tail { given, noneMgd77, noneMgd77t };
std::vector<std::string> gmt_row(const std::string& depth, const std::string& faa, Tail tail = Tail::given)
{
    std::vector<std::string> row{"1984-06-12T07:34:34", "-5", "45.25", "-120.5", "1", "1.646", depth, "3", "1", "51234.5",
                                 "51234.6", "-123.4", "1", "-12.3", "12", "980123.4", "-34.5", faa};
    switch (tail) {
    case Tail::given: row.insert(row.end(), {"L1234", "P12345", "CRUISE1", "5"}); break;
    case Tail::noneMgd77: row.insert(row.end(), {"99999", "999999", "CRUISE1", "9"}); break;
    case Tail::noneMgd77t: row.insert(row.end(), {"", "", "CRUISE1", "NaN"}); break;
    }
    return row;
}

std::string header_cards()
{
    std::string cards;
    for (int i = 1; i <= 24; ++i) {
        std::string card(80, ' ');
        card.replace(78, 2, (i < 10 ? "0" : "") + std::to_string(i));
        if (i == 1) card.replace(0, 8, "4CRUISE1");
        cards += card + "\r\n";
    }
    return cards;
}

void expect_no_complaints(const CommandResult& r)
{
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

// An MGD77T file laid out as GMT writes it: the header's title line and
// record at the top, then (as the data centres write it) the data's title
// line, then the records: depths 1234.5 and 1500 m at two fixes.
std::string gmt_laid_out_m77t(const std::string& id, bool dataTitle)
{
    std::string header = h77t_title_line() + "\r\n" + id + "\tMGD77T\t\t\t20200201\r\n";
    auto line = [&](const char* time, const char* lat, const char* lon, const char* depth) {
        Tm77tRay f;
        f[m77tSURVEY_ID] = id, f[m77tTIMEZONE] = "0", f[m77tDATE] = "20200115", f[m77tTIME] = time;
        f[m77tLAT] = lat, f[m77tLON] = lon, f[m77tPOS_TYPE] = "1", f[m77tCORR_DEPTH] = depth;
        return join_m77t_line(f) + "\r\n";
    };
    return header + (dataTitle ? m77t_title_line() + "\r\n" : "") + line("1230", "41.5", "-69.25", "1234.5") +
           line("1231", "41.51", "-69.24", "1500");
}

}  // namespace

// Convira: MGD77 with its header cards to MGD77T with its header and back;
// values missing in the middle of a record and at its end come back as no
// value, not as 0.
TEST(ReferenceTools, ConviraMgd77AndMgd77tReadByGmt)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    const std::string in = dir.write("CRUISE1.a77", mgd77_record(" 12345", " -456") + mgd77_record("999999", "+9999") +
                                                        mgd77_record(" 12345", "+9999", "999999999999"));
    dir.write("CRUISE1.h77", header_cards());
    ToolRows want{gmt_row("1234.5", "-45.6"), gmt_row("NaN", "NaN"), gmt_row("1234.5", "NaN", Tail::noneMgd77t)};

    auto r = run_probe({"convert", in, "--from", "a77", "--to", "m77t", "--out", dir.file("t/CRUISE1.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    Mgd77List t = mgd77list_m77t(dir.file("t/CRUISE1.m77t"), dir.file("t/CRUISE1.h77t"), gmtColumns);
    expect_no_complaints(t.run);
    EXPECT_EQ(t.rows, want);
    want.back() = gmt_row("1234.5", "NaN", Tail::noneMgd77);

    r = run_probe({"convert", dir.file("t/CRUISE1.m77t"), "--from", "m77t", "--to", "a77", "--out",
                   dir.file("a/CRUISE1.a77")});
    ASSERT_EQ(r.status, 0) << r.err;
    Mgd77List a = mgd77list_mgd77(dir.file("a/CRUISE1.a77"), dir.file("a/CRUISE1.h77"), gmtColumns);
    expect_no_complaints(a.run);
    EXPECT_EQ(a.rows, want);
}

// A record whose last values are all absent: its MGD77T line carries the
// empty columns up to POINTID, so GMT reads no value there, not zeros.
TEST(ReferenceTools, ConviraMgd77tWithoutTrailingValuesReadByGmt)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    std::string bare = mgd77_record(" 12345", "99999");
    bare.replace(60, 59, std::string(59, '9'));  // columns 61 to 119: magnetics to the shot point, no value
    const std::string in = dir.write("CRUISE1.a77", bare);
    dir.write("CRUISE1.h77", header_cards());
    auto r = run_probe({"convert", in, "--from", "a77", "--to", "m77t", "--out", dir.file("t/CRUISE1.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    Mgd77List t = mgd77list_m77t(dir.file("t/CRUISE1.m77t"), dir.file("t/CRUISE1.h77t"),
                                 "lat,lon,depth,mtf1,mtf2,mag,diur,msd,gobs,eot,faa");
    expect_no_complaints(t.run);
    EXPECT_EQ(t.rows, (ToolRows{{"45.25", "-120.5", "1234.5", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN"}}));
}

// Bathyra's save of a corrected MGD77 and MGD77T file: the value taken out
// is no value to GMT, every other value stays, empty values at the end of a
// record too.
TEST(ReferenceTools, BathyraSavesReadByGmt)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    const std::string a77 = dir.write("CRUISE1.a77", mgd77_record(" 12345", " -456") +
                                                         mgd77_record(" 23456", "+9999", "999999999999"));
    auto r = run_probe({"edit", a77, "--format", "A77", "--keep-backup=no", "remove-value 1;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.value("result"), "saved");
    dir.write("CRUISE1.h77", header_cards());
    Mgd77List a = mgd77list_mgd77(a77, dir.file("CRUISE1.h77"), gmtColumns);
    expect_no_complaints(a.run);
    EXPECT_EQ(a.rows, (ToolRows{gmt_row("NaN", "-45.6"), gmt_row("2345.6", "NaN", Tail::noneMgd77)}));

    r = run_probe({"convert", a77, "--from", "a77", "--to", "m77t", "--out", dir.file("t/CRUISE1.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    r = run_probe({"edit", dir.file("t/CRUISE1.m77t"), "--format", "M77T", "--keep-backup=no", "remove-value 2;save"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.value("result"), "saved");
    Mgd77List t = mgd77list_m77t(dir.file("t/CRUISE1.m77t"), dir.file("t/CRUISE1.h77t"), gmtColumns);
    expect_no_complaints(t.run);
    EXPECT_EQ(t.rows, (ToolRows{gmt_row("NaN", "-45.6"), gmt_row("NaN", "NaN", Tail::noneMgd77t)}));
}

// Bathyra's grid saves, an ESRI ASCII grid and a float grid with its
// header, after a cell is set to a value and a cell to empty: GDAL reads the
// grid's place and size as before and every cell as saved. The probe answers
// "depths positive", so a plotted -25.5 is 25.5 in the file.
TEST(ReferenceTools, BathyraGridSavesReadByGdal)
{
    REQUIRE_TOOL("gdalinfo");
    REQUIRE_TOOL("gdallocationinfo");
    TempDir dir;
    const std::string header = "ncols 3\r\nnrows 2\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.25\r\n"
                               "NODATA_value -9999\r\n";
    dir.write("g.asc", header + "-10 -20 -30\r\n-40 -9999 -60\r\n");
    const float cells[6] = {-10, -20, -30, -40, -9999, -60};
    std::string bytes(sizeof cells, '\0');
    std::memcpy(bytes.data(), cells, sizeof cells);
    dir.write("b.flt", bytes);
    dir.write("b.hdr", header + "byteorder LSBFIRST\r\n");
    for (const char* name : {"g.asc", "b.flt"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        auto r = run_probe({"edit", path, "--format", fs::path(name).extension().string().substr(1), "--keep-backup=no",
                            "edit 2 -25.5;delete 3;save"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.value("result"), "saved");
        GdalGrid g = gdalinfo(path);
        EXPECT_EQ(g.run.status, 0) << g.run.err;
        EXPECT_EQ(g.complaints, std::vector<std::string>{});
        EXPECT_EQ(g.columns, 3);
        EXPECT_EQ(g.rows, 2);
        EXPECT_DOUBLE_EQ(g.originX, -70);
        EXPECT_DOUBLE_EQ(g.originY, 42.5);
        EXPECT_DOUBLE_EQ(g.pixelX, 0.25);
        EXPECT_DOUBLE_EQ(g.pixelY, -0.25);
        EXPECT_EQ(g.noData, "-9999");
        std::vector<std::string> got;
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col) got.push_back(gdal_cell(path, col, row));
        EXPECT_EQ(got, (std::vector<std::string>{"-10", "25.5", "-9999", "-40", "-9999", "-60"}));
    }
}

// Convira's point shapefile: one feature per record, the fields and the
// value as Z.
TEST(ReferenceTools, ConviraShapefileReadByOgr)
{
    REQUIRE_TOOL("ogrinfo");
    TempDir dir;
    const std::string in = dir.write("line.xyz", "-120.5\t45.25\t4050.2\r\n1\t2\t3\r\n");
    auto r = run_probe({"convert", in, "--from", "xyz", "--to", "shp", "--out", dir.file("line.shp"), "--param", "totmag"});
    ASSERT_EQ(r.status, 0) << r.err;
    OgrLayer l = ogrinfo(dir.file("line.shp"));
    EXPECT_EQ(l.run.status, 0) << l.run.err;
    EXPECT_EQ(l.complaints, std::vector<std::string>{});
    EXPECT_EQ(l.featureCount, 2);
    EXPECT_EQ(l.geometryType, "3D Point");
    ASSERT_EQ(l.features.size(), 2u);
    EXPECT_EQ(l.features[0].geometry, "POINT Z (-120.5 45.25 4050.2)");
    EXPECT_EQ(l.features[1].geometry, "POINT Z (1 2 3)");
    EXPECT_EQ(l.features[0].fields["Survey_Id"], "LINE");
    EXPECT_EQ(l.features[0].fields["Mag_Tot"], "4050.20");
    EXPECT_EQ(l.features[1].fields["Longitude"], "1.000000");
    EXPECT_EQ(l.features[1].fields["Latitude"], "2.000000");
}

// Rastova's grids: size, corner, cell size, no-data value and cells as GDAL
// reads them, for each output it writes as a grid; a 2-byte grid has its
// own no-data value.
TEST(ReferenceTools, RastovaGridsReadByGdal)
{
    REQUIRE_TOOL("gdalinfo");
    REQUIRE_TOOL("gdallocationinfo");
    TempDir dir;
    const std::string in = dir.write("g.asc", "ncols 4\r\nnrows 3\r\nxllcorner -70\r\nyllcorner 40\r\ncellsize 0.5\r\n"
                                              "NODATA_value -9999\r\n1 2 3 4\r\n5 -9999 7 8\r\n9 10 11 12\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string file;
        int cols, rows;
        double left, top;
        std::string noData;
        std::vector<std::string> cells;  // row by row
    };
    const std::vector<Case> cases{
        {{"--to", "bil"}, "all.bil", 4, 3, -70, 41.5, "-9999", {"1", "2", "3", "4", "5", "-9999", "7", "8", "9", "10", "11", "12"}},
        {{"--to", "asc"}, "all.asc", 4, 3, -70, 41.5, "-9999", {"1", "2", "3", "4", "5", "-9999", "7", "8", "9", "10", "11", "12"}},
        {{"--to", "bil", "--rows", "1-2", "--cols", "1-2", "--type", "int2"}, "sub.bil", 2, 2, -69.5, 41, "-32768",
         {"-32768", "7", "10", "11"}},
        {{"--to", "asc", "--rows", "0-1", "--cols", "2-3"}, "sub.asc", 2, 2, -69, 41.5, "-9999", {"3", "4", "7", "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args{"grid-translate", in, "--out", dir.file(c.file)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = run_probe(args);
        ASSERT_EQ(r.status, 0) << r.err;
        GdalGrid g = gdalinfo(dir.file(c.file));
        EXPECT_EQ(g.run.status, 0) << g.run.err;
        EXPECT_EQ(g.complaints, std::vector<std::string>{});
        EXPECT_EQ(g.columns, c.cols);
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_DOUBLE_EQ(g.originX, c.left);
        EXPECT_DOUBLE_EQ(g.originY, c.top);
        EXPECT_DOUBLE_EQ(g.pixelX, 0.5);
        EXPECT_DOUBLE_EQ(g.pixelY, -0.5);
        EXPECT_EQ(g.noData, c.noData);
        std::vector<std::string> cells;
        for (int row = 0; row < c.rows; ++row)
            for (int col = 0; col < c.cols; ++col) cells.push_back(gdal_cell(dir.file(c.file), col, row));
        EXPECT_EQ(cells, c.cells);
    }
}

// Formelle's layers of an MGD77T file: the points with their depths (a
// depth without value as the no-data value), one coverage line per survey,
// and the metadata table with a row per survey.
TEST(ReferenceTools, FormelleLayersReadByOgr)
{
    REQUIRE_TOOL("ogrinfo");
    TempDir dir;
    fs::create_directories(dir.path() / "KEY" / "out");
    auto line = [](const std::string& id, const std::string& lat, const std::string& lon, const std::string& depth) {
        Tm77tRay f;
        f[0] = id, f[2] = "20200101", f[3] = "1200", f[4] = lat, f[5] = lon, f[9] = depth;
        return join_m77t_line(f) + "\r\n";
    };
    const std::string in = dir.write("KEY/key.m77t", line("s1", "1", "2", "100") + line("s1", "1", "2.01", "110") +
                                                         line("s2", "3", "4", "") + line("s2", "3", "4.01", "90"));
    auto r = run_probe({"layers", in, "--out", dir.file("KEY/out"), "--params", "5", "--layers", "points,navcov,meta",
                        "--meta", "1,3"});
    ASSERT_EQ(r.status, 0) << r.err;

    OgrLayer points = ogrinfo(dir.file("KEY/out/KEY.shp"));
    EXPECT_EQ(points.run.status, 0) << points.run.err;
    EXPECT_EQ(points.complaints, std::vector<std::string>{});
    EXPECT_EQ(points.featureCount, 4);
    EXPECT_EQ(points.fieldDefinitions, (std::vector<std::string>{"Survey_Id: String (24.0)", "Longitude: Real (11.6)",
                                                                  "Latitude: Real (10.6)", "Corr_Depth: Real (10.2)"}));
    struct Point {
        const char* id;
        const char* lon;
        const char* lat;
        const char* depth;
        const char* wkt;
    };
    const std::vector<Point> want{{"s1", "2.000000", "1.000000", "-100.00", "POINT (2 1)"},
                                  {"s1", "2.010000", "1.000000", "-110.00", "POINT (2.01 1.0)"},
                                  {"s2", "4.000000", "3.000000", "-999999.00", "POINT (4 3)"},
                                  {"s2", "4.010000", "3.000000", "-90.00", "POINT (4.01 3.0)"}};
    ASSERT_EQ(points.features.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        auto& f = points.features[i].fields;
        EXPECT_EQ(f["Survey_Id"], want[i].id);
        EXPECT_EQ(f["Longitude"], want[i].lon);
        EXPECT_EQ(f["Latitude"], want[i].lat);
        EXPECT_EQ(f["Corr_Depth"], want[i].depth);
        EXPECT_EQ(points.features[i].geometry, want[i].wkt);
    }

    OgrLayer navcov = ogrinfo(dir.file("KEY/out/KEY_navcov.shp"));
    EXPECT_EQ(navcov.run.status, 0) << navcov.run.err;
    EXPECT_EQ(navcov.complaints, std::vector<std::string>{});
    EXPECT_EQ(navcov.featureCount, 2);
    ASSERT_EQ(navcov.features.size(), 2u);
    EXPECT_EQ(navcov.features[0].fields["Survey_Id"], "s1");
    EXPECT_EQ(navcov.features[0].geometry, "LINESTRING (2 1,2.01 1.0)");
    EXPECT_EQ(navcov.features[1].fields["Survey_Id"], "s2");
    EXPECT_EQ(navcov.features[1].geometry, "LINESTRING (4 3,4.01 3.0)");

    OgrLayer meta = ogrinfo(dir.file("KEY/out/KEY_metadata.dbf"));
    EXPECT_EQ(meta.run.status, 0) << meta.run.err;
    EXPECT_EQ(meta.complaints, std::vector<std::string>{});
    EXPECT_EQ(meta.featureCount, 2);
    EXPECT_EQ(meta.fieldDefinitions.size(), 2u);
}

// Litora's shapefiles: an imported line shapefile cut to a view, vertex for
// vertex with its table, and the shipped shoreline sets cut to a view.
TEST(ReferenceTools, LitoraShapefilesReadByOgr)
{
    REQUIRE_TOOL("ogrinfo");
    TempDir dir;
    ShapeFixture lines;
    lines.shapes = {{{{1, 1}, {2.5, 2}, {3, 3.25}}}, {{{5, 5}, {6, 6}}}};
    lines.ids = {7, 8};
    lines.names = {"first", "second"};
    write_shapefile(dir.file("in"), SHPT_ARC, lines);
    auto r = run_probe({"coast-export", "--view", "10000000,0,0,10000000", "--format", "shp", "--out", dir.file("cut.shp"),
                        "--shp", dir.file("in.shp")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> files = r.values("file");
    ASSERT_FALSE(files.empty()) << r.out;
    OgrLayer cut = ogrinfo(files.front());
    EXPECT_EQ(cut.run.status, 0) << cut.run.err;
    EXPECT_EQ(cut.complaints, std::vector<std::string>{});
    EXPECT_EQ(cut.featureCount, 2);
    ASSERT_EQ(cut.features.size(), 2u);
    EXPECT_EQ(cut.features[0].geometry, "LINESTRING (1 1,2.5 2.0,3.0 3.25)");
    EXPECT_EQ(cut.features[1].geometry, "LINESTRING (5 5,6 6)");
    EXPECT_EQ(cut.fieldDefinitions, (std::vector<std::string>{"ID: Integer (6.0)", "NAME: String (12.0)"}));
    EXPECT_EQ(cut.features[0].fields, (std::map<std::string, std::string>{{"ID", "7"}, {"NAME", "first"}}));
    EXPECT_EQ(cut.features[1].fields, (std::map<std::string, std::string>{{"ID", "8"}, {"NAME", "second"}}));

    r = run_probe({"coast-export", "--view", "50000000,40000000,-95000000,-65000000", "--format", "shp", "--out",
                   dir.file("lakes.shp"), "--gshhs", std::string(MARVIK_SHIPPED_COASTLINES)});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& file : r.values("file")) {
        SCOPED_TRACE(file);
        OgrLayer l = ogrinfo(file);
        EXPECT_EQ(l.run.status, 0) << l.run.err;
        EXPECT_EQ(l.complaints, std::vector<std::string>{});
        EXPECT_EQ(l.featureCount, static_cast<long>(l.features.size()));
        EXPECT_GT(l.featureCount, 0);
        for (const OgrFeature& f : l.features) {
            // Each shape crosses the view (longitude -95..-65, latitude
            // 40..50), kept whole.
            std::string wkt = f.geometry;
            for (char& c : wkt)
                if (c == '(' || c == ')' || c == ',') c = ' ';
            std::istringstream in(wkt.substr(wkt.find(' ')));
            double lon = 0, lat = 0, west = 1e9, east = -1e9, south = 1e9, north = -1e9;
            while (in >> lon >> lat) {
                west = std::min(west, lon), east = std::max(east, lon);
                south = std::min(south, lat), north = std::max(north, lat);
            }
            EXPECT_TRUE(west <= -65 && east >= -95 && south <= 50 && north >= 40) << f.geometry;
        }
    }
}

// A file as GMT lays it out is read by every program that reads MGD77T: the
// header lines are no records, the two records come through.
TEST(ReferenceTools, GmtLaidOutMgd77tIsReadByEveryReader)
{
    TempDir dir;
    for (bool dataTitle : {true, false}) {
        SCOPED_TRACE(dataTitle ? "with the data's title line" : "without the data's title line");
        const std::string id = dataTitle ? "GMTST2" : "GMTST3";
        const std::string text = gmt_laid_out_m77t(id, dataTitle);
        fs::create_directories(dir.path() / id / "out");
        const std::string in = dir.write(id + "/" + id + ".m77t", text);
        if (!dataTitle && tool_installed("gmt")) {
            // The fixture is what GMT reads: the same two records.
            Mgd77List g = mgd77list_as_is(in, "lat,lon,depth,id");
            EXPECT_EQ(g.rows, (ToolRows{{"41.5", "-69.25", "1234.5", id}, {"41.51", "-69.24", "1500", id}})) << g.run.err;
        }

        // Bathyra.
        auto r = run_probe({"read", in, "--format", "m77t", "--param", "topo"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("records"), "2");
        EXPECT_EQ(r.value("range"), "-150000,-123450");
        // Trakora.
        r = run_probe({"trakora-read", in});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("records"), "2");
        EXPECT_EQ(r.value("surveys"), "1");
        // Convira.
        r = run_probe({"convert", in, "--from", "m77t", "--to", "a93", "--out", dir.file(id + "/out/" + id + ".a93")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("records_out"), "2");
        EXPECT_EQ(dir.read(id + "/out/" + id + ".a93"), id + "   41500000 -69250000 123450711\r\n" + id +
                                                           "   41510000 -69240000 150000711\r\n");
        // Formelle.
        r = run_probe({"layers", in, "--out", dir.file(id + "/out"), "--params", "5", "--layers", "points"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("surveys"), "1");
        EXPECT_EQ(r.value("points"), "2");

        // Bathyra's save keeps the header at the top, as it was.
        r = run_probe({"edit", in, "--format", "M77T", "--keep-backup=no", "remove-value 1;save"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("result"), "saved");
        const std::string saved = dir.read(id + "/" + id + ".m77t");
        const std::string top = text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2);
        EXPECT_EQ(saved.substr(0, top.size() + m77t_title_line().size() + 2), top + m77t_title_line() + "\r\n");
        r = run_probe({"read", in, "--format", "m77t", "--param", "topo"});
        EXPECT_EQ(r.value("records"), "2") << r.err;
    }
}

}  // namespace marvik::test
