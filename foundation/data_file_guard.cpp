#include "foundation/data_file_guard.h"

#include "foundation/records.h"
#include "foundation/staged_files.h"
#include "foundation/strings.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace marvik {

namespace {

// A 64-bit checksum of a byte stream fed in pieces of any size, four lanes
// of 8-byte words at a time (the rounds of xxHash64), so that taking it costs
// little beside reading the file.
class Checksum {
public:
    void add(const unsigned char* p, std::size_t n)
    {
        total_ += n;
        if (have_) {
            const std::size_t take = std::min(n, sizeof tail_ - have_);
            std::memcpy(tail_ + have_, p, take);
            have_ += take;
            p += take;
            n -= take;
            if (have_ < sizeof tail_) return;
            stripe(tail_);
            have_ = 0;
        }
        // The lanes in locals: the bytes may alias anything, members would
        // be stored and loaded again at every stripe.
        std::uint64_t a = lane_[0], b = lane_[1], c = lane_[2], d = lane_[3];
        for (; n >= sizeof tail_; p += sizeof tail_, n -= sizeof tail_) {
            a = round(a, word(p));
            b = round(b, word(p + 8));
            c = round(c, word(p + 16));
            d = round(d, word(p + 24));
        }
        lane_[0] = a, lane_[1] = b, lane_[2] = c, lane_[3] = d;
        std::memcpy(tail_, p, n);
        have_ = n;
    }
    std::uint64_t value() const
    {
        std::uint64_t h = rotl(lane_[0], 1) + rotl(lane_[1], 7) + rotl(lane_[2], 12) + rotl(lane_[3], 18);
        for (std::uint64_t l : lane_) h = (h ^ round(0, l)) * p1 + p4;
        h += total_;
        for (std::size_t i = 0; i < have_; ++i) h = rotl(h ^ (tail_[i] * p5), 11) * p1;
        h ^= h >> 33;
        h *= p2;
        h ^= h >> 29;
        h *= p3;
        return h ^ (h >> 32);
    }

private:
    static constexpr std::uint64_t p1 = 11400714785074694791ULL, p2 = 14029467366897019727ULL,
                                   p3 = 1609587929392839161ULL, p4 = 9650029242287828579ULL,
                                   p5 = 2870177450012600261ULL;
    static std::uint64_t rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
    static std::uint64_t round(std::uint64_t acc, std::uint64_t v) { return rotl(acc + v * p2, 31) * p1; }
    static std::uint64_t word(const unsigned char* p)
    {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
        return v;
    }
    void stripe(const unsigned char* p)
    {
        for (int i = 0; i < 4; ++i) lane_[i] = round(lane_[i], word(p + 8 * i));
    }

