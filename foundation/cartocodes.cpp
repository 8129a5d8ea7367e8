/*
 * Finds the feature type and description for a numeric code in a table file read at the first
 * lookup. Lookups go through load, which parses the lines into entries_ in file order. A file that
 * cannot be opened, read or parsed sets fileError_, and lookups then answer with a fixed error
 * text.
 */
#include "foundation/cartocodes.h"

#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/textio.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace marvik {

namespace {

TccdRec parse_entry(const std::string& line)
{
    const std::string codeText = line.substr(0, 3);
    std::int32_t code = 0;
    if (!parse_int(codeText, code)) throw MyException("'" + codeText + "' is not a valid integer value");
    TccdRec rec;
    rec.ccdcode = static_cast<std::int16_t>(code);  // three characters always fit
    const std::size_t mark = lower_ascii(line).find("(line feature)");
    // Column 3 is skipped and the description starts at column 4: in "123 Reef (line feature)" the
    // mark is at 9, so five characters are taken, "Reef " with its space.
    const std::size_t descEnd = mark == std::string::npos ? line.size() : mark;
    rec.ccdfeaturetype = mark == std::string::npos ? "Point Feature" : "Line Feature";
    rec.ccddesc = descEnd > 4 ? line.substr(4, descEnd - 4) : std::string();
    return rec;
}

}  // namespace

void CartoCodeTable::failed(const std::string& text)
{
    fileError_ = true;
    if (warnings_) warnings_->warning(text);
}

void CartoCodeTable::load()
{
    if (loaded_ || fileError_) return;
    // Set before the file is touched, so it is tried just once, whatever the outcome.
    loaded_ = true;
    const std::string path = (std::filesystem::path(folder_) / cartoCodeFileName).string();
    LineReader in;
    if (!in.open(path)) {
        failed(std::string("Error, Cannot Open carto-code file tarnel.ccd") + CRLF + "Cannot open file \"" + path +
               "\". " + std::strerror(errno));
        return;
    }
    try {
        std::string line;
        while (in.next(line)) entries_.push_back(parse_entry(line));
        // The loop also ends on a read error, which must not pass for the end of the file.
        if (in.failed()) throw MyException("Read error in \"" + path + "\"");
    } catch (const std::exception& e) {
        failed(std::string("Error in carto-code file tarnel.ccd") + CRLF + message_of(e));
    }
}

void CartoCodeTable::carto_feature_name(std::int16_t code, std::string& featuretype, std::string& featuredesc)
{
    load();
    if (fileError_) {
        featuretype = "Feature";
        featuredesc = "Carto-Code File Error";
        return;
    }
    // When a code is listed twice, the earlier line wins.
    for (const TccdRec& e : entries_) {
        if (e.ccdcode == code) {
            featuretype = e.ccdfeaturetype;
            featuredesc = e.ccddesc;
            return;
        }
    }
    featuretype = "Unknown";
    featuredesc = "Unknown Hydrographic Feature";
}

}  // namespace marvik
