// The subcommand registry and the helpers every subcommand shares; apart
// from the program's main so that the fuzz targets run the same commands.
#include "probe.h"

#include "foundation/numtext.h"

namespace marvik::probe {

std::vector<Command>& registry()
{
    static std::vector<Command> r;
    return r;
}

void need(const Args& args, std::size_t n, const std::string& usage)
{
    if (args.size() < n) throw ProbeRefused("usage: marvik-probe " + usage);
}

std::vector<int> int_list(const std::string& text, const char* what)
{
    std::vector<int> v;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::int32_t n = 0;
        if (!parse_int(part, n)) throw ProbeRefused(std::string("bad ") + what + " list: " + text);
        v.push_back(n);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return v;
}

}  // namespace marvik::probe
