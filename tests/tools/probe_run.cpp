#include "probe_run.h"

#include "support/temp_dir.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace marvik::test {

std::string ProbeResult::value(const std::string& key) const
{
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "<missing>";
}

std::vector<std::string> ProbeResult::values(const std::string& key) const
{
    std::vector<std::string> v;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0) v.push_back(line.substr(key.size() + 1));
    return v;
}

ProbeResult run_probe(const std::vector<std::string>& args, const std::vector<std::string>& env,
                      const std::string& input)
{
    TempDir dir;
    std::string outPath = dir.file("out"), errPath = dir.file("err");
    std::string inPath = dir.write("in", input);
    ProbeResult r;
    pid_t pid = fork();
    if (pid == 0) {
        FILE* o = std::fopen(outPath.c_str(), "wb");
        FILE* e = std::fopen(errPath.c_str(), "wb");
        FILE* i = std::fopen(inPath.c_str(), "rb");
        dup2(fileno(i), 0);
        dup2(fileno(o), 1);
        dup2(fileno(e), 2);
        for (const auto& kv : env) putenv(const_cast<char*>(kv.c_str()));
        std::string exe = std::string(MARVIK_BIN_DIR) + "/marvik-probe";
        std::vector<char*> argv{exe.data()};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = dir.read("out");
    r.err = dir.read("err");
    return r;
}

}  // namespace marvik::test
