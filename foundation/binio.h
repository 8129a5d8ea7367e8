// Little-endian field-by-field encoding of the suite's binary records, one
// field at a time: records are never dumped from memory, so padding and host
// byte order cannot leak into a file. Each format's record layout is in its
// own codec (formats/).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace marvik::binio {

// On a little-endian host a field is the bytes of the value: one load or
// store, which the readers of millions of records need. Elsewhere the bytes
// are put together one by one.
inline constexpr bool hostLittle = std::endian::native == std::endian::little;

inline void put_u16(unsigned char* p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void put_u32(unsigned char* p, std::uint32_t v)
{
    if constexpr (hostLittle) std::memcpy(p, &v, 4);
    else
        for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline void put_u64(unsigned char* p, std::uint64_t v)
{
    if constexpr (hostLittle) std::memcpy(p, &v, 8);
    else
        for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline std::uint16_t get_u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t get_u32(const unsigned char* p)
{
    std::uint32_t v = 0;
    if constexpr (hostLittle) std::memcpy(&v, p, 4);
    else
        for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
inline std::uint64_t get_u64(const unsigned char* p)
{
    std::uint64_t v = 0;
    if constexpr (hostLittle) std::memcpy(&v, p, 8);
    else
        for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
inline void put_i16(unsigned char* p, std::int16_t v) { put_u16(p, static_cast<std::uint16_t>(v)); }
inline void put_i32(unsigned char* p, std::int32_t v) { put_u32(p, static_cast<std::uint32_t>(v)); }
inline std::int16_t get_i16(const unsigned char* p) { return static_cast<std::int16_t>(get_u16(p)); }
inline std::int32_t get_i32(const unsigned char* p) { return static_cast<std::int32_t>(get_u32(p)); }
inline void put_f32(unsigned char* p, float v) { put_u32(p, std::bit_cast<std::uint32_t>(v)); }
inline void put_f64(unsigned char* p, double v) { put_u64(p, std::bit_cast<std::uint64_t>(v)); }
inline float get_f32(const unsigned char* p) { return std::bit_cast<float>(get_u32(p)); }
inline double get_f64(const unsigned char* p) { return std::bit_cast<double>(get_u64(p)); }

}  // namespace marvik::binio
