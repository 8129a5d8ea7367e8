/*
 * Turns a search's criteria into the text of a listing head and reads such a head back into
 * values. The encoding functions append lines to a vector the caller owns, in the order head,
 * groups with their survey lines, totals. Reading runs through HeadReader: next() stops at a line
 * that starts with a known label, and the caller then takes that line's value with count(),
 * range(), access_of() or platform_of(), or fetches the lines under it with item() for
 * decode_box() and decode_vertex(). Both directions depend on the same label texts, so a change to
 * one needs the same change in the other.
 */
#include "formats/listing/listing_file.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <array>

namespace marvik::listing {

namespace {

// Each block's label, as the head writes it and the reader knows it.
struct Label {
    Entry entry;
    std::string_view text;
};
// The labels are matched letter for letter, and encode_head spells them out again in its own
// literals. No label is the beginning of another, so the order of the table does not matter.
constexpr std::array<Label, 10> labels{{
    {Entry::Access, "User Access:"},
    {Entry::Platform, "Platform Data Type:"},
    {Entry::Parameters, "Data Parameters:"},
    {Entry::Box, "Area: Latitude and Longitude Limits:"},
    {Entry::Polygon, "Area: Polygon Points:"},
    {Entry::Sources, "Marine Source Institutions:"},
    {Entry::Projects, "Airborne Projects:"},
    {Entry::Years, "Survey Year:"},
    {Entry::Dates, "Date Added:"},
    {Entry::SurveyIds, "Survey Ids:"},
}};

// Entry::None gives 0, so a caller that cuts the label off then keeps the whole line.
std::size_t label_length(Entry e)
{
    for (const Label& l : labels)
        if (l.entry == e) return l.text.size();
    return 0;
}

bool holds(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

std::string lat_text(std::int32_t mdeg) { return format_fixed_sig(mdeg / 1e6, 9, 3); }
std::string lon_text(std::int32_t mdeg) { return format_fixed_sig(mdeg / 1e6, 10, 3); }

// Degrees as text to micro-degrees: "45.5" gives 45500000. The product is rounded because it can
// land a hair beside the whole number.
std::int32_t mdeg_of(const std::string& text)
{
    double v = 0;
    if (!parse_double(trim(text), v)) throw MyException("'" + trim(text) + "' is not a valid floating point value");
    return round_to_int32(v * 1e6);
}

// "A B" parted at the first blank; raises as a number that does not read.
std::size_t blank_of(const std::string& text)
{
    // The text has to be trimmed already, or a leading blank would be taken for the parting one.
    // Further blanks between the numbers do no harm, since mdeg_of trims each part.
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) throw MyException("'" + text + "' is not a valid floating point value");
    return blank;
}

// The number after the label tells the reader how many item lines follow, one for each element.
// The indent keeps an item from being taken for a label, as entry_of compares from the first
// column.
void counted_block(const std::string& label, const std::vector<std::string>& items, bool upper,
                   std::vector<std::string>& lines)
{
    lines.push_back(label + " " + std::to_string(items.size()));
    for (const std::string& s : items) lines.push_back("    " + (upper ? upper_ascii(s) : s));
}

}  // namespace

// The length test refuses a path that is nothing but the extension.
bool recognise(std::string_view path) { return path.size() > 4 && ends_with_text(path, ".lst"); }

// ------------------------------------------------------------ encoding

const std::string& separator_line()
{
    // 39 dashes, well over the run of 18 at which HeadReader::next ends the head.
    static const std::string line(39, '-');
    return line;
}

std::string title_line(const std::string& key)
{
    if (key.empty()) return std::string(33, ' ') + "Search Results Listing";
    return std::string(26, ' ') + "Search Results Listing   Key: " + key;
}

std::string saved_title_line(const std::string& key)
{
    return std::string(36, ' ') + "Search Results Listing   Key: " + key;
}

void encode_head(const Head& h, std::vector<std::string>& L)
{
    L.push_back(title_line(h.key));
    L.push_back("      User Criteria:");
    switch (h.access) {
    case 1: L.push_back("User Access: PUBLIC"); break;
    case 2: L.push_back("User Access: NONPUBLIC"); break;
    case 3: L.push_back("User Access: PUBLIC and NONPUBLIC"); break;
    default: break;
    }
    switch (h.platform) {
    case dptMARINE: L.push_back("Platform Data Type: MARINE"); break;
    case dptAIRBORNE: L.push_back("Platform Data Type: AIRBORNE"); break;
    case dptMARINEAIRBORNE: L.push_back("Platform Data Type: MARINE and AIRBORNE"); break;
    default: break;
    }
    if (h.magneticsOnly) {
        L.push_back("Data Parameters: " + std::to_string(h.parameterCount));
        L.push_back("    Magnetics");
    }
    // A box wins when both areas are set; the polygon is then not written. Its three lines are in
    // the order decode_box takes them: top, left and right, bottom.
    if (h.box) {
        const Tlimits& b = *h.box;
        L.push_back("Area: Latitude and Longitude Limits:");
        L.push_back(std::string(14, ' ') + lat_text(b.top));
        L.push_back(std::string(4, ' ') + lon_text(b.left) + std::string(10, ' ') + lon_text(b.right));
        L.push_back(std::string(16, ' ') + lat_text(b.bottom));
    } else if (h.polygon) {
        L.push_back("Area: Polygon Points: " + std::to_string(h.polygon->size()));
        for (const TlatlonPoint& p : *h.polygon) L.push_back("    " + lat_text(p.lat) + "  " + lon_text(p.lon));
    }
    if (h.sources) counted_block("Marine Source Institutions:", *h.sources, false, L);
    if (h.projects) counted_block("Airborne Projects:", *h.projects, false, L);
    if (h.years) L.push_back("Survey Year: " + std::to_string(h.yearFrom) + " - " + std::to_string(h.yearTo));
    if (h.dates) L.push_back("Date Added: " + std::to_string(h.dateFrom) + " - " + std::to_string(h.dateTo));
    if (h.surveyIds) counted_block("Survey Ids:", *h.surveyIds, true, L);
    L.push_back(separator_line());
    L.push_back("");
}

void encode_group(bool marine, const std::string& source, bool first, std::vector<std::string>& L)
{
    // The first group needs no separator because encode_head has just written one.
    if (!first) {
        L.push_back("");
        L.push_back(separator_line());
    }
    L.push_back("");
    L.push_back((marine ? "       MARINE  " : "     AIRBORNE  ") + source);
    L.push_back(separator_line());
}

std::string survey_line(const std::string& id, const std::string& magneticsCount)
{
    return id + "  magnetics " + magneticsCount + " recs";
}

void encode_totals(int matched, int plotted, std::vector<std::string>& L)
{
    L.push_back(separator_line());
    L.push_back("");
    L.push_back(std::to_string(matched) + " Surveys met Search Criteria");
    L.push_back(std::to_string(plotted) + " Surveys Plotted on Map");
}

// ------------------------------------------------------------ decoding

Entry entry_of(std::string_view line)
{
    for (const Label& l : labels)
        if (line.starts_with(l.text)) return l.entry;
    return Entry::None;
}

int access_of(std::string_view line)
{
    // The order of the tests matters: "NONPUBLIC" contains "PUBLIC", and the text for both
    // contains each of them.
    if (holds(line, "PUBLIC and NONPUBLIC")) return 3;
    if (holds(line, "NONPUBLIC")) return 2;
    if (holds(line, "PUBLIC")) return 1;
    return 0;
}

TdataPlatType platform_of(std::string_view line)
{
    // The label itself has no word in capitals, so searching the whole line finds only the value.
    const bool marine = holds(line, "MARINE"), airborne = holds(line, "AIRBORNE");
    if (marine && airborne) return dptMARINEAIRBORNE;
    if (marine) return dptMARINE;
    if (airborne) return dptAIRBORNE;
    return dptNONE;
}

Tlimits decode_box(const std::string& topLine, const std::string& leftRightLine, const std::string& bottomLine)
{
    const std::string top = trim(topLine), lr = trim(leftRightLine), bottom = trim(bottomLine);
    const std::size_t blank = blank_of(lr);
    Tlimits a;
    a.style = lsZOOMED;
    a.top = mdeg_of(top);
    a.bottom = mdeg_of(bottom);
    a.left = mdeg_of(lr.substr(0, blank));
    a.right = mdeg_of(lr.substr(blank + 1));
    // A box across the 180 degree meridian: left 170 and right -170 become 170 and 190, so right
    // stays the greater. Equal edges are left as they are.
    if (a.right < a.left) {
        a.right += deg360;
        a.zero360 = true;
    } else {
        // A box saved in 0..360 numbering carries its right edge past 180
        // degrees.
        a.zero360 = a.right > deg180;
    }
    return a;
}

TlatlonPoint decode_vertex(const std::string& line)
{
    const std::string v = trim(line);
    const std::size_t blank = blank_of(v);
    TlatlonPoint p;
    p.lat = mdeg_of(v.substr(0, blank));
    p.lon = mdeg_of(v.substr(blank + 1));
    return p;
}

HeadReader::HeadReader(const std::string& path) : path_(path)
{
    if (!in_.open(path)) throw MyException("Cannot open file \"" + path + "\"");
}

// Lines that start no block, such as the title or items the caller did not fetch, are passed over.
// After false it is not to be called again: the separator has been consumed, and a further call
// would read on into the body.
bool HeadReader::next(Entry& entry)
{
    while (in_.next(line_)) {
        if (line_.find(std::string(18, '-')) != std::string::npos) break;
        entry_ = entry_of(line_);
        if (entry_ == Entry::None) continue;
        entry = entry_;
        return true;
    }
    entry_ = entry = Entry::None;
    return false;
}

// Works on the line next() stopped at. item() reads into a string of its own, so the count can
// still be asked for after items were fetched. A label with nothing behind it raises the
// conversion error.
int HeadReader::count() const
{
    const std::size_t k = label_length(entry_);
    const std::string t = trim(line_.size() > k ? line_.substr(k) : std::string());
    std::int32_t v = 0;
    if (!parse_int(t, v)) throw MyException("'" + t + "' is not a valid integer value");
    return v;
}

void HeadReader::range(int& from, int& to) const
{
    // Cut by width, not at the dash: "1985 - 1999" gives its first four characters, 1985, and its
    // last four, 1999. Years therefore need four digits and dates eight. A text shorter than the
    // width is read whole for both ends.
    const std::size_t width = entry_ == Entry::Years ? 4 : 8;
    const std::string t = trim(line_.substr(label_length(entry_)));
    if (!parse_int(t.substr(0, width), from) || !parse_int(t.size() >= width ? t.substr(t.size() - width) : t, to))
        throw MyException("'" + t + "' is not a valid integer value");
}

// Takes the next line whatever it holds, a separator included, so the caller must ask for exactly
// as many lines as the block has: count() of them, or three for a box.
std::string HeadReader::item()
{
    std::string l;
    if (!in_.next(l)) throw MyException("Search listing ends inside its criteria: " + path_);
    return trim(l);
}

std::string file_text(const std::vector<std::string>& lines) { return join_crlf(lines); }

bool write_file(const std::string& path, const std::vector<std::string>& lines, std::string& why)
{
    return write_file_replacing(path, file_text(lines), &why);
}

}  // namespace marvik::listing
