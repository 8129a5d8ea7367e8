#include "formats/hyd93/hyd93.h"

#include "foundation/binio.h"
#include "formats/fields.h"

namespace marvik::hyd93 {

namespace {
bool field(std::string_view line, int col, int width, std::int32_t& v, std::string& error)
{
    if (fields::int_at(line, col, width, v)) return true;
    error = "'" + std::string(fields::trim_blanks(fields::column(line, col, width))) + "' is not a valid integer value";
    return false;
}

// An integer in its `W` columns in the plain form: blanks, an optional
// sign, digits, blanks. False for any other text (TABs, a sign alone or
// twice, blanks between digits) and for ten digits beyond 32 bits, which the
// general parse refuses.
template <std::size_t W>
inline bool plain_int(const char* p, std::int32_t& out)
{
    static_assert(W <= 10);
    std::size_t i = 0;
    while (i < W && p[i] == ' ') ++i;
    bool negative = false;
    if (i < W && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
    const std::size_t first = i;
    std::uint64_t v = 0;
    for (; i < W && static_cast<unsigned char>(p[i] - '0') < 10; ++i) v = v * 10 + static_cast<unsigned>(p[i] - '0');
    if (i == first) return false;
    while (i < W && p[i] == ' ') ++i;
    if (i != W || v > 2147483647u) return false;
    out = negative ? -static_cast<std::int32_t>(v) : static_cast<std::int32_t>(v);
    return true;
}

void put_record(std::string_view line, std::int32_t lat, std::int32_t lon, std::int32_t depth, std::int32_t tc,
                Record& r)
{
    r.survid.assign(fields::trim_blanks(fields::column(line, 1, 8)));
    r.lat = lat;
    r.lon = wrap_lon(lon);
    r.lonWrapped = r.lon != lon;
    r.depth = depth;
    r.type_ccode = tc;
}
}  // namespace

bool decode_plain(std::string_view line, Record& r)
{
    if (line.size() != asciiLength) return false;
    const char* p = line.data();
    for (int i = 0; i < 8; ++i)
        if (p[i] == '\r' || p[i] == '\n') return false;
    std::int32_t lat = 0, lon = 0, depth = 0, tc = 0;
    if (!plain_int<9>(p + 8, lat) || !plain_int<10>(p + 17, lon) || !plain_int<6>(p + 27, depth) ||
        !plain_int<4>(p + 33, tc))
        return false;
    put_record(line, lat, lon, depth, tc, r);
    return true;
}

bool decode_ascii(std::string_view line, Record& r, std::string& error)
{
    if (decode_plain(line, r)) return true;
    std::int32_t lat = 0, lon = 0, depth = 0, tc = 0;
    if (!field(line, 9, 9, lat, error) || !field(line, 18, 10, lon, error) || !field(line, 28, 6, depth, error) ||
        !field(line, 34, 4, tc, error))
        return false;
    put_record(line, lat, lon, depth, tc, r);
    return true;
}

bool encode_ascii(const Record& r, std::string& line, std::string& error)
{
    std::string id = r.survid.substr(0, 8);
    id.resize(8, ' ');
    std::string lat = format_int(r.lat, 9, 7);
    std::string lon = format_int(r.lon, 10, 7);
    std::string depth = format_int(r.depth, 6);
    int type = r.type_ccode / 1000;
    int code = r.type_ccode % 1000;
    if (r.survid.size() > 8 || lat.size() != 9 || lon.size() != 10 || depth.size() != 6 || type < 0 || type > 9 ||
        code < 0) {
        error = "HYD93 record does not fit its columns: " + r.survid + " " + std::to_string(r.lat) + " " +
                std::to_string(r.lon) + " " + std::to_string(r.depth) + " " + std::to_string(r.type_ccode);
        return false;
    }
    line = id + lat + lon + depth + static_cast<char>('0' + type) + format_int(code, 3, 3);
    return true;
}

bool put_lon(std::string& line, std::int32_t lon)
{
    const std::string text = format_int(lon, 10, 7);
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
    throw MyException("Number out of range: depth " + std::to_string(depth));
}

void encode_binary(const Record& r, unsigned char* p)
{
    binio::encode(TrecordB93{r.lat, r.lon, r.depth, static_cast<std::int16_t>(r.type_ccode)}, p);
}

}  // namespace marvik::hyd93
