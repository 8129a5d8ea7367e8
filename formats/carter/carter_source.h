// Building the suite's two Carter's table files from the published tables in
// their plain-text distribution form (as Debian's gmt-common ships them):
//   comment lines starting with "#";
//   the number of corrections (5812), then one corrected depth in metres per
//     line, every area's list starting with the value for 0 m;
//   a title line, the number of offsets (86), then the one-based position of
//     each area's first correction, the last one past the end of area 85;
//   a title line, the number of zones (64800), then the area of each
//     one-degree zone, zone = 360 x floor(lat + 90) + floor(lon mod 360), so
//     rows run south to north and each row east from Greenwich.
// The suite's layout (see carter_tables.h) omits the 0 m values and lists each
// latitude row north to south as runs of one area from a western longitude.
#pragma once

#include <string>

namespace marvik {

struct CarterTableFiles {
    std::string area;  // contents of cartarea.bin
    std::string data;  // contents of cartdata.bin
};

// Converts the text tables into the two files' bytes. False with a reason in
// `error` when the text is not a complete, consistent set of tables.
bool carter_tables_from_text(const std::string& text, CarterTableFiles& out, std::string& error);

// Writes both files into `folder` (made when missing) as one set: each is
// written whole beside its name first, and either both take their names or
// neither does, so an area file never stands beside a data file of another
// table. False with the reason in `error`.
bool write_carter_tables(const std::string& folder, const CarterTableFiles& files, std::string& error);

}  // namespace marvik
