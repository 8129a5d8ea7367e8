/*
 * Turns painter calls into text that tests can compare. Calls append to ops in the order they
 * come, while lines holds just the strokes, built from the pen position that move_to and line_to
 * leave behind.
 */
#include "coast_fixtures.h"

namespace marvik::test {

namespace {
std::string pos(std::int32_t lat, std::int32_t lon) { return std::to_string(lat) + "," + std::to_string(lon); }
}  // namespace

void RecordingPainter::set_pen(const CoastPen& p)
{
    pen = p;
    ops.push_back("pen " + std::to_string(p.color) + " " + std::to_string(p.width) + (p.invert ? " invert" : " copy"));
}

void RecordingPainter::move_to(std::int32_t lat, std::int32_t lon)
{
    ops.push_back("move " + pos(lat, lon));
    penLat_ = lat;
    penLon_ = lon;
}

void RecordingPainter::line_to(std::int32_t lat, std::int32_t lon)
{
    ops.push_back("line " + pos(lat, lon));
    // The stroke starts at the old pen position, so this has to run before penLat_ and penLon_
    // change.
    lines.push_back(pos(penLat_, penLon_) + "-" + pos(lat, lon));
    penLat_ = lat;
    penLon_ = lon;
}

void RecordingPainter::polyline(const std::vector<TlatlonPoint>& points)
{
    ops.push_back("polyline " + std::to_string(points.size()));
    polylines.push_back(points);
}

void RecordingPainter::hatch_polygon(const std::vector<TlatlonPoint>& points)
{
    ops.push_back("hatch " + std::to_string(points.size()));
    hatches.push_back(points);
}

}  // namespace marvik::test
