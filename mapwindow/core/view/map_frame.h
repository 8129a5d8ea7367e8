// Fitting a view into the window and drawing its frame: where the map image
// sits in the plot area, the scale, the graticule steps and lines, the
// coloured margins and the graticule labels. Widget-free: the window hands in
// the plot area and a canvas, tests hand in numbers and a recording canvas.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_state.h"

#include <functional>
#include <string>
#include <vector>

namespace marvik {

// The client area between the button panel and the status bar (left = 0).
struct PlotArea {
    int top = 0;
    int width = 0;
    int height = 0;
};

struct FrameLayout {
    bool ok = false;
    std::string error;  // why the view was refused
    int imageLeft = 0, imageTop = 0, imageWidth = 0, imageHeight = 0;
    bool spansWidth = false;   // the image takes the area's whole width
    int freeSpace = 0;         // free height (spansWidth) or free width around the image
    double scale = 0.0;        // pixels per micro-degree
    int offset = 0;            // frame edge inside the image (the margin)
    double fullLonSpan = 0.0;  // micro-degrees the usable width / height would show
    double fullLatSpan = 0.0;
};

// Fits `view` into `area` with `margin` pixels of labels on every side. A view
// without latitude or longitude span, an area not larger than its margins or
// a frame that would be less than a pixel is refused (ok false, error set)
// rather than dividing by zero.
FrameLayout layout_frame(const Tlimits& view, const PlotArea& area, int margin);

// With moveImageArmed: asks where the image goes in the free space (asked
// again until a whole number in range or Cancel) and moves it there.
void ask_image_position(FrameLayout& layout, const PlotArea& area);

struct GraticuleStep {
    int degrees = 1;
    int minutes = 1;
    bool operator==(const GraticuleStep&) const = default;
};

// The graticule spacing of one axis from the span the usable area would show
// and the view's own span.
GraticuleStep graticule_step(double fullSpan, double viewSpan, bool latitude);

struct GraticuleAxis {
    GraticuleStep step;
    int firstDeg = 0, lastDeg = -1;  // degree lines (multiples of step.degrees)
    int firstMin = 0, lastMin = -1;  // minute ticks (multiples of step.minutes)
};

struct GraticulePlan {
    GraticuleAxis lon;
    GraticuleAxis lat;
};

GraticulePlan plan_graticule(const Tlimits& view, double fullLonSpan, double fullLatSpan);

// Takes a successful layout into the state: scale, offsets, degree limits
// and image size.
void apply_layout(MapState& state, const FrameLayout& layout);

// Dashed degree lines, 6-pixel minute ticks and the 2-pixel frame.
void draw_graticule(Canvas& canvas, const MapState& state, const GraticulePlan& plan);

// The four margins in the margin colour, covering whatever was drawn past
// the frame.
void paint_margins(Canvas& canvas, const MapState& state);

struct GridLabel {
    int x = 0;
    int y = 0;
    std::string text;
    bool small = false;  // one point smaller and not bold
    bool operator==(const GridLabel&) const = default;
};

// Measures label texts in the normal or the small font.
struct TextMeasure {
    std::function<int(const std::string&, bool small)> width;
    std::function<int(const std::string&, bool small)> height;
};

// Degree labels of both axes, and minute labels where the degree step is 1
// and at most two degree lines are in view. Longitudes beyond 180 (0..360
// views) are labelled west.
std::vector<GridLabel> plan_grid_labels(const MapState& state, const GraticulePlan& plan, const TextMeasure& measure);
std::string lon_degree_label(int b);
std::string lat_degree_label(int b);

// Writes the labels on the canvas in its current font (small ones one point
// smaller, not bold) and restores the font.
void draw_grid_labels(Canvas& canvas, const MapState& state, const GraticulePlan& plan);

}  // namespace marvik
