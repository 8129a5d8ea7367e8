/*
 * Draws a .b00 coastline through a CoastPainter, keeping the lines that have at least one end
 * inside the view. draw_b00_file sets the pen first and then passes a SegmentWalker to
 * visit_b00_file. The walker's state carries over from one point to the next and tells whether the
 * painter's pen already stands at the previous point.
 */
#include "mapwindow/core/coast/b00_coast.h"

namespace marvik {

namespace {

// Draws the used points of each segment. Every segment starts with the pen
// up: its first point never joins the last point of the segment before.
class SegmentWalker : public B00Visitor {
public:
    SegmentWalker(const Tlimits& view, CoastPainter& painter) : view_(view), painter_(painter) {}

    void begin_segment() override { state_ = PenState::start; }

    void point(const B00Point& p) override
    {
        const bool outside = p.lat > view_.top || p.lat < view_.bottom || p.lon < view_.left || p.lon > view_.right;
        if (outside) {
            if (p.code == 0 || state_ == PenState::outside || state_ == PenState::drawnOut ||
                state_ == PenState::start) {
                state_ = PenState::outside;
            } else {
                painter_.line_to(p.lat, p.lon);
                state_ = PenState::drawnOut;
            }
        } else {
            if (p.code == 0 || state_ == PenState::start) {
                painter_.move_to(p.lat, p.lon);
            } else {
                // After undrawn outside points the pen is stale, so it moves to prev_ and the line
                // enters from beyond the edge; after drawnOut it already stands there.
                if (state_ == PenState::outside) painter_.move_to(prev_.lat, prev_.lon);
                painter_.line_to(p.lat, p.lon);
            }
            state_ = PenState::inside;
        }
        prev_ = p;
    }

private:
    const Tlimits& view_;
    CoastPainter& painter_;
    PenState state_ = PenState::start;
    B00Point prev_;
};

}  // namespace

void draw_b00_file(const std::string& path, int divisor, const Tlimits& view, Colour color, CoastPainter& painter)
{
    painter.set_pen(CoastPen{color, 1, false});
    SegmentWalker walker(view, painter);
    visit_b00_file(path, divisor, view, walker);
}

}  // namespace marvik
