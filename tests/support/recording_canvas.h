// A canvas for tests that records every drawing call, so a test can check
// what a plot drew without pixels.
#pragma once

#include "mapwindow/core/view/canvas.h"

#include <string>
#include <vector>

namespace marvik {

// One recorded drawing call with the tools in force.
struct CanvasOp {
    enum Kind { Line, Rectangle, FillRect, Ellipse, Text, Pixel, Polygon };
    Kind kind = Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<CanvasPoint> points;  // Polygon
    std::string text;
    Pen pen;
    Brush brush;
    Font font;
    // "line 1,2 3,4", "rect ...", "fill ...", "ellipse ...", "text 5,6 45N",
    // "pixel 1,2", "polygon 1,2 3,4 5,6".
    std::string describe() const;
};

// A canvas for tests: records every call and measures text as fixed-width
// characters (textCharWidth per character, textHeightPx high), so layouts
// come out the same on every machine.
class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(int width = 800, int height = 600) : width_(width), height_(height) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    void rectangle(int x1, int y1, int x2, int y2) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void polygon(const std::vector<CanvasPoint>& points) override;
    void text_out(int x, int y, const std::string& text) override;
    int text_width(const std::string& text) override;
    int text_height(const std::string& text) override;
    void set_pixel(int x, int y) override;

    std::vector<CanvasOp> ops;
    int textCharWidth = 6;
    int textHeightPx = 13;

    // The describe() texts of all calls, and of the calls of one kind.
    std::vector<std::string> described() const;
    std::vector<CanvasOp> of_kind(CanvasOp::Kind kind) const;

protected:
    void segment(int x0, int y0, int x1, int y1, int& dashPhase) override;

private:
    CanvasOp op(CanvasOp::Kind kind, int x1, int y1, int x2, int y2) const;
    int width_;
    int height_;
};

}  // namespace marvik
