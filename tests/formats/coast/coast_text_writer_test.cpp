/*
 * Runs coastline records through CoastTextWriter and compares the resulting files byte for byte.
 * Records carry latitude and longitude in micro-degrees and a pen number, and the caller hands
 * over the previous position with the current one. The writer is driven as open, write_coast_rec
 * for the records, then close or discard; an old file under the target name stays until a
 * successful close, so results are read after it. The format goes to the write and close calls,
 * not to open. Later tests cover counting, extra XYZ points, the locale and refused output.
 */
#include "formats/coast/coast_text_writer.h"

#include "foundation/textio.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

namespace marvik {
namespace {

using test::TempDir;

// Position in micro-degrees. Pen 0 starts a new segment and a nonzero pen continues the current
// one; the A00 layout also prints the pen as its last column.
struct Rec {
    std::int32_t lat, lon;
    int pen;
};

// Two segments; the second lies beyond 180 degrees as a 0..360 view has it.
const std::vector<Rec> twoSegments = {
    {41500000, -70250000, 0},
    {41750000, -70000000, 5},
    {-12345678, 200000000, 0},
    {-12000000, 199500000, 30030},
};

std::string write_all(const std::string& path, TdataFormat format, const CoastTextOptions& ex,
                      const std::vector<Rec>& recs, std::int32_t interp = -1, double z = 0.0)
{
    // The caller, not the writer, remembers the previous position. The starting 0, 0 has no effect
    // on these records, because the first one has pen 0 and a segment start is not filled from a
    // previous point.
    CoastTextWriter w(ex, false);
    w.open(path);
    std::int32_t plat = 0, plon = 0;
    for (const Rec& r : recs) {
        w.write_coast_rec(format, r.lat, r.lon, r.pen, plat, plon, interp, z);
        plat = r.lat;
        plon = r.lon;
    }
    // Closing has to come before reading: until then the target name does not hold the new text.
    // The format is needed again here because Ungenerate ends its last segment and then the file
    // with END lines.
    w.close(format);
    std::string text;
    read_file(path, text);
    return text;
}

TEST(CoastTextWriter, EveryTextFormatLaysOutTheSameTwoSegments)
{
    struct Case {
        TdataFormat format;
        std::string delim, separator;
        std::vector<std::string> lines;
    };
    // Longitude 200000000 must come out as 200 - 360 = -160.000000, and 199500000 as -160.500000.
    // The GMT, MATLAB, S-PLUS and Mapgen layouts differ only in the separator line before a
    // segment. Ungenerate numbers its segments and ends them with END, while A00 and XYA write one
    // line per point and no separators.
    const std::vector<Case> cases = {
        {dfA00,
         "",
         "",
         {" -70.250000  41.500000     0", " -70.000000  41.750000     5", "-160.000000 -12.345678     0",
          "-160.500000 -12.000000 30030"}},
        {dfCST_GMTASC,
         "\t",
         ">",
         {">", " -70.250000\t 41.500000", " -70.000000\t 41.750000", ">", "-160.000000\t-12.345678",
          "-160.500000\t-12.000000"}},
        {dfCST_MATLAB,
         "\t",
         "nan nan",
         {"nan nan", " -70.250000\t 41.500000", " -70.000000\t 41.750000", "nan nan", "-160.000000\t-12.345678",
          "-160.500000\t-12.000000"}},
        {dfCST_SPLUS,
         "\t",
         "NA NA",
         {"NA NA", " -70.250000\t 41.500000", " -70.000000\t 41.750000", "NA NA", "-160.000000\t-12.345678",
          "-160.500000\t-12.000000"}},
        {dfCST_MAPGEN,
         "\t",
         "# -b",
         {"# -b", " -70.250000\t 41.500000", " -70.000000\t 41.750000", "# -b", "-160.000000\t-12.345678",
          "-160.500000\t-12.000000"}},
        {dfCST_UNGEN,
         ",",
         "",
         {"1", " -70.250000, 41.500000", " -70.000000, 41.750000", "END", "2", "-160.000000,-12.345678",
          "-160.500000,-12.000000", "END", "END"}},
        {dfXYA,
         "",
         "",
         {" -70.250000  41.500000 0.00", " -70.000000  41.750000 0.00", "-160.000000 -12.345678 0.00",
          "-160.500000 -12.000000 0.00"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        // The layout's own syntax, as the export's format choice takes it.
        EXPECT_EQ(coast_text_layout(c.format).delimiter, c.delim);
        EXPECT_EQ(coast_text_layout(c.format).separator, c.separator);
        CoastTextOptions ex;
        // The options are filled with the same strings that coast_text_layout was just checked
        // against, so the layout table and the writer are tested as a pair.
        ex.exportDelimiter = c.delim;
        ex.exportSeparator = c.separator;
        EXPECT_EQ(write_all(dir.file("out.txt"), c.format, ex, twoSegments), join_crlf(c.lines));
    }
}

TEST(CoastTextWriter, LayoutsNameTheirExtensions)
{
    // dfSHPT_ARC and dfM77T have no text layout and must give an empty extension.
    const std::pair<TdataFormat, std::string> cases[] = {
        {dfA00, ".a00"},        {dfCST_GMTASC, ".dat"}, {dfCST_UNGEN, ".gen"},
        {dfCST_MATLAB, ".dat"}, {dfCST_SPLUS, ".dat"},  {dfCST_MAPGEN, ".dat"},
        {dfXYA, ".xyz"},        {dfSHPT_ARC, ""},       {dfM77T, ""},
    };
    for (const auto& [format, extension] : cases) EXPECT_EQ(coast_text_layout(format).extension, extension);
    // EXPECT_STREQ tells a null pointer from an empty string, so a format without a layout must
    // still return usable, non-null text.
    EXPECT_STREQ(coast_text_layout(dfSHPT_ARC).delimiter, "");
    EXPECT_STREQ(coast_text_layout(dfSHPT_ARC).separator, "");
}

// Polygons of micro-degree vertices, the first not repeated.
using Polygons = std::vector<std::vector<TlatlonPoint>>;

TEST(CoastTextWriter, UngeneratePolygonsCloseEachRingAndEndTheFile)
{
    // The rings are open, and the function itself must repeat the first vertex. The second ring
    // has vertices at 179.999999 and -180.000000, which must be written as they are, without one
    // being moved to the other's side.
    const Polygons two = {
        {{41500000, -70123456}, {41600000, -70000000}, {41400000, -69900000}},
        {{-12000000, 179999999}, {-12500000, 179000000}, {-13000000, -180000000}},
    };
    struct Case {
        const char* what;
        Polygons polygons;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // 2 x (number + 3 vertices + the first again + END) + END = 13 lines.
        {"two triangles",
         two,
         {"1", " -70.123456, 41.500000", " -70.000000, 41.600000", " -69.900000, 41.400000", " -70.123456, 41.500000",
          "END", "2", " 179.999999,-12.000000", " 179.000000,-12.500000", "-180.000000,-13.000000",
          " 179.999999,-12.000000", "END", "END"}},
        {"no polygons", {}, {"END"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        write_ungenerate_polygons(dir.file("p.gen"), c.polygons);
        EXPECT_EQ(dir.read("p.gen"), join_crlf(c.lines)) << c.what;
    }

    // The same lines as the coastline export's Ungenerate layout writes for
    // the same rings, one segment each.
    CoastTextOptions ex;
    ex.exportDelimiter = coast_text_layout(dfCST_UNGEN).delimiter;
    std::vector<Rec> recs;
    for (const auto& ring : two) {
        // Pen 0 on vertex 0 opens a segment per ring, and the repeated first vertex closes it with
        // pen 1. Two triangles thus give 2 x 4 = 8 records.
        for (std::size_t i = 0; i < ring.size(); ++i) recs.push_back({ring[i].lat, ring[i].lon, i == 0 ? 0 : 1});
        recs.push_back({ring.front().lat, ring.front().lon, 1});
    }
    // Written again because the last case of the loop left p.gen holding only the END of an empty
    // list.
    write_ungenerate_polygons(dir.file("p.gen"), two);
    EXPECT_EQ(dir.read("p.gen"), write_all(dir.file("c.gen"), dfCST_UNGEN, ex, recs));
}

TEST(CoastTextWriter, UngeneratePolygonsRefuseAFolderThatTakesNoFile)
{
    TempDir dir;
    // The parent folder does not exist. The call must throw and must not create the folder on the
    // way.
    EXPECT_THROW(write_ungenerate_polygons(dir.file("none/p.gen"), Polygons{{{1, 2}, {3, 4}, {5, 6}}}), MyException);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none")));
}

TEST(CoastTextWriter, CountsSegmentsAndPointsAndNumbersUngenerateSegmentsPerFile)
{
    TempDir dir;
    CoastTextOptions ex;
    ex.exportDelimiter = ",";
    // One writer serves both files, so the counts must restart at open. If they ran on, b.gen
    // would show 2 segments and 4 points and its first line would be 2.
    CoastTextWriter w(ex, false);
    for (const char* name : {"a.gen", "b.gen"}) {
        w.open(dir.file(name));
        w.write_coast_rec(dfCST_UNGEN, 1000000, 1000000, 0, 0, 0, -1, 0.0);
        w.write_coast_rec(dfCST_UNGEN, 2000000, 2000000, 1, 1000000, 1000000, -1, 0.0);
        EXPECT_EQ(w.counts.segments, 1);
        EXPECT_EQ(w.counts.points, 2);
        w.close(dfCST_UNGEN);
    }
    // Each file starts its segments at 1.
    EXPECT_EQ(dir.read("b.gen").substr(0, 3), "1\r\n");
}

TEST(CoastTextWriter, XyzExtraPointsFollowTheDistance)
{
    // 22,498 micro-degrees of latitude are 2499.98 m on the suite's sphere.
    struct Case {
        // Greatest spacing in metres between written points; zero or a negative value adds no
        // points.
        std::int32_t interp;
        int pen;
        std::vector<std::string> lines;
    };
    // At 1000 m the 2499.98 m leg needs three steps of about 833 m. 22498 / 3 is 7499.33, which
    // puts the added points at 7499 and 14998 before the end point itself. At 3000 m the leg is
    // already short enough. Added points repeat the z value of the record.
    const std::vector<Case> cases = {
        {1000, 1, {"   0.000000   0.007499 12.50", "   0.000000   0.014998 12.50", "   0.000000   0.022498 12.50"}},
        {3000, 1, {"   0.000000   0.022498 12.50"}},
        {-1, 1, {"   0.000000   0.022498 12.50"}},
        {0, 1, {"   0.000000   0.022498 12.50"}},
        // A segment start has no previous point to fill from.
        {1000, 0, {"   0.000000   0.022498 12.50"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interp);
        CoastTextWriter w(CoastTextOptions{}, false);
        w.open(dir.file("x.xyz"));
        w.write_coast_rec(dfXYA, 22498, 0, c.pen, 0, 0, c.interp, 12.5);
        // Points count as written lines, so the filled-in ones are included: 3 for the first case,
        // not 1.
        EXPECT_EQ(w.counts.points, static_cast<long>(c.lines.size()));
        w.close(dfXYA);
        EXPECT_EQ(dir.read("x.xyz"), join_crlf(c.lines));
    }
}

TEST(CoastTextWriter, XyzValuesKeepSevenDigitsAndThePointUnderAnyLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE");
    TempDir dir;
    CoastTextWriter w(CoastTextOptions{}, false);
    w.open(dir.file("z.xyz"));
    // -1234.5678 is rounded to two decimals. 123456789 has nine digits before the point, more than
    // the seven kept, so it switches to exponent form with a three-digit exponent.
    w.write_coast_rec(dfXYA, 0, 0, 0, 0, 0, -1, -1234.5678);
    w.write_coast_rec(dfXYA, 0, 0, 0, 0, 0, -1, 123456789.0);
    w.close(dfXYA);
    // The locale belongs to the whole process, so it is put back before the checks and before
    // other tests run.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(dir.read("z.xyz"),
              join_crlf({"   0.000000   0.000000 -1234.57", "   0.000000   0.000000 1.234568E+008"}));
    // Stands last so that the comparison above has already run, with or without the German locale.
    if (!german) GTEST_SKIP() << "no German locale here; the point was checked under the default one";
}

TEST(CoastTextWriter, AFormatWithoutTextLayoutIsRefused)
{
    TempDir dir;
    CoastTextWriter w(CoastTextOptions{}, false);
    // Opening succeeds because open is not told the format; the refusal comes with the first
    // record.
    w.open(dir.file("x.dat"));
    try {
        w.write_coast_rec(dfSHPT_ARC, 0, 0, 0, 0, 0, -1, 0.0);
        FAIL() << "no exception";
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "ERROR, Output File Format Type Unknown");
    }
}

TEST(CoastTextWriter, TheNameKeepsItsOldFileUntilTheNewOneIsComplete)
{
    TempDir dir;
    const std::string path = dir.write("coast.dat", "old coastline\r\n");
    CoastTextWriter w(CoastTextOptions{dfNONE, -1, "\t", ">"}, false);
    w.open(path);
    w.write_coast_rec(dfCST_GMTASC, 0, 0, 0, 0, 0, -1, 0.0);
    // Reading the old text while the writer is open shows that new records go somewhere other than
    // the target name.
    EXPECT_EQ(dir.read("coast.dat"), "old coastline\r\n");
    w.discard();
    EXPECT_EQ(dir.read("coast.dat"), "old coastline\r\n");
    // The folder may hold one entry, coast.dat itself. The same writer must then be able to open
    // the path again after the discard.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";

    w.open(path);
    w.write_coast_rec(dfCST_GMTASC, 0, 0, 0, 0, 0, -1, 0.0);
    w.close(dfCST_GMTASC);
    EXPECT_EQ(dir.read("coast.dat"), join_crlf({">", "   0.000000\t  0.000000"}));
}

TEST(CoastTextWriter, AFullDiskFailsTheCloseAndKeepsTheOldFile)
{
    TempDir dir;
    test::SmallDisk disk(dir.path() / "disk", 64 * 1024);
    REQUIRE_DISK(disk);
    const std::string path = (disk.path() / "coast.xyz").string();
    write_file_replacing(path, "old\r\n");
    // The old file is written before the free space is cut to 4096 bytes. The 20000 lines of 29
    // bytes come to about 580 kB, more than the whole 64 KiB disk.
    ASSERT_TRUE(disk.leave_free(4096));
    CoastTextWriter w(CoastTextOptions{}, false);
    bool failed = false;
    // Open, writes and close share one try block, since buffering decides which call first meets
    // the full disk.
    try {
        w.open(path);
        for (int i = 0; i < 20000; ++i) w.write_coast_rec(dfXYA, i, i, 1, 0, 0, -1, 0.0);
        w.close(dfXYA);
    } catch (const MyException& e) {
        failed = true;
        EXPECT_NE(std::string(e.what()).find("No space left"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(failed);
    std::string text;
    read_file(path, text);
    EXPECT_EQ(text, "old\r\n");
}

TEST(CoastTextWriter, AReadOnlyFolderIsRefusedAtOpenWithTheReason)
{
    TempDir dir;
    test::SmallDisk disk(dir.path() / "disk", 64 * 1024);
    REQUIRE_DISK(disk);
    ASSERT_TRUE(disk.make_read_only());
    CoastTextWriter w(CoastTextOptions{}, false);
    try {
        // The refusal must come from open, before records are produced, carry the system's reason
        // and leave the writer not open.
        w.open((disk.path() / "coast.a00").string());
        FAIL() << "no exception";
    } catch (const MyException& e) {
        EXPECT_NE(std::string(e.what()).find("Read-only file system"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(w.is_open());
}

}  // namespace
}  // namespace marvik
