// Runs another program and captures its standard output, standard error and
// exit status: marvik-probe, and the field's own tools that read back what
// the suite writes.
#pragma once

#include <string>
#include <vector>

namespace marvik::test {

struct CommandResult {
    int status = -1;  // the exit status; -1 when killed by a signal, 127 when it could not start
    std::string out;
    std::string err;
    long peakKb = 0;  // the child's largest resident size, in kilobytes
};

// argv[0] is looked up in PATH unless it holds a '/'. `env` holds NAME=VALUE
// settings for the child only; `input` is what it reads on its standard
// input; `cwd`, when not empty, is the folder it runs in.
CommandResult run_command(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                          const std::string& input = {}, const std::string& cwd = {});

}  // namespace marvik::test
