/*
 * Decodes lines of HYD93 text into Records and encodes Records as text or binary. Decoding tries
 * the strict whole-line form first and parses field by field only when that declines. Both text
 * encoders fill a local buffer through one column routine, so a refused record leaves the caller's
 * string as it was. The two patching functions overwrite a single field of an existing line.
 * Nothing here keeps state between calls.
 */
#include "formats/hyd93/hyd93.h"

#include "foundation/fields.h"
#include "foundation/geometry.h"

#include <cstring>

namespace marvik::hyd93 {

namespace {
bool field(std::string_view line, int col, int width, std::int32_t& v, std::string& error)
{
    if (fields::int_at(line, col, width, v)) return true;
    error = "'" + std::string(fields::trim_blanks(fields::column(line, col, width))) + "' is not a valid integer value";
    return false;
}

void put_record(std::string_view line, std::int32_t lat, std::int32_t lon, std::int32_t depth, std::int32_t tc,
                Record& r)
{
    r.survid.assign(fields::trim_blanks(fields::column(line, 1, 8)));
    r.lat = lat;
    // Folding can change the number, so the flag compares with the value as read: 190000000
    // becomes -170000000 and sets lonWrapped. A record encoded again carries the folded longitude.
    r.lon = fold_longitude_micro(lon);
    r.lonWrapped = r.lon != lon;
    r.depth = depth;
    r.type_ccode = tc;
}
}  // namespace

bool decode_plain(std::string_view line, Record& r)
{
    Sounding s;
    // The length is tested first because decode_fixed reads 37 characters whatever the line holds.
    if (line.size() != asciiLength || !decode_fixed(line.data(), s)) return false;
    put_record(s, r);
    return true;
}

bool decode_ascii(std::string_view line, Record& r, std::string& error)
{
    if (decode_plain(line, r)) return true;
    std::int32_t lat = 0, lon = 0, depth = 0, tc = 0;
    // Fields are tried in column order, so the message names the first bad one; r is filled only
    // once all four have parsed.
    if (!field(line, 9, 9, lat, error) || !field(line, 18, 10, lon, error) || !field(line, 28, 6, depth, error) ||
        !field(line, 34, 4, tc, error))
        return false;
    put_record(line, lat, lon, depth, tc, r);
    return true;
}

namespace {

// The 37 characters of `r` into `out`; false when a value does not fit its
// columns. Written in place: writers encode records by the million.
bool encode_columns(const Record& r, char* out)
{
    const int type = r.type_ccode / 1000;
    const int code = r.type_ccode % 1000;
    // Division truncates toward zero, so -5 gives type 0 and code -5; only the test on code
    // catches it. 1234 splits into type 1 and code 234.
    if (r.survid.size() > 8 || type < 0 || type > 9 || code < 0) return false;
    std::memcpy(out, r.survid.data(), r.survid.size());
    std::memset(out + r.survid.size(), ' ', 8 - r.survid.size());
    // A value wider than its columns does not fit: the text is one
    // character longer than the room given, which refuses it.
    if (format_int_to(out + 8, 9, r.lat, 9, 7) != 9 || format_int_to(out + 17, 10, r.lon, 10, 7) != 10 ||
        format_int_to(out + 27, 6, r.depth, 6) != 6)
        return false;
    out[33] = static_cast<char>('0' + type);
    format_int_to(out + 34, 3, code, 3, 3);
    return true;
}

std::string does_not_fit(const Record& r)
{
    return "HYD93 record does not fit its columns: " + r.survid + " " + std::to_string(r.lat) + " " +
           std::to_string(r.lon) + " " + std::to_string(r.depth) + " " + std::to_string(r.type_ccode);
}

}  // namespace

bool encode_ascii(const Record& r, std::string& line, std::string& error)
{
    char text[asciiLength];
    if (!encode_columns(r, text)) {
        error = does_not_fit(r);
        return false;
    }
    line.assign(text, asciiLength);
    return true;
}

void append_ascii(std::string& bytes, const Record& r)
{
    char text[asciiLength + 2];
    if (!encode_columns(r, text)) throw MyException(does_not_fit(r));
    text[asciiLength] = '\r';
    text[asciiLength + 1] = '\n';
    bytes.append(text, sizeof text);
}

bool put_lon(std::string& line, std::int32_t lon)
{
    const std::string text = format_int(lon, 10, 7);
    // -180000000 fills the ten columns exactly; a longer text would shift every later column, so
    // it is refused.
    if (text.size() != 10 || line.size() < asciiLength) return false;
    line.replace(17, 10, text);
    return true;
}

bool put_depth(std::string& line, std::int32_t depth)
{
    const std::string text = format_int(depth, 6, 1);
    if (text.size() != 6 || line.size() < asciiLength) return false;
    line.replace(27, 6, text);
    return true;
}

void depth_out_of_range(std::int32_t depth)
{
    // Reached from plotted_value for depths beyond 214748364 either way, since ten times 214748365
    // exceeds 32 bits.
    throw MyException("Number out of range: depth " + std::to_string(depth));
}

void encode_binary(const Record& r, unsigned char* p)
{
    // The survey id is dropped, and p needs room for 14 bytes. A type_ccode from four text columns
    // is at most 9999, which 16 bits hold.
    encode(TrecordB93{r.lat, r.lon, r.depth, static_cast<std::int16_t>(r.type_ccode)}, p);
}

}  // namespace marvik::hyd93
