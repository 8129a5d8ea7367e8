/*
 * Runs an X server and a window manager as child processes for the lifetime of one object. The
 * constructor checks the tools, starts the server, whose display number comes back through a pipe,
 * then the manager, which needs that number in DISPLAY. A step that fails leaves its reason in
 * why_ and ends the sequence with ready_ false. The destructor stops what was started, through the
 * pids in server_ and manager_, where -1 means nothing to stop.
 */
#include "virtual_screen.h"

#include "run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace marvik::test {

namespace {

// Super+Up and Super+Down do what the title bar's maximize button does.
const char* managerSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew></focus>
  <placement><policy>Smart</policy></placement>
  <keyboard>
    <keybind key="W-Up"><action name="Maximize"/></keybind>
    <keybind key="W-Down"><action name="Unmaximize"/></keybind>
  </keyboard>
</openbox_config>
)";

bool on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    // The last entry has no colon, so end falls back to the length: /usr/bin:/bin gives ends 8 and
    // 13, then at is 14 and the loop is over.
    while (at <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string candidate = dirs.substr(at, end - at) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

// Asks with SIGTERM, polls for about a second (50 x 20 ms), then kills and reaps. Setting pid to
// -1 makes a second call do nothing.
void stop(pid_t& pid)
{
    // kill() with 0 or -1 would signal a whole group or every process it may reach.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// Starts `argv` quietly in a process group of its own with `env` added;
// `closeInChild` is a descriptor the child must not hold.
pid_t spawn(std::vector<std::string> argv, const std::vector<std::string>& env, int closeInChild)
{
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (closeInChild >= 0) ::close(closeInChild);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::setpgid(0, 0);
        // putenv keeps the pointer, not a copy; the strings last until exec replaces the child.
        for (const auto& kv : env) ::putenv(const_cast<char*>(kv.c_str()));
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(devnull);
    return pid;
}

}  // namespace

bool VirtualScreen::tools_installed(std::string& missing)
{
    missing.clear();
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
        if (!on_path(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing.empty();
}

VirtualScreen::VirtualScreen(const std::string& folder, int width, int height)
{
    std::string missing;
    if (!tools_installed(missing)) {
        why_ = "not installed: " + missing;
        return;
    }
    ready_ = start_server(width, height) && start_window_manager(folder);
}

VirtualScreen::~VirtualScreen()
{
    // The manager is a client of the server, so it goes first.
    stop(manager_);
    stop(server_);
}

bool VirtualScreen::start_server(int width, int height)
{
    // The server takes the first free display number and writes it to the
    // pipe: tests that run at the same time never meet on one display.
    int fds[2];
    if (::pipe(fds) != 0) {
        why_ = "no pipe";
        return false;
    }
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Xvfb inherits the write end under the same number. The parent's own copy must be closed
    // afterwards, or a server that dies would never show as end of file on the read end.
    server_ = spawn({"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"}, {}, fds[0]);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until && number.find('\n') == std::string::npos) {
        if (::poll(&p, 1, 200) <= 0) continue;
        char buf[32];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (server_ < 0 || number.empty()) {
        why_ = "Xvfb did not start";
        return false;
    }
    display_ = ":" + number;
    return true;
}

bool VirtualScreen::start_window_manager(const std::string& folder)
{
    const std::string settings = folder + "/openbox-rc.xml";
    // The temporary stream closes at the end of this statement, so the settings are written out
    // before openbox reads them.
    std::ofstream(settings) << managerSettings;
    const std::string displayEnv = "DISPLAY=" + display_;
    const std::string configEnv = "XDG_CONFIG_HOME=" + folder;
    manager_ = spawn({"openbox", "--sm-disable", "--config-file", settings}, {displayEnv, configEnv}, -1);
    // The manager is up when it names its check window on the root window.
    for (int i = 0; i < 100; ++i) {
        const CommandResult r = run_command({"xprop", "-display", display_, "-root", "_NET_SUPPORTING_WM_CHECK"});
        // xprop also exits with 0 when the property is absent, so the text must be checked too.
        if (r.status == 0 && r.out.find("window id") != std::string::npos) return true;
        if (::waitpid(manager_, nullptr, WNOHANG) == manager_) {
            // Already reaped here: stop() must not signal a pid the system may have given to
            // another process.
            manager_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    why_ = "openbox did not start on " + display_;
    return false;
}

}  // namespace marvik::test
