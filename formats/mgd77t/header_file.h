// The MGD77T (.h77t) and MAG88T (.h88t) header files: a title line, then one
// TAB line per survey with the survey id in its first field. Every program
// that takes a survey's header fields from such a file looks the survey up
// here, so a file gives every program the same line.
#pragma once

#include "formats/mgd77t/m77t_records.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marvik {

// By extension: ".h77t" an MGD77T header file, ".h88t" a MAG88T one (any
// letter case). False for any other name.
bool recognise_header_file(std::string_view path, TdataPlatType& platform);

class HeaderFile {
public:
    // Reads the whole file (CR LF or LF line ends). False when it cannot be
    // opened or read; `read_failed()` then tells the two apart. Raises the
    // reader's error for a line too long to be a header line.
    bool open(const std::string& path);
    bool read_failed() const { return readFailed_; }
    // The line of survey `id`: its first field, trimmed, equals `id` in any
    // letter case. A survey listed twice is the first of its lines; title
    // lines are no survey. Null when the file does not list it.
    const std::string* line_of(const std::string& id) const;
    // The survey's line split into its fields (missing fields empty);
    // false, fields untouched, when the file does not list it.
    template <std::size_t N>
    bool find(const std::string& id, std::array<std::string, N>& fields, FieldText text) const
    {
        const std::string* line = line_of(id);
        if (!line) return false;
        split_tab_line(*line, fields, text);
        return true;
    }

private:
    std::vector<std::string> lines_;
    std::unordered_map<std::string, std::size_t> first_;  // upper-cased id -> its first line
    bool readFailed_ = false;
};

// Writes a header file of `platform` (marine: .h77t, airborne: .h88t): its
// title line, then the header lines as they stand, each ending CR LF. The old
// file is replaced only once the new one is written whole; false with the
// reason.
bool write_header_file(const std::string& path, TdataPlatType platform, const std::vector<std::string>& lines,
                       std::string& why);

}  // namespace marvik
