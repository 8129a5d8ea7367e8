/*
 * Keeps the polygons drawn on the plot in one flat integer array and turns mouse clicks into its
 * entries. Element 0 holds the end of the closed polygons and element 1 the write position; from
 * element 2 on, a closed polygon is its vertex count followed by latitude and longitude pairs.
 * polyState decides what a click means, going from waiting to drawing to just closed and back to
 * waiting. A negative polyCount marks the whole set for deletion, so code that walks the store
 * takes its absolute value. reset_polygons has to size the array before the first click is stored.
 */
#include "programs/bathyra/polygons.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/system.h"
#include "mapwindow/pointers.h"
#include "programs/bathyra/format_kinds.h"
#include "programs/bathyra/save_files.h"

#include <cstdlib>

namespace marvik::bathyra {

namespace {

constexpr Colour polygonGreen = rgb_colour(0, 128, 0);

// A bad index raises here instead of touching memory outside the store; a negative one turns huge
// in the cast and raises too.
std::int32_t& store_at(BathyraState& st, std::int32_t i) { return st.polyStore.at(static_cast<std::size_t>(i)); }

// The index of the last element used by the first `count` closed polygons.
std::int32_t closed_end(const BathyraState& st, std::int32_t count)
{
    // The walk starts at 1, the end when there are no polygons. A first polygon of 3 vertices ends
    // at 1 + 1 + 6 = 8, so the next count stands at 9.
    const auto& s = st.polyStore;
    std::int64_t at = 1;
    for (std::int32_t p = 0; p < count; ++p) {
        if (at + 1 >= static_cast<std::int64_t>(s.size())) throw MyException("Polygon store is damaged");
        const std::int32_t n = s[static_cast<std::size_t>(at + 1)];
        // A closed polygon has at least three vertices, so a smaller count means damage. The
        // 64-bit product keeps a garbage count from overflowing before it is compared with the
        // size.
        if (n < 3 || at + 1 + 2 * std::int64_t(n) >= static_cast<std::int64_t>(s.size()))
            throw MyException("Polygon store is damaged");
        at += 1 + 2 * std::int64_t(n);
    }
    return static_cast<std::int32_t>(at);
}

// Drops an unfinished polygon by moving both marks back to the end of the closed ones. Its numbers
// stay in the array until overwritten, and callers clear polyVertexCount themselves.
void set_closed_end(BathyraState& st)
{
    const std::int32_t end = closed_end(st, std::abs(st.polyCount));
    store_at(st, 0) = end;
    store_at(st, 1) = end;
}

// The vertex pen: thin, solid and inverting, so that drawing again erases.
class InvertingPen {
public:
    // The copies are taken before the body changes the canvas, so the destructor can put back the
    // caller's pen and brush.
    explicit InvertingPen(Canvas& c) : c_(c), pen_(c.pen), brush_(c.brush)
    {
        c.pen.width = 1;
        c.pen.style = PenStyle::Solid;
        c.pen.mode = PenMode::Invert;
        c.brush.style = BrushStyle::Clear;
    }
    ~InvertingPen()
    {
        c_.pen = pen_;
        c_.brush = brush_;
    }

private:
    Canvas& c_;
    Pen pen_;
    Brush brush_;
};

void vertex_circle(Canvas& c, int x, int y)
{
    InvertingPen pen(c);
    c.ellipse(x - 5, y - 5, x + 5, y + 5);
}

void inverted_line(Canvas& c, int x1, int y1, int x2, int y2)
{
    InvertingPen pen(c);
    c.move_to(x1, y1);
    c.line_to(x2, y2);
}

// Records the click as the newest vertex of the polygon being drawn.
void append_vertex(BathyraState& st, int x, int y, std::int32_t lat, std::int32_t lon)
{
    // While drawing, element 1 is the index of the newest vertex's latitude. From a closed end of
    // 1 the first vertex goes to 3 and 4, leaving 2 free for the count written on closing; the
    // second goes to 5 and 6.
    const std::int32_t at = store_at(st, 1) + 2;
    store_at(st, at) = lat;
    store_at(st, at + 1) = lon;
    store_at(st, 1) = at;
    ++st.polyVertexCount;
    st.polyLast = {lat, lon};
    // The rubber line starts with no length, so the first erase in polygon_rubber_band leaves no
    // stray line.
    st.polyLastX = st.polyRubberX = x;
    st.polyLastY = st.polyRubberY = y;
}

bool refuse_vertex(const std::string& why)
{
    beep();
    warning_box(why);
    return false;
}

// Room for the vertex about to be entered: the polygon's limit and the
// store's. A new polygon needs room for three vertices, or it could never be
// closed.
bool room_for_vertex(const BathyraState& st)
{
    if (st.polyState == polyWaiting) {
        const std::int32_t start = st.polyStore[1];
        // With the end at 1, the count takes 2 and three pairs run through 8, which is 1 + 6 + 1.
        if (start + 2 * 3 + 1 > polyStoreLast)
            return refuse_vertex("NO ROOM FOR ANOTHER POLYGON! Point Discarded!\r\n"
                                 "Save the Polygon(s) as File, then Undo or Clear Polygons.");
        return true;
    }
    // Element 0 stays at the end of the closed polygons during drawing, so the space needed is
    // reckoned from there, including the vertex about to come.
    const std::int32_t start = st.polyStore[0];
    if (st.polyVertexCount >= maxPolygonVertices)
        return refuse_vertex("TOO MANY POINTS! Point Discarded!\r\nA Polygon may have at most " +
                             std::to_string(maxPolygonVertices) + " points: Double-Click to close it.");
    if (start + 2 * (st.polyVertexCount + 1) + 1 > polyStoreLast)
        return refuse_vertex("NO ROOM FOR MORE POLYGON POINTS! Point Discarded!\r\n"
                             "Double-Click to close the Polygon, or Undo it.");
    return true;
}

std::string vertex_line(const TlatlonPoint& p)
{
    return format_fixed(p.lon / 1e6, 11, 6) + "," + format_fixed(p.lat / 1e6, 10, 6) + CRLF;
}

}  // namespace

std::vector<std::vector<TlatlonPoint>> stored_polygons(const BathyraState& st)
{
    std::vector<std::vector<TlatlonPoint>> polys;
    const auto& s = st.polyStore;
    const std::int32_t count = std::abs(st.polyCount);
    closed_end(st, count);  // raises when the store does not hold them
    // The unchecked reads below rely on that call. Here the index stands on a vertex count, one
    // past the end of the polygon before.
    std::size_t at = 2;
    for (std::int32_t p = 0; p < count; ++p) {
        const auto n = static_cast<std::size_t>(s[at]);
        std::vector<TlatlonPoint> poly(n);
        for (std::size_t v = 0; v < n; ++v) poly[v] = {s[at + 1 + 2 * v], s[at + 2 + 2 * v]};
        polys.push_back(std::move(poly));
        at += 1 + 2 * n;
    }
    return polys;
}

void reset_polygons(BathyraState& st)
{
    st.polyStore.assign(static_cast<std::size_t>(polyStoreLast) + 1, 0);
    // An empty store ends at 1, which puts the first vertex count at 2.
    st.polyStore[1] = 1;
    st.polyCount = 0;
    st.polyVertexCount = 0;
    st.polyState = polyIdle;
}

bool edits_to_save(const BathyraState& st)
{
    // Undone entries remain in the totals and are taken off here: 3 edits and 1 added record with
    // 4 undone leave nothing to save.
    return st.editLogCount + st.newRecAdded - st.editLogUndone - st.newRecUndone > 0;
}

PolygonMenu polygon_menu(const BathyraState& st)
{
    PolygonMenu m;
    m.deleteItem = st.polyCount > 0;
    m.undeleteItem = st.polyCount < 0;
    m.saveItem = st.polyCount != 0 || edits_to_save(st);
    // A polygon still being drawn is not in polyCount yet, so the state is tested as well.
    m.undoButton = st.polyCount != 0 || st.polyState == polyDrawing;
    m.clearButton = st.polyCount != 0;
    return m;
}

bool polygon_mode_on(BathyraState& st)
{
    if (st.polyState == polyNoFile) return false;
    if (st.polyState == polyIdle) st.polyState = polyWaiting;
    return true;
}

bool polygon_mode_off(BathyraState& st)
{
    if (st.polyState == polyDrawing) {
        warning_box("Please complete current Polygon (or Undo it)!");
        return false;
    }
    if (st.polyState != polyNoFile) st.polyState = polyIdle;
    return true;
}

// Unlike polygon_mode_off, this discards an unfinished polygon without asking; closed polygons
// stay.
void leave_polygon_mode(BathyraState& st)
{
    if (st.polyState == polyNoFile) return;
    if (st.polyState == polyDrawing) {
        st.polyVertexCount = 0;
        set_closed_end(st);
    }
    st.polyState = polyIdle;
}

VertexResult polygon_vertex(BathyraState& st, int x, int y, std::int32_t lat, std::int32_t lon, bool zero360,
                            Canvas* screen)
{
    switch (st.polyState) {
    case polyWaiting:
        if (!room_for_vertex(st)) return VertexResult::Refused;
        // Marks where the new polygon begins, before append_vertex moves element 1 on.
        store_at(st, 0) = store_at(st, 1);
        st.polyVertexCount = 0;
        append_vertex(st, x, y, lat, lon);
        st.polyFirst = {lat, lon};
        st.polyFirstX = x;
        st.polyFirstY = y;
        if (screen) vertex_circle(*screen, x, y);
        st.polyState = polyDrawing;
        return VertexResult::FirstVertex;
    case polyDrawing:
        // Only the newest vertex is compared. Positions are held in millionths of a degree, hence
        // the division.
        if (flat_distance_nm(zero360, st.polyLast.lat / 1e6, st.polyLast.lon / 1e6, lat / 1e6, lon / 1e6) <
            minVertexSpacingNm) {
            info_box("TOO CLOSE! Point Discarded!");
            return VertexResult::TooClose;
        }
        if (!room_for_vertex(st)) return VertexResult::Refused;
        append_vertex(st, x, y, lat, lon);
        if (screen) vertex_circle(*screen, x, y);
        return VertexResult::Added;
    // The first click after closing stores no vertex; it only makes the next one start a polygon.
    case polyJustClosed: st.polyState = polyWaiting; return VertexResult::Restarted;
    default: return VertexResult::NotPolygonClick;
    }
}

bool polygon_rubber_band(BathyraState& st, int x, int y, Canvas& screen)
{
    if (st.polyState != polyDrawing) return false;
    // Inverting the same line twice restores the picture, so the old line is drawn again before
    // the new one.
    inverted_line(screen, st.polyLastX, st.polyLastY, st.polyRubberX, st.polyRubberY);
    inverted_line(screen, st.polyLastX, st.polyLastY, x, y);
    st.polyRubberX = x;
    st.polyRubberY = y;
    return true;
}

bool polygon_double_click(BathyraState& st, Canvas* screen)
{
    if (st.polyState != polyDrawing || st.polyVertexCount < 3) return false;
    if (screen) inverted_line(*screen, st.polyLastX, st.polyLastY, st.polyFirstX, st.polyFirstY);
    // The count goes into the slot left free, found through element 0 before that moves. Element 1
    // then steps from the last latitude to the last longitude: 7 becomes 8 for a first triangle,
    // the same end closed_end finds.
    store_at(st, store_at(st, 0) + 1) = st.polyVertexCount;
    // The count grows away from zero, so a polygon closed while the set is marked for deletion
    // joins it.
    st.polyCount += st.polyCount < 0 ? -1 : 1;
    store_at(st, 1) += 1;
    store_at(st, 0) = store_at(st, 1);
    st.polyVertexCount = 0;
    st.polyState = polyJustClosed;
    return true;
}

void undo_last_polygon(BathyraState& st)
{
    // An unfinished polygon goes first and leaves the closed count alone; otherwise the newest
    // closed one goes, with the count moving towards zero whatever its sign.
    if (st.polyState == polyDrawing) {
        st.polyState = polyWaiting;
    } else if (st.polyCount != 0) {
        st.polyCount += st.polyCount < 0 ? 1 : -1;
    }
    st.polyVertexCount = 0;
    set_closed_end(st);
}

void clear_all_polygons(BathyraState& st)
{
    const std::uint8_t mode = st.polyState;
    reset_polygons(st);
    // The reset leaves the state idle, which would let polygon_mode_on succeed with no file.
    if (mode == polyNoFile) st.polyState = polyNoFile;
}

bool delete_in_polygons(BathyraState& st)
{
    if (std::string refusal = editing_refusal(st.dataFormat); !refusal.empty()) {
        error_box(refusal);
        return false;
    }
    if (is_data_grid(st.dataFormat)) {
        error_box("Sorry, Cannot Mass-delete Polygon-points for Grids format or \"Other\" format at this time!");
        return false;
    }
    if (st.polyCount <= 0) return false;
    // Only the sign changes here, no record is touched, and undelete_polygons can therefore
    // reverse it.
    st.polyCount = -st.polyCount;
    return true;
}

bool undelete_polygons(BathyraState& st)
{
    if (st.polyCount >= 0) return false;
    st.polyCount = -st.polyCount;
    return true;
}

bool draw_polygons(BathyraState& st, const MapState& map, Canvas& c)
{
    bool dropped = false;
    try {
        const auto polys = stored_polygons(st);
        const Pen pen = c.pen;
        const Brush brush = c.brush;
        c.pen = Pen{2, PenStyle::Solid, PenMode::Copy, st.polyCount < 0 ? clRed : polygonGreen};
        c.brush.style = BrushStyle::Clear;
        for (const auto& poly : polys) {
            std::vector<CanvasPoint> pts;
            for (const TlatlonPoint& v : poly) pts.push_back({map.lon_to_x(v.lon), map.lat_to_y(v.lat)});
            // The repeated first point closes the outline; the marker loop below stops one short
            // so that vertex is not marked twice.
            pts.push_back(pts.front());
            c.polyline(pts);
            if (st.polyCount < 0)
                for (std::size_t i = 0; i + 1 < pts.size(); ++i) draw_sounding_pointer(c, pts[i].x, pts[i].y, "delete", 1);
        }
        c.pen = pen;
        c.brush = brush;
        // A polygon that was being drawn lost its marks with the old picture.
        dropped = st.polyState == polyDrawing;
        if (dropped) st.polyState = polyWaiting;
        st.polyVertexCount = 0;
        set_closed_end(st);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("draw_polygons ") + e.what());
    }
    return dropped;
}

