#include "foundation/carter.h"

#include "foundation/binio.h"
#include "foundation/numtext.h"
#include "foundation/records.h"
#include "foundation/system.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

namespace marvik {

namespace {

constexpr std::int32_t carterAreas = 85;
constexpr std::int64_t rowPointerWords = 181;  // R(1)..R(181)
constexpr std::int64_t areaPointerWords = 86;  // P(1)..P(86)
constexpr std::int64_t maxRowListWords = 720;  // one pair per degree at most

// Reads `count` consecutive words from word `index` on; one read per call, as
// a depth needs only a few short runs of words.
void read_words(std::FILE* f, std::int64_t index, std::int64_t count, std::vector<std::int32_t>& out,
                const char* fileName)
{
    if (index < 0 || count < 0) throw MyException(std::string("Bad word position in ") + fileName);
    std::vector<unsigned char> b(static_cast<std::size_t>(count) * 4);
    // Positioned reads: no stream buffer fills with bytes the next seek drops.
    const ssize_t got = ::pread(fileno(f), b.data(), b.size(), static_cast<off_t>(index) * 4);
    if (got < 0 || static_cast<std::size_t>(got) != b.size())
        throw MyException(std::string("Read beyond end of file ") + fileName);
    out.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = binio::get_i32(b.data() + 4 * i);
}

std::string open_error(const std::string& path) { return "Cannot open file \"" + path + "\". " + std::strerror(errno); }

}  // namespace

CarterTables::~CarterTables()
{
    if (area_) std::fclose(area_);
    if (data_) std::fclose(data_);
}

void CarterTables::open_carter_tables(const std::string& folder)
{
    if (area_ || data_) close_carter_tables();
    // The tables ship beside the programs; without a SOFTWARE setting that is
    // where they are, wherever the user started the program from.
    const std::filesystem::path dir(folder.empty() ? get_program_dir() : folder);
    const std::string areaPath = (dir / carterAreaFileName).string();
    const std::string dataPath = (dir / carterDataFileName).string();
    std::string failure;
    area_ = std::fopen(areaPath.c_str(), "rb");
    if (!area_) {
        failure = open_error(areaPath);
    } else {
        data_ = std::fopen(dataPath.c_str(), "rb");
        if (!data_) failure = open_error(dataPath);
    }
    if (failure.empty()) return;
    if (area_) std::fclose(area_);
    area_ = nullptr;
    throw MyException(std::string("Error, Unable to open Carters Tables Files!") + CRLF + failure + CRLF +
                      "Depths cannot be corrected.");
}

void CarterTables::close_carter_tables()
{
    std::string failure;
    for (std::FILE** f : {&area_, &data_}) {
        if (*f && std::fclose(*f) != 0 && failure.empty()) failure = std::strerror(errno);
        *f = nullptr;
    }
    if (!failure.empty())
        throw MyException(std::string("Error in attempting to close Carters Tables Files!") + CRLF + failure);
}

const std::vector<std::int32_t>& CarterTables::area_words(std::int64_t index, std::int64_t count)
{
    read_words(area_, index, count, buffer_, carterAreaFileName);
    return buffer_;
}

const std::vector<std::int32_t>& CarterTables::data_words(std::int64_t index, std::int64_t count)
{
    read_words(data_, index, count, buffer_, carterDataFileName);
    return buffer_;
}

std::int32_t CarterTables::lookup_area(double lat, double lon)
{
    if (!(lat >= -90.0 && lat <= 90.0))
        throw MyException("Latitude out of (-90 to +90) Bounds:" + format_fixed(lat, 6));
    if (lon == 180.0) lon = -180.0;
    else if (!(lon >= -180.0 && lon <= 180.0))
        throw MyException("Longitude out of (-180 to +180) Bounds:" + format_fixed(lon, 6));

    // A latitude on a whole degree belongs to the row whose southern edge it
    // is; a whole negative longitude to the column east of it.
    const auto row = static_cast<std::int64_t>(std::trunc(90.0 - lat - 0.0000001)) + 1;
    const auto col = static_cast<std::int32_t>(lon >= 0 ? std::trunc(lon) : std::trunc(lon - 0.9999999));

    const auto& rowPtr = area_words(row - 1, 2);
    const std::int64_t listStart = rowPtr[0];
    const std::int64_t listEnd = rowPtr[1];
    if (listStart < rowPointerWords || listEnd - listStart < 2 || listEnd - listStart > maxRowListWords)
        throw MyException("Inconsistent row list in " + std::string(carterAreaFileName) + " for row " +
                          std::to_string(row));

    const auto& list = area_words(listStart, listEnd - listStart);
    std::int32_t area = 0;
    for (std::size_t k = 0; k + 1 < list.size(); k += 2) {
        if (list[k] > col) break;
        area = list[k + 1];
        if (list[k] == col) break;
    }
    if (area < 1 || area > carterAreas) throw MyException("function calculated Bad Area:" + std::to_string(area));
    return area;
}

std::int32_t CarterTables::corrected_metres(std::int32_t area, std::int32_t d, std::int32_t uncdepth)
{
    const auto& areaPtr = data_words(area - 1, 2);
    const std::int64_t first = areaPtr[0];
    const std::int64_t end = areaPtr[1];
    if (first < areaPointerWords + 1 || end < first)
        throw MyException("Inconsistent area table in " + std::string(carterDataFileName) + " for area " +
                          std::to_string(area));
    const std::int64_t h = d / 100;
    if (h + first > end)
        throw MyException("uncorrected depth greater than table max:" + format_fixed(uncdepth / 10.0, 1));
    if (h + first == end) {
        if (d % 100 != 0)
            throw MyException("Uncorrected depth greater than table max:" + format_fixed(uncdepth / 10.0, 1));
        return data_words(first + h - 2, 1)[0];
    }
    const auto& pair = data_words(first + h - 2, 2);
    const std::int64_t c1 = pair[0];
    const std::int64_t c2 = pair[1];
    const std::int64_t c = c1 + ((c2 - c1) * (d - 100 * h) + 50) / 100;
    if (c < std::numeric_limits<std::int32_t>::min() || c > std::numeric_limits<std::int32_t>::max())
        throw MyException("Integer overflow");
    return static_cast<std::int32_t>(c);
}

bool CarterTables::carter_correct_depth(std::int32_t uncdepth, std::int32_t& corrdepth, std::string& note, double lat,
                                        double lon)
{
    try {
        if (!is_open()) throw MyException("Carters Tables Files are not open");
        const std::int32_t area = lookup_area(lat, lon);
        std::int32_t d = 0;
        round_half_even(uncdepth / 10.0, d);  // always in range: a tenth of an int32
        if (d < 200) {
            corrdepth = uncdepth;
            note = "Note: Uncorrected depth less than 200. No correction applied.";
            return true;
        }
        const std::int64_t product = static_cast<std::int64_t>(uncdepth) * corrected_metres(area, d, uncdepth);
        if (product < std::numeric_limits<std::int32_t>::min() || product > std::numeric_limits<std::int32_t>::max())
            throw MyException("Integer overflow");
        std::int32_t result = 0;
        round_half_even(static_cast<double>(product) / d, result);  // |product / d| <= |product|
        corrdepth = result;
        return true;
    } catch (const std::exception& e) {
        corrdepth = uncdepth;
        note = std::string("Carters Correct Fail:") + message_of(e);
        return false;
    }
}

std::int32_t convert_depth_units(std::int32_t value, TdataUnits from, TdataUnits to)
{
    auto depthUnit = [](TdataUnits u) { return u == duMETERS || u == duFEET || u == duFATHOMS; };
    if (!depthUnit(from) || !depthUnit(to)) throw MyException("Incompatible Depth Units Conversion");
    if (from == to) return value;
    const double v = value;
    double r = 0.0;
    if (from == duMETERS) r = to == duFEET ? v / 0.3048 : v / 1.8288;
    else if (from == duFEET)
        r = to == duMETERS ? v * 0.3048 : v / 6.0;
    else
        r = to == duMETERS ? v * 1.8288 : v * 6.0;
    return round_to_int32(r);
}

}  // namespace marvik
