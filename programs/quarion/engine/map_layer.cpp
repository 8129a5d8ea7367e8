/*
 * Draws survey tracks and the search area on the map's Canvas, and turns mouse presses, moves and
 * releases into search criteria. press_on_map, follow_mouse and release_on_map take the events;
 * the current tool in ms.tools decides what they do, and the anchor and rubber points in MapState
 * carry a drag or a polygon from one event to the next. A finished box or polygon lands in st.crit
 * and its tool is dropped. In a pass of the map begin_search_pass comes first, then
 * draw_search_layers, which counts the plotted surveys afresh.
 */
#include "programs/quarion/engine/map_layer.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/engine/listing.h"

#include <algorithm>
#include <cmath>

namespace marvik::quarion {

namespace {

// A survey keeps its positions in flat arrays, and trkcountsray tells how many belong to each
// track in turn, so `at` runs on from track to track: with counts 3 and 2 the second track takes
// positions 3 and 4. Drawing stops at the end of latmdegray when the counts promise more.
void draw_survey(const TtrkSurvData& s, Canvas& canvas, const MapState& ms)
{
    std::size_t at = 0;
    for (int t = 0; t < s.numtracks && t < static_cast<int>(s.trkcountsray.size()); ++t) {
        std::vector<CanvasPoint> pts;
        const int n = s.trkcountsray[static_cast<std::size_t>(t)];
        for (int i = 0; i < n && at < s.latmdegray.size(); ++i, ++at) {
            std::int32_t lon = s.lonmdegray[at];
            // In a 0 to 360 view western longitudes move up by a full turn: -10 degrees is drawn
            // at 350. pick_survey shifts in the same way, and the two must agree or a click would
            // miss the line on the screen.
            if (ms.mapLimits.zero360 && lon <= 0) lon += deg360;
            pts.push_back({ms.lon_to_x(lon), ms.lat_to_y(s.latmdegray[at])});
        }
        // A track of one point still shows: a line leaves out its end point.
        if (pts.size() == 1) pts.push_back({pts[0].x + 1, pts[0].y});
        if (!pts.empty()) canvas.polyline(pts);
    }
}

void add_vertex(QuarionState& st, std::int32_t lat, std::int32_t lon)
{
    CriteriaState& c = st.crit;
    // The vertex is stored before the box grows, so the count handed to the grower includes it:
    // the first vertex arrives with 1.
    c.searchPolygon.push_back({lat, lon});
    c.polygonGrower.grow_box_by_point(lat, lon, c.searchArea, lsPOLYGON,
                                      static_cast<std::int32_t>(c.searchPolygon.size()));
}

// Vertices between the anchor and (x, y) for a segment spanning 180
// degrees or more of longitude, then (x, y) itself when `withEnd`.
void add_segment(QuarionState& st, const MapState& ms, int ax, int ay, int x, int y, bool withEnd)
{
    const std::int64_t dlon = std::llabs(static_cast<std::int64_t>(ms.x_to_lon(x)) - ms.x_to_lon(ax));
    // One extra vertex for each full 180 degrees keeps every piece shorter than 180: a span of 200
    // degrees gives n = 1 and two pieces of about 100, a span of 170 gives n = 0 and no extra
    // vertex.
    const int n = static_cast<int>(dlon / deg180);
    const int stepX = round_to_int32(static_cast<double>(x - ax) / (n + 1));
    const int stepY = round_to_int32(static_cast<double>(y - ay) / (n + 1));
    // The steps are rounded to whole pixels and counted from the anchor. The end point is added
    // from its own x and y, so the rounding never moves it.
    for (int k = 1; k <= n; ++k) add_vertex(st, ms.y_to_lat(ay + stepY * k), ms.x_to_lon(ax + stepX * k));
    if (withEnd) add_vertex(st, ms.y_to_lat(y), ms.x_to_lon(x));
}

double distance_nm(const MapState& ms, int x1, int y1, int x2, int y2)
{
    // Both pixels become degrees first, so the limits tested against this distance are distances
    // on the ground, whatever the zoom.
    return flat_distance_nm(ms.mapLimits.zero360, ms.y_to_lat_deg(y1), ms.x_to_lon_deg(x1), ms.y_to_lat_deg(y2),
                            ms.x_to_lon_deg(x2));
}

}  // namespace

void plot_tracks(QuarionState& st, TdataPlatType platform, Canvas& canvas, const MapState& ms)
{
    canvas.pen = Pen{1, PenStyle::Solid, PenMode::Copy,
                     platform == dptAIRBORNE ? airborneTrackColour : marineTrackColour};
    for (const TtrkSurvData& s : st.surveys(platform)) {
        if (!s.drawn()) continue;
        draw_survey(s, canvas, ms);
        // This only adds; draw_search_layers sets the count to zero, so it runs on from the marine
        // surveys to the airborne ones.
        ++st.surveysPlotted;
    }
}

void draw_latlonrect(const QuarionState& st, Canvas& canvas, const MapState& ms)
{
    const Tlimits& a = st.crit.searchArea;
    canvas.pen = Pen{2, PenStyle::Solid, PenMode::Copy, clRed};
    const int l = ms.lon_to_x(a.left), r = ms.lon_to_x(a.right), t = ms.lat_to_y(a.top), b = ms.lat_to_y(a.bottom);
    // A polyline does not close itself, so the first corner is repeated as the fifth point.
    canvas.polyline({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}});
}

