#include "probe_run.h"

#include "support/dead_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> hidden_names(const TempDir& dir, const std::string& folder)
{
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.file(folder)))
        if (e.path().filename().string().rfind(".", 0) == 0) out.insert(e.path().filename().string());
    return out;
}

// What a killed conversion or export left beside its outputs goes with the
// next run that writes them, when the process that left it runs no more;
// what a running one is writing stays.
TEST(ProbeLeftovers, TheNextRunRemovesWhatAKilledRunLeftForItsOutputs)
{
    const std::string dead = std::to_string(ended_process_id()), live = std::to_string(::getpid());
    struct Case {
        std::string what;
        std::vector<std::string> args;  // "@" stands for the case's folder
        std::vector<std::string> stale;
    } cases[] = {
        {"Convira to HYD93",
         {"convert", "@in.a93", "--from", "a93", "--to", "a93", "--out", "@out/s.a93"},
         {".s.a93.saving-" + dead + "-Ab12Cd", ".s.a93.saving-" + dead + "-Ab12Cd.old"}},
        {"Convira to a shapefile",
         {"convert", "@in.a93", "--from", "a93", "--to", "shp", "--out", "@out/s.shp"},
         {".s.saving-" + dead + "-Ab12Cd", ".s.saving-" + dead + "-Ab12Cd.shp", ".s.saving-" + dead + "-Ab12Cd.dbf"}},
        {"Litora to a shapefile",
         {"coast-export", "--view", "50000000,40000000,-95000000,-65000000", "--format", "shp", "--out", "@out/c.shp",
          "--gshhs", std::string(MARVIK_SHIPPED_COASTLINES)},
         {".c_shore.saving-" + dead + "-Ab12Cd.shp", ".c_pol.saving-" + dead + "-Ab12Cd.dbf"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("in.a93", "SURV01   45250000-120500000 123450711\r\nSURV01   45260000-120510000 123460711\r\n");
        fs::create_directories(dir.file("out"));
        const std::string running = ".s.a93.saving-" + live + "-Ab12Cd";
        for (const std::string& n : c.stale) dir.write("out/" + n, "part of an output");
        dir.write("out/" + running, "part of an output");
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a.rfind("@", 0) == 0) a = dir.file(a.substr(1));
        const ProbeResult r = run_probe(args);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(hidden_names(dir, "out"), std::set<std::string>{running}) << c.what;
    }
}

}  // namespace
}  // namespace marvik::test
