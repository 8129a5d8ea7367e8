#include "formats/hyd93/hyd93.h"

#include "formats/fields.h"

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
    r.lon = wrap_lon(lon);
    r.lonWrapped = r.lon != lon;
    r.depth = depth;
    r.type_ccode = tc;
}
}  // namespace

bool decode_plain(std::string_view line, Record& r)
{
    Sounding s;
    if (line.size() != asciiLength || !decode_fixed(line.data(), s)) return false;
    put_record(s, r);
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
    encode(TrecordB93{r.lat, r.lon, r.depth, static_cast<std::int16_t>(r.type_ccode)}, p);
}

}  // namespace marvik::hyd93
