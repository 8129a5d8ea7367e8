// The selection polygons' store: every closed polygon and the one being drawn
// in one flat array of 1111 elements, with the rules for the room it has.
// Element 0 is the start of the polygon under construction, element 1 the
// last used element (1 when empty), then per polygon its vertex count n and
// n pairs latitude, longitude in micro-degrees (the first vertex is not
// repeated). The entry state machine, drawing and the file live in polygons.h.
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <vector>

namespace marvik::editing {

// The store's last index, and the most vertices one polygon may have: the
// save's inside test works on polygons of at most this many vertices.
inline constexpr std::int32_t polyStoreLast = 1110;
inline constexpr std::int32_t maxPolygonVertices = 111;

class PolygonStore {
public:
    PolygonStore() { clear(); }

    // The number of closed polygons; the same number negated while they
    // are in delete mode.
    std::int32_t count = 0;
    // Vertices of the polygon being drawn.
    std::int32_t vertexCount = 0;
    // The flat array described above.
    std::vector<std::int32_t> store;

    // Why a vertex cannot be taken.
    enum class Room {
        Enough,
        NoPolygon,      // a new polygon has no room for the three vertices it needs
        TooManyPoints,  // the polygon being drawn has maxPolygonVertices
        NoPoints        // the store has no room for one more vertex
    };
    // Room for the next vertex: the first of a new polygon (`first`) or one
    // more of the polygon being drawn.
    Room room_for_vertex(bool first) const;

    // Starts a new polygon after the closed ones.
    void start();
    // Appends a vertex to the polygon being drawn (room checked first).
    void add_vertex(std::int32_t lat, std::int32_t lon);
    // Closes the polygon being drawn when it has three or more vertices;
    // the count grows in magnitude, delete mode stays.
    bool close();
    // Drops the polygon being drawn, keeping the closed ones.
    void drop_open();
    // Drops the last closed polygon (delete mode stays while polygons remain).
    void undo_last();
    // No polygons at all.
    void clear();

    // The closed polygons in store order. Raises MyException when the store
    // does not hold |count| whole polygons of three or more vertices.
    std::vector<std::vector<TlatlonPoint>> closed() const;

private:
    // The index of the last element used by the first `n` closed polygons.
    std::int32_t closed_end(std::int32_t n) const;
    std::int32_t& at(std::int32_t i) { return store.at(static_cast<std::size_t>(i)); }
};

}  // namespace marvik::editing
