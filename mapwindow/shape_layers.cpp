/*
 * Reads shapefiles through shapelib and turns their lines and polygons into pen work in
 * micro-degrees. open_shapefile fills a Shapefile with handles, fields and bounds;
 * draw_shape_coast walks such a file vertex by vertex. import_bounds_file keeps one open in a
 * BoundsLayer, and build_bounds_groups must then pick the polygons of a view before the two
 * highlighting routines have anything to draw. Shapes and coordinates pass through read_shape and
 * shape_mdeg, whose exceptions leave the drawing and grouping routines, while open_shapefile turns
 * its own into a message box and false.
 */
#include "mapwindow/shape_layers.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace marvik {

ShapeObject read_shape(const Shapefile& file, int i)
{
    // The unique_ptr owns the record, so it is freed even when a bad coordinate throws halfway
    // through a caller's loop.
    ShapeObject obj(SHPReadObject(file.shp, i));
    if (!obj) throw MyException("Unable to read shape " + format_int(i) + " of the shapefile");
    return obj;
}

std::int32_t shape_mdeg(double deg)
{
    std::int32_t v = 0;
    // 32 bits hold about 2147 degrees either way: 2147.5 would need 2147500000 and throws.
    if (!round_half_even(deg * 1000000.0, v)) throw MyException("Shapefile coordinate out of range");
    return v;
}

Tlimits shape_box(const SHPObject& obj)
{
    Tlimits box;
    box.style = lsORIGINAL;
    box.top = shape_mdeg(obj.dfYMax);
    box.bottom = shape_mdeg(obj.dfYMin);
    box.left = shape_mdeg(obj.dfXMin);
    box.right = shape_mdeg(obj.dfXMax);
    return box;
}

