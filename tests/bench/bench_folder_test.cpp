/*
 * Checks the lifetime of BenchFolder on the real file system: construction makes a uniquely named
 * folder, destruction removes it with its contents, and a failed construction leaves an empty
 * path. Parents come from TempDir or the system's temporary folder.
 */
#include "bench/bench_folder.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace marvik::bench {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is closed by the end of the statement, before a test
// looks for it.
void put(const fs::path& file) { std::ofstream(file) << "generated"; }

// Two runs of one benchmark at the same time, in the same parent folder:
// each writes its files in a folder of its own and removes only that, and
// the folder the user named stays.
TEST(BenchFolder, TwoRunsAtOnceKeepApartAndLeaveTheNamedFolder)
{
    test::TempDir parent;
    const fs::path named = parent.path();
    // Held in an optional so that reset() can end each run at a chosen moment, the second before
    // the first.
    std::optional<BenchFolder> first(std::in_place, "inventory_bench", named);
    std::optional<BenchFolder> second(std::in_place, "inventory_bench", named);
    ASSERT_TRUE(first->made());
    ASSERT_TRUE(second->made());
    EXPECT_NE(first->path(), second->path());
    EXPECT_EQ(first->path().parent_path(), second->path().parent_path());
    EXPECT_TRUE(fs::equivalent(first->path().parent_path(), named));
    put(first->path() / "trk_survey.h77ts");
    put(second->path() / "trk_survey.h77ts");
    // A filled subfolder makes sure that removal goes deeper than the top level.
    fs::create_directory(second->path() / "sub");
    put(second->path() / "sub" / "more.dat");

    // Copied beforehand, as the object that gives the path is gone after reset().
    const fs::path secondPath = second->path();
    second.reset();
    EXPECT_FALSE(fs::exists(secondPath)) << "the ended run's folder goes with everything in it";
    EXPECT_TRUE(fs::exists(first->path() / "trk_survey.h77ts")) << "the other run's files stay";
    const fs::path firstPath = first->path();
    first.reset();
    EXPECT_FALSE(fs::exists(firstPath));
    EXPECT_TRUE(fs::is_directory(named)) << "the folder the user named is never removed";
    EXPECT_TRUE(fs::is_empty(named));
}

TEST(BenchFolder, WithoutAParentItMakesOneInTheTemporaryFolder)
{
    fs::path made;
    {
        const BenchFolder work("bench_folder_test");
        ASSERT_TRUE(work.made());
        made = work.path();
        EXPECT_TRUE(fs::equivalent(made.parent_path(), fs::temp_directory_path()));
        // Searching backwards from position 0 can match only at the start, so 0 means the name
        // begins with the prefix and its underscore.
        EXPECT_EQ(made.filename().string().rfind("bench_folder_test_", 0), 0u) << made;
    }
    EXPECT_FALSE(fs::exists(made));
}

TEST(BenchFolder, AParentThatIsNoFolderMakesNone)
{
    test::TempDir parent;
    const BenchFolder work("bench", parent.file("missing"));
    EXPECT_FALSE(work.made());
    EXPECT_TRUE(work.path().empty());
    // The constructor must not create the missing parent either.
    EXPECT_FALSE(fs::exists(parent.file("missing")));
}

}  // namespace
}  // namespace marvik::bench
