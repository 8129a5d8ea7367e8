// HYD93 soundings: ASCII records of 37 characters (.a93) and binary records
// of 14 bytes (.b93) with the same content. This is the one description of
// both layouts; readers and writers all go through it.
//
// ASCII columns (1-based): 1-8 survey id, 9-17 latitude and 18-27 longitude
// in micro-degrees, 28-33 depth in tenths of a metre positive down (999999 =
// no value), 34 record type, 35-37 carto code.
#pragma once

#include "foundation/binio.h"
#include "foundation/geometry.h"
#include "foundation/records.h"
#include "foundation/fields.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace marvik::hyd93 {

// The binary record (.b93) as the file holds it: 14 bytes, little-endian,
// no padding.
struct TrecordB93 {
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    std::int32_t depth = 0;  // tenths of a metre
    std::int16_t type_ccode = 0;
    static constexpr std::size_t diskSize = 14;
};
inline void encode(const TrecordB93& r, unsigned char* p)
{
    binio::put_i32(p, r.lat);
    binio::put_i32(p + 4, r.lon);
    binio::put_i32(p + 8, r.depth);
    binio::put_i16(p + 12, r.type_ccode);
}
inline TrecordB93 decode_b93(const unsigned char* p)
{
    return TrecordB93{binio::get_i32(p), binio::get_i32(p + 4), binio::get_i32(p + 8), binio::get_i16(p + 12)};
}

inline constexpr std::size_t asciiLength = 37;
inline constexpr std::size_t binaryLength = TrecordB93::diskSize;
inline constexpr std::int32_t noDepth = 999999;
inline constexpr int valueScale = -10;  // tenths of a metre down -> hundredths up

struct Record {
    std::string survid;      // binary records carry none
    std::int32_t lat = 0;    // micro-degrees
    std::int32_t lon = 0;    // micro-degrees, wrapped into -180..180
    std::int32_t depth = 0;  // tenths of a metre, positive down; noDepth = none
    std::int32_t type_ccode = 0;
    bool lonWrapped = false;  // the file's longitude was beyond +-180 degrees
};

// A record as the passes over whole files take it in: the numbers, and the
// survey id left where it stands in the file's text.
struct Sounding {
    std::int32_t lat = 0;    // micro-degrees
    std::int32_t lon = 0;    // micro-degrees, wrapped into -180..180
    std::int32_t depth = 0;  // tenths of a metre, positive down; noDepth = none
    std::int32_t type_ccode = 0;
    bool lonWrapped = false;  // the file's longitude was beyond +-180 degrees
    // ASCII: the record's 37 characters, valid while its block is handed on;
    // null for a binary record.
    const char* text = nullptr;

    // The survey id, trimmed; empty for a binary record.
    std::string_view survid() const
    {
        return text ? fields::trim_blanks(std::string_view(text, 8)) : std::string_view();
    }
};

namespace detail {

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

#if defined(__SSE2__) && defined(__x86_64__)
// The four numbers of columns 9-37 written by their digits, every other
// character read as 0, from the digits' values in columns 9-24 (`d8`) and
// 22-37 (`d21`), other characters 0. Multiply-adds join neighbouring
// columns into pairs and the pairs into fours; each field's last column ends
// a pair, and a four where no field begins inside it, so only a few joins
// are left to do here. Column 9 is `high`, the latitude's first digit.
[[gnu::always_inline]] inline void column_numbers(__m128i d8, __m128i d21, std::uint64_t high, std::uint64_t& lat,
                                                  std::uint64_t& lon, std::int32_t& depth, std::int32_t& tc)
{
    const __m128i none = _mm_setzero_si128();
    const __m128i tens = _mm_set1_epi32(0x0001000A);  // the earlier column of a pair times 10
    auto pairs = [&](__m128i d) {
        return _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(d, none), tens),
                               _mm_madd_epi16(_mm_unpackhi_epi8(d, none), tens));
    };
    // Pairs of columns (1-based) 10-11 ... 22-23 (and 24 alone, unused), and
    // 22-23 ... 36-37.
    const __m128i a = pairs(_mm_srli_si128(d8, 1)), b = pairs(d21);
    // 10-13, 14-17, 18-21 (and 22-24 unused); 22-25, 26-27 alone, 30-33, 34-37.
    const __m128i fa = _mm_madd_epi16(a, _mm_set1_epi32(0x00010064));
    const __m128i fb = _mm_madd_epi16(b, _mm_set_epi16(1, 100, 1, 100, 0, 1, 1, 100));
    const auto fa0 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(fa));
    const auto fa1 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(fa, fa)));
    const auto fb0 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(fb));
    const auto fb1 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(fb, fb)));
    const auto pair28 = static_cast<std::uint64_t>(_mm_extract_epi16(b, 3));
    lat = high * 100000000u + (fa0 & 0xFFFFFFFFu) * 10000u + (fa0 >> 32);
    lon = (fa1 & 0xFFFFFFFFu) * 1000000u + (fb0 & 0xFFFFFFFFu) * 100u + (fb0 >> 32);
    depth = static_cast<std::int32_t>(pair28 * 10000u + (fb1 & 0xFFFFFFFFu));
    tc = static_cast<std::int32_t>(fb1 >> 32);
}

