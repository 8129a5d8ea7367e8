/*
 * Turns text lines and fixed-size binary records of longitude, latitude and value into points,
 * points into integer map records, and points back into text. Text passes from
 * AsciiReader::next(), which deals with blank lines and records running across line ends, through
 * decode_line() to map_line(); binary points go straight to map_point(), and MapReader puts both
 * behind one next(). decode_line() and number_spans() cut a line by the same rules and must change
 * together, or replace_numbers() would overwrite the wrong text. AsciiReader::open() must precede
 * next(): it reads ahead for the delimiter and holds that line back in pending_.
 */
#include "formats/xyz/xyz.h"

#include "foundation/numtext.h"
#include "foundation/fields.h"
#include "foundation/strings.h"
#include "foundation/geometry.h"

#include <cerrno>
#include <cstring>
#include <limits>

namespace marvik::xyz {

bool recognise(std::string_view path)
{
    // The length is tested first: on a shorter path size() - 4 would wrap round and substr() would
    // throw.
    return path.size() >= 4 && lower_ascii(std::string(path.substr(path.size() - 4))) == ".xyz";
}

Delimiter sniff_delimiter(std::string_view line)
{
    // The first kind found wins, however many others the line holds: "1.0, 2.0, 3.0" is Comma in
    // spite of its blanks.
    if (line.find('\t') != std::string_view::npos) return Delimiter::Tab;
    if (line.find(',') != std::string_view::npos) return Delimiter::Comma;
    if (line.find(' ') != std::string_view::npos) return Delimiter::Blank;
    return Delimiter::None;
}

namespace {
bool number(std::string_view s, double& v) { return parse_double(fields::trim_blanks(s), v); }
// A value may be NaN, as the field's tools write one they do not have
// (gmt mgd77list writes NaN for a missing depth).
bool value_number(std::string_view s, double& v)
{
    if (number(s, v)) return true;
    if (!is_nan_text(fields::trim_blanks(s))) return false;
    v = std::numeric_limits<double>::quiet_NaN();
    return true;
}
// Line ends count as separators because run_on() leaves them inside a record's line.
bool is_sep(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

// p is filled field by field, so a line that fails later has already stored its earlier numbers.
// map_line() relies on this to keep the position of a comma line with a bad Z.
LineVerdict decode_line(std::string_view line, Delimiter d, Point& p)
{
    if (d == Delimiter::Comma) {
        const std::size_t c1 = line.find(',');
        if (c1 == std::string_view::npos || !number(line.substr(0, c1), p.x)) return LineVerdict::BadLongitude;
        const std::size_t c2 = line.find(',', c1 + 1);
        // Without a second comma, npos as the length takes the rest of the line. "10.5,45.25"
        // therefore has a good latitude and fails only afterwards, as BadValue.
        if (!number(line.substr(c1 + 1, c2 == std::string_view::npos ? c2 : c2 - c1 - 1), p.y))
            return LineVerdict::BadLatitude;
        if (c2 == std::string_view::npos) return LineVerdict::BadValue;
        // Z is the third field: further columns may follow, as after the
        // third number of a TAB or blank line.
        const std::size_t c3 = line.find(',', c2 + 1);
        if (!value_number(line.substr(c2 + 1, c3 == std::string_view::npos ? c3 : c3 - c2 - 1), p.z))
            return LineVerdict::BadValue;
        return LineVerdict::Numbers;
    }
    double* out[3] = {&p.x, &p.y, &p.z};
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        while (i < line.size() && is_sep(line[i])) ++i;
        std::size_t j = i;
        while (j < line.size() && !is_sep(line[j])) ++j;
        const std::string_view text = line.substr(i, j - i);
        // j == i means the line ended before its third item. Only the third goes through
        // value_number(), which also accepts NaN text.
        if (j == i || !(k == 2 ? value_number(text, *out[k]) : number(text, *out[k])))
            return LineVerdict::NotThreeNumbers;
        i = j;
    }
    return LineVerdict::Numbers;
}

namespace {

// Where decode_line finds the three numbers: [begin, end) of each.
bool number_spans(std::string_view line, Delimiter d, std::size_t begin[3], std::size_t end[3])
{
    // Only the cuts are checked here, not whether the text between them is a number, so a comma
    // field that does not parse can still be replaced.
    if (d == Delimiter::Comma) {
        const std::size_t c1 = line.find(',');
        if (c1 == std::string_view::npos) return false;
        const std::size_t c2 = line.find(',', c1 + 1);
        if (c2 == std::string_view::npos) return false;
        begin[0] = 0, end[0] = c1;
        begin[1] = c1 + 1, end[1] = c2;
        const std::size_t c3 = line.find(',', c2 + 1);
        begin[2] = c2 + 1, end[2] = c3 == std::string_view::npos ? line.size() : c3;
        return true;
    }
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        while (i < line.size() && is_sep(line[i])) ++i;
        std::size_t j = i;
        while (j < line.size() && !is_sep(line[j])) ++j;
        if (j == i) return false;
        begin[k] = i;
        end[k] = i = j;
    }
    return true;
}

}  // namespace

// Copies the stretches between the replaced numbers. For "1 2 3 x" with only the second text
// given, as "9": "1 " is copied, "9" added, and the tail from offset 3 gives "1 9 3 x". out must
// not be the string that line views, since it is cleared before line is copied; when the result is
// false it is untouched.
bool replace_numbers(std::string_view line, Delimiter d, const std::string* const texts[3], std::string& out)
{
    std::size_t begin[3], end[3];
    if (!number_spans(line, d, begin, end)) return false;
    out.clear();
    std::size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        if (!texts[k]) continue;
        out.append(line.substr(at, begin[k] - at));
        out += *texts[k];
        at = end[k];
    }
    out.append(line.substr(at));
    return true;
}

