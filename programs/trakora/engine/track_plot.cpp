/*
 * Turns the loaded records into a picture in two stages. scan_view decides, from the reason for
 * the redraw, which span of primary records counts and what value range or identifier list goes
 * with it, and leaves these in the shared state. plot_data_points then reads that state, turns
 * values into colour classes, draws the reference records first and the primary ones over them,
 * and writes each record's pixel back into the record. It must therefore follow scan_view for the
 * same view and parameter. Polygons and markers are drawn by separate functions that leave the
 * state unchanged.
 */
#include "programs/trakora/engine/track_plot.h"

#include "foundation/geometry.h"
#include "programs/trakora/engine/track_read.h"
#include "programs/trakora/engine/track_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marvik::trakora {

// Positions are in millionths of a degree: in a 0..360 view, -170000000 is compared as 190000000,
// the numbering that view.left and view.right use there.
bool in_view(const Tlimits& view, std::int32_t lat, std::int32_t lon)
{
    const std::int64_t x = view.zero360 && lon < 0 ? static_cast<std::int64_t>(lon) + deg360 : lon;
    return lat <= view.top && lat >= view.bottom && x >= view.left && x <= view.right;
}

bool categorical(TdataType code) { return code == dtSURVID || code == dtLINEID_PTID; }

namespace {

// Any code but dtSURVID gets the line id, so the result has a meaning only when categorical(code)
// holds; plotted_value ignores it otherwise.
std::string_view id_of(const TrackRecords& recs, std::int32_t i, TdataType code)
{
    const auto k = static_cast<std::size_t>(i);
    return code == dtSURVID ? recs.survid(k) : recs.lineid(k);
}

// Uses the extremes gathered over the whole file while reading, which saves a scan. A parameter
// without a slot leaves the range as it was.
void range_from_reader(TrakoraState& st)
{
    const int slot = value_slot(st.primary.paramCode);
    if (slot < 0) return;
    st.plotRangeMin = st.columnMin[static_cast<std::size_t>(slot)];
    st.plotRangeMax = st.columnMax[static_cast<std::size_t>(slot)];
}

// `first` and `last` are copies, so a caller may pass firstInView and lastInView themselves
// although both are reset below before the loop runs.
void scan(TrakoraState& st, const Tlimits& view, std::int32_t first, std::int32_t last)
{
    const TdataType code = st.primary.paramCode;
    const bool valued = has_value_field(code);
    if (valued) {
        // The range starts inside out, so the first value found replaces both ends. If it is still
        // inside out afterwards, no record in view had a value, which is what scan_view tests.
        st.plotRangeMin = -noDataInteger;
        st.plotRangeMax = noDataInteger;
    }
    st.inViewIdList.clear();
    st.primary.firstInView = -1;
    // -1 and -2 form an empty span: a loop from first to last does not run when nothing is in
    // view.
    st.primary.lastInView = -2;
    first = std::max(first, 0);
    last = std::min(last, record_count(st.primary.recs) - 1);
    for (std::int32_t i = first; i <= last; ++i) {
        const TplotValues7788& r = st.primary.recs[static_cast<std::size_t>(i)];
        if (!in_view(view, r.lat, r.lon)) continue;
        // Set before the value is looked at, so records in view without a value still belong to
        // the span. Records inside the span can lie outside the view, as a track may leave it and
        // return.
        st.primary.lastInView = i;
        if (st.primary.firstInView < 0) st.primary.firstInView = i;
        if (valued) {
            const std::int32_t v = record_value(r, code);
            if (v == noDataInteger) continue;
            st.plotRangeMin = std::min(st.plotRangeMin, v);
            st.plotRangeMax = std::max(st.plotRangeMax, v);
        } else if (categorical(code) && !id_of(st.primary.recs, i, code).empty()) {
            st.inViewIdList.add(id_of(st.primary.recs, i, code));
        }
    }
}

}  // namespace

