// Colour classes of plotted values: the interval and range ladders, the
// colour schemes (land/sea split, shades of blue, all colours), the colour
// table handed to the plotters and the legend's label step. Plain C++: the
// plot options dialog and the legend window only show what is computed here.
//
// Values are integers in tenths of the data unit throughout.
#pragma once

#include "foundation/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marvik {

// 24-bit colour packed as red + 256 * green + 65536 * blue.
using TColor = std::uint32_t;
constexpr TColor rgb_color(int r, int g, int b)
{
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr int color_red(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int color_green(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int color_blue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr int maxColorClasses = 256;

enum class ColorSchemeKind : std::uint8_t { LandSea = 0, Blue = 1, AllColors = 2 };

// Hue 0..360 degrees, saturation and value 0..100 percent. Hue 360 is black.
TColor hsvToColor(int hue, int saturation, int value);
// Hue 0 cyan, 180 pure blue, 360 black.
TColor hueToBlueShade(int hue);

// Unit word of a data unit; members without a word keep `previous`.
std::string units_word(TdataUnits units, const std::string& previous);

// Shortest decimal text of tenths: 125 -> "12.5", -5000 -> "-500".
std::string tenths_text(long long tenths);

// Interval (tenths) for a value range (tenths) from the default ladder.
int default_color_interval(int range);

// The interval spin's ladder (tenths).
const std::vector<int>& interval_spin_ladder();

struct ContourRange {
    int interval = 0;
    int start = 0;
    int end = 0;
    int count = 0;
};

// Interval, range and class count for plotted values minValue..maxValue.
ContourRange compute_contours(int minValue, int maxValue, bool idMode);

// The state of the plot options, owned by the program's main window and kept
// for the whole run; the dialog works on it.
struct PlotOptionsState {
    // set by the caller
    int plotMinValue = 0;
    int plotMaxValue = 0;
    TdataUnits plotUnits = duMETERS;
    std::string unitsText;
    bool idMode = false;
    bool contoursLocked = false;
    std::vector<std::string> idLabels;
    int idLabelCount = 0;
    bool featuresDefault = false;
    std::string schemeName = "radioAllColor";
    // results
    int colorInterval = 0;
    int startContour = 0;
    int endContour = 0;
    int splitContour = 0;
    int colorCount = 0;
    std::array<TColor, maxColorClasses + 1> colorTable{};
    int pixelSize = 0;
    bool plotFeatures = false;
    bool showHistogram = false;
    std::uint8_t colorScheme = 0;
    int startHue = 0;
    int endHue = 360;
    int colorSaturation = 75;
    int colorLuminance = 75;
    std::string savedSchemeName;
    int savedPixelIndex = -1;
    int defaultPixelIndex = 0;
    bool colorbarReady = true;
};

// Computes interval, range, split (0) and class count into the state.
void apply_contours(PlotOptionsState& s);

// Hue, saturation and luminance presets of a scheme.
struct HsvPreset {
    int startHue, endHue, saturation, luminance;
};
HsvPreset scheme_preset(ColorSchemeKind scheme);
ColorSchemeKind scheme_from_name(const std::string& name, bool* known = nullptr);
const char* scheme_name(ColorSchemeKind scheme);

// Rows above the land/sea break for the current state, kept within 0..count
// so that a break on (or past) the first or last edge leaves one part empty
// instead of dividing by zero.
int land_rows_above_break(const PlotOptionsState& s);

// Fills colorTable[0 .. colorCount] for the scheme (entry colorCount black).
void fill_color_table(PlotOptionsState& s, ColorSchemeKind scheme);

// Label step of the legend (tenths): a multiple of 10, at least 10.
int legend_label_step(int colorCount, int colorInterval, bool idMode);

struct LegendLabel {
    int edge = 0;   // class edge counted from the top of the bar
    int value = 0;  // tenths
    std::string text;
};
// The labels of the legend, top to bottom.
std::vector<LegendLabel> legend_labels(const PlotOptionsState& s);

// Height the bar image must grow to (in steps of 4) so that every one of
// `count` rows is at least 2 pixels high; `rowHeight` receives the height.
int legend_bar_height(int imageHeight, int textHeight, int count, int& rowHeight);

// Interval spin. Returns false with `message` empty when the spin only beeps
// (end of the ladder), or with the refusal text; on success the state holds
// the new interval, range, count and split.
bool spin_interval(PlotOptionsState& s, bool up, std::string& message);

// Range spin edits, in whole units: true when the value is taken.
bool change_start_contour(PlotOptionsState& s, int units);
bool change_end_contour(PlotOptionsState& s, int units);

// Reads a hue, saturation or luminance edit: empty or one blank counts as 0.
// Returns an empty text with the value in `out`, or the message to show.
std::string read_hsv_edit(const std::string& text, int low, int high, const std::string& rangeMessage, int& out);

}  // namespace marvik
