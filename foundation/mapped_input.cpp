#include "foundation/mapped_input.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marvik {

namespace {

// A part of the file mapped at a time: large enough that the mapping calls
// cost nothing beside the reading, small enough that the process does not
// hold the whole file.
constexpr std::uint64_t partBytes = std::uint64_t(8) << 20;

// The mappings being read, for the SIGBUS handler: a slot is taken by a
// reader for its life, its range set while a part is mapped.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0}, end{0};
    std::atomic<bool> lost{false};
};
std::array<Slot, 64> slots;
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

struct sigaction previousBus {};
std::uintptr_t pageBytes = 4096;

// Bytes of a mapping that the file no longer holds: a page of zeros takes
// their place and the reader is told, instead of the process being killed.
// Any other SIGBUS goes where it went before.
void on_bus(int sig, siginfo_t* info, void* context)
{
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& s : slots) {
        const std::uintptr_t b = s.begin.load(std::memory_order_acquire);
        if (b == 0 || at < b || at >= s.end.load(std::memory_order_acquire)) continue;
        void* page = reinterpret_cast<void*>(at & ~(pageBytes - 1));
        if (::mmap(page, pageBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            s.lost.store(true, std::memory_order_release);
            return;
        }
        break;
    }
    if ((previousBus.sa_flags & SA_SIGINFO) && previousBus.sa_sigaction) {
        previousBus.sa_sigaction(sig, info, context);
        return;
    }
    if (previousBus.sa_handler != SIG_DFL && previousBus.sa_handler != SIG_IGN) {
        previousBus.sa_handler(sig);
        return;
    }
    // The fault comes again on return, now with the system's own action.
    ::sigaction(SIGBUS, &previousBus, nullptr);
}

bool handler_installed()
{
    static const bool installed = [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        if (page > 0) pageBytes = static_cast<std::uintptr_t>(page);
        struct sigaction sa {};
        sa.sa_sigaction = on_bus;
        sa.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&sa.sa_mask);
        return ::sigaction(SIGBUS, &sa, &previousBus) == 0;
    }();
    return installed;
}

int take_slot()
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        bool free = false;
        if (slots[i].taken.compare_exchange_strong(free, true)) {
            slots[i].lost.store(false);
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

std::unique_ptr<MappedInput> MappedInput::open(const std::string& path)
{
    const int fd = open_input_fd(path);
    if (fd < 0) return nullptr;
    // An empty file is read (a file of the system's that tells no size may
    // still hold bytes), and so is one whose first part cannot be mapped (a
    // file system without mappings).
    struct stat st {};
    const int slot = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && handler_installed() ? take_slot()
                                                                                                           : -1;
    if (slot < 0) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    std::unique_ptr<MappedInput> in(new MappedInput(fd, static_cast<std::uint64_t>(st.st_size), slot));
    if (!in->map_part()) {
        const int err = errno;
        in.reset();
        errno = err;
        return nullptr;
    }
    in->pass_ = watch_pass(fd);
    return in;
}

MappedInput::~MappedInput()
{
    unmap();
    // The watch's last look at the file is through the descriptor.
    pass_.reset();
    ::close(fd_);
    slots[static_cast<std::size_t>(slot_)].taken.store(false);
}

bool MappedInput::failed() const
{
    return failed_ || slots[static_cast<std::size_t>(slot_)].lost.load(std::memory_order_acquire);
}

void MappedInput::unmap()
{
    if (!map_) return;
    Slot& s = slots[static_cast<std::size_t>(slot_)];
    s.begin.store(0, std::memory_order_release);
    s.end.store(0, std::memory_order_release);
    ::munmap(map_, mapLength_);
    map_ = nullptr;
}

// Maps the part of the file that holds byte at_, its pages read in at once.
bool MappedInput::map_part()
{
    unmap();
    mapStart_ = at_ / partBytes * partBytes;
    mapLength_ = std::min(partBytes, size_ - mapStart_);
    void* p = ::mmap(nullptr, mapLength_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, static_cast<off_t>(mapStart_));
    if (p == MAP_FAILED) return false;
    map_ = static_cast<char*>(p);
    Slot& s = slots[static_cast<std::size_t>(slot_)];
    s.end.store(reinterpret_cast<std::uintptr_t>(map_) + mapLength_, std::memory_order_release);
    s.begin.store(reinterpret_cast<std::uintptr_t>(map_), std::memory_order_release);
    return true;
}

std::size_t MappedInput::next(const char*& data, std::size_t most)
{
    if (failed()) return 0;
    if (at_ >= size_) {
        if (pass_) pass_->ended(at_);
        return 0;
    }
    if ((!map_ || at_ < mapStart_ || at_ >= mapStart_ + mapLength_) && !map_part()) {
        failed_ = true;
        return 0;
    }
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(most, mapStart_ + mapLength_ - at_));
    data = map_ + (at_ - mapStart_);
    if (pass_) pass_->took(data, n, at_);
    // Bytes that went while the watch took them are no bytes of the file.
    if (failed()) return 0;
    at_ += n;
    return n;
}

bool MappedInput::seek(std::uint64_t offset)
{
    if (offset > size_) return false;
    at_ = offset;
    return true;
}

}  // namespace marvik
