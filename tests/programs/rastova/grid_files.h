// Small grids for Rastova's tests, written as the suite's readers expect
// them: an ESRI ASCII grid, and binary grids (little-endian cells) with a
// .hdr of either header dialect beside them.
#pragma once

#include "foundation/binio.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::rastova::test {

// Cells encoded one after another, `size` bytes each.
template <typename T, typename Put>
std::string encode_cells(const std::vector<T>& values, std::size_t size, Put put)
{
    std::string b(values.size() * size, '\0');
    for (std::size_t i = 0; i < values.size(); ++i)
        put(reinterpret_cast<unsigned char*>(b.data()) + size * i, values[i]);
    return b;
}
template <typename T, typename Get>
std::vector<T> decode_cells(const std::string& bytes, std::size_t size, Get get)
{
    std::vector<T> v;
    for (std::size_t i = 0; i + size <= bytes.size(); i += size)
        v.push_back(static_cast<T>(get(reinterpret_cast<const unsigned char*>(bytes.data()) + i)));
    return v;
}

inline std::string le_i16(const std::vector<int>& v)
{
    return encode_cells(v, 2, [](unsigned char* p, int x) { binio::put_i16(p, static_cast<std::int16_t>(x)); });
}
inline std::string le_i32(const std::vector<int>& v) { return encode_cells(v, 4, binio::put_i32); }
inline std::string le_f32(const std::vector<float>& v) { return encode_cells(v, 4, binio::put_f32); }

inline std::vector<int> read_i8(const std::string& b)
{
    return decode_cells<int>(b, 1, [](const unsigned char* p) { return static_cast<std::int8_t>(p[0]); });
}
inline std::vector<int> read_i16(const std::string& b) { return decode_cells<int>(b, 2, binio::get_i16); }
inline std::vector<int> read_i32(const std::string& b) { return decode_cells<int>(b, 4, binio::get_i32); }
inline std::vector<float> read_f32(const std::string& b) { return decode_cells<float>(b, 4, binio::get_f32); }

// A BIL-style keyword header (ULXMAP names the centre of the upper-left cell).
inline std::string bil_header(int cols, int rows, double ulx, double uly, double dim, int nbits, const char* pixel,
                              int nodata, const std::string& extra = "")
{
    auto num = [](double d) { return std::to_string(d); };
    return "NCOLS " + std::to_string(cols) + "\r\nNROWS " + std::to_string(rows) + "\r\nNBANDS 1\r\nLAYOUT BIL\r\n" +
           "ULXMAP " + num(ulx) + "\r\nULYMAP " + num(uly) + "\r\nXDIM " + num(dim) + "\r\nYDIM " + num(dim) +
           "\r\nNBITS " + std::to_string(nbits) + "\r\nPIXELTYPE " + pixel + "\r\nNODATA " + std::to_string(nodata) +
           "\r\nBYTEORDER I\r\n" + extra;
}

// An ESRI ASCII header with corner (cell-edge) registration.
inline std::string asc_corner_header(int cols, int rows, const std::string& xll, const std::string& yll,
                                     const std::string& cellsize, int nodata)
{
    return "ncols " + std::to_string(cols) + "\r\nnrows " + std::to_string(rows) + "\r\nxllcorner " + xll +
           "\r\nyllcorner " + yll + "\r\ncellsize " + cellsize + "\r\nNODATA_value " + std::to_string(nodata) + "\r\n";
}

}  // namespace marvik::rastova::test
