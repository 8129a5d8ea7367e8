/*
 * Fits a view given in micro-degrees into the plot area, then plans and draws the graticule,
 * frame, margins and labels. layout_frame works out image size and scale, and apply_layout copies
 * them into MapState, which the drawing steps read, so it must run before them. The layout's full
 * spans also choose the line spacing in plan_graticule, and that one plan serves both lines and
 * labels. paint_margins comes after the map content and covers what ran over the frame; the labels
 * stand in those margins and must follow it.
 */
#include "mapwindow/core/view/map_frame.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"

#include <algorithm>
#include <cstdlib>

namespace marvik {

namespace {

// C++ division rounds towards zero, which is wrong for southern and western limits. -7 / 5 gives
// -1 with a remainder, so the result is lowered to -2.
long long floor_div(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Rounds up by negating twice: 7 over 5 gives 2, and -7 over 5 gives -1.
long long ceil_div(long long a, long long b) { return -floor_div(-a, b); }

int half(int w) { return saturate_round(w / 2.0); }

}  // namespace

// Sets ok only at the very end; each early return leaves a reason in error instead, which
// MapDrawing::setup throws and shows.
FrameLayout layout_frame(const Tlimits& view, const PlotArea& area, int margin)
{
    FrameLayout f;
    f.offset = margin;
    const int m = margin;
    const double latSpan = static_cast<double>(view.top) - view.bottom;
    const double lonSpan = static_cast<double>(view.right) - view.left;
    if (latSpan <= 0 || lonSpan <= 0) {
        f.error = "View has no span: top " + std::to_string(view.top) + ", bottom " + std::to_string(view.bottom) +
                  ", left " + std::to_string(view.left) + ", right " + std::to_string(view.right);
        return f;
    }
    const int usableW = area.width - 2 * m;
    const int usableH = area.height - 2 * m;
    if (usableW <= 0 || usableH <= 0) {
        f.error = "Plot area of " + std::to_string(area.width) + " x " + std::to_string(area.height) +
                  " pixels is too small for the map margins";
        return f;
    }
    const double dataRatio = lonSpan / latSpan;
    const double usableRatio = static_cast<double>(usableW) / usableH;
    // The view is relatively wider than the space, so the image takes the full width and gives up
    // height. Area 600 x 400 with margin 50 leaves 500 x 300; a view of 20 by 5 degrees has ratio
    // 4, so the frame is 125 high, the image 225, and 175 pixels stay free.
    if (dataRatio > usableRatio) {
        f.spansWidth = true;
        f.imageLeft = 0;
        f.imageWidth = area.width;
        f.imageHeight = saturate_round(usableRatio / dataRatio * usableH) + 2 * m;
        f.imageTop = area.top + saturate_round((area.height - f.imageHeight) / 2.0);
        f.freeSpace = area.height - f.imageHeight;
    } else {
        // The opposite case keeps the full height. In the same area a view of 10 by 10 degrees
        // gets a frame 300 wide and an image 400 wide, with 200 pixels free and the image starting
        // at 100.
        f.spansWidth = false;
        f.imageTop = area.top;
        f.imageHeight = area.height;
        f.imageWidth = saturate_round(dataRatio / usableRatio * usableW) + 2 * m;
        f.imageLeft = saturate_round((area.width - f.imageWidth) / 2.0);
        f.freeSpace = area.width - f.imageWidth;
    }
    const int frameW = f.imageWidth - 2 * m;
    const int frameH = f.imageHeight - 2 * m;
    // An extreme ratio can round the frame to nothing: ratio 2000 in a 500-pixel width gives a
    // height of 0.25, so 0. This must be caught before the divisions below.
    if (frameW <= 0 || frameH <= 0) {
        f.error = "View is too narrow to draw: frame of " + std::to_string(frameW) + " x " + std::to_string(frameH) +
                  " pixels";
        return f;
    }
    if (f.spansWidth) {
        f.scale = frameW / lonSpan;
        f.fullLonSpan = lonSpan;
        // The span the whole usable height would show at this scale: 300 / 125 x 5 degrees = 12
        // degrees. The graticule spacing is chosen by it together with the view's own span.
        f.fullLatSpan = saturate_round(static_cast<double>(usableH) / frameH * latSpan);
    } else {
        f.scale = frameH / latSpan;
        f.fullLatSpan = latSpan;
        f.fullLonSpan = saturate_round(static_cast<double>(usableW) / frameW * lonSpan);
    }
    f.ok = true;
    return f;
}

// Replaces the centred position along the axis with free space. Cancelling keeps the centred one,
// and anything but a whole number from 0 to freeSpace asks again; that range keeps the image
// within the plot area.
void ask_image_position(FrameLayout& f, const PlotArea& area)
{
    const std::string caption = "MARVIK Bathyra: Move plot-image in Window";
    const std::string prompt =
        (f.spansWidth
             ? "Enter pixel position in plotting area for top of plot-imageValue must be between 0 and "
             : "Enter pixel position in plotting area for left-side of plot-imageValue must be between 0 and ") +
        std::to_string(f.freeSpace);
    for (;;) {
        std::string value = "0";
        if (!prompts().input_query(caption, prompt, value)) return;
        std::int32_t v = 0;
        if (!parse_int(trim(value), v) || v < 0 || v > f.freeSpace) continue;
        if (f.spansWidth) f.imageTop = area.top + v;
        else
            f.imageLeft = v;
        return;
    }
}

GraticuleStep graticule_step(double fullSpan, double viewSpan, bool latitude)
{
    struct Row {
        double full;
        double viewLon, viewLat;
        int deg, min;
    };
    // Spans are in micro-degrees, followed by the line spacing in degrees and the tick spacing in
    // minutes. Rows must stay in ascending order, because the last match wins.
    static const Row rows[] = {
        {250000, 125000, 120000, 1, 2},          {500000, 250000, 250000, 1, 5},
        {1000000, 500000, 500000, 1, 10},        {2000000, 1000000, 1000000, 1, 15},
        {6000000, 3000000, 3000000, 2, 30},      {15000000, 10000000, 10000000, 5, 60},
        {30000000, 20000000, 20000000, 10, 120}, {45000000, 30000000, 30000000, 15, 300},
        {90000000, 60000000, 60000000, 30, 600},
    };
    GraticuleStep s{1, 1};
    // Both spans must reach a row. A full span of 12 degrees with a view of 5 degrees passes the
    // 6-degree row but not the 15-degree one, giving lines every 2 degrees and ticks every 30
    // minutes. If no row matches, the spacing stays at 1 degree and 1 minute.
    for (const auto& r : rows)
        if (fullSpan > r.full && viewSpan >= (latitude ? r.viewLat : r.viewLon)) s = GraticuleStep{r.deg, r.min};
    const double whole = latitude ? 180000000.0 : 360000000.0;
    // Exactly the whole range, 180 degrees of latitude or 360 of longitude, gets lines every 45
    // degrees. The spans are whole numbers, so the equality test on doubles is exact.
    if (fullSpan > 90000000 && fullSpan >= whole && viewSpan == whole) s = GraticuleStep{45, 600};
    return s;
}

namespace {

GraticuleAxis plan_axis(std::int32_t lower, std::int32_t upper, double fullSpan, bool latitude)
{
    GraticuleAxis a;
    a.step = graticule_step(fullSpan, static_cast<double>(upper) - lower, latitude);
    // Whole-number arithmetic on micro-degrees: a limit such as 0.3 degrees
    // is exactly 18 minutes, not 17.999... or 18.000...1.
    const long long degUnit = static_cast<long long>(a.step.degrees) * 1000000;
    // Takes the first multiple at or above the lower limit and the last at or below the upper one.
    // Limits 9.3 and 10.7 give 10 and 10. Limits 10.2 and 10.8 give 11 and 10: first above last
    // means no whole degree in view, which plan_grid_labels tests for.
    a.firstDeg = static_cast<int>(ceil_div(lower, degUnit) * a.step.degrees);
    a.lastDeg = static_cast<int>(floor_div(upper, degUnit) * a.step.degrees);
    const long long minUnit = static_cast<long long>(a.step.minutes) * 1000000;
    // Limits times 60 are millionths of a minute, which needs 64 bits: 180 degrees becomes
    // 10,800,000,000. At 10-minute steps, 9.3 degrees is 558 minutes and the first tick is 560.
    a.firstMin = static_cast<int>(ceil_div(static_cast<long long>(lower) * 60, minUnit) * a.step.minutes);
    a.lastMin = static_cast<int>(floor_div(static_cast<long long>(upper) * 60, minUnit) * a.step.minutes);
    return a;
}

}  // namespace

GraticulePlan plan_graticule(const Tlimits& view, double fullLonSpan, double fullLatSpan)
{
    GraticulePlan p;
    p.lon = plan_axis(view.left, view.right, fullLonSpan, false);
    p.lat = plan_axis(view.bottom, view.top, fullLatSpan, true);
    return p;
}

// Called only for a layout that succeeded, so a refused view leaves the previous projection in
// place. The image's position in the plot area is not copied; it stays in the FrameLayout.
void apply_layout(MapState& s, const FrameLayout& f)
{
    s.mapScale = f.scale;
    s.mapOffsetX = f.offset;
    s.mapOffsetY = f.offset;
    s.imageWidth = f.imageWidth;
    s.imageHeight = f.imageHeight;
    s.topDeg = s.mapLimits.top / 1e6;
    s.bottomDeg = s.mapLimits.bottom / 1e6;
    s.leftDeg = s.mapLimits.left / 1e6;
    s.rightDeg = s.mapLimits.right / 1e6;
}

void draw_graticule(Canvas& c, const MapState& s, const GraticulePlan& p)
{
    const Tlimits& v = s.mapLimits;
    const int xl = s.lon_to_x(v.left), xr = s.lon_to_x(v.right);
    const int yt = s.lat_to_y(v.top), yb = s.lat_to_y(v.bottom);
    c.pen.width = 1;
    c.pen.style = PenStyle::Dash;
    c.pen.mode = PenMode::Copy;
    c.pen.colour = clBlack;
    for (int b = p.lon.firstDeg; b <= p.lon.lastDeg; b += p.lon.step.degrees) {
        int x = s.lon_to_x(b * 1000000);
        c.move_to(x, yb);
        c.line_to(x, yt);
    }
    // Ticks run 6 pixels inwards from both edges. They use the dashed pen but come out unbroken,
    // because move_to restarts the pattern and its first 6 pixels are drawn.
    for (int t = p.lon.firstMin; t <= p.lon.lastMin; t += p.lon.step.minutes) {
        int x = s.lon_min_to_x(t);
        c.move_to(x, yb);
        c.line_to(x, yb - 6);
        c.move_to(x, yt);
        c.line_to(x, yt + 6);
    }
    for (int b = p.lat.firstDeg; b <= p.lat.lastDeg; b += p.lat.step.degrees) {
        int y = s.lat_to_y(b * 1000000);
        c.move_to(xl, y);
        c.line_to(xr, y);
    }
    for (int t = p.lat.firstMin; t <= p.lat.lastMin; t += p.lat.step.minutes) {
        int y = s.lat_min_to_y(t);
        c.move_to(xl, y);
        c.line_to(xl + 6, y);
        c.move_to(xr, y);
        c.line_to(xr - 6, y);
    }
    // The frame comes last, so its solid line covers the ends of dashes and ticks. The pen stays
    // solid and 2 wide afterwards; MapDrawing::setup sets the width back to 1.
    c.pen.width = 2;
    c.pen.style = PenStyle::Solid;
    c.polyline({{xl, yt}, {xr, yt}, {xr, yb}, {xl, yb}, {xl, yt}});
}

void paint_margins(Canvas& c, const MapState& s)
{
    const int w = c.width(), h = c.height();
    const int ox = s.mapOffsetX, oy = s.mapOffsetY;
    c.brush.style = BrushStyle::Solid;
    c.brush.colour = s.mapBackColor;
    // fill_rect follows the pen's mode, and a pen left inverting would flip the margins instead of
    // painting them. The mode is put back at the end; the brush keeps the background colour.
    const PenMode mode = c.pen.mode;
    c.pen.mode = PenMode::Copy;
    // Each strip stops one pixel short of the offset. With width 400 and offset 50, columns 49 to
    // 350 stay, which leaves room for the outer half of 2-pixel frame lines at 50 and 350.
    c.fill_rect(0, 0, ox - 1, h);
    c.fill_rect(0, 0, w, oy - 1);
    c.fill_rect(w - ox + 1, 0, w, h);
    c.fill_rect(0, h - oy + 1, w, h);
    c.pen.mode = mode;
}

std::string lon_degree_label(int b)
{
    if (b == 0) return "0";
    if (b == 180 || b == -180) return "180";
    if (b < 0) return std::to_string(-b) + "W";
    if (b <= 180) return std::to_string(b) + "E";
    // Degrees past 180 continue into the western half: 190 becomes 170W.
    return std::to_string(360 - b) + "W";
}

std::string lat_degree_label(int b)
{
    if (b == 0) return "0";
    if (b < 0) return std::to_string(-b) + "S";
    return std::to_string(b) + "N";
}

// Only computes positions and draws nothing; text sizes come from the TextMeasure functions. The
// small flag of each label must select the same font when it is drawn, or the centring is off.
std::vector<GridLabel> plan_grid_labels(const MapState& s, const GraticulePlan& p, const TextMeasure& m)
{
    std::vector<GridLabel> out;
    const int W = s.imageWidth, H = s.imageHeight;
    const int ox = s.mapOffsetX, oy = s.mapOffsetY;
    // A single Latin-1 byte, matching the conversion in ImageCanvas::text_out.
    const std::string degSign = "\xB0";

    for (int b = p.lon.firstDeg; b <= p.lon.lastDeg; b += p.lon.step.degrees) {
        std::string t = lon_degree_label(b);
        int x = s.lon_to_x(b * 1000000) - half(m.width(t, false));
        out.push_back({x, H - oy + 5, t, false});
        out.push_back({x, oy - s.labelHeight - 5, t, false});
    }
    // Minutes are labelled only with 1-degree lines and at most two whole degrees in view.
    if (p.lon.step.degrees == 1 && p.lon.lastDeg - p.lon.firstDeg <= 1) {
        const int lh = m.height("999", false);
        // With no whole degree in view the minutes would lack their degree, so one is written
        // beside the first of them: for 615 minutes, 615 / 60 gives 10.
        if (p.lon.lastDeg < p.lon.firstDeg) {
            int c = std::abs(p.lon.firstMin / 60);
            std::string t = std::to_string(c > 180 ? 360 - c : c) + degSign;
            int x = s.lon_min_to_x(p.lon.firstMin) - m.width(t, false) - m.width(" X'", false);
            out.push_back({x, H - oy + 3, t, false});
        }
        for (int t = p.lon.firstMin; t <= p.lon.lastMin; t += p.lon.step.minutes) {
            // The remainder keeps the sign of t, so -615 gives -15 and is shown as 15. Zero is a
            // whole degree, which already has its label.
            int r = std::abs(t % 60);
            if (r == 0) continue;
            std::string text = std::to_string(r) + "'";
            int x = s.lon_min_to_x(t) - half(m.width(text, true));
            out.push_back({x, H - oy + 3, text, true});
            out.push_back({x, oy - lh - 3, text, true});
        }
    }

    for (int b = p.lat.firstDeg; b <= p.lat.lastDeg; b += p.lat.step.degrees) {
        std::string t = lat_degree_label(b);
        // Moves up by half the text height, so the label is centred on its parallel.
        int y = s.lat_to_y(b * 1000000) - half(s.labelHeight);
        out.push_back({ox - m.width(t, false) - 3, y, t, false});
        out.push_back({W - oy + 3, y, t, false});
    }
    if (p.lat.step.degrees == 1 && p.lat.lastDeg - p.lat.firstDeg <= 1) {
        const int lh = m.height("999", false);
        if (p.lat.lastDeg < p.lat.firstDeg) {
            int c = std::abs(p.lat.firstMin / 60);
            std::string t = std::to_string(c) + degSign;
            int x = ox - m.width(t, false) - m.width(" 45'", false) - 3;
            out.push_back({x, s.lat_min_to_y(p.lat.firstMin) - half(lh), t, false});
        }
        for (int t = p.lat.firstMin; t <= p.lat.lastMin; t += p.lat.step.minutes) {
            int r = std::abs(t % 60);
            if (r == 0) continue;
            std::string text = std::to_string(r) + "'";
            int y = s.lat_min_to_y(t) - half(lh);
            out.push_back({ox - m.width(text, true) - 3, y, text, true});
            out.push_back({W - ox + 3, y, text, true});
        }
    }
    // The degree label beside the first minute label is placed further left
    // than the margin is wide (by the width of a minute label) and would be
    // cut off at the image's edge in the corner; every label is kept whole
    // inside the image.
    for (auto& l : out) {
        const int w = m.width(l.text, l.small);
        // With image width 400, a label 30 wide at 385 moves to 370. The limit at 0 is applied
        // last, so a label wider than the image still shows its beginning.
        l.x = std::max(0, std::min(l.x, W - w));
    }
    return out;
}

void draw_grid_labels(Canvas& c, const MapState& s, const GraticulePlan& p)
{
    const Font normal = c.font;
    Font small = normal;
    small.pointSize = std::max(normal.pointSize - 1, 1);
    small.bold = false;
    TextMeasure m;
    // Measuring switches the canvas font, so each width belongs to the font the label is drawn in.
    // The functions refer to local variables and must not be kept beyond this call.
    m.width = [&](const std::string& t, bool sm) {
        c.font = sm ? small : normal;
        return c.text_width(t);
    };
    m.height = [&](const std::string& t, bool sm) {
        c.font = sm ? small : normal;
        return c.text_height(t);
    };
    std::vector<GridLabel> labels = plan_grid_labels(s, p, m);
    const Pen pen = c.pen;
    c.pen.colour = clBlack;
    for (const auto& l : labels) {
        c.font = l.small ? small : normal;
        c.text_out(l.x, l.y, l.text);
    }
    // Measuring and drawing both changed the font, so the caller's font is put back along with the
    // pen.
    c.font = normal;
    c.pen = pen;
}

}  // namespace marvik
