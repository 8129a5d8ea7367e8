// The survey inventory tables: the search tables (.h77ts marine, 96 TAB
// fields a survey; .h88ts airborne, 43), whose lines are a survey's header
// line followed by the inventory's own fields, and the navigation-coverage
// tables (.h77tn, .h88tn), one line a survey holding its tracks as a WKT
// MULTILINESTRING.
#pragma once

#include "formats/mgd77t/m77t_tables.h"
#include "foundation/records.h"
#include "foundation/textio.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marvik {

// Fields of a marine inventory line after its header fields (0-based).
inline constexpr int h77tsINST_SHORT = h77tsDATE_ADDED + 1;
inline constexpr int h77tsPARAM_ALL = h77tsDATE_ADDED + 2;
inline constexpr int h77tsPARAM_MAG = h77tsDATE_ADDED + 4;
inline constexpr int h77tsSTART_YR = h77tsDATE_ADDED + 14;
inline constexpr int h77tsEND_YR = h77tsDATE_ADDED + 15;
inline constexpr int h77tsCOUNT_ALL = h77tsDATE_ADDED + 16;
inline constexpr int h77tsCOUNT_MAG = h77tsDATE_ADDED + 20;
inline constexpr int h77tsPUBLISH = h77tsDATE_ADDED + 36;
// And of an airborne one.
inline constexpr int h88tsPROJECT_ID = h88tsDATE_ADDED + 1;
inline constexpr int h88tsPARAM_ALL = h88tsDATE_ADDED + 2;
inline constexpr int h88tsSTART_YR = h88tsDATE_ADDED + 7;
inline constexpr int h88tsEND_YR = h88tsDATE_ADDED + 8;
inline constexpr int h88tsPUBLISH = h88tsDATE_ADDED + 11;

// By extension: ".h77ts" a marine table, ".h88ts" an airborne one (any
// letter case). False for any other name.
bool recognise_inventory_table(std::string_view path, TdataPlatType& platform);

// The title line a search table of this platform starts with (no line end).
std::string inventory_title_line(TdataPlatType platform);
// A search table's first line is its title when its first field, trimmed,
// contains "SURVEY_ID"; otherwise it is the first survey.
bool is_inventory_title_line(const std::string& line);
// A line of a marine table: it holds text in its DATE_ADDED field (59),
// which lies past the end of an airborne line.
bool is_marine_inventory_line(const std::string& line);

// Named fields of one inventory line, read where they stand, trimmed. The
// line is not copied: it must outlive the view.
class InventoryLine {
public:
    InventoryLine(const std::string& line, TdataPlatType platform) : line_(line), marine_(platform == dptMARINE) {}
    std::string field(int index) const;  // 0-based, trimmed; empty past the end
    std::string departure_date() const { return field(marine_ ? int(h77DATE_DEP) : int(h88DATE_DEP)); }
    std::string arrival_date() const { return field(marine_ ? int(h77DATE_ARR) : int(h88DATE_ARR)); }
    std::string start_year() const { return field(marine_ ? h77tsSTART_YR : h88tsSTART_YR); }
    std::string end_year() const { return field(marine_ ? h77tsEND_YR : h88tsEND_YR); }
    std::string platform() const { return field(marine_ ? int(h77PLATFORM) : int(h88PLATFORM)); }
    // Marine only: the data centre, and the count of magnetics records as
    // written (blanks kept); empty for an airborne survey.
    std::string center_id() const { return marine_ ? field(h77CENTER_ID) : std::string(); }
    std::string magnetics_count_as_written() const;

private:
    const std::string& line_;
    bool marine_;
};

// All fields of a line, trimmed (missing fields empty): the survey's header
// fields, then the inventory's own.
void split_inventory_line(const std::string& line, Th77tsRay& fields);
void split_inventory_line(const std::string& line, Th88tsRay& fields);

// What the search program takes from one inventory line.
struct InventoryRecord {
    int startYear = 0;
    int endYear = 0;
    std::string instProj;           // marine INST_SHORT, airborne PROJECT_ID
    std::string platformOrProject;  // marine PLATFORM, airborne PROJECT_ID
    char publish = 0;               // first character of PUBLISH
    std::int32_t recordCount = 0;   // COUNT_ALL or TOTAL_OBS; 0 when empty or no number
    double top = 0, bottom = 0, left = 0, right = 0;
    std::string params = "XXXXXXXXXX";  // one letter a PARAM_ field; airborne slots 5..9 "-"
    int addDate = 0;                    // DATE_ADDED as YYYYMMDD
};

