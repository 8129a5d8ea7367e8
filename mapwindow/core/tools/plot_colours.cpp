/*
 * Computes the colour classes for plotted values and the legend that explains them. apply_contours
 * derives interval, range and class count from the plotted minimum and maximum; fill_color_table
 * and the legend functions read those results from PlotOptionsState, so they come after it. The
 * spin and range edits change the same fields, but only once their checks pass, so a refusal
 * leaves the state as it was. They do not touch colorTable, which has to be filled again
 * afterwards.
 */
#include "mapwindow/core/tools/plot_colours.h"

#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace marvik {

namespace {

int trunc_channel(double c) { return std::clamp(static_cast<int>(std::trunc(c * 255.999)), 0, 255); }

int round_channel(double c) { return std::clamp(static_cast<int>(std::nearbyint(c)), 0, 255); }

// Integer division rounding towards minus infinity onto a multiple of f.
long long floor_to_multiple(long long v, long long f)
{
    // Division truncates towards zero: for -25 and 10 it gives -20, which lies above the value, so
    // one more step down yields -30. f must be positive.
    long long r = f * (v / f);
    if (r > v) r -= f;
    return r;
}

}  // namespace

TColor hsvToColor(int hue, int saturation, int value)
{
    double s = saturation / 100.0;
    double v = value / 100.0;
    if (s == 0.0) {
        int g = trunc_channel(v);
        return rgb_color(g, g, g);
    }
    double h = hue / 60.0;
    // Each sector spans 60 degrees. Hue 90 with full saturation and value gives i = 1 and f = 0.5,
    // so red is q = 0.5, green 1 and blue 0: (127, 255, 0).
    int i = static_cast<int>(std::trunc(h));
    double f = h - i;
    double p = v * (1.0 - s);
    double q = v * (1.0 - s * f);
    double t = v * (1.0 - s * (1.0 - f));
    double r = 0, g = 0, b = 0;
    switch (i) {
    case 0:
        r = v;
        g = t;
        b = p;
        break;
    case 1:
        r = q;
        g = v;
        b = p;
        break;
    case 2:
        r = p;
        g = v;
        b = t;
        break;
    case 3:
        r = p;
        g = q;
        b = v;
        break;
    case 4:
        r = t;
        g = p;
        b = v;
        break;
    case 5:
        r = v;
        g = p;
        b = q;
        break;
    default: r = g = b = 0; break;  // hue 360 (or outside the circle): black
    }
    return rgb_color(trunc_channel(r), trunc_channel(g), trunc_channel(b));
}

TColor hueToBlueShade(int hue)
{
    hue = std::clamp(hue, 0, 360);
    if (hue < 180) return rgb_color(0, round_channel((180 - hue) / 180.0 * 255.0), 255);
    return rgb_color(0, 0, round_channel((360 - hue) / 180.0 * 255.0));
}

std::string units_word(TdataUnits units, const std::string& previous)
{
    switch (units) {
    case duNONE: return "units";
    case duIDS: return "id";
    case duMETERS: return "meters";
    case duFEET: return "feet";
    case duFATHOMS: return "fathoms";
    case duGAMMAS: return "gammas";
    case duMGALS: return "mgals";
    case duPOINTS: return "points";
    case duCELLS: return "cells";
    case duSEISLINE: return "line";
    case duOTHER: return "units";
    default: return previous;
    }
}

std::string tenths_text(long long tenths)
{
    long long a = tenths < 0 ? -tenths : tenths;
    // The sign is written separately because -5 / 10 is 0 and would lose it.
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(a / 10);
    if (a % 10 != 0) text += "." + std::to_string(a % 10);
    return text;
}

int default_color_interval(int range)
{
    static const struct {
        long long below;
        int interval;
    } ladder[] = {{60, 1},       {120, 2},       {300, 5},       {600, 10},     {1200, 20},
                  {3000, 50},    {6000, 100},    {12000, 200},   {15000, 250},  {30000, 500},
                  {60000, 1000}, {120000, 2000}, {150000, 2500}, {300000, 5000}};
    for (const auto& row : ladder)
        if (range < row.below) return row.interval;
    return 10000;
}

const std::vector<int>& interval_spin_ladder()
{
    // Must stay in ascending order, since spin_interval searches it by bisection.
    static const std::vector<int> ladder{1, 2, 5, 10, 20, 50, 100, 150, 200, 250, 500, 1000, 2000, 2500, 5000};
    return ladder;
}