void draw_polygon(const QuarionState& st, Canvas& canvas, const MapState& ms)
{
    const auto& poly = st.crit.searchPolygon;
    if (poly.empty()) return;
    canvas.pen = Pen{2, PenStyle::Solid, PenMode::Copy, clRed};
    std::vector<CanvasPoint> pts;
    for (const TlatlonPoint& p : poly) pts.push_back({ms.lon_to_x(p.lon), ms.lat_to_y(p.lat)});
    // The polygon is stored without repeating its first vertex; the closing side exists only in
    // this drawing. The return on an empty polygon above is what makes front() valid here.
    pts.push_back(pts.front());
    canvas.polyline(pts);
}

std::string hilite_survey(QuarionState& st, const std::string& survid, int index, TdataPlatType platform,
                          Canvas& canvas, MapState& ms)
{
    ms.tools.drop_view_click();
    end_target_survey(ms.tools);
    const TtrkSurvDataRay& surveys = st.surveys(platform);
    const std::string id = upper_ascii(survid);
    // Index and id must name the same survey. The range is tested first so that a bad index never
    // reaches the array, and since only the given id is raised to upper case, an inventory id
    // matches only if it is stored that way. The click modes have ended by now, even when the
    // survey is refused.
    if (index < 0 || index >= static_cast<int>(surveys.size()) ||
        surveys[static_cast<std::size_t>(index)].invSurvid != id) {
        const std::string other = index >= 0 && index < static_cast<int>(surveys.size())
                                      ? surveys[static_cast<std::size_t>(index)].invSurvid
                                      : std::string();
        const std::string msg = "PROGRAM ERR hilite_survey mismatch:" + id + " " + other;
        st.diagnostics.push_back(msg);
        return msg;
    }
    canvas.pen = Pen{3, PenStyle::Solid, PenMode::Copy, highlightColour};
    draw_survey(surveys[static_cast<std::size_t>(index)], canvas, ms);
    st.statusHint = "Survey " + id + " high-lighted! Use Seach Results Actions tab for options.";
    return {};
}

// Searches marine then airborne surveys and returns the first one with a stored position in reach,
// not the nearest. Only positions count, so a click on the line between two distant ones finds
// nothing.
SurveyPick pick_survey(const QuarionState& st, int x, int y, const MapState& ms)
{
    const bool z = ms.mapLimits.zero360;
    Tlimits pick;
    pick.style = lsZOOMED;
    // Pixel y grows downwards, so y - 6 is the northern edge. This box of 12 by 12 pixels lets
    // whole surveys be passed over before their positions are measured one by one.
    pick.top = ms.y_to_lat(y - 6);
    pick.bottom = ms.y_to_lat(y + 6);
    pick.left = z ? ms.x_to_lon_raw(x - 6) : ms.x_to_lon(x - 6);
    pick.right = z ? ms.x_to_lon_raw(x + 6) : ms.x_to_lon(x + 6);
    pick.zero360 = z;
    SurveyPick r;
    int row = 0;
    for (TdataPlatType plat : {dptMARINE, dptAIRBORNE}) {
        const TtrkSurvDataRay& surveys = st.surveys(plat);
        for (std::size_t i = 0; i < surveys.size(); ++i) {
            const TtrkSurvData& s = surveys[i];
            if (!s.selected()) continue;
            // Counted for every selected survey, drawn or not, because the actions grid has a row
            // for each: if the first selected survey is out of view and the second is hit, the row
            // is 2.
            ++row;
            if (!s.drawn() || !boxes_overlap_simple(s.survLimits, pick)) continue;
            for (std::size_t k = 0; k < s.latmdegray.size(); ++k) {
                std::int32_t lon = s.lonmdegray[k];
                if (z && lon <= 0) lon += deg360;
                const double dx = ms.lon_to_x(lon) - x, dy = ms.lat_to_y(s.latmdegray[k]) - y;
                // The box is square but the reach is a circle: a point 5 pixels off both ways lies
                // 7.07 away and is not picked.
                if (std::sqrt(dx * dx + dy * dy) <= 6.0) {
                    r.found = true;
                    r.platform = plat;
                    r.index = static_cast<int>(i);
                    r.row = row;
                    return r;
                }
            }
        }
    }
    return r;
}

