/*
 * Checks the file hooks that shapelib is given for writing shapefiles. The same points are written
 * once through the default hooks and once through the buffered ones, and the resulting files must
 * be identical. The other tests use a small mounted disk to make writing or creating fail, then
 * read the reason from take_failure, since shapelib's own results do not carry it.
 */
#include "formats/shape_io.h"

#include "support/small_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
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
    // In a helper this ends only the helper, and the calling test goes on.
    ASSERT_TRUE(shp && dbf);
    DBFAddField(dbf, "Survey_Id", FTString, 8, 0);
    DBFAddField(dbf, "Depth", FTDouble, 10, 2);
    auto add = [&](SHPHandle s, DBFHandle d, int i) {
        // In a shapefile a measure below -1e38 means no data. The small steps give every point its
        // own position, so a misplaced record would show.
        double x = -120.0 + i * 1e-4, y = 45.0 - i * 1e-4, z = i * 0.5, m = -1e39;
        SHPObject* o = SHPCreateObject(SHPT_POINTZ, -1, 0, nullptr, nullptr, 1, &x, &y, &z, &m);
        // Shape number -1 appends. The table has no such call, so its row is given as `i`, which
        // keeps shape and row in step.
        SHPWriteObject(s, -1, o);
        SHPDestroyObject(o);
        DBFWriteStringAttribute(d, i, 0, ("S" + std::to_string(i % 1000)).c_str());
        DBFWriteDoubleAttribute(d, i, 1, z);
    };
    for (int i = 0; i < n; ++i) add(shp, dbf, i);
    SHPClose(shp);
    DBFClose(dbf);
    // Closing first puts everything on disk, so the second round starts from finished files and
    // must also rewrite their headers.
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
        // The index takes 8 bytes a record, about 486 KB here, so it stays below 1 MiB and is left
        // out of the size check.
        if (std::string(ext) != ".shx") EXPECT_GT(a.size(), 1u << 20) << ext << ": more than one window";
        // Compared as a plain truth value, so that a mismatch does not print megabytes of binary
        // data.
        EXPECT_TRUE(a == b) << ext << " differs";
    }
    SHPHandle shp = SHPOpenLL(dir.file("window.shp").c_str(), "rb", buffered_hooks());
    ASSERT_TRUE(shp);
    int count = 0;
    SHPGetInfo(shp, &count, nullptr, nullptr, nullptr);
    EXPECT_EQ(count, 60777);
    // The last record of the 777 added after reopening, counted from 0.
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
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    // Discards any failure left from earlier, so that the text read below belongs to this test.
    take_failure();
    // At 44 bytes a point the shapes alone need about 1.7 MB, far more than the 256 KB disk.
    write_points((disk.path() / "big").string(), buffered_hooks(), 40000, 0);
    std::string f = take_failure();
    EXPECT_NE(f.find("big"), std::string::npos) << f;
    EXPECT_NE(f.find("No space left on device"), std::string::npos) << f;
}

TEST(ShapeIo, AFileThatCannotBeCreatedIsReported)
{
    TempDir dir;
    marvik::test::SmallDisk disk(dir.path() / "disk", 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    ASSERT_TRUE(disk.make_read_only());
    take_failure();
    EXPECT_EQ(SHPCreateLL((disk.path() / "coast").string().c_str(), SHPT_ARC, buffered_hooks()), nullptr);
    const std::string f = take_failure();
    // The name was passed without an extension, so the report must name the file that was actually
    // being created.
    EXPECT_NE(f.find("coast.shp"), std::string::npos) << f;
    EXPECT_NE(f.find("Read-only file system"), std::string::npos) << f;
}

}  // namespace marvik::shapeio