// Decodes the four numbers when each is right-aligned in its columns:
// blanks, an optional sign, digits up to the field's last column. The
// columns are classified all at once and judged on their bits, the numbers
// read all at once (column_numbers); false for anything else.
[[gnu::always_inline]] inline bool right_aligned(const char* p, std::int32_t& lat, std::int32_t& lon,
                                                 std::int32_t& depth, std::int32_t& tc)
{
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
    std::uint64_t digit = 0, blank = 0, minus = 0, plus = 0;
    // Returns the digits' values, other characters 0.
    auto classify = [&](int at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        const __m128i d = _mm_sub_epi8(v, zero);
        auto bits = [at](__m128i m) {
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m))) << at;
        };
        const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(d, nine), d);
        digit |= bits(isDigit);
        blank |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
        minus |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')));
        plus |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('+')));
        return _mm_and_si128(d, isDigit);
    };
    // Columns 1-8, the survey id, only for a line end.
    const __m128i id = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned lineEnd = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(id, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(id, _mm_set1_epi8('\n')))));
    const __m128i d8 = classify(8), d21 = classify(21);
    // Bit i stands for column i + 1.
    constexpr std::uint64_t numbers = ((std::uint64_t{1} << 29) - 1) << 8;  // columns 9-37
    constexpr std::uint64_t firsts = (std::uint64_t{1} << 8) | (std::uint64_t{1} << 17) | (std::uint64_t{1} << 27) |
                                     (std::uint64_t{1} << 33);
    constexpr std::uint64_t lasts = (std::uint64_t{1} << 16) | (std::uint64_t{1} << 26) | (std::uint64_t{1} << 32) |
                                    (std::uint64_t{1} << 36);
    const std::uint64_t sign = (minus | plus) & numbers;
    const std::uint64_t d = digit & numbers;
    // Each field one run of digits ending in its last column (a second run
    // would end elsewhere), a sign only right before its field's run, the
    // rest blanks.
    const std::uint64_t runEnds = d & (~(d >> 1) | lasts);
    const std::uint64_t runStarts = d & (~(d << 1) | firsts);
    if ((lineEnd & 0xFF) || ((d | blank | sign) & numbers) != numbers || runEnds != lasts ||
        (sign & ~((runStarts >> 1) & ~lasts)))
        return false;
    const std::uint64_t high = ((digit >> 8) & 1) * static_cast<unsigned>(p[8] - '0');
    std::uint64_t latV, lonV;
    std::int32_t depthV, tcV;
    column_numbers(d8, d21, high, latV, lonV, depthV, tcV);
    if (lonV > 2147483647u) return false;
    constexpr std::uint64_t latCols = ((std::uint64_t{1} << 9) - 1) << 8, lonCols = ((std::uint64_t{1} << 10) - 1)
                                                                                    << 17;
    constexpr std::uint64_t depthCols = ((std::uint64_t{1} << 6) - 1) << 27, tcCols = ((std::uint64_t{1} << 4) - 1)
                                                                                      << 33;
    lat = minus & latCols ? -static_cast<std::int32_t>(latV) : static_cast<std::int32_t>(latV);
    lon = minus & lonCols ? -static_cast<std::int32_t>(lonV) : static_cast<std::int32_t>(lonV);
    depth = minus & depthCols ? -depthV : depthV;
    tc = minus & tcCols ? -tcV : tcV;
    return true;
}
#endif

}  // namespace detail

