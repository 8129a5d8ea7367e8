/*
 * Holds the process-wide state behind the test hooks: a table of in-memory files and one commit
 * fault, each set by a test and asked later by the file layer. Neither has a lock, so setting one
 * while another thread asks it is a data race. The two environment-driven hooks do nothing when
 * their variable is unset or empty.
 */
#include "foundation/file_test_seam.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <thread>
#include <unistd.h>

namespace marvik::file_test_seam {

namespace {

std::map<std::string, std::string_view>& memory_inputs()
{
    static std::map<std::string, std::string_view> inputs;
    return inputs;
}

CommitFault& commit_fault_set()
{
    static CommitFault fault;
    return fault;
}

}  // namespace

void set_memory_input(const std::string& path, std::string_view bytes) { memory_inputs()[path] = bytes; }

void clear_memory_inputs() { memory_inputs().clear(); }

const std::string_view* memory_input(const std::string& path)
{
    if (memory_inputs().empty()) return nullptr;
    const auto it = memory_inputs().find(path);
    // The pointer leads into the table itself, so clear_memory_inputs leaves it dangling.
    return it == memory_inputs().end() ? nullptr : &it->second;
}

void set_commit_fault(CommitFault fault) { commit_fault_set() = std::move(fault); }

int commit_fault(const std::string& finalPath)
{
    const CommitFault& fault = commit_fault_set();
    return fault ? fault(finalPath) : 0;
}

void hold_save_when_asked()
{
    const char* hold = std::getenv("MARVIK_SAVE_HOLD");
    if (!hold || !*hold) return;
    const std::string held = std::string(hold) + ".held";
    const int fd = ::open(held.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    // The steady clock keeps the one-minute limit true even if the system time is changed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (::access(hold, F_OK) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void kill_at_commit_step_when_asked()
{
    const char* step = std::getenv("MARVIK_KILL_AT_COMMIT_STEP");
    if (!step || !*step) return;
    const long at = std::strtol(step, nullptr, 10);
    // The count lives in the stored function and so runs on across commits: with N=2, calls 0 and
    // 1 return 0 and the third kills. Text that is no number reads as 0 and kills at the first
    // step.
    set_commit_fault([at, calls = 0L](const std::string&) mutable {
        if (calls++ == at) ::kill(::getpid(), SIGKILL);
        return 0;
    });
}

}  // namespace marvik::file_test_seam
