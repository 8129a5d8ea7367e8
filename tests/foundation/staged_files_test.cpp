#include "foundation/file_test_seam.h"
#include "foundation/staged_files.h"
#include "foundation/temp_output.h"
#include "foundation/textio.h"
#include "support/dead_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> names_in(const TempDir& dir)
{
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path())) out.insert(e.path().filename().string());
    return out;
}

// Writes `bytes` to member `i` of the set.
void fill(const StagedFiles& set, int i, const std::string& bytes)
{
    const int fd = ::open(set.temp_path(i).c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

TEST(StagedFiles, TemporariesAreHiddenUniqueBesideTheirFilesAndNameTheProcess)
{
    TempDir dir;
    StagedFiles set;
    std::string why;
    ASSERT_EQ(set.add(dir.file("a.dbf"), why), 0) << why;
    ASSERT_EQ(set.add(dir.file("a.dbf"), why), 1) << why;
    EXPECT_NE(set.temp_path(0), set.temp_path(1));
    const std::string prefix = dir.file(".a.dbf.saving-" + std::to_string(::getpid()) + "-");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(set.temp_path(i).rfind(prefix, 0), 0u) << set.temp_path(i);
        EXPECT_TRUE(fs::exists(set.temp_path(i)));
    }
}

TEST(StagedFiles, CommitPutsEveryMemberInPlaceAndLeavesNothingElse)
{
    TempDir dir;
    dir.write("s.shp", "old shp");
    dir.write("s.dbf", "old dbf");
    dir.write("s.qix", "old index");
    std::string why;
    {
        StagedFiles set;
        ASSERT_TRUE(set.reserve_base(dir.file("s"), why)) << why;
        for (const char* ext : {".shp", ".dbf", ".prj"}) {
            const int i = set.add_beside(ext);
            dir.write(fs::path(set.temp_path(i)).filename().string(), std::string("new ") + ext);
        }
        const int log = set.add(dir.file("s.log"), why);
        ASSERT_GE(log, 0) << why;
        fill(set, log, "log");
        // Names that go with the set, whether a file stands there or not.
        ASSERT_GE(set.add_removal(dir.file("s.qix"), why), 0) << why;
        ASSERT_GE(set.add_removal(dir.file("s.sbn"), why), 0) << why;
        ASSERT_TRUE(set.commit(why)) << why;
    }
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"s.shp", "s.dbf", "s.prj", "s.log"}));
    EXPECT_EQ(dir.read("s.shp"), "new .shp");
    EXPECT_EQ(dir.read("s.dbf"), "new .dbf");
    EXPECT_EQ(dir.read("s.prj"), "new .prj");
    EXPECT_EQ(dir.read("s.log"), "log");
}

// A member that cannot take its name (here: the last one) puts back every
// member already moved: no new .shp beside an old .dbf.
TEST(StagedFiles, AFailedMemberRollsBackTheWholeSet)
{
    struct Case {
        const char* what;
        StagedFiles::Put lastPut;
        bool lastIsFolder;
    } cases[] = {
        {"a name that may not be replaced exists", StagedFiles::Put::NoReplace, false},
        {"a folder stands under the last name", StagedFiles::Put::Replace, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("s.shp", "old shp");
        dir.write("s.shx", "old shx");
        dir.write("s.cpg", "old cpg");
        if (c.lastIsFolder) fs::create_directories(dir.file("s.dbf/inside"));
        else
            dir.write("s.dbf", "old dbf");
        std::string why;
        {
            StagedFiles set;
            ASSERT_EQ(set.add_removal(dir.file("s.cpg"), why), 0) << why;
            for (const char* name : {"s.shp", "s.shx", "s.prj", "s.dbf"}) {
                const int i = set.add(dir.file(name), why);
                ASSERT_GE(i, 0) << why;
                fill(set, i, std::string("new ") + name);
            }
            set.set_put(4, c.lastPut);
            EXPECT_FALSE(set.commit(why)) << c.what;
            EXPECT_NE(why.find("s.dbf"), std::string::npos) << why;
            EXPECT_EQ(set.failed_path(), dir.file("s.dbf")) << c.what;
        }
        EXPECT_EQ(dir.read("s.shp"), "old shp") << c.what;
        EXPECT_EQ(dir.read("s.shx"), "old shx") << c.what;
        EXPECT_FALSE(fs::exists(dir.file("s.prj"))) << c.what << ": a file that was new goes again";
        EXPECT_EQ(dir.read("s.cpg"), "old cpg") << c.what << ": a file removed with the set comes back";
        EXPECT_EQ(names_in(dir), (std::set<std::string>{"s.shp", "s.shx", "s.dbf", "s.cpg"})) << c.what;
    }
}

TEST(StagedFiles, WhatWasNotCommittedGoesWithTheSet)
{
    TempDir dir;
    dir.write("s.a93", "old");
    std::string why;
    {
        StagedFiles set;
        ASSERT_GE(set.add(dir.file("s.a93"), why), 0);
        ASSERT_TRUE(set.reserve_base(dir.file("lay"), why));
        dir.write(fs::path(set.temp_path(set.add_beside(".shp"))).filename().string(), "x");
    }
    {
        TempOutput out;
        ASSERT_TRUE(out.create(dir.file("s.a93"), why));
        out.write(std::string("new"));
    }
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"s.a93"}));
    EXPECT_EQ(dir.read("s.a93"), "old");
}

