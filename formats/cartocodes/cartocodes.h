// The carto-code table: hydrographic records carry a three-digit carto code
// saying what kind of feature a sounding or object is (711 is an ordinary
// sounding). The text file tarnel.ccd names each code and says whether it is
// a point or a line feature, one entry per line:
//   columns 1-3  the code, a decimal integer
//   column 4     a separator, ignored
//   columns 5-   the description; when the line holds "(line feature)" in any
//                letter case, the description ends just before it (blanks
//                kept) and the entry is a line feature, else a point feature.
#pragma once

#include "foundation/progress.h"
#include "foundation/records.h"
#include "foundation/settings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marvik {

inline constexpr const char* cartoCodeFileName = "tarnel.ccd";

// The one reader of the file: hands every line as it stands (line end
// dropped, nothing else changed) to `each`, in file order. `each` may raise
// to stop the read. CannotOpen and Failed come with the reason in `why`
// ("Cannot open file "<path>". <reason>", the message `each` raised, or the
// read error); the lines before a failure have been handed on.
enum class CartoFileRead { Read, CannotOpen, Failed };
CartoFileRead read_carto_code_file(const std::string& path, const std::function<void(const std::string&)>& each,
                                   std::string& why);

// The code of an entry as it stands in its line: the first three characters
// (fewer when the line is shorter).
inline std::string_view carto_code_text(std::string_view line) { return line.substr(0, 3); }
// What follows the code as it stands: the separator column, the description
// and its "(line feature)" mark; empty for a line of three characters or
// fewer.
inline std::string_view text_after_code(std::string_view line)
{
    return line.size() > 3 ? line.substr(3) : std::string_view();
}

// Where a line's "(line feature)" mark begins (any letter case): the entry is
// a line feature and its description ends there. npos for a point feature.
std::size_t line_feature_mark(std::string_view line);

// The table of one run, read from its folder on first use and never again,
// even if the file changes. A file that cannot be read is reported once to
// the owner's warnings ("Error, Cannot Open carto-code file tarnel.ccd",
// "Error in carto-code file tarnel.ccd"); from then on every lookup answers
// "Feature" / "Carto-Code File Error".
class CartoCodeTable {
public:
    // `folder` holds tarnel.ccd: by default the application-data folder
    // ([Path] APPDATA) as the program's start-up filled it. `warnings`, when
    // given, outlives the table.
    explicit CartoCodeTable(std::string folder = suite_settings().appDataFolder, Warnings* warnings = nullptr)
        : folder_(std::move(folder)), warnings_(warnings)
    {}

    // The feature type ("Point Feature", "Line Feature") and description of a
    // code; "Unknown" / "Unknown Hydrographic Feature" for a code not listed.
    // The first of two entries with one code wins.
    void carto_feature_name(std::int16_t code, std::string& featuretype, std::string& featuredesc);

    const std::vector<TccdRec>& entries() { return (load(), entries_); }
    bool file_error() { return (load(), fileError_); }

private:
    void load();

    void failed(const std::string& text);

    std::string folder_;
    Warnings* warnings_;
    std::vector<TccdRec> entries_;
    bool loaded_ = false;
    bool fileError_ = false;
};

}  // namespace marvik
