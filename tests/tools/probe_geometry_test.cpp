/*
 * Runs the marvik-probe commands for Carter depth correction, units, distances, point-in-polygon,
 * line thinning and carto codes, and checks their printed lines, exit status and error text
 * exactly. Commands that take many queries read them from the text passed to run_probe and answer
 * line by line. The make-carter-tables tool is started through the shell instead, and the tables
 * it writes are judged by file size and by feeding them back to the carter command. Tests share no
 * files: those that need some build them in their own temporary folder.
 */
#include "probe_run.h"

#include "formats/carter/carter_source.h"
#include "support/carter_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace marvik::test {
namespace {

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper, not
// the test that called it.
void write_tables(const TempDir& dir)
{
    CarterText t;
    // Entry i, from 0, is the corrected depth at 100 * (i + 1) m, so this table ends at 300 m.
    t.areas[2] = {110, 230, 360};
    // The key counts whole degrees: 10 + 90 = 100 for the latitude, -21 + 360 = 339 for the
    // longitude.
    t.zones[{100, 339}] = 2;  // latitude 10..11, longitude -21..-20
    std::string error;
    ASSERT_TRUE(t.write_tables(dir.path().string(), error)) << error;
}

TEST(ProbeCarter, AnswersOneLinePerDepth)
{
    TempDir dir;
    write_tables(dir);
    // One line ends in CR LF and the others in LF, and both must be read alike. A depth that
    // cannot be corrected gets an answer starting with 0 but leaves the exit status at 0.
    auto r = run_probe({"carter", dir.path().string()}, {},
                       "10.5 -20.5 300\r\n10.5 -20.5 250\n10.5 -20.5 150\n10.5 -20.5 400\n95 0 300\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // 300 m is the third entry, 360; 250 m lies halfway between 230 and 360, giving 295. Below 200
    // m the depth comes back unchanged and still counts as answered.
    EXPECT_EQ(r.out, "1 360.0\n"
                     "1 295.0\n"
                     "1 150.0 Note: Uncorrected depth less than 200. No correction applied.\n"
                     "0 400.0 Carters Correct Fail:uncorrected depth greater than table max:400.0\n"
                     "0 300.0 Carters Correct Fail:Latitude out of (-90 to +90) Bounds:95.000000\n");

    r = run_probe({"carter", dir.file("missing")}, {}, "10 10 300\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error, Unable to open Carters Tables Files!"), std::string::npos) << r.err;
    // A line with fewer than three numbers fails the whole run, unlike a depth outside the table.
    EXPECT_EQ(run_probe({"carter", dir.path().string()}, {}, "10 10\n").status, 1);
}

// A folder where a table should be opens for reading on this system but can
// never be read: it is refused as a table that cannot be opened, not taken
// for tables whose every depth fails.
TEST(ProbeCarter, AFolderInATablesPlaceIsRefused)
{
    TempDir dir;
    write_tables(dir);
    // Only the area file is replaced, so the message has to name that one.
    std::filesystem::remove(dir.file("cartarea.bin"));
    std::filesystem::create_directory(dir.file("cartarea.bin"));
    const auto r = run_probe({"carter", dir.path().string()}, {}, "10.5 -20.5 300\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(r.out.empty()) << r.out;
    // The message is matched in two pieces because the temporary path between them differs from
    // run to run.
    EXPECT_NE(r.err.find("Error, Unable to open Carters Tables Files!\r\nCannot open file \""), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("cartarea.bin\". Is a directory\r\nDepths cannot be corrected."), std::string::npos) << r.err;
}

TEST(ProbeUnitsAndDistances, PrintOneValue)
{
    EXPECT_EQ(run_probe({"units", "100", "m", "ft"}).out, "value=328\n");
    EXPECT_EQ(run_probe({"units", "1", "fm", "ft"}).value("value"), "6");
    auto r = run_probe({"units", "100", "m", "mgal"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NEAR(std::stod(run_probe({"gcdist", "10", "20", "11", "20"}).value("metres")), 111120.0, 0.01);
    // One degree is 60 * 1852 = 111120 m, so half the globe is 180 * 111120 = 20001600 m.
    EXPECT_NEAR(std::stod(run_probe({"gcdist", "0", "0", "0", "180"}).value("metres")), 20001600.0, 0.01);
    // With --dateline the two longitudes are 1 degree apart across the 180th meridian; without it
    // the plain difference of 359 degrees counts, 359 * 111120 = 39892080 m.
    EXPECT_EQ(run_probe({"flatdist", "--dateline", "0", "179.5", "0", "-179.5"}).value("metres"), "111120.000");
    EXPECT_EQ(run_probe({"flatdist", "0", "179.5", "0", "-179.5"}).value("metres"), "39892080.000");
    EXPECT_EQ(run_probe({"flatdist", "0", "1", "2"}).status, 1);
}

TEST(ProbeInpoly, AnswersOnePerPoint)
{
    TempDir dir;
    // The diamond whose centre lies on the latitude of two vertices.
    const std::string poly = dir.write("diamond", "0 5000000\r\n5000000 10000000\r\n10000000 5000000\r\n5000000 0\r\n");
    // The second point shares its latitude with two vertices but lies beyond them, so a crossing
    // counted wrongly at a vertex would show. The last is one unit outside the lowest corner.
    auto r = run_probe({"inpoly", poly}, {}, "5000000 5000000\n5000000 11000000\n1000000 5000000\n-1 5000000\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\n0\n1\n0\n");
    // This polygon runs past 180 degrees: -175000000 has to match as 185000000, while -165000000
    // becomes 195000000 and falls outside.
    const std::string dl = dir.write("dl", "0 170000000\n0 190000000\n10000000 190000000\n10000000 170000000\n");
    EXPECT_EQ(run_probe({"inpoly", dl}, {}, "5000000 -175000000\n5000000 175000000\n5000000 -165000000\n").out,
              "1\n1\n0\n");
}

TEST(ProbeThin, PrintsTheEmittedPoints)
{
    // Each output line starts with the point's input number, from 1. Points 2 and 3 lie on a
    // straight run and are dropped; point 4 is kept as the corner.
    auto r = run_probe({"thin", "0.2", "100"}, {}, "0 0\n1 0\n2 0\n3 0\n3 1\n3 2.5\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 0 0\n4 3 0\n");
    // On a straight line the second argument forces a point: point 7 is 6 from the start, over
    // 5.5, so point 6 before it is emitted.
    EXPECT_EQ(run_probe({"thin", "0.2", "5.5"}, {}, "0 0\n1 0\n2 0\n3 0\n4 0\n5 0\n6 0\n7 0\n").out, "1 0 0\n6 5 0\n");
}

TEST(ProbeCarto, OneLinePerCode)
{
    TempDir dir;
    dir.write("tarnel.ccd", "711 Sounding\r\n512 Pipeline (Line Feature)\r\n");
    // The type comes from the parentheses at the end of the description, and without them it is
    // Point Feature. Cutting them off leaves the space after "Pipeline".
    auto r = run_probe({"carto", dir.path().string(), "711", "512", "999"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "code=711 type=Point Feature desc=Sounding\n"
                     "code=512 type=Line Feature desc=Pipeline \n"
                     "code=999 type=Unknown desc=Unknown Hydrographic Feature\n");
    TempDir empty;
    r = run_probe({"carto", empty.path().string(), "711", "512"});
    EXPECT_EQ(r.out, "code=711 type=Feature desc=Carto-Code File Error\n"
                     "code=512 type=Feature desc=Carto-Code File Error\n");
    EXPECT_NE(r.err.find("Error, Cannot Open carto-code file tarnel.ccd"), std::string::npos);
}

TEST(MakeCarterTables, WritesBothFilesOrRefuses)
{
    TempDir dir;
    const std::string tool = std::string(MARVIK_BIN_DIR) + "/make-carter-tables";
    CarterText t;
    t.areas[1] = {100, 300};
    const std::string in = dir.write("carter.d", t.text());
    const std::string out = dir.file("tables/sub");
    ASSERT_EQ(std::system(("'" + tool + "' '" + in + "' '" + out + "'").c_str()), 0);
    // The sizes count 4-byte values: 541 * 4 = 2164 bytes here and 256 * 4 = 1024 for the data
    // file.
    EXPECT_EQ(std::filesystem::file_size(out + "/cartarea.bin"), (181 + 180 * 2) * 4u);
    EXPECT_EQ(std::filesystem::file_size(out + "/cartdata.bin"), (86 + 1 * 2 + 84 * 2) * 4u);
    auto r = run_probe({"carter", out}, {}, "0 0 200\n");
    EXPECT_EQ(r.out, "1 300.0\n");

    const std::string bad = dir.write("bad.d", "# nothing\n3\n0\n100\n");
    const std::string out2 = dir.file("tables2");
    EXPECT_NE(std::system(("'" + tool + "' '" + bad + "' '" + out2 + "' 2>/dev/null").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(out2 + "/cartarea.bin"));
}

// The two files are one table: when one of them cannot take its place (here
// a folder stands under the data file's name), neither is replaced, so the
// old pair stays a pair and never becomes a new area file beside an old data
// file.
TEST(MakeCarterTables, ReplacesBothFilesOrNeither)
{
    TempDir dir;
    const std::string tool = std::string(MARVIK_BIN_DIR) + "/make-carter-tables";
    CarterText t;
    t.areas[1] = {100, 300};
    const std::string in = dir.write("carter.d", t.text());
    const std::string out = dir.file("tables");
    dir.write("tables/cartarea.bin", "the old area file");
    // The file inside keeps the folder from being empty, and its text shows later that the folder
    // was left alone.
    dir.write("tables/cartdata.bin/keep", "a folder in the data file's place");
    EXPECT_NE(std::system(("'" + tool + "' '" + in + "' '" + out + "' 2>/dev/null").c_str()), 0);
    EXPECT_TRUE(dir.read("tables/cartarea.bin") == "the old area file");
    EXPECT_EQ(dir.read("tables/cartdata.bin/keep"), "a folder in the data file's place");
    std::size_t names = 0;
    // The iterator does not descend, so the two table names count and "keep" does not.
    for (const auto& e : std::filesystem::directory_iterator(out)) names += e.path().filename().string().size() > 0;
    EXPECT_EQ(names, 2u);  // no temporary left behind
}

// The tables the build writes from the published text, when it could: every
// zone has a table reaching 500 m (the shallowest area's ends at 600 m), with
// corrections of a few percent.
TEST(MakeCarterTables, PublishedTablesCorrectEveryZone)
{
    const std::string bin = MARVIK_BIN_DIR;
    if (!std::filesystem::exists(bin + "/cartarea.bin") || !std::filesystem::exists(bin + "/cartdata.bin"))
        GTEST_SKIP() << "no Carter's tables in " << bin << " (gmt-common not installed)";
    std::string input;
    int n = 0;
    // Both ends are included, giving 37 latitudes by 73 longitudes, 2701 points, so the poles and
    // both sides of the date line are asked too.
    for (int lat = -90; lat <= 90; lat += 5)
        for (int lon = -180; lon <= 180; lon += 5, ++n)
            input += std::to_string(lat) + " " + std::to_string(lon) + " 500\n";
    auto r = run_probe({"carter", bin}, {}, input);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int answered = 0;
    while (std::getline(lines, line)) {
        ++answered;
        ASSERT_EQ(line.substr(0, 2), "1 ") << line;
        const double corr = std::stod(line.substr(2));
        EXPECT_GT(corr, 470.0) << line;
        EXPECT_LT(corr, 530.0) << line;
    }
    // Without this count, output that stopped early would pass the checks in the loop.
    EXPECT_EQ(answered, n);
}

}  // namespace
}  // namespace marvik::test
