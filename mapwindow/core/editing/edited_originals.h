// The edit log of records held in memory and changed in place: for each
// record changed, a copy of it as it was before its first change, so that
// the save and the record editor know its original values. An entry stays
// once made; it is active while the record holds changes and reverted once
// the record went back to its original values. Entries name file record
// numbers (1-based).
#pragma once

#include "foundation/records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace marvik::editing {

class EditedOriginals {
public:
    // Before the first change of record `numrec`: a reverted entry becomes
    // active again, an active one stays, else `original` (the record as it
    // stands) is kept as its entry.
    void keep(std::int32_t numrec, const TplotData7788& original)
    {
        if (TplotData7788* e = entry_of(numrec)) {
            if (e->numread < 0) {
                e->numread = -e->numread;
                ++active_;
                --reverted_;
            }
            return;
        }
        entries_.push_back(original);
        entries_.back().numread = numrec;
        ++active_;
    }
    // Record `numrec` went back to its original values.
    void revert(std::int32_t numrec)
    {
        TplotData7788* e = entry_of(numrec);
        if (!e || e->numread < 0) return;
        e->numread = -e->numread;
        --active_;
        ++reverted_;
    }
    // The active entry of record `numrec`, or null.
    const TplotData7788* active(std::int32_t numrec) const
    {
        for (const TplotData7788& e : entries_)
            if (e.numread == numrec) return &e;
        return nullptr;
    }
    // File record numbers of the active entries, in the order made.
    std::vector<std::int32_t> active_numbers() const
    {
        std::vector<std::int32_t> n;
        for (const TplotData7788& e : entries_)
            if (e.numread > 0) n.push_back(e.numread);
        return n;
    }

    std::int32_t active_count() const { return active_; }
    std::int32_t reverted_count() const { return reverted_; }
    std::size_t size() const { return entries_.size(); }
    void clear()
    {
        entries_.clear();
        active_ = reverted_ = 0;
    }
    // After a save: the changes are in the file, the entries stay.
    void settle() { active_ = reverted_ = 0; }

private:
    TplotData7788* entry_of(std::int32_t numrec)
    {
        for (TplotData7788& e : entries_)
            if (e.numread == numrec || e.numread == -numrec) return &e;
        return nullptr;
    }

    std::vector<TplotData7788> entries_;
    std::int32_t active_ = 0, reverted_ = 0;
};

}  // namespace marvik::editing
