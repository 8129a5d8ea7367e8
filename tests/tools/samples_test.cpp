// The sample files of the README's demonstrations open in the programs'
// own readers (through the probe, which runs the same code).
#include "probe_run.h"

#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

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

// A clone holds no path of the machine a file was made on, and the README's
// demonstrations, which write their logs and backups beside the samples,
// leave `git status` clean.
TEST(Samples, TheTreeCarriesNoMachinesPathAndIgnoresWhatTheDemosWrite)
{
    const std::string source = MARVIK_SOURCE_DIR;
    const CommandResult listed = run_command({"git", "-C", source, "ls-files", "-z"});
    if (listed.status != 0) GTEST_SKIP() << "not a git checkout: " << listed.err;
    std::vector<std::string> tracked;
    std::istringstream names(listed.out);
    for (std::string name; std::getline(names, name, '\0');) tracked.push_back(name);
    ASSERT_FALSE(tracked.empty());

    // Program sources may name such folders (a test of path rules, a
    // temporary folder); data, settings, help and samples may not.
    const auto isCode = [](const std::string& name) {
        for (const char* ext : {".cpp", ".h", ".py", ".sh"})
            if (name.size() > std::strlen(ext) &&
                name.compare(name.size() - std::strlen(ext), std::string::npos, ext) == 0)
                return true;
        return false;
    };
    const char* machinePaths[] = {"/work/", "/home/", "/root/", "/Users/", "/tmp/", "C:\\Users\\"};
    for (const std::string& name : tracked) {
        if (isCode(name)) continue;
        std::ifstream in(source + "/" + name, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* p : machinePaths) EXPECT_EQ(text.find(p), std::string::npos) << name << " holds " << p;
    }

    // Bathyra's and Trakora's change logs and backups of the samples they
    // open, Corvella's merge, Magrelo's and Gravelo's surveys with their logs.
    for (const char* written :
         {"samples/sample.log", "samples/sample_1.m77t", "samples/sample_2.a93", "samples/sample_1.m88t",
          "samples/corvella/merged.m77t", "samples/Mag88t/demoflt.log", "samples/Mgd77/demoflt.m77t"}) {
        EXPECT_EQ(run_command({"git", "-C", source, "check-ignore", "-q", "--no-index", written}).status, 0)
            << written << " is not ignored";
        EXPECT_NE(run_command({"git", "-C", source, "ls-files", "--error-unmatch", written}).status, 0)
            << written << " is tracked";
    }
}

}  // namespace marvik::test