bool save_polygons_as_file(const BathyraState& st, const std::string& path)
{
    try {
        // The whole text is built before the output is created, so a damaged store raises without
        // starting a file.
        const auto polys = stored_polygons(st);
        std::string text;
        for (std::size_t p = 0; p < polys.size(); ++p) {
            text += std::to_string(p + 1) + CRLF;
            for (const TlatlonPoint& v : polys[p]) text += vertex_line(v);
            // The first vertex is written again to close the ring. An END line ends each polygon,
            // and one more ends the file.
            text += vertex_line(polys[p].front());
            text += std::string("END") + CRLF;
        }
        text += std::string("END") + CRLF;
        TempOutput out;
        std::string why;
        if (!out.create(path, why)) throw MyException(why);
        out.write(text);
        out.finish();
        if (!out.commit(true, why)) throw MyException(why);
        return true;
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("save_polygons_as_file ") + e.what());
        return false;
    }
}

// An empty result means the choice was cancelled or the save failed.
std::string save_polygons_command(const BathyraState& st)
{
    FileChoice choice;
    choice.caption = "Save Polygon(s) File As:";
    choice.folder = extract_dir(st.dataFileName);
    choice.filter = "ARC Ungenerate File (*.gen)";
    std::string name = prompts().choose_save_file(choice);
    return name.empty() ? std::string() : save_polygons_named(st, name);
}

std::string save_polygons_named(const BathyraState& st, std::string name)
{
    // Only the name part is searched, so a dot in a folder does not count: "area" becomes
    // "area.gen" while "area.txt" stays. This comes before the comparison below, which must see
    // the final name.
    if (extract_name(name).find('.') == std::string::npos) name += ".gen";
    // The polygons never replace the data they were drawn over.
    if (output_is_one_of(name, st.files_read())) {
        error_box("STOP! New file is the same as old file");
        return {};
    }
    if (!save_polygons_as_file(st, name)) return {};
    info_box("Polygon(s) saved as " + name);
    return name;
}

}  // namespace marvik::bathyra