// Cases that return inside the switch accept the range as it stands; those that break go on to the
// checks below it, which either fix the range or set the warning.
bool scan_view(TrakoraState& st, const Tlimits& view, TuserMapType reason, std::string& warning)
{
    const TdataType code = st.primary.paramCode;
    switch (reason) {
    case mtUSEROPENFILE:
    case mtUSERORIGINALAREA:
    case mtUSERWORLDMAP: {
        // Only a scan fills the identifier list, so categorical parameters need one even here. The
        // narrower span it finds is then widened to the whole file.
        if (categorical(code)) scan(st, view, 0, record_count(st.primary.recs) - 1);
        st.primary.firstInView = 0;
        st.primary.lastInView = record_count(st.primary.recs) - 1;
        range_from_reader(st);
        if (categorical(code) && st.inViewIdList.count() == 0) break;
        return true;
    }
    // These redraws keep the span, range and identifiers of the previous scan.
    case mtUSERPLOTOPTIONS:
    case mtUSERREFRESHMAP:
    case mtUSERRESIZEMAP:
    case mtUSERCOASTCLICK: return true;
    // Searches only the previous span, which is enough as long as the new view lies within the old
    // one.
    case mtUSERZOOMIN: scan(st, view, st.primary.firstInView, st.primary.lastInView); break;
    default: scan(st, view, 0, record_count(st.primary.recs) - 1); break;
    }
    if (categorical(code)) {
        if (st.inViewIdList.count() == 0) {
            warning = st.primary.baseName + ": Sorry, No " + st.plotParamLabel + " data in Map Bounds!";
            return false;
        }
        // The same scale as the reader's extremes: 100 per identifier.
        st.plotRangeMin = 100;
        // With three identifiers in view the range is 100 to 300, matching plotted_value, which
        // gives the first one 100 and the third 300.
        st.plotRangeMax = 100 * st.inViewIdList.count();
        return true;
    }
    if (has_value_field(code) && st.plotRangeMin > st.plotRangeMax) {
        warning = st.referenceShown
                      ? st.primary.baseName + ": Sorry, No Non-Reference " + st.plotParamLabel + " data in Map Bounds!"
                      : st.primary.baseName + ": Sorry, No" + st.plotParamLabel + " data in Map Bounds!";
        return false;
    }
    return true;
}

// For an identifier the value depends on its place in `ids`: the second in sorted order gives 200.
// The list must hold every identifier that is plotted, so it has to come from a scan that covered
// this record.
std::int32_t plotted_value(const TplotValues7788& r, std::string_view id, TdataType code, const SortedIds& ids)
{
    if (!categorical(code)) return record_value(r, code);
    if (id.empty()) return noDataInteger;
    const int pos = ids.position(id);
    if (pos < 0) throw MyException("Program ERROR, Cannot find Survey-id in StringList:" + std::string(id));
    return 100 * (1 + pos);
}

std::int32_t plotted_value(const TrakoraState&, const TplotData7788& r, TdataType code, const SortedIds& ids)
{
    return plotted_value(r, code == dtSURVID ? r.survid : r.lineid, code, ids);
}

namespace {

// Stops at -32767 so that a drawn point cannot take the value -32768, which is offMapPixel: -40000
// becomes -32767.
std::int16_t pixel(int v) { return static_cast<std::int16_t>(std::clamp(v, -32767, 32767)); }

// The colour class of a value; identifier values count from 1, so their
// class is one less.
int class_of(std::int32_t value, int start, int interval, int count, int less = 0)
{
    // Guards the division, and the clamp below, whose upper bound must not be less than its lower
    // one.
    if (interval <= 0 || count <= 0) return 0;
    // With start 1000 and interval 500, the value 2200 gives 1200 / 500 = class 2. Values below
    // the start end in class 0 and values past the last class in the last one. The subtraction is
    // done in 64 bits because two 32-bit values can differ by more than 32 bits hold.
    const std::int64_t c = (static_cast<std::int64_t>(value) - start) / interval - less;
    return static_cast<int>(std::clamp<std::int64_t>(c, 0, count - 1));
}

// An X of `width` with arms from `arm` left and above to `arm` + 1 right and below.
void black_cross(Canvas& canvas, int x, int y, int width, int arm)
{
    canvas.pen.colour = clBlack;
    canvas.pen.width = width;
    canvas.move_to(x - arm, y - arm);
    canvas.line_to(x + arm + 1, y + arm + 1);
    canvas.move_to(x - arm, y + arm);
    canvas.line_to(x + arm + 1, y - arm - 1);
}

}  // namespace

