/*
 * Launches a built program under a preloaded hook library and turns the log it leaves into
 * something tests can query. The three public runners differ only in platform string, home folder
 * and extra variables; each hands these to one shared helper, which prepares the folders, runs the
 * program to its end and only then reads the log. The query functions work purely on the lines
 * collected there.
 */
#include "program_run.h"

#include "support/run_command.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace marvik::test {

std::vector<std::string> ProgramRun::after(const std::string& mark) const
{
    std::vector<std::string> out;
    bool in = false;
    for (const auto& l : lines) {
        // A mark line must match in full, so "mark ab" does not open section "a". Mark lines are
        // never returned themselves, a repeated mark adds its section to the same result, and an
        // unknown one gives an empty list.
        if (l.rfind("mark ", 0) == 0) in = l == "mark " + mark;
        else if (in)
            out.push_back(l);
    }
    return out;
}

std::string ProgramRun::all() const
{
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

std::string field(const std::string& line, const std::string& name)
{
    auto at = line.find(" " + name + "=");
    if (at == std::string::npos) return {};
    // Skips the blank, the name and the "=". For "w" in "box w=800 h=6" the match is at 3, the
    // value starts at 6 and the next blank is at 9, giving "800".
    at += name.size() + 2;
    // For the last field find returns npos, and the huge count makes substr run to the end of the
    // line.
    return line.substr(at, line.find(' ', at) - at);
}

bool logged(const std::vector<std::string>& lines, const std::string& text)
{
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

namespace {

ProgramRun run_with(const std::string& platform, const std::vector<std::string>& more, const TempDir& dir,
                    const std::string& home, const std::string& program, const std::vector<std::string>& args,
                    const std::string& script)
{
    // Existing folders are no error here, so several runs can share one home.
    fs::create_directories(home + "/.config");
    fs::create_directories(dir.file("log"));
    std::vector<std::string> env{"HOME=" + home,
                                 "XDG_CONFIG_HOME=" + home + "/.config",
                                 "QT_QPA_PLATFORM=" + platform,
                                 std::string("LD_PRELOAD=") + MARVIK_FIRST_RUN_HOOK,
                                 "MARVIK_HOOK_DIR=" + dir.file("log"),
                                 "MARVIK_HOOK_SCRIPT=" + script,
                                 "MARVIK_HOOK_TIMEOUT=30"};
    env.insert(env.end(), more.begin(), more.end());
    std::vector<std::string> argv{"timeout", "150", std::string(MARVIK_BIN_DIR) + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult r = run_command(argv, env);
    ProgramRun run;
    run.status = r.status;
    run.err = r.err;
    // If no log was written, the loop reads nothing and `lines` stays empty, while status and err
    // are still filled in.
    std::ifstream log(dir.file("log/log.txt"));
    for (std::string line; std::getline(log, line);) run.lines.push_back(line);
    return run;
}

// The offscreen platform with one screen of `width` x `height`.
std::string offscreen(const TempDir& dir, int width, int height)
{
    // Equal logical and base DPI with a dpr of 1 keep the screen unscaled.
    const std::string screen =
        dir.write("screen.json", "{\"screens\":[{\"name\":\"S\",\"x\":0,\"y\":0,\"width\":" + std::to_string(width) +
                                     ",\"height\":" + std::to_string(height) +
                                     ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}");
    return "offscreen:configfile=" + screen;
}

}  // namespace

ProgramRun run_program(const TempDir& dir, const std::string& program, const std::vector<std::string>& args,
                       const std::string& script, int width, int height)
{
    return run_with(offscreen(dir, width, height), {}, dir, dir.file("home"), program, args, script);
}

ProgramRun run_program_at_home(const std::string& home, const TempDir& dir, const std::string& program,
                               const std::vector<std::string>& args, const std::string& script)
{
    return run_with(offscreen(dir, 800, 600), {}, dir, home, program, args, script);
}

ProgramRun run_program_on_display(const std::string& display, const TempDir& dir, const std::string& program,
                                  const std::vector<std::string>& args, const std::string& script)
{
    // One scale, whatever the desktop of the test's caller says.
    return run_with("xcb", {"DISPLAY=" + display, "QT_SCALE_FACTOR=1", "QT_AUTO_SCREEN_SCALE_FACTOR=0"}, dir,
                    dir.file("home"), program, args, script);
}

}  // namespace marvik::test
