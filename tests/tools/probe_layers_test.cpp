/*
 * Runs the probe's `layers` command on small tab-separated survey files and checks its exit
 * status, the values it prints, its error text and the files it leaves on disk. The input lines
 * come from one helper, and every test works in a temporary folder of its own, so no state passes
 * between them. Where a test needs a known layer name, the input sits in a folder called KEY,
 * because the folder and not the file names the layers. Shapelib reads the layers back only where
 * survey contents matter, in the test with a survey that returns.
 */
#include "probe_run.h"

#include "support/dead_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>

namespace marvik::test {
namespace {

std::string m77t(const std::string& id, const std::string& lat, const std::string& lon, const std::string& depth)
{
    // Counting from 0, latitude is field 4, longitude field 5 and depth field 9; the four tabs
    // before the depth leave fields 6 to 8 empty.
    std::string s = id + "\t0\t20200101\t1200\t" + lat + "\t" + lon + "\t\t\t\t" + depth;
    for (int i = 10; i < 26; ++i) s += "\t";
    return s + "\r\n";
}

TEST(ProbeLayers, KeyFileIntoPointAndCoverageLayers)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "KEY" / "out");
    // One s2 point has an empty depth and still counts: the run must report 4 points, not 3.
    const std::string in = dir.write("KEY/key.m77t", m77t("s1", "1", "2", "100") + m77t("s1", "1", "2.01", "110") +
                                                         m77t("s2", "3", "4", "") + m77t("s2", "3", "4.01", "90"));
    auto r = run_probe(
        {"layers", in, "--out", dir.file("KEY/out"), "--params", "5", "--layers", "points,navcov,meta", "--meta", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("surveys"), "2");
    EXPECT_EQ(r.value("mode"), "1");
    EXPECT_EQ(r.value("key"), "KEY");
    EXPECT_EQ(r.value("points"), "4");
    EXPECT_EQ(r.value("segments"), "2");
    // The order is part of the check: navigation coverage comes first, although the option names
    // points first.
    EXPECT_EQ(r.values("file"),
              (std::vector<std::string>{dir.file("KEY/out/KEY_navcov.shp"), dir.file("KEY/out/KEY.shp"),
                                        dir.file("KEY/out/KEY_metadata.dbf")}));
    // The four numbers are the extent in millionths of a degree: latitudes 3 and 1, then
    // longitudes 2 and 4.01.
    EXPECT_EQ(r.value("litora"), "\"" + dir.file("KEY/out") + "/\" KEY_coast 3000000 1000000 2000000 4010000 False 2");
    EXPECT_NE(r.value("message").find("Shape File(s) Successfully Created for Search Key/Folder KEY"),
              std::string::npos);
}

// The files a killed run left while it built a layer go with the next run
// that writes that layer; those of a run still going stay.
TEST(ProbeLayers, ARunRemovesTheTemporariesAKilledRunLeftForItsLayers)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "KEY" / "out");
    const std::string in = dir.write("KEY/key.m77t", m77t("s1", "1", "2", "100") + m77t("s1", "1", "2.01", "110"));
    // The test's own process is sure to be running while the probe works, so its id stands for a
    // run still going.
    const std::string dead = std::to_string(ended_process_id()), live = std::to_string(::getpid());
    const std::string stale[] = {".KEY.saving-" + dead + "-Ab12Cd", ".KEY.saving-" + dead + "-Ab12Cd.dbf",
                                 ".KEY_navcov.saving-" + dead + "-Ab12Cd.shp", ".~KEY~" + dead + "_0.shx",
                                 ".~KEY_metadata~" + dead + "_2.dbf"};
    // These follow the same two name patterns as the stale files and get the same contents, so
    // only the process id can tell them apart.
    const std::string kept[] = {".KEY.saving-" + live + "-Ab12Cd.dbf", ".~KEY~" + live + "_0.dbf"};
    for (const std::string& n : stale) dir.write("KEY/out/" + n, "part of a layer");
    for (const std::string& n : kept) dir.write("KEY/out/" + n, "part of a layer");
    // All three layers are asked for because the stale names belong to all three, and a run clears
    // only what it writes.
    auto r = run_probe({"layers", in, "--out", dir.file("KEY/out"), "--params", "5", "--layers", "points,navcov,meta"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& n : stale) EXPECT_FALSE(std::filesystem::exists(dir.file("KEY/out/" + n))) << n;
    for (const std::string& n : kept) EXPECT_TRUE(std::filesystem::exists(dir.file("KEY/out/" + n))) << n;
}

// A survey that comes back later in the file keeps all its points in its
// own layer, and the run reports only the points it kept.
TEST(ProbeLayers, MultipleLayersKeepASurveySeenTwice)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "KEY" / "out");
    // Survey A has depths 1, 2, 3 and, after B's 4 and 5, also 6 and 7.
    const std::string in = dir.write("KEY/key.m77t", m77t("A", "1", "2", "1") + m77t("A", "1", "2.01", "2") +
                                                         m77t("A", "1", "2.02", "3") + m77t("B", "3", "4", "4") +
                                                         m77t("B", "3", "4.01", "5") + m77t("A", "1", "2.03", "6") +
                                                         m77t("A", "1", "2.04", "7"));
    auto r = run_probe(
        {"layers", in, "--out", dir.file("KEY/out"), "--params", "5", "--type", "multiple", "--layers", "points"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("points"), "7");
    EXPECT_EQ(r.values("file"), (std::vector<std::string>{dir.file("KEY/out/A.shp"), dir.file("KEY/out/B.shp")}));
    for (const auto& [name, count] : {std::pair{"A", 5}, std::pair{"B", 2}}) {
        DBFHandle dbf = DBFOpen(dir.file("KEY/out/" + std::string(name) + ".dbf").c_str(), "rb");
        ASSERT_NE(dbf, nullptr) << name;
        // This stops the test on a wrong count, so the loop below can't read past the last record.
        ASSERT_EQ(DBFGetRecordCount(dbf), count) << name;
        // For A, record 3 is the first after the gap: 3 + 3 = 6, stored as "-6.00". For B, record
        // 0 gives 4.
        for (int i = 0; i < count; ++i) {
            // Depths 1..7 in file order, negative down.
            const int want = std::string(name) == "B" ? 4 + i : (i < 3 ? 1 + i : 3 + i);
            EXPECT_STREQ(DBFReadStringAttribute(dbf, i, 3), (std::to_string(-want) + ".00").c_str()) << name << i;
        }
        DBFClose(dbf);
        SHPHandle shp = SHPOpen(dir.file("KEY/out/" + std::string(name) + ".shp").c_str(), "rb");
        ASSERT_NE(shp, nullptr) << name;
        int n = 0;
        SHPGetInfo(shp, &n, nullptr, nullptr, nullptr);
        // A shapefile pairs shapes and table records by position, so both counts must agree.
        EXPECT_EQ(n, count) << name;
        SHPClose(shp);
    }
}

TEST(ProbeLayers, RefusedInput)
{
    TempDir dir;
    const std::string txt = dir.write("notes.txt", "x");
    auto r = run_probe({"layers", txt});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("notes.txt is not a MARVIK Data File"), std::string::npos) << r.err;

    const std::string bad = dir.write("b.m77t", m77t("s1", "1", "2", "100") + m77t("s1", "north", "2", "100"));
    r = run_probe({"layers", bad, "--out", dir.file(""), "--params", "5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("'north' is not a valid floating point value (b.m77t, line 2)"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.shp")));

    r = run_probe({"layers", bad, "--frobnicate"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("unknown option --frobnicate"), std::string::npos);
}

}  // namespace
}  // namespace marvik::test
