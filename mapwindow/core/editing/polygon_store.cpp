/*
 * Builds each polygon in place at the end of a flat array and finds its way back by walking the
 * stored vertex counts. The order is start, add_vertex, close, with room_for_vertex asked before
 * each vertex because add_vertex doesn't ask itself. Dropping or undoing recomputes the end from
 * the closed polygons alone.
 */
#include "mapwindow/core/editing/polygon_store.h"

#include <cstdlib>

namespace marvik::editing {

PolygonStore::Room PolygonStore::room_for_vertex(bool first) const
{
    // With element 1 at 1103, three vertices end exactly at 1110 and fit; from 1104 they do not.
    if (first) {
        // A new polygon needs room for three vertices, or it could never be closed.
        if (store[1] + 2 * 3 + 1 > polyStoreLast) return Room::NoPolygon;
        return Room::Enough;
    }
    if (vertexCount >= maxPolygonVertices) return Room::TooManyPoints;
    if (store[0] + 2 * (vertexCount + 1) + 1 > polyStoreLast) return Room::NoPoints;
    return Room::Enough;
}

void PolygonStore::start()
{
    at(0) = at(1);
    vertexCount = 0;
}

void PolygonStore::add_vertex(std::int32_t lat, std::int32_t lon)
{
    const std::int32_t i = at(1) + 2;
    at(i) = lat;
    at(i + 1) = lon;
    // While drawing, element 1 is the index of the last latitude, so close must add 1 to cover its
    // longitude: three vertices after 1 give 7, then 8.
    at(1) = i;
    ++vertexCount;
}

bool PolygonStore::close()
{
    if (vertexCount < 3) return false;
    at(at(0) + 1) = vertexCount;
    count += count < 0 ? -1 : 1;
    at(1) += 1;
    at(0) = at(1);
    vertexCount = 0;
    return true;
}

void PolygonStore::drop_open()
{
    const std::int32_t end = closed_end(std::abs(count));
    at(0) = end;
    at(1) = end;
    vertexCount = 0;
}

void PolygonStore::undo_last()
{
    // Steps toward zero, so -2 becomes -1 and delete mode holds until 0.
    if (count != 0) count += count < 0 ? 1 : -1;
    drop_open();
}

void PolygonStore::clear()
{
    store.assign(static_cast<std::size_t>(polyStoreLast) + 1, 0);
    store[1] = 1;
    count = 0;
    vertexCount = 0;
}

std::int32_t PolygonStore::closed_end(std::int32_t n) const
{
    std::int64_t i = 1;
    for (std::int32_t p = 0; p < n; ++p) {
        if (i + 1 >= static_cast<std::int64_t>(store.size())) throw MyException("Polygon store is damaged");
        const std::int32_t v = store[static_cast<std::size_t>(i + 1)];
        // The sum is 64-bit so that a huge damaged count cannot overflow and pass the check.
        if (v < 3 || i + 1 + 2 * std::int64_t(v) >= static_cast<std::int64_t>(store.size()))
            throw MyException("Polygon store is damaged");
        i += 1 + 2 * std::int64_t(v);
    }
    return static_cast<std::int32_t>(i);
}

std::vector<std::vector<TlatlonPoint>> PolygonStore::closed() const
{
    std::vector<std::vector<TlatlonPoint>> polys;
    const std::int32_t n = std::abs(count);
    closed_end(n);  // raises when the store does not hold them
    std::size_t i = 2;
    for (std::int32_t p = 0; p < n; ++p) {
        const auto v = static_cast<std::size_t>(store[i]);
        std::vector<TlatlonPoint> poly(v);
        for (std::size_t k = 0; k < v; ++k) poly[k] = {store[i + 1 + 2 * k], store[i + 2 + 2 * k]};
        polys.push_back(std::move(poly));
        i += 1 + 2 * v;
    }
    return polys;
}

}  // namespace marvik::editing
