// A conversion to a shapefile (Convira) or a coastline export as a shapefile
// (Litora) over an older shapefile of the same name, killed at every step of
// its commit: before, between and after its members take their names. The
// next run of the suite that reads or writes the set finds it wholly old or
// wholly new, in its bytes and as GDAL's ogrinfo summarises it, never a mix,
// and the old files are not lost while the set is mixed.
#include "probe_run.h"

#include "bathyra_lines.h"
#include "foundation/textio.h"
#include "support/coast_files.h"
#include "support/reference_tools.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;

// The files of a folder, name to bytes; without the hidden ones (a killed
// run's temporaries, which the next write removes) unless `hidden`.
std::map<std::string, std::string> files_in(const std::string& folder, bool hidden = false)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!hidden && e.path().filename().string().starts_with(".")) continue;
        std::string bytes;
        read_file(e.path().string(), bytes);
        out[e.path().filename().string()] = bytes;
    }
    return out;
}

// ogrinfo's summary of every layer of the shapefile `shp` (feature count,
// extent, fields), without the line naming the file.
std::string ogr_summary(const std::string& shp)
{
    const CommandResult r = run_command({"ogrinfo", "-so", "-al", shp});
    std::string out = "status " + std::to_string(r.status) + "\n";
    for (const std::string& line : split_lines(r.out))
        if (line.find("INFO: Open of") == std::string::npos) out += line + "\n";
    return out + r.err;
}

struct Writer {
    const char* what;
    const char* name;  // the shapefile's name in its folder
    // The probe's arguments that write the set of the given generation
    // (0: the older set, 1: the new one) to `shp`.
    std::function<std::vector<std::string>(int generation, const std::string& shp)> args;
    // A run of the suite that reads the set at `shp` (its output goes to `scratch`).
    std::function<std::vector<std::string>(const std::string& shp, const std::string& scratch)> reader;
    const char* readerRefusal = nullptr;  // what the reader says of the set, when it refuses it
};

