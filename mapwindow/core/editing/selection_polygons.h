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
#include "mapwindow/core/view/map_tool.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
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

// The map's tool while the polygon entry takes clicks (armed, drawing or
// closing). The clicks reach the program's polygon steps, which ask the
// entry where it stands; a zoom box or Move Plot armed meanwhile leaves it
// beneath, and a program tool armed meanwhile gives it up.
class PolygonEntryTool final : public MapTool {
public:
    explicit PolygonEntryTool(PolygonEntry stage) : stage(stage) {}
    bool press(int, int, MouseButton) override { return false; }
    bool waits_under_view_click() const override { return true; }

    PolygonEntry stage;
};

// Where the polygon entry stands: noFile or idle held here, the stages that
// take clicks as a tool in the map's tool slot. A copy holds the stage as
// a value: it is put back into the slot of the entry it is assigned to,
// and a copied entry keeps a slot of its own.
class PolygonEntrySlot {
public:
    PolygonEntrySlot() = default;
    PolygonEntrySlot(const PolygonEntrySlot& other) { set(other.get()); }
    PolygonEntrySlot& operator=(const PolygonEntrySlot& other)
    {
        if (this != &other) set(other.get());
        return *this;
    }

    // The map's tool slot; until one is given (a run without a map window)
    // the entry keeps a slot of its own.
    void use_tools(MapToolSlot* tools) { tools_ = tools; }

    PolygonEntry get() const
    {
        if (const PolygonEntryTool* t = slot().find<PolygonEntryTool>()) return t->stage;
        return rest_;
    }
    void set(PolygonEntry e)
    {
        MapToolSlot& s = slot();
        if (e == PolygonEntry::noFile || e == PolygonEntry::idle) {
            s.drop_found<PolygonEntryTool>();
            rest_ = e;
            return;
        }
        // Given up by another tool, the entry is idle.
        rest_ = PolygonEntry::idle;
        if (PolygonEntryTool* t = s.find<PolygonEntryTool>()) t->stage = e;
        else
            s.arm_program_tool(std::make_shared<PolygonEntryTool>(e));
    }

private:
    MapToolSlot& slot() { return tools_ ? *tools_ : own_; }
    const MapToolSlot& slot() const { return tools_ ? *tools_ : own_; }

    MapToolSlot* tools_ = nullptr;
    MapToolSlot own_;
    PolygonEntry rest_ = PolygonEntry::idle;
};

class SelectionPolygons {
public:
    explicit SelectionPolygons(PolygonEffect effect = PolygonEffect::inMemory, PolygonLimits limits = anyPolygons)
        : effect_(effect), limits_(limits)
    {}

    // How the polygon entry takes clicks. Each program runs its own entry:
    // the polygons set it only when one is started (drawing); closing,
    // undoing, applying, clearing and forgetting leave it as the program
    // set it.
    PolygonEntry entry() const { return entry_.get(); }
    void set_entry(PolygonEntry e) { entry_.set(e); }
    // The map's tool slot the entry takes while it takes clicks.
    void use_tools(MapToolSlot* tools) { entry_.use_tools(tools); }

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
        set_entry(next);
    }
    // Polygon entry ended by another command (profiles, move-plot): a
    // polygon being drawn is dropped and entry goes idle; without a file
    // entry stays as it is.
    void leave_entry()
    {
        if (entry() == PolygonEntry::noFile) return;
        if (entry() == PolygonEntry::drawing) drop_open();
        set_entry(PolygonEntry::idle);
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

    PolygonEntrySlot entry_;
    PolygonEffect effect_;
    PolygonLimits limits_;
    std::vector<TplotPolygon> closed_;
    TplotPolygon open_;
    bool applied_ = false;
    std::map<std::size_t, std::int32_t> deletedBy_;  // record index -> polygon number
};

}  // namespace marvik::editing
