// Selection polygons: the user defines closed polygons on the map, applies
// them and may undo the last polygon or take them all back. When they take
// effect is the program's option (PolygonEffect): over records held in
// memory every record inside one is deleted at once, and each polygon
// remembers which records it deleted, so taking it back brings back only
// those, never a record deleted otherwise or by an earlier polygon; or they
// stay pending, and the save drops the records inside them from the file.
// How much room they have is an option too (PolygonLimits).
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/editing/editing_modes.h"
#include "mapwindow/core/editing/record_store.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace marvik::editing {

// When applied polygons delete the records inside them.
enum class PolygonEffect : std::uint8_t {
    inMemory,  // at once, in the records held in memory
    atSave     // when the file is saved; until then they are pending
};

// The room the polygons have. The sounding plotter keeps them as in one
// flat array of 32-bit words: one word before the polygons, and per polygon
// one for its vertex count and two per vertex; its save's inside test takes
// polygons of at most maxPolygonVertices vertices.
struct PolygonLimits {
    std::int32_t maxVertices = 0;  // most vertices of one polygon; 0: any number
    std::int32_t storeLast = 0;    // the flat array's last index; 0: no limit
};
inline constexpr std::int32_t maxPolygonVertices = 111;
inline constexpr std::int32_t polyStoreLast = 1110;
inline constexpr PolygonLimits anyPolygons{};
inline constexpr PolygonLimits flatStorePolygons{maxPolygonVertices, polyStoreLast};

class SelectionPolygons {
public:
    explicit SelectionPolygons(PolygonEffect effect = PolygonEffect::inMemory, PolygonLimits limits = anyPolygons)
        : effect_(effect), limits_(limits)
    {}

    // How the polygon entry takes clicks. Each program runs its own entry:
    // the polygons set it only when one is started (drawing); closing,
    // undoing, applying, clearing and forgetting leave it as the program
    // set it.
    PolygonEntry entry = PolygonEntry::idle;

    // Closed polygons (0-based; each keeps its 1-based number in polyNum).
    const std::vector<TplotPolygon>& closed() const { return closed_; }
    std::size_t count() const { return closed_.size(); }
    bool empty() const { return closed_.empty(); }
    // Whether the closed polygons have deleted their records.
    bool applied() const { return applied_; }

    // The polygon being drawn.
    const TplotPolygon& open() const { return open_; }
    std::size_t open_vertices() const { return open_.polyLatLonPointRay.size(); }

    // Why a vertex cannot be taken.
    enum class Room {
        Enough,
        NoPolygon,      // a new polygon has no room for the three vertices it needs
        TooManyPoints,  // the polygon being drawn has the most vertices one may have
        NoPoints        // the store has no room for one more vertex
    };
    // Room for the next vertex: the first of a new polygon (`first`) or one
    // more of the polygon being drawn.
    Room room_for_vertex(bool first) const;

    // Starts a new polygon at `first`; entry is drawing.
    void start(TlatlonPoint first);
    // One more vertex of the polygon being drawn.
    void add_vertex(TlatlonPoint p);
    // Adds the closing vertex and keeps the polygon; with the polygons
    // applied its records are deleted at once. The vertices are in the
    // numbering of the view they were clicked in (`zero360View`: 0..360).
    void close(TlatlonPoint last, bool zero360View, RecordStore& store)
    {
        add_vertex(last);
        close_open(zero360View, &store);
    }
    // Keeps the polygon being drawn as it stands (effect atSave).
    void close(bool zero360View) { close_open(zero360View, nullptr); }
    // Drops the polygon being drawn, keeping the closed ones.
    void drop_open() { open_ = TplotPolygon{}; }
    // Drops the last closed polygon; when applied in memory, the records it
    // deleted come back. The applied polygons stay applied while any remain.
    void undo(RecordStore& store) { undo_last(&store); }
    void undo() { undo_last(nullptr); }
    // Every polygon gone; when applied in memory, the records they deleted
    // come back.
    void clear(RecordStore& store);
    // Applies the polygons (`remove`), or takes them back; they are then
    // applied, or pending again. In memory the records inside any polygon
    // are deleted, or every record the polygons deleted comes back.
    void apply(RecordStore& store, bool remove) { apply_to(&store, remove); }
    void apply(bool remove) { apply_to(nullptr, remove); }
    // Every polygon gone without touching a record (the records went).
    void forget();
    // The same, with polygon entry `next` (a file opened or closed).
    void forget(PolygonEntry next)
    {
        forget();
        entry = next;
    }
    // Polygon entry ended by another command (profiles, move-plot): a
    // polygon being drawn is dropped and entry goes idle; without a file
    // entry stays as it is.
    void leave_entry()
    {
        if (entry == PolygonEntry::noFile) return;
        if (entry == PolygonEntry::drawing) drop_open();
        entry = PolygonEntry::idle;
    }
    // Record `i` came back by other means: no polygon holds it any more.
    void release(std::size_t i) { deletedBy_.erase(i); }

    static bool contains(const TplotPolygon& p, TlatlonPoint at);

private:
    // The store's `store` is null for polygons that take effect at the save.
    void close_open(bool zero360View, RecordStore* store);
    void undo_last(RecordStore* store);
    void apply_to(RecordStore* store, bool remove);
    bool in_memory(const RecordStore* store) const { return effect_ == PolygonEffect::inMemory && store; }
    // The flat array's last index used by the closed polygons.
    std::int64_t closed_end() const;
    void delete_inside(RecordStore& store, std::size_t i, std::int32_t polygon);
    // Brings back the records deleted by polygon `polygon`, or by any (0).
    void restore_deleted(RecordStore& store, std::int32_t polygon);

    PolygonEffect effect_;
    PolygonLimits limits_;
    std::vector<TplotPolygon> closed_;
    TplotPolygon open_;
    bool applied_ = false;
    std::map<std::size_t, std::int32_t> deletedBy_;  // record index -> polygon number
};

}  // namespace marvik::editing
