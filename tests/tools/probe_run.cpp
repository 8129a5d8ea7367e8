#include "probe_run.h"

#include "support/run_command.h"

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
    std::vector<std::string> argv{std::string(MARVIK_BIN_DIR) + "/marvik-probe"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult c = run_command(argv, env, input);
    ProbeResult r;
    r.status = c.status;
    r.out = std::move(c.out);
    r.err = std::move(c.err);
    return r;
}

}  // namespace marvik::test
