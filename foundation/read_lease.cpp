#include "foundation/read_lease.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace marvik {

namespace {

// The signal the system sends when a lease breaks; one of the real-time
// signals, which only what installs a handler for it uses.
int lease_signal() { return SIGRTMIN + 6; }

int wakePipe[2] = {-1, -1};

// Runs on whichever thread the signal finds: wakes the lease thread.
void on_lease_signal(int)
{
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t w = ::write(wakePipe[1], &c, 1);
    errno = saved;
}

// The lease thread: waits for a lease to break and tells the holders.
// Made once and kept to the end of the process.
class LeaseThread {
public:
    // Null when the process cannot watch leases.
    static LeaseThread* get()
    {
        static LeaseThread* const one = make();
        return one;
    }

    pid_t tid() const { return tid_; }
    // A child forked without exec has no lease thread of its own.
    bool ours() const { return ::getpid() == pid_; }

    void add(const std::weak_ptr<LeaseHolder>& holder)
    {
        const std::lock_guard<std::mutex> lock(m_);
        std::erase_if(holders_, [](const std::weak_ptr<LeaseHolder>& h) { return h.expired(); });
        holders_.push_back(holder);
    }

private:
    static LeaseThread* make()
    {
        // Another part of the process using the signal keeps it.
        struct sigaction old {};
        if (::sigaction(lease_signal(), nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            return nullptr;
        if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
        struct sigaction sa {};
        sa.sa_handler = on_lease_signal;
        sa.sa_flags = SA_RESTART;
        sigemptyset(&sa.sa_mask);
        if (::sigaction(lease_signal(), &sa, nullptr) != 0) return nullptr;
        auto* t = new LeaseThread;
        try {
            std::thread([t] { t->run(); }).detach();
        } catch (const std::system_error&) {
            delete t;
            return nullptr;
        }
        std::unique_lock<std::mutex> lock(t->m_);
        t->started_.wait(lock, [t] { return t->tid_ != 0; });
        return t;
    }

    void run()
    {
        {
            const std::lock_guard<std::mutex> lock(m_);
            tid_ = static_cast<pid_t>(::syscall(SYS_gettid));
        }
        started_.notify_all();
        pollfd p{wakePipe[0], POLLIN, 0};
        while (true) {
            if (::poll(&p, 1, -1) <= 0) continue;
            char drain[64];
            while (::read(wakePipe[0], drain, sizeof drain) > 0) {}
            std::vector<std::shared_ptr<LeaseHolder>> now;
            {
                const std::lock_guard<std::mutex> lock(m_);
                for (const std::weak_ptr<LeaseHolder>& h : holders_)
                    if (auto held = h.lock()) now.push_back(std::move(held));
            }
            for (const auto& h : now) h->writer_waits();
        }
    }

    std::mutex m_;
    std::condition_variable started_;
    pid_t tid_ = 0;
    const pid_t pid_ = ::getpid();
    std::vector<std::weak_ptr<LeaseHolder>> holders_;
};

}  // namespace

bool take_read_lease(int fd, const std::weak_ptr<LeaseHolder>& holder)
{
    LeaseThread* t = LeaseThread::get();
    if (!t || !t->ours()) return false;
    // Registered first: a lease that breaks at once finds its holder.
    t->add(holder);
    if (::fcntl(fd, F_SETSIG, lease_signal()) != 0 || ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) return false;
    // The signal to the lease thread alone, not to whatever thread runs.
    const f_owner_ex owner{F_OWNER_TID, t->tid()};
    if (::fcntl(fd, F_SETOWN_EX, &owner) != 0) {
        let_go_lease(fd);
        return false;
    }
    return true;
}

bool lease_broken(int fd) { return ::fcntl(fd, F_GETLEASE) == F_UNLCK; }

void let_go_lease(int fd) { ::fcntl(fd, F_SETLEASE, F_UNLCK); }

}  // namespace marvik
