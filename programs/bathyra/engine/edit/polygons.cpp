/*
 * Turns clicks, moves and commands on the map into selection polygons held in the shared state,
 * and answers what the window must do next. An entry state steers it: idle becomes armed, the
 * first click makes it drawing, a double-click makes it closing, and the click after that arms it
 * again; noFile keeps entry off. While a polygon is open its edges are inverted straight onto the
 * picture from remembered pixel marks, so those marks must match what was last drawn. After a map
 * redraw, draw_polygons paints the closed polygons from their positions and discards an open one.
 */
#include "programs/bathyra/engine/edit/polygons.h"

#include "formats/coast/coast_text_writer.h"
#include "foundation/file_swap.h"
#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/system.h"
#include "mapwindow/core/view/pointers.h"
#include "programs/bathyra/engine/edit/editing_refusal.h"

#include <cstdlib>

namespace marvik::bathyra {

namespace {

constexpr Colour polygonGreen = rgb_colour(0, 128, 0);

// The vertex pen: thin, solid and inverting, so that drawing again erases.
class InvertingPen {
public:
    // The canvas's own pen and brush are copied before the body changes them, so the destructor
    // can put back exactly what the caller had. The canvas is held by reference and must outlive
    // this object.
    explicit InvertingPen(Canvas& c) : c_(c), pen_(c.pen), brush_(c.brush)
    {
        c.pen.width = 1;
        c.pen.style = PenStyle::Solid;
        c.pen.mode = PenMode::Invert;
        // The clear brush leaves the inside of the vertex circle unpainted.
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
    // The click is the centre of a 10-pixel box: x = 100 gives 95 to 105.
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
    st.polygons.add_vertex({lat, lon});
    // The rubber end starts on the new vertex itself, so the next move first inverts a line of no
    // length and leaves the edge already on the picture alone.
    st.polygons.screen.lastX = st.polygons.screen.rubberX = x;
    st.polygons.screen.lastY = st.polygons.screen.rubberY = y;
}

// Room for the vertex about to be entered: the polygon's limit and the
// store's. False, with the reason shown, when there is none.
bool room_for_vertex(const BathyraState& st)
{
    std::string why;
    using Room = SoundingPolygons::Room;
    // While entry is armed the vertex would begin a new polygon, so the store is told to check for
    // that as well. Callers ask before they change anything, which is what makes a refusal
    // harmless.
    switch (st.polygons.room_for_vertex(st.polygons.entry() == PolygonEntry::armed)) {
    case Room::Enough: return true;
    case Room::NoPolygon:
        why = "NO ROOM FOR ANOTHER POLYGON! Point Discarded!\r\n"
              "Save the Polygon(s) as File, then Undo or Clear Polygons.";
        break;
    case Room::TooManyPoints:
        why = "TOO MANY POINTS! Point Discarded!\r\nA Polygon may have at most " + std::to_string(maxPolygonVertices) +
              " points: Double-Click to close it.";
        break;
    case Room::NoPoints:
        why = "NO ROOM FOR MORE POLYGON POINTS! Point Discarded!\r\n"
              "Double-Click to close the Polygon, or Undo it.";
        break;
    }
    beep();
    warning_box(why);
    return false;
}

// Applied polygons are pending until the save: their count shown negated.
std::int32_t signed_count(const SoundingPolygons& p)
{
    const auto n = static_cast<std::int32_t>(p.count());
    return p.applied() ? -n : n;
}

}  // namespace

std::vector<std::vector<TlatlonPoint>> stored_polygons(const BathyraState& st)
{
    std::vector<std::vector<TlatlonPoint>> polys;
    // Each vertex list is copied, so callers can work on the result without touching the store.
    for (const TplotPolygon& p : st.polygons.closed()) polys.push_back(p.polyLatLonPointRay);
    return polys;
}

std::int32_t polygon_count(const BathyraState& st) { return signed_count(st.polygons); }

bool edits_to_save(const BathyraState& st) { return st.editLog.live() + st.editLog.added.live() > 0; }

PolygonMenu polygon_menu(const BathyraState& st)
{
    PolygonMenu m;
    const bool any = !st.polygons.empty();
    // Delete and un-delete are never offered together: the first needs polygons not yet applied,
    // the second applied ones.
    m.deleteItem = any && !st.polygons.applied();
    m.undeleteItem = st.polygons.applied();
    m.saveItem = any || edits_to_save(st);
    // Undo is also offered with no closed polygon while one is being drawn, because
    // undo_last_polygon can drop the open one.
    m.undoButton = any || st.polygons.entry() == PolygonEntry::drawing;
    m.clearButton = any;
    return m;
}

bool polygon_mode_on(BathyraState& st)
{
    if (st.polygons.entry() == PolygonEntry::noFile) return false;
    // Only idle is moved on. Switching the mode on again while drawing or closing leaves that
    // state, and the open polygon, as they are.
    if (st.polygons.entry() == PolygonEntry::idle) st.polygons.set_entry(PolygonEntry::armed);
    return true;
}

bool polygon_mode_off(BathyraState& st)
{
    if (st.polygons.entry() == PolygonEntry::drawing) {
        warning_box("Please complete current Polygon (or Undo it)!");
        return false;
    }
    if (st.polygons.entry() != PolygonEntry::noFile) st.polygons.set_entry(PolygonEntry::idle);
    return true;
}

bool polygon_blocks_refresh(const BathyraState& st)
{
    if (st.polygons.entry() != PolygonEntry::drawing) return false;
    info_box("Please complete current Polygon (or Undo it)!");
    return true;
}

VertexResult polygon_vertex(BathyraState& st, int x, int y, std::int32_t lat, std::int32_t lon, bool zero360,
                            Canvas* screen)
{
    switch (st.polygons.entry()) {
    case PolygonEntry::armed:
        if (!room_for_vertex(st)) return VertexResult::Refused;
        st.polygons.start({lat, lon});
        // The first marks stay at this pixel until the polygon closes, when polygon_double_click
        // draws the closing edge back to them; the last and rubber marks move on with later clicks
        // and moves.
        st.polygons.screen.firstX = st.polygons.screen.lastX = st.polygons.screen.rubberX = x;
        st.polygons.screen.firstY = st.polygons.screen.lastY = st.polygons.screen.rubberY = y;
        if (screen) vertex_circle(*screen, x, y);
        st.polygons.set_entry(PolygonEntry::drawing);
        return VertexResult::FirstVertex;
    case PolygonEntry::drawing: {
        const TlatlonPoint last = st.polygons.open().polyLatLonPointRay.back();
        // Positions are micro-degrees, hence the division by 1e6. The limit is about 33
        // micro-degrees of latitude, and it is measured from the newest vertex, not from earlier
        // ones.
        if (flat_distance_nm(zero360, last.lat / 1e6, last.lon / 1e6, lat / 1e6, lon / 1e6) < minVertexSpacingNm) {
            info_box("TOO CLOSE! Point Discarded!");
            return VertexResult::TooClose;
        }
        if (!room_for_vertex(st)) return VertexResult::Refused;
        append_vertex(st, x, y, lat, lon);
        if (screen) vertex_circle(*screen, x, y);
        return VertexResult::Added;
    }
    // This click places no vertex; it just arms entry, and the following click starts the next
    // polygon.
    case PolygonEntry::closing: st.polygons.set_entry(PolygonEntry::armed); return VertexResult::Restarted;
    default: return VertexResult::NotPolygonClick;
    }
}

bool polygon_rubber_band(BathyraState& st, int x, int y, Canvas& screen)
{
    if (st.polygons.entry() != PolygonEntry::drawing) return false;
    SoundingPolygons::ScreenMarks& marks = st.polygons.screen;
    // Inverting the same line twice restores the picture, so the old line must be drawn again with
    // the very marks it was drawn with before the new one is added and remembered.
    inverted_line(screen, marks.lastX, marks.lastY, marks.rubberX, marks.rubberY);
    inverted_line(screen, marks.lastX, marks.lastY, x, y);
    marks.rubberX = x;
    marks.rubberY = y;
    return true;
}

bool polygon_double_click(BathyraState& st, Canvas* screen)
{
    // With fewer than three vertices nothing changes and the polygon stays open for more clicks.
    if (st.polygons.entry() != PolygonEntry::drawing || st.polygons.open_vertices() < 3) return false;
    const SoundingPolygons::ScreenMarks& marks = st.polygons.screen;
    if (screen) inverted_line(*screen, marks.lastX, marks.lastY, marks.firstX, marks.firstY);
    // The save tests positions as the file holds them, whatever the view.
    st.polygons.close(false);
    st.polygons.set_entry(PolygonEntry::closing);
    return true;
}

void undo_last_polygon(BathyraState& st)
{
    // An open polygon is the newest one, so undo takes it alone and leaves the closed ones; entry
    // returns to armed, ready for a new first vertex.
    if (st.polygons.entry() == PolygonEntry::drawing) {
        st.polygons.set_entry(PolygonEntry::armed);
        st.polygons.drop_open();
    } else {
        st.polygons.drop_open();
        st.polygons.undo();
    }
}

void clear_all_polygons(BathyraState& st)
{
    // Without a file polygon entry stays off.
    st.polygons.forget(st.polygons.entry() == PolygonEntry::noFile ? PolygonEntry::noFile : PolygonEntry::idle);
}

bool delete_in_polygons(BathyraState& st)
{
    // The format is checked before the polygons, so a refused format shows its message even when
    // none are drawn. Having nothing to switch answers false silently.
    if (std::string refusal = editing_refusal(st.data.format); !refusal.empty()) {
        error_box(refusal);
        return false;
    }
    if (is_data_grid(st.data.format)) {
        error_box("Sorry, Cannot Mass-delete Polygon-points for Grids format or \"Other\" format at this time!");
        return false;
    }
    if (st.polygons.empty() || st.polygons.applied()) return false;
    // No record is touched here. The applied flag alone makes save_changes_offered true, so a save
    // is offered even without other edits.
    st.polygons.apply(true);
    return true;
}

bool undelete_polygons(BathyraState& st)
{
    if (!st.polygons.applied()) return false;
    st.polygons.apply(false);
    return true;
}

bool draw_polygons(BathyraState& st, const MapState& map, Canvas& c)
{
    bool dropped = false;
    try {
        const auto polys = stored_polygons(st);
        const Pen pen = c.pen;
        const Brush brush = c.brush;
        // Copy mode, unlike the inverting pen, gives the same picture however often the polygons
        // are repainted.
        c.pen = Pen{2, PenStyle::Solid, PenMode::Copy, st.polygons.applied() ? clRed : polygonGreen};
        c.brush.style = BrushStyle::Clear;
        for (const auto& poly : polys) {
            std::vector<CanvasPoint> pts;
            for (const TlatlonPoint& v : poly) pts.push_back({map.lon_to_x(v.lon), map.lat_to_y(v.lat)});
            // The first point is repeated to close the outline: a triangle gives four points. The
            // pointer loop below stops one short, so the first vertex does not get two pointers.
            pts.push_back(pts.front());
            c.polyline(pts);
            if (st.polygons.applied())
                for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                    draw_sounding_pointer(c, pts[i].x, pts[i].y, "delete", 1);
        }
        c.pen = pen;
        c.brush = brush;
        // A polygon that was being drawn lost its marks with the old picture.
        dropped = st.polygons.entry() == PolygonEntry::drawing;
        // Back to armed, since the marks of the open polygon no longer match the new picture and a
        // rubber line drawn from them would erase nothing.
        if (dropped) st.polygons.set_entry(PolygonEntry::armed);
        st.polygons.drop_open();
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("draw_polygons ") + message_of(e));
    }
    return dropped;
}

bool save_polygons_as_file(const BathyraState& st, const std::string& path)
{
    try {
        write_ungenerate_polygons(path, stored_polygons(st));
        return true;
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("save_polygons_as_file ") + message_of(e));
        return false;
    }
}

std::string save_polygons_command(const BathyraState& st)
{
    FileChoice choice;
    choice.caption = "Save Polygon(s) File As:";
    choice.folder = extract_dir(st.data.fileName);
    choice.filter = "ARC Ungenerate File (*.gen)";
    std::string name = prompts().choose_save_file(choice);
    // An empty name means the user cancelled, and nothing is written or reported.
    return name.empty() ? std::string() : save_polygons_named(st, name);
}

std::string save_polygons_named(const BathyraState& st, std::string name)
{
    // Only the name part is searched for a dot, so a folder such as "v1.2" does not count as an
    // extension: "v1.2/area" becomes "v1.2/area.gen", while "area.txt" stays. This comes before
    // the comparison below so that the name compared is the one written.
    if (extract_name(name).find('.') == std::string::npos) name += ".gen";
    // The polygons never replace the data they were drawn over.
    if (output_is_one_of(name, st.files_read())) {
        error_box("STOP! New file is the same as old file");
        return {};
    }
    // save_polygons_as_file has already shown the reason, so the failure is passed on without a
    // second message.
    if (!save_polygons_as_file(st, name)) return {};
    info_box("Polygon(s) saved as " + name);
    return name;
}

}  // namespace marvik::bathyra
