/*
 * Starts marvik-probe as a child process through run_command and hands back its exit status and
 * captured output as a ProbeResult, whose lookups scan the printed key=value lines. A plain run
 * calls the program directly, while the limited and the killed runs go through sh, which sets the
 * limits or sends the signal. The path from probe_copy_in can be given to run_probe as its
 * program.
 */
#include "probe_run.h"

#include "support/run_command.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace marvik::test {

// The key must start the line and be followed at once by "=", so "rows" does not match "rows2=5".
// The first match wins, and a key with nothing after "=" gives an empty string, not "<missing>".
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

std::string probe_copy_in(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The probe and the companion it hands the window-driving subcommands to.
    for (const char* name : {"marvik-probe", "marvik-probe-gui"}) {
        const std::string from = std::string(MARVIK_BIN_DIR) + "/" + name;
        const std::string to = folder + "/" + name;
        ec.clear();
        // Linking fails across file systems or when the name is already taken; the copy then
        // replaces it.
        fs::create_hard_link(from, to, ec);
        if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    }
    return folder + "/marvik-probe";
}

ProbeResult run_probe(const std::vector<std::string>& args, const std::vector<std::string>& env,
                      const std::string& input, const std::string& program)
{
    std::vector<std::string> argv{program.empty() ? std::string(MARVIK_BIN_DIR) + "/marvik-probe" : program};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult c = run_command(argv, env, input);
    ProbeResult r;
    r.status = c.status;
    r.out = std::move(c.out);
    r.err = std::move(c.err);
    r.peakKb = c.peakKb;
    return r;
}

ProbeResult run_probe_limited(const std::string& ulimits, const std::vector<std::string>& args)
{
    // sh takes the word after the script as $0 and the rest as "$@", so arguments need no quoting.
    // exec puts the probe in the shell's place, so the status is the probe's own.
    std::vector<std::string> argv{"sh", "-c", ulimits + " && exec \"$0\" \"$@\"",
                                  std::string(MARVIK_BIN_DIR) + "/marvik-probe"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult c = run_command(argv);
    ProbeResult r;
    r.status = c.status;
    r.out = std::move(c.out);
    r.err = std::move(c.err);
    return r;
}

bool run_probe_killed_in_commit(const std::string& hold, const std::vector<std::string>& args,
                                std::vector<std::string> env)
{
    std::ofstream{hold};
    env.push_back("MARVIK_SAVE_HOLD=" + hold);
    // The shell polls for the .held file up to 6000 times, 0.01 s apart, then kills the probe.
    // wait reports 128 + 9 = 137 for a process ended by SIGKILL; one that had already finished
    // gives its own status.
    std::vector<std::string> argv{"sh", "-c",
                                  "\"$@\" & p=$!; n=0; while [ ! -e \"$HOLD.held\" ] && [ $n -lt 6000 ]; do "
                                  "sleep 0.01; n=$((n+1)); done; kill -9 $p; wait $p; echo \"status=$?\"",
                                  "kill-in-commit", std::string(MARVIK_BIN_DIR) + "/marvik-probe"};
    argv.insert(argv.end(), args.begin(), args.end());
    env.push_back("HOLD=" + hold);
    const CommandResult r = run_command(argv, env);
    std::filesystem::remove(hold);
    // A .held file left behind would end the next run's wait at once if it used the same name.
    std::filesystem::remove(hold + ".held");
    return r.out.find("status=137") != std::string::npos;
}

}  // namespace marvik::test