bool decode_ascii(std::string_view line, Delimiter d, Point& p)
{
    return decode_line(line, d, p) == LineVerdict::Numbers;
}

std::string number_text(double v, NumberForm f)
{
    std::string text = format_fixed_sig(v, f.significant, f.decimals);
    // The exponent form is known by its 'E'. Tidying comes after this choice so that it works on
    // the form that is kept.
    if (f.wholeDigits && text.find('E') != std::string::npos) text = format_fixed(v, f.decimals);
    if (f.tidy) return tidy_number_str(text, true, false);
    return text;
}

void append_line(std::string& out, const Point& p, Delimiter d, const LineForm& form)
{
    append_line(out, number_text(p.x, form.x), number_text(p.y, form.y), number_text(p.z, form.z), d);
}

bool AsciiReader::open(const std::string& path)
{
    close();
    path_ = path;
    if (!lines_.open(path)) return false;
    // The delimiter is that of the first line holding anything: empty lines
    // before it separate nothing.
    passed_.clear();
    // Tells the first next() not to clear passed_, which the loop below fills before any record
    // has been delivered.
    keepPassed_ = true;
    while ((pending_ = lines_.next(line_)) && formats::is_blank(line_)) passed_.emplace_back(line_, lines_.line_end());
    // next() hands out the pending line without calling read_line(), so its line end has to be
    // recorded here.
    end_ = lines_.line_end();
    // A false from lines_.next() means either the end of the file or a failure; failed() tells
    // them apart. EIO supplies a reason when errno is 0.
    if (!pending_ && lines_.failed())
        throw MyException("Read error in " + path_ + ": " + std::strerror(errno ? errno : EIO));
    delim_ = pending_ ? sniff_delimiter(line_) : Delimiter::None;
    return true;
}

void AsciiReader::close()
{
    lines_.close();
    line_.clear();
    pending_ = false;
    record_ = 0;
    delim_ = Delimiter::None;
    end_ = LineEnd::None;
    // read_line() serves this queue before the file, so leftovers would turn up as the first lines
    // of the next file opened.
    ahead_.clear();
}

bool AsciiReader::file_line(std::string& line)
{
    if (lines_.next(line)) return true;
    if (lines_.failed()) throw MyException("Read error in " + path_ + ": " + std::strerror(errno ? errno : EIO));
    return false;
}

bool AsciiReader::read_line()
{
    // Lines that run_on() read but did not use come earlier in the file than anything still
    // unread, so they go first.
    if (!ahead_.empty()) {
        line_.swap(ahead_.front().first);
        end_ = ahead_.front().second;
        ahead_.pop_front();
        return true;
    }
    if (!file_line(line_)) return false;
    end_ = lines_.line_end();
    return true;
}

