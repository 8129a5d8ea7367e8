// What an edit-and-save fuzz target expects of a saved file, worked out from
// the input alone: its records as the format lays them out, the chosen
// record gone, the edited record holding the typed value in its value field
// and every other field as read, every other record as read. Kept apart from
// the programs' readers and writers (nothing here calls them), so that a save
// that deletes or edits the wrong record cannot agree with itself.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::fuzz {

// How a record splits into fields: fixed columns or fixed bytes (`starts`),
// TAB-separated, or numbers separated by blanks, TABs or commas (ASCII XYZ).
enum class RecordKind { Columns, Tab, Separated, Binary };
// How a binary field holds its number (text fields hold it as text).
enum class NumberKind { Text, I32, F32, F64 };

struct RecordForm {
    RecordKind kind = RecordKind::Columns;
    std::size_t binarySize = 0;       // Binary: bytes of a record
    std::vector<std::size_t> starts;  // Columns, Binary: where each field starts
    NumberKind number = NumberKind::Text;
    // The value the target types, and the longitude (which a save folds by a
    // turn when beyond 180 degrees, in any record: the only change an
    // untouched record may get): field numbers, for Separated the number of
    // the number.
    std::size_t valueField = 0, lonField = 0;
    double valueScale = 1;  // the file's number for a typed value v is v * valueScale
    double lonScale = 1;    // the file's number for one degree
    // MGD77T and MAG88T: title lines ("SURVEY_ID...") are no records, nor is
    // the header record after a header's title line ("SURVEY_ID<TAB>FORMAT_...").
    bool titleLines = false;
    // ASCII XYZ: the file's numbers are parted by commas (form_of_file).
    bool commas = false;
    // Columns: the record's width; the readers take blanks and control
    // characters after it as no part of the record, and a save may drop them.
    std::size_t width = 0;
};

namespace save_check_detail {

inline bool blank(std::string_view line)
{
    for (char c : line)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

// Lines without their ends (CR LF, LF or CR).
inline std::vector<std::string> lines_of(std::string_view bytes)
{
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < bytes.size()) {
        std::size_t e = p;
        while (e < bytes.size() && bytes[e] != '\r' && bytes[e] != '\n') ++e;
        out.emplace_back(bytes.substr(p, e - p));
        if (e < bytes.size() && bytes[e] == '\r' && e + 1 < bytes.size() && bytes[e + 1] == '\n') ++e;
        p = e + 1;
    }
    return out;
}

// The numbers of an ASCII XYZ record and what lies round them:
// [separators, number, separators, number, ..., separators]. Blank and TAB
// lines part them at blanks, TABs and line ends; comma lines at commas
// alone (the blanks round a number are its field's).
inline std::vector<std::string> separated_pieces(std::string_view r, bool commas)
{
    std::vector<std::string> out;
    if (commas) {
        out.emplace_back();
        for (std::size_t p = 0;;) {
            const std::size_t c = r.find(',', p);
            out.emplace_back(r.substr(p, c == std::string_view::npos ? c : c - p));
            if (c == std::string_view::npos) break;
            out.emplace_back(",");
            p = c + 1;
        }
        out.emplace_back();
        return out;
    }
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t p = 0;
    while (true) {
        std::size_t e = p;
        while (e < r.size() && separator(r[e])) ++e;
        out.emplace_back(r.substr(p, e - p));
        if (e == r.size()) return out;
        p = e;
        while (e < r.size() && !separator(r[e])) ++e;
        out.emplace_back(r.substr(p, e - p));
        p = e;
    }
}

// A number as the readers take one: blanks and control characters round it
// aside, digits with a sign, a point and an exponent (no "inf", no hex);
// with `nan` also "NaN" (an XYZ value).
inline std::optional<double> text_number(std::string_view text, bool nan = false)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    std::string_view t = text;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    if (nan && t.size() == 3 && (t[0] | 0x20) == 'n' && (t[1] | 0x20) == 'a' && (t[2] | 0x20) == 'n')
        return std::numeric_limits<double>::quiet_NaN();
    if (t.empty() || t[0] == '+' || t[0] == '-') return std::nullopt;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
    const std::string whole(text);
    char* end = nullptr;
    const double v = std::strtod(whole.c_str(), &end);
    if (end == whole.c_str() || *end) return std::nullopt;
    return v;
}

// How many numbers a blank or TAB separated ASCII XYZ line holds, counting
// on from the `before` numbers of its record; -1 when it holds anything
// else or more than the record takes.
inline int numbers_on(std::string_view line, int before)
{
    const std::vector<std::string> p = separated_pieces(line, false);
    int n = before;
    for (std::size_t i = 1; i < p.size(); i += 2, ++n)
        if (n == 3 || !text_number(p[i], n == 2)) return -1;
    return n - before;
}

