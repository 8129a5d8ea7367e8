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
std::string header_file_text(TdataPlatType platform, const std::vector<std::string>& lines);
bool write_header_file(const std::string& path, TdataPlatType platform, const std::vector<std::string>& lines,
                       std::string& why);

// ---------------------------------------------------------- field texts
// The texts header fields take in a header line, from the texts a user
// typed (or an MGD77 header card held). A refusal raises MyException with
// the reason.

// MGD77T DATE_DEP and DATE_ARR: "99999999", the MGD77 card's unknown date,
// is no date.
std::string h77t_date_field(const std::string& date);
// MGD77T PARAMS_CO: five blanks is no code; otherwise every blank is a "0".
std::string h77t_params_field(const std::string& typed);
// MGD77T LAT_TOP and LAT_BOTTOM (latitude), LON_LEFT and LON_RIGHT: the
// degrees in two decimals without leading blanks or trailing zeros; empty
// stays empty; a text that is not a number is refused.
std::string h77t_bound_field(const std::string& typed, bool latitude);
// MGD77T VDATUM_CO and M_REFFL_CO: a one-character code gets a leading "0".
std::string h77t_code_field(const std::string& typed);
// MGD77T IDS_10_NUM: the count as a plain integer; empty stays empty; a text
// that is not an integer is refused.
std::string h77t_count_field(const std::string& typed);
// MGD77T IDS_10DEG: the lines of ten-degree ids joined as one text.
std::string h77t_ten_degree_ids_field(const std::vector<std::string>& lines);
// MGD77T ADD_DOC: the lines joined with "|".
std::string h77t_add_doc_field(const std::vector<std::string>& lines);

// MAG88T PARAMS_CO: ten columns, each blank or the letter of its parameter
// ("TRXYZDHIEO"), padded with blanks; all blank or another letter is refused.
std::string h88t_params_field(std::string typed);
// MAG88T DATE_CREAT: refused unless YYYYMMDD (blanks read as zeros) with a
// year from 1800 to this year, a month 1-12 and a day 1-31.
void check_h88t_date_creat(const std::string& created);
// MAG88T ADD_DOC: the lines, each trimmed, joined with a blank.
std::string h88t_add_doc_field(const std::vector<std::string>& lines);

}  // namespace marvik
