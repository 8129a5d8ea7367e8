/*
 * Runs the probe's coast-default and render commands and checks what comes back: exit status,
 * printed key=value lines, error text and, for pictures, the number of pixels of a given colour in
 * the PNG. Small coastline and boundary files are built on the spot in a TempDir, by
 * one_segment_b00 or through shapelib, and their paths are passed as arguments. Tests that need
 * the large coastline sets begin with MARVIK_REQUIRE_SHARED_COASTLINES and take their paths from
 * the constant data.
 */
#include "probe_run.h"

#include "foundation/binio.h"
#include "support/temp_dir.h"
#include "support/shared_data.h"

#include <gtest/gtest.h>

#include <QImage>

#include <shapefil.h>

#include <sstream>

namespace marvik::test {
namespace {

const std::string data = std::string(MARVIK_SHARED_DATA) + "/coastlines/";
// The order is top, bottom, left, right in millionths of a degree, so 90000000 is 90 degrees
// north.
const std::string world = "90000000,-90000000,-180000000,180000000";

// Gathers the value of each line that starts with key=, in printed order, for keys such as file
// that can be printed many times. The match is at column 0, so a key inside another line's value
// is not counted; no match gives an empty vector.
std::vector<std::string> values(const ProbeResult& r, const std::string& key)
{
    std::vector<std::string> out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0) out.push_back(line.substr(key.size() + 1));
    return out;
}

// A .b00 file of one segment from (lat1, lon1) to (lat2, lon2), degrees.
std::string one_segment_b00(int lat1, int lon1, int lat2, int lon2)
{
    // Two directory entries of 40 bytes, then two point records of 10 bytes. The zero fill
    // matters: bytes not written below stay 0.
    std::string bytes(80 + 20, '\0');
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    // Records count from 1 in steps of 10 bytes, so record 9 starts at (9 - 1) * 10 = 80, where
    // the first point is put. The next field is the number of records.
    binio::put_i32(p, 9);  // records 9 and 10, after the two directory entries
    binio::put_i32(p + 4, 2);
    // The segment's bounding box, in the order top, left, bottom, right. From (30, 0) to (50, 20)
    // it is 50000000, 0, 30000000, 20000000; max and min keep it right whichever end is given
    // first.
    binio::put_i32(p + 20, std::max(lat1, lat2) * 1000000);
    binio::put_i32(p + 24, std::min(lon1, lon2) * 1000000);
    binio::put_i32(p + 30, std::min(lat1, lat2) * 1000000);
    binio::put_i32(p + 34, std::max(lon1, lon2) * 1000000);
    // The second directory entry is zero except for this -1 at its byte 8.
    binio::put_i16(p + 40 + 8, -1);
    binio::put_i32(p + 80, lat1 * 1000000);
    binio::put_i32(p + 84, lon1 * 1000000);
    // The last two bytes of a point record are 0 for the point that starts the segment and 1 for
    // the point that continues it.
    binio::put_i16(p + 88, 0);
    binio::put_i32(p + 90, lat2 * 1000000);
    binio::put_i32(p + 94, lon2 * 1000000);
    binio::put_i16(p + 98, 1);
    return bytes;
}

TEST(ProbeCoastDefault, WorldAndRegionalChoices)
{
    MARVIK_REQUIRE_SHARED_COASTLINES();
    TempDir dir;
    // Both suite files hold the same segment, because only the name that coast-default picks is
    // under test, not the content.
    dir.write("tessel.b00", one_segment_b00(0, 0, 1, 1));
    dir.write("wvs1mres.b00", one_segment_b00(0, 0, 1, 1));
    const std::string folder = dir.path().string() + "/";
    struct Case {
        std::string view, size, suite, gshhs;
        std::size_t files;
    };
    // The first two cases differ only in width: going from 800 to 1600 pixels for the same world
    // lowers the divisor from 3 to 1 and gshhs from 13 to 11. The third keeps 800x600 but narrows
    // the view to 10 by 10 degrees, which changes the suite file and raises the number of file
    // lines to 18.
    const Case cases[] = {
        {world, "800x600", "1 divisor=3 file=" + folder + "tessel.b00", "13", 1},
        {world, "1600x600", "1 divisor=1 file=" + folder + "tessel.b00", "11", 1},
        {"40000000,30000000,-70000000,-60000000", "800x600", "2 divisor=2 file=" + folder + "wvs1mres.b00", "11", 18},
    };
    for (const Case& c : cases) {
        ProbeResult r = run_probe({"coast-default", "--view", c.view, "--size", c.size, "--suite", dir.path().string(),
                                   "--gshhs", data + "GSHHS_shp", "--wdb2", data + "WDBII_shp"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("suite"), c.suite) << c.view;
        EXPECT_EQ(r.value("gshhs"), c.gshhs) << c.view;
        EXPECT_EQ(values(r, "file").size(), c.files) << r.out;
    }
}

// The empty folder stands in for all three sets. Finding nothing is a normal answer, with status 0
// and zeros, while a view of three numbers or no view at all is an error with status 1.
TEST(ProbeCoastDefault, MissingSetsAreReportedWithoutAsking)
{
    TempDir dir;
    ProbeResult r = run_probe({"coast-default", "--view", world, "--size", "800x600", "--suite", dir.path().string(),
                               "--gshhs", dir.path().string(), "--wdb2", dir.path().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("suite"), "0 divisor=0 file=");
    EXPECT_EQ(r.value("gshhs"), "0");
    EXPECT_TRUE(values(r, "file").empty());

    EXPECT_EQ(run_probe({"coast-default", "--view", "1,2,3", "--size", "800x600"}).status, 1);
    EXPECT_EQ(run_probe({"coast-default", "--size", "800x600"}).status, 1);
}

TEST(ProbeCoastDefault, ShippedSetIsTheDefault)
{
    // No set folders are passed, so the probe must fall back on its own defaults. The XDG
    // variables point nowhere to keep the settings of the user running the test from changing the
    // answer.
    ProbeResult r = run_probe({"coast-default", "--view", world, "--size", "800x600"},
                              {"XDG_CONFIG_HOME=/nonexistent", "XDG_CONFIG_DIRS=/nonexistent"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("gshhs"), "13");
    EXPECT_EQ(r.value("file"), std::string(MARVIK_BIN_DIR) + "/GSHHS_shp/c/GSHHS_c_L1.shp");
}

// Counts the pixels whose red, green and blue equal those of c. The mask drops the alpha byte,
// which would otherwise have to match too. An image that failed to load has no rows and gives 0.
int coloured(const QImage& img, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF)) ++n;
    return n;
}

TEST(ProbeRenderCoast, LayersAreDrawnInTheirColours)
{
    MARVIK_REQUIRE_SHARED_COASTLINES();
    TempDir dir;
    const std::string png = dir.file("map.png");
    const std::string view = "60000000,20000000,-20000000,40000000";
    ProbeResult r = run_probe({"render", "--view", view, "--size", "900x600", "--out", png, "--shp",
                               data + "GSHHS_shp/l/GSHHS_l_L1.shp", data + "WDBII_shp/l/WDBII_river_l_L01.shp",
                               data + "WDBII_shp/l/WDBII_border_l_L1.shp"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.value("scale"), "<missing>");
    EXPECT_NE(r.value("offx"), "<missing>");
    EXPECT_NE(r.value("offy"), "<missing>");
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    // The counts are lower bounds, so small changes in line drawing do not fail the test. A colour
    // is looked for in the whole picture, which shows that it was drawn but not which file it came
    // from.
    EXPECT_GT(coloured(img, qRgb(128, 128, 128)), 1000);
    EXPECT_GT(coloured(img, qRgb(0, 0, 255)), 100);
    EXPECT_GT(coloured(img, qRgb(255, 0, 0)), 1000);

    // A suite file and an ASCII file in one picture.
    const std::string b00 = dir.write("c.b00", one_segment_b00(30, 0, 50, 20));
    // Points in this format are longitude first: the line runs from 50 north, 0 east to 30 north,
    // 20 east, and so falls where the .b00 segment rises.
    const std::string gen = dir.write("c.gen", "1\r\n0,50\r\n20,30\r\nEND\r\nEND\r\n");
    r = run_probe({"render", "--view", view, "--size", "900x600", "--out", png, "--b00", b00, "1", "--ascii", gen});
    // This must stop the test on failure: the second run writes to the same png path, and the
    // first picture would be loaded instead.
    ASSERT_EQ(r.status, 0) << r.err;
    img.load(QString::fromStdString(png));
    EXPECT_GT(coloured(img, qRgb(128, 128, 128)), 400);
}

TEST(ProbeRenderCoast, BoundariesAreOutlined)
{
    TempDir dir;
    const std::string base = dir.file("zones");
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_POLYGON);
    DBFHandle dbf = DBFCreate(base.c_str());
    DBFAddField(dbf, "NAME", FTString, 10, 0);
    // The ring is closed by repeating its first corner and runs clockwise, as a shapefile's outer
    // ring does. It lies wholly inside the view rendered below.
    double x[5] = {0, 0, 10, 10, 0}, y[5] = {30, 40, 40, 30, 30};
    SHPObject* o = SHPCreateSimpleObject(SHPT_POLYGON, 5, x, y, nullptr);
    // Shape number -1 makes shapelib append a new shape, which becomes number 0, the row that gets
    // the name in the DBF.
    SHPWriteObject(shp, -1, o);
    SHPDestroyObject(o);
    DBFWriteStringAttribute(dbf, 0, 0, "Box");
    // Both handles must be closed before the probe runs, since shapelib completes the file headers
    // on close.
    SHPClose(shp);
    DBFClose(dbf);
    const std::string png = dir.file("b.png");
    ProbeResult r = run_probe({"render", "--view", "60000000,20000000,-20000000,40000000", "--size", "900x600", "--out",
                               png, "--boundaries", base + ".shp"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(coloured(QImage(QString::fromStdString(png)), qRgb(0, 255, 0)), 500);
}

TEST(ProbeRenderCoast, BadInputIsRefusedWithTheMessage)
{
    TempDir dir;
    const std::string png = dir.file("x.png");
    const std::string view = "60000000,20000000,-20000000,40000000";
    const std::string good = one_segment_b00(30, 0, 50, 20);
    // Of the 100 bytes 96 remain: the directory still promises two points, but the second breaks
    // off in the middle of its longitude.
    const std::string cut = dir.write("cut.b00", good.substr(0, good.size() - 4));
    ProbeResult r = run_probe({"render", "--view", view, "--size", "900x600", "--out", png, "--b00", cut, "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("draw_coast Coastline file is damaged"), std::string::npos) << r.err;

    // A point shapefile is well formed but of the wrong type for both uses, and --shp and
    // --boundaries each refuse it with their own message.
    const std::string base = dir.file("pts");
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_POINT);
    double x = 1, y = 1;
    SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
    SHPWriteObject(shp, -1, o);
    SHPDestroyObject(o);
    SHPClose(shp);
    r = run_probe({"render", "--view", view, "--size", "900x600", "--out", png, "--shp", base + ".shp"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Stop! Coastline Shapefile(s) must be PolyLine or Polygon shapefile type"), std::string::npos);

    r = run_probe({"render", "--view", view, "--size", "900x600", "--out", png, "--boundaries", base + ".shp"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Stop! Import Boundaries shapefile must be of type Polygon"), std::string::npos) << r.err;

    r = run_probe({"render", "--view", view, "--size", "900x600", "--out", png, "--shp"});
    EXPECT_EQ(r.status, 1);
    r = run_probe({"render", "--view", view, "--size", "900x600", "--out", png, "--b00", cut, "zero"});
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace marvik::test
