#include "programs/bathyra/engine/plot/profiles.h"

#include "foundation/geometry.h"
#include "foundation/prompts.h"
#include "programs/bathyra/engine/read/format_kinds.h"
#include "programs/bathyra/engine/read/grid_input.h"

#include <cstdlib>

namespace marvik::bathyra {

namespace {

const char* const startRetry = "Try Start Point again, or Cancel (Right-Click Map).";
const char* const endRetry = "Try End Point again, or Cancel (Right-Click Map).";
const char* const startPrompt = "Click on Start Data Point of Track Profile";
const char* const endPrompt = "Click on End Data Point of Track Profile";
const char* const alongLine = "For Grids the Track Profile must be exactly along a row or a column.";

const TplottedRecord& rec(const BathyraState& st, std::int32_t i) { return st.plotted.numbered(i); }

// Deleted records (type 10 and up) and records without a value (type 9).
bool deleted_or_empty(const TplottedRecord& r) { return r.type_ccode / 1000 == 9 || is_deleted_code(r.type_ccode); }

// A record or grid cell whose file gives it no value: it carries the
// plotter's no-value. Drawn in a profile it would drop the line to the
// marker and stretch the chart's scale. In the MGD77T family a value typed
// in hundredths may be that very number (a depth of 9999.99 m): there the
// record's code (type 9) says it too.
bool without_value(const BathyraState& st, const TplottedRecord& r)
{
    if (r.depth != st.units.noValue) return false;
    const TdataFormat f = st.file_of(r).format;
    return (f != dfM77T && f != dfM88T) || r.type_ccode / 1000 == 9;
}

void refuse(const std::string& text, const char* retry)
{
    beep();
    warning_box(text + CRLF + retry);
}

// Row and column (1-based) of a grid record: from the cell number for the
// main grid, from the position for a reference grid, whose records carry
// none.
struct Cell {
    std::int32_t row = 0, col = 0;
};
Cell cell_of(const BathyraState& st, const TplottedRecord& r)
{
    Cell c;
    if (r.numread > 0) {
        const std::int32_t cols = std::max(st.data.desc.grid.Numcols, 1);
        c.row = (r.numread - 1) / cols + 1;
        c.col = (r.numread - 1) % cols + 1;
    } else {
        grid_cell_at(st.ref.desc.grid, r.lat, r.lon, c.row, c.col);
    }
    return c;
}

bool grid_record(const BathyraState& st, const TplottedRecord& r) { return is_data_grid(st.file_of(r).format); }

std::string row_col_text(const Cell& c) { return std::to_string(c.row) + " , " + std::to_string(c.col); }

void refuse_off_line(const BathyraState& st, const TplottedRecord& a, const TplottedRecord& b)
{
    if (a.numread == 0) {
        refuse(alongLine, endRetry);
        return;
    }
    refuse(std::string(alongLine) + CRLF + "Start Pt Row,Col: " + row_col_text(cell_of(st, a)) + CRLF +
               "  End Pt Row,Col: " + row_col_text(cell_of(st, b)),
           endRetry);
}

// Walks the plotted array from start to end: a step of one along a track or
// a grid row, a row's length down a grid column. A column walk relies on the
// plot holding whole rows; where the view cuts the rows or empty cells were
// left out, its steps land off the column, skip rows, pass the end or leave
// the array, and the walk fails instead of making a profile of the wrong
// cells. False when the walk does not reach the end.
bool walk(const BathyraState& st, std::int32_t start, std::int32_t end, std::vector<std::int32_t>& path)
{
    const TplottedRecord& a = rec(st, start);
    const TplottedRecord& b = rec(st, end);
    const std::int32_t dir = start < end ? 1 : -1;
    std::int32_t stride = 1;
    bool byColumn = false;
    Cell ca, cb;
    if (grid_record(st, a)) {
        ca = cell_of(st, a);
        cb = cell_of(st, b);
        byColumn = a.numread > 0 ? ca.col == cb.col : a.lon == b.lon;
        if (byColumn) stride = std::max(a.numread > 0 ? st.data.desc.grid.Numcols : st.ref.desc.grid.Numcols, 1);
    }
    const std::int32_t rowStep = byColumn ? (cb.row > ca.row ? 1 : -1) : 0;
    std::int32_t row = ca.row;
    path.assign(1, start);
    for (std::int32_t i = start; i != end;) {
        i += dir * stride;
        if (!st.plotted.holds(i) || (dir > 0 ? i > end : i < end)) return false;
        const TplottedRecord& r = rec(st, i);
        if (grid_record(st, a)) {
            if ((r.numread == 0) != (a.numread == 0)) return false;
            const Cell c = cell_of(st, r);
            row += rowStep;
            if (byColumn ? c.col != ca.col || c.row != row : c.row != ca.row) return false;
        }
        path.push_back(i);
    }
    return true;
}

std::string done_status(const BathyraState& st)
{
    if (st.plotted.all_kept())
        return std::to_string(st.plotted.counted()) + " pts. plotted.  Click Mouse on Data Point to display value!";
    return std::to_string(st.plotted.counted()) + " pts. plotted.  Zoom-In to " +
           std::to_string(st.plotted.capacity()) + " or less points to display/edit pts.";
}

ProfilePickResult accept_start(BathyraState& st, std::int32_t index)
{
    ProfilePickResult res;
    const TplottedRecord& r = rec(st, index);
    res.pick = ProfilePick::Refused;
    res.status = startPrompt;
    if (deleted_or_empty(r)) {
        refuse("Stop! Cannot use Deleted or Empty Records for Profile.", startRetry);
    } else if (r.numread < 0) {
        refuse("Stop! Cannot use Added Records for Profile.", startRetry);
    } else {
        st.profile.take_start(index);
        res.pick = ProfilePick::StartTaken;
        res.status = is_data_grid(st.data.format) ? "Click on End Cell of Grid Row or Column Profile" : endPrompt;
    }
    return res;
}

ProfilePickResult accept_end(BathyraState& st, std::int32_t index)
{
    ProfilePickResult res;
    res.pick = ProfilePick::Refused;
    res.status = endPrompt;
    const std::int32_t start = st.profile.start();
    if (!st.plotted.holds(start)) {
        // The plot the start came from has gone: pick the start again.
        st.profile.begin();
        res.status = startPrompt;
        return res;
    }
    const TplottedRecord& a = rec(st, start);
    const TplottedRecord& b = rec(st, index);
    if (std::abs(static_cast<std::int64_t>(index) - start) > maxProfileSpan) {
        refuse("Stop! This Profile would exceed the Maximum of 10,000 Points", endRetry);
    } else if (deleted_or_empty(b)) {
        refuse("Stop! Cannot use Deleted or Empty Records for Profile.", endRetry);
    } else if (b.numread < 0) {
        refuse("Stop! Cannot use Added Records for Profile.", endRetry);
    } else if (index == start) {
        refuse("The Start and End Points of the Profile are the Same!", endRetry);
    } else if (a.survid != b.survid) {
        refuse(std::string("The Start and End Points of Track Profile are different Surveys.") + CRLF +
                   "Start Pt Survey: " + a.survid + CRLF + "  End Pt Survey: " + b.survid,
               endRetry);
    } else if ((a.numread == 0) != (b.numread == 0)) {
        refuse(std::string("Stop! One pt is a reference point; the other pt is not reference!") + CRLF +
                   "Cannot Make a Profile.",
               endRetry);
    } else {
        const bool grid = grid_record(st, a);
        bool onLine = true;
        if (grid) {
            if (a.numread > 0) {
                const Cell ca = cell_of(st, a), cb = cell_of(st, b);
                onLine = ca.row == cb.row || ca.col == cb.col;
            } else {
                onLine = a.lat == b.lat || a.lon == b.lon;
            }
        }
        if (!onLine || !walk(st, start, index, res.path)) {
            res.path.clear();
            refuse_off_line(st, a, b);
        } else {
            st.profile.finish();
            res.pick = ProfilePick::Made;
            res.status = done_status(st);
        }
    }
    return res;
}

}  // namespace

bool profile_start(BathyraState& st, const ProfileData& profiles, std::string& status)
{
    if (profiles.profileSeriesIndex >= maxProfileSeries - 1) {
        warning_box("Sorry, Only 9 Track Profiles allowed. Close Profile Window for more Profiles.");
        return false;
    }
    st.polygons.leave_entry();
    st.profile.begin();
    status = is_data_grid(st.data.format) ? "Click on Start Cell of Grid Row or Column Profile" : startPrompt;
    return true;
}

ProfilePickResult profile_accept(BathyraState& st, std::int32_t identIndex)
{
    if (!st.profile.picking()) return {};
    if (!st.plotted.holds(identIndex)) return {};
    return st.profile.mode() == ProfileMode::pickStart ? accept_start(st, identIndex) : accept_end(st, identIndex);
}

std::vector<std::int32_t> profile_points(const BathyraState& st, const std::vector<std::int32_t>& path, bool zero360,
                                         ProfileData& d)
{
    d.profileX.clear();
    d.profileY.clear();
    std::vector<std::int32_t> points;
    d.profilePointCount = 0;
    if (path.empty()) return points;
    // The distance runs along every record of the path, so the points keep
    // their places on the axis where records between them are left out.
    double distance = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const TplottedRecord& r = rec(st, path[i]);
        if (i > 0) {
            const TplottedRecord& p = rec(st, path[i - 1]);
            distance += flat_distance_nm(zero360, p.lat / 1e6, p.lon / 1e6, r.lat / 1e6, r.lon / 1e6);
        }
        if (without_value(st, r)) continue;
        d.profileX.push_back(static_cast<float>(distance));
        d.profileY.push_back(static_cast<float>(r.depth / 100.0));
        points.push_back(path[i]);
    }
    d.profilePointCount = static_cast<int>(points.size());
    const TplottedRecord& a = rec(st, path.front());
    const TplottedRecord& b = rec(st, path.back());
    d.profileStartRec = a.numread;
    d.profileEndRec = b.numread;
    std::string name;
    if (grid_record(st, a)) {
        const Cell ca = cell_of(st, a), cb = cell_of(st, b);
        name = ca.row == cb.row ? "Row " + std::to_string(ca.row) : "Col " + std::to_string(ca.col);
    } else if (a.numread == 0) {
        name = a.survid;
    } else {
        name = a.survid + " " + std::to_string(a.numread) + "-" + std::to_string(b.numread);
    }
    d.profileName = (a.numread == 0 && b.numread == 0 ? "ref " : "") + name;
    return points;
}

