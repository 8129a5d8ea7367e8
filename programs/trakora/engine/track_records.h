// The trackline plotter's records held in memory, compactly: a file of ten
// million records must fit in well under a gigabyte. The numbers of each
// record are kept as they are (read and changed in place); its three texts
// (survey, line and point id) are kept once in a text pool and named by
// their place in it, a record whose id equals the record's before it naming
// the same text. The records lie in blocks of a fixed size, so a growing
// store never moves the records it holds. Indices are 0-based.
#pragma once

#include "foundation/records.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::trakora {

class TrackRecords {
public:
    TrackRecords() = default;
    TrackRecords(const TrackRecords& other) { *this = other; }
    TrackRecords& operator=(const TrackRecords& other);
    TrackRecords(TrackRecords&&) noexcept = default;
    TrackRecords& operator=(TrackRecords&&) noexcept = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear();
    void push_back(const TplotData7788& r);

    // The numbers of record `i`, to read or change in place.
    TplotValues7788& operator[](std::size_t i) { return row(i); }
    const TplotValues7788& operator[](std::size_t i) const { return row(i); }
    TplotValues7788& back() { return row(size_ - 1); }
    std::string_view survid(std::size_t i) const { return text(row(i).texts[0]); }
    std::string_view lineid(std::size_t i) const { return text(row(i).texts[1]); }
    std::string_view pointid(std::size_t i) const { return text(row(i).texts[2]); }

    // The whole record `i` (a copy), and a whole record put in its place.
    TplotData7788 record(std::size_t i) const;
    void set(std::size_t i, const TplotData7788& r);

    // The bytes the store holds on the heap.
    std::size_t bytes_held() const;

private:
    struct Row : TplotValues7788 {
        std::uint32_t texts[3] = {0, 0, 0};  // places in the pool; 0 the empty text
    };
    static constexpr std::size_t blockBits = 12, blockRows = std::size_t{1} << blockBits;

    Row& row(std::size_t i) { return blocks_[i >> blockBits][i & (blockRows - 1)]; }
    const Row& row(std::size_t i) const { return blocks_[i >> blockBits][i & (blockRows - 1)]; }
    std::string_view text(std::uint32_t at) const;
    // The place of `t` in the pool: the last text kept for column `column`
    // when equal, else `t` added.
    std::uint32_t keep(int column, const std::string& t);

    std::vector<std::unique_ptr<Row[]>> blocks_;
    std::size_t size_ = 0;
    // Each text as its length (one byte, or 255 and four more bytes) and its
    // bytes; place 0 holds the empty text.
    std::string pool_ = std::string(1, '\0');
    std::uint32_t last_[3] = {0, 0, 0};
};

}  // namespace marvik::trakora
