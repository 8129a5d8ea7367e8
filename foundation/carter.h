// Carter's tables: echo-sounder depths computed with a nominal sound speed of
// 1500 m/s are corrected for the real speed of sound. The ocean is divided
// into 85 areas; for each area a table gives the corrected depth for every
// 100 m of uncorrected depth. Two binary files hold the tables, sequences of
// 32-bit signed little-endian words read in place, never loaded whole:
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
// Also here: the integer conversion of depths between metres, feet and fathoms.
#pragma once

#include "foundation/records.h"
#include "foundation/settings.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace marvik {

inline constexpr const char* carterAreaFileName = "cartarea.bin";
inline constexpr const char* carterDataFileName = "cartdata.bin";

// The two open table files. A caller opens them once, corrects any number of
// depths and closes them; destruction closes them too.
class CarterTables {
public:
    CarterTables() = default;
    ~CarterTables();
    CarterTables(const CarterTables&) = delete;
    CarterTables& operator=(const CarterTables&) = delete;

    // Opens cartarea.bin and cartdata.bin in `folder` (by default the suite's
    // programs folder, [Path] SOFTWARE) for reading; files already open are
    // closed first. An empty folder (no settings file named one) means the
    // running program's own folder, never the current directory. Failure
    // raises MyException ("Error, Unable to open Carters Tables Files!", the
    // file and the reason) for the command to show.
    void open_carter_tables(const std::string& folder = suite_settings().softwareFolder);
    // Closes both (both are closed even when one fails); a failure raises
    // MyException ("Error in attempting to close Carters Tables Files!").
    void close_carter_tables();
    bool is_open() const { return area_ != nullptr && data_ != nullptr; }

    // Corrects one depth in tenths of a metre, positive downward, at lat/lon
    // in degrees. True with the corrected depth in `corrdepth`; a depth under
    // 200 m is returned unchanged with a note. On any failure `corrdepth` is
    // `uncdepth`, `note` is "Carters Correct Fail:" and the reason, and the
    // answer is false; nothing is shown to the user.
    bool carter_correct_depth(std::int32_t uncdepth, std::int32_t& corrdepth, std::string& note, double lat,
                              double lon);

private:
    const std::vector<std::int32_t>& area_words(std::int64_t index, std::int64_t count);
    const std::vector<std::int32_t>& data_words(std::int64_t index, std::int64_t count);
    std::int32_t lookup_area(double lat, double lon);
    std::int32_t corrected_metres(std::int32_t area, std::int32_t d, std::int32_t uncdepth);

    std::FILE* area_ = nullptr;
    std::FILE* data_ = nullptr;
    std::vector<std::int32_t> buffer_;  // the words of the last read
};

// Converts a depth (any integer scale, e.g. tenths) between duMETERS, duFEET
// and duFATHOMS, rounded half to even. Any other pair raises MyException
// "Incompatible Depth Units Conversion".
std::int32_t convert_depth_units(std::int32_t value, TdataUnits from, TdataUnits to);

}  // namespace marvik
