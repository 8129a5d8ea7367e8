/*
 * Packs records into fixed blocks of rows, their id texts appended to one shared pool that rows
 * refer to by offset. push_back makes room and leaves the filling to set, which stores each text
 * through keep; record reads them back through text. Offsets hold only for the pool they were made
 * in, so rows, pool_ and last_ are copied and reset together.
 */
#include "programs/trakora/engine/track_records.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace marvik::trakora {

TrackRecords& TrackRecords::operator=(const TrackRecords& other)
{
    if (this == &other) return *this;
    blocks_.clear();
    for (const auto& b : other.blocks_) {
        blocks_.push_back(std::make_unique<Row[]>(blockRows));
        std::copy(b.get(), b.get() + blockRows, blocks_.back().get());
    }
    size_ = other.size_;
    pool_ = other.pool_;
    std::copy(other.last_, other.last_ + 3, last_);
    return *this;
}

void TrackRecords::clear()
{
    // The first block stays: the window reads file after file into the same
    // store, and a block is written row by row before a row is read.
    if (blocks_.size() > 1) blocks_.resize(1);
    size_ = 0;
    pool_.assign(1, '\0');
    // Old offsets would point past the emptied pool when keep next compares.
    last_[0] = last_[1] = last_[2] = 0;
}

void TrackRecords::push_back(const TplotData7788& r)
{
    // With 4096 rows to a block, size 4096 gives index 1, which equals the count of one full
    // block, so a second is added.
    if ((size_ >> blockBits) == blocks_.size()) blocks_.push_back(std::make_unique<Row[]>(blockRows));
    ++size_;
    set(size_ - 1, r);
}

TplotData7788 TrackRecords::record(std::size_t i) const
{
    TplotData7788 r;
    static_cast<TplotValues7788&>(r) = row(i);
    r.survid = survid(i);
    r.lineid = lineid(i);
    r.pointid = pointid(i);
    return r;
}

// Replaced texts stay in the pool until clear.
void TrackRecords::set(std::size_t i, const TplotData7788& r)
{
    Row& w = row(i);
    static_cast<TplotValues7788&>(w) = r;
    w.texts[0] = keep(0, r.survid);
    w.texts[1] = keep(1, r.lineid);
    w.texts[2] = keep(2, r.pointid);
}

std::size_t TrackRecords::bytes_held() const
{
    return blocks_.size() * blockRows * sizeof(Row) + blocks_.capacity() * sizeof(blocks_[0]) + pool_.capacity();
}

// The view points into pool_, so a later keep that grows the pool can invalidate it.
std::string_view TrackRecords::text(std::uint32_t at) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(pool_.data()) + at;
    std::size_t n = p[0];
    if (n < 255) return std::string_view(reinterpret_cast<const char*>(p + 1), n);
    std::uint32_t wide = 0;
    std::memcpy(&wide, p + 1, 4);
    return std::string_view(reinterpret_cast<const char*>(p + 5), wide);
}

std::uint32_t TrackRecords::keep(int column, const std::string& t)
{
    if (t.empty()) return 0;
    std::uint32_t& last = last_[column];
    // Only the column's latest text is compared: ids A, B, A store A twice.
    if (last != 0 && text(last) == t) return last;
    const std::size_t at = pool_.size();
    if (at + t.size() + 5 > std::numeric_limits<std::uint32_t>::max())
        throw MyException("Too many ids in the file to hold in memory");
    if (t.size() < 255) pool_.push_back(static_cast<char>(t.size()));
    else {
        const auto wide = static_cast<std::uint32_t>(t.size());
        pool_.push_back(static_cast<char>(255));
        pool_.append(reinterpret_cast<const char*>(&wide), 4);
    }
    pool_.append(t);
    last = static_cast<std::uint32_t>(at);
    return last;
}

}  // namespace marvik::trakora
