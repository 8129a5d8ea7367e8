#include "formats/shapefile/shape_io.h"

#include "support/small_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <vector>
#include <iterator>

namespace marvik::shapeio {

namespace {

using marvik::test::TempDir;

std::string bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `n` points and their table through `hooks`, then appends `more`
// after opening the files again for update.
void write_points(const std::string& base, SAHooks* hooks, int n, int more)
{
    SHPHandle shp = SHPCreateLL(base.c_str(), SHPT_POINTZ, hooks);
    DBFHandle dbf = DBFCreateLL(base.c_str(), "LDID/87", hooks);
    ASSERT_TRUE(shp && dbf);
    DBFAddField(dbf, "Survey_Id", FTString, 8, 0);
    DBFAddField(dbf, "Depth", FTDouble, 10, 2);
    auto add = [&](SHPHandle s, DBFHandle d, int i) {
        double x = -120.0 + i * 1e-4, y = 45.0 - i * 1e-4, z = i * 0.5, m = -1e39;
        SHPObject* o = SHPCreateObject(SHPT_POINTZ, -1, 0, nullptr, nullptr, 1, &x, &y, &z, &m);
        SHPWriteObject(s, -1, o);
        SHPDestroyObject(o);
        DBFWriteStringAttribute(d, i, 0, ("S" + std::to_string(i % 1000)).c_str());
        DBFWriteDoubleAttribute(d, i, 1, z);
    };
    for (int i = 0; i < n; ++i) add(shp, dbf, i);
    SHPClose(shp);
    DBFClose(dbf);
    shp = SHPOpenLL((base + ".shp").c_str(), "r+b", hooks);
    dbf = DBFOpenLL((base + ".dbf").c_str(), "r+b", hooks);
    ASSERT_TRUE(shp && dbf);
    for (int i = n; i < n + more; ++i) add(shp, dbf, i);
    SHPClose(shp);
    DBFClose(dbf);
}

}  // namespace

// Whatever the window does, the files are the ones shapelib writes through
// the C library: byte for byte, with records beyond one window and an update
// of files written before.
TEST(ShapeIo, FilesAreTheSameAsThroughTheCLibrary)
{
    TempDir dir;
    SAHooks plain;
    SASetupDefaultHooks(&plain);
    write_points(dir.file("plain"), &plain, 60000, 777);
    write_points(dir.file("window"), buffered_hooks(), 60000, 777);
    EXPECT_TRUE(take_failure().empty());
    for (const char* ext : {".shp", ".shx", ".dbf"}) {
        std::string a = bytes_of(dir.file(std::string("plain") + ext));
        std::string b = bytes_of(dir.file(std::string("window") + ext));
        if (std::string(ext) != ".shx") {
            EXPECT_GT(a.size(), 1u << 20) << ext << ": more than one window";
        }
        EXPECT_TRUE(a == b) << ext << " differs";
    }
    SHPHandle shp = SHPOpenLL(dir.file("window.shp").c_str(), "rb", buffered_hooks());
    ASSERT_TRUE(shp);
    int count = 0;
    SHPGetInfo(shp, &count, nullptr, nullptr, nullptr);
    EXPECT_EQ(count, 60777);
    SHPObject* o = SHPReadObject(shp, 60776);
    ASSERT_TRUE(o);
    EXPECT_DOUBLE_EQ(o->padfZ[0], 60776 * 0.5);
    SHPDestroyObject(o);
    SHPClose(shp);
}

TEST(ShapeIo, AFullDiskIsReported)
{
    TempDir dir;
    marvik::test::SmallDisk disk(dir.path() / "disk", 256 * 1024);
    REQUIRE_DISK(disk);
    take_failure();
    write_points((disk.path() / "big").string(), buffered_hooks(), 40000, 0);
    std::string f = take_failure();
    EXPECT_NE(f.find("big"), std::string::npos) << f;
    EXPECT_NE(f.find("No space left on device"), std::string::npos) << f;
}

TEST(ShapeIo, AFileThatCannotBeCreatedIsReported)
{
    TempDir dir;
    marvik::test::SmallDisk disk(dir.path() / "disk", 64 * 1024);
    REQUIRE_DISK(disk);
    ASSERT_TRUE(disk.make_read_only());
    take_failure();
    EXPECT_EQ(SHPCreateLL((disk.path() / "coast").string().c_str(), SHPT_ARC, buffered_hooks()), nullptr);
    const std::string f = take_failure();
    EXPECT_NE(f.find("coast.shp"), std::string::npos) << f;
    EXPECT_NE(f.find("Read-only file system"), std::string::npos) << f;
}

}  // namespace marvik::shapeio

