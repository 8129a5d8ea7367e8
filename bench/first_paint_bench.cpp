// Times each program from starting its process to the first paint of its
// main window, against a bare Qt main window measured the same way in the
// same run: bench_first_paint [ROUNDS] (default 5).
// Every program starts on the offscreen platform with the first-paint hook
// loaded (first_paint_hook.cpp), which reports the paint and ends the process;
// each round starts the reference and every program once, in turn, so that
// all meet the same load of a busy machine. Prints the median of the rounds in
// milliseconds and its ratio to the reference, a bare window that shows a
// line of text (which sets up the fonts, as every program must), and to a
// bare window without text, on the clock and in the processor time the
// process took; beside each, the time until the program fell idle after its
// first paint (its event loop waiting for events a quarter of a second on
// end), with the same ratios. The programs run in a
// temporary home folder, so that no settings of the user's are read or written.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int timeoutMs = 60000;

// One start: milliseconds on the clock to the first paint and to the
// moment the program fell idle after it (its event loop waited for events a
// quarter of a second on end), or a negative number when none came, and the
// processor time the process took up to each.
struct Start {
    double ms = -1, cpuMs = -1;
    double idleMs = -1, idleCpuMs = -1;
};

Start first_paint(const std::string& exe, const std::string& arg, const std::string& hook, const std::string& home)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                    "LD_PRELOAD=" + hook,
                                    "MARVIK_BENCH_PAINT_FD=3",
                                    "HOME=" + home,
                                    "XDG_CONFIG_HOME=" + home + "/.config",
                                    "XDG_DATA_HOME=" + home + "/.local/share",
                                    "XDG_RUNTIME_DIR=" + home};
    if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = exe, arg1 = arg;
    char* argv[] = {arg0.data(), arg.empty() ? nullptr : arg1.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return {};
    }
    Start start;
    // The hook's lines: "painted CPU_US", then "idle NS CPU_US".
    std::string said;
    const auto until = t0 + std::chrono::milliseconds(timeoutMs);
    while (said.find("idle") == std::string::npos || said.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until -
                                                                                std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        char buf[128];
        ssize_t got = 0;
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1 ||
            (got = read(fds[0], buf, sizeof buf)) <= 0)
            break;
        if (said.empty())
            start.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        said.append(buf, static_cast<std::size_t>(got));
    }
    kill(pid, SIGKILL);  // gone already when it fell idle
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long paintCpuUs = -1, idleNs = -1, idleCpuUs = -1;
    if (std::sscanf(said.c_str(), "painted %lld\nidle %lld %lld", &paintCpuUs, &idleNs, &idleCpuUs) < 1) start.ms = -1;
    if (start.ms >= 0) start.cpuMs = static_cast<double>(paintCpuUs) / 1e3;
    if (idleNs >= 0) {
        const long long t0Ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
        start.idleMs = static_cast<double>(idleNs - t0Ns) / 1e6;
        start.idleCpuMs = static_cast<double>(idleCpuUs) / 1e3;
    }
    return start;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string hook = MARVIK_BENCH_HOOK, bare = MARVIK_BENCH_BARE;
    const std::vector<std::string> programs = {"Bathyra", "Trakora",  "Quarion",  "Convira", "Magrelo",
                                               "Gravelo", "Corvella", "Formelle", "Rastova", "Litora"};
    char home[] = "/tmp/marvik_first_paint_XXXXXX";
    if (!mkdtemp(home)) {
        std::perror("mkdtemp");
        return 1;
    }
    // 0: the bare window, 1: the bare window with a line of text, then the programs.
    const std::size_t n = programs.size() + 2;
    std::vector<std::vector<double>> ms(n), cpuMs(n), idleMs(n), idleCpuMs(n);
    for (int r = 0; r < rounds; ++r)
        for (std::size_t i = 0; i < n; ++i) {
            const std::string exe = i < 2 ? bare : (bin / programs[i - 2]).string();
            const Start s = first_paint(exe, i == 1 ? "text" : "", hook, home);
            if (s.ms >= 0) {
                ms[i].push_back(s.ms);
                cpuMs[i].push_back(s.cpuMs);
            }
            if (s.idleMs >= 0) {
                idleMs[i].push_back(s.idleMs);
                idleCpuMs[i].push_back(s.idleCpuMs);
            }
        }
    // The median of the rounds that painted (none painted: past any figure).
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 1e18;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    std::vector<double> med, medCpu, medIdle, medIdleCpu;
    for (std::size_t i = 0; i < n; ++i) {
        med.push_back(median(ms[i]));
        medCpu.push_back(median(cpuMs[i]));
        medIdle.push_back(median(idleMs[i]));
        medIdleCpu.push_back(median(idleCpuMs[i]));
    }
    std::filesystem::remove_all(home);
    // The processor time beside the clock: on a loaded machine a start
    // waits for a core now and then, which the clock counts and the
    // processor time does not. The ratios are to the window with a line of
    // text; the bare window's are given beside them.
    auto idle = [&](std::size_t i) {
        if (medIdle[i] > 1e17) std::printf("  idle_ms=none (never idle within %d s)\n", timeoutMs / 1000);
        else
            std::printf("  idle_ms=%.1f ratio=%.2f cpu_ms=%.1f cpu_ratio=%.2f\n", medIdle[i], medIdle[i] / medIdle[1],
                        medIdleCpu[i], medIdleCpu[i] / medIdleCpu[1]);
    };
    std::printf("rounds=%d\nbare_main_window_first_paint_ms=%.1f cpu_ms=%.1f\n", rounds, med[0], medCpu[0]);
    idle(0);
    std::printf("bare_main_window_with_text_first_paint_ms=%.1f cpu_ms=%.1f (to the bare window %.2f, cpu %.2f)\n",
                med[1], medCpu[1], med[1] / med[0], medCpu[1] / medCpu[0]);
    idle(1);
    for (std::size_t i = 2; i < n; ++i) {
        if (med[i] > 1e17) {
            std::printf("%s_first_paint_ms=none (no paint within %d s)\n", programs[i - 2].c_str(), timeoutMs / 1000);
            continue;
        }
        std::printf(
            "%s_first_paint_ms=%.1f ratio=%.2f cpu_ms=%.1f cpu_ratio=%.2f (to the bare window %.2f, cpu %.2f)\n",
            programs[i - 2].c_str(), med[i], med[i] / med[1], medCpu[i], medCpu[i] / medCpu[1], med[i] / med[0],
            medCpu[i] / medCpu[0]);
        idle(i);
    }
    return 0;
}
