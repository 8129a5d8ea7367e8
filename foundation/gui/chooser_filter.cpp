/*
 * Splits the filter at every bar, then joins each description with the patterns after it; a last
 * part without a partner is dropped.
 */
#include "foundation/gui/chooser_filter.h"

#include <vector>

namespace marvik {

std::string chooser_filter(const std::string& filter)
{
    if (filter.find('|') == std::string::npos) return filter;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = filter.find('|', start);
        // Empty parts are kept so that the pairs stay aligned: "A||B|*.b" gives four parts and
        // comes out as "A ();;B (*.b)".
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::string out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description = parts[i];
        // The patterns the description names in brackets are the pair's own.
        if (const std::size_t open = description.rfind(" ("); open != std::string::npos && description.back() == ')')
            description.erase(open);
        std::string patterns = parts[i + 1];
        for (char& c : patterns)
            if (c == ';') c = ' ';
        if (!out.empty()) out += ";;";
        out += description + " (" + patterns + ")";
    }
    return out;
}

}  // namespace marvik
