// What the benchmarks share for timing: the processor time of the calling
// thread (on a busy machine the clock also counts the waits for a core) and
// the best of several runs on both clocks.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>

namespace marvik::bench {

inline double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The best of several runs, on the clock and in processor time.
struct Timing {
    double wall = 1e9, cpu = 1e9;
    template <typename Run>
    void run(Run&& once)
    {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = thread_cpu_seconds();
        once();
        cpu = std::min(cpu, thread_cpu_seconds() - c0);
        wall = std::min(wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
};

}  // namespace marvik::bench
