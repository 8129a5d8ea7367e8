#include "formats/carter/carter_tables.h"

#include "foundation/binio.h"
#include "foundation/records.h"
#include "foundation/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace marvik {

namespace {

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

std::string open_error(const std::string& path, int error)
{
    return "Cannot open file \"" + path + "\". " + std::strerror(error);
}

// The row list R(r)..R(r+1)-1 holds whole pairs after the pointers, one pair
// at least, one per degree at most.
bool row_list_fits(std::int64_t start, std::int64_t end)
{
    return start >= carterRowPointerWords && end - start >= 2 && end - start <= carterMaxRowListWords;
}

std::string bad_row_list(std::int32_t row)
{
    return "Inconsistent row list in " + std::string(carterAreaFileName) + " for row " + std::to_string(row);
}

// An area's table starts after the pointers (P counts words from 1) and
// does not end before it starts.
bool area_table_fits(std::int64_t first, std::int64_t end)
{
    return first >= carterAreaPointerWords + 1 && end >= first;
}

std::string bad_area_table(std::int32_t area)
{
    return "Inconsistent area table in " + std::string(carterDataFileName) + " for area " + std::to_string(area);
}

// The number of whole words in the open file; refuses what is no regular file
// (a folder opens for reading here but can never be read).
std::int64_t file_words(std::FILE* f, const std::string& path)
{
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0) throw MyException(open_error(path, errno));
    if (S_ISDIR(st.st_mode)) throw MyException(open_error(path, EISDIR));
    if (!S_ISREG(st.st_mode)) throw MyException("Cannot open file \"" + path + "\". It is not a regular file.");
    return static_cast<std::int64_t>(st.st_size) / 4;
}

std::string cut_short(const std::string& path, std::int64_t words, std::int64_t need)
{
    return "File \"" + path + "\" is cut short: it holds " + std::to_string(words) + " words where its tables need " +
           std::to_string(need) + ".";
}

}  // namespace

CarterTables::~CarterTables()
{
    if (area_) std::fclose(area_);
    if (data_) std::fclose(data_);
}

void CarterTables::open_carter_tables(const std::string& folder)
{
    if (area_ || data_) close_carter_tables();
    tableArea_ = 0;
    // The tables ship beside the programs; without a SOFTWARE setting that is
    // where they are, wherever the user started the program from.
    const std::filesystem::path dir(folder.empty() ? get_program_dir() : folder);
    const std::string areaPath = (dir / carterAreaFileName).string();
    const std::string dataPath = (dir / carterDataFileName).string();
    std::string failure;
    area_ = std::fopen(areaPath.c_str(), "rb");
    if (!area_) {
        failure = open_error(areaPath, errno);
    } else {
        data_ = std::fopen(dataPath.c_str(), "rb");
        if (!data_) failure = open_error(dataPath, errno);
    }
    if (failure.empty()) {
        try {
            check_files(areaPath, dataPath);
            return;
        } catch (const std::exception& e) {
            failure = message_of(e);
        }
    }
    for (std::FILE** f : {&area_, &data_}) {
        if (*f) std::fclose(*f);
        *f = nullptr;
    }
    throw MyException(std::string("Error, Unable to open Carters Tables Files!") + CRLF + failure + CRLF +
                      "Depths cannot be corrected.");
}

// Both pointer blocks are read once: every row list and every area table
// they point at must lie whole within its file. A file cut short (an
// interrupted copy) would otherwise fail only at the depths that reach its
// missing part, and a command that keeps the depths it cannot correct would
// report no failure at all.
void CarterTables::check_files(const std::string& areaPath, const std::string& dataPath)
{
    const std::int64_t areaWords = file_words(area_, areaPath);
    const std::int64_t dataWords = file_words(data_, dataPath);
    if (areaWords < carterRowPointerWords) throw MyException(cut_short(areaPath, areaWords, carterRowPointerWords));
    if (dataWords < carterAreaPointerWords) throw MyException(cut_short(dataPath, dataWords, carterAreaPointerWords));

    const std::vector<std::int32_t> rows = area_words(0, carterRowPointerWords);
    std::int64_t areaNeed = 0;
    for (std::int32_t r = 1; r <= carterRows; ++r) {
        if (!row_list_fits(rows[r - 1], rows[r])) throw MyException(bad_row_list(r));
        areaNeed = std::max<std::int64_t>(areaNeed, rows[r]);
    }
    if (areaNeed > areaWords) throw MyException(cut_short(areaPath, areaWords, areaNeed));

    const std::vector<std::int32_t> areas = data_words(0, carterAreaPointerWords);
    std::int64_t dataNeed = 0;
    for (std::int32_t a = 1; a <= carterAreas; ++a) {
        if (!area_table_fits(areas[a - 1], areas[a])) throw MyException(bad_area_table(a));
        dataNeed = std::max<std::int64_t>(dataNeed, std::int64_t{areas[a]} - 1);
    }
    if (dataNeed > dataWords) throw MyException(cut_short(dataPath, dataWords, dataNeed));
}

void CarterTables::close_carter_tables()
{
    std::string failure;
    for (std::FILE** f : {&area_, &data_}) {
        if (*f && std::fclose(*f) != 0 && failure.empty()) failure = std::strerror(errno);
        *f = nullptr;
    }
    tableArea_ = 0;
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

// The files may change while they are open: every read is checked again.
const std::vector<std::int32_t>& CarterTables::row_runs(std::int32_t row)
{
    if (row < 1 || row > carterRows) throw MyException(bad_row_list(row));
    const auto& rowPtr = area_words(row - 1, 2);
    const std::int64_t listStart = rowPtr[0];
    const std::int64_t listEnd = rowPtr[1];
    if (!row_list_fits(listStart, listEnd)) throw MyException(bad_row_list(row));
    return area_words(listStart, listEnd - listStart);
}

std::int64_t CarterTables::table_length(std::int32_t area)
{
    tableArea_ = 0;
    if (area < 1 || area > carterAreas) throw MyException(bad_area_table(area));
    const auto& areaPtr = data_words(area - 1, 2);
    const std::int64_t first = areaPtr[0];
    const std::int64_t end = areaPtr[1];
    if (!area_table_fits(first, end)) throw MyException(bad_area_table(area));
    tableArea_ = area;
    tableFirst_ = first;
    tableLength_ = end - first;
    return tableLength_;
}

const std::vector<std::int32_t>& CarterTables::table_values(std::int32_t area, std::int64_t i, std::int64_t count)
{
    const std::int64_t n = area == tableArea_ ? tableLength_ : table_length(area);
    if (i < 1 || count < 0 || i - 1 + count > n) throw MyException(bad_area_table(area));
    // Value i of the table is word P(a) + i - 1 counted from 1.
    return data_words(tableFirst_ + i - 2, count);
}

}  // namespace marvik
