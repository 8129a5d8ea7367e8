// The search listing file (.lst): the results listing of a search as the
// search program shows it, line for line. Its head (a title, the block of
// user criteria, a separator of dashes) is what brings a saved search's
// criteria back; the body after it (a group line per source institution or
// project, one line a survey, the totals) is read by people only.
#pragma once

#include "foundation/records.h"
#include "foundation/textio.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::listing {

// By extension: ".lst" in any letter case.
bool recognise(std::string_view path);

// ------------------------------------------------------------ encoding

// The user criteria a listing's head names; a block is written only for a
// criterion that is set.
struct Head {
    std::string key;  // the saved search's key; empty for an unsaved search
    int access = 0;   // 1 public, 2 non-public, 3 both; else no line
    TdataPlatType platform = dptNONE;
    bool magneticsOnly = false;  // with its number of parameters
    int parameterCount = 0;
    const Tlimits* box = nullptr;                        // a box area
    const std::vector<TlatlonPoint>* polygon = nullptr;  // or a polygon area
    const std::vector<std::string>* sources = nullptr;   // marine source institutions
    const std::vector<std::string>* projects = nullptr;  // airborne projects
    bool years = false;
    int yearFrom = 0, yearTo = 0;
    bool dates = false;
    int dateFrom = 0, dateTo = 0;                         // YYYYMMDD
    const std::vector<std::string>* surveyIds = nullptr;  // written upper-cased
};

// The line of dashes that ends the head and parts the body's groups.
const std::string& separator_line();
// The title of the listing: unkeyed for an unsaved search.
std::string title_line(const std::string& key);
// The title the results memo shows once a search is saved under `key` (the
// file just written keeps the title it was made with).
std::string saved_title_line(const std::string& key);
// Appends the head: title, "      User Criteria:", the criteria blocks, the
// separator and an empty line.
void encode_head(const Head& head, std::vector<std::string>& lines);

// The body. A group starts on a change of institution or project (`first`:
// the first group of the listing, not closed by a separator before it).
void encode_group(bool marine, const std::string& source, bool first, std::vector<std::string>& lines);
// A survey's line with its count of magnetics records as the inventory
// writes it.
std::string survey_line(const std::string& id, const std::string& magneticsCount);
// The totals that end the listing of a search.
void encode_totals(int matched, int plotted, std::vector<std::string>& lines);

// ------------------------------------------------------------ decoding

// The criteria blocks a head line can start; None for any other line.
enum class Entry { None, Access, Platform, Parameters, Box, Polygon, Sources, Projects, Years, Dates, SurveyIds };

// What a line starts, by its exact beginning.
Entry entry_of(std::string_view line);
// "User Access:" lines: 3 for "PUBLIC and NONPUBLIC", 2 for "NONPUBLIC", 1
// for "PUBLIC", 0 for none of them.
int access_of(std::string_view line);
// "Platform Data Type:" lines: both, marine or airborne by the words the
// line holds; dptNONE for neither.
TdataPlatType platform_of(std::string_view line);
// The box of an area block from its three lines (top; left and right
// parted by a blank; bottom), in micro-degrees; a right edge west of the left
// one carries +360 degrees. Raises MyException for a value that does not read.
Tlimits decode_box(const std::string& top, const std::string& leftRight, const std::string& bottom);
// A polygon vertex line, "LAT LON"; raises MyException when it does not read.
TlatlonPoint decode_vertex(const std::string& line);

// Reads the head of a listing file line by line, up to the first line that
// holds 18 dashes in a row (or the end of the file); the body is never read.
class HeadReader {
public:
    // Raises MyException when the file cannot be opened.
    explicit HeadReader(const std::string& path);
    // The next head line and the block it starts; false at the separator or
    // the end of the file.
    bool next(Entry& entry);
    const std::string& line() const { return line_; }
    // The number of lines the block holds: the integer after its label.
    // Raises the conversion error when it does not read.
    int count() const;
    // The year (4 digits) or date (8) range of a Years or Dates line:
    // the first and the last digits after the label. Each is set as it is
    // read; raises the conversion error for one that does not read.
    void range(int& from, int& to) const;
    // A line of the current block, trimmed; raises MyException when the file
    // ends inside the block.
    std::string item();

private:
    std::string path_;
    LineReader in_;
    std::string line_;
    Entry entry_ = Entry::None;
};

// Writes the listing's lines, each ending CR LF, as the file `path`: it
// replaces the old file only once written whole. False with the reason.
bool write_file(const std::string& path, const std::vector<std::string>& lines, std::string& why);
// The bytes of that file.
std::string file_text(const std::vector<std::string>& lines);

}  // namespace marvik::listing
