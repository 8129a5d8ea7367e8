// A run that writes shapefiles over older ones of the same names, killed at
// every step of its commits: before, between and after the members of each
// set take their names. The writers are Convira's conversion to a
// shapefile, Litora's export as shapefiles (one set, and one set per kind of
// coastline), and Formelle's point and navigation-coverage layers. The next
// run of the suite in that folder finds every set wholly old or wholly new,
// in its bytes and as GDAL's ogrinfo summarises it, never a mix, and the old
// files are not lost while a set is mixed: whether that run writes the sets
// again, or reads one of them through any of the suite's shapefile readers
// (the coastline export's input, the map's coastline and imported-boundary
// layers, Bathyra's shapefile data), which then reads what reading the old
// set or the new one gives.
#include "probe_run.h"

#include "bathyra_lines.h"
#include "foundation/textio.h"
#include "programs/trakora/track_files.h"
#include "support/coast_files.h"
#include "support/reference_tools.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;

// The bytes of a file, read plainly: the suite's own reading open would put
// back a set it finds half in place, which is what the runs under test must
// do themselves.
std::string plain_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files of a folder, name to bytes; without the hidden ones (a killed
// run's temporaries) unless `hidden`.
std::map<std::string, std::string> files_in(const std::string& folder, bool hidden = false)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!hidden && e.path().filename().string().starts_with(".")) continue;
        out[e.path().filename().string()] = plain_bytes(e.path());
    }
    return out;
}

// The files of one set: those whose name is `stem` + an extension.
std::map<std::string, std::string> set_files(const std::map<std::string, std::string>& files, const std::string& stem)
{
    std::map<std::string, std::string> out;
    for (const auto& [name, bytes] : files)
        if (name.substr(0, name.find('.')) == stem) out[name] = bytes;
    return out;
}

