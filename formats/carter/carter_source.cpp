/*
 * Turns the plain-text correction tables into the bytes of the two binary table files and writes
 * those files as a pair. The text passes through a cursor that yields one integer per meaningful
 * line. The corrections, offsets and zones must be read in that order, since the cursor only moves
 * forward. Checks on the numbers come before the indexing that relies on them, and the results are
 * handed over only once both files are complete in memory. Writing is a separate step that works
 * from those bytes alone.
 */
#include "formats/carter/carter_source.h"

#include "formats/carter/carter_tables.h"

#include "foundation/binio.h"
#include "foundation/numtext.h"
#include "foundation/records.h"
#include "foundation/temp_output.h"
#include "foundation/textio.h"

#include <cstdint>
#include <filesystem>
#include <tuple>
#include <vector>

namespace marvik {

namespace {

constexpr std::int32_t zoneCount = 360 * carterRows;

std::string trimmed(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// The meaningful lines of the text, with their line numbers for messages.
class Cursor {
public:
    explicit Cursor(const std::string& text)
    {
        std::int32_t n = 0;
        // Blank and "#" lines are dropped but still counted, so a message gives the line's place
        // in the original text.
        for (const std::string& raw : split_lines(text)) {
            ++n;
            std::string t = trimmed(raw);
            if (t.empty() || t[0] == '#') continue;
            lines_.push_back({std::move(t), n});
        }
    }
    std::int32_t next_int(const char* what)
    {
        if (pos_ >= lines_.size()) throw MyException(std::string("Text ends before ") + what);
        const auto& [t, n] = lines_[pos_++];
        std::int32_t v = 0;
        if (!parse_int(t, v)) throw MyException("Line " + std::to_string(n) + ": '" + t + "' is not " + what);
        return v;
    }
    // Skips the title line that introduces a table, when there is one.
    void skip_title()
    {
        // At most one line is skipped, and a line that reads as an integer stays for next_int() to
        // take as the count. That lets the first table, which has no title, go through table()
        // like the others.
        std::int32_t v = 0;
        if (pos_ < lines_.size() && !parse_int(lines_[pos_].first, v)) ++pos_;
    }
    // A negative expectedCount accepts any count from 1 up.
    std::vector<std::int32_t> table(const char* what, std::int32_t expectedCount)
    {
        skip_title();
        const std::int32_t count = next_int((std::string("the count of ") + what).c_str());
        if (expectedCount >= 0 && count != expectedCount)
            throw MyException(std::string("Expected ") + std::to_string(expectedCount) + " " + what + ", found " +
                              std::to_string(count));
        if (count < 1) throw MyException(std::string("No ") + what);
        std::vector<std::int32_t> v;
        v.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) v.push_back(next_int(what));
        return v;
    }
    bool at_end() const { return pos_ >= lines_.size(); }

private:
    std::vector<std::pair<std::string, std::int32_t>> lines_;
    std::size_t pos_ = 0;
};

// Packs the values as consecutive four-byte words, so word k of the result begins at byte 4 x k.
std::string words(const std::vector<std::int32_t>& w)
{
    std::string s(w.size() * 4, '\0');
    auto* p = reinterpret_cast<unsigned char*>(s.data());
    for (std::size_t i = 0; i < w.size(); ++i) binio::put_i32(p + 4 * i, w[i]);
    return s;
}

}  // namespace

bool carter_tables_from_text(const std::string& text, CarterTableFiles& out, std::string& error)
{
    try {
        Cursor in(text);
        const std::vector<std::int32_t> corrections = in.table("corrections", -1);
        const std::vector<std::int32_t> offsets = in.table("offsets",
                                                           static_cast<std::int32_t>(carterAreaPointerWords));
        const std::vector<std::int32_t> zones = in.table("zones", zoneCount);
        if (!in.at_end()) throw MyException("Unexpected text after the zone table");

        const auto nCorr = static_cast<std::int64_t>(corrections.size());
        if (offsets.front() != 1) throw MyException("The first offset is not 1");
        std::vector<std::int32_t> dataWords;
        std::vector<std::int32_t> values;
        for (std::int32_t a = 1; a <= carterAreas; ++a) {
            // With offsets 1 and 4, the area owns corrections[0] to corrections[2]: the first is
            // the 0 m value, and the other two are copied. A span under 2 would leave nothing
            // after the 0 m value. As the first offset is 1 and each span is at least 2, the
            // offsets ascend and the index first - 1 cannot go negative.
            const std::int64_t first = offsets[a - 1], end = offsets[a];  // one-based, end exclusive
            if (end - first < 2 || end > nCorr + 1)
                throw MyException("Offsets of area " + std::to_string(a) + " do not fit the corrections");
            if (corrections[first - 1] != 0)
                throw MyException("The list of area " + std::to_string(a) + " does not start with 0 m");
            // The suite's pointers count words from 1, after the 86 pointers.
            dataWords.push_back(static_cast<std::int32_t>(carterAreaPointerWords + 1 + std::ssize(values)));
            for (std::int64_t i = first; i < end - 1; ++i) values.push_back(corrections[i]);
        }
        // The closing pointer, one past the last area's values, gives that area its end. In the
        // file the pointers come first: area 1 starts at word 87, and if it has two values, area 2
        // starts at 89.
        dataWords.push_back(static_cast<std::int32_t>(carterAreaPointerWords + 1 + std::ssize(values)));
        dataWords.insert(dataWords.end(), values.begin(), values.end());

        for (std::int32_t z : zones)
            if (z < 1 || z > carterAreas) throw MyException("Zone area " + std::to_string(z) + " is not 1 to 85");
        std::vector<std::int32_t> rowPtr, lists;
        for (std::int32_t row = 1; row <= carterRows; ++row) {
            // Unlike the area pointers, row pointers count words from 0, so the first one is 181,
            // just after the 181 pointers.
            rowPtr.push_back(static_cast<std::int32_t>(carterRowPointerWords + std::ssize(lists)));
            // Row 1, the northernmost, takes zone row 179, and row 180 takes zone row 0.
            const std::int32_t southRow = carterRows - row;  // zone rows count from the south
            std::int32_t last = 0;
            for (std::int32_t lon = -180; lon < 180; ++lon) {
                // Zones run east from Greenwich, so longitude -180 reads column 180, -1 reads
                // column 359 and 0 reads column 0. Adding 360 keeps the remainder from being
                // negative.
                const std::int32_t z = zones[static_cast<std::size_t>(360 * southRow + (lon + 360) % 360)];
                // The first degree opens a run whatever its area, so no list is empty and each
                // starts at -180. Area 5 up to longitude -11 and area 6 from there on gives -180,
                // 5, -10, 6.
                if (lon == -180 || z != last) {
                    lists.push_back(lon);
                    lists.push_back(z);
                    last = z;
                }
            }
        }
        rowPtr.push_back(static_cast<std::int32_t>(carterRowPointerWords + std::ssize(lists)));
        rowPtr.insert(rowPtr.end(), lists.begin(), lists.end());

        // Assigned only after all checks have passed, so text that is refused leaves `out` as it
        // was.
        out.area = words(rowPtr);
        out.data = words(dataWords);
        return true;
    } catch (const std::exception& e) {
        error = message_of(e);
        return false;
    }
}

bool write_carter_tables(const std::string& folder, const CarterTableFiles& files, std::string& error)
{
    try {
        const std::filesystem::path dir(folder);
        std::error_code ec;
        // Taking an error code keeps a folder that cannot be made from raising here; creating the
        // first file in it then fails and gives the reason.
        std::filesystem::create_directories(dir, ec);
        // Both outputs are declared outside the loop because they must live until the joint
        // commit, which comes after each has been written and finished.
        TempOutput area, data;
        for (auto [out, name, bytes] :
             {std::tuple{&area, carterAreaFileName, &files.area}, std::tuple{&data, carterDataFileName, &files.data}}) {
            // Made as a file opened for writing is, with the umask's permissions.
            if (!out->create((dir / name).string(), error, 0666)) return false;
            out->write(*bytes);
            out->finish();
        }
        return TempOutput::commit_together({&area, &data}, error);
    } catch (const std::exception& e) {
        error = message_of(e);
        return false;
    }
}

}  // namespace marvik
