// The edit log of records held in memory and changed in place: for each
// record changed, a copy of it as it was before its first change, so that
// the save and the record editor know its original values. An entry stays
// once made; it is active while the record holds changes and reverted once
// the record went back to its original values. Entries are keyed by the
// record's place in the program's records (from 0); a copy keeps every
// value of the record, its number included.
#pragma once

#include "foundation/records.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace marvik::editing {

class EditedOriginals {
public:
    // Before the first change of the record at `place`: a reverted entry
    // becomes active again, an active one stays, else `original` (the
    // record as it stands) is kept as its entry.
    void keep(std::size_t place, const TplotData7788& original)
    {
        if (Entry* e = entry_of(place)) {
            if (!e->active) {
                e->active = true;
                ++active_;
                --reverted_;
            }
            return;
        }
        at_.emplace(place, entries_.size());
        entries_.push_back({place, original, true});
        ++active_;
    }
    // The record at `place` went back to its original values.
    void revert(std::size_t place)
    {
        Entry* e = entry_of(place);
        if (!e || !e->active) return;
        e->active = false;
        --active_;
        ++reverted_;
    }
    // The active entry of the record at `place`, or null.
    const TplotData7788* active(std::size_t place) const
    {
        const auto it = at_.find(place);
        if (it == at_.end()) return nullptr;
        const Entry& e = entries_[it->second];
        return e.active ? &e.record : nullptr;
    }
    // Places of the records with an active entry, in the order kept.
    std::vector<std::size_t> active_places() const
    {
        std::vector<std::size_t> places;
        for (const Entry& e : entries_)
            if (e.active) places.push_back(e.place);
        return places;
    }
    std::int32_t active_count() const { return active_; }
    std::int32_t reverted_count() const { return reverted_; }
    std::size_t size() const { return entries_.size(); }
    void clear()
    {
        entries_.clear();
        at_.clear();
        active_ = reverted_ = 0;
    }
    // After a save: the changes are in the file, the entries stay.
    void settle() { active_ = reverted_ = 0; }

private:
    struct Entry {
        std::size_t place;
        TplotData7788 record;
        bool active;
    };
    Entry* entry_of(std::size_t place)
    {
        const auto it = at_.find(place);
        return it == at_.end() ? nullptr : &entries_[it->second];
    }
    std::vector<Entry> entries_;
    std::unordered_map<std::size_t, std::size_t> at_;  // place -> entry
    std::int32_t active_ = 0, reverted_ = 0;
};

}  // namespace marvik::editing