// Whether TAB field `n` of `line`, blanks and control characters round it
// aside, is `upper` in either letter case.
inline bool tab_field_is(std::string_view line, int n, std::string_view upper)
{
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = line.find('\t', start);
        if (start == std::string_view::npos) return false;
        ++start;
    }
    std::string_view f = line.substr(start, line.find('\t', start) - start);
    while (!f.empty() && static_cast<unsigned char>(f.front()) <= ' ') f.remove_prefix(1);
    while (!f.empty() && static_cast<unsigned char>(f.back()) <= ' ') f.remove_suffix(1);
    if (f.size() != upper.size()) return false;
    for (std::size_t i = 0; i < f.size(); ++i)
        if ((f[i] >= 'a' && f[i] <= 'z' ? f[i] - 'a' + 'A' : f[i]) != upper[i]) return false;
    return true;
}

inline std::string trimmed(std::string_view v)
{
    const std::size_t a = v.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(v.substr(a, v.find_last_not_of(" \r") - a + 1));
}

}  // namespace save_check_detail

// `form` for the file `bytes`: an ASCII XYZ file's numbers are parted by
// commas when its first line that is not blank holds a comma and no TAB, as
// the readers tell.
inline RecordForm form_of_file(RecordForm form, std::string_view bytes)
{
    if (form.kind != RecordKind::Separated) return form;
    for (const std::string& l : save_check_detail::lines_of(bytes)) {
        if (save_check_detail::blank(l)) continue;
        form.commas = l.find('\t') == std::string::npos && l.find(',') != std::string::npos;
        break;
    }
    return form;
}

// The records of a file: fixed-size binary records, or its lines (line ends
// not counted) less empty and all-blank lines (no record in any of these
// formats: passed over, or the file refused) and title and header lines.
// An ASCII XYZ record whose numbers run on across lines (a line of one or
// two numbers, then lines of exactly the numbers that complete it) is those
// lines joined by LF.
inline std::vector<std::string> records_of(std::string_view bytes, const RecordForm& form)
{
    using namespace save_check_detail;
    std::vector<std::string> out;
    if (form.kind == RecordKind::Binary) {
        for (std::size_t i = 0; i + form.binarySize <= bytes.size(); i += form.binarySize)
            out.emplace_back(bytes.substr(i, form.binarySize));
        return out;
    }
    // A text file may begin with a UTF-8 byte order mark, which no line holds.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const std::vector<std::string> lines = lines_of(bytes);
    bool headerNext = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The line after a header's title line is its record, blank or not.
        if (headerNext) {
            headerNext = false;
            continue;
        }
        if (blank(line)) continue;
        if (form.titleLines) {
            if (tab_field_is(line, 0, "SURVEY_ID")) {
                headerNext = tab_field_is(line, 1, "FORMAT_77") || tab_field_is(line, 1, "FORMAT_88");
                continue;
            }
        }
        std::string record = line;
        const int first = form.kind == RecordKind::Separated && !form.commas ? numbers_on(line, 0) : -1;
        if (first == 1 || first == 2) {
            int have = first;
            std::size_t j = i + 1;
            for (; j < lines.size() && have < 3; ++j) {
                const int more = numbers_on(lines[j], have);
                if (more <= 0 || have + more > 3) break;
                have += more;
            }
            if (have == 3) {
                for (std::size_t k = i + 1; k < j; ++k) record += "\n" + lines[k];
                i = j - 1;
            }
        }
        out.push_back(std::move(record));
    }
    return out;
}

// A record's fields as the form splits it; for Separated the pieces between
// and around the numbers too (number k is field 2k+1).
inline std::vector<std::string> fields_of(const std::string& record, const RecordForm& form)
{
    std::vector<std::string> out;
    switch (form.kind) {
    case RecordKind::Separated: return save_check_detail::separated_pieces(record, form.commas);
    case RecordKind::Tab:
        for (std::size_t p = 0, t;; p = t + 1) {
            t = record.find('\t', p);
            out.push_back(save_check_detail::trimmed(
                std::string_view(record).substr(p, t == std::string::npos ? std::string::npos : t - p)));
            if (t == std::string::npos) break;
        }
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    case RecordKind::Columns:
    case RecordKind::Binary:
        for (std::size_t i = 0; i < form.starts.size(); ++i) {
            const std::size_t a = form.starts[i];
            const std::size_t b = i + 1 < form.starts.size() ? form.starts[i + 1] : std::string::npos;
            out.push_back(a < record.size() ? record.substr(a, b == std::string::npos ? b : b - a) : std::string());
        }
        return out;
    }
    return out;
}

inline std::size_t field_number(std::size_t n, const RecordForm& form)
{
    return form.kind == RecordKind::Separated ? 2 * n + 1 : n;
}