void start_polygon(QuarionState& st, const MapState& ms, int x, int y)
{
    // Vertices, box and grower belong together: a box or grower left from an earlier polygon would
    // mix its extent into the new one.
    st.crit.searchPolygon.clear();
    st.crit.searchArea = Tlimits{};
    st.crit.polygonGrower = BoxGrower{};
    add_vertex(st, ms.y_to_lat(y), ms.x_to_lon(x));
}

std::string add_polygon_vertex(QuarionState& st, const MapState& ms, int anchorX, int anchorY, int x, int y)
{
    // Tested before anything is stored, so a refused point leaves the polygon as it was.
    if (distance_nm(ms, anchorX, anchorY, x, y) < 0.1) return "TOO CLOSE! Point Discarded!";
    add_segment(st, ms, anchorX, anchorY, x, y, true);
    return {};
}

bool close_polygon(QuarionState& st, MapState& ms, int anchorX, int anchorY, std::string& message)
{
    message.clear();
    auto& poly = st.crit.searchPolygon;
    const SearchPolygonTool* tool = ms.tools.current_as<SearchPolygonTool>();
    if (!tool || !tool->under_way() || poly.size() < 3) return false;
    // The last side runs from the anchor, the last accepted vertex, back to the first vertex,
    // whose position is turned into pixels again for the current view.
    const int fx = ms.lon_to_x(poly.front().lon), fy = ms.lat_to_y(poly.front().lat);
    if (distance_nm(ms, anchorX, anchorY, fx, fy) < 0.1) {
        message = "TOO CLOSE TO 1ST PT! Point Discarded!";
        return false;
    }
    // The first vertex is in the list already, so only the vertices between are added, if the
    // closing side spans 180 degrees or more.
    add_segment(st, ms, anchorX, anchorY, fx, fy, false);
    st.crit.searchArea.style = lsPOLYGON;
    // `tool` points at the tool being dropped and must not be used after this.
    ms.tools.drop_found<SearchAreaTool>();
    st.crit.areaActive = true;
    st.menu.polyDefine = true;
    st.menu.area = true;
    return true;
}

void finish_drag_box(QuarionState& st, MapState& ms, int ax, int ay, int x, int y)
{
    Tlimits a;
    const std::int32_t lat1 = ms.y_to_lat(ay), lat2 = ms.y_to_lat(y);
    // The drag may go in any direction, so the edges are sorted: by latitude here, by pixel x for
    // the longitudes.
    a.top = std::max(lat1, lat2);
    a.bottom = std::min(lat1, lat2);
    a.left = ms.x_to_lon_raw(std::min(ax, x));
    a.right = ms.x_to_lon_raw(std::max(ax, x));
    a.zero360 = ms.mapLimits.zero360;
    if (ms.mapLimits.zero360) {
        if (a.left == -deg180) a.left = deg180;
        if (a.right == deg180) a.right = -deg180;
        // A box wholly in the western half goes back to signed longitudes: 190 to 200 becomes -170
        // to -160, and zero360 goes off. A box from 100 to 200 crosses 180 and fits neither
        // branch, so it keeps its 0 to 360 form.
        if (a.left >= deg180 && a.right > deg180) {
            a.left -= deg360;
            a.right -= deg360;
            a.zero360 = false;
        } else if (a.left < deg180 && a.right <= deg180) {
            a.zero360 = false;
        }
    }
    a.style = lsZOOMED;
    ms.tools.drop_found<SearchAreaTool>();
    // A box around the whole world limits nothing, so the area criterion goes off, but the box is
    // still stored below with a world style, which draw_search_area does not draw.
    if (is_whole_world(a)) {
        a.style = a.left == 0 ? lsWORLD0360 : lsWORLD180180;
        st.crit.areaActive = false;
        st.menu.dragBox = st.menu.area = false;
    } else {
        st.crit.areaActive = true;
        st.menu.dragBox = st.menu.area = true;
    }
    st.crit.searchArea = a;
}