namespace {
// How many numbers a TAB or blank line holds when it holds nothing else,
// counting on from the `before` numbers of its record; -1 for a line with
// a word or more numbers than the record takes. A value may be NaN.
int numbers_only(std::string_view line, int before)
{
    // Counting on from `before` keeps track of which item is the value, even when it stands on a
    // later line. With before = 1, "5 6" gives 2 and "5 6 7" gives -1; a blank line gives 0.
    int n = before;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && is_sep(line[i])) ++i;
        if (i == line.size()) return n - before;
        std::size_t j = i;
        while (j < line.size() && !is_sep(line[j])) ++j;
        double v = 0;
        if (n == 3 || !(n == 2 ? value_number(line.substr(i, j - i), v) : number(line.substr(i, j - i), v))) return -1;
        ++n;
        i = j;
    }
}
}  // namespace

// A record whose three numbers run on across line ends takes the lines
// that complete it, with the ends between them.
void AsciiReader::run_on()
{
    // Most lines hold three items or more: counted before any is converted.
    int items = 0;
    for (std::size_t i = 0; i < line_.size() && items < 3;) {
        while (i < line_.size() && is_sep(line_[i])) ++i;
        if (i == line_.size()) break;
        ++items;
        while (i < line_.size() && !is_sep(line_[i])) ++i;
    }
    // Three items or more leave nothing to complete, whether or not they are numbers;
    // decode_line() judges them later.
    if (items >= 3) return;
    int have = numbers_only(line_, 0);
    if (have <= 0 || have >= 3) return;
    // Counts the queued lines that fit so far. They stay in ahead_ until the record is complete,
    // so every early return below leaves them to be read in file order.
    std::size_t taken = 0;
    while (have < 3) {
        // The queue may still hold lines from an earlier attempt; the file is read only once those
        // are used up.
        if (taken == ahead_.size()) {
            std::string next;
            if (!file_line(next)) return;
            ahead_.emplace_back(std::move(next), lines_.line_end());
        }
        const int more = numbers_only(ahead_[taken].first, have);
        if (more <= 0 || have + more > 3) return;
        have += more;
        ++taken;
    }
    // With "1" followed by "2 3", one line is taken and the record becomes both lines with the
    // first one's end between them. end_ is appended before it is replaced, so it finishes as the
    // end of the last line joined.
    for (; taken; --taken) {
        line_ += line_end_text(end_);
        line_ += ahead_.front().first;
        end_ = ahead_.front().second;
        ahead_.pop_front();
    }
}

bool AsciiReader::next()
{
    if (!keepPassed_) passed_.clear();
    keepPassed_ = false;
    for (;;) {
        if (pending_) {
            pending_ = false;
        } else if (!read_line()) {
            return false;
        }
        // Empty and all-blank lines separate records, as in the field's
        // tools (gmt info reads such a file whole): none is a record.
        if (formats::is_blank(line_)) {
            passed_.emplace_back(line_, end_);
            continue;
        }
        // Counted before run_on(), which can throw on a read error, so record_number() then names
        // the record being read.
        ++record_;
        // None runs on as well: a file with one number on each line shows no delimiter, and its
        // records come about only by joining lines.
        if (delim_ != Delimiter::Comma) run_on();
        return true;
    }
}

Point decode_binary8(const unsigned char* p)
{
    TrecordXYD r = decode_xyd(p);
    return Point{r.lon, r.lat, r.depth};
}

Point decode_binary4(const unsigned char* p)
{
    TrecordXYS r = decode_xys(p);
    return Point{r.lon, r.lat, r.depth};
}

void encode_binary8(const Point& pt, unsigned char* p) { encode(TrecordXYD{pt.x, pt.y, pt.z}, p); }

void encode_binary4(const Point& pt, unsigned char* p)
{
    encode(TrecordXYS{static_cast<float>(pt.x), static_cast<float>(pt.y), static_cast<float>(pt.z)}, p);
}

