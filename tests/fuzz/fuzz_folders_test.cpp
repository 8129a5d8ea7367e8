#include "fuzz/fuzz_folders.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace marvik::fuzz {
namespace {

namespace fs = std::filesystem;

// A run in a child process: makes its folder in `parent`, writes an input
// into it and tells the folder's name, then aborts at once or waits until
// the write end of `hold` is closed, and ends without removing its folder.
struct ChildRun {
    pid_t pid = -1;
    fs::path folder;
};

ChildRun start_run(const fs::path& parent, bool abortAtOnce, int hold[2])
{
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        const fs::path folder = make_run_folder(parent);
        std::ofstream(folder / "input.m77t") << "CRUISE1\t...";
        const std::string name = folder.string() + "\n";
        if (::write(out[1], name.data(), name.size()) < 0) ::_exit(3);
        ::close(out[1]);
        if (abortAtOnce) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            std::abort();  // as a target that found something ends
        }
        char c;
        if (hold) {
            ::close(hold[1]);
            while (::read(hold[0], &c, 1) > 0) {}
        }
        ::_exit(0);
    }
    ::close(out[1]);
    std::string name;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') name += c;
    ::close(out[0]);
    return {pid, name};
}

TEST(FuzzFolders, ARunRemovesOnlyWhatKilledOrAbortedRunsLeft)
{
    test::TempDir parent;
    // An aborted run: its folder is left behind.
    ChildRun aborted = start_run(parent.path(), true, nullptr);
    ASSERT_GT(aborted.pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(aborted.pid, &status, 0), aborted.pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(aborted.folder / "input.m77t"));
    // A run still going.
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    ChildRun going = start_run(parent.path(), false, hold);
    ::close(hold[0]);
    ASSERT_GT(going.pid, 0);
    ASSERT_TRUE(fs::exists(going.folder / "input.m77t"));
    // A folder of an older run whose name gives no process, and files that
    // are no run's.
    fs::create_directory(parent.path() / "marvik-fuzz-Ab3xYz");
    fs::create_directory(parent.path() / "marvik-fuzz-12x-Ab3xYz");
    parent.write("marvik-fuzz-1-notafolder", "x");
    fs::create_directory(parent.path() / "other");

    // The next run's setup.
    const fs::path mine = make_run_folder(parent.path());
    remove_leftover_run_folders(parent.path());

    EXPECT_FALSE(fs::exists(aborted.folder)) << "the aborted run's folder goes with its files";
    EXPECT_TRUE(fs::exists(going.folder / "input.m77t")) << "a run still going keeps its files";
    EXPECT_TRUE(fs::is_directory(mine));
    EXPECT_TRUE(fs::is_directory(parent.path() / "marvik-fuzz-Ab3xYz"));
    EXPECT_TRUE(fs::is_directory(parent.path() / "marvik-fuzz-12x-Ab3xYz"));
    EXPECT_TRUE(fs::exists(parent.path() / "marvik-fuzz-1-notafolder"));
    EXPECT_TRUE(fs::is_directory(parent.path() / "other"));

    // Once the other run has ended (here without removing its folder, as a
    // killed run ends), the following run removes its folder too.
    ::close(hold[1]);
    ASSERT_EQ(::waitpid(going.pid, &status, 0), going.pid);
    remove_leftover_run_folders(parent.path());
    EXPECT_FALSE(fs::exists(going.folder));
    EXPECT_TRUE(fs::is_directory(mine)) << "this process's own folder stays";
}

TEST(FuzzFolders, AFolderStillLockedIsKeptAfterItsProcessIsGone)
{
    // A child of the run (here: this process) holds the lock of a folder whose
    // named process is gone: it stays.
    test::TempDir parent;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const fs::path folder = parent.path() / (std::string(runFolderPrefix) + std::to_string(gone) + "-Ab3xYz");
    fs::create_directory(folder);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    remove_leftover_run_folders(parent.path());
    EXPECT_TRUE(fs::is_directory(folder));
    ::close(fd);
    remove_leftover_run_folders(parent.path());
    EXPECT_FALSE(fs::exists(folder));
}

TEST(FuzzFolders, TheProcessANameGives)
{
    EXPECT_EQ(run_folder_owner("marvik-fuzz-4242-Ab3xYz"), 4242);
    EXPECT_EQ(run_folder_owner("marvik-fuzz-Ab3xYz"), 0) << "an older run's name gives none";
    EXPECT_EQ(run_folder_owner("marvik-fuzz--Ab3xYz"), 0);
    EXPECT_EQ(run_folder_owner("marvik-fuzz-12a-Ab3xYz"), 0);
    EXPECT_EQ(run_folder_owner("marvik-fuzz-12345678901-Ab3xYz"), 0);
    EXPECT_EQ(run_folder_owner("other-4242-Ab3xYz"), 0);
}

}  // namespace
}  // namespace marvik::fuzz
