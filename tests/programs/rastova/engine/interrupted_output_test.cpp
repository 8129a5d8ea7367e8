// A translation killed while its .bil and .hdr take their names: the next
// read or write of the output by the suite finds the old grid whole (or the
// new one), never a new .bil beside the old .hdr, and no old file lost.
#include "programs/rastova/engine/grid_translate.h"

#include "foundation/file_test_seam.h"
#include "foundation/staged_files.h"
#include "foundation/textio.h"
#include "programs/rastova/engine/headless.h"
#include "programs/rastova/grid_files.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace marvik::rastova {
namespace {

namespace fs = std::filesystem;
using marvik::test::run_command;
using marvik::test::TempDir;
using namespace marvik::rastova::test;

std::string asc_grid(int cols, int rows, int first)
{
    std::string text = asc_corner_header(cols, rows, "-10", "20", "0.5", -9999);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) text += std::to_string(first + r * cols + c) + (c + 1 < cols ? " " : "\r\n");
    }
    return text;
}

GridOutOptions bil()
{
    GridOutOptions o;
    o.gridOutFormat = dfBILBINARYGRID;
    o.gridOutByteOrder = boLITTLEENDIAN;
    return o;
}

class StopAtOnce final : public Progress {
public:
    bool step(double) override { return false; }
};

// Translates `input` to `output` as a binary grid; `progress` may cancel.
void translate_to_bil(const std::string& input, const std::string& output, Progress& progress)
{
    TranslateJob job = prepare_headless(HeadlessRequest{input, std::nullopt, "", bil(), output});
    std::string step;
    translate_grid(job, progress, step);
}

// The size and checksum lines gdalinfo gives for a grid: what GDAL reads
// from the .bil with its .hdr.
std::string gdal_view(const std::string& bilPath)
{
    const auto r = run_command({"gdalinfo", "-checksum", bilPath});
    std::string out;
    for (const std::string& line : split_lines(r.out))
        if (line.starts_with("Size is") || line.find("Checksum=") != std::string::npos) out += line + "\n";
    return out;
}

TEST(InterruptedOutput, AKillBetweenTheRenamesOfABinaryGridLeavesNoMixedSetForTheNextRun)
{
    struct Case {
        int killAt;  // the member about to take its name when the run dies; 2: after both, before the end
        bool nextWrites;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE("kill at " + std::to_string(c.killAt) + (c.nextWrites ? ", next run writes" : ", next run reads"));
        TempDir dir;
        const std::string oldGrid = dir.write("old.asc", asc_grid(3, 2, 1));
        const std::string newGrid = dir.write("new.asc", asc_grid(5, 4, 100));
        fs::create_directories(dir.file("was"));
        fs::create_directories(dir.file("new"));
        fs::create_directories(dir.file("out"));
        NoProgress progress;
        translate_to_bil(oldGrid, dir.file("was/g.bil"), progress);
        translate_to_bil(newGrid, dir.file("new/g.bil"), progress);
        translate_to_bil(oldGrid, dir.file("out/g.bil"), progress);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int calls = 0;
            file_test_seam::set_commit_fault([&calls, &c](const std::string&) {
                if (calls++ == c.killAt) ::_exit(9);
                return 0;
            });
            NoProgress p;
            try {
                translate_to_bil(newGrid, dir.file("out/g.bil"), p);
            } catch (...) {}
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "the run was not killed where asked";

        if (c.nextWrites) {
            // A run that is cancelled before it puts anything in place.
            StopAtOnce stop;
            translate_to_bil(newGrid, dir.file("out/g.bil"), stop);
        } else {
            // Rastova opening the output as its input.
            prepare_headless(HeadlessRequest{dir.file("out/g.bil"), std::nullopt, "", bil(), dir.file("x.asc")});
        }

        const std::string bilBytes = dir.read("out/g.bil"), hdrBytes = dir.read("out/g.hdr");
        const bool old = bilBytes == dir.read("was/g.bil") && hdrBytes == dir.read("was/g.hdr");
        const bool fresh = bilBytes == dir.read("new/g.bil") && hdrBytes == dir.read("new/g.hdr");
        EXPECT_TRUE(old || fresh) << "a mixed set: .bil of the " << (bilBytes == dir.read("new/g.bil") ? "new" : "old")
                                  << " grid, .hdr of the " << (hdrBytes == dir.read("new/g.hdr") ? "new" : "old");
        const std::string gdal = gdal_view(dir.file("out/g.bil"));
        EXPECT_TRUE(gdal == gdal_view(dir.file("was/g.bil")) || gdal == gdal_view(dir.file("new/g.bil"))) << gdal;
        // Nothing of the killed run is left.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.file("out"))) names.insert(e.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"g.bil", "g.hdr"}));
    }
}

}  // namespace
}  // namespace marvik::rastova