    std::uint64_t lane_[4] = {p1 + p2, p2, 0, 0 - p1};
    unsigned char tail_[32] = {};
    std::size_t have_ = 0;
    std::uint64_t total_ = 0;
};

std::int64_t nanoseconds(const struct timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The fingerprint's fields from the file's status, without the checksum.
FileFingerprint from_status(const struct stat& st)
{
    FileFingerprint f;
    f.taken = true;
    f.device = st.st_dev;
    f.inode = st.st_ino;
    f.size = static_cast<std::uint64_t>(st.st_size);
    f.modified = nanoseconds(st.st_mtim);
    return f;
}

bool same_status(const FileFingerprint& a, const FileFingerprint& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified == b.modified;
}

// The checksum of the open file `fd` whose status is `f`; false when the file
// changed while it was read.
bool add_checksum(int fd, const std::string& path, FileFingerprint& f)
{
    // No larger than the file needs: a small file is read at every open.
    std::vector<unsigned char> buf(static_cast<std::size_t>(std::clamp<std::uint64_t>(f.size + 1, 4096, 1 << 18)));
    Checksum sum;
    while (true) {
        const ssize_t got = ::read(fd, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw MyException("Cannot read " + path + ": " + std::strerror(errno));
        if (got == 0) break;
        sum.add(buf.data(), static_cast<std::size_t>(got));
    }
    f.checksum = sum.value();
    struct stat after {};
    return ::fstat(fd, &after) == 0 && same_status(f, from_status(after));
}

// For tests of two saves at once. With MARVIK_SAVE_HOLD naming a file, a save
// that holds the lock and has made its last check says so by creating that
// name + ".held" and waits, at most a minute, while the named file exists:
// the test starts a second save of the same file meanwhile.
void hold_for_tests()
{
    const char* hold = std::getenv("MARVIK_SAVE_HOLD");
    if (!hold || !*hold) return;
    const std::string held = std::string(hold) + ".held";
    const int fd = ::open(held.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (::access(hold, F_OK) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The advisory lock of a save on its data file, released when it goes. Every
// save of the suite takes it on the file it is about to replace, so two saves
// of one file never check and commit at the same time. Locks are released by
// the system when a process ends, so none outlives a killed save.
class SaveLock {
public:
    ~SaveLock()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    // False with the reason when the file is gone or another save kept it
    // locked for a minute. A file system without locks gives no lock and no
    // refusal: the checks still run.
    bool take(const std::string& path, std::string& why)
    {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) {
            why = changed_file_message(path);
            return false;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) return true;
            if (std::chrono::steady_clock::now() >= until) {
                why = "The file " + path + " is being saved by another program; nothing was written.";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // The file the lock is on, as the lock found it.
    bool status(struct stat& st) const { return ::fstat(fd_, &st) == 0; }

private:
    int fd_ = -1;
};

}  // namespace

FileFingerprint file_fingerprint(const std::string& path)
{
    // Through the suite's reading open, as the reader that read the file.
    const int fd = open_input_fd(path);
    if (fd < 0) throw MyException("Cannot open file " + path + ": " + std::strerror(errno));
    FileFingerprint f;
    try {
        struct stat st {};
        if (::fstat(fd, &st) != 0) throw MyException("Cannot read " + path + ": " + std::strerror(errno));
        f = from_status(st);
        // Changed while being read: neither state's fingerprint, so that
        // the save refuses whatever the file holds now.
        if (!add_checksum(fd, path, f)) f.checksum = ~f.checksum;
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return f;
}

std::string changed_file_message(const std::string& path)
{
    return "The file " + path + " has changed since it was opened; nothing was written." + CRLF +
           "Open the file again and repeat the changes.";
}

void check_unchanged(const std::string& path, const FileFingerprint& read)
{
    if (!read.taken) return;
    struct stat st {};
    // The status tells most changes at once; same status, the bytes decide.
    if (::stat(path.c_str(), &st) != 0 || !same_status(read, from_status(st)))
        throw MyException(changed_file_message(path));
    FileFingerprint now;
    try {
        now = file_fingerprint(path);
    } catch (const MyException&) {
        throw MyException(changed_file_message(path));
    }
    if (!(now == read)) throw MyException(changed_file_message(path));
}

bool commit_unchanged(const std::vector<TempOutput*>& outputs, const std::string& dataFile, FileFingerprint& read,
                      const std::string& nextData, std::string& why)
{
    SaveLock lock;
    if (!lock.take(dataFile, why)) return false;
    try {
        // The lock is on the file the name held when it was taken; a save
        // that put its file in place meanwhile has replaced that file.
        struct stat st {};
        if (read.taken && (!lock.status(st) || st.st_dev != read.device || st.st_ino != read.inode))
            throw MyException(changed_file_message(dataFile));
        check_unchanged(dataFile, read);
    } catch (const MyException& e) {
        why = e.what();
        return false;
    }
    hold_for_tests();
    if (!TempOutput::commit_together(outputs, why)) return false;
    // The program goes on with the file it wrote: its next save is checked
    // against that.
    try {
        read = file_fingerprint(nextData);
    } catch (const MyException&) {
        read = FileFingerprint{};
    }
    return true;
}

}  // namespace marvik
