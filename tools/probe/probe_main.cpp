#include "probe.h"

#include "foundation/records.h"
#include "foundation/file_test_seam.h"
#include "foundation/staged_files.h"
#include "foundation/system.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

#ifdef MARVIK_PROBE_COMPANION
// The subcommands that drive windows live in the companion beside this
// program, which links Qt Widgets and holds every subcommand; this one runs
// it in its own place with the same arguments, so the caller sees the
// companion's output and exit status as its own.
int run_companion(const std::string& self, char** argv)
{
    const std::string companion = (std::filesystem::path(self).parent_path() / MARVIK_PROBE_COMPANION).string();
    argv[0] = const_cast<char*>(companion.c_str());
    ::execv(companion.c_str(), argv);
    std::cerr << "cannot run " << companion << ": " << std::strerror(errno) << '\n';
    return 1;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    using namespace marvik::probe;
    // Take the user's locale as every program does (Qt sets it from the
    // environment), so that a run under a comma-decimal locale shows that
    // number text in files never depends on it.
    std::setlocale(LC_ALL, "");
    marvik::ignore_write_limit_signal();
    // For tests of what a killed run leaves (MARVIK_KILL_AT_COMMIT_STEP).
    marvik::file_test_seam::kill_at_commit_step_when_asked();
    std::error_code ec;
    const std::string self = std::filesystem::canonical("/proc/self/exe", ec).string();
    marvik::set_running_program_file(self);
    auto& cmds = registry();
    std::sort(cmds.begin(), cmds.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
#ifdef MARVIK_PROBE_COMPANION
    // The usage lists every subcommand, and a subcommand not held here may
    // be one of the companion's: both are its to answer.
    if (argc < 2 || std::none_of(cmds.begin(), cmds.end(), [&](const Command& c) { return c.name == argv[1]; }))
        return run_companion(self, argv);
#endif
    if (argc < 2) {
        std::cerr << "usage: marvik-probe SUBCOMMAND [ARGS]\n";
        for (const auto& c : cmds) std::cerr << "  " << c.usage << '\n';
        return 1;
    }
    std::string name = argv[1];
    Args args(argv + 2, argv + argc);
    for (const auto& c : cmds) {
        if (c.name != name) continue;
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            std::cout.flush();
            std::cerr << marvik::message_of(e) << '\n';
            return 1;
        }
    }
    std::cerr << "unknown subcommand: " << name << '\n';
    return 1;
}
