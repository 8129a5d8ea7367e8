/*
 * Turns shapefile vertices into whole micro-degrees and hands them to a CoastPainter, either as
 * coastlines walked vertex by vertex or as boundary polygons grouped for a list. For boundaries,
 * an import opens the file and builds the header line, then build_bounds_groups collects the
 * shapes visible in one view. The groups hold only record numbers and attribute texts, and the two
 * highlight painters read the shapes again from the file. The shapefile must therefore stay open
 * while groups are in use, and a new view needs new groups. Longitudes are brought into the view's
 * numbering before they are compared with its edges.
 */
#include "mapwindow/core/coast/shape_layers.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace marvik {

namespace {

// The longitude of a vertex as the map's degree transform puts it: into the
// view's 0..360 or -180..180 numbering.
std::int32_t view_lon(double deg, bool zero360)
{
    std::int32_t lon = shape_mdeg(deg);
    // In a 0..360 view -170 degrees becomes 190000000; in a -180..180 view 190 degrees becomes
    // -170000000, while exactly 180 stays positive. At most one turn is applied.
    if (zero360) {
        if (lon < 0) lon += deg360;
    } else if (lon > deg180) {
        lon -= deg360;
    }
    return lon;
}

std::string pad_to(std::string s, int width)
{
    // Text longer than the width passes uncut, so a long attribute value widens its list line.
    // bounds_header_line cuts names itself before it calls this.
    if (width > 0 && static_cast<int>(s.size()) < width) s.append(static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

}  // namespace

bool open_shapefile(Shapefile& out, bool addZField, const std::string& path)
{
    try {
        return out.open(path, addZField);
    } catch (const std::exception& e) {
        beep();
        error_box("Shape File Open/Access Error: " + path + "\n" + message_of(e));
        return false;
    }
}

void NullShapeNote::found()
{
    if (shown_) return;
    shown_ = true;
    plain_box(text_);
}

// ---------------------------------------------------------------- coastline shapefiles

void draw_shape_coast(const Shapefile& file, Colour color, const Tlimits& view, CoastPainter& painter)
{
    painter.set_pen(CoastPen{color, 1, false});
    // Lies far outside the longitudes in use, so the first vertex of a shape cannot match the 0,
    // 180 or 360 seam tests through a previous longitude that does not exist yet.
    constexpr std::int32_t noLon = 1000000000;
    constexpr std::int32_t southPole = -90000000;
    NullShapeNote nulls("DEBUG Null shape found in Coast shapefile!");
    for (int i = 0; i < file.shapeCount; ++i) {
        const Shape obj = read_shape(file, i);
        if (obj.is_null()) {
            nulls.found();
            continue;
        }
        // Unlike a null shape, which is skipped, a shape of another type ends the whole drawing;
        // what was drawn before it stays.
        if (!is_line_or_polygon_type(obj.format())) {
            plain_box("DEBUG Error: non-PolyLine/Polygon shape found in Coastline shapefile!");
            return;
        }
        Tlimits box = shape_box(obj);
        normalize_box_lon(box);
        // Shapes whose box misses the view are dropped here, before their vertices are walked.
        if (!boxes_overlap_simple(box, view)) continue;

        std::int32_t prevLat = 0, prevLon = noLon;
        bool havePrev = false;
        PenState state = PenState::start;
        for (const auto& [first, end] : shape_parts(obj)) {
            for (int v = first; v < end; ++v) {
                std::int32_t lon = shape_mdeg(obj.x[v]);
                if (lon > deg180) lon -= deg360;
                if (view.zero360) {
                    // A line running east to the 0 meridian ends at 360 instead of jumping back:
                    // after 359500000 a vertex at 0 becomes 360000000. Further vertices at 0 stay
                    // at 360, because the previous longitude is then still above 180 degrees.
                    if (lon < 0) lon += deg360;
                    else if (lon == 0 && havePrev && prevLon > deg180)
                        lon = deg360;
                }
                const std::int32_t lat = shape_mdeg(obj.y[v]);
                const bool inView = point_in_box_raw(lat, lon, view);
                // Both ends on the same meridian mean the edge runs along the seam, whichever of
                // its two numbers each end carries. An edge that merely touches the seam with one
                // end is still drawn.
                const bool onSeam0 = (lon == 0 || lon == deg360) && (prevLon == 0 || prevLon == deg360);
                const bool onSeam180 = (lon == -deg180 || lon == deg180) && (prevLon == -deg180 || prevLon == deg180);
                // The pen moves here without a line, and the start state lets the next vertex draw
                // from this point, inside the view or not.
                if (lat == southPole || onSeam0 || onSeam180) {
                    painter.move_to(lat, lon);
                    state = PenState::start;
                } else if (v == first) {
                    if (inView) {
                        painter.move_to(lat, lon);
                        state = PenState::start;
                    } else {
                        state = PenState::outside;
                    }
                } else if (!inView) {
                    // Only the first vertex beyond the view gets a line, so the coast reaches the
                    // map's edge. For inside, outside, outside, inside the walk draws to the
                    // second vertex, skips the third, then moves back to the third and draws to
                    // the fourth.
                    if (state == PenState::outside || state == PenState::drawnOut) {
                        state = PenState::outside;
                    } else {
                        painter.line_to(lat, lon);
                        state = PenState::drawnOut;
                    }
                } else {
                    // The limit is ten micro-degrees short of half a turn. From 179900000 to
                    // -179900000 the difference is 359800000, so the pen only moves.
                    if (std::abs(static_cast<std::int64_t>(lon) - prevLon) > 179999990) {
                        // Across the map: start afresh instead of drawing a
                        // line over the whole picture.
                        painter.move_to(lat, lon);
                    } else {
                        // In the outside state the pen was not taken to the previous vertex, so it
                        // must go there first. In the drawnOut state it already stands there.
                        if (state == PenState::outside) painter.move_to(prevLat, prevLon);
                        painter.line_to(lat, lon);
                    }
                    state = PenState::inside;
                }
                prevLat = lat;
                prevLon = lon;
                havePrev = true;
            }
        }
    }
}

// ---------------------------------------------------------------- imported boundaries

std::string bounds_header_line(const Shapefile& file)
{
    std::string line;
    for (const ShapeField& f : file.fields) {
        std::string name = f.name;
        // Cutting before padding makes each column exactly its width plus one space. A negative
        // width leaves the name as it is.
        if (f.width >= 0 && static_cast<int>(name.size()) > f.width) name.resize(static_cast<std::size_t>(f.width));
        line += pad_to(name, f.width) + " ";
    }
    return line;
}

bool import_bounds_file(BoundsLayer& layer, const std::string& path)
{
    // The earlier layer goes first, so a failed import leaves no active layer instead of the old
    // one, while layer.file already names the new path.
    close_bounds(layer);
    layer.file = path;
    if (!open_shapefile(layer.shp, false, path)) return false;
    if (!is_polygon_type(layer.shp.shapeType)) {
        plain_box("Stop! Import Boundaries shapefile must be of type Polygon or PolygonZ or PolygonM");
        layer.shp.close();
        layer.shp.shapeType = dfNONE;
        return false;
    }
    layer.imported = true;
    layer.header = bounds_header_line(layer.shp);
    return true;
}

void close_bounds(BoundsLayer& layer)
{
    // The groups hold record numbers of this file, so they must go when it closes. The file name
    // and the header line keep their text.
    layer.shp.close();
    layer.imported = false;
    layer.groups.clear();
    layer.lines.clear();
    layer.visibleShapes = 0;
}

namespace {

// Does the polygon show in the view? A vertex in the view, or an outline
// crossing one of the view's edges, makes it visible; a ring around the whole
// view counts when it winds clockwise (an outer ring), not when it is a hole.
bool polygon_visible(const Shape& obj, int shapeNumber, const Tlimits& view)
{
    // A test the geometry cannot work out is told (beep and box) and drawing
    // goes on with it answered false.
    auto told_false = [](auto&& test) {
        try {
            return test();
        } catch (const MyException& e) {
            beep();
            error_box(e.what());
            return false;
        }
    };
    bool visible = false;
    std::vector<TlatlonPoint> part;
    for (const auto& [first, end] : shape_parts(obj)) {
        part.clear();
        for (int v = first; v < end; ++v) {
            const TlatlonPoint p{shape_mdeg(obj.y[v]), view_lon(obj.x[v], view.zero360)};
            // One vertex in the view settles the whole shape, so the remaining parts are not
            // looked at.
            if (point_in_box_raw(p.lat, p.lon, view)) return true;
            part.push_back(p);
        }
        const auto n = static_cast<std::int32_t>(part.size());
        const std::int32_t T = view.top, B = view.bottom, L = view.left, R = view.right;
        auto crosses = [&](std::int32_t lat1, std::int32_t lon1, std::int32_t lat2, std::int32_t lon2) {
            return told_false([&] { return segment_intersects_track(lat1, lon1, lat2, lon2, part, n, view.zero360); });
        };
        // An outline can cut through the view without having a vertex in it, so each of the four
        // view edges is tested against the part.
        if (crosses(T, L, T, R) || crosses(T, R, B, R) || crosses(B, R, B, L) || crosses(B, L, T, L)) return true;
        // With no vertex inside and no edge crossed, the view lies wholly inside or wholly outside
        // this ring, so its top left corner can speak for all of it.
        if (point_in_polygon(T, L, part, n, view.zero360)) {
            if (told_false([&] { return poly_is_clockwise(n, part, "Shape:" + format_int(shapeNumber)); })) {
                // Not returned at once, because a later part may be a hole around the same view,
                // and that makes the answer false.
                visible = true;
            } else {
                return false;
            }
        }
    }
    return visible;
}

std::string attribute_text(const Shapefile& file, int shape, int entry)
{
    const ShapeField& f = file.fields[static_cast<std::size_t>(entry)];
    const int column = file.dbf_column(entry);
    if (!file.has_table() || column < 0) return std::string();
    switch (f.type) {
    // A value the table does not hold stays empty in the list.
    case shapeio::FieldType::Text: return read_text_attribute(file, shape, column);
    case shapeio::FieldType::Integer: {
        const std::optional<std::int32_t> n = read_integer_attribute(file, shape, column);
        return n ? format_int(*n) : std::string();
    }
    case shapeio::FieldType::Number: {
        const std::optional<double> d = read_double_attribute(file, shape, column);
        return d ? format_general(*d, 15) : std::string();
    }
    default: return std::string();
    }
}

// Every part of a polygon as points in the view's numbering.
std::vector<std::vector<TlatlonPoint>> polygon_parts(const Shape& obj, bool zero360)
{
    std::vector<std::vector<TlatlonPoint>> parts;
    for (const auto& [first, end] : shape_parts(obj)) {
        auto& part = parts.emplace_back();
        for (int v = first; v < end; ++v) part.push_back({shape_mdeg(obj.y[v]), view_lon(obj.x[v], zero360)});
    }
    return parts;
}

}  // namespace

bool build_bounds_groups(BoundsLayer& layer, const Tlimits& view)
{
    // Emptied before the checks, so each early return leaves no groups of an earlier view behind.
    // A file that is not open returns false without a message.
    layer.groups.clear();
    layer.lines.clear();
    layer.visibleShapes = 0;
    const Shapefile& file = layer.shp;
    if (!file.is_open()) return false;
    if (!boxes_overlap_simple(file.bounds, view)) {
        plain_box("Note: Import-Boundaries shapefile-limits Not within map-limits");
        return false;
    }
    const int nfields = static_cast<int>(file.fields.size());
    NullShapeNote nulls("DEBUG Null shape found in Import Boundaries shapefile!");
    for (int i = 0; i < file.shapeCount; ++i) {
        const Shape obj = read_shape(file, i);
        if (obj.is_null()) {
            nulls.found();
            continue;
        }
        if (!is_polygon_type(obj.format())) {
            plain_box("Error: non-Polygon shape found in Import Boundaries shapefile!");
            continue;
        }
        Tlimits box = shape_box(obj);
        // Makes the edges run west to east in one numbering. A box from 170 to -170 degrees
        // becomes 170 to 190 with zero360 set, one from 190 to 200 becomes -170 to -160, and one
        // from 170 to 190 only gets the flag.
        if (box.right < box.left) {
            box.right += deg360;
            box.zero360 = true;
        } else if (box.left > deg180) {
            box.left -= deg360;
            box.right -= deg360;
        } else if (box.right > deg180) {
            box.zero360 = true;
        }
        if (!boxes_overlap_simple(box, view)) continue;
        if (!polygon_visible(obj, i, view)) continue;

        ++layer.visibleShapes;
        std::vector<std::string> values;
        for (int f = 0; f < nfields; ++f) values.push_back(attribute_text(file, i, f));
        // Only the last group is compared, so equal values are joined only when no visible shape
        // with other values lies between: values A, A, B, A give three groups.
        if (layer.groups.empty() || layer.groups.back().polyFieldValues != values) {
            TpolyShape group;
            group.polyFieldValues = values;
            layer.groups.push_back(group);
            std::string line;
            for (int f = 0; f < nfields; ++f)
                line += pad_to(values[static_cast<std::size_t>(f)], file.fields[static_cast<std::size_t>(f)].width) +
                        " ";
            // Pushed together with its group, so the index of a list line is also the group number
            // that hilite_imported_polyshape takes.
            layer.lines.push_back(line);
        }
        TpolyShape& g = layer.groups.back();
        ++g.polyNumShps;
        g.polyShpIds.push_back(i);
        g.polyNumPolys += obj.parts();
    }
    return true;
}

void draw_hilited_bounds(const BoundsLayer& layer, Colour color, const Tlimits& view, CoastPainter& painter)
{
    painter.set_pen(CoastPen{color, 3, false});
    for (const TpolyShape& g : layer.groups)
        for (const std::int32_t id : g.polyShpIds) {
            const Shape obj = read_shape(layer.shp, id);
            for (const auto& part : polygon_parts(obj, view.zero360)) painter.polyline(part);
        }
}

void hilite_imported_polyshape(const BoundsLayer& layer, int group, const Tlimits& view, CoastPainter& painter)
{
    // A number outside the groups, such as -1, draws nothing, so a caller without a selection
    // needs no check of its own.
    if (group < 0 || group >= static_cast<int>(layer.groups.size())) return;
    // A second call takes the hatching away only if it covers the same pixels, so the groups and
    // the view must not change between the two calls.
    painter.set_pen(CoastPen{0, 1, true});
    for (const std::int32_t id : layer.groups[static_cast<std::size_t>(group)].polyShpIds) {
        const Shape obj = read_shape(layer.shp, id);
        for (const auto& part : polygon_parts(obj, view.zero360)) painter.hatch_polygon(part);
    }
}

}  // namespace marvik
