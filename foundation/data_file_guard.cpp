#include "foundation/data_file_guard.h"

#include "foundation/file_test_seam.h"
#include "foundation/read_lease.h"
#include "foundation/records.h"
#include "foundation/staged_files.h"
#include "foundation/strings.h"
#include "foundation/system.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marvik {

namespace {

// The checksum's stripes to a block, the key of each word of a block and
// those of the scrambling after it (from a fixed sequence: SplitMix64).
constexpr int blockStripes = 16;
constexpr std::uint64_t scramblePrime = 2654435761U;
struct ChecksumKeys {
    alignas(16) std::uint64_t k[4 * blockStripes + 4];
    constexpr ChecksumKeys() : k{}
    {
        std::uint64_t x = 0x9E3779B97F4A7C15ULL;
        for (std::uint64_t& v : k) {
            x += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            v = z ^ (z >> 31);
        }
    }
};
constexpr ChecksumKeys keys{};

// A 64-bit checksum of a byte stream fed in pieces of any size. Four lanes
// of 8-byte words a stripe of 32 bytes, each word mixed with a key of its
// place in a block of 16 stripes and multiplied half by half, the lanes
// scrambled after every block (the accumulation of XXH3): one multiplication
// for 16 bytes where the processor has SSE2, so that taking it costs little
// beside reading the file. The keys and the scrambling make the sum depend
// on where each byte stands.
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
            stripes(tail_, 1);
            have_ = 0;
        }
        const std::size_t whole = n / sizeof tail_;
        stripes(p, whole);
        p += whole * sizeof tail_;
        n -= whole * sizeof tail_;
        std::memcpy(tail_, p, n);
        have_ = n;
    }
    std::uint64_t value() const
    {
        std::uint64_t h = total_ * p1;
        for (std::uint64_t l : lane_) h = rotl(h ^ mix(l), 27) * p1 + p4;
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
    static std::uint64_t mix(std::uint64_t v)
    {
        v ^= v >> 33;
        v *= p2;
        v ^= v >> 29;
        return v * p3;
    }
    static std::uint64_t word(const unsigned char* p)
    {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
        return v;
    }
    // `count` stripes of 32 bytes from `p`.
    void stripes(const unsigned char* p, std::size_t count);

    std::uint64_t lane_[4] = {p3, p1, p2, p4};
    int stripe_ = 0;  // the place of the next stripe in its block
    unsigned char tail_[32] = {};
    std::size_t have_ = 0;
    std::uint64_t total_ = 0;
};

#if defined(__SSE2__) && defined(__x86_64__)
void Checksum::stripes(const unsigned char* p, std::size_t count)
{
    // The lanes in registers: the bytes may alias anything, members would
    // be stored and loaded again at every stripe.
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lane_));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lane_ + 2));
    const __m128i prime = _mm_set1_epi64x(static_cast<long long>(scramblePrime));
    for (; count > 0; --count, p += sizeof tail_) {
        // A mapped file's bytes come from memory not yet read, page by
        // page, where the processor's own look-ahead stops.
        __builtin_prefetch(p + 2048);
        const __m128i* key = reinterpret_cast<const __m128i*>(keys.k + 4 * stripe_);
        auto lanes = [](__m128i acc, __m128i d, __m128i k) {
            const __m128i dk = _mm_xor_si128(d, k);
            const __m128i product = _mm_mul_epu32(dk, _mm_srli_epi64(dk, 32));
            return _mm_add_epi64(_mm_add_epi64(acc, _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2))), product);
        };
        a = lanes(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_load_si128(key));
        b = lanes(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), _mm_load_si128(key + 1));
        if (++stripe_ < blockStripes) continue;
        stripe_ = 0;
        const __m128i* scramble = reinterpret_cast<const __m128i*>(keys.k + 4 * blockStripes);
        auto mixed = [&](__m128i acc, __m128i k) {
            acc = _mm_xor_si128(_mm_xor_si128(acc, _mm_srli_epi64(acc, 47)), k);
            const __m128i low = _mm_mul_epu32(acc, prime);
            const __m128i high = _mm_mul_epu32(_mm_srli_epi64(acc, 32), prime);
            return _mm_add_epi64(low, _mm_slli_epi64(high, 32));
        };
        a = mixed(a, _mm_load_si128(scramble));
        b = mixed(b, _mm_load_si128(scramble + 1));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lane_), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lane_ + 2), b);
}
#else
void Checksum::stripes(const unsigned char* p, std::size_t count)
{
    std::uint64_t l[4] = {lane_[0], lane_[1], lane_[2], lane_[3]};
    for (; count > 0; --count, p += sizeof tail_) {
        const std::uint64_t* key = keys.k + 4 * stripe_;
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t d = word(p + 8 * i), dk = d ^ key[i];
            l[i ^ 1] += d;
            l[i] += (dk & 0xFFFFFFFFu) * (dk >> 32);
        }
        if (++stripe_ < blockStripes) continue;
        stripe_ = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t v = l[i] ^ (l[i] >> 47) ^ keys.k[4 * blockStripes + i];
            l[i] = v * scramblePrime;
        }
    }
    for (int i = 0; i < 4; ++i) lane_[i] = l[i];
}
#endif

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

