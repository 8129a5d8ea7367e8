#include "foundation/file_swap.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;

// Every spelling by which an output reaches an input counts as the input.
TEST(OutputIsInput, EverySpellingAndLinkOfTheInputCounts)
{
    TempDir dir;
    const std::string in = dir.write("data/s.a93", "x\r\n");
    dir.write("data/other.a93", "y\r\n");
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
        {dir.file("data/S.A93"), true},  // another letter case, no such file
        {dir.file("data/./s.a93"), true},
        {dir.file("data//s.a93"), true},
        {dir.file("data/../data/s.a93"), true},
        {"data/s.a93", true},  // relative to the working folder
        {"./data/s.a93", true},
        {dir.file("data/link.a93"), true},  // a symbolic link to it
        {dir.file("data/hard.a93"), true},  // a second name of the same file
        {dir.file("alias/s.a93"), true},    // through a linked folder
        {dir.file("alias/S.a93"), true},
        {dir.file("data/other.a93"), false},
        {dir.file("data/s.a93.gen"), false},
        {dir.file("data/new.a93"), false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(output_is_input(c.output, in), c.same) << c.output;
    EXPECT_TRUE(output_is_one_of("data/LINK.a93", {dir.file("data/other.a93"), "data/link.a93"}));
    EXPECT_FALSE(output_is_one_of(dir.file("data/new.a93"), {in, "", dir.file("data/other.a93")}));
    fs::current_path(cwd);
}

}  // namespace
}  // namespace marvik::test
