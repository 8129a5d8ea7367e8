#include "probe_run.h"

#include "bathyra_lines.h"
#include "programs/trakora/track_files.h"
#include "support/coast_files.h"
#include "support/dead_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <shapefil.h>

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

// What dead runs left in a folder (a killed save's full-size temporary and
// its old file's second name, the members of a set that never took their
// names, a set's reserved base, the names shapefile layers used to have, a
// writable test's folder) goes with the next run of the suite that reads a
// file in that folder, whatever it reads: Bathyra's and Trakora's data, a
// grid's header, a shapefile as coastline or as data, Convira's and
// Formelle's inputs. What a running process is writing, and hidden files of
// the user's, stay.
TEST(ProbeLeftovers, TheNextRunThatReadsInTheFolderRemovesWhatDeadRunsLeftThere)
{
    const std::string dead = std::to_string(ended_process_id()), live = std::to_string(::getpid());
    const std::vector<std::string> stale = {
        ".d.a93.saving-" + dead + "-Ab12Cd",
        ".d.a93.saving-" + dead + "-Ab12Cd.old",
        ".t.m77t.saving-" + dead + "-Cd34Ef",
        ".c_shore.saving-" + dead + "-Gh56Ij",
        ".c_shore.saving-" + dead + "-Gh56Ij.dbf",
        ".c_shore.saving-" + dead + "-Gh56Ij.shp",
        ".~layer~" + dead + "_3.shp",
    };
    const std::set<std::string> kept = {".d.a93.saving-" + live + "-Kl78Mn", ".notes", ".g.asc.saving-x"};
    struct Run {
        const char* what;
        std::vector<std::string> args;  // "@" stands for the folder
    } runs[] = {
        {"Bathyra's read", {"read", "@d.a93", "--format", "a93"}},
        {"Trakora's read", {"trakora-read", "@t.m77t"}},
        {"a grid's header", {"grid-header", "@g.asc"}},
        {"a coastline shapefile",
         {"coast-export", "--view", "10000000,0,0,10000000", "--format", "gmt", "--out", "@../elsewhere/c.gmt", "--shp",
          "@c.shp"}},
        {"Bathyra's shapefile data", {"plot", "@c.shp", "--format", "SHP", "--param", "ID"}},
        {"Convira's input", {"convert", "@d.a93", "--from", "a93", "--to", "m77t", "--out", "@../elsewhere/d.m77t"}},
        {"Formelle's input", {"layers", "@t.m77t", "--out", "@../elsewhere"}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        TempDir dir;
        fs::create_directories(dir.file("data"));
        fs::create_directories(dir.file("elsewhere"));
        dir.write("data/d.a93", a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45100000, -69000000, 1240));
        dir.write("data/t.m77t",
                  m77t_title() + m77t_point("S1", "45.1", "-70.1", "100") + m77t_point("S1", "45.2", "-70.2", "110"));
        dir.write("data/g.asc",
                  "ncols 2\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nNODATA_value -9999\r\n"
                  "1 2\r\n3 4\r\n");
        ShapeFixture lines;
        lines.shapes = {{{{1, 1}, {2, 2}}}};
        lines.ids = {1};
        lines.names = {"a"};
        write_shapefile(dir.file("data/c"), SHPT_ARC, lines);
        for (const std::string& n : stale) dir.write("data/" + n, std::string(4096, 'x'));
        fs::create_directories(dir.file("data/" + std::string(".marvik-ng.writable-") + dead + "-1"));
        for (const std::string& n : kept) dir.write("data/" + n, "x");
        std::vector<std::string> args = run.args;
        for (std::string& a : args)
            if (a.rfind("@", 0) == 0) a = dir.file("data/" + a.substr(1));
        const ProbeResult r = run_probe(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(hidden_names(dir, "data"), kept);
    }
}

// A save killed before its corrected file took its name leaves the whole
// file under a hidden temporary name: reopening the data file removes it
// and finds the file as it was.
TEST(ProbeLeftovers, ReopeningTheFileOfAKilledSaveRemovesItsTemporary)
{
    struct Case {
        const char* what;
        const char* name;
        std::string text;
        std::vector<std::string> save, reopen;  // "@" stands for the data file
    } cases[] = {
        {"Bathyra",
         "d.a93",
         a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45100000, -69000000, 1240),
         {"edit", "@", "--format", "A93", "--keep-backup=no", "delete 1;save"},
         {"read", "@", "--format", "a93"}},
        {"Trakora",
         "t.m77t",
         m77t_title() + m77t_point("S1", "45.1", "-70.1", "100") + m77t_point("S1", "45.2", "-70.2", "110"),
         {"trakora-edit", "@", "--keep-backup=no", "delete 1;save"},
         {"trakora-read", "@"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories(dir.file("data"));
        const std::string path = dir.write("data/" + std::string(c.name), c.text);
        // The plotter's window under the probe reads settings of a user of its own.
        dir.write("user/MARVIK-NG/marvik-ng.ini",
                  "[General]\r\nVERSION=1.0\r\nUSER=user\r\n[Options]\r\nUSECOAST=NONE\r\n");
        auto with_path = [&](std::vector<std::string> args) {
            for (std::string& a : args)
                if (a == "@") a = path;
            return args;
        };
        ASSERT_TRUE(run_probe_killed_in_commit(dir.file("hold"), with_path(c.save),
                                               {"HOME=" + dir.file("home"), "XDG_CONFIG_HOME=" + dir.file("user"),
                                                "XDG_CONFIG_DIRS=" + dir.file("common")}));
        ASSERT_FALSE(hidden_names(dir, "data").empty()) << "the killed save left its temporary";
        const ProbeResult r = run_probe(with_path(c.reopen));
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.value("records"), "2");
        EXPECT_TRUE(hidden_names(dir, "data").empty());
        EXPECT_EQ(dir.read("data/" + std::string(c.name)), c.text);
    }
}

}  // namespace
}  // namespace marvik::test