TEST(ProbeInterruptedShapefile, AKillAtAnyStepOfItsCommitLeavesTheNextRunNoMixedSet)
{
    REQUIRE_TOOL("ogrinfo");
    TempDir src;
    // Convira's inputs: 3 and 5 soundings.
    std::string a93Old, a93New;
    for (int i = 0; i < 3; ++i) a93Old += a93_line("OLD", 45000000 + i * 10000, -70000000 - i * 10000, 1000 + i);
    for (int i = 0; i < 5; ++i) a93New += a93_line("NEW", 44000000 - i * 20000, -69000000 + i * 20000, 2000 + i);
    src.write("old.a93", a93Old);
    src.write("new.a93", a93New);
    // Litora's sources: coastlines of 1 and 3 lines.
    ShapeFixture oldCoast, newCoast;
    oldCoast.shapes = {{{{1, 1}, {2, 2}, {3, 3}}}};
    oldCoast.ids = {1};
    oldCoast.names = {"old"};
    newCoast.shapes = {{{{1, 5}, {2, 6}}}, {{{4, 4}, {5, 5}, {6, 4}}}, {{{7, 1}, {8, 2}}}};
    newCoast.ids = {1, 2, 3};
    newCoast.names = {"a", "b", "c"};
    write_shapefile(src.file("oldcoast"), SHPT_ARC, oldCoast);
    write_shapefile(src.file("newcoast"), SHPT_ARC, newCoast);

    const std::vector<Writer> writers = {
        {"Convira", "p.shp",
         [&](int g, const std::string& shp) {
             return std::vector<std::string>{"convert", src.file(g ? "new.a93" : "old.a93"), "--from", "a93", "--to",
                                             "shp",     "--out",                                shp};
         },
         [](const std::string& shp, const std::string& scratch) {
             // The map's coastline reader opening the set as a source.
             return std::vector<std::string>{"coast-export", "--view", "50000000,40000000,-75000000,-65000000", "--format", "gmt",
                                             "--out",        scratch,  "--shp",         shp};
         },
         "must be PolyLine or Polygon shapefile type"},
        {"Litora", "c.shp",
         [&](int g, const std::string& shp) {
             return std::vector<std::string>{"coast-export", "--view", "10000000,0,0,10000000",
                                             "--format",     "shp",    "--out",
                                             shp,            "--shp",  src.file(g ? "newcoast.shp" : "oldcoast.shp")};
         },
         [](const std::string& shp, const std::string& scratch) {
             return std::vector<std::string>{"coast-export", "--view", "10000000,0,0,10000000", "--format", "gmt",
                                             "--out",        scratch,  "--shp",     shp};
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        // The two sets as whole runs write them.
        TempDir ref;
        fs::create_directories(ref.file("was"));
        fs::create_directories(ref.file("new"));
        for (int g : {0, 1}) {
            const ProbeResult r = run_probe(w.args(g, ref.file(std::string(g ? "new/" : "was/") + w.name)));
            ASSERT_EQ(r.status, 0) << r.out << r.err;
        }
        const auto was = files_in(ref.file("was")), fresh = files_in(ref.file("new"));
        ASSERT_NE(was, fresh);
        const std::string wasOgr = ogr_summary(ref.file(std::string("was/") + w.name));
        const std::string newOgr = ogr_summary(ref.file(std::string("new/") + w.name));
        ASSERT_NE(wasOgr, newOgr);

        int killed = 0;
        for (int step = 0; step < 40; ++step) {
            for (const bool nextWrites : {false, true}) {
                SCOPED_TRACE("killed at step " + std::to_string(step) + (nextWrites ? ", next run writes" : ", next run reads"));
                TempDir dir;
                fs::create_directories(dir.file("out"));
                const std::string shp = dir.file(std::string("out/") + w.name);
                ASSERT_EQ(run_probe(w.args(0, shp)).status, 0);
                const ProbeResult k = run_probe(w.args(1, shp), {"MARVIK_KILL_AT_COMMIT_STEP=" + std::to_string(step)});
                if (k.status != -1) {
                    // The run got past its last step: it wrote the new set.
                    EXPECT_EQ(k.status, 0) << k.out << k.err;
                    EXPECT_EQ(files_in(dir.file("out"), true), fresh);
                    step = 40;
                    break;
                }
                if (!nextWrites) ++killed;
                // Every old member is still on the disk, under its name or
                // another.
                std::set<std::string> held;
                for (const auto& [name, bytes] : files_in(dir.file("out"), true)) held.insert(bytes);
                for (const auto& [name, bytes] : was) EXPECT_TRUE(held.count(bytes)) << "the old " << name << " is lost";

                const ProbeResult next = nextWrites ? run_probe(w.args(1, shp))
                                                    : run_probe(w.reader(shp, dir.file("read.gmt")));
                // The coastline reader takes lines, not Convira's points: it
                // refuses them once it has opened the set.
                if (w.readerRefusal && !nextWrites) EXPECT_NE(next.err.find(w.readerRefusal), std::string::npos) << next.err;
                else
                    EXPECT_EQ(next.status, 0) << next.out << next.err;
                const auto now = files_in(dir.file("out"));
                EXPECT_TRUE(now == was || now == fresh) << [&] {
                    std::string t = "a mixed set:";
                    for (const auto& [name, bytes] : now)
                        t += " " + name + (was.count(name) && was.at(name) == bytes       ? " (old)"
                                           : fresh.count(name) && fresh.at(name) == bytes ? " (new)"
                                                                                          : " (other)");
                    return t;
                }();
                if (nextWrites) {
                    EXPECT_EQ(files_in(dir.file("out"), true), fresh) << "nothing of the killed run is left";
                }
                const std::string ogr = ogr_summary(shp);
                EXPECT_TRUE(ogr == wasOgr || ogr == newOgr) << ogr;
            }
        }
        EXPECT_GE(killed, 3) << "killed before, between and after the renames";
    }
}

}  // namespace
}  // namespace marvik::test
