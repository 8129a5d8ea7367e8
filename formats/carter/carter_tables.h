// Carter's table files, as the suite ships them beside its programs. Both are
// sequences of 32-bit signed little-endian words, read in place (random
// access), never loaded whole:
//
// cartarea.bin: words 0..180 are the row pointers R(1)..R(181). Row r covers
//   latitudes from 90 - r (included) to 91 - r degrees, row 1 the northernmost
//   (90 itself included), row 180 the southernmost. Words R(r)..R(r+1)-1 are
//   the row's list of pairs (L, A) in ascending L: from whole-degree longitude
//   L (-180..179) eastwards to the next pair's L lies Carter area A (1..85).
// cartdata.bin: words 0..85 are the area pointers P(1)..P(86). P(a) is the
//   number, counted from 1, of the first word of area a's table and P(a+1) one
//   past its last. The i-th value (i = 1, 2, ...) is the corrected depth in
//   metres for an uncorrected depth of i x 100 m.
//
// A row list and an area table are the records of these files; the
// correction itself (foundation/carter.h) asks for them one at a time.
#pragma once

#include "foundation/carter.h"
#include "foundation/settings.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace marvik {

inline constexpr const char* carterAreaFileName = "cartarea.bin";
inline constexpr const char* carterDataFileName = "cartdata.bin";
inline constexpr std::int64_t carterRowPointerWords = carterRows + 1;    // R(1)..R(181)
inline constexpr std::int64_t carterAreaPointerWords = carterAreas + 1;  // P(1)..P(86)
inline constexpr std::int64_t carterMaxRowListWords = 720;               // one pair per degree at most

// The two open table files. A caller opens them once, corrects any number of
// depths and closes them; destruction closes them too.
class CarterTables : public CarterLookup {
public:
    CarterTables() = default;
    ~CarterTables() override;
    CarterTables(const CarterTables&) = delete;
    CarterTables& operator=(const CarterTables&) = delete;

    // Opens cartarea.bin and cartdata.bin in `folder` (by default the suite's
    // programs folder, [Path] SOFTWARE) for reading; files already open are
    // closed first. An empty folder (no settings file named one) means the
    // running program's own folder, never the current directory. A file that
    // is no regular file, is shorter than its pointers say or whose pointers
    // do not fit together is refused here, so a damaged table never reaches
    // the correction. Failure raises MyException ("Error, Unable to open
    // Carters Tables Files!", the file and the reason) for the command to
    // show, and leaves both closed.
    void open_carter_tables(const std::string& folder = suite_settings().softwareFolder);
    // Closes both (both are closed even when one fails); a failure raises
    // MyException ("Error in attempting to close Carters Tables Files!").
    void close_carter_tables();
    bool is_open() const override { return area_ != nullptr && data_ != nullptr; }

    // See marvik::carter_correct_depth: never raises, never shows a box.
    bool carter_correct_depth(std::int32_t uncdepth, std::int32_t& corrdepth, std::string& note, double lat, double lon)
    {
        return marvik::carter_correct_depth(*this, uncdepth, corrdepth, note, lat, lon);
    }

    const std::vector<std::int32_t>& row_runs(std::int32_t row) override;
    std::int64_t table_length(std::int32_t area) override;
    const std::vector<std::int32_t>& table_values(std::int32_t area, std::int64_t i, std::int64_t count) override;

private:
    const std::vector<std::int32_t>& area_words(std::int64_t index, std::int64_t count);
    const std::vector<std::int32_t>& data_words(std::int64_t index, std::int64_t count);
    void check_files(const std::string& areaPath, const std::string& dataPath);

    std::FILE* area_ = nullptr;
    std::FILE* data_ = nullptr;
    std::vector<std::int32_t> buffer_;  // the words of the last read
    // The first word number P(a) and the length of the last area table
    // asked for, so its values are read without reading its pointers again.
    std::int32_t tableArea_ = 0;
    std::int64_t tableFirst_ = 0, tableLength_ = 0;
};

}  // namespace marvik
