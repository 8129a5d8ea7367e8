// What the benchmarks share for timing: the processor time of the calling
// thread (on a busy machine the clock also counts the waits for a core), the
// median of several runs on both clocks, and a command timed as a whole
// process (on the clock and in the processor time the process took).
#pragma once

#include "foundation/textio.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace marvik::bench {

inline double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The median of several runs, on the clock and in processor time: a run
// that met a quiet moment of a shared machine is no more the figure than one
// that met a load spike.
struct Timing {
    double wall = 0, cpu = 0;
    template <typename Run>
    void run(Run&& once)
    {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = thread_cpu_seconds();
        once();
        const double c = thread_cpu_seconds() - c0;
        add(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), c);
    }
    // One run measured elsewhere (a whole process).
    void add(double wallSeconds, double cpuSeconds)
    {
        walls_.push_back(wallSeconds);
        cpus_.push_back(cpuSeconds);
        wall = median(walls_);
        cpu = median(cpus_);
    }
    int runs() const { return static_cast<int>(walls_.size()); }

private:
    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    std::vector<double> walls_, cpus_;
};

// One run of `command` through /bin/sh as a whole process: its time on the
// clock and the processor time (user and system) of it and its children.
// False when it could not run or did not exit with 0.
inline bool run_process(const std::string& command, Timing& into)
{
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage u{};
    if (pid < 0 || wait4(pid, &status, 0, &u) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    into.add(wall, s(u.ru_utime) + s(u.ru_stime));
    return true;
}

// The benchmark's own executable, which runs each timed part as a process of
// its own (`SELF --child PART ARGS`), so that it is timed as the reference
// is: a whole process from its start to its exit.
inline std::string self_path()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// Whole processes taken in turns: every command once a round, in the order
// given, `rounds` rounds after one round not counted (it brings the files
// into the page cache), so that all the commands meet the same load of a
// shared machine. One Timing (the medians) per command. Exits naming the
// command when one fails.
inline std::vector<Timing> processes_in_turns(const std::vector<std::string>& commands, int rounds)
{
    std::vector<Timing> t(commands.size());
    for (int round = -1; round < rounds; ++round)
        for (std::size_t k = 0; k < commands.size(); ++k) {
            Timing warm;
            if (!run_process(commands[k], round < 0 ? warm : t[k])) {
                std::fprintf(stderr, "failed: %s\n", commands[k].c_str());
                std::exit(1);
            }
        }
    return t;
}

// A process's run less its start (the same program run on one record):
// the medians less the start's medians.
inline Timing less_start(const Timing& run, const Timing& start)
{
    Timing t;
    t.add(run.wall - start.wall, run.cpu - start.cpu);
    return t;
}

// The single-quoted shell word for `s`.
inline std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// What a process wrote to `path` (its standard output sent there), for the
// check that both sides did the same work before a ratio is printed.
inline std::string output_of(const std::string& path)
{
    std::string text;
    read_file(path, text);
    return text;
}

// Every line of a text file read and nothing done with it, median of `runs`:
// the least any reader of the file's lines pays.
inline Timing line_pass_seconds(const std::string& path, int runs)
{
    Timing t;
    for (int run = 0; run < runs; ++run) {
        t.run([&] {
            LineReader in;
            std::string line;
            std::size_t bytes = 0;
            if (in.open(path))
                while (in.next(line)) bytes += line.size();
            [[maybe_unused]] static volatile std::size_t sink;
            sink = bytes;
        });
    }
    return t;
}

}  // namespace marvik::bench