ContourRange compute_contours(int minValue, int maxValue, bool idMode)
{
    ContourRange r;
    if (idMode) {
        // The interval grows in tens until the maximum divided by it is at most maxColorClasses:
        // 30000 ends at 120, as 30000 / 120 is 250.
        r.interval = 10;
        while (maxValue / r.interval > maxColorClasses) r.interval += 10;
        r.start = minValue - 10;
        r.end = maxValue;
    } else {
        long long range = static_cast<long long>(maxValue) - minValue;
        r.interval = default_color_interval(static_cast<int>(std::clamp<long long>(range, INT32_MIN, INT32_MAX)));
        // The bounds snap to multiples of f, the interval cut to a multiple of 10 but at least 10,
        // so they are whole units and the interval divides the range. For -37..412 the interval is
        // 10 and the bounds are -40 and 420, giving 46 classes.
        long long f = 10LL * std::max(r.interval / 10, 1);
        long long start = floor_to_multiple(minValue, f);
        long long end = f * (maxValue / f);
        // Truncation can leave the end below the maximum, and equal values can put both ends on
        // one multiple. One more step covers both cases: 40..40 becomes 40..50.
        if (end < maxValue || end <= start) end += f;
        r.start = static_cast<int>(start);
        r.end = static_cast<int>(end);
    }
    r.count = (r.end - r.start) / r.interval;
    return r;
}

void apply_contours(PlotOptionsState& s)
{
    ContourRange r = compute_contours(s.plotMinValue, s.plotMaxValue, s.idMode);
    s.colorInterval = r.interval;
    s.startContour = r.start;
    s.endContour = r.end;
    s.splitContour = 0;
    s.colorCount = r.count;
}

HsvPreset scheme_preset(ColorSchemeKind scheme)
{
    switch (scheme) {
    case ColorSchemeKind::LandSea: return {0, 175, 75, 75};
    case ColorSchemeKind::Blue: return {0, 360, 75, 75};
    default: return {0, 300, 75, 75};
    }
}

ColorSchemeKind scheme_from_name(const std::string& name, bool* known)
{
    if (known) *known = true;
    if (name == "radioLandSea") return ColorSchemeKind::LandSea;
    if (name == "radioBlue") return ColorSchemeKind::Blue;
    if (name == "radioAllColor") return ColorSchemeKind::AllColors;
    if (known) *known = false;
    return ColorSchemeKind::AllColors;
}

const char* scheme_name(ColorSchemeKind scheme)
{
    switch (scheme) {
    case ColorSchemeKind::LandSea: return "radioLandSea";
    case ColorSchemeKind::Blue: return "radioBlue";
    default: return "radioAllColor";
    }
}

int land_rows_above_break(const PlotOptionsState& s)
{
    if (s.colorInterval <= 0) return 0;
    return std::clamp((s.endContour - s.splitContour) / s.colorInterval, 0, std::max(s.colorCount, 0));
}

void fill_color_table(PlotOptionsState& s, ColorSchemeKind scheme)
{
    // The limit keeps entry n inside the table, which has one slot more than maxColorClasses. With
    // n = 0 the loop is skipped, so the divisions by n are not reached.
    const int n = std::clamp(s.colorCount, 0, maxColorClasses);
    const int d = s.endHue - s.startHue;
    const int m = land_rows_above_break(s);
    for (int i = 0; i < n; ++i) {
        TColor c = 0;
        switch (scheme) {
        case ColorSchemeKind::Blue:
            // The rounded step can overshoot: 100 classes over 360 degrees step by 4, so the last
            // rows are held at 360.
            c = hueToBlueShade(
                std::min(s.startHue + i * static_cast<int>(std::nearbyint(static_cast<double>(d) / n)), 360));
            break;
        case ColorSchemeKind::AllColors:
            c = hsvToColor(s.startHue + i * (d / n), s.colorSaturation, s.colorLuminance);
            break;
        // Rows below the break get their own blue ramp: with 16 rows and 10 above the break, the
        // sea hues are 0, 60 and so on to 300.
        case ColorSchemeKind::LandSea:
            // m is 0 or n when the break lies on the last or first edge: the
            // branch that would divide by zero then has no rows at all.
            if (i < m) c = hsvToColor(s.startHue + i * (d / m), s.colorSaturation, s.colorLuminance);
            else
                c = hueToBlueShade((i - m) * (360 / (n - m)));
            break;
        }
        // Row 0 is the highest class but the table runs upwards in value, so the order is
        // reversed.
        s.colorTable[n - 1 - i] = c;
    }
    s.colorTable[n] = 0;
}

int legend_label_step(int colorCount, int colorInterval, bool idMode)
{
    // 46 classes of interval 10 give 46 / 20 + 1 = 3 intervals, a step of 30. Rounding down to
    // tens keeps labels on whole units.
    int step = (colorCount / (idMode ? 30 : 20) + 1) * colorInterval;
    step = (step / 10) * 10;
    return std::max(step, 10);
}

