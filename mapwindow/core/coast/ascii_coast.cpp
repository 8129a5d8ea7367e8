/*
 * Draws a coastline from an ASCII file, one point at a time. read_ascii_coast reports to an
 * AsciiWalker, whose pen state and previous point decide whether to move, draw or skip.
 */
#include "mapwindow/core/coast/ascii_coast.h"

#include "foundation/geometry.h"

namespace marvik {

namespace {

// A step between two points is drawn when one of them lies in the view; a
// line that is not a point starts a new line.
class AsciiWalker : public AsciiCoastVisitor {
public:
    AsciiWalker(const Tlimits& view, CoastPainter& painter) : view_(view), painter_(painter) {}

    void gap() override { state_ = PenState::start; }

    void point(std::int32_t lat, std::int32_t lon) override
    {
        // The shifted value is also what becomes prevLon_, so both ends of a step use the same
        // longitude range.
        if (view_.zero360 && lon <= 0) lon += deg360;
        if (!point_in_box_raw(lat, lon, view_)) {
            if (state_ == PenState::inside) {
                painter_.line_to(lat, lon);
                // The pen now rests on this outside point, so a line that comes straight back in
                // continues without a move_to.
                state_ = PenState::drawnOut;
            } else {
                state_ = PenState::outside;
            }
        } else {
            if (state_ == PenState::start) {
                painter_.move_to(lat, lon);
            } else {
                // The pen never went to the previous point in this state, so it must move there
                // before the entering step is drawn.
                if (state_ == PenState::outside) painter_.move_to(prevLat_, prevLon_);
                painter_.line_to(lat, lon);
            }
            state_ = PenState::inside;
        }
        prevLat_ = lat;
        prevLon_ = lon;
    }

private:
    const Tlimits& view_;
    CoastPainter& painter_;
    PenState state_ = PenState::start;
    std::int32_t prevLat_ = 0, prevLon_ = 0;
};

}  // namespace

void draw_ascii_coast(const std::string& path, const std::string& delim, const Tlimits& view, Colour color,
                      CoastPainter& painter)
{
    painter.set_pen(CoastPen{color, 1, false});
    AsciiWalker walker(view, painter);
    read_ascii_coast(path, delim, walker);
}

}  // namespace marvik