std::set<std::string> stems_of(const std::map<std::string, std::string>& files)
{
    std::set<std::string> out;
    for (const auto& [name, bytes] : files) out.insert(name.substr(0, name.find('.')));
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

std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A run of the suite that reads the shapefile `root`/out/`name` (what it
// writes goes to `root`/read.*), and what it made of the set: its status,
// its output and messages (the folder named "@") and the file it wrote.
struct Reader {
    const char* what;
    std::function<std::vector<std::string>(const std::string& shp, const std::string& root)> args;
    const char* output;  // the file it writes under root, or nullptr
};

std::string read_with(const Reader& reader, const std::string& root, const std::string& name)
{
    const std::string shp = root + "/out/" + name;
    if (reader.output) fs::remove(root + "/" + reader.output);
    const ProbeResult r = run_probe(reader.args(shp, root));
    const std::string bytes = reader.output ? plain_bytes(root + "/" + reader.output) : std::string("(none)");
    return replaced("status " + std::to_string(r.status) + "\n" + r.out + r.err, root, "@") + "\n" + bytes;
}

struct Writer {
    const char* what;
    // The probe's arguments that write the sets of the given generation (0:
    // the older sets, 1: the new ones) into the folder `out`.
    std::function<std::vector<std::string>(int generation, const std::string& out)> args;
    const char* first;  // the first set's .shp, which the readers read
    const char* field;  // a field of it Bathyra can plot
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
    // Litora's sources: a coastline of 1 and of 3 lines, and sets of a
    // shoreline, a river and a border (each kind an output of its own).
    ShapeFixture oldCoast, newCoast;
    oldCoast.shapes = {{{{1, 1}, {2, 2}, {3, 3}}}};
    oldCoast.ids = {1};
    oldCoast.names = {"old"};
    newCoast.shapes = {{{{1, 5}, {2, 6}}}, {{{4, 4}, {5, 5}, {6, 4}}}, {{{7, 1}, {8, 2}}}};
    newCoast.ids = {1, 2, 3};
    newCoast.names = {"a", "b", "c"};
    write_shapefile(src.file("oldcoast"), SHPT_ARC, oldCoast);
    write_shapefile(src.file("newcoast"), SHPT_ARC, newCoast);
    const std::vector<std::string> kinds = {"GSHHS_c_L1", "WDBII_river_c_L01", "WDBII_border_c_L1"};
    for (int g : {0, 1}) {
        fs::create_directories(src.file("kinds" + std::to_string(g)));
        for (const std::string& kind : kinds)
            write_shapefile(src.file("kinds" + std::to_string(g) + "/" + kind), SHPT_ARC, g ? newCoast : oldCoast);
    }
    // Formelle's input: the folder names the layers ("key").
    for (int g : {0, 1}) {
        std::string m77t = m77t_title();
        for (int i = 0; i < 3 + 2 * g; ++i)
            m77t += m77t_point(g ? "NEW1" : "OLD1", "45." + std::to_string(10 + 3 * i + g),
                               "-70." + std::to_string(20 + i), std::to_string(1000 + i + 10 * g));
        src.write("gen" + std::to_string(g) + "/key/S1.m77t", m77t);
    }

    const std::string view = "50000000,0,-75000000,10000000";
    const std::vector<Writer> writers = {
        {"Convira",
         [&](int g, const std::string& out) {
             return std::vector<std::string>{"convert", src.file(g ? "new.a93" : "old.a93"),
                                             "--from",  "a93",
                                             "--to",    "shp",
                                             "--out",   out + "/p.shp"};
         },
         "p.shp", "Survey_Id"},
        {"Litora, one set",
         [&](int g, const std::string& out) {
             return std::vector<std::string>{"coast-export", "--view", "10000000,0,0,10000000",
                                             "--format",     "shp",    "--out",
                                             out + "/c.shp", "--shp",  src.file(g ? "newcoast.shp" : "oldcoast.shp")};
         },
         "c.shp", "ID"},
        {"Litora, a set for each kind",
         [&](int g, const std::string& out) {
             std::vector<std::string> a{"coast-export", "--view", "10000000,0,0,10000000", "--format",
                                        "shp",          "--out",  out + "/c.shp",          "--shp"};
             for (const std::string& kind : kinds)
                 a.push_back(src.file("kinds" + std::to_string(g) + "/" + kind + ".shp"));
             return a;
         },
         "c_shore.shp", "ID"},
        {"Formelle",
         [&](int g, const std::string& out) {
             return std::vector<std::string>{"layers",   src.file("gen" + std::to_string(g) + "/key/S1.m77t"),
                                             "--out",    out,
                                             "--params", "5"};
         },
         "key.shp", "Survey_Id"},
    };
    const std::vector<Reader> readers = {
        {"the coastline export's input",
         [&](const std::string& shp, const std::string& root) {
             return std::vector<std::string>{"coast-export", "--view",           view,    "--format", "gmt",
                                             "--out",        root + "/read.gmt", "--shp", shp};
         },
         "read.gmt"},
        {"the map's coastline layer",
         [&](const std::string& shp, const std::string& root) {
             return std::vector<std::string>{"render", "--view",           view,    "--size", "400x300",
                                             "--out",  root + "/read.png", "--shp", shp};
         },
         "read.png"},
        {"the map's imported boundaries",
         [&](const std::string& shp, const std::string& root) {
             return std::vector<std::string>{"render", "--view",           view,           "--size", "400x300",
                                             "--out",  root + "/read.png", "--boundaries", shp};
         },
         "read.png"},
    };

    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        // Bathyra's shapefile data, plotted by the field the set has.
        std::vector<Reader> all = readers;
        const std::string field = w.field;
        all.push_back({"Bathyra's shapefile data",
                       [field](const std::string& shp, const std::string&) {
                           return std::vector<std::string>{"plot", shp, "--format", "SHP", "--param", field};
                       },
                       nullptr});
        // The two generations as whole runs write them, and what each reader
        // makes of each.
        TempDir was, fresh;
        for (const TempDir* d : {&was, &fresh}) {
            fs::create_directories(d->file("out"));
            const ProbeResult r = run_probe(w.args(d == &fresh, d->file("out")));
            ASSERT_EQ(r.status, 0) << r.out << r.err;
        }
        const auto wasFiles = files_in(was.file("out")), newFiles = files_in(fresh.file("out"));
        ASSERT_NE(wasFiles, newFiles);
        std::set<std::string> stems = stems_of(wasFiles);
        for (const std::string& s : stems_of(newFiles)) stems.insert(s);
        std::map<std::string, std::pair<std::string, std::string>> ogr;
        for (const std::string& s : stems) {
            if (!wasFiles.count(s + ".shp") || !newFiles.count(s + ".shp")) continue;
            ogr[s] = {ogr_summary(was.file("out/" + s + ".shp")), ogr_summary(fresh.file("out/" + s + ".shp"))};
            ASSERT_NE(ogr[s].first, ogr[s].second) << s;
        }
        std::vector<std::pair<std::string, std::string>> readings;
        for (const Reader& r : all)
            readings.emplace_back(read_with(r, was.path().string(), w.first),
                                  read_with(r, fresh.path().string(), w.first));

        // One kill at `step`, then the next run: the writer again (-1) or
        // reader `next`. True when the run got past its last step.
        auto kill_then = [&](int step, int next) {
            SCOPED_TRACE("killed at step " + std::to_string(step) + ", next run: " +
                         (next < 0 ? std::string("writes") : std::string(all[static_cast<std::size_t>(next)].what)));
            TempDir dir;
            fs::create_directories(dir.file("out"));
            for (const auto& [name, bytes] : wasFiles) dir.write("out/" + name, bytes);
            const ProbeResult k = run_probe(w.args(1, dir.file("out")),
                                            {"MARVIK_KILL_AT_COMMIT_STEP=" + std::to_string(step)});
            if (k.status != -1) {
                // The run got past its last step: it wrote the new sets.
                EXPECT_EQ(k.status, 0) << k.out << k.err;
                EXPECT_EQ(files_in(dir.file("out"), true), newFiles);
                return true;
            }
            // Every old member of a set not yet wholly in place is still on
            // the disk, under its name or another.
            std::set<std::string> held;
            for (const auto& [name, bytes] : files_in(dir.file("out"), true)) held.insert(bytes);
            const auto killedFiles = files_in(dir.file("out"));
            for (const std::string& s : stems) {
                if (set_files(killedFiles, s) != set_files(newFiles, s)) {
                    for (const auto& [name, bytes] : set_files(wasFiles, s)) {
                        EXPECT_TRUE(held.count(bytes)) << "the old " << name << " is lost";
                    }
                }
            }

            if (next < 0) {
                const ProbeResult again = run_probe(w.args(1, dir.file("out")));
                EXPECT_EQ(again.status, 0) << again.out << again.err;
            } else {
                const auto& [fromOld, fromNew] = readings[static_cast<std::size_t>(next)];
                const std::string got = read_with(all[static_cast<std::size_t>(next)], dir.path().string(), w.first);
                EXPECT_TRUE(got == fromOld || got == fromNew) << "read from a mixed set:\n"
                                                              << got << "\nthe old set gives:\n"
                                                              << fromOld << "\nthe new set gives:\n"
                                                              << fromNew;
            }
            const auto now = files_in(dir.file("out"));
            for (const std::string& s : stems) {
                const auto a = set_files(now, s), o = set_files(wasFiles, s), n = set_files(newFiles, s);
                EXPECT_TRUE(a == o || a == n) << [&] {
                    std::string t = "a mixed set " + s + ":";
                    for (const auto& [name, bytes] : a)
                        t += " " + name +
                             (o.count(name) && o.at(name) == bytes   ? " (old)"
                              : n.count(name) && n.at(name) == bytes ? " (new)"
                                                                     : " (other)");
                    return t;
                }();
                if (next < 0 && ogr.count(s)) {
                    const std::string summary = ogr_summary(dir.file("out/" + s + ".shp"));
                    EXPECT_TRUE(summary == ogr.at(s).first || summary == ogr.at(s).second) << summary;
                }
            }
            if (next < 0) {
                EXPECT_EQ(files_in(dir.file("out"), true), newFiles) << "nothing of the killed run is left";
            }
            return false;
        };
        int killed = 0;
        bool completed = false;
        for (int step = 0; step < 60 && !completed; ++step) {
            // The runs after a kill at one step are independent of one
            // another: each in a folder of its own, at the same time.
            std::vector<std::future<bool>> runs;
            for (int next = -1; next < static_cast<int>(all.size()); ++next)
                runs.push_back(std::async(std::launch::async, kill_then, step, next));
            for (auto& r : runs) completed = r.get() || completed;
            if (!completed) ++killed;
        }
        EXPECT_TRUE(completed);
        EXPECT_GE(killed, 3) << "killed before, between and after the renames";
    }
}

}  // namespace
}  // namespace marvik::test
