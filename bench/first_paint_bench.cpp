// Times each program from starting its process to the first paint of its
// main window, against a bare Qt main window measured the same way in the
// same run: bench_first_paint [ROUNDS] (default 5).
// Every program starts on the offscreen platform with the first-paint hook
// loaded (first_paint_hook.cpp), which reports the paint and ends the process;
// each round starts the reference and every program once, in turn, so that
// all meet the same load of a busy machine. Prints the median of the rounds in
// milliseconds and its ratio to the reference, and to a bare window that
// shows a line of text (which sets up the fonts, as every program must), on
// the clock and in the processor time the process took. The programs run in a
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

// One start: milliseconds on the clock to the first paint, or a negative
// number when none came, and the processor time the process took up to
// then (user and system, its end follows the paint at once).
struct Start {
    double ms = -1;
    double cpuMs = -1;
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
    double ms = -1;
    pollfd p{fds[0], POLLIN, 0};
    char buf[16];
    if (poll(&p, 1, timeoutMs) == 1 && read(fds[0], buf, sizeof buf) > 0)
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    else
        kill(pid, SIGKILL);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Start start;
    start.ms = ms;
    if (ms >= 0)
        start.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                      (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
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
    std::vector<std::vector<double>> ms(programs.size() + 2), cpuMs(programs.size() + 2);
    for (int r = 0; r < rounds; ++r)
        for (std::size_t i = 0; i < ms.size(); ++i) {
            const std::string exe = i < 2 ? bare : (bin / programs[i - 2]).string();
            const Start s = first_paint(exe, i == 1 ? "text" : "", hook, home);
            if (s.ms >= 0) {
                ms[i].push_back(s.ms);
                cpuMs[i].push_back(s.cpuMs);
            }
        }
    // The median of the rounds that painted (none painted: past any figure).
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 1e18;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    std::vector<double> med, medCpu;
    for (std::size_t i = 0; i < ms.size(); ++i) {
        med.push_back(median(ms[i]));
        medCpu.push_back(median(cpuMs[i]));
    }
    std::filesystem::remove_all(home);
    // The processor time beside the clock: on a loaded machine a start
    // waits for a core now and then, which the clock counts and the
    // processor time does not.
    std::printf("rounds=%d\nbare_main_window_first_paint_ms=%.1f cpu_ms=%.1f\n"
                "bare_main_window_with_text_first_paint_ms=%.1f ratio=%.2f cpu_ms=%.1f cpu_ratio=%.2f\n",
                rounds, med[0], medCpu[0], med[1], med[1] / med[0], medCpu[1], medCpu[1] / medCpu[0]);
    for (std::size_t i = 2; i < med.size(); ++i) {
        if (med[i] > 1e17)
            std::printf("%s_first_paint_ms=none (no paint within %d s)\n", programs[i - 2].c_str(), timeoutMs / 1000);
        else
            std::printf("%s_first_paint_ms=%.1f ratio=%.2f (to the window with text %.2f) cpu_ms=%.1f cpu_ratio=%.2f "
                        "(to the window with text %.2f)\n",
                        programs[i - 2].c_str(), med[i], med[i] / med[0], med[i] / med[1], medCpu[i],
                        medCpu[i] / medCpu[0], medCpu[i] / medCpu[1]);
    }
    return 0;
}