std::vector<LegendLabel> legend_labels(const PlotOptionsState& s)
{
    std::vector<LegendLabel> labels;
    const int n = std::clamp(s.colorCount, 0, maxColorClasses);
    if (n == 0) return labels;
    const int step = legend_label_step(n, s.colorInterval, s.idMode);
    int first = n, last = 0;
    if (s.idMode) {
        first = n - 1;
    } else {
        if (s.plotMaxValue > s.endContour) first = n - 1;
        if (s.plotMinValue < s.startContour) last = 1;
    }
    // Edges are counted from the top, so going from the highest c down yields labels in rising
    // value.
    for (int c = first; c >= last; --c) {
        long long w = static_cast<long long>(s.endContour) - static_cast<long long>(c) * s.colorInterval;
        if (w % step != 0) continue;
        LegendLabel label{c, static_cast<int>(w), {}};
        // Id values are ten times an id counted from 1, so 30 selects idLabels[2]. Without a
        // matching entry the number itself is shown.
        long long idIndex = w / 10 - 1;
        if (s.idMode && s.idLabelCount > 0 && idIndex >= 0 && idIndex < s.idLabelCount &&
            idIndex < static_cast<long long>(s.idLabels.size()))
            label.text = s.idLabels[static_cast<std::size_t>(idIndex)];
        else
            label.text = tenths_text(w);
        labels.push_back(std::move(label));
    }
    return labels;
}

int legend_bar_height(int imageHeight, int textHeight, int count, int& rowHeight)
{
    if (count <= 0) {
        rowHeight = imageHeight - 2 * textHeight;
        return imageHeight;
    }
    rowHeight = (imageHeight - 2 * textHeight) / count;
    while (rowHeight < 2) {
        imageHeight += 4;
        rowHeight = (imageHeight - 2 * textHeight) / count;
    }
    return imageHeight;
}

bool spin_interval(PlotOptionsState& s, bool up, std::string& message)
{
    message.clear();
    if (s.colorCount == 0 || s.colorInterval <= 0) return false;
    const auto& ladder = interval_spin_ladder();
    int next = 0;
    if (up) {
        // Both searches also work for an interval that is not on the ladder: from the default
        // 10000, up finds nothing and down finds 5000.
        auto it = std::upper_bound(ladder.begin(), ladder.end(), s.colorInterval);
        if (it == ladder.end()) return false;  // at the top of the ladder: beep only
        next = *it;
    } else {
        auto it = std::lower_bound(ladder.begin(), ladder.end(), s.colorInterval);
        if (it == ladder.begin()) return false;
        next = *(it - 1);
    }
    long long f = 10LL * std::max(next / 10, 1);
    long long start = floor_to_multiple(s.startContour, f);
    long long end = f * (s.endContour / f);
    // Going from 20 to 50 with a range of -40..420 and maximum 412, the start drops to -50, the
    // end falls to 400 and is raised to 450, giving 10 classes.
    if (start >= end || end < s.plotMaxValue) end += f;
    long long k = (end - start) / next;
    if (up && k < 2) {
        message = "Stop! Less than 2 contour steps for this combination";
        return false;
    }
    if (!up && k > maxColorClasses) {
        message = "Stop! Too many contours required for this combination";
        return false;
    }
    s.colorCount = static_cast<int>(k);
    s.colorInterval = next;
    s.startContour = static_cast<int>(start);
    s.endContour = static_cast<int>(end);
    s.splitContour = next * (s.splitContour / next);
    return true;
}

namespace {

bool classes_acceptable(long long k) { return k >= 2 && k <= maxColorClasses; }

}  // namespace

bool change_start_contour(PlotOptionsState& s, int units)
{
    long long v = 10LL * units;
    if (v == s.startContour) return true;
    if (s.colorInterval <= 0) return false;
    // A range that the interval does not divide loses the remainder: end 420, start 50 and
    // interval 20 give 18 classes.
    long long k = (s.endContour - v) / s.colorInterval;
    if (!classes_acceptable(k)) return false;
    s.startContour = static_cast<int>(v);
    s.colorCount = static_cast<int>(k);
    return true;
}

bool change_end_contour(PlotOptionsState& s, int units)
{
    long long v = 10LL * units;
    if (v == s.endContour) return true;
    if (s.colorInterval <= 0) return false;
    long long k = (v - s.startContour) / s.colorInterval;
    if (!classes_acceptable(k)) return false;
    s.endContour = static_cast<int>(v);
    s.colorCount = static_cast<int>(k);
    return true;
}

std::string read_hsv_edit(const std::string& text, int low, int high, const std::string& rangeMessage, int& out)
{
    if (text.empty() || text == " ") {
        out = 0;
    } else {
        std::int32_t v = 0;
        if (!parse_int(trim(text), v)) return "'" + text + "' is not a valid integer value";
        out = v;
    }
    // A blank edit must pass this check as well. On failure out already holds the rejected value,
    // and after a parse error it is unchanged, so use it only when the returned text is empty.
    if (out < low || out > high) return rangeMessage;
    return {};
}

}  // namespace marvik
