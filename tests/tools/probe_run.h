// Runs marvik-probe and captures its standard output, standard error and
// exit status, for tests of the headless command line.
#pragma once

#include <string>
#include <vector>

namespace marvik::test {

struct ProbeResult {
    int status = -1;
    std::string out;
    std::string err;
    long peakKb = 0;  // the run's largest resident size, in kilobytes
    // The value of `key` in the key=value output, or "<missing>".
    std::string value(const std::string& key) const;
    // Every value of `key`, in order.
    std::vector<std::string> values(const std::string& key) const;
};

// `env` holds NAME=VALUE settings for the child only; `input` is what the
// child reads on its standard input; `exe` another copy of the probe to run
// (empty: the installed one).
ProbeResult run_probe(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                      const std::string& input = {}, const std::string& exe = {});

// Runs the probe under resource limits set by `ulimits`, shell ulimit
// commands such as "ulimit -v 409600" (address space, kilobytes) or
// "ulimit -f 16" (file size, blocks). A run killed by a signal has status -1.
ProbeResult run_probe_limited(const std::string& ulimits, const std::vector<std::string>& args);

// The probe run with `args`, killed (SIGKILL) once its save holds the lock
// on its data file and has made its last check (MARVIK_SAVE_HOLD, with the
// file `hold`, which is made and removed here), right before the save's
// files take their names; false when the run ended another way.
bool run_probe_killed_in_commit(const std::string& hold, const std::vector<std::string>& args,
                                std::vector<std::string> env = {});

// A copy of the probe and its companion in `folder` (linked where the file
// system allows), for runs whose program folder must hold no settings file:
// the installed probe lies beside the installation's marvik-ng.ini.
std::string probe_copy_in(const std::string& folder);

}  // namespace marvik::test
