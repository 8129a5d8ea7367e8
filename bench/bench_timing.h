// What the benchmarks share for timing: the processor time of the calling
// thread (on a busy machine the clock also counts the waits for a core) and
// the best of several runs on both clocks.
#pragma once

#include "foundation/textio.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>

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

// Every line of a text file read and nothing done with it, best of `runs`:
// the least any reader of the file's lines pays, as the reference of a
// text read timed in the same run.
inline Timing line_pass_seconds(const std::string& path, int runs)
{
    Timing best;
    for (int run = 0; run < runs; ++run) {
        best.run([&] {
            LineReader in;
            std::string line;
            std::size_t bytes = 0;
            if (in.open(path))
                while (in.next(line)) bytes += line.size();
            static volatile std::size_t sink;
            sink = bytes;
        });
    }
    return best;
}

}  // namespace marvik::bench