TEST(StagedFiles, KeepOldLeavesTheOldFileUnderItsBackupName)
{
    TempDir dir;
    dir.write("s.a93", "old");
    ::chmod(dir.file("s.a93").c_str(), 0640);
    std::string why;
    TempOutput out;
    ASSERT_TRUE(out.create(dir.file("s.a93"), why));
    out.write(std::string("new"));
    out.finish();
    ASSERT_TRUE(out.commit_keeping_old(dir.file("s.b93"), why)) << why;
    EXPECT_EQ(dir.read("s.a93"), "new");
    EXPECT_EQ(dir.read("s.b93"), "old");
    EXPECT_EQ(fs::status(dir.file("s.a93")).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"s.a93", "s.b93"}));

    // A backup name that is taken refuses the save; nothing changes.
    ASSERT_TRUE(out.create(dir.file("s.a93"), why));
    out.write(std::string("newer"));
    out.finish();
    EXPECT_FALSE(out.commit_keeping_old(dir.file("s.b93"), why));
    EXPECT_EQ(why, "File already exists: " + dir.file("s.b93"));
    EXPECT_EQ(dir.read("s.a93"), "new");
    EXPECT_EQ(dir.read("s.b93"), "old");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"s.a93", "s.b93"}));
}

TEST(StagedFiles, SeveralOutputsCommittedTogetherReplaceAllOrNone)
{
    TempDir dir;
    dir.write("g.bil", "old grid");
    dir.write("g.hdr", "old header");
    std::string why;
    TempOutput data, header;
    ASSERT_TRUE(data.create(dir.file("g.bil"), why));
    ASSERT_TRUE(header.create(dir.file("g.hdr"), why));
    data.write(std::string("new grid"));
    header.write(std::string("new header"));
    data.finish();
    header.finish();
    fs::remove(dir.file("g.hdr"));
    fs::create_directories(dir.file("g.hdr/x"));  // the header cannot take its name
    EXPECT_FALSE(TempOutput::commit_together({&data, &header}, why));
    EXPECT_EQ(dir.read("g.bil"), "old grid");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"g.bil", "g.hdr"}));
}

// A file reached through a symbolic link is replaced where it lies; the link
// stays a link.
TEST(StagedFiles, WritesThroughASymbolicLink)
{
    TempDir dir;
    dir.write("real/s.a93", "old");
    fs::create_directories(dir.file("work"));
    fs::create_symlink("../real/s.a93", dir.file("work/s.a93"));
    std::string why;
    ASSERT_TRUE(write_file_replacing(dir.file("work/s.a93"), "new", &why)) << why;
    EXPECT_TRUE(fs::is_symlink(dir.file("work/s.a93")));
    EXPECT_EQ(dir.read("real/s.a93"), "new");
    EXPECT_EQ(fs::read_symlink(dir.file("work/s.a93")), "../real/s.a93");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"real", "work"}));
}

