// Files that are no regular files (a named pipe given as an input, or
// standing where a change log goes) are refused at once with their path;
// they used to hold the program forever, waiting for a writer or a reader.
#include "bathyra_lines.h"

#include "support/coast_files.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace marvik::test {
namespace {

// The probe, killed after 20 s: a run still waiting then has status -1.
CommandResult run_probe_waiting_at_most(std::vector<std::string> args)
{
    args.insert(args.begin(), {"timeout", "-s", "KILL", "20", std::string(MARVIK_BIN_DIR) + "/marvik-probe"});
    CommandResult r = run_command(args);
    if (r.status == 128 + 9 || r.status == 124) r.status = -1;
    return r;
}

TEST(ProbeSpecialFiles, ANamedPipeIsRefusedAtOnceWithItsPath)
{
    TempDir dir;
    const std::string text = a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45100000, -69000000, 1240);
    const std::string data = dir.write("d.a93", text);
    const std::string pipe = dir.file("p.a93"), gridPipe = dir.file("p.asc");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(gridPipe.c_str(), 0644), 0);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        // Inputs of Bathyra's read, Convira, Rastova and the map's coastlines.
        {{"read", pipe, "--format", "a93"}, "Not a regular file: " + pipe},
        {{"convert", pipe, "--from", "a93", "--to", "m77t", "--out", dir.file("o.m77t")},
         "Not a regular file: " + pipe},
        {{"grid-header", gridPipe}, "Not a regular file: " + gridPipe},
        // The change log of a Bathyra save is a named pipe.
        {{"edit", data, "--format", "A93", "--keep-backup=no", "delete 1;save"},
         "Cannot open the change log " + dir.file("d.log") + ": not a regular file"},
    };
    ASSERT_EQ(::mkfifo(dir.file("d.log").c_str(), 0644), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const CommandResult r = run_probe_waiting_at_most(c.args);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(dir.read("d.a93"), text) << "the data file is kept as it was";
}

// Every file of a shapefile set is opened as every other input is: a named
// pipe as the .shp, or as the .shx or .dbf beside a good .shp, is refused at
// once with its path by each of the suite's shapefile readers (the
// coastline export's input, the map's coastline and imported-boundary
// layers, Bathyra's shapefile data).
TEST(ProbeSpecialFiles, ANamedPipeInAShapefileSetIsRefusedAtOnceWithItsPath)
{
    TempDir dir;
    ShapeFixture lines;
    lines.shapes = {{{{1, 1}, {2, 2}}}, {{{3, 3}, {4, 4}}}};
    lines.ids = {1, 2};
    lines.names = {"a", "b"};
    const std::string view = "10000000,0,0,10000000";
    for (const char* pipeExt : {".shp", ".shx", ".dbf"}) {
        const std::string stem = dir.file(std::string("set") + (pipeExt + 1));
        write_shapefile(stem, SHPT_ARC, lines);
        std::filesystem::remove(stem + pipeExt);
        ASSERT_EQ(::mkfifo((stem + pipeExt).c_str(), 0644), 0);
        const std::string shp = stem + ".shp";
        const std::vector<std::vector<std::string>> readers = {
            {"coast-export", "--view", view, "--format", "gmt", "--out", dir.file("o.gmt"), "--shp", shp},
            {"render", "--view", view, "--size", "400x300", "--out", dir.file("o.png"), "--shp", shp},
            {"render", "--view", view, "--size", "400x300", "--out", dir.file("o.png"), "--boundaries", shp},
            {"plot", shp, "--format", "SHP", "--param", "ID"},
        };
        for (const auto& args : readers) {
            SCOPED_TRACE(args.front() + " " + args[args.size() - 2] + ", a named pipe as the " + pipeExt);
            const CommandResult r = run_probe_waiting_at_most(args);
            EXPECT_NE(r.status, -1) << "the reader waits on the pipe";
            EXPECT_NE(r.err.find("Not a regular file: " + stem + pipeExt), std::string::npos) << r.out << r.err;
        }
    }
}

}  // namespace
}  // namespace marvik::test
