// Loaded into a program by the first-paint benchmark (LD_PRELOAD): when the
// program's application object is made, an event filter is installed that,
// at the first paint of a top-level window (not a dialog or a popup), writes
// "painted CPU_US" to the descriptor named by MARVIK_BENCH_PAINT_FD (the
// processor time the process took up to then). From then on it watches the
// event loop: once the loop has waited for events for a quarter of a second
// on end, the program is idle, and the hook writes "idle NS CPU_US" (the
// steady clock when that wait began, and the processor time up to then) and
// ends the process at once. The benchmark times from starting the process.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr long long quietNs = 250'000'000;

long long now_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

long long cpu_us()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<long long>(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1'000'000 + u.ru_utime.tv_usec +
           u.ru_stime.tv_usec;
}

int out_fd()
{
    const char* fd = std::getenv("MARVIK_BENCH_PAINT_FD");
    return fd ? std::atoi(fd) : 1;
}

void say(const char* line, int n)
{
    if (write(out_fd(), line, static_cast<std::size_t>(n)) < 0) _exit(2);
}

// When the event loop began its present wait (0: it is working), and the
// processor time then.
std::atomic<long long> waitingSince{0}, cpuAtWait{0};

void watch_for_idle()
{
    while (true) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const long long since = waitingSince.load();
        if (since != 0 && now_ns() - since >= quietNs) {
            char line[64];
            const int n = std::snprintf(line, sizeof line, "idle %lld %lld\n", since, cpuAtWait.load());
            say(line, n);
            _exit(0);
        }
    }
}

class FirstPaint final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->windowType() == Qt::Window) {
                painted_ = true;
                char line[48];
                const int n = std::snprintf(line, sizeof line, "painted %lld\n", cpu_us());
                say(line, n);
                QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
                if (!d) _exit(3);
                QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [] {
                    cpuAtWait = cpu_us();
                    waitingSince = now_ns();
                });
                QObject::connect(d, &QAbstractEventDispatcher::awake, [] { waitingSince = 0; });
                std::thread(watch_for_idle).detach();
            }
        }
        return false;
    }

private:
    bool painted_ = false;
};

void install() { QCoreApplication::instance()->installEventFilter(new FirstPaint(QCoreApplication::instance())); }

struct Register {
    Register() { qAddPreRoutine(install); }
} registerAtLoad;

}  // namespace