void draw_profile_path(const BathyraState& st, const std::vector<std::int32_t>& path, const ProfileData& profiles,
                       Canvas& c)
{
    if (path.empty()) return;
    const Pen pen = c.pen;
    const Brush brush = c.brush;
    c.pen = Pen{3, PenStyle::Solid, PenMode::Copy, profile_series_color(profiles.profileSeriesIndex + 1)};
    c.brush.style = BrushStyle::Clear;
    std::vector<CanvasPoint> pts;
    for (std::int32_t i : path) pts.push_back({rec(st, i).x, rec(st, i).y});
    c.polyline(pts);
    c.pen = pen;
    c.brush = brush;
}

void fill_histogram(const BathyraState& st, HistogramData& d)
{
    const PlotSettings& p = st.plot.settings;
    const int n = std::clamp(p.colorCount, 0, static_cast<int>(st.plot.classCounts.size()));
    d.histoCenters.resize(static_cast<std::size_t>(n));
    d.histoCounts.resize(static_cast<std::size_t>(n));
    d.histoColors.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        d.histoCenters[k] = static_cast<float>((double(i) * p.colorInterval + p.startContour + p.colorInterval / 2.0) /
                                               10.0);
        d.histoCounts[k] = st.plot.classCounts[k];
        d.histoColors[k] = p.colours[k];
    }
    d.histoClassCount = n;
    d.histoParamName = st.plot.paramCaption;
    d.histoUnitsText = st.units.text;
    d.histoDataFormat = st.data.format;
    d.histoUnits = st.units.specified;
}

}  // namespace marvik::bathyra