// Decodes a line of a .h77ts (marine) or .h88ts table. Raises MyException
// naming the field for a START_YR, END_YR, box value, or DATE_ADDED day or
// year that is not a number, in that order. `fields` is scratch room.
void decode_inventory_line(const std::string& line, TdataPlatType platform, InventoryRecord& rec,
                           std::vector<std::string>& fields);
// A marine line whose PARAM_MAG says the magnetics are digital ("DIGITAL"
// or "ANA+DIG").
bool has_digital_magnetics(const std::string& line);

// DATE_ADDED "DD-MON-YY" as YYYYMMDD (years below 40 in the 2000s); raises
// MyException for a day or year that is not a number. An unknown month gives
// month 0.
int date_added_to_yyyymmdd(const std::string& dateAdded);
// The letter of a PARAM_ field: D "DIGITAL", A "ANALOG", B "ANA+DIG", X else.
char param_letter(const std::string& value);

// A search table read line by line: its title line, when it has one, is
// passed over, and so are blank lines at its end; every other line is a
// survey's, as written.
class InventoryTableReader {
public:
    // Raises MyException when the file cannot be opened or its first line
    // not read.
    void open(const std::string& path);
    // The next survey's line; false at the end of the table. Raises
    // MyException on a read error.
    bool next(std::string& line);
    std::uint64_t position() const { return lines_.position(); }
    std::uint64_t size() const { return lines_.size(); }

private:
    std::string path_;
    LineReader lines_;
    bool read(std::string& line);
    std::string first_;
    bool pending_ = false;  // the first line is a survey's, not yet taken
    std::string held_;      // the line after blank lines, read ahead
    bool heldLine_ = false;
    std::size_t blanksHeld_ = 0;  // blank lines before it still to give
};

// Writes a search table of `platform`: its title line, then `lines` as they
// stand, each ending CR LF. The old file is replaced only once the new one is
// written whole; false with the reason.
std::string inventory_table_text(TdataPlatType platform, const std::vector<std::string>& lines);
bool write_inventory_table(const std::string& path, TdataPlatType platform, const std::vector<std::string>& lines,
                           std::string& why);

// ------------------------------------------------------------ navigation coverage

// The survey id of a nav-coverage line: between "values ('" and "','";
// empty for a line without them (the table's header lines).
std::string nav_line_survey_id(const std::string& line);
// The geometry of a survey line, "((" ... "))": the text after
// "MULTILINESTRING " up to the three characters that close the line; empty
// when the line has none. A view into `line`, which must outlive it.
std::string_view nav_line_geometry(const std::string& line);

// A survey's tracks in micro-degrees, points in track order.
struct NavTracks {
    std::vector<std::int32_t> trackCounts;  // points per track
    std::vector<std::int32_t> lat;
    std::vector<std::int32_t> lon;
};

enum class NavGeometry {
    Ok,
    NotClosed,          // does not end in "))": the survey is too big for its line
    PointWithoutBlank,  // a point that is not "lon lat"
    CountMismatch,      // points or tracks parsed differ from those counted
};

// Decodes the geometry into `tracks` (sized once from the counts). A point
// value that is not a number raises MyException naming it.
NavGeometry decode_nav_geometry(std::string_view geom, NavTracks& tracks);

// A nav-coverage table read once. It is read in step with its search table
// (both in the same survey order, so the search for a survey goes on from
// the line last read), and the survey ids of the lines read on the way are
// kept with where their lines stand: a survey the table does not hold costs
// one reading to the table's end, not one for each survey after it, and a
// survey whose line stands earlier is read from its place.
class NavCoverageReader {
public:
    explicit NavCoverageReader(std::string path) : path_(std::move(path)) {}
    // Opens the table and reads past its two header lines; raises when it
    // cannot be opened.
    void open();
    // The survey's line (the first, when the table holds it twice); true
    // when found.
    bool find(const std::string& id);
    const std::string& line() const { return lastLine_; }
    const std::string& id() const { return lastId_; }

private:
    bool read(std::string& line);
    std::string path_;
    LineReader reader_;
    LineReader jump_;  // reads the lines passed before, where they stand
    bool eof_ = true;
    std::unordered_map<std::string, std::uint64_t> passed_;  // survey id -> where its first line starts
    std::string lastLine_, lastId_, scratch_;
};

}  // namespace marvik