void plot_data_points(TrakoraState& st, const MapState& map, Canvas& canvas)
{
    const Tlimits& view = map.mapLimits;
    const TrackPlotSettings& ps = st.plot;
    // Record values are in hundredths, so the settings are multiplied by ten to reach the same
    // scale: an interval of 50 becomes 500.
    const int start = ps.startContour * 10, interval = ps.colorInterval * 10, count = ps.colorCount;
    auto colour = [&](int k) -> Colour {
        return k >= 0 && k < static_cast<int>(ps.colorTable.size()) ? ps.colorTable[static_cast<std::size_t>(k)]
                                                                    : clBlack;
    };
    st.classCounts.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
    st.reference.firstInView = -1;
    st.reference.lastInView = -2;
    // draw_polygons leaves a clear brush on the canvas it is given, so the drawing state is set
    // again here.
    canvas.brush.style = BrushStyle::Solid;
    canvas.pen.style = PenStyle::Solid;
    canvas.pen.mode = PenMode::Copy;

    if (st.referenceShown) {
        for (std::int32_t i = 0; i < record_count(st.reference.recs); ++i) {
            TplotValues7788& r = st.reference.recs[static_cast<std::size_t>(i)];
            if (!in_view(view, r.lat, r.lon)) {
                r.x = r.y = offMapPixel;
                continue;
            }
            std::int32_t v = noDataInteger;
            // A categorical reference record is looked up in the list built from the primary
            // records in view, so one whose identifier does not occur there is not drawn.
            if (!categorical(st.reference.paramCode)) {
                v = record_value(r, st.reference.paramCode);
            } else if (const int pos = st.inViewIdList.position(id_of(st.reference.recs, i, st.reference.paramCode));
                       pos >= 0) {
                // Unlike plotted_value this does not add one, so v / 100 is the class itself: the
                // third identifier has position 2, value 200 and class 2.
                v = 100 * pos;  // the class of its identifier
            }
            if (v == noDataInteger) {
                r.x = r.y = offMapPixel;
                continue;
            }
            const int k = categorical(st.reference.paramCode) ? std::clamp(v / 100, 0, std::max(count - 1, 0))
                                                              : class_of(v, start, interval, count);
            const int x = map.lon_to_x(r.lon), y = map.lat_to_y(r.lat);
            canvas.pen.colour = colour(k);
            // The width is cut to a whole number: pixel size 3 gives 2.2 and so a width of 2.
            canvas.pen.width = static_cast<int>(ps.pixelSize * 0.4 + 1);
            canvas.move_to(x - 4, y);
            canvas.line_to(x + 4, y);
            canvas.move_to(x, y - 4);
            canvas.line_to(x, y + 4);
            r.x = pixel(x);
            r.y = pixel(y);
            if (st.reference.firstInView < 0) st.reference.firstInView = i;
            st.reference.lastInView = i;
            ++st.reference.pointsPlotted;
        }
    }

    for (std::int32_t i = 0; i < record_count(st.primary.recs); ++i) {
        TplotValues7788& r = st.primary.recs[static_cast<std::size_t>(i)];
        // The view is tested again because the span may contain records outside it. This must come
        // before plotted_value, which raises for an identifier that the scan did not collect.
        if (i < st.primary.firstInView || i > st.primary.lastInView || !in_view(view, r.lat, r.lon)) {
            r.x = r.y = offMapPixel;
            continue;
        }
        const std::int32_t v = plotted_value(r, id_of(st.primary.recs, i, st.primary.paramCode), st.primary.paramCode,
                                             st.inViewIdList);
        // Squares of even size have no centre pixel: size 4 runs from x - 1 up to x + 3. Their
        // positions are truncated, the others go through the ordinary conversion.
        const bool truncated = ps.pixelSize == 2 || ps.pixelSize == 4;
        const int x = truncated ? map.lon_to_x_trunc(r.lon) : map.lon_to_x(r.lon);
        const int y = truncated ? map.lat_to_y_trunc(r.lat) : map.lat_to_y(r.lat);
        // Stored before the cases below, so a record without a value keeps its pixel even when no
        // mark is drawn for it.
        r.x = pixel(x);
        r.y = pixel(y);
        // A deleted record gets the heavy cross whatever its value. It counts as a plotted point
        // but not in any class.
        if (r.edit_code == -1) {
            black_cross(canvas, x, y, 2, 3);
            ++st.primary.pointsPlotted;
            continue;
        }
        if (v == noDataInteger) {
            if (!ps.plotNoDataValues) continue;
            black_cross(canvas, x, y, 1, 2);
            ++st.primary.pointsPlotted;
            continue;
        }
        const int k = class_of(v, start, interval, count, categorical(st.primary.paramCode) ? 1 : 0);
        canvas.pen.colour = canvas.brush.colour = colour(k);
        canvas.pen.width = 1;
        // class_of returns 0 when there are no classes, and classCounts is then empty, hence the
        // bound.
        if (k < static_cast<int>(st.classCounts.size())) ++st.classCounts[static_cast<std::size_t>(k)];
        switch (ps.pixelSize) {
        case 2: canvas.fill_rect(x, y, x + 2, y + 2); break;
        case 3: canvas.fill_rect(x - 1, y - 1, x + 2, y + 2); break;
        case 4: canvas.fill_rect(x - 1, y - 1, x + 3, y + 3); break;
        case 5: canvas.fill_rect(x - 2, y - 2, x + 3, y + 3); break;
        default: canvas.set_pixel(x, y); break;
        }
        ++st.primary.pointsPlotted;
    }
    st.profile.stop();
}

