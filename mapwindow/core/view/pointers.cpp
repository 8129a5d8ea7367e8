/*
 * Draws one small pointer shape centred on a pixel, picked by its type name, and then puts the
 * caller's pen and brush back. Shapes with an inverting pen can be taken off by drawing them again
 * at the same place, while those with a copying pen stay until the picture beneath is redrawn. An
 * unknown type draws nothing and still returns true.
 */
#include "mapwindow/core/view/pointers.h"

namespace marvik {

namespace {

void line(Canvas& c, int x1, int y1, int x2, int y2)
{
    c.move_to(x1, y1);
    c.line_to(x2, y2);
}

}  // namespace

bool draw_sounding_pointer(Canvas& c, int x, int y, const std::string& type, int pixper)
{
    // Copies, because the branches overwrite the canvas pen and brush while still reading the
    // caller's pen colour from here.
    const Pen pen = c.pen;
    const Brush brush = c.brush;
    const int px = pixper;
    if (type == "mark") {
        // The gap around the centre widens with pixper while the arms keep their length: at 3 the
        // left arm runs from x - 9 to x - 6 with a 2-pixel pen.
        c.pen = Pen{px >= 3 ? 2 : 1, PenStyle::Solid, PenMode::Invert, pen.colour};
        line(c, x - 6 - px, y, x - px - 3, y);
        line(c, x + 6 + px, y, x + px + 3, y);
        line(c, x, y - 6 - px, x, y - px - 3);
        line(c, x, y + 6 + px, x, y + px + 3);
    } else if (type == "interpolate") {
        c.pen = Pen{1, PenStyle::Solid, PenMode::Copy, clBlack};
        line(c, x - 1, y, x + 2, y);
        line(c, x, y - 1, x, y + 2);
    } else if (type == "highlight") {
        c.pen = Pen{1, PenStyle::Solid, PenMode::Invert, pen.colour};
        line(c, x - 6, y - 6, x - 2, y - 2);
        line(c, x + 2, y + 2, x + 6, y + 6);
        line(c, x - 6, y + 6, x - 2, y + 2);
        line(c, x + 2, y - 2, x + 6, y - 6);
    } else if (type == "delete") {
        c.pen = Pen{2, PenStyle::Solid, PenMode::Copy, clBlack};
        line(c, x - 4, y - 4, x + 4, y + 4);
        line(c, x + 4, y - 4, x - 4, y + 4);
    } else if (type == "add") {
        // Inverting and filled: outline and inside flip once each, so a
        // second "add" takes the dot off again.
        c.pen = Pen{1, PenStyle::Solid, PenMode::Invert, pen.colour};
        c.brush.style = BrushStyle::Solid;
        c.ellipse(x - 3, y - 3, x + 3, y + 3);
    } else if (type == "undo") {
        c.pen = Pen{1, PenStyle::Solid, PenMode::Copy, clGray};
        c.brush = Brush{BrushStyle::Solid, clGray};
        c.ellipse(x - 6, y - 6, x + 6, y + 6);
    } else if (type == "seed") {
        c.pen = Pen{1, PenStyle::Solid, PenMode::Copy, clBlack};
        // Only the style changes; a clear brush leaves the picture inside the ring visible.
        c.brush.style = BrushStyle::Clear;
        c.ellipse(x - 4, y - 4, x + 4, y + 4);
    } else if (type == "edited") {
        c.pen = Pen{1, PenStyle::Solid, PenMode::Invert, pen.colour};
        c.brush.style = BrushStyle::Clear;
        c.ellipse(x - 7, y - 7, x + 7, y + 7);
    } else if (type == "locate") {
        c.pen = Pen{2, PenStyle::Solid, PenMode::Invert, pen.colour};
        c.brush.style = BrushStyle::Clear;
        c.ellipse(x - 16, y - 16, x + 16, y + 16);
        // Thins the pen for the cross only; it keeps inverting, so a repeat call removes ring and
        // cross together.
        c.pen.width = 1;
        line(c, x - 16, y, x + 16, y);
        line(c, x, y - 16, x, y + 16);
    } else if (type == "marker") {
        // Integer division steps the width up at every second pixper: 1 gives width 1 and radius
        // 4, 3 gives 2 and 6, 5 gives 3 and 8.
        const int w = (px - 1) / 2 + 1;
        const int e = 2 * w + 2;
        c.pen = Pen{w, PenStyle::Solid, PenMode::Copy, clRed};
        c.brush.style = BrushStyle::Clear;
        c.ellipse(x - e, y - e, x + e, y + e);
    }
    // Every branch must fall through to here, or its pen and brush would leak into later drawing.
    c.pen = pen;
    c.brush = brush;
    return true;
}

}  // namespace marvik
