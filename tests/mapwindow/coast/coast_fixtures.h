// Test helpers for the coastline layers: a painter that records what a layer
// drew, and (from support/coast_files.h) writers of small .b00 and shapefile
// fixtures.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/coast/coast_painter.h"
#include "support/coast_files.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marvik::test {

// Records "pen C W copy|invert", "move LAT,LON", "line LAT,LON",
// "polyline N", "hatch N" (positions in micro-degrees).
class RecordingPainter : public CoastPainter {
public:
    void set_pen(const CoastPen& pen) override;
    void move_to(std::int32_t lat, std::int32_t lon) override;
    void line_to(std::int32_t lat, std::int32_t lon) override;
    void polyline(const std::vector<TlatlonPoint>& points) override;
    void hatch_polygon(const std::vector<TlatlonPoint>& points) override;

    std::vector<std::string> ops;
    std::vector<std::vector<TlatlonPoint>> polylines;
    std::vector<std::vector<TlatlonPoint>> hatches;
    CoastPen pen;
    // Only the line segments drawn, as "LAT,LON-LAT,LON".
    std::vector<std::string> lines;

private:
    std::int32_t penLat_ = 0, penLon_ = 0;
};

}  // namespace marvik::test
