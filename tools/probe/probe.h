// Subcommand registry of marvik-probe. A subcommand prints key=value lines to
// standard output and returns 0, or throws (MyException or ProbeRefused) to
// have its message printed on standard error with exit status 1.
#pragma once

#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace marvik::probe {

using Args = std::vector<std::string>;
using Handler = std::function<int(const Args& args)>;

struct ProbeRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Command {
    std::string name;
    std::string usage;
    Handler run;
};

std::vector<Command>& registry();

struct Register {
    Register(std::string name, std::string usage, Handler run)
    {
        registry().push_back(Command{std::move(name), std::move(usage), std::move(run)});
    }
};

// Prints one key=value line.
template <typename V>
void out(const std::string& key, const V& value)
{
    std::cout << key << '=' << value << '\n';
}

// Refuses the call unless it has at least `n` arguments.
void need(const Args& args, std::size_t n, const std::string& usage);

// A comma-separated list of whole numbers ("1,3,28"); refuses anything else,
// naming `what`.
std::vector<int> int_list(const std::string& text, const char* what);

}  // namespace marvik::probe
