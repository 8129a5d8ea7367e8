// Starts a program binary of the build with the hook library loaded into it
// (hook/first_run_hook.cpp), which runs a script of user steps and writes down
// every box and window, and reads back what it wrote.
#pragma once

#include "support/temp_dir.h"

#include <string>
#include <vector>

namespace marvik::test {

struct ProgramRun {
    int status = -1;
    std::vector<std::string> lines;
    std::string err;

    // The lines logged between "mark FROM" and the next mark.
    std::vector<std::string> after(const std::string& mark) const;
    std::string all() const;
};

// A value of the form " name=VALUE" (up to the next blank) in a log line.
std::string field(const std::string& line, const std::string& name);

// Whether a line of `lines` holds `text`.
bool logged(const std::vector<std::string>& lines, const std::string& text);

// Runs `program` with `args` on an offscreen screen of `width` x `height`,
// with a fresh home folder in `dir`; the hook's log and pictures go to
// dir/log.
ProgramRun run_program(const TempDir& dir, const std::string& program, const std::vector<std::string>& args,
                       const std::string& script, int width = 800, int height = 600);

// The same with the home folder `home` (several programs of one user, each
// with its log in its own `dir`).
ProgramRun run_program_at_home(const std::string& home, const TempDir& dir, const std::string& program,
                               const std::vector<std::string>& args, const std::string& script);

// The same on the X display `display` (a VirtualScreen's).
ProgramRun run_program_on_display(const std::string& display, const TempDir& dir, const std::string& program,
                                  const std::vector<std::string>& args, const std::string& script);

}  // namespace marvik::test