bool to_record(const Point& p, int valueScale, std::int32_t& lat, std::int32_t& lon, std::int32_t& value)
{
    // Locals keep the outputs unchanged on failure. Latitude 45.5 becomes 45500000, and a value of
    // 12.34 becomes 1234 at scale 100 or -1234 at -100. The longitude must fit 32 bits before it
    // is folded.
    std::int32_t a = 0, o = 0, v = 0;
    if (!round_half_even(p.y * 1e6, a) || !round_half_even(p.x * 1e6, o) || !round_half_even(p.z * valueScale, v))
        return false;
    lat = a;
    lon = fold_longitude_micro(o);
    value = v;
    return true;
}

namespace {
// A point without a value (NaN) is a record without one, at its position.
bool to_map_point(const Point& p, MapScale scale, MapPoint& out)
{
    // type_ccode is not set on this path, so both callers store 711 before calling.
    if (has_value(p)) return to_record(p, scale.valueScale, out.lat, out.lon, out.value);
    std::int32_t unused = 0;
    // Zero stands in for the NaN, so only the position can make the conversion fail.
    if (!to_record(Point{p.x, p.y, 0.0}, scale.valueScale, out.lat, out.lon, unused)) return false;
    out.value = scale.noValue;
    out.type_ccode = 9711;
    return true;
}
}  // namespace

LineVerdict decode_map_line(std::string_view line, Delimiter d, Point& p)
{
    const LineVerdict verdict = decode_line(line, d, p);
    if (d != Delimiter::Comma && verdict != LineVerdict::Numbers)
        throw MyException("Line does not start with three numbers: " + std::string(line));
    return verdict;
}

void map_line(std::string_view line, Delimiter d, MapScale scale, MapPoint& out, Point* numbers)
{
    Point local;
    Point& p = numbers ? *numbers : local;
    // MapReader passes the same point_ for each line. A comma line that fails at its longitude
    // would otherwise keep the previous z, and a NaN there would be counted twice.
    p = Point{};
    const LineVerdict verdict = decode_map_line(line, d, p);
    out.type_ccode = 711;
    if (d == Delimiter::Comma) {
        std::int32_t lat = 0, lon = 0, v = 0;
        // With z given as 0, to_record() can fail only on the position; the value is judged
        // separately below.
        if (verdict == LineVerdict::BadLongitude || verdict == LineVerdict::BadLatitude ||
            !to_record(Point{p.x, p.y, 0.0}, 100, lat, lon, v)) {
            out.lat = 90000000;  // outside the range that grows the bounds
            out.lon = 0;
            out.value = scale.noValue;
            out.type_ccode = 9711;
            return;
        }
        out.lat = lat;
        out.lon = lon;
        // Z is rounded apart from the position, so a value too large for 32 bits costs a comma
        // line only its value, where a TAB or blank line is refused.
        if (verdict == LineVerdict::BadValue || !has_value(p) || !round_half_even(p.z * scale.valueScale, v)) {
            out.value = scale.noValue;
            out.type_ccode = 9711;
        } else {
            out.value = v;
        }
        return;
    }
    if (!to_map_point(p, scale, out)) throw MyException("Number out of range in line: " + std::string(line));
}

void map_point(const Point& p, MapScale scale, MapPoint& out)
{
    out.type_ccode = 711;
    if (!to_map_point(p, scale, out))
        throw MyException("Number out of range: " + format_general(p.x) + " " + format_general(p.y) + " " +
                          format_general(p.z));
}

void MapReader::open(const std::string& path, Variant v, MapScale scale)
{
    // Closes both readers, whichever was in use, so one MapReader can go from a text file to a
    // binary one.
    close();
    variant_ = v;
    scale_ = scale;
    if (v == Variant::Ascii) {
        if (!text_.open(path)) throw MyException("Cannot open file " + path);
    } else {
        bin_.open(path, v == Variant::Binary8);
    }
}

void MapReader::close()
{
    text_.close();
    bin_.close();
    nanValues_ = 0;
}

bool MapReader::next(MapPoint& p)
{
    if (variant_ == Variant::Ascii) {
        if (!text_.next()) return false;
        map_line(text_.line(), text_.delimiter(), scale_, p, &point_);
    } else {
        if (!bin_.next(point_)) return false;
        map_point(point_, scale_, p);
    }
    // Tested on point_ rather than p, because p also gets noValue for comma lines whose fields
    // could not be used.
    if (!has_value(point_)) ++nanValues_;
    return true;
}

}  // namespace marvik::xyz