namespace marvik::shapeio {
namespace {

// Numbers written through write_number are the bytes shapelib's own
// DBFWriteDoubleAttribute writes (its text comes from the C library's
// printf): half-way values, values that round to a negative zero, the
// no-data number at the width of its field, values one digit too wide,
// widths up to the widest field. The suite's own sign of zero is the C
// library's text without the minus of a zero.
TEST(ShapeIo, NumbersAreTheTextShapelibWrites)
{
    TempDir dir;
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        0.125,
                                        0.375,
                                        -0.125,
                                        2.5,
                                        3.5,
                                        -2.5,
                                        0.5,
                                        1.5,
                                        2.675,
                                        1.005,
                                        -0.0005,
                                        0.0005,
                                        -0.0004,
                                        -0.00049999,
                                        -1e-9,
                                        1e-9,
                                        -999999.0,
                                        -999999.004,
                                        -999999.005,
                                        -1000000.0,
                                        999999.995,
                                        9999999.994,
                                        9999999.995,
                                        99999.995,
                                        -99999.995,
                                        123456789.125,
                                        1e15,
                                        -1e15,
                                        1e22,
                                        4503599627370495.5,
                                        1e300,
                                        -1e300,
                                        1.7976931348623157e308,
                                        5e-324,
                                        -5e-324,
                                        0.1,
                                        0.2,
                                        0.3,
                                        -179.999999,
                                        359.9999995,
                                        -89.9999995,
                                        45.1234565,
                                        45.1234575};
    struct Field {
        int width, decimals;
    };
    const std::vector<Field> fields = {{10, 2},  {11, 6},  {10, 6},  {12, 3},    {1, 0},    {2, 0},   {3, 0},
                                       {4, 1},   {5, 3},   {8, 0},   {19, 15},   {20, 16},  {33, 30}, {60, 40},
                                       {254, 2}, {255, 2}, {255, 0}, {254, 200}, {255, 250}};
    int compared = 0;
    for (const Field& f : fields) {
        SCOPED_TRACE("field " + std::to_string(f.width) + "." + std::to_string(f.decimals));
        const std::string theirs = dir.file("theirs"), ours = dir.file("ours"), suite = dir.file("suite");
        DBFHandle a = DBFCreate(theirs.c_str()), b = DBFCreate(ours.c_str()), c = DBFCreate(suite.c_str());
        ASSERT_TRUE(a && b && c);
        for (DBFHandle h : {a, b, c}) ASSERT_EQ(DBFAddField(h, "V", FTDouble, f.width, f.decimals), 0);
        std::string suiteCells;  // what the suite's sign of zero writes, row after row
        int row = 0;
        for (double v : values) {
            // The C library's text, without shapelib's cut at 255 characters.
            char text[2048];
            std::snprintf(text, sizeof text, "%*.*f", std::min(f.width, 254), f.decimals, v);
            const bool wide = std::strlen(text) > static_cast<std::size_t>(f.width);
            // Past 255 characters shapelib cuts the text before it measures
            // it and keeps a 255-character field as written; the suite
            // refuses the value instead, so those are not compared.
            if (f.width == 255 && std::strlen(text) > 255) continue;
            SCOPED_TRACE(text);
            EXPECT_EQ(DBFWriteDoubleAttribute(a, row, 0, v) != 0, !wide);
            EXPECT_EQ(write_number(b, row, 0, v, ZeroSign::Kept), wide ? NumberWrite::TooWide : NumberWrite::Written);
            // The suite's text: the same without the minus of a zero.
            std::snprintf(text, sizeof text, "%.*f", f.decimals, v);
            std::string plain = text;
            if (plain[0] == '-' && plain.find_first_of("123456789") == std::string::npos) plain.erase(0, 1);
            const bool suiteWide = plain.size() > static_cast<std::size_t>(f.width);
            EXPECT_EQ(write_number(c, row, 0, v, ZeroSign::Dropped),
                      suiteWide ? NumberWrite::TooWide : NumberWrite::Written);
            suiteCells += " " + (suiteWide
                                     ? plain.substr(0, static_cast<std::size_t>(f.width))
                                     : std::string(static_cast<std::size_t>(f.width) - plain.size(), ' ') + plain);
            ++row;
            ++compared;
        }
        DBFClose(a);
        DBFClose(b);
        DBFClose(c);
        ASSERT_EQ(bytes_of(ours + ".dbf"), bytes_of(theirs + ".dbf"));
        const std::string suiteBytes = bytes_of(suite + ".dbf");
        ASSERT_GT(suiteBytes.size(), suiteCells.size() + 1);
        EXPECT_EQ(suiteBytes.substr(suiteBytes.size() - 1 - suiteCells.size(), suiteCells.size()), suiteCells);
    }
    EXPECT_GT(compared, 700);
}

// Not-a-number and infinities keep the C library's words where the table's
// text came from it, and the suite's words elsewhere.
TEST(ShapeIo, NonFiniteNumbersKeepTheirWords)
{
    TempDir dir;
    const std::string theirs = dir.file("theirs"), ours = dir.file("ours"), suite = dir.file("suite");
    DBFHandle a = DBFCreate(theirs.c_str()), b = DBFCreate(ours.c_str()), c = DBFCreate(suite.c_str());
    ASSERT_TRUE(a && b && c);
    for (DBFHandle h : {a, b, c}) ASSERT_EQ(DBFAddField(h, "V", FTDouble, 10, 2), 0);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> values = {inf, -inf, nan, -nan};
    for (int r = 0; r < 4; ++r) {
        EXPECT_TRUE(DBFWriteDoubleAttribute(a, r, 0, values[static_cast<std::size_t>(r)]));
        EXPECT_EQ(write_number(b, r, 0, values[static_cast<std::size_t>(r)], ZeroSign::Kept), NumberWrite::Written);
        EXPECT_EQ(write_number(c, r, 0, values[static_cast<std::size_t>(r)], ZeroSign::Dropped), NumberWrite::Written);
    }
    DBFClose(a);
    DBFClose(b);
    DBFClose(c);
    EXPECT_EQ(bytes_of(ours + ".dbf"), bytes_of(theirs + ".dbf"));
    const std::string s = bytes_of(suite + ".dbf");
    EXPECT_EQ(s.substr(s.size() - 45, 44), "        INF       -INF        NAN        NAN");
}

}  // namespace
}  // namespace marvik::shapeio