// Decodes the 37 characters at `p` when they are a record in the plain
// form: each number right- or left-aligned in its columns with blanks, an
// optional sign and digits only, no CR or LF in the survey id. False for
// anything else, which decode_ascii judges; what it decodes, decode_ascii
// decodes the same. Reads nothing beyond the 37 characters.
// Inline: the large text files pass here by the million. Most of their
// lines have every number right-aligned, which is read without a branch on
// the number of digits where the processor can; the other forms are read
// character by character.
[[gnu::always_inline]] inline bool decode_fixed(const char* p, Sounding& s)
{
    std::int32_t lat = 0, lon = 0, depth = 0, tc = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    if (!detail::right_aligned(p, lat, lon, depth, tc))
#endif
    {
        for (int i = 0; i < 8; ++i)
            if (p[i] == '\r' || p[i] == '\n') return false;
        if (!detail::plain_int<9>(p + 8, lat) || !detail::plain_int<10>(p + 17, lon) ||
            !detail::plain_int<6>(p + 27, depth) || !detail::plain_int<4>(p + 33, tc))
            return false;
    }
    s.lat = lat;
    s.lon = fold_longitude_micro(lon);
    s.lonWrapped = s.lon != lon;
    s.depth = depth;
    s.type_ccode = tc;
    s.text = p;
    return true;
}

// Decodes one ASCII line (without its line end). On a field that is not an
// integer it returns false with a message naming the text.
bool decode_ascii(std::string_view line, Record& r, std::string& error);
// decode_fixed for a line of 37 characters, into a Record.
bool decode_plain(std::string_view line, Record& r);
// Encodes one record as 37 characters (no line end); false with a message
// when a value does not fit its columns.
bool encode_ascii(const Record& r, std::string& line, std::string& error);
// Appends the 37 characters of one record and CR LF to `bytes`; raises
// MyException with encode_ascii's message when a value does not fit.
void append_ascii(std::string& bytes, const Record& r);

// Inline: the binary readers decode millions of records per pass.
inline void decode_binary(const unsigned char* p, Sounding& s)
{
    const TrecordB93 b = decode_b93(p);
    s.lat = b.lat;
    s.lon = fold_longitude_micro(b.lon);
    s.lonWrapped = s.lon != b.lon;
    s.depth = b.depth;
    s.type_ccode = b.type_ccode;
    s.text = nullptr;
}
// The record of a Sounding, its survey id copied.
inline void put_record(const Sounding& s, Record& r)
{
    r.survid.assign(s.survid());
    r.lat = s.lat;
    r.lon = s.lon;
    r.lonWrapped = s.lonWrapped;
    r.depth = s.depth;
    r.type_ccode = s.type_ccode;
}
inline void decode_binary(const unsigned char* p, Record& r)
{
    Sounding s;
    decode_binary(p, s);
    put_record(s, r);
}
void encode_binary(const Record& r, unsigned char* p);

// Columns 1-8 of an ASCII record as they stand (the survey id untrimmed).
inline std::string_view survey_field(std::string_view line)
{
    return line.substr(0, std::min<std::size_t>(line.size(), 8));
}

// Rewrites one field of an ASCII record in its columns, leaving the rest of
// the line as it stands (a corrected copy keeps the file's own spacing).
// False when the value does not fit.
bool put_lon(std::string& line, std::int32_t lon);
bool put_depth(std::string& line, std::int32_t depth);

// A depth whose plotted value does not fit: refused like a number out of
// range in a text record.
[[noreturn]] void depth_out_of_range(std::int32_t depth);

// The plotted value in hundredths of a metre, negative down, or `noValue`.
// Raises MyException for a depth (only a binary record can hold one) whose
// plotted value is beyond the 32-bit range.
inline std::int32_t plotted_value(std::int32_t depth, std::int32_t noValue)
{
    if (depth == noDepth) return noValue;
    constexpr std::int32_t most = INT32_MAX / -valueScale;
    if (depth > most || depth < -most) depth_out_of_range(depth);
    return depth * valueScale;
}

}  // namespace marvik::hyd93
