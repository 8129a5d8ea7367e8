// Selection polygons over records held in memory: the user defines closed
// polygons on the map, applies them (every record inside one is deleted at
// once) and may undo the last polygon or take them all back. Each polygon
// remembers which records it deleted, so taking it back brings back only
// those, never a record deleted otherwise or by an earlier polygon.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/editing/editing_modes.h"
#include "mapwindow/core/editing/record_store.h"

#include <cstddef>
#include <map>
#include <vector>

namespace marvik::editing {

class SelectionPolygons {
public:
    // How the polygon entry takes clicks.
    PolygonEntry entry = PolygonEntry::idle;

    // Closed polygons (0-based; each keeps its 1-based number in polyNum).
    const std::vector<TplotPolygon>& closed() const { return closed_; }
    std::size_t count() const { return closed_.size(); }
    bool empty() const { return closed_.empty(); }
    // Whether the closed polygons have deleted their records.
    bool applied() const { return applied_; }

    // The polygon being drawn.
    const TplotPolygon& open() const { return open_; }
    // Starts a new polygon at `first`; entry is drawing.
    void start(TlatlonPoint first);
    // One more vertex of the polygon being drawn.
    void add_vertex(TlatlonPoint p);
    // Adds the closing vertex and keeps the polygon; with the polygons
    // applied its records are deleted at once. The vertices are in the
    // numbering of the view they were clicked in (`zero360View`: 0..360).
    void close(TlatlonPoint last, bool zero360View, RecordStore& store);
    // Drops the last closed polygon; when applied, the records it deleted
    // come back.
    void undo(RecordStore& store);
    // Every polygon gone; when applied, the records they deleted come back.
    void clear(RecordStore& store);
    // Deletes the records inside any polygon (`remove`), or brings back
    // every record the polygons deleted; the polygons are then applied, or
    // pending again.
    void apply(RecordStore& store, bool remove);
    // Every polygon gone without touching a record (the records went).
    void forget();
    // Record `i` came back by other means: no polygon holds it any more.
    void release(std::size_t i) { deletedBy_.erase(i); }

    static bool contains(const TplotPolygon& p, TlatlonPoint at);

private:
    void delete_inside(RecordStore& store, std::size_t i, std::int32_t polygon);
    // Brings back the records deleted by polygon `polygon`, or by any (0).
    void restore_deleted(RecordStore& store, std::int32_t polygon);

    std::vector<TplotPolygon> closed_;
    TplotPolygon open_;
    bool applied_ = false;
    std::map<std::size_t, std::int32_t> deletedBy_;  // record index -> polygon number
};

}  // namespace marvik::editing
