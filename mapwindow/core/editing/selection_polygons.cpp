/*
 * Collects vertices into an open polygon, moves it to the closed list, and deletes or brings back
 * the records inside. The map from record index to polygon number ties these steps together:
 * deleting fills it, and undoing or taking back reads it to find which records to restore. Without
 * a store, or with the effect at the save, only the polygons and the applied flag change.
 */
#include "mapwindow/core/editing/selection_polygons.h"

#include "foundation/geometry.h"

namespace marvik::editing {

bool SelectionPolygons::contains(const TplotPolygon& p, TlatlonPoint at)
{
    return point_in_polygon(at.lat, at.lon, p.polyLatLonPointRay, p.polyNumRecs, p.polyZero360);
}

void SelectionPolygons::start(TlatlonPoint first)
{
    open_ = TplotPolygon{};
    open_.polyNum = static_cast<std::int32_t>(closed_.size()) + 1;
    open_.polyLatLonPointRay.push_back(first);
    open_.polyNumRecs = 1;
    set_entry(PolygonEntry::drawing);
}

void SelectionPolygons::add_vertex(TlatlonPoint p)
{
    open_.polyLatLonPointRay.push_back(p);
    // The inside test is given this count beside the vertices, so both must grow together.
    open_.polyNumRecs = static_cast<std::int32_t>(open_.polyLatLonPointRay.size());
}

void SelectionPolygons::delete_inside(RecordStore& store, std::size_t i, std::int32_t polygon)
{
    // A record already deleted gives false and is not noted, so taking the polygon back leaves it
    // deleted.
    if (store.remove(i)) deletedBy_[i] = polygon;
}

void SelectionPolygons::restore_deleted(RecordStore& store, std::int32_t polygon)
{
    std::vector<std::size_t> records;
    // Indices are gathered first because erasing from the map while looping over it would
    // invalidate the iterator.
    for (const auto& [i, k] : deletedBy_)
        if (polygon == 0 || k == polygon) records.push_back(i);
    for (std::size_t i : records) {
        deletedBy_.erase(i);
        store.restore(i);
    }
}

SelectionPolygons::Room SelectionPolygons::room_for_vertex(bool first) const
{
    const std::int64_t end = closed_end();
    if (first) {
        // A new polygon needs room for three vertices, or it could never be closed.
        if (limits_.storeLast && end + 2 * 3 + 1 > limits_.storeLast) return Room::NoPolygon;
        return Room::Enough;
    }
    const auto vertices = static_cast<std::int64_t>(open_vertices());
    if (limits_.maxVertices && vertices >= limits_.maxVertices) return Room::TooManyPoints;
    if (limits_.storeLast && end + 2 * (vertices + 1) + 1 > limits_.storeLast) return Room::NoPoints;
    return Room::Enough;
}

std::int64_t SelectionPolygons::closed_end() const
{
    std::int64_t end = 1;
    // One element for the count and two per vertex: a single triangle gives 1 + 1 + 6 = 8.
    for (const TplotPolygon& p : closed_) end += 1 + 2 * static_cast<std::int64_t>(p.polyLatLonPointRay.size());
    return end;
}

void SelectionPolygons::close_open(bool zero360View, RecordStore* store)
{
    open_.polyZero360 = zero360View;
    // Numbered again, since closed polygons may have been undone after this one was started.
    open_.polyNum = static_cast<std::int32_t>(closed_.size()) + 1;
    closed_.push_back(std::move(open_));
    open_ = TplotPolygon{};
    const TplotPolygon& p = closed_.back();
    if (applied_ && in_memory(store))
        for (std::size_t i = 0; i < store->size(); ++i)
            if (contains(p, store->position(i))) delete_inside(*store, i, p.polyNum);
}

void SelectionPolygons::undo_last(RecordStore* store)
{
    if (closed_.empty()) return;
    // A record inside an earlier polygon as well was deleted by that one and
    // stays deleted.
    if (applied_ && in_memory(store)) restore_deleted(*store, closed_.back().polyNum);
    closed_.pop_back();
    // With none left, the next polygon closed is pending until applied.
    if (closed_.empty()) applied_ = false;
}

void SelectionPolygons::clear(RecordStore& store)
{
    if (applied_) apply(store, false);
    forget();
}

void SelectionPolygons::apply_to(RecordStore* store, bool remove)
{
    if (in_memory(store) && remove) {
        for (std::size_t i = 0; i < store->size(); ++i) {
            const TlatlonPoint at = store->position(i);
            // The first polygon containing the record owns it: one inside polygons 1 and 3 is
            // noted under 1, so undoing 3 does not bring it back.
            for (const TplotPolygon& p : closed_)
                if (contains(p, at)) {
                    delete_inside(*store, i, p.polyNum);
                    break;
                }
        }
    } else if (in_memory(store)) {
        restore_deleted(*store, 0);
    }
    applied_ = remove && !closed_.empty();
}

void SelectionPolygons::forget()
{
    closed_.clear();
    open_ = TplotPolygon{};
    applied_ = false;
    deletedBy_.clear();
}

}  // namespace marvik::editing
