// The records the user flagged on the track map, in the order they were flagged, and
// whether the map shows them. Indices are 0-based.
#pragma once

#include "foundation/records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace marvik::trakora {

class PointMarkers {
public:
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const TptMarker& operator[](std::size_t k) const { return items_[k]; }
    const std::vector<TptMarker>& items() const { return items_; }

    void add(const TptMarker& m) { items_.push_back(m); }
    // Whether a marker names file record `numread`.
    bool has(std::int32_t numread) const
    {
        for (const TptMarker& m : items_)
            if (m.numread == numread) return true;
        return false;
    }
    // The list a marker dialog left.
    void assign(std::vector<TptMarker> kept) { items_ = std::move(kept); }
    // No markers, and none shown.
    void clear()
    {
        items_.clear();
        shown_ = false;
    }

    bool shown() const { return shown_; }
    // Shown only while there is a marker to show.
    void show(bool on) { shown_ = on && !items_.empty(); }
    // Shown as asked, whether or not there are markers yet.
    void set_shown(bool on) { shown_ = on; }

private:
    std::vector<TptMarker> items_;
    bool shown_ = false;
};

}  // namespace marvik::trakora
