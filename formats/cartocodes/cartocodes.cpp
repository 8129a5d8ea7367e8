/*
 * Reads the carto-code file line by line and answers lookups of a code's feature type and
 * description. One function does the reading and passes each line to a callback; the table's
 * callback parses the line into an entry. The table loads itself on first use, and an error flag,
 * once set, decides the answer of later lookups.
 */
#include "formats/cartocodes/cartocodes.h"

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
    const std::string codeText(carto_code_text(line));
    std::int32_t code = 0;
    if (!parse_int(codeText, code)) throw MyException("'" + codeText + "' is not a valid integer value");
    TccdRec rec;
    rec.ccdcode = static_cast<std::int16_t>(code);  // three characters always fit
    // In "123 Reef (line feature)" the mark begins at index 9, so the description is the five
    // characters from index 4, "Reef " with its blank.
    const std::size_t mark = line_feature_mark(line);
    const std::size_t descEnd = mark == std::string::npos ? line.size() : mark;
    rec.ccdfeaturetype = mark == std::string::npos ? "Point Feature" : "Line Feature";
    // The test keeps descEnd - 4 from wrapping round and substr from raising on a line shorter
    // than four characters.
    rec.ccddesc = descEnd > 4 ? line.substr(4, descEnd - 4) : std::string();
    return rec;
}

}  // namespace

CartoFileRead read_carto_code_file(const std::string& path, const std::function<void(const std::string&)>& each,
                                   std::string& why)
{
    LineReader in;
    if (!in.open(path)) {
        why = "Cannot open file \"" + path + "\". " + std::strerror(errno);
        return CartoFileRead::CannotOpen;
    }
    try {
        std::string line;
        while (in.next(line)) each(line);
        // next() ends the loop on a read error as well as at the end of the file; failed() tells
        // the two apart.
        if (in.failed()) throw MyException("Read error in \"" + path + "\"");
    } catch (const std::exception& e) {
        why = message_of(e);
        return CartoFileRead::Failed;
    }
    return CartoFileRead::Read;
}

std::size_t line_feature_mark(std::string_view line) { return lower_ascii(line).find("(line feature)"); }

void CartoCodeTable::failed(const std::string& text)
{
    fileError_ = true;
    if (warnings_) warnings_->warning(text);
}

void CartoCodeTable::load()
{
    // loaded_ is set before the read, so a failed attempt is not repeated and its warning is given
    // once.
    if (loaded_ || fileError_) return;
    loaded_ = true;
    const std::string path = (std::filesystem::path(folder_) / cartoCodeFileName).string();
    std::string why;
    switch (read_carto_code_file(
        path, [&](const std::string& line) { entries_.push_back(parse_entry(line)); }, why)) {
    case CartoFileRead::Read: break;
    case CartoFileRead::CannotOpen:
        failed(std::string("Error, Cannot Open carto-code file tarnel.ccd") + CRLF + why);
        break;
    case CartoFileRead::Failed: failed(std::string("Error in carto-code file tarnel.ccd") + CRLF + why); break;
    }
}

void CartoCodeTable::carto_feature_name(std::int16_t code, std::string& featuretype, std::string& featuredesc)
{
    load();
    // Entries parsed before a bad line stay in entries_, so the flag has to be tested ahead of the
    // search.
    if (fileError_) {
        featuretype = "Feature";
        featuredesc = "Carto-Code File Error";
        return;
    }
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