void draw_polygons(const TrakoraState& st, const MapState& map, Canvas& canvas)
{
    canvas.pen.mode = PenMode::Copy;
    canvas.pen.colour = st.polygons.applied() ? clRed : rgb_colour(0, 128, 0);
    canvas.brush.style = BrushStyle::Clear;
    canvas.pen.width = 2;
    canvas.pen.style = PenStyle::Solid;
    const bool view360 = map.mapLimits.zero360;
    for (const TplotPolygon& p : st.polygons.closed()) {
        if (p.polyLatLonPointRay.empty()) continue;
        auto at = [&](const TlatlonPoint& v) {
            // In a -180..180 view a vertex held as 190000000 is drawn at -170000000.
            std::int64_t lon = v.lon;
            // The map places a west longitude past 180 in a 0..360 view itself.
            if (!view360 && p.polyZero360 && lon > deg180) lon -= deg360;
            return CanvasPoint{map.lon_to_x(static_cast<std::int32_t>(lon)), map.lat_to_y(v.lat)};
        };
        const CanvasPoint first = at(p.polyLatLonPointRay.front());
        canvas.move_to(first.x, first.y);
        for (std::size_t j = 1; j < p.polyLatLonPointRay.size(); ++j) {
            const CanvasPoint c = at(p.polyLatLonPointRay[j]);
            canvas.line_to(c.x, c.y);
        }
        // Draws the closing edge back to the first vertex.
        canvas.line_to(first.x, first.y);
    }
}

// The drawing is left to `pointer`, and markers out of view are dropped before a pixel is worked
// out.
void draw_markers(const TrakoraState& st, const MapState& map, const std::function<void(int, int)>& pointer)
{
    for (const TptMarker& m : st.markers.items()) {
        if (in_view(map.mapLimits, m.lat, m.lon)) pointer(map.lon_to_x(m.lon), map.lat_to_y(m.lat));
    }
}

}  // namespace marvik::trakora
