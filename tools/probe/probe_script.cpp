#include "probe_script.h"

#include "foundation/textio.h"

namespace marvik::probe {

std::vector<std::string> script_lines(const std::string& script)
{
    std::string text;
    if (!read_file(script, text)) {
        text = script;
        for (char& c : text)
            if (c == ';') c = '\n';
    }
    return split_lines(text);
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> w;
    std::string cur;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!cur.empty()) w.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) w.push_back(cur);
    return w;
}

std::string rest_of(const std::string& line, std::size_t n)
{
    std::size_t p = 0;
    for (std::size_t k = 0; k < n; ++k) {
        p = line.find_first_not_of(" \t", p);
        p = p == std::string::npos ? line.size() : line.find_first_of(" \t", p);
        if (p == std::string::npos) return {};
    }
    return p < line.size() ? line.substr(p + 1) : std::string();
}

}  // namespace marvik::probe