// An unnamed file for the copy of a data file of `size` bytes at `path`:
// in the system's temporary folder, else beside the data file, where the
// disk keeps room for a save besides (the copy never takes the room the
// save's own files need); -1 when there is none.
int unnamed_copy_file(const std::string& path, std::uint64_t size)
{
    std::vector<std::string> folders;
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (!ec) folders.push_back(tmp.string());
    const std::string beside = extract_dir(path);
    folders.push_back(beside.empty() ? std::string(".") : beside);
    for (const std::string& folder : folders) {
        struct statvfs v {};
        if (::statvfs(folder.c_str(), &v) != 0) continue;
        const std::uint64_t room = static_cast<std::uint64_t>(v.f_bavail) * v.f_frsize;
        if (room / 3 < size) continue;
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
    }
    return -1;
}

// Writes `n` bytes at `at` of `fd`; false when they did not all go.
bool write_at(int fd, const void* p, std::size_t n, std::uint64_t at)
{
    for (std::size_t done = 0; done < n;) {
        const ssize_t w = ::pwrite(fd, static_cast<const char*>(p) + done, n - done, static_cast<off_t>(at + done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

// What a FileAsRead holds: the data file itself under its lease until a
// copy is made, or the copy.
struct FileAsRead::Source final : LeaseHolder {
    std::mutex m;
    std::string dataPath;  // where the copy may go beside
    std::uint64_t size = 0;
    int file = -1;  // the data file as it was read, while leased
    bool leased = false;
    int copy = -1;  // the unnamed copy, once made
    std::uint64_t copySum = 0;
    std::optional<std::uint64_t> readSum;  // the checksum of the read, once it is whole
    bool tried = false;                    // the copy was made or could not be

    ~Source() override
    {
        let_go();
        if (copy >= 0) ::close(copy);
    }
    void writer_waits() override
    {
        const std::lock_guard<std::mutex> lock(m);
        if (leased && lease_broken(file)) make_copy();
    }
    // Under `m`: the copy of the leased file, its checksum taken as it is
    // made; then the lease goes, the writer going on.
    void make_copy()
    {
        if (tried || file < 0) return let_go();
        tried = true;
        copy = unnamed_copy_file(dataPath, size);
        std::vector<unsigned char> buf(static_cast<std::size_t>(std::clamp<std::uint64_t>(size + 1, 4096, 1 << 20)));
        Checksum sum;
        std::uint64_t at = 0;
        while (copy >= 0) {
            const ssize_t got = ::pread(file, buf.data(), buf.size(), static_cast<off_t>(at));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (got < 0 || at != size) drop_copy();
                break;
            }
            sum.add(buf.data(), static_cast<std::size_t>(got));
            if (!write_at(copy, buf.data(), static_cast<std::size_t>(got), at)) drop_copy();
            at += static_cast<std::uint64_t>(got);
        }
        copySum = sum.value();
        let_go();
    }
    void let_go()
    {
        if (leased) let_go_lease(file);
        leased = false;
        if (file >= 0) ::close(file);
        file = -1;
    }
    void drop_copy()
    {
        if (copy >= 0) ::close(copy);
        copy = -1;
    }
};

namespace {

// The bytes read kept for a refused save (FileAsRead): the data file under a
// read lease, else a copy made as the bytes come; a copy that cannot take
// them all is no copy.
class CopyOfRead {
public:
    CopyOfRead() = default;
    CopyOfRead(const CopyOfRead&) = delete;
    CopyOfRead& operator=(const CopyOfRead&) = delete;
    // Starts keeping the `size` bytes of the data file `path`, open as `fd`.
    void open(const std::string& path, int fd, std::uint64_t size)
    {
        source_ = std::make_shared<FileAsRead::Source>();
        source_->dataPath = path;
        source_->size = size;
        eager_ = false;
        // The lease on a descriptor of its own, which outlives the reader's.
        const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (own >= 0) {
            // Held while the lease is taken: a writer coming at once waits
            // until the source is whole.
            const std::lock_guard<std::mutex> lock(source_->m);
            source_->file = own;
            if (take_read_lease(own, source_)) {
                source_->leased = true;
                return;
            }
            source_->let_go();
        }
        eager_ = true;
        source_->copy = unnamed_copy_file(path, size);
    }
    void add(const void* p, std::size_t n, std::uint64_t at)
    {
        if (eager_ && source_->copy >= 0 && !write_at(source_->copy, p, n, at)) source_->drop_copy();
    }
    // A new read from the first byte.
    void restart()
    {
        if (eager_ && source_->copy >= 0 && ::ftruncate(source_->copy, 0) != 0) source_->drop_copy();
    }
    // What was read of `size` bytes with checksum `sum`, now the caller's;
    // null when nothing is kept.
    std::shared_ptr<const FileAsRead> take(std::uint64_t size, std::uint64_t sum)
    {
        if (!source_) return nullptr;
        {
            const std::lock_guard<std::mutex> lock(source_->m);
            source_->readSum = sum;
            if (eager_) {
                struct stat st {};
                if (source_->copy < 0 || ::fstat(source_->copy, &st) != 0 ||
                    static_cast<std::uint64_t>(st.st_size) != size) {
                    source_.reset();
                    return nullptr;
                }
                source_->copySum = sum;
                source_->tried = true;
            }
        }
        return std::make_shared<const FileAsRead>(std::move(source_));
    }

private:
    std::shared_ptr<FileAsRead::Source> source_;
    bool eager_ = false;
};

// The checksum of the open file `fd` whose status is `f`; false when the file
// changed while it was read. The bytes go into `copy` too.
bool add_checksum(int fd, const std::string& path, FileFingerprint& f, CopyOfRead& copy)
{
    // No larger than the file needs: a small file is read at every open.
    std::vector<unsigned char> buf(static_cast<std::size_t>(std::clamp<std::uint64_t>(f.size + 1, 4096, 1 << 18)));
    Checksum sum;
    std::uint64_t at = 0;
    while (true) {
        const ssize_t got = ::read(fd, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw MyException("Cannot read " + path + ": " + std::strerror(errno));
        if (got == 0) break;
        sum.add(buf.data(), static_cast<std::size_t>(got));
        copy.add(buf.data(), static_cast<std::size_t>(got), at);
        at += static_cast<std::uint64_t>(got);
    }
    f.checksum = sum.value();
    struct stat after {};
    return ::fstat(fd, &after) == 0 && same_status(f, from_status(after)) && at == f.size;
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

// One read of a watched file: its bytes go into the checksum while they
// come in order from the first one.
struct ReadPass final : InputPass {
    std::shared_ptr<std::optional<FileFingerprint>> whole;  // where a read to the end goes
    int fd = -1;
    FileFingerprint status;  // at the open
    std::uint64_t hashed = 0;
    bool inOrder = true;
    bool done = false;  // the fingerprint of a read to the end is given
    Checksum sum;
    CopyOfRead copy;

    void took(const void* p, std::size_t n, std::uint64_t at) override
    {
        if (inOrder && at == hashed) {
            sum.add(static_cast<const unsigned char*>(p), n);
            copy.add(p, n, hashed);
            hashed += n;
        } else
            inOrder = false;
    }
    void ended(std::uint64_t at) override
    {
        if (!inOrder || hashed != at || done) return;
        // At the end, having read every byte once in order: the file's
        // fingerprint when its status is still what it was at the open,
        // with the copy of the bytes read. Changed while being read,
        // neither state's, so that a save refuses whatever the file holds
        // now, and no copy.
        FileFingerprint f = status;
        f.checksum = sum.value();
        struct stat after {};
        if (hashed != status.size || ::fstat(fd, &after) != 0 || !same_status(status, from_status(after)))
            f.checksum = ~f.checksum;
        else
            f.asRead = copy.take(hashed, f.checksum);
        *whole = f;
        done = true;
    }
    // A seek back to the start begins anew.
    void restart()
    {
        sum = Checksum{};
        hashed = 0;
        inOrder = true;
        done = false;
        copy.restart();
    }
};

// A stream of a watched file, which owns its descriptor.
struct StreamPass {
    ReadPass pass;
    std::uint64_t offset = 0;
};

ssize_t pass_read(void* cookie, char* buf, std::size_t size)
{
    StreamPass& p = *static_cast<StreamPass*>(cookie);
    ssize_t got;
    do got = ::read(p.pass.fd, buf, size);
    while (got < 0 && errno == EINTR);
    if (got < 0) return -1;
    if (got > 0) {
        p.pass.took(buf, static_cast<std::size_t>(got), p.offset);
        p.offset += static_cast<std::uint64_t>(got);
    } else
        p.pass.ended(p.offset);
    return got;
}

int pass_seek(void* cookie, off64_t* pos, int whence)
{
    StreamPass& p = *static_cast<StreamPass*>(cookie);
    const off_t to = ::lseek(p.pass.fd, static_cast<off_t>(*pos), whence);
    if (to < 0) return -1;
    *pos = to;
    p.offset = static_cast<std::uint64_t>(to);
    if (to == 0) p.pass.restart();
    return 0;
}

int pass_close(void* cookie)
{
    StreamPass* p = static_cast<StreamPass*>(cookie);
    const int r = ::close(p->pass.fd);
    delete p;
    return r;
}

}  // namespace

struct ReadFingerprint::Watch final : InputWatch {
    std::uint64_t device = 0, inode = 0;
    bool known = false;
    std::string path;
    // Of the last stream, when it was read to the end.
    std::shared_ptr<std::optional<FileFingerprint>> whole = std::make_shared<std::optional<FileFingerprint>>();

    bool watches(unsigned long long d, unsigned long long i) const override
    {
        return known && d == device && i == inode;
    }
    std::FILE* stream(int fd) override;
    std::unique_ptr<InputPass> pass(int fd) override;
    // Starts `p` on the open file `fd`; false for a file that is not a
    // regular one.
    bool start(ReadPass& p, int fd);
};

std::FILE* ReadFingerprint::Watch::stream(int fd)
{
    auto* p = new StreamPass;
    if (!start(p->pass, fd)) {
        delete p;
        return nullptr;
    }
    std::FILE* f = ::fopencookie(p, "rb", cookie_io_functions_t{pass_read, nullptr, pass_seek, pass_close});
    if (!f) {
        delete p;
        return nullptr;
    }
    std::setvbuf(f, nullptr, _IOFBF, std::size_t(1) << 16);
    return f;
}

std::unique_ptr<InputPass> ReadFingerprint::Watch::pass(int fd)
{
    auto p = std::make_unique<ReadPass>();
    if (!start(*p, fd)) return nullptr;
    return p;
}

bool ReadFingerprint::Watch::start(ReadPass& p, int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The last read decides: a new one drops what an earlier one found.
    whole->reset();
    p.whole = whole;
    p.fd = fd;
    p.status = from_status(st);
    p.copy.open(path, fd, p.status.size);
    return true;
}

ReadFingerprint::ReadFingerprint(const std::string& path) : watch_(std::make_unique<Watch>()), path_(path)
{
    watch_->path = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        watch_->device = st.st_dev;
        watch_->inode = st.st_ino;
        watch_->known = true;
    }
    add_input_watch(watch_.get());
}

ReadFingerprint::~ReadFingerprint() { remove_input_watch(watch_.get()); }

FileFingerprint ReadFingerprint::take()
{
    if (*watch_->whole) return **watch_->whole;
    try {
        return file_fingerprint(path_, KeepCopy::Yes);
    } catch (const MyException&) {
        return refused();
    }
}

FileFingerprint ReadFingerprint::refused()
{
    FileFingerprint none;
    none.taken = true;  // no file has device 0, inode 0, size 0 and time 0
    return none;
}

std::string FileAsRead::path() const
{
    const std::lock_guard<std::mutex> lock(source_->m);
    source_->make_copy();
    if (source_->copy < 0 || !source_->readSum || source_->copySum != *source_->readSum) return {};
    return "/proc/self/fd/" + std::to_string(source_->copy);
}

FileFingerprint file_fingerprint(const std::string& path, KeepCopy keep)
{
    // Through the suite's reading open, as the reader that read the file.
    const int fd = open_input_fd(path);
    if (fd < 0) throw MyException("Cannot open file " + path + ": " + std::strerror(errno));
    FileFingerprint f;
    try {
        struct stat st {};
        if (::fstat(fd, &st) != 0) throw MyException("Cannot read " + path + ": " + std::strerror(errno));
        f = from_status(st);
        CopyOfRead copy;
        if (keep == KeepCopy::Yes) copy.open(path, fd, f.size);
        // Changed while being read: neither state's fingerprint, so that
        // the save refuses whatever the file holds now.
        if (!add_checksum(fd, path, f, copy)) f.checksum = ~f.checksum;
        else if (keep == KeepCopy::Yes)
            f.asRead = copy.take(f.size, f.checksum);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return f;
}

void check_unchanged(const std::string& path, const FileFingerprint& read)
{
    if (!read.taken) return;
    struct stat st {};
    // The status tells most changes at once; same status, the bytes decide.
    if (::stat(path.c_str(), &st) != 0 || !same_status(read, from_status(st)))
        throw FileChanged(changed_file_message(path));
    FileFingerprint now;
    try {
        now = file_fingerprint(path);
    } catch (const MyException&) {
        throw FileChanged(changed_file_message(path));
    }
    if (!(now == read)) throw FileChanged(changed_file_message(path));
}

namespace {
const char* const repeatChanges = "Open the file again and repeat the changes.";
}

std::string changed_file_message(const std::string& path)
{
    return "The file " + path + " has changed since it was opened; nothing was written." + CRLF + repeatChanges;
}

std::string save_as_read_question(const std::string& message)
{
    // The question offers what the refusal's last line leaves to the user.
    std::string refusal = message;
    const std::string hint = std::string(CRLF) + repeatChanges;
    if (refusal.size() >= hint.size() && refusal.compare(refusal.size() - hint.size(), hint.size(), hint) == 0)
        refusal.erase(refusal.size() - hint.size());
    return refusal + CRLF + CRLF + "Save the file as it was read, with your changes, under a new name?";
}

std::string saved_as_read_note(const std::string& saved, const std::string& changed)
{
    return "File Changes Saved as:" + std::string(CRLF) + saved + CRLF +
           "(the file as it was read, with your changes)" + CRLF + "The changed file " + changed +
           " is as the other program left it.";
}

bool unchanged_since_read(const std::string& path, const FileFingerprint& read)
{
    if (!read.taken) return true;
    try {
        const FileFingerprint now = file_fingerprint(path);
        return now.size == read.size && now.modified == read.modified && now.checksum == read.checksum;
    } catch (const MyException&) {
        return false;
    }
}

std::string changed_backup_message(const std::string& backup)
{
    return "Original File Data NOT Deleted:" + std::string(CRLF) + backup + CRLF +
           "Another program changed the file while it was being saved; what it wrote is kept there.";
}

bool commit_unchanged(const std::vector<TempOutput*>& outputs, const std::string& dataFile, FileFingerprint& read,
                      const std::string& nextData, std::string& why, bool* changed)
{
    if (changed) *changed = false;
    SaveLock lock;
    if (!lock.take(dataFile, why)) {
        // A data file gone from its name has changed as much as any.
        if (changed && why == changed_file_message(dataFile)) *changed = true;
        return false;
    }
    try {
        // The lock is on the file the name held when it was taken; a save
        // that put its file in place meanwhile has replaced that file.
        struct stat st {};
        if (read.taken && (!lock.status(st) || st.st_dev != read.device || st.st_ino != read.inode))
            throw FileChanged(changed_file_message(dataFile));
        check_unchanged(dataFile, read);
    } catch (const FileChanged& e) {
        why = e.what();
        if (changed) *changed = true;
        return false;
    } catch (const MyException& e) {
        why = e.what();
        return false;
    }
    file_test_seam::hold_save_when_asked();
    if (!TempOutput::commit_together(outputs, why)) return false;
    // The program goes on with the file it wrote: its next save is checked
    // against that.
    try {
        read = file_fingerprint(nextData, KeepCopy::Yes);
    } catch (const MyException&) {
        read = FileFingerprint{};
    }
    return true;
}

}  // namespace marvik
