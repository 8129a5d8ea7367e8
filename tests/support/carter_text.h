// Small synthetic Carter's tables in their plain-text distribution form, for
// tests of the table converter and of everything that reads the tables.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace marvik::test {

struct CarterText {
    // Corrected depths for 100 m, 200 m, ... per area 1..85 (the 0 m value is
    // added); areas not listed get 100, 200.
    std::map<int, std::vector<std::int32_t>> areas;
    // Area of one-degree zones keyed by (floor(lat + 90), floor(lon mod 360));
    // zones not listed are area 1.
    std::map<std::pair<int, int>, std::int32_t> zones;

    std::string text() const;
    // The binary tables cartarea.bin and cartdata.bin made from the text,
    // written into `folder`; false with the reason on failure.
    bool write_tables(const std::string& folder, std::string& error) const;
};

}  // namespace marvik::test
