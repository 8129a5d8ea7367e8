#include "probe.h"

#include "foundation/records.h"
#include "foundation/staged_files.h"
#include "foundation/system.h"

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// For tests of what a killed run leaves: with MARVIK_KILL_AT_COMMIT_STEP=N
// the run is killed (SIGKILL) at the N-th step (from 0) of its file sets'
// commits, each step a member about to take its name or a set whose
// members all have. The file set's own fault hook does it.
void kill_at_commit_step_for_tests()
{
    const char* step = std::getenv("MARVIK_KILL_AT_COMMIT_STEP");
    if (!step || !*step) return;
    const long at = std::strtol(step, nullptr, 10);
    marvik::StagedFiles::set_fault_for_tests([at, calls = 0L](const std::string&) mutable {
        if (calls++ == at) ::kill(::getpid(), SIGKILL);
        return 0;
    });
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace marvik::probe;
    // Take the user's locale as every program does (Qt sets it from the
    // environment), so that a run under a comma-decimal locale shows that
    // number text in files never depends on it.
    std::setlocale(LC_ALL, "");
    marvik::ignore_write_limit_signal();
    kill_at_commit_step_for_tests();
    std::error_code ec;
    marvik::set_running_program_file(std::filesystem::canonical("/proc/self/exe", ec).string());
    auto& cmds = registry();
    std::sort(cmds.begin(), cmds.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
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
