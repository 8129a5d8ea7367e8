#include "formats/xyz/xyz.h"

#include "foundation/binio.h"
#include "foundation/numtext.h"
#include "formats/fields.h"
#include "formats/hyd93/hyd93.h"

namespace marvik::xyz {

Delimiter sniff_delimiter(std::string_view line)
{
    if (line.find('\t') != std::string_view::npos) return Delimiter::Tab;
    if (line.find(',') != std::string_view::npos) return Delimiter::Comma;
    if (line.find(' ') != std::string_view::npos) return Delimiter::Blank;
    return Delimiter::None;
}

namespace {
bool number(std::string_view s, double& v) { return parse_double(fields::trim_blanks(s), v); }
bool is_sep(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

bool decode_ascii(std::string_view line, Delimiter d, Point& p)
{
    if (d == Delimiter::Comma) {
        std::size_t c1 = line.find(',');
        if (c1 == std::string_view::npos) return false;
        std::size_t c2 = line.find(',', c1 + 1);
        if (c2 == std::string_view::npos) return false;
        return number(line.substr(0, c1), p.x) && number(line.substr(c1 + 1, c2 - c1 - 1), p.y) &&
               number(line.substr(c2 + 1), p.z);
    }
    double* out[3] = {&p.x, &p.y, &p.z};
    std::size_t i = 0;
    for (double* v : out) {
        while (i < line.size() && is_sep(line[i])) ++i;
        std::size_t j = i;
        while (j < line.size() && !is_sep(line[j])) ++j;
        if (j == i || !number(line.substr(i, j - i), *v)) return false;
        i = j;
    }
    return true;
}

Point decode_binary8(const unsigned char* p)
{
    TrecordXYD r = binio::decode_xyd(p);
    return Point{r.lon, r.lat, r.depth};
}

Point decode_binary4(const unsigned char* p)
{
    TrecordXYS r = binio::decode_xys(p);
    return Point{r.lon, r.lat, r.depth};
}

void encode_binary8(const Point& pt, unsigned char* p) { binio::encode(TrecordXYD{pt.x, pt.y, pt.z}, p); }

void encode_binary4(const Point& pt, unsigned char* p)
{
    binio::encode(TrecordXYS{static_cast<float>(pt.x), static_cast<float>(pt.y), static_cast<float>(pt.z)}, p);
}

bool to_record(const Point& p, int valueScale, std::int32_t& lat, std::int32_t& lon, std::int32_t& value)
{
    std::int32_t a = 0, o = 0, v = 0;
    if (!round_half_even(p.y * 1e6, a) || !round_half_even(p.x * 1e6, o) || !round_half_even(p.z * valueScale, v))
        return false;
    lat = a;
    lon = hyd93::wrap_lon(o);
    value = v;
    return true;
}

}  // namespace marvik::xyz
