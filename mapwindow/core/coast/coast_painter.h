// The drawing surface the coastline and boundary layers draw on. The layers
// work in micro-degrees; the surface turns positions into pixels with the
// map's own transforms, so the layer code needs no widgets and tests can
// record what a layer drew without rendering anything.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/view/canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik {

// A solid pen: width, colour, and copy or inverting mode (inverting marks are
// erased by drawing them again).
struct CoastPen {
    Colour color = clBlack;
    int width = 1;
    bool invert = false;
    bool operator==(const CoastPen&) const = default;
};

// Where the walk of a line stands: at a line's start (pen up), at a point in
// the view, at a point outside it with nothing drawn to it, or at a point
// outside that a line was drawn to.
enum class PenState { start, inside, outside, drawnOut };

class CoastPainter {
public:
    virtual ~CoastPainter() = default;
    virtual void set_pen(const CoastPen& pen) = 0;
    // Pen moves and lines, positions in micro-degrees as the layer computed
    // them (a 0..360 view hands longitudes beyond 180 degrees).
    virtual void move_to(std::int32_t lat, std::int32_t lon) = 0;
    virtual void line_to(std::int32_t lat, std::int32_t lon) = 0;
    // An open polyline through the points in the current pen.
    virtual void polyline(const std::vector<TlatlonPoint>& points) = 0;
    // A closed polygon filled with backward-diagonal hatching in the current
    // (inverting) pen.
    virtual void hatch_polygon(const std::vector<TlatlonPoint>& points) = 0;
};

}  // namespace marvik
