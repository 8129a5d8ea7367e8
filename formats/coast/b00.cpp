/*
 * Walks a binary coastline file by its directory and hands on the points of the segments whose box
 * overlaps the view. The walk alternates between directory entries and the point records they
 * refer to; each read seeks to its own offset, so neither disturbs the other. The visitor hears
 * step() before the open and before each read, then begin_segment() and the points that the
 * divisor keeps.
 */
#include "formats/coast/b00.h"

#include "foundation/binio.h"
#include "foundation/numtext.h"
#include "foundation/staged_files.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace marvik {

namespace {

constexpr std::int32_t full360 = 360000000;
constexpr std::int32_t half360 = 180000000;

// Closes the file however the walk ends, including by an exception from the visitor.
struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A short read is an error here: callers ask only for bytes already checked against the file size.
void read_at(std::FILE* f, std::uint64_t offset, unsigned char* buf, std::size_t n, const std::string& path)
{
    if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0 || std::fread(buf, 1, n, f) != n)
        throw MyException("Read error in coastline file " + path);
}

}  // namespace

// Needs 40 readable bytes. North and west open the third 10-byte record, south and east the
// fourth, hence the jump from offset 24 to 30; bytes 10 to 19, 28 to 29 and 38 to 39 are not read.
B00Entry decode_b00_entry(const unsigned char* p)
{
    B00Entry e;
    e.first = binio::get_i32(p);
    e.count = binio::get_i32(p + 4);
    e.marker = binio::get_i16(p + 8);
    e.north = binio::get_i32(p + 20);
    e.west = binio::get_i32(p + 24);
    e.south = binio::get_i32(p + 30);
    e.east = binio::get_i32(p + 34);
    return e;
}

B00Point decode_b00_point(const unsigned char* p)
{
    return B00Point{binio::get_i32(p), binio::get_i32(p + 4), binio::get_i16(p + 8)};
}

void visit_b00_file(const std::string& path, int divisor, const Tlimits& view, B00Visitor& visitor)
{
    if (divisor <= 0) throw MyException("Invalid coastline resolution divisor " + format_int(divisor));
    visitor.step(B00Visitor::Step::open);
    File file(open_input_file(path));
    if (!file) throw MyException("Unable to open coastline file " + path);
    std::FILE* f = file.get();
    if (std::fseek(f, 0, SEEK_END) != 0) throw MyException("Read error in coastline file " + path);
    const long endPos = std::ftell(f);
    if (endPos < 0) throw MyException("Read error in coastline file " + path);
    const std::uint64_t size = static_cast<std::uint64_t>(endPos);
    // Counts the directory's bytes too, because segments number their records from the start of
    // the file.
    const std::uint64_t records = size / b00RecordSize;
    if (size < b00EntrySize) throw MyException("Coastline file is too short: " + path);

    // No larger than the file needs: small files are opened by the thousand.
    std::vector<unsigned char> block(std::min<std::uint64_t>(records, b00BlockRecords) * b00RecordSize);
    unsigned char raw[b00EntrySize];

    visitor.step(B00Visitor::Step::directory);
    read_at(f, 0, raw, b00EntrySize, path);
    B00Entry entry = decode_b00_entry(raw);
    for (std::uint64_t k = 0;;) {
        // Processing one directory entry.
        // 64 bits: the shift into a 0..360 view must not wrap a damaged
        // entry's edge near the integer limit round to the other side.
        std::int64_t west = entry.west, east = entry.east;
        bool wanted = entry.south < view.top && view.bottom < entry.north;
        // A box from -70 to -60 degrees becomes 290 to 300, so that it can be compared with a
        // 0..360 view.
        if (wanted && view.zero360 && west < 0) {
            west += full360;
            east += full360;
        }
        wanted = wanted && view.left < east && west < view.right;
        if (wanted && entry.count != 0) {
            // The sign tests come first, so the casts to unsigned never see a negative value.
            // First 5 and count 3 need 4 + 3 = 7 records in the file.
            if (entry.first < 1 || entry.count < 0 ||
                static_cast<std::uint64_t>(entry.first) - 1 + static_cast<std::uint64_t>(entry.count) > records)
                throw MyException("Coastline file is damaged: segment " + format_int(static_cast<long long>(k) + 1) +
                                  " runs past the end of " + path);
            // A segment lying east of the date line in a 0..360 view takes
            // its 0 and western longitudes beyond 180 degrees.
            const bool shiftWest = view.zero360 && west >= half360;
            visitor.begin_segment();
            // From 1-based to 0-based: first 5 gives 4, read at byte 40.
            std::uint64_t next = static_cast<std::uint64_t>(entry.first) - 1;
            std::uint64_t left = static_cast<std::uint64_t>(entry.count);
            while (left > 0) {
                // 70000 points are read as 30000, 30000 and 10000. The buffer always suffices, as
                // the count was checked against the records it was sized by.
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, b00BlockRecords));
                visitor.step(B00Visitor::Step::block);
                read_at(f, next * b00RecordSize, block.data(), n * b00RecordSize, path);
                for (std::size_t i = 0; i < n; ++i) {
                    B00Point p = decode_b00_point(block.data() + i * b00RecordSize);
                    // Code 0 is a multiple of every divisor, so the points that start a line are
                    // kept at each resolution.
                    if (!b00_code_used(p.code, divisor)) continue;
                    if (shiftWest && p.lon <= 0) p.lon += full360;
                    visitor.point(p);
                }
                next += n;
                left -= n;
            }
        }
        // The next entry; a directory that runs into the end of the file ends there.
        ++k;
        // Entry k ends at byte (k + 1) * 40: in a file of 100 bytes entries 0 and 1 fit, and entry
        // 2 would need 120.
        if ((k + 1) * b00EntrySize > size) break;
        visitor.step(B00Visitor::Step::directory);
        read_at(f, k * b00EntrySize, raw, b00EntrySize, path);
        entry = decode_b00_entry(raw);
        if (entry.marker == -1) break;
    }
}

}  // namespace marvik
