#include "foundation/file_swap.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;

// Every spelling by which an output reaches an input counts as the input;
// a name in another letter case is another file on this system.
TEST(OutputIsInput, EverySpellingAndLinkOfTheInputCountsButNotAnotherFileInAnotherCase)
{
    TempDir dir;
    const std::string in = dir.write("data/s.a93", "x\r\n");
    dir.write("data/other.a93", "y\r\n");
    dir.write("data/IN.m77t", "y\r\n");
    dir.write("data/in.m77t", "x\r\n");
    fs::create_symlink(in, dir.file("data/link.a93"));
    fs::create_hard_link(in, dir.file("data/hard.a93"));
    fs::create_directory_symlink(dir.file("data"), dir.file("alias"));
    const std::string cwd = fs::current_path().string();
    fs::current_path(dir.path());
    struct Case {
        std::string output;
        bool same;
    } cases[] = {
        {in, true},
        {dir.file("data/S.A93"), false},  // another letter case, no such file: a new file
        {dir.file("data/./s.a93"), true},
        {dir.file("data//s.a93"), true},
        {dir.file("data/../data/s.a93"), true},
        {"data/s.a93", true},  // relative to the working folder
        {"./data/s.a93", true},
        {dir.file("data/link.a93"), true},  // a symbolic link to it
        {dir.file("data/hard.a93"), true},  // a second name of the same file
        {dir.file("alias/s.a93"), true},    // through a linked folder
        {dir.file("alias/S.a93"), false},
        {dir.file("data/other.a93"), false},
        {dir.file("data/s.a93.gen"), false},
        {dir.file("data/new.a93"), false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(output_is_input(c.output, in), c.same) << c.output;
    // Two files whose names differ in letter case only.
    EXPECT_FALSE(output_is_input(dir.file("data/IN.m77t"), dir.file("data/in.m77t")));
    EXPECT_TRUE(output_is_one_of("data/link.a93", {dir.file("data/other.a93"), "data/LINK.a93", in}));
    EXPECT_FALSE(output_is_one_of("data/LINK.a93", {dir.file("data/other.a93"), "data/link.a93"}));
    EXPECT_FALSE(output_is_one_of(dir.file("data/new.a93"), {in, "", dir.file("data/other.a93")}));
    fs::current_path(cwd);
}

// The numbered backup: the first number from the program's start for
// which neither the data file's backup name nor a companion's is taken, a
// companion's in either letter case and by a folder as by a file.
TEST(FirstFreeBackup, PassesOverEveryNumberWhoseNameIsTakenFromTheGivenStart)
{
    struct Case {
        const char* what;
        std::vector<std::string> files;  // beside d.b93 (a trailing "/" makes a folder)
        int first;
        std::vector<std::string> companions;
        const char* backup;
    } cases[] = {
        {"nothing taken, numbered from 1", {}, 1, {}, "d_1.b93"},
        {"nothing taken, numbered from 0", {}, 0, {}, "d_0.b93"},
        {"backups 1 and 2 taken", {"d_1.b93", "d_2.b93"}, 1, {}, "d_3.b93"},
        {"a folder takes the name", {"d_0.b93/"}, 0, {}, "d_1.b93"},
        {"a header left without its data", {"d_1.hdr"}, 1, {".hdr"}, "d_2.b93"},
        {"a header in capitals", {"d_1.HDR"}, 1, {".hdr"}, "d_2.b93"},
        {"a header in small letters for a capital one", {"d_0.hdr"}, 0, {".HDR"}, "d_1.b93"},
        {"a folder under a header's name", {"d_1.hdr/"}, 1, {".hdr"}, "d_2.b93"},
        {"either companion", {"d_1.hdr", "d_2.h77"}, 1, {".hdr", ".h77"}, "d_3.b93"},
        {"companions that are not saved do not count", {"d_1.hdr"}, 1, {}, "d_1.b93"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string data = dir.write("d.b93", "x");
        for (const std::string& f : c.files) {
            if (f.ends_with("/")) fs::create_directories(dir.file(f + "inside"));
            else
                dir.write(f, "y");
        }
        EXPECT_EQ(first_free_backup(data, c.first, c.companions), dir.file(c.backup)) << c.what;
    }
}

}  // namespace
}  // namespace marvik::test
