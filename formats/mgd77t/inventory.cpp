/*
 * Reads and writes the survey search tables and decodes the navigation-coverage tables.
 * InventoryTableReader hands out survey lines, which decode_inventory_line() turns into a record
 * or InventoryLine reads field by field. On the coverage side NavCoverageReader finds a survey's
 * line, nav_line_geometry() cuts the geometry out of it, and decode_nav_geometry() turns that into
 * points in micro-degrees. Both readers need open() before use and raise MyException on a read
 * error, so false from them means the end of the table or a survey not found.
 */
#include "formats/mgd77t/inventory.h"

#include "formats/mgd77t/m77t_records.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <algorithm>
#include <array>

namespace marvik {

namespace {

// The text is trimmed for parsing but quoted untrimmed in the message; `what` names the field it
// came from.
int to_int(const std::string& text, const char* what)
{
    std::int32_t v = 0;
    if (!parse_int(trim(text), v)) throw MyException("'" + text + "' is not a valid integer value (" + what + ")");
    return v;
}

double to_double(std::string_view text, const char* what)
{
    double v = 0;
    if (!parse_double(trimmed_view(text), v))
        throw MyException("'" + std::string(text) + "' is not a valid floating point value (" + what + ")");
    return v;
}

// 12.5 degrees becomes 12500000, and 180 degrees is 180000000, well inside 32 bits. The product is
// rounded because it can land just under a whole number, which truncation would lower by one.
std::int32_t degrees_to_mdeg(double deg) { return round_to_int32(deg * 1000000.0); }

}  // namespace

bool recognise_inventory_table(std::string_view path, TdataPlatType& platform)
{
    if (path.size() <= 6) return false;  // an extension alone names no file
    const bool marine = ends_with_text(path, ".h77ts");
    if (!marine && !ends_with_text(path, ".h88ts")) return false;
    // `platform` is written only on success; after false it still holds the caller's value.
    platform = marine ? dptMARINE : dptAIRBORNE;
    return true;
}

std::string inventory_title_line(TdataPlatType platform)
{
    return platform == dptAIRBORNE ? title_line(Mag88InventoryFieldNames) : title_line(Mgd77InventoryFieldNames);
}

bool is_inventory_title_line(const std::string& line)
{
    return get_nth_tab_field(line, 1, true).find("SURVEY_ID") != std::string::npos;
}

bool is_marine_inventory_line(const std::string& line)
{
    // get_nth_tab_field counts from 1 and the constants from 0, hence the + 1 here and in the
    // other calls. The field is taken untrimmed, so blanks alone count as text.
    return !get_nth_tab_field(line, h77tsDATE_ADDED + 1, false).empty();
}

std::string InventoryLine::field(int index) const { return get_nth_tab_field(line_, index + 1, true); }

std::string InventoryLine::magnetics_count_as_written() const
{
    return marine_ ? get_nth_tab_field(line_, h77tsCOUNT_MAG + 1, false) : std::string();
}

void split_inventory_line(const std::string& line, Th77tsRay& fields)
{
    split_tab_line(line, fields, FieldText::Trimmed);
}

void split_inventory_line(const std::string& line, Th88tsRay& fields)
{
    split_tab_line(line, fields, FieldText::Trimmed);
}

bool has_digital_magnetics(const std::string& line)
{
    // "DIG" occurs in both "DIGITAL" and "ANA+DIG" but not in "ANALOG".
    return get_nth_tab_field(line, h77tsPARAM_MAG + 1, false).find("DIG") != std::string::npos;
}

// One body serves both platforms by picking the field index for each value. `rec` is filled as it
// goes: when a field raises, the members after it still hold what the caller passed in, so the
// record must not be used.
void decode_inventory_line(const std::string& line, TdataPlatType platform, InventoryRecord& rec,
                           std::vector<std::string>& fields)
{
    const bool marine = platform == dptMARINE;
    // The size decides how many fields the split below can fill, so every index used later exists
    // even for a short line. Reusing the vector spares an allocation for each line.
    fields.resize(marine ? mgd77InventoryFieldCount : mag88InventoryFieldCount);
    split_tab_line(line, fields, FieldText::Trimmed);
    rec.startYear = to_int(fields[marine ? h77tsSTART_YR : h88tsSTART_YR], "START_YR");
    rec.endYear = to_int(fields[marine ? h77tsEND_YR : h88tsEND_YR], "END_YR");
    rec.instProj = fields[marine ? h77tsINST_SHORT : h88tsPROJECT_ID];
    const std::string& publish = fields[marine ? h77tsPUBLISH : h88tsPUBLISH];
    rec.publish = publish.empty() ? '\0' : publish[0];
    rec.recordCount = 0;
    const std::string& countText = fields[marine ? h77tsCOUNT_ALL : int(h88TOTAL_OBS)];
    // Unlike the years and the box, a bad count is not refused; it is set back to 0.
    if (!countText.empty() && !parse_int(countText, rec.recordCount)) rec.recordCount = 0;
    rec.top = to_double(fields[marine ? int(h77LAT_TOP) : int(h88LAT_TOP)], "LAT_TOP");
    rec.bottom = to_double(fields[marine ? int(h77LAT_BOTTOM) : int(h88LAT_BOTTOM)], "LAT_BOTTOM");
    rec.left = to_double(fields[marine ? int(h77LON_LEFT) : int(h88LON_LEFT)], "LON_LEFT");
    rec.right = to_double(fields[marine ? int(h77LON_RIGHT) : int(h88LON_RIGHT)], "LON_RIGHT");
    const int paramFirst = marine ? h77tsPARAM_ALL : h88tsPARAM_ALL;
    const int paramCount = marine ? 10 : 5;
    // All ten slots start as "-" and the loop overwrites the first ten or five. An airborne line
    // with DIGITAL, empty, ANALOG, empty, empty gives "DXAXX-----".
    rec.params.assign(10, '-');
    for (int i = 0; i < paramCount; ++i)
        rec.params[static_cast<std::size_t>(i)] = param_letter(fields[static_cast<std::size_t>(paramFirst + i)]);
    rec.platformOrProject = fields[marine ? int(h77PLATFORM) : h88tsPROJECT_ID];
    rec.addDate = date_added_to_yyyymmdd(fields[marine ? h77tsDATE_ADDED : h88tsDATE_ADDED]);
}

int date_added_to_yyyymmdd(const std::string& dateAdded)
{
    static constexpr std::array<const char*, 12> months{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    int month = 0;
    // The month stands in characters 3 to 5. A shorter text skips the lookup and keeps month 0,
    // and so does a name not written in capitals.
    if (dateAdded.size() >= 6) {
        const std::string mon = dateAdded.substr(3, 3);
        for (std::size_t i = 0; i < months.size(); ++i)
            if (mon == months[i]) month = static_cast<int>(i) + 1;
    }
    const int day = to_int(dateAdded.substr(0, 2), "DATE_ADDED day");
    // The length test keeps size() - 2 from wrapping round; a shorter text goes to to_int whole.
    int year = to_int(dateAdded.size() >= 2 ? dateAdded.substr(dateAdded.size() - 2) : dateAdded, "DATE_ADDED year");
    // "07-MAR-39" gives 20390307 and "07-MAR-40" gives 19400307.
    year += year < 40 ? 2000 : 1900;
    return year * 10000 + month * 100 + day;
}

char param_letter(const std::string& value)
{
    if (value == "DIGITAL") return 'D';
    if (value == "ANALOG") return 'A';
    if (value == "ANA+DIG") return 'B';
    return 'X';
}

void InventoryTableReader::open(const std::string& path)
{
    path_ = path;
    lines_.close();
    if (!lines_.open(path)) throw MyException("Cannot open file \"" + path + "\"");
    // The first line has to be read to tell whether it is a title. A title is dropped here; a
    // survey's line waits in first_ for read() to hand it out.
    pending_ = lines_.next(first_) && !is_inventory_title_line(first_);
}

bool InventoryTableReader::read(std::string& line)
{
    if (pending_) {
        pending_ = false;
        line.swap(first_);
        return true;
    }
    if (lines_.next(line)) return true;
    if (lines_.failed()) throw MyException("Read error in \"" + path_ + "\"");
    return false;
}

// Whether blank lines count is known only once something follows them, so this reads ahead. The
// order of the tests matters: held blanks go out first, then the held line, and only then is the
// file read again.
bool InventoryTableReader::next(std::string& line)
{
    if (blanksHeld_ > 0) {
        // Blank lines that a survey's line followed: they go to the caller
        // as they stand, then that line.
        --blanksHeld_;
        line.clear();
        return true;
    }
    if (heldLine_) {
        heldLine_ = false;
        line.swap(held_);
        return true;
    }
    if (!read(line)) return false;
    if (!trimmed_view(line).empty()) return true;
    // Blank lines after the last survey (an editor's or a copy's last line
    // end) end the table; blank lines between surveys are still surveys'
    // lines, for the caller to judge.
    std::size_t blanks = 1;
    while (read(held_)) {
        if (!trimmed_view(held_).empty()) {
            heldLine_ = true;
            // One blank line is returned by this very call, so one fewer is held. With two blank
            // lines before a survey, this call and the next give a blank and the third gives the
            // survey.
            blanksHeld_ = blanks - 1;
            line.clear();
            return true;
        }
        ++blanks;
    }
    return false;
}

std::string inventory_table_text(TdataPlatType platform, const std::vector<std::string>& lines)
{
    return inventory_title_line(platform) + CRLF + join_crlf(lines);
}

bool write_inventory_table(const std::string& path, TdataPlatType platform, const std::vector<std::string>& lines,
                           std::string& why)
{
    return write_file_replacing(path, inventory_table_text(platform, lines), &why);
}

// ------------------------------------------------------------ navigation coverage

std::string nav_line_survey_id(const std::string& line)
{
    static const std::string open = "values ('";
    const std::size_t at = line.find(open);
    if (at == std::string::npos) return {};
    const std::size_t start = at + open.size();
    // This is the first "','" of the whole line. If it stands before the id starts, the line
    // counts as having no id.
    const std::size_t end = line.find("','");
    if (end == std::string::npos || end < start) return {};
    return line.substr(start, end - start);
}

std::string_view nav_line_geometry(const std::string& line)
{
    const std::size_t ml = line.find("MULTILINESTRING");
    // 16 is "MULTILINESTRING" and the blank after it, 3 the closing characters. The length test
    // keeps the unsigned subtraction below from wrapping round.
    if (ml == std::string::npos || line.size() < ml + 16 + 3) return {};
    return std::string_view(line).substr(ml + 16, line.size() - 3 - (ml + 16));
}

// Counts first, then parses. "((10 -20, 11 -21), (12 -22, 13 -23))" has three commas, so four
// points, and two ")" before the final one, so two tracks; trackCounts becomes 2, 2. On any result
// but Ok, `t` is already sized and may be partly filled.
NavGeometry decode_nav_geometry(std::string_view geom, NavTracks& t)
{
    if (geom.size() < 4 || geom.substr(geom.size() - 2) != "))") return NavGeometry::NotClosed;
    // The parenthesis that closes the whole geometry ends its last point as
    // a comma ends every other: the points are read up to it, in place, with
    // no copy of the line or of a point (a large inventory holds millions).
    const std::size_t end = geom.size() - 1;
    const std::string_view body = geom.substr(0, end);
    const int tracks = static_cast<int>(std::count(body.begin(), body.end(), ')'));
    const int points = static_cast<int>(std::count(body.begin(), body.end(), ',')) + 1;
    t.trackCounts.assign(static_cast<std::size_t>(tracks), 0);
    t.lat.assign(static_cast<std::size_t>(points), 0);
    t.lon.assign(static_cast<std::size_t>(points), 0);
    int pt = 0, trk = 0, inTrack = 0;
    // Skips the opening "((".
    std::size_t pos = 2;
    while (pos < geom.size()) {
        std::size_t comma = body.find(',', pos);
        // The last point has no comma after it; `end` stands in for one, and the text up to it
        // still carries the ")" of its track.
        if (comma == std::string_view::npos) comma = end;
        std::string_view text = geom.substr(pos, comma - pos);
        bool closes = false;
        if (!text.empty() && text.back() == ')') {
            text.remove_suffix(1);
            closes = true;
        }
        const std::size_t blank = text.find(' ');
        if (blank == std::string_view::npos) return NavGeometry::PointWithoutBlank;
        if (pt >= points) break;  // more than counted: a mismatch
        // Longitude comes first in the text.
        t.lon[static_cast<std::size_t>(pt)] = degrees_to_mdeg(to_double(text.substr(0, blank), "longitude"));
        t.lat[static_cast<std::size_t>(pt)] = degrees_to_mdeg(to_double(text.substr(blank + 1), "latitude"));
        ++pt;
        ++inTrack;
        if (closes) {
            if (trk < tracks) t.trackCounts[static_cast<std::size_t>(trk)] = inTrack;
            ++trk;
            inTrack = 0;
        }
        // Within a track ", " separates points, two characters; between tracks it is ", (", three.
        // After the last point this passes the end and stops the loop.
        pos = comma + (closes ? 3 : 2);
    }
    if (pt != points || trk != tracks) return NavGeometry::CountMismatch;
    return NavGeometry::Ok;
}

void NavCoverageReader::open()
{
    reader_.close();
    jump_.close();
    passed_.clear();
    lastLine_.clear();
    lastId_.clear();
    if (!reader_.open(path_)) throw MyException("Cannot open file \"" + path_ + "\"");
    // Must be cleared before the header lines are read, since read() refuses while it is set. A
    // table shorter than two lines just sets it again.
    eof_ = false;
    std::string line;
    for (int i = 0; i < 2; ++i) read(line);
}

// Tries the line in hand, then the lines already passed, and only then reads on. On false, line()
// and id() still give the survey found before.
bool NavCoverageReader::find(const std::string& id)
{
    if (!lastId_.empty() && lastId_ == id) return true;
    if (const auto at = passed_.find(id); at != passed_.end()) {
        // A second reader goes back, so that reader_ keeps its place for the surveys still to
        // come.
        if (!jump_.is_open() && !jump_.open(path_)) throw MyException("Cannot open file \"" + path_ + "\"");
        if (!jump_.seek(at->second) || !jump_.next(lastLine_)) throw MyException("Read error in \"" + path_ + "\"");
        lastId_ = id;
        return true;
    }
    // The two buffers are swapped, not made anew: a survey's line runs to
    // kilobytes, and a fresh string would grow to it step by step each time.
    while (!eof_) {
        // Taken before the read, so it is where the line starts and where jump_ can seek to later.
        const std::uint64_t start = reader_.position();
        if (!read(scratch_)) break;
        std::string lineId = nav_line_survey_id(scratch_);
        if (lineId.empty()) continue;  // a header line: no survey's
        // The line is recorded even when it is the one sought, so it can be found again after
        // others. A repeated id keeps its first place.
        passed_.try_emplace(lineId, start);
        if (lineId == id) {
            lastLine_.swap(scratch_);
            lastId_ = std::move(lineId);
            return true;
        }
    }
    return false;
}

bool NavCoverageReader::read(std::string& line)
{
    // The end is remembered, so later searches for an absent survey return without touching the
    // file.
    if (eof_) return false;
    if (!reader_.next(line)) {
        if (reader_.failed()) throw MyException("Read error in \"" + path_ + "\"");
        eof_ = true;
        line.clear();
        return false;
    }
    return true;
}

}  // namespace marvik