void clamp_to_frame(const MapState& ms, int& x, int& y)
{
    // std::clamp needs a low bound not above the high one; std::max sees to that when the image is
    // narrower than its two margins. With width 800 and offset 50, x stays within 50 to 750.
    x = std::clamp(x, ms.mapOffsetX, std::max(ms.mapOffsetX, ms.imageWidth - ms.mapOffsetX));
    y = std::clamp(y, ms.mapOffsetY, std::max(ms.mapOffsetY, ms.imageHeight - ms.mapOffsetY));
}

AreaPress SearchBoxTool::area_press(QuarionState&, MapState& ms, int x, int y)
{
    // A second press during a drag changes nothing, so the anchor of the first one stays.
    if (dragging_) return {};
    clamp_to_frame(ms, x, y);
    ms.anchorX = ms.rubberX = x;
    ms.anchorY = ms.rubberY = y;
    dragging_ = true;
    return {" Drag box to define rectangular area", ""};
}

AreaPress SearchPolygonTool::area_press(QuarionState& st, MapState& ms, int x, int y)
{
    clamp_to_frame(ms, x, y);
    if (!started_) {
        ms.mouseDownX = ms.anchorX = ms.rubberX = x;
        ms.mouseDownY = ms.anchorY = ms.rubberY = y;
        start_polygon(st, ms, x, y);
        started_ = true;
        return {};
    }
    AreaPress answer;
    answer.refusal = add_polygon_vertex(st, ms, ms.anchorX, ms.anchorY, x, y);
    // After a refusal the anchor stays at the last accepted vertex, and the rubber line goes on
    // from there.
    if (!answer.refusal.empty()) return answer;
    ms.anchorX = ms.rubberX = x;
    ms.anchorY = ms.rubberY = y;
    return answer;
}

AreaPress press_for_area(QuarionState& st, MapState& ms, int x, int y)
{
    if (SearchAreaTool* tool = ms.tools.current_as<SearchAreaTool>()) return tool->area_press(st, ms, x, y);
    return {};
}

bool begin_search_pass(QuarionState& st, MapState& ms, bool listCriteria, bool select, bool areaOnly)
{
    if (listCriteria) list_user_criteria(st);
    ms.mapDebugText += "Start draw_map\r\n";
    ms.tools.drop_view_click();
    ms.tools.drop_found<SearchAreaTool>();
    end_target_survey(ms.tools);
    // The view counts as a criterion only when the map shows less than the whole world.
    st.crit.viewActive = !is_whole_world(ms.mapLimits);
    if (select && !select_surveys(st, ms.mapLimits, areaOnly)) return false;
    st.actionsRow = 0;
    return true;
}

void draw_search_layers(QuarionState& st, Canvas& canvas, MapState& ms, bool listing)
{
    ms.mapDebugText += "draw_map call plot_tracks(Self) to row:" +
                       std::to_string(st.numMarineSelected + st.numAirborneSelected) + "\r\n";
    // Set to zero before the plotting, as plot_tracks only adds. The search area is drawn last so
    // that its outline lies over the tracks.
    st.surveysPlotted = 0;
    if (listing) list_selection(st);
    plot_selected_tracks(st, canvas, ms);
    draw_search_area(st, canvas, ms);
}

void plot_selected_tracks(QuarionState& st, Canvas& canvas, MapState& ms)
{
    for (TdataPlatType p : {dptMARINE, dptAIRBORNE}) {
        const int selected = p == dptMARINE ? st.numMarineSelected : st.numAirborneSelected;
        if (selected <= 0) continue;
        ms.mapDebugText += "Start plot_tracks\r\n";
        // Caught for each platform apart, so a failure among the marine surveys does not keep the
        // airborne ones from being drawn.
        try {
            plot_tracks(st, p, canvas, ms);
        } catch (const std::exception& e) {
            error_box(std::string("plot_tracks ERROR, Survey:") + CRLF + message_of(e));
        }
        // The second number is the running total: with 12 marine surveys plotted and 5 airborne,
        // the airborne note says 5 selected and 17 plotted.
        ms.mapDebugText += "End plot_tracks numsearchsurvs,numSurvsPlotted:" + std::to_string(selected) + "   " +
                           std::to_string(st.surveysPlotted) + "\r\n";
    }
}