// A run killed at any point of a commit leaves the set's journal; the next
// reader of one of its files puts every member back as it stood before the
// set, whatever way each member takes its name, and nothing of the killed
// run stays.
TEST(StagedFiles, ASetKilledWhileTakingItsNamesIsPutBackByTheNextReader)
{
    for (int killAt = 0; killAt <= 5; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        TempDir dir;
        dir.write("s.shp", "old shp");
        dir.write("s.dbf", "old dbf");
        dir.write("d.a93", "old data");
        dir.write("s.qix", "old index");
        const std::set<std::string> before = names_in(dir);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int calls = 0;
            file_test_seam::set_commit_fault([&calls, killAt](const std::string&) {
                if (calls++ == killAt) ::_exit(9);
                return 0;
            });
            std::string why;
            StagedFiles set;
            if (!set.reserve_base(dir.file("s"), why)) ::_exit(1);
            for (const char* ext : {".shp", ".dbf"}) {
                const int i = set.add_beside(ext);
                dir.write(fs::path(set.temp_path(i)).filename().string(), std::string("new ") + ext);
            }
            const int data = set.add(dir.file("d.a93"), why);
            fill(set, data, "new data");
            set.set_put(data, StagedFiles::Put::KeepOld, dir.file("d_1.a93"));
            const int prj = set.add(dir.file("s.prj"), why);
            fill(set, prj, "new prj");
            set.set_put(prj, StagedFiles::Put::NoReplace);
            set.add_removal(dir.file("s.qix"), why);
            set.commit(why);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        std::string text;
        ASSERT_TRUE(read_file(dir.file("s.dbf"), text));
        EXPECT_EQ(dir.read("s.shp"), "old shp");
        EXPECT_EQ(text, "old dbf");
        EXPECT_EQ(dir.read("d.a93"), "old data");
        EXPECT_EQ(dir.read("s.qix"), "old index");
        for (const std::string& n : names_in(dir))
            EXPECT_TRUE(before.count(n) || n.starts_with(".s.saving-")) << n << " left by the killed run";
        // The empty name the set reserved for its shapefile goes with the
        // next write of that shapefile, as any temporary of a run that no
        // longer runs.
        StagedFiles next;
        std::string why;
        ASSERT_TRUE(next.reserve_base(dir.file("s"), why)) << why;
        next.discard();
        EXPECT_EQ(names_in(dir), before);
    }
}

// What a killed run left behind in a folder goes with the next write of a
// file there, but only when the process that made it runs no more.
TEST(StagedFiles, TheNextWriteRemovesStaleTemporariesOfDeadProcessesOnly)
{
    TempDir dir;
    const std::string dead = std::to_string(ended_process_id());
    const std::string live = std::to_string(::getppid());
    const std::string staleNames[] = {
        ".s.a93.saving-" + dead + "-Ab12Cd",      // a single file
        ".s.a93.saving-" + dead + "-Ab12Cd.old",  // its old file's second name during a commit
        ".t.a93.saving-" + dead + "-Ab12Cd",      // another file's
        ".s.saving-" + dead + "-Xy34Zw.dbf",      // a layer named s
    };
    const std::string keptNames[] = {
        ".s.a93.saving-" + live + "-Ab12Cd",  // a save still running
        ".s.a93.saving-Ab12Cd",               // no process number: cannot tell
        ".s.a93.saving-" + dead + "Ab12Cd",
        "s.a93.saving-" + dead + "-Ab12Cd",
    };
    for (const std::string& n : staleNames) dir.write(n, "x");
    for (const std::string& n : keptNames) dir.write(n, "x");
    dir.write("s.a93", "old");
    std::string why;
    ASSERT_TRUE(write_file_replacing(dir.file("s.a93"), "new", &why)) << why;
    std::set<std::string> expected(std::begin(keptNames), std::end(keptNames));
    expected.insert("s.a93");
    EXPECT_EQ(names_in(dir), expected);

    // Files sharing a base: the set's names and the older layer names.
    const std::string layerStale[] = {".s.saving-" + dead + "-Xy34Zw.dbf", ".s.saving-" + dead + "-Xy34Zw",
                                      ".~s~" + dead + "_1.dbf", ".~s~" + dead + "_12.shp"};
    for (const std::string& n : layerStale) dir.write(n, "x");
    dir.write(".~s~" + live + "_1.dbf", "x");
    expected.insert(".~s~" + live + "_1.dbf");
    StagedFiles layer;
    ASSERT_TRUE(layer.reserve_base(dir.file("s"), why)) << why;
    expected.insert(fs::path(layer.temp_base()).filename().string());
    EXPECT_EQ(names_in(dir), expected);
}

}  // namespace
}  // namespace marvik::test