// The number a field holds, as the form writes it; none for an empty or
// unreadable text.
inline std::optional<double> number_in(const std::string& field, const RecordForm& form)
{
    const auto* p = reinterpret_cast<const unsigned char*>(field.data());
    switch (form.number) {
    case NumberKind::Text: return save_check_detail::text_number(field);
    case NumberKind::I32:
        if (field.size() != 4) return std::nullopt;
        return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 |
                                                             static_cast<std::uint32_t>(p[3]) << 24));
    case NumberKind::F32: {
        if (field.size() != 4) return std::nullopt;
        std::uint32_t u = static_cast<std::uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 |
                          static_cast<std::uint32_t>(p[3]) << 24;
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    case NumberKind::F64: {
        if (field.size() != 8) return std::nullopt;
        std::uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = u << 8 | p[i];
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    }
    return std::nullopt;
}

// A field as a message shows it: binary fields in hex.
inline std::string shown(const std::string& field, const RecordForm& form)
{
    if (form.kind != RecordKind::Binary) return "'" + field + "'";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : field) out += std::string{digits[c >> 4], digits[c & 15]};
    return out;
}

// Whether a longitude `now` is `was` folded as the saves fold one beyond
// 180 degrees: by as many turns as bring it within -180..180.
inline bool longitude_folded(double was, double now)
{
    if (!(std::fabs(was) > 180) || !std::isfinite(was) || !std::isfinite(now)) return false;
    const double turns = std::round((was - now) / 360);
    if (turns == 0 || std::fabs(was - now - turns * 360) > 1e-6 * std::max(1.0, std::fabs(was))) return false;
    return std::fabs(now) <= 180;
}

// Empty when `saved` is `read` as the save may give it back: as it stood, a
// longitude beyond 180 degrees folded aside; when `edited`
// its value field holding the typed value and every
// other field the number or text it held, in the writer's own form. Else
// what differs.
inline std::string record_difference(const std::string& read, const std::string& saved, const RecordForm& form,
                                     bool edited, double typed = 0)
{
    if (read == saved && !edited) return {};
    if (form.width && read.size() > form.width && saved.size() == form.width &&
        save_check_detail::blank(std::string_view(read).substr(form.width)))
        return record_difference(read.substr(0, form.width), saved, form, edited, typed);
    std::vector<std::string> a = fields_of(read, form), b = fields_of(saved, form);
    // A TAB-separated record rewritten gets every column; those it lacked are empty.
    if (form.kind == RecordKind::Tab) {
        const std::size_t n = std::max({a.size(), b.size(), form.valueField + 1});
        a.resize(n);
        b.resize(n);
    }
    if (a.size() != b.size())
        return "it holds " + std::to_string(b.size()) + " fields, not the " + std::to_string(a.size()) + " read";
    const std::size_t value = field_number(form.valueField, form), lon = field_number(form.lonField, form);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::optional<double> was = number_in(a[i], form), now = number_in(b[i], form);
        if (edited && i == value) {
            const double want = typed * form.valueScale;
            if (!now || std::fabs(*now - want) > 1e-6 * std::max(1.0, std::fabs(want)))
                return "its value field holds " + shown(b[i], form) + ", not the typed value";
            continue;
        }
        if (a[i] == b[i]) continue;
        if (edited && was && now && *was == *now) continue;
        if (i == lon && was && now && longitude_folded(*was / form.lonScale, *now / form.lonScale)) continue;
        return "field " + std::to_string(i + 1) + " holds " + shown(b[i], form) + ", not " + shown(a[i], form) +
               " as read";
    }
    return {};
}

// The changes a target asked for and the program took: record numbers from
// 1 (0: none), and the value typed into the edited record.
struct ChosenEdits {
    std::size_t removed = 0;
    std::size_t edited = 0;
    double typed = 0;
};

// Empty when `saved` holds exactly the records of `read` less the removed
// one, the edited one with its value as typed and every other record as
// read (record_difference); else the first difference.
inline std::string save_difference(const std::vector<std::string>& read, const std::vector<std::string>& saved,
                                   const ChosenEdits& e, const RecordForm& form)
{
    const std::size_t expected = read.size() - (e.removed >= 1 && e.removed <= read.size() ? 1 : 0);
    std::size_t j = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (i + 1 == e.removed) continue;
        if (j == saved.size()) break;
        const bool edited = i + 1 == e.edited;
        const std::string d = record_difference(read[i], saved[j], form, edited, e.typed);
        if (!d.empty())
            return "saved record " + std::to_string(j + 1) + " should be record " + std::to_string(i + 1) +
                   (edited ? " edited" : " as read") + ", but " + d;
        ++j;
    }
    if (saved.size() != expected)
        return "the file holds " + std::to_string(saved.size()) + " records, not the " + std::to_string(expected) +
               " expected of the " + std::to_string(read.size()) + " read";
    return {};
}

}  // namespace marvik::fuzz
