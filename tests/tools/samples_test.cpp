// The sample files of the README's demonstrations open in the programs'
// own readers (through the probe, which runs the same code).
#include "probe_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::test {

namespace {
const std::string samples = MARVIK_SAMPLES;
}

TEST(Samples, TracklineFilesReadWholeInTrakora)
{
    struct Case {
        const char* file;
        const char* records;
    } cases[] = {{"sample.m77t", "600"}, {"sample.m88t", "800"}, {"corvella/nav_depth.m77t", "180"}};
    for (const Case& c : cases) {
        auto r = run_probe({"trakora-read", samples + "/" + c.file});
        EXPECT_EQ(r.status, 0) << c.file << ": " << r.err;
        EXPECT_EQ(r.value("records"), c.records) << c.file;
    }
}

TEST(Samples, GridTranslatesAndTrackMakesLayers)
{
    TempDir dir;
    auto r = run_probe({"grid-translate", samples + "/sample_grid.asc", "--to", "bil", "--out", dir.file("g.bil")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("rows"), "120");
    EXPECT_EQ(r.value("cols"), "160");
    EXPECT_EQ(std::filesystem::file_size(dir.file("g.bil")), 120u * 160u * 4u);

    std::filesystem::create_directories(dir.file("layers"));
    r = run_probe({"layers", samples + "/sample.m77t", "--out", dir.file("layers"), "--layers", "points,navcov,meta"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.values("file").size(), 3u) << r.out;

    r = run_probe({"convert", samples + "/sample.a93", "--from", "a93", "--to", "m77t", "--out", dir.file("s.m77t")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("records_out"), "3000");
}

}  // namespace marvik::test
