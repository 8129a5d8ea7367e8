/*
 * Turns drawing calls into a list of records that tests can compare as data or as short texts.
 * Each drawing method builds its record through op(), which copies the pen, brush and font of that
 * moment, so later tool changes leave earlier records alone. The list keeps the order of the
 * calls, and described() and of_kind() read it without changing it.
 */
#include "support/recording_canvas.h"

namespace marvik {

std::string CanvasOp::describe() const
{
    auto xy = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    switch (kind) {
    case Line: return "line " + xy(x1, y1) + " " + xy(x2, y2);
    case Rectangle: return "rect " + xy(x1, y1) + " " + xy(x2, y2);
    case FillRect: return "fill " + xy(x1, y1) + " " + xy(x2, y2);
    case Ellipse: return "ellipse " + xy(x1, y1) + " " + xy(x2, y2);
    case Text: return "text " + xy(x1, y1) + " " + text;
    case Pixel: return "pixel " + xy(x1, y1);
    case Polygon: {
        std::string s = "polygon";
        for (const auto& p : points) s += " " + xy(p.x, p.y);
        return s;
    }
    }
    return {};
}

CanvasOp RecordingCanvas::op(CanvasOp::Kind kind, int x1, int y1, int x2, int y2) const
{
    CanvasOp o;
    o.kind = kind;
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = x2;
    o.y2 = y2;
    o.pen = pen;
    o.brush = brush;
    o.font = font;
    return o;
}

// The dash phase is left as it came, so a dashed line is recorded by its end points, with the dash
// style only in the pen.
void RecordingCanvas::segment(int x0, int y0, int x1, int y1, int&)
{
    ops.push_back(op(CanvasOp::Line, x0, y0, x1, y1));
}
void RecordingCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    ops.push_back(op(CanvasOp::Rectangle, x1, y1, x2, y2));
}
void RecordingCanvas::fill_rect(int x1, int y1, int x2, int y2)
{
    ops.push_back(op(CanvasOp::FillRect, x1, y1, x2, y2));
}
void RecordingCanvas::ellipse(int x1, int y1, int x2, int y2) { ops.push_back(op(CanvasOp::Ellipse, x1, y1, x2, y2)); }
void RecordingCanvas::polygon(const std::vector<CanvasPoint>& points)
{
    // The corners stay 0 for a polygon; its shape is in `points` alone.
    CanvasOp o = op(CanvasOp::Polygon, 0, 0, 0, 0);
    o.points = points;
    ops.push_back(o);
}
void RecordingCanvas::set_pixel(int x, int y) { ops.push_back(op(CanvasOp::Pixel, x, y, x, y)); }

void RecordingCanvas::text_out(int x, int y, const std::string& text)
{
    CanvasOp o = op(CanvasOp::Text, x, y, x, y);
    o.text = text;
    ops.push_back(o);
}

// Counts bytes, not characters: "45N" is 18 wide at the default 6, and a character of two bytes in
// UTF-8 counts twice.
int RecordingCanvas::text_width(const std::string& text) { return static_cast<int>(text.size()) * textCharWidth; }
int RecordingCanvas::text_height(const std::string&) { return textHeightPx; }

std::vector<std::string> RecordingCanvas::described() const
{
    std::vector<std::string> out;
    for (const auto& o : ops) out.push_back(o.describe());
    return out;
}

std::vector<CanvasOp> RecordingCanvas::of_kind(CanvasOp::Kind kind) const
{
    std::vector<CanvasOp> out;
    for (const auto& o : ops)
        if (o.kind == kind) out.push_back(o);
    return out;
}

}  // namespace marvik
