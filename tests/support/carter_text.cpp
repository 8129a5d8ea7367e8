/*
 * Lays out a synthetic set of Carter tables as one text, and sends that text through the project's
 * own converter to get the binary files.
 */
#include "carter_text.h"

#include "formats/carter/carter_source.h"

namespace marvik::test {

std::string CarterText::text() const
{
    std::string corr, offs;
    int count = 0;
    for (int a = 1; a <= 85; ++a) {
        // Offsets are 1-based positions in the list of depths. With the default 0, 100, 200 in
        // area 1, area 1 starts at 1 and area 2 at 4.
        offs += std::to_string(count + 1) + "\n";
        auto it = areas.find(a);
        std::vector<std::int32_t> v{0};
        for (auto x : it == areas.end() ? std::vector<std::int32_t>{100, 200} : it->second) v.push_back(x);
        for (auto x : v) corr += std::to_string(x) + "\n";
        count += static_cast<int>(v.size());
    }
    // The 86th offset is one past the last depth, so area 85 has an end too.
    offs += std::to_string(count + 1) + "\n";
    std::string s = "# Carter correction table\n# test data\n# \n" + std::to_string(count) + "\n" + corr +
                    "Carter Offset Table\n86\n" + offs + "Carter Zone Table\n64800\n";
    for (int row = 0; row < 180; ++row) {
        for (int col = 0; col < 360; ++col) {
            auto it = zones.find({row, col});
            s += it == zones.end() ? "1\n" : std::to_string(it->second) + "\n";
        }
    }
    return s;
}

bool CarterText::write_tables(const std::string& folder, std::string& error) const
{
    CarterTableFiles files;
    return carter_tables_from_text(text(), files, error) && write_carter_tables(folder, files, error);
}

}  // namespace marvik::test