void draw_search_area(const QuarionState& st, Canvas& canvas, const MapState& ms)
{
    if (!st.crit.areaActive) return;
    if (st.crit.searchArea.style == lsPOLYGON) draw_polygon(st, canvas, ms);
    else if (st.crit.searchArea.style == lsZOOMED)
        draw_latlonrect(st, canvas, ms);
}

// ------------------------------------------------------------ the mouse on the map

void draw_pick_box(Canvas& c, int x, int y)
{
    c.pen = Pen{1, PenStyle::Solid, PenMode::Invert, clBlack};
    c.brush = Brush{BrushStyle::Clear, clWhite};
    // The same 6 pixels as the reach in pick_survey, so the box shows about where a survey is
    // found.
    c.rectangle(x - 6, y - 6, x + 6, y + 6);
}

void draw_rubber_box(Canvas& c, int x1, int y1, int x2, int y2)
{
    c.pen = Pen{2, PenStyle::Solid, PenMode::Invert, clBlack};
    c.polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

void draw_rubber_line(Canvas& c, int x1, int y1, int x2, int y2)
{
    c.pen = Pen{2, PenStyle::Solid, PenMode::Invert, clBlack};
    c.polyline({{x1, y1}, {x2, y2}});
}

MapPress press_on_map(QuarionState& st, MapState& ms, Canvas& canvas, int x, int y)
{
    MapPress press;
    // The view's tool has the press (no search tool is current then).
    if (ms.tools.view_has_press()) return press;
    if (target_survey_on(ms.tools)) {
        draw_pick_box(canvas, x, y);
        press.drew = true;
        press.pick = pick_survey(st, x, y, ms);
        return press;
    }
    press.area = press_for_area(st, ms, x, y);
    return press;
}

bool follow_mouse(QuarionState& st, MapState& ms, Canvas& canvas, int x, int y, bool buttonHeld)
{
    void (*draw)(Canvas&, int, int, int, int) = nullptr;
    const SearchAreaTool* tool = ms.tools.current_as<SearchAreaTool>();
    if (!tool || !tool->under_way()) return false;
    if (dynamic_cast<const SearchBoxTool*>(tool)) {
        // The box follows only while the button is held; the polygon's line follows between clicks
        // with no button down.
        if (buttonHeld) draw = draw_rubber_box;
    } else {
        draw = draw_rubber_line;
    }
    if (!draw) return false;
    clamp_to_frame(ms, x, y);
    // The old mark is inverted away with the coordinates it was drawn with, then the new one is
    // drawn and remembered. The point is clamped before that, so what is remembered is what was
    // drawn.
    draw(canvas, ms.anchorX, ms.anchorY, ms.rubberX, ms.rubberY);
    draw(canvas, ms.anchorX, ms.anchorY, x, y);
    ms.rubberX = x;
    ms.rubberY = y;
    return true;
}

MapRelease release_on_map(QuarionState& st, MapState& ms, Canvas& canvas, int x, int y)
{
    if (target_survey_on(ms.tools)) {
        draw_pick_box(canvas, x, y);
        return MapRelease::Drew;
    }
    const SearchBoxTool* box = ms.tools.current_as<SearchBoxTool>();
    if (!box || !box->under_way()) return MapRelease::Nothing;
    clamp_to_frame(ms, x, y);
    // The anchors go in by value and the tool is dropped inside. The criteria are listed only
    // afterwards, so that the listing shows the new area.
    finish_drag_box(st, ms, ms.anchorX, ms.anchorY, x, y);
    st.searchKey.clear();
    list_user_criteria(st);
    return MapRelease::NewSearch;
}

bool close_polygon_on_double_click(QuarionState& st, MapState& ms, std::string& refusal)
{
    const SearchPolygonTool* tool = ms.tools.current_as<SearchPolygonTool>();
    // When this test fails `refusal` is left untouched; close_polygon clears it before its own
    // tests.
    if (!tool || !tool->under_way() || st.crit.searchPolygon.size() < 3) return false;
    if (!close_polygon(st, ms, ms.anchorX, ms.anchorY, refusal)) return false;
    list_user_criteria(st);
    return true;
}

}  // namespace marvik::quarion
