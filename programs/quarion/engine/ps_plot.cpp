/*
 * Writes one survey's trackline plot as a PostScript page, gathered line by line in a string.
 * write_survey_plot_header comes first: it picks the projection, fits the survey's box to a square
 * of 1000 units, draws frame, graticule and coastline, and leaves the origin at the frame's lower
 * left corner with a clip to the frame. write_tracks and then write_trailer rely on that. The
 * PlotState in ps_ is shared by all steps: plot_lat_to_y and plot_lon_to_x give right places only
 * once write_title and write_frame have filled it.
 */
#include "programs/quarion/engine/ps_plot.h"

#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/textio.h"
#include "formats/coast/b00.h"
#include "formats/mgd77t/inventory.h"

#include <algorithm>
#include <cmath>

namespace marvik::quarion {

namespace {

constexpr double degToRad = 0.0174533;

std::string i2s(long long v) { return std::to_string(v); }

int round_int(double v) { return round_to_int32(v); }

// Mercator's projected latitude of a latitude in radians, sign kept.
double mercator_y(double rad)
{
    // This is ln tan(lat/2 + pi/4), with 0.7854 for pi/4. Working on the absolute value makes
    // north and south mirror each other: 60 degrees gives about 1.317 and -60 gives -1.317. The
    // value grows without limit towards the poles, so the projection cannot serve for a box that
    // reaches them.
    const double y = std::log(std::tan(std::fabs(rad) / 2.0 + 0.7854));
    return rad < 0 ? -y : y;
}

std::string general(float v) { return format_general(static_cast<double>(v), 7); }

}  // namespace

// Parentheses enclose a PostScript string and a backslash escapes in it, so each of them in the
// text gets a backslash: Leg 3 (B) becomes Leg 3 \(B\). Without it an unmatched parenthesis would
// upset the rest of the page.
std::string ps_string(const std::string& s)
{
    std::string r;
    for (char c : s) {
        if (c == '\\' || c == '(' || c == ')') r += '\\';
        r += c;
    }
    return r;
}

void SurveyPlotWriter::line(const std::string& s)
{
    out_ += s;
    out_ += CRLF;
}

// Projects the latitude as write_frame projected the box's edges, so the bottom edge falls on 0
// and the top edge on plotHeight, apart from rounding.
int SurveyPlotWriter::plot_lat_to_y(float lat) const
{
    const double phi = static_cast<double>(lat) * degToRad;
    const double p = ps_.mercator ? mercator_y(phi) : phi;
    return round_int((p - ps_.plotYMin) * ps_.plotScale);
}

int SurveyPlotWriter::plot_lon_to_x(float lon) const
{
    // Longitude is linear in both projections. The caller must bring it into the range of the box
    // first: in a box from 170 to 190, -175 has to come in as 185.
    return round_int((static_cast<double>(lon) * degToRad - ps_.plotLeftRad) * ps_.plotScale);
}

namespace {

// The page's prolog up to the translation into the plotting area: document
// comments, the pens, the page.
constexpr const char* prologLines[] = {"%!PS-Adobe-3.0",
                                       "%%DocumentMedia: Default   612   792 0 () ()",
                                       "%%Orientation: Portrait",
                                       "%%BoundingBox: 0 0   612   792",
                                       "%%Pages: (atend)",
                                       "%%EndComments",
                                       "%%BeginSetup",
                                       "/inch {72 mul} def",
                                       "/m /moveto load def",
                                       "/l /lineto load def",
                                       "/pen00 {0.6 0.6 0.6 setrgbcolor} def % gray",
                                       "/pen01 {0.0 0.0 0.0 setrgbcolor} def % black",
                                       "/pen02 {1.0 0.0 0.0 setrgbcolor} def % red",
                                       "/pen03 {0.0 1.0 0.0 setrgbcolor} def % green",
                                       "/pen04 {0.0 0.0 0.9 setrgbcolor} def % blue",
                                       "/pen05 {1.0 0.0 1.0 setrgbcolor} def % purple",
                                       "/pen06 {1.0 0.5 0.0 setrgbcolor} def % orange",
                                       "/pen07 {0.0 1.0 1.0 setrgbcolor} def % cyan",
                                       "/pen08 {0.3 0.3 0.3 setrgbcolor} def % dkgray",
                                       "/pen09 {0.5 0.0 0.0 setrgbcolor} def % dkred",
                                       "/pen10 {0.0 0.5 0.0 setrgbcolor} def % dkgreen",
                                       "/pen11 {0.0 0.0 0.4 setrgbcolor} def % dkblue",
                                       "/pen12 {0.5 0.0 0.5 setrgbcolor} def % dkpurple",
                                       "/pen13 {0.6 0.3 0.0 setrgbcolor} def % dkorange",
                                       "/pen14 {0.0 0.5 0.5 setrgbcolor} def % dkcyan",
                                       "%%EndSetup",
                                       "%%Page: 1 1",
                                       "% translate to lower left of plotting area (7.8 X 7.8 square)",
                                       "0.36 inch 2.75 inch translate",
                                       "0.5 0.5 scale"};

// The names of the parameters a survey has (its slot not 'X'), each
// followed by a blank.
std::string parameter_names(bool marine, const std::string& params)
{
    // The position in this table is the slot in the parameter string, and slot 0 is not looked at.
    // For a marine survey XAXB gives bathymetry (slot 1) and gravity (slot 3). A string shorter
    // than the table just ends the list early.
    static const char* marineNames[10] = {"",
                                          "bathymetry ",
                                          "magnetics ",
                                          "gravity ",
                                          "single-channel-seis ",
                                          "multi-channel-seis ",
                                          "subbottom profile ",
                                          "side-scan ",
                                          "refraction ",
                                          "shot-pt-nav "};
    static const char* airborneNames[5] = {"", "total field ", "residual field ", "xyz components ", "dhz components "};
    std::string names;
    const int slots = marine ? 10 : 5;
    for (int i = 1; i < slots; ++i)
        if (i < static_cast<int>(params.size()) && params[static_cast<std::size_t>(i)] != 'X')
            names += marine ? marineNames[i] : airborneNames[i];
    return names;
}

}  // namespace

// Turns limits in millionths of a degree into degrees: 12500000 becomes 12.5. A single position at
// 10 N 20 E gets a frame from 9.95 to 10.05 and from 19.95 to 20.05; one at the pole gets 89.95 to
// 90.
SurveyPlotWriter::Box SurveyPlotWriter::plot_box(const Tlimits& limits)
{
    Box b{static_cast<float>(limits.top / 1e6), static_cast<float>(limits.bottom / 1e6),
          static_cast<float>(limits.left / 1e6), static_cast<float>(limits.right / 1e6)};
    // A survey of one position (or one meridian or parallel) has a box
    // without width or height; it is drawn in a small frame around it
    // rather than dividing by a zero span; the frame stays within the
    // poles.
    constexpr float minSpan = 0.001f, pad = 0.05f;
    if (b.right - b.left < minSpan) b.left -= pad, b.right += pad;
    if (b.top - b.bottom < minSpan) b.top = std::min(90.0f, b.top + pad), b.bottom = std::max(-90.0f, b.bottom - pad);
    return b;
}

// The order matters. The title, survey line and parameter names are placed in page units, before
// write_frame moves the origin and sets the clip; the coastline comes after, as it needs the scale
// and the clip.
void SurveyPlotWriter::write_survey_plot_header(TdataPlatType platform, const TtrkSurvData& surv)
{
    const bool marine = platform != dptAIRBORNE;
    const Box b = plot_box(surv.survLimits);
    for (const char* l : prologLines) line(l);
    line("% PLOTTING LIMITS: " + general(b.top) + " " + general(b.bottom) + " " + general(b.left) + " " +
         general(surv.survLimits.zero360 ? b.right - 360.0f : b.right));
    write_title(b);
    write_survey_line(marine, surv);
    // The names run upwards along the right edge; the rotation is undone after them because it
    // would otherwise turn everything that follows.
    line("1120 72 m 90 rotate");
    line("(" + parameter_names(marine, surv.survParams) + ") show");
    line("-90 rotate");
    write_frame(b);
    // The coastline is asked for the widened box, not the survey's own limits, so that it fills
    // the small frame around a single position too.
    Tlimits box = surv.survLimits;
    box.top = round_to_int32(b.top * 1e6);
    box.bottom = round_to_int32(b.bottom * 1e6);
    box.left = round_to_int32(b.left * 1e6);
    box.right = round_to_int32(b.right * 1e6);
    write_survey_plot_coast(box);
}

// The title and the projection's name; a survey reaching past 80 degrees is
// drawn in the cylindrical equidistant projection, others in Mercator's.
void SurveyPlotWriter::write_title(const Box& b)
{
    line("pen01");
    line("/Times-Roman findfont 30 scalefont setfont");
    line("300 1104 m (Trackline Plot) show");
    line("900 1104 m (NAVIGATION) show");
    // Starts from a fresh state, so that no scale or offset of an earlier plot remains.
    ps_ = PlotState{};
    // Exactly 80 degrees is still Mercator. The widened box decides: a single position at 79.98 N
    // has its top at 80.03 and is drawn in the equidistant projection.
    ps_.mercator = !(b.top > 80.0f || b.bottom < -80.0f);
    ps_.plotProjection = ps_.mercator ? "Mercator Projection" : "Cylindrical Equidis";
    line("/Times-Roman findfont 16 scalefont setfont");
    line("0 5 m (" + ps_.plotProjection + ") show");
}

// Source, platform, dates (years where the table has no whole dates) and
// survey id under the frame.
void SurveyPlotWriter::write_survey_line(bool marine, const TtrkSurvData& surv)
{
    const InventoryLine record(surv.h7788tsrecord, marine ? dptMARINE : dptAIRBORNE);
    std::string d1 = record.departure_date(), d2 = record.arrival_date();
    // A single date that is not 8 characters long turns both into years, so the two are always
    // written in the same form.
    if (d1.size() != 8 || d2.size() != 8) {
        d1 = record.start_year();
        d2 = record.end_year();
    }
    line("/Times-Roman findfont 20 scalefont setfont");
    // Texts from the inventory go through ps_string, as they may hold parentheses.
    line("145 0 m (" + ps_string(surv.shInstProj) + ") show");
    if (marine) {
        line("375 0 m (" + ps_string(record.platform()) + ") show");
        line("590 0 m (" + ps_string(d1 + " " + d2) + ") show");
        line("770 0 m (" + ps_string(record.center_id()) + ") show");
    } else {
        line("380 0 m (" + ps_string(record.platform()) + ") show");
        line("660 0 m (" + ps_string(d1 + " " + d2) + ") show");
    }
    line("860 0 m (" + ps_string(surv.invSurvid) + ") show");
}

// The projection fitted to the 1000-unit square, the frame, its graticule
// and the clip to the frame.
void SurveyPlotWriter::write_frame(const Box& b)
{
    ps_.plotTopRad = static_cast<float>(b.top * degToRad);
    ps_.plotBottomRad = static_cast<float>(b.bottom * degToRad);
    ps_.plotLeftRad = static_cast<float>(b.left * degToRad);
    ps_.plotRightRad = static_cast<float>(b.right * degToRad);
    // The edges are projected with the same function as the points, which is what makes tracks and
    // frame fit together.
    if (ps_.mercator) {
        ps_.plotYMax = static_cast<float>(mercator_y(ps_.plotTopRad));
        ps_.plotYMin = static_cast<float>(mercator_y(ps_.plotBottomRad));
    } else {
        ps_.plotYMax = ps_.plotTopRad;
        ps_.plotYMin = ps_.plotBottomRad;
    }
    const double dy = static_cast<double>(ps_.plotYMax) - ps_.plotYMin;
    const double dx = static_cast<double>(ps_.plotRightRad) - ps_.plotLeftRad;
    const float dlat = b.top - b.bottom, dlon = b.right - b.left;
    float frameLat = 0, frameLon = 0;
    // The longer side gets the full 1000 units and the other is centred, with a margin of 60
    // around. An equidistant box 10 degrees high and 20 wide has a scale of about 2865, a height
    // of 500 and a vertical offset of 310. plot_box's least spans keep dx and dy from being zero.
    if (dy > dx) {
        ps_.plotScale = static_cast<float>(1000.0 / dy);
        ps_.plotOffsetY = 60;
        ps_.plotOffsetX = round_int((1000.0 - ps_.plotScale * dx) / 2.0 + 60.0);
        frameLat = dlat;
        // frameLat and frameLon are the degrees that 1000 units would cover along each axis, here
        // by the ratio of the sides: in the box of 10 by 20 degrees both are 20. They let the
        // shorter side choose its line spacing by the scale.
        frameLon = static_cast<float>(dlon * dy / dx);
    } else {
        ps_.plotScale = static_cast<float>(1000.0 / dx);
        ps_.plotOffsetX = 60;
        ps_.plotOffsetY = static_cast<int>((1000.0 - ps_.plotScale * dy) / 2.0 + 60.0);
        frameLon = dlon;
        frameLat = static_cast<float>(dlat * dx / dy);
    }
    ps_.plotHeight = round_int(dy * ps_.plotScale);
    ps_.plotWidth = round_int(dx * ps_.plotScale);
    // From here to the end of the page 0 0 is the frame's lower left corner.
    line(i2s(ps_.plotOffsetX) + " " + i2s(ps_.plotOffsetY) + " translate");
    write_frame_path();
    for (const char* l : {"closepath", "1.2 setlinewidth", "stroke"}) line(l);
    // Graticule and labels come before the clip, since the labels stand outside the frame and
    // would be cut away.
    write_survey_plot_frame(b.top, b.bottom, b.left, b.right, dlat, frameLat, dlon, frameLon);
    // stroke used up the first path, so the outline is built again for the clip.
    write_frame_path();
    line("closepath clip");
}

// The frame's outline as a path, open at its last corner.
void SurveyPlotWriter::write_frame_path()
{
    const std::string W = i2s(ps_.plotWidth), H = i2s(ps_.plotHeight);
    for (const std::string& l : {std::string("newpath"), std::string("0 0 m"), "0 " + H + " l", W + " " + H + " l",
                                 W + " 0 l", std::string("0 0 l")})
        line(l);
}

void SurveyPlotWriter::write_survey_plot_frame(float top, float bottom, float left, float right, float dlat,
                                               float frameLat, float dlon, float frameLon)
{
    // A row applies when the span of the full square is above `f` and the real span is at least
    // `s`; it then gives the spacing of lines in degrees and of ticks in minutes.
    struct Row {
        float f, s;
        int deg, min;
    };
    static constexpr Row rows[] = {{0.25f, 0.125f, 1, 2}, {0.5f, 0.25f, 1, 5}, {1, 0.5f, 1, 10},
                                   {2, 1, 1, 15},         {6, 3, 2, 30},       {15, 10, 5, 60},
                                   {30, 20, 10, 120},     {45, 30, 15, 300},   {90, 60, 30, 600}};
    auto steps = [](float f, float s, int& deg, int& min) {
        deg = 1;
        min = 1;
        // The rows grow, and the last one that fits wins. A side of 10 degrees in a square of 20
        // ends at the row 15, 10: a line every 5 degrees and a tick every 60 minutes. When none
        // fits, the spacing is 1 degree and 1 minute.
        for (const Row& r : rows)
            if (f > r.f && s >= r.s) deg = r.deg, min = r.min;
    };
    int latDeg = 1, latMin = 1, lonDeg = 1, lonMin = 1;
    steps(frameLat, dlat, latDeg, latMin);
    steps(frameLon, dlon, lonDeg, lonMin);
    // Multiples of `step` from the smallest not below `lo` to the largest
    // not above `hi`.
    auto first_multiple = [](double lo, int step) {
        // With step 5, a box from -7.3 to 12.4 gets lines from -5 to 10. The 1e-9 here and below
        // keeps the line on a limit that rounding has put just past a multiple.
        return static_cast<long long>(std::ceil(lo / step - 1e-9)) * step;
    };
    auto last_multiple = [](double hi, int step) {
        return static_cast<long long>(std::floor(hi / step + 1e-9)) * step;
    };
    const std::string W = i2s(ps_.plotWidth), H = i2s(ps_.plotHeight);

    line("pen01");
    line("0.6 setlinewidth [10 8] 0 setdash");
    line("/Times-Roman findfont 18 scalefont setfont");
    const long long lat0 = first_multiple(bottom, latDeg), lat1 = last_multiple(top, latDeg);
    for (long long lat = lat0; lat <= lat1; lat += latDeg) {
        const int y = plot_lat_to_y(static_cast<float>(lat));
        const std::string label = i2s(lat < 0 ? -lat : lat) + (lat < 0 ? "S" : "N");
        line("newpath");
        line("0 " + i2s(y) + " m");
        line(W + " " + i2s(y) + " l");
        line("stroke");
        line("-40 " + i2s(y - 6) + " m (" + label + ") show");
        line(i2s(ps_.plotWidth + 8) + " " + i2s(y - 6) + " m (" + label + ") show");
    }
    const long long lon0 = first_multiple(left, lonDeg), lon1 = last_multiple(right, lonDeg);
    for (long long lon = lon0; lon <= lon1; lon += lonDeg) {
        const int x = plot_lon_to_x(static_cast<float>(lon));
        // Longitudes past 180 are labelled as west: 190 becomes 170W.
        const long long v = lon > 180 ? lon - 360 : lon;
        const std::string label = i2s(v < 0 ? -v : v) + (v < 0 ? "W" : "E");
        line("newpath");
        line(i2s(x) + " 0 m");
        line(i2s(x) + " " + H + " l");
        line("stroke");
        line(i2s(x - 18) + " -22 m (" + label + ") show");
        line(i2s(x - 18) + " " + i2s(ps_.plotHeight + 10) + " m (" + label + ") show");
    }
    // Minutes are labelled only where lines are a degree apart and at most two of them fall in the
    // frame; lat1 < lat0 means that none does.
    const bool latLabels = latDeg == 1 && (lat1 < lat0 || lat1 - lat0 <= 1);
    const bool lonLabels = lonDeg == 1 && (lon1 < lon0 || lon1 - lon0 <= 1);
    const long long lonTick0 = first_multiple(left * 60.0, lonMin), lonTick1 = last_multiple(right * 60.0, lonMin);
    const long long latTick0 = first_multiple(bottom * 60.0, latMin), latTick1 = last_multiple(top * 60.0, latMin);
    // With no whole degree in the frame there is no degree label, so the first tick carries the
    // degrees. From 10.2 to 10.6 across the full width, ticks are 2 minutes apart, the first is at
    // 612 minutes, and 10 is written under it.
    if (lonLabels && lon1 < lon0 && lonTick0 <= lonTick1) {
        const int x = plot_lon_to_x(static_cast<float>(lonTick0 / 60.0));
        long long d = static_cast<long long>(std::fabs(lonTick0 / 60.0));
        if (lonTick0 / 60.0 > 180) d = 360 - d;
        line(i2s(x - 36) + " -20 m (" + i2s(d) + ") show");
    }
    if (latLabels && lat1 < lat0 && latTick0 <= latTick1) {
        const int y = plot_lat_to_y(static_cast<float>(latTick0 / 60.0));
        const long long d = static_cast<long long>(std::fabs(latTick0 / 60.0));
        line(" -42 " + i2s(y - 6) + " m (" + i2s(d) + ") show");
    }
    if (latLabels || lonLabels) line("/Times-Roman findfont 14 scalefont setfont");
    // The loop counts in whole minutes, so no error builds up from tick to tick. Each tick is two
    // strokes of 15 units, inwards from opposite edges of the frame.
    for (long long t = lonTick0; t <= lonTick1; t += lonMin) {
        const std::string x = i2s(plot_lon_to_x(static_cast<float>(t / 60.0)));
        const int xi = plot_lon_to_x(static_cast<float>(t / 60.0));
        line("newpath");
        line(x + " 0 m");
        line(x + " 15 l");
        line(x + " " + H + " m");
        line(x + " " + i2s(ps_.plotHeight - 15) + " l");
        line("stroke");
        // The sign is taken off first because % keeps it in C++. Tick 615 is labelled 15'; a whole
        // degree gives 0 and is left out, having its label from the graticule.
        const long long v = (t < 0 ? -t : t) % 60;
        if (lonLabels && v != 0) {
            line(i2s(xi - 14) + " -18 m (" + i2s(v) + "') show");
            line(i2s(xi - 14) + " " + i2s(ps_.plotHeight + 6) + " m (" + i2s(v) + "') show");
        }
    }
    for (long long t = latTick0; t <= latTick1; t += latMin) {
        const int y = plot_lat_to_y(static_cast<float>(t / 60.0));
        line("newpath");
        line("0 " + i2s(y) + " m");
        line("15 " + i2s(y) + " l");
        line(W + " " + i2s(y) + " m");
        line(i2s(ps_.plotWidth - 15) + " " + i2s(y) + " l");
        line("stroke");
        const long long v = (t < 0 ? -t : t) % 60;
        // The same rule as for the longitudes, with the labels left and right of the frame.
        if (latLabels && v != 0) {
            line("-20 " + i2s(y - 5) + " m (" + i2s(v) + "') show");
            line(i2s(ps_.plotWidth + 6) + " " + i2s(y - 5) + " m (" + i2s(v) + "') show");
        }
    }
}

void SurveyPlotWriter::write_survey_plot_coast(const Tlimits& box)
{
    std::string file;
    int divisor = 1;
    // Without a lookup function, or when it finds no file, the user is told and the plot goes on
    // without a coastline.
    if (!coast_ || !coast_(box, file, divisor)) {
        info_box(std::string("MARVIK Coastlines Files Not Found") + CRLF + "Get MARVIK Coastlines ver 4.1");
        return;
    }
    line("pen00");
    line("[] 0 setdash 1.20 setlinewidth");
    // Every segment starts a new path: its first point never joins the last
    // point of the segment before, which may lie anywhere.
    class PlotCoast : public B00Visitor {
    public:
        // Holds references to the writer and the box, so it must not outlive the call that made
        // it.
        PlotCoast(SurveyPlotWriter& w, const Tlimits& box) : w_(w), box_(box) {}
        void begin_segment() override { prev_ = Prev::None; }
        void point(const B00Point& p) override
        {
            // Worked out for points outside the box as well, since a line entering the frame
            // starts from the last of them.
            const std::string xy = i2s(w_.plot_lon_to_x(static_cast<float>(p.lon / 1e6))) + " " +
                                   i2s(w_.plot_lat_to_y(static_cast<float>(p.lat / 1e6)));
            const bool inside = p.lat <= box_.top && p.lat >= box_.bottom && p.lon >= box_.left && p.lon <= box_.right;
            if (!inside) {
                // The first point outside is still drawn to, so that the line reaches the frame's
                // edge, where the clip cuts it. Further outside points are only remembered.
                if (p.code != 0 && prev_ == Prev::Inside) {
                    w_.line(xy + " l");
                    prev_ = Prev::LeftAfterDrawing;
                } else {
                    prev_ = Prev::Outside;
                }
            } else if (p.code != 0) {
                // Coming in from outside, a new path starts at the remembered outside point. After
                // LeftAfterDrawing none is needed, as the open path already ends there. Points in,
                // out, out, in thus give two paths, the second starting at the second outside
                // point.
                if (prev_ == Prev::Outside || prev_ == Prev::None) {
                    w_.line("stroke");
                    w_.line("newpath");
                    w_.line((prev_ == Prev::None ? xy : prevXY_) + " m");
                }
                w_.line(xy + " l");
                prev_ = Prev::Inside;
            } else {
                // A code of 0 lifts the pen: the path so far is drawn and a new one starts at this
                // point.
                w_.line("stroke");
                w_.line("newpath");
                w_.line(xy + " m");
                prev_ = Prev::Inside;
            }
            prevXY_ = xy;
        }

    private:
        // Where the last point left the path: none yet in this segment, outside and not drawn to,
        // outside but drawn to, or inside.
        enum class Prev { None, Outside, LeftAfterDrawing, Inside };
        SurveyPlotWriter& w_;
        const Tlimits& box_;
        Prev prev_ = Prev::None;
        std::string prevXY_;
    };
    PlotCoast plot(*this, box);
    visit_b00_file(file, divisor, box, plot);
    // A path is stroked only when the next one starts, so the last one needs this.
    line("stroke");
}

// Needs the scale, origin and clip that write_survey_plot_header set for the same survey. Each
// track becomes a path of its own, so no line joins the end of one to the start of the next.
void SurveyPlotWriter::write_tracks(const TtrkSurvData& surv)
{
    line("pen01");
    // Solid lines of the coastline's width, whether or not a coastline was
    // drawn: without one the graticule's dashes would still be set.
    line("[] 0 setdash 1.20 setlinewidth");
    // Runs on over all tracks, since the positions lie in one flat array split up by the counts.
    std::size_t at = 0;
    for (int t = 0; t < surv.numtracks && t < static_cast<int>(surv.trkcountsray.size()); ++t) {
        const int count = surv.trkcountsray[static_cast<std::size_t>(t)];
        for (int i = 0; i < count && at < surv.latmdegray.size(); ++i, ++at) {
            const float lat = static_cast<float>(surv.latmdegray[at] / 1e6);
            float lon = static_cast<float>(surv.lonmdegray[at] / 1e6);
            // Brings western longitudes into the range of a 0 to 360 box, so -170 becomes 190;
            // unshifted they would fall far left of the frame.
            if (surv.survLimits.zero360 && lon <= 0) lon += 360.0f;
            const std::string xy = i2s(plot_lon_to_x(lon)) + " " + i2s(plot_lat_to_y(lat));
            if (i == 0) {
                line("newpath");
                line(xy + " m");
            } else {
                line(xy + " l");
            }
        }
        if (count > 0) line("stroke");
    }
}

// Must come last: showpage puts out the page, and the page count here is the one the prolog's
// (atend) refers to.
void SurveyPlotWriter::write_trailer()
{
    for (const char* l : {"showpage", "%%Trailer", "%%Pages: 1", "%%EOF"}) line(l);
}

}  // namespace marvik::quarion
