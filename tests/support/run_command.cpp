/*
 * Runs a program with fork and execvp, its standard streams tied to files in a temporary folder,
 * and reads the output files back once the child has ended. Files instead of pipes mean a child
 * that prints a lot on either stream never waits for a reader.
 */
#include "run_command.h"

#include "temp_dir.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace marvik::test {

CommandResult run_command(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                          const std::string& input, const std::string& cwd)
{
    CommandResult r;
    if (argv.empty()) return r;
    TempDir dir;
    const std::string inPath = dir.write("in", input);
    const std::string outPath = dir.file("out"), errPath = dir.file("err");
    // Everything the child needs is made before the fork: a test program may
    // run threads, and the child only calls what is safe after a fork.
    const int in = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    // O_CLOEXEC closes these descriptors at execvp, while the copies dup2 makes at 0, 1 and 2 stay
    // open for the program.
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // A folder that cannot be entered gives 127, the same status as a program that cannot be
        // started.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
        for (const auto& kv : env) ::putenv(const_cast<char*>(kv.c_str()));
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(in);
    ::close(out);
    ::close(err);
    int status = 0;
    rusage usage{};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) r.peakKb = usage.ru_maxrss;
    r.status = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = dir.read("out");
    r.err = dir.read("err");
    return r;
}

}  // namespace marvik::test
