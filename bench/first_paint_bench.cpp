// Times each program from starting its process to the first paint of its
// main window, against a bare Qt main window measured the same way in the
// same run: bench_first_paint [ROUNDS] (default 5).
// Every program starts on the offscreen platform with the first-paint hook
// loaded (first_paint_hook.cpp), which reports the paint and ends the process;
// each round starts the reference and every program once, in turn, so that
// all meet the same load of a busy machine. Prints the best of the rounds in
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
    std::vector<double> best(programs.size() + 2, 1e18), bestCpu(programs.size() + 2, 1e18);
    for (int r = 0; r < rounds; ++r)
        for (std::size_t i = 0; i < best.size(); ++i) {
            const std::string exe = i < 2 ? bare : (bin / programs[i - 2]).string();
            const Start s = first_paint(exe, i == 1 ? "text" : "", hook, home);
            if (s.ms >= 0) {
                best[i] = std::min(best[i], s.ms);
                bestCpu[i] = std::min(bestCpu[i], s.cpuMs);
            }
        }
    std::filesystem::remove_all(home);
    // The processor time beside the clock: on a loaded machine a start
    // waits for a core now and then, which the clock counts and the
    // processor time does not.
    std::printf("rounds=%d\nbare_main_window_first_paint_ms=%.1f cpu_ms=%.1f\n"
                "bare_main_window_with_text_first_paint_ms=%.1f ratio=%.2f cpu_ms=%.1f cpu_ratio=%.2f\n",
                rounds, best[0], bestCpu[0], best[1], best[1] / best[0], bestCpu[1], bestCpu[1] / bestCpu[0]);
    for (std::size_t i = 2; i < best.size(); ++i) {
        if (best[i] > 1e17)
            std::printf("%s_first_paint_ms=none (no paint within %d s)\n", programs[i - 2].c_str(), timeoutMs / 1000);
        else
            std::printf("%s_first_paint_ms=%.1f ratio=%.2f (to the window with text %.2f) cpu_ms=%.1f cpu_ratio=%.2f "
                        "(to the window with text %.2f)\n",
                        programs[i - 2].c_str(), best[i], best[i] / best[0], best[i] / best[1], bestCpu[i],
                        bestCpu[i] / bestCpu[0], bestCpu[i] / bestCpu[1]);
    }
    return 0;
}