namespace {

// The longitude of a vertex as the map's degree transform puts it: into the
// view's 0..360 or -180..180 numbering.
std::int32_t view_lon(double deg, bool zero360)
{
    std::int32_t lon = shape_mdeg(deg);
    // At most one turn is applied: -75 becomes 285 in a 0..360 view, and 200 becomes -160 in the
    // other. Exactly 180 stays as it is.
    if (zero360) {
        if (lon < 0) lon += deg360;
    } else if (lon > deg180) {
        lon -= deg360;
    }
    return lon;
}

// The vertices of each part of a shape, as [first, end) index pairs. Part
// starts out of order or out of range are clamped, so a damaged shape never
// sends the walk outside its vertex arrays.
std::vector<std::pair<int, int>> shape_parts(const SHPObject& obj)
{
    std::vector<std::pair<int, int>> parts;
    const int n = std::max(obj.nVertices, 0);
    if (n == 0) return parts;
    std::vector<int> starts;
    for (int p = 0; p < obj.nParts; ++p) starts.push_back(std::clamp(obj.panPartStart[p], 0, n));
    // The walk has to begin at vertex 0. Without a part table all vertices form one part, and
    // vertices before the first stated start become a part of their own.
    if (starts.empty() || starts.front() != 0) starts.insert(starts.begin(), 0);
    for (std::size_t p = 0; p < starts.size(); ++p) {
        const int first = starts[p];
        // With 10 vertices and starts 0, 6, 4 the pairs are [0,6), an empty [6,6) that is dropped,
        // and [4,10). Parts may overlap in a damaged file, but they stay inside the arrays and are
        // never empty.
        const int end = p + 1 < starts.size() ? std::max(starts[p + 1], first) : n;
        if (end > first) parts.emplace_back(first, end);
    }
    return parts;
}

std::string pad_to(std::string s, int width)
{
    // Only pads: text longer than the width is returned whole, so a long value pushes its list
    // line out of column.
    if (width > 0 && static_cast<int>(s.size()) < width) s.append(static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

}  // namespace

// ---------------------------------------------------------------- opening

Shapefile& Shapefile::operator=(Shapefile&& other) noexcept
{
    if (this != &other) {
        // Releases what this object held. The move constructor also comes through here, where the
        // default null handles make it a no-op.
        close();
        shp = other.shp;
        dbf = other.dbf;
        fields = std::move(other.fields);
        zField = other.zField;
        shapeCount = other.shapeCount;
        shpType = other.shpType;
        shapeType = other.shapeType;
        bounds = other.bounds;
        noShapes = other.noShapes;
        // Both handles must leave the source, or its destructor would close them a second time.
        other.shp = nullptr;
        other.dbf = nullptr;
    }
    return *this;
}

void Shapefile::close()
{
    if (shp) SHPClose(shp);
    // Nulled so that close() can be repeated; error paths, reopening and the destructor all call
    // it. Counts, type and bounds keep their old values, so is_open() is the test for a usable
    // file.
    shp = nullptr;
    fields.clear();
    // Goes together with the field list, because dbf_column() shifts its result by this flag.
    zField = false;
    if (dbf) DBFClose(dbf);
    dbf = nullptr;
}

TdataFormat shape_type_format(int shpType)
{
    // The numbers are shapelib's SHPT_ codes. An unknown one gives dfNONE, which neither type test
    // below accepts.
    switch (shpType) {
    case 0: return dfSHPT_NULL;
    case 1: return dfSHPT_POINT;
    case 3: return dfSHPT_ARC;
    case 5: return dfSHPT_POLYGON;
    case 8: return dfSHPT_MULTIPOINT;
    case 11: return dfSHPT_POINTZ;
    case 13: return dfSHPT_ARCZ;
    case 15: return dfSHPT_POLYGONZ;
    case 18: return dfSHPT_MULTIPOINTZ;
    case 21: return dfSHPT_POINTM;
    case 23: return dfSHPT_ARCM;
    case 25: return dfSHPT_POLYGONM;
    case 28: return dfSHPT_MULTIPOINTM;
    case 31: return dfSHPT_MULTIPATCH;
    default: return dfNONE;
    }
}

bool is_line_or_polygon_type(TdataFormat t)
{
    return t == dfSHPT_ARC || t == dfSHPT_ARCZ || t == dfSHPT_ARCM || is_polygon_type(t);
}

// Multipatch does not count as a polygon, so import_bounds_file refuses such a file.
bool is_polygon_type(TdataFormat t)
{
    return t == dfSHPT_POLYGON || t == dfSHPT_POLYGONZ || t == dfSHPT_POLYGONM;
}

bool open_shapefile(Shapefile& out, bool addZField, const std::string& path)
{
    out.close();
    // Cleared before anything can fail, so after a false result the flag separates an empty file
    // from one that could not be opened.
    out.noShapes = false;
    try {
        out.shp = SHPOpen(path.c_str(), "rb");
        if (!out.shp) throw MyException("Unable to Open shape file: " + path);
        int count = 0, type = 0;
        double minBound[4] = {0, 0, 0, 0}, maxBound[4] = {0, 0, 0, 0};
        SHPGetInfo(out.shp, &count, &type, minBound, maxBound);
        out.shapeCount = count;
        out.shpType = type;
        if (count <= 0) {
            // Nothing to draw: closed again at once, so no redraw leaves a
            // handle behind.
            out.close();
            out.noShapes = true;
            return false;
        }
        out.shapeType = shape_type_format(type);
        // shapelib replaces the extension with .dbf itself. A null handle is no error here: the
        // shapes stay usable and the field list just lacks the table's columns.
        out.dbf = DBFOpen(path.c_str(), "rb");
        const TdataFormat t = out.shapeType;
        if (addZField &&
            (t == dfSHPT_POINTZ || t == dfSHPT_ARCZ || t == dfSHPT_POLYGONZ || t == dfSHPT_MULTIPOINTZ)) {
            // Must be pushed before the table's own fields, since dbf_column() subtracts one from
            // every entry once zField is set.
            out.fields.push_back(ShapeField{shapeZFieldName, FTDouble, 10, 2});
            out.zField = true;
        }
        if (out.dbf) {
            const int n = DBFGetFieldCount(out.dbf);
            for (int i = 0; i < n; ++i) {
                char name[XBASE_FLDNAME_LEN_READ + 1] = {};
                int width = 0, decimals = 0;
                const DBFFieldType ft = DBFGetFieldInfo(out.dbf, i, name, &width, &decimals);
                // Doubles get a usable display format: a column stated as width 30 with 0 decimals
                // is listed as width 24 with 6. Other types keep the file's figures.
                if (ft == FTDouble) {
                    if (decimals < 1) decimals = 6;
                    if (decimals > 15) decimals = 15;
                    if (width < 1) width = 12;
                    if (width > 24) width = 24;
                }
                out.fields.push_back(ShapeField{name, static_cast<int>(ft), width, decimals});
            }
        }
        Tlimits b;
        b.style = lsORIGINAL;
        // In shapelib's bound arrays index 0 is x, the longitude, and index 1 is y, the latitude.
        b.top = shape_mdeg(maxBound[1]);
        b.bottom = shape_mdeg(minBound[1]);
        b.left = shape_mdeg(minBound[0]);
        b.right = shape_mdeg(maxBound[0]);
        normalize_box_lon(b);
        out.bounds = b;
        return true;
    } catch (const std::exception& e) {
        // Also reached when a bound does not fit shape_mdeg, at which point both handles may
        // already be open.
        out.close();
        beep();
        error_box("Shape File Open/Access Error: " + path + "\n" + message_of(e));
        return false;
    }
}

std::uint8_t coast_shape_kind(const std::string& path)
{
    // The test uses the name without folder and extension and is case-sensitive. GSHHS_f_L1.shp
    // gives 7 and WDBII_river_f_L01.shp gives 8, while a river file without "_L" falls back to 10.
    const std::string name = std::filesystem::path(path).stem().string();
    const bool hasLevel = name.find("_L") != std::string::npos;
    if (name.rfind("GSHHS_", 0) == 0 && hasLevel) return 7;
    if (name.rfind("WDBII_border_", 0) == 0 && hasLevel) return 9;
    if (name.rfind("WDBII_river_", 0) == 0) return hasLevel ? 8 : 10;
    return 10;
}

// ---------------------------------------------------------------- coastline shapefiles

void draw_shape_coast(const Shapefile& file, Colour color, const Tlimits& view, CoastPainter& painter)
{
    painter.set_pen(CoastPen{color, 1, false});
    // Equals no seam longitude, so the first vertex of a shape can never look like the end of a
    // seam line.
    constexpr std::int32_t noLon = 1000000000;
    constexpr std::int32_t southPole = -90000000;
    for (int i = 0; i < file.shapeCount; ++i) {
        const ShapeObject obj = read_shape(file, i);
        if (obj->nSHPType == SHPT_NULL) {
            plain_box("DEBUG Null shape found in Coast shapefile!");
            continue;
        }
        if (!is_line_or_polygon_type(shape_type_format(obj->nSHPType))) {
            plain_box("DEBUG Error: non-PolyLine/Polygon shape found in Coastline shapefile!");
            // Unlike a null shape, which is skipped, a shape of the wrong type ends the drawing of
            // the whole file.
            return;
        }
        Tlimits box = shape_box(*obj);
        // Brings the box into normal numbering before it is compared with the view, which spares
        // walking the vertices of shapes elsewhere.
        normalize_box_lon(box);
        if (!boxes_overlap_simple(box, view)) continue;

        // Carried from part to part within a shape. No line joins two parts all the same, because
        // the first vertex of a part only moves the pen or marks it as outside.
        std::int32_t prevLat = 0, prevLon = noLon;
        bool havePrev = false;
        PenState state = PenState::start;
        for (const auto& [first, end] : shape_parts(*obj)) {
            for (int v = first; v < end; ++v) {
                std::int32_t lon = shape_mdeg(obj->padfX[v]);
                if (lon > deg180) lon -= deg360;
                if (view.zero360) {
                    // A vertex at 0 reached from, say, 359.5 is taken as 360, so the outline runs
                    // on to the right edge instead of jumping back across the map.
                    if (lon < 0)
                        lon += deg360;
                    else if (lon == 0 && havePrev && prevLon > deg180)
                        lon = deg360;
                }
                const std::int32_t lat = shape_mdeg(obj->padfY[v]);
                const bool inView = point_in_box_raw(lat, lon, view);
                // A seam line needs both ends on the seam; an outline that only touches or crosses
                // it with one vertex is still drawn.
                const bool onSeam0 = (lon == 0 || lon == deg360) && (prevLon == 0 || prevLon == deg360);
                const bool onSeam180 = (lon == -deg180 || lon == deg180) && (prevLon == -deg180 || prevLon == deg180);
                if (lat == southPole || onSeam0 || onSeam180) {
                    // The pen follows without drawing, so the next segment starts from this
                    // vertex.
                    painter.move_to(lat, lon);
                    state = PenState::start;
                } else if (v == first) {
                    // Outside the view the pen is left where it is; the outside state makes a
                    // later vertex fetch it.
                    if (inView) {
                        painter.move_to(lat, lon);
                        state = PenState::start;
                    } else {
                        state = PenState::outside;
                    }
                } else if (!inView) {
                    if (state == PenState::outside || state == PenState::drawnOut) {
                        state = PenState::outside;
                    } else {
                        // The first vertex beyond the view still gets its line, so the outline
                        // reaches the edge. Further outside vertices draw nothing.
                        painter.line_to(lat, lon);
                        state = PenState::drawnOut;
                    }
                } else {
                    if (std::abs(static_cast<std::int64_t>(lon) - prevLon) > 179999990) {
                        // Across the map: start afresh instead of drawing a
                        // line over the whole picture.
                        painter.move_to(lat, lon);
                    } else {
                        // After skipped vertices the pen is behind and must first go to the
                        // previous one; in drawnOut it is already there. Vertices in, out, out, in
                        // therefore give a move, a line, nothing, then a move to the third and a
                        // line to the fourth.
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
        // Cut as well as padded: "COUNTRY" at width 4 becomes "COUN". List rows pad to the same
        // widths, which lines the columns up.
        if (f.width >= 0 && static_cast<int>(name.size()) > f.width) name.resize(static_cast<std::size_t>(f.width));
        line += pad_to(name, f.width) + " ";
    }
    return line;
}

bool import_bounds_file(BoundsLayer& layer, const std::string& path)
{
    close_bounds(layer);
    // Kept even when opening fails, so the layer then names the file that was tried.
    layer.file = path;
    if (!open_shapefile(layer.shp, false, path)) return false;
    if (!is_polygon_type(layer.shp.shapeType)) {
        plain_box("Stop! Import Boundaries shapefile must be of type Polygon or PolygonZ or PolygonM");
        layer.shp.close();
        // close() leaves the type standing, so it is reset here by hand.
        layer.shp.shapeType = dfNONE;
        return false;
    }
    layer.imported = true;
    layer.header = bounds_header_line(layer.shp);
    return true;
}

void close_bounds(BoundsLayer& layer)
{
    // The layer's file name and header line are not cleared; imported is what tells whether they
    // are current.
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
bool polygon_visible(const SHPObject& obj, int shapeNumber, const Tlimits& view)
{
    // A test the geometry cannot work out is told (beep and box) and drawing
    // goes on with it answered false.
    auto told_false = [](auto&& test) {
        // Only the geometry tests run under this guard. A coordinate that shape_mdeg refuses in
        // the loop below still throws out to the caller.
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
            const TlatlonPoint p{shape_mdeg(obj.padfY[v]), view_lon(obj.padfX[v], view.zero360)};
            // One vertex in the view settles it for the whole shape, and later parts are not
            // looked at.
            if (point_in_box_raw(p.lat, p.lon, view)) return true;
            part.push_back(p);
        }
        const auto n = static_cast<std::int32_t>(part.size());
        const std::int32_t T = view.top, B = view.bottom, L = view.left, R = view.right;
        auto crosses = [&](std::int32_t lat1, std::int32_t lon1, std::int32_t lat2, std::int32_t lon2) {
            return told_false([&] { return segment_intersects_track(lat1, lon1, lat2, lon2, part, n, view.zero360); });
        };
        if (crosses(T, L, T, R) || crosses(T, R, B, R) || crosses(B, R, B, L) || crosses(B, L, T, L)) return true;
        // With no vertex inside and no view edge crossed, the view lies wholly inside or wholly
        // outside this ring, so testing its top-left corner is enough.
        if (point_in_polygon(T, L, part, n, view.zero360)) {
            if (told_false([&] { return poly_is_clockwise(n, part, "Shape:" + format_int(shapeNumber)); })) {
                // Not returned yet, because a later part may be a hole that also surrounds the
                // view.
                visible = true;
            } else {
                // The view lies in a hole, so nothing of the shape shows, whatever an outer ring
                // said before.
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
    // The Z pseudo-field has column -1 and gets an empty text here, as does each field when there
    // is no table.
    if (!file.dbf || column < 0) return std::string();
    switch (f.type) {
    case FTString: {
        // shapelib reuses this buffer on its next read, so the text is copied at once.
        const char* s = DBFReadStringAttribute(file.dbf, shape, column);
        return s ? std::string(s) : std::string();
    }
    case FTInteger: return format_int(DBFReadIntegerAttribute(file.dbf, shape, column));
    case FTDouble: return format_general(DBFReadDoubleAttribute(file.dbf, shape, column), 15);
    default: return std::string();
    }
}

// Every part of a polygon as points in the view's numbering.
std::vector<std::vector<TlatlonPoint>> polygon_parts(const SHPObject& obj, bool zero360)
{
    std::vector<std::vector<TlatlonPoint>> parts;
    for (const auto& [first, end] : shape_parts(obj)) {
        auto& part = parts.emplace_back();
        for (int v = first; v < end; ++v) part.push_back({shape_mdeg(obj.padfY[v]), view_lon(obj.padfX[v], zero360)});
    }
    return parts;
}

}  // namespace

bool build_bounds_groups(BoundsLayer& layer, const Tlimits& view)
{
    // Emptied before any check, so a false result never leaves the groups of an earlier view
    // behind.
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
    for (int i = 0; i < file.shapeCount; ++i) {
        const ShapeObject obj = read_shape(file, i);
        if (obj->nSHPType == SHPT_NULL) {
            plain_box("DEBUG Null shape found in Import Boundaries shapefile!");
            continue;
        }
        if (!is_polygon_type(shape_type_format(obj->nSHPType))) {
            plain_box("Error: non-Polygon shape found in Import Boundaries shapefile!");
            continue;
        }
        Tlimits box = shape_box(*obj);
        // Makes left to right run upwards: 170 to -170 becomes 170 to 190 and is marked zero360,
        // and 200 to 210 becomes -160 to -150. A box of 170 to 190 keeps its numbers and is only
        // marked.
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
        // The box test is cheap and rough; this exact one runs only on shapes that pass it.
        if (!polygon_visible(*obj, i, view)) continue;

        ++layer.visibleShapes;
        std::vector<std::string> values;
        for (int f = 0; f < nfields; ++f) values.push_back(attribute_text(file, i, f));
        // Compared with the last group only, so polygons join when they follow one another among
        // the visible ones: values A, A, B, A make three groups. Groups and lines grow together,
        // so a line's index is also its group's index.
        if (layer.groups.empty() || layer.groups.back().polyFieldValues != values) {
            TpolyShape group;
            group.polyFieldValues = values;
            layer.groups.push_back(group);
            std::string line;
            for (int f = 0; f < nfields; ++f) line += pad_to(values[static_cast<std::size_t>(f)], file.fields[static_cast<std::size_t>(f)].width) + " ";
            layer.lines.push_back(line);
        }
        TpolyShape& g = layer.groups.back();
        ++g.polyNumShps;
        g.polyShpIds.push_back(i);
        g.polyNumPolys += obj->nParts;
    }
    // True even when no polygon showed; visibleShapes is then 0 and the groups are empty.
    return true;
}

void draw_hilited_bounds(const BoundsLayer& layer, Colour color, const Tlimits& view, CoastPainter& painter)
{
    painter.set_pen(CoastPen{color, 3, false});
    for (const TpolyShape& g : layer.groups)
        for (const std::int32_t id : g.polyShpIds) {
            // Groups hold shape numbers, not vertices, so the file must still be open when they
            // are drawn.
            const ShapeObject obj = read_shape(layer.shp, id);
            for (const auto& part : polygon_parts(*obj, view.zero360)) painter.polyline(part);
        }
}

void hilite_imported_polyshape(const BoundsLayer& layer, int group, const Tlimits& view, CoastPainter& painter)
{
    // An index such as -1 for no selection draws nothing.
    if (group < 0 || group >= static_cast<int>(layer.groups.size())) return;
    // Inverting undoes itself only over the same pixels, so both calls need the same group and the
    // same view.
    painter.set_pen(CoastPen{0, 1, true});
    for (const std::int32_t id : layer.groups[static_cast<std::size_t>(group)].polyShpIds) {
        const ShapeObject obj = read_shape(layer.shp, id);
        for (const auto& part : polygon_parts(*obj, view.zero360)) painter.hatch_polygon(part);
    }
}

}  // namespace marvik
