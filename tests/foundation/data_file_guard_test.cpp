// The save guard's fingerprint of a data file, taken from the program's own
// read of it: the checksum is of the bytes the program read, and the file
// is read once.
#include "foundation/data_file_guard.h"
#include "foundation/textio.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace marvik::test {
namespace {

// Bytes read by this process so far (the system's count of read calls).
long long bytes_read_so_far()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

std::string lines_of(char c, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(70, c) + std::to_string(i % 10) + "\r\n";
    return text;
}

// Writes `bytes` over the file in place, keeping its modification time: a
// change its status does not show.
void overwrite_keeping_time(const std::string& path, const std::string& bytes)
{
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    {
        std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Reads `path` line by line through the suite's line reader, as a program
// opening it does, running `meanwhile` after line 100; the fingerprint of
// that read, and the lines read in `count`.
FileFingerprint read_through(const std::string& path, std::size_t& count, const std::function<void()>& meanwhile = {})
{
    ReadFingerprint reading(path);
    LineReader lines;
    EXPECT_TRUE(lines.open(path));
    std::string line;
    count = 0;
    while (lines.next(line))
        if (++count == 100 && meanwhile) meanwhile();
    lines.close();
    return reading.take();
}

TEST(ReadFingerprint, IsTheChecksumOfWhatTheProgramReadWhichItReadsOnce)
{
    TempDir dir;
    const std::string text = lines_of('a', 60000);  // about 4.4 MB
    const std::string path = dir.write("d.a93", text);
    const std::string copy = dir.write("copy.a93", text);

    const long long before = bytes_read_so_far();
    std::size_t n = 0;
    const FileFingerprint read = read_through(path, n);
    const long long used = bytes_read_so_far() - before;
    EXPECT_EQ(n, 60000u);
    ASSERT_GE(before, 0);
    EXPECT_LT(used, static_cast<long long>(text.size() * 3 / 2)) << "the file was read more than once";
    EXPECT_EQ(read, file_fingerprint(path));
    EXPECT_NO_THROW(check_unchanged(path, read));

    // Another program writes other bytes over the file after the read and
    // puts its time back: the fingerprint is still that of what was read,
    // so the save finds the change.
    overwrite_keeping_time(path, lines_of('b', 60000));
    EXPECT_EQ(read.checksum, file_fingerprint(copy).checksum);
    EXPECT_THROW(check_unchanged(path, read), MyException);
}

TEST(ReadFingerprint, AFileChangedWhereItWasReadWhileTheRestIsReadMatchesNoLaterLook)
{
    TempDir dir;
    const std::string path = dir.write("d.a93", lines_of('a', 60000));
    std::size_t n = 0;
    // What the program has read changes while it reads the rest.
    const FileFingerprint read = read_through(path, n, [&] {
        overwrite_keeping_time(path, lines_of('c', 100) + lines_of('a', 59900));
    });
    EXPECT_EQ(n, 60000u);
    EXPECT_THROW(check_unchanged(path, read), MyException);
}

// The checksum tells bytes that only changed places: the same lines in
// another order, near each other or far apart, whole stripes of the sum
// (32 bytes) or parts of them, and a byte moved.
TEST(ReadFingerprint, TheChecksumTellsBytesThatChangedPlaces)
{
    TempDir dir;
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) lines.push_back("line " + std::to_string(1000 + i) + std::string(56, 'a' + i % 26));
    auto joined = [](const std::vector<std::string>& ls) {
        std::string text;
        for (const std::string& l : ls) text += l + "\r\n";
        return text;
    };
    const std::string text = joined(lines);
    const std::uint64_t original = file_fingerprint(dir.write("d.a93", text)).checksum;
    auto swapped = [&](std::size_t a, std::size_t b) {
        std::vector<std::string> ls = lines;
        std::swap(ls[a], ls[b]);
        return joined(ls);
    };
    std::string halves = text;  // the two 32-byte halves of the first stripes swapped
    std::rotate(halves.begin(), halves.begin() + 32, halves.begin() + 64);
    std::string moved = text;  // one byte moved to the end
    moved.erase(100, 1);
    moved.push_back(text[100]);
    const std::string changes[] = {swapped(0, 1), swapped(3, 190), swapped(16, 32), halves, moved};
    for (const std::string& changed : changes) {
        ASSERT_EQ(changed.size(), text.size());
        ASSERT_NE(changed, text);
        EXPECT_NE(file_fingerprint(dir.write("d.a93", changed)).checksum, original);
    }
}

// A read that stops before the end (a cancelled open) gives no checksum of
// its own: the fingerprint is then that of the file as it stands.
TEST(ReadFingerprint, AReadThatStopsShortFallsBackToTheFileAsItStands)
{
    TempDir dir;
    const std::string path = dir.write("d.a93", lines_of('a', 1000));
    ReadFingerprint reading(path);
    LineReader lines;
    ASSERT_TRUE(lines.open(path));
    std::string line;
    ASSERT_TRUE(lines.next(line));
    lines.close();
    EXPECT_EQ(reading.take(), file_fingerprint(path));
}

}  // namespace
// What a refused save writes under a new name is the file as it was read,
// however the file changed after the read: written over in place by this
// program or another (which the system holds back until the bytes are kept),
// replaced under its name, or written through a descriptor that was open for
// writing already while the file was read. The copy's bytes are checked
// against the file as it was first written, not through the fingerprint.
TEST(FileAsRead, HoldsTheBytesReadHoweverTheFileChangesAfterwards)
{
    struct Case {
        const char* what;
        std::function<void(const TempDir&, const std::string& path, const std::string& other)> change;
        bool openForWriting;  // a writer holds the file open while it is read
    };
    const std::vector<Case> cases = {
        {"in place by this program",
         [](const TempDir&, const std::string& path, const std::string& other) { overwrite_keeping_time(path, other); },
         false},
        {"in place by another program",
         [](const TempDir& dir, const std::string& path, const std::string&) {
             const CommandResult r = run_command({"sh", "-c", "cat \"$1\" > \"$2\"", "sh", dir.file("other"), path});
             ASSERT_EQ(r.status, 0) << r.err;
         },
         false},
        {"replaced under its name",
         [](const TempDir& dir, const std::string& path, const std::string&) {
             std::filesystem::rename(dir.file("other"), path);
         },
         false},
        {"through a writer open since before the read",
         [](const TempDir&, const std::string& path, const std::string& other) { overwrite_keeping_time(path, other); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string original = lines_of('a', 20000);
        const std::string other = lines_of('b', 20000);
        const std::string path = dir.write("d.a93", original);
        dir.write("other", other);
        std::ofstream writer;
        if (c.openForWriting) writer.open(path, std::ios::binary | std::ios::in | std::ios::out);
        std::size_t n = 0;
        const FileFingerprint read = read_through(path, n);
        ASSERT_EQ(n, 20000u);
        c.change(dir, path, other);
        writer.close();
        ASSERT_EQ(dir.read("d.a93"), other);
        EXPECT_THROW(check_unchanged(path, read), MyException);
        ASSERT_TRUE(read.asRead);
        const std::string copy = read.asRead->path();
        ASSERT_FALSE(copy.empty());
        std::ifstream in(copy, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(kept == original) << "the copy holds " << kept.size() << " bytes, not the file as read";
        EXPECT_EQ(read.asRead->path(), copy) << "asked again, the same copy";
    }
}

// A program that forks and goes on without exec (as the tests that give up
// root do) has no lease thread in the child: a lease taken there would hold
// a writer back until the system gives up on it. The child keeps the bytes
// read by copying them, and a writer goes on at once.
TEST(FileAsRead, AChildForkedWithoutExecKeepsTheBytesReadToo)
{
    TempDir dir;
    const std::string original = lines_of('a', 2000), other = lines_of('b', 2000);
    const std::string path = dir.write("d.a93", original);
    std::size_t n = 0;
    const FileFingerprint parent = read_through(path, n);  // the lease thread runs from here on
    ASSERT_TRUE(parent.asRead);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::size_t m = 0;
        const FileFingerprint read = read_through(path, m);
        const auto before = std::chrono::steady_clock::now();
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << other;
        }
        const bool prompt = std::chrono::steady_clock::now() - before < std::chrono::seconds(20);
        const std::string copy = read.asRead ? read.asRead->path() : std::string();
        std::ifstream in(copy, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ::_exit(!prompt ? 2 : copy.empty() ? 3 : kept != original ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the writer waited for the lease, 3: no copy, 4: the copy differs";
    EXPECT_EQ(dir.read("d.a93"), other);
}

}  // namespace marvik::test
