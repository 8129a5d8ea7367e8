/*
 * Turns drawing calls into lists of pixels and writes those lists into an RGB32 QImage. Rectangles
 * and ellipses get their ring and inside from a pixel-set function and pass through draw_shape to
 * apply, which drops pixels outside the picture and stores or inverts the rest. Lines go from
 * line_to through segment and line_pixels to the same apply, while Canvas keeps the pen position
 * and dash phase between calls. Since apply inverts once per list entry, a pixel listed twice
 * would come out unchanged. Text goes through QPainter, and ImageCanvas::fill_squares writes the
 * scan lines directly.
 */
#include "mapwindow/core/view/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace marvik {

namespace {

// Dashes of the graticule: 6 pixels drawn, 4 left out.
constexpr int dashOn = 6;
constexpr int dashPeriod = 10;

// Orders the points by row, then column. That puts equal points next to each other, which
// std::unique needs in order to remove every duplicate.
void sort_unique(std::vector<CanvasPoint>& pts)
{
    std::sort(pts.begin(), pts.end(),
              [](const CanvasPoint& a, const CanvasPoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
}

// Lets callers give any two opposite corners. The loops that follow are half-open, so the larger
// coordinate is the excluded one either way: x from 10 to 4 covers columns 4 to 9.
void normalise_box(int& x1, int& y1, int& x2, int& y2)
{
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
}

// Splits the shape `inside` (sorted, unique) into its ring of `penWidth`
// pixels next to the outside and the rest.
void split_ring(const std::vector<CanvasPoint>& shape, int x1, int y1, int w, int h, int penWidth,
                std::vector<CanvasPoint>& ring, std::vector<CanvasPoint>& inside)
{
    ring.clear();
    inside.clear();
    // Without a pen there is no ring, and the whole shape belongs to the inside.
    if (penWidth <= 0) {
        inside = shape;
        return;
    }
    // depth[i] = steps from the outside (4-neighbour erosion count), capped.
    std::vector<int> depth(static_cast<std::size_t>(w) * h, 0);
    // The index is not checked here: every point of the shape must lie in the box, and neighbours
    // are tested against the box before they are looked up.
    auto at = [&](int x, int y) -> int& { return depth[static_cast<std::size_t>(y - y1) * w + (x - x1)]; };
    for (const auto& p : shape) at(p.x, p.y) = 1;
    // Each pass raises a pixel to pass + 1 when its four neighbours have reached pass. With a pen
    // of 2 on a 7 x 7 square, the middle row becomes 1 2 2 2 2 2 1.
    for (int pass = 1; pass < penWidth; ++pass) {
        std::vector<int> next = depth;
        for (const auto& p : shape) {
            if (depth[static_cast<std::size_t>(p.y - y1) * w + (p.x - x1)] < pass) continue;
            auto deep = [&](int x, int y) {
                return x >= x1 && x < x1 + w && y >= y1 && y < y1 + h && at(x, y) >= pass;
            };
            if (deep(p.x - 1, p.y) && deep(p.x + 1, p.y) && deep(p.x, p.y - 1) && deep(p.x, p.y + 1))
                next[static_cast<std::size_t>(p.y - y1) * w + (p.x - x1)] = pass + 1;
        }
        depth.swap(next);
    }
    for (const auto& p : shape) {
        auto deep = [&](int x, int y) {
            return x >= x1 && x < x1 + w && y >= y1 && y < y1 + h && at(x, y) >= penWidth;
        };
        // An inside pixel needs full depth itself and in its four neighbours. In the 7 x 7 example
        // with a pen of 2 that leaves columns 2 to 4 of the middle row, so the ring takes columns
        // 0, 1, 5 and 6. With a pen of 1 no pass runs and this test alone finds the ring.
        bool interior = at(p.x, p.y) >= penWidth && deep(p.x - 1, p.y) && deep(p.x + 1, p.y) && deep(p.x, p.y - 1) &&
                        deep(p.x, p.y + 1);
        (interior ? inside : ring).push_back(p);
    }
}

}  // namespace

// ---------------------------------------------------------------- Canvas

void Canvas::move_to(int x, int y)
{
    // A move also restarts the dash pattern. line_to leaves the phase running, so dashes continue
    // evenly across the joints of a polyline.
    penX_ = x;
    penY_ = y;
    dashPhase_ = 0;
}

// The pen moves to the end point although that pixel is not drawn; a following segment draws it as
// its own start. The dash phase goes by reference so that the segment can advance it.
void Canvas::line_to(int x, int y)
{
    segment(penX_, penY_, x, y, dashPhase_);
    penX_ = x;
    penY_ = y;
}

void Canvas::polyline(const std::vector<CanvasPoint>& points)
{
    // An empty list leaves pen position and dash phase alone; a single point moves the pen and
    // draws nothing.
    if (points.empty()) return;
    move_to(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) line_to(points[i].x, points[i].y);
}

// ---------------------------------------------------------------- pixel sets

std::vector<CanvasPoint> line_pixels(int x0, int y0, int x1, int y1, int width, bool dashed, int& dashPhase)
{
    // Walks the centre line in whole-number Bresenham steps, then widens each pixel into a square.
    // The start is included and the end is not: (0,0) to (3,1) gives (0,0), (1,0) and (2,1).
    std::vector<CanvasPoint> centre;
    // A deep zoom puts coastline points millions of pixels away: cut such a
    // segment to a box well beyond any picture first, so that the walk
    // stays short. The cut end lies outside the picture either way.
    constexpr double lim = 32000.0;
    if (std::abs(x0) > lim || std::abs(y0) > lim || std::abs(x1) > lim || std::abs(y1) > lim) {
        double t0 = 0.0, t1 = 1.0;
        // The differences are taken in double because two far-apart int coordinates could overflow
        // int.
        double fx = x0, fy = y0, ddx = static_cast<double>(x1) - x0, ddy = static_cast<double>(y1) - y0;
        // Narrows t0..t1, the part of the segment inside the box, against one edge (Liang-Barsky).
        // p is the movement towards that edge and q the distance to it; p = 0 means parallel,
        // which passes only on the inner side. From x = 0 to 64000, the right edge gives r = 32000
        // / 64000, so t1 becomes 0.5.
        auto clip = [&](double p, double q) {
            if (p == 0.0) return q >= 0.0;
            double r = q / p;
            if (p < 0.0) {
                if (r > t1) return false;
                if (r > t0) t0 = r;
            } else {
                if (r < t0) return false;
                if (r < t1) t1 = r;
            }
            return true;
        };
        // A segment that misses the box gives no pixels and leaves the dash phase where it was.
        if (!clip(-ddx, fx + lim) || !clip(ddx, lim - fx) || !clip(-ddy, fy + lim) || !clip(ddy, lim - fy))
            return centre;
        bool endCut = t1 < 1.0;
        x0 = static_cast<int>(std::lround(fx + t0 * ddx));
        y0 = static_cast<int>(std::lround(fy + t0 * ddy));
        int nx1 = static_cast<int>(std::lround(fx + t1 * ddx));
        int ny1 = static_cast<int>(std::lround(fy + t1 * ddy));
        // A cut end is drawn too: only the true end point is left out.
        if (endCut) {
            // The walk leaves out its last point, so the cut end moves one pixel on, from 32000 to
            // 32001 in the example. A coordinate equal to the start stays, which keeps level and
            // upright lines straight.
            nx1 += nx1 > x0 ? 1 : (nx1 < x0 ? -1 : 0);
            ny1 += ny1 > y0 ? 1 : (ny1 < y0 ? -1 : 0);
        }
        x1 = nx1;
        y1 = ny1;
    }
    // dy is held as a negative number, so the error term starts as the plain sum dx + dy.
    long long dx = std::llabs(static_cast<long long>(x1) - x0);
    long long dy = -std::llabs(static_cast<long long>(y1) - y0);
    int sx = x0 < x1 ? 1 : -1;
    int sy = y0 < y1 ? 1 : -1;
    long long err = dx + dy;
    long long x = x0, y = y0;
    // One step per pixel along the longer axis stops just before the end point. A segment of no
    // length therefore gives no pixels.
    long long steps = std::max(dx, -dy);
    centre.reserve(static_cast<std::size_t>(steps));
    for (long long i = 0; i < steps; ++i) {
        bool on = !dashed || (dashPhase % dashPeriod) < dashOn;
        if (on) centre.push_back(CanvasPoint{static_cast<int>(x), static_cast<int>(y)});
        // Pixels in a gap count too, otherwise the phase would stick at the first gap and nothing
        // more would be drawn.
        ++dashPhase;
        // Both tests use the error from before this step; when both hold, the walk moves
        // diagonally.
        long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    if (width <= 1) return centre;
    std::vector<CanvasPoint> wide;
    // A 2-pixel line covers the pixel before it and its own, so the map's
    // frame edge sits just inside the margins that are painted afterwards.
    int lo = -(width / 2);
    // Width 2 covers offsets -1 to 0, width 3 covers -1 to 1 and width 4 covers -2 to 1.
    int hi = (width - 1) / 2;
    wide.reserve(centre.size() * width * width);
    for (const auto& p : centre)
        for (int oy = lo; oy <= hi; ++oy)
            for (int ox = lo; ox <= hi; ++ox) wide.push_back(CanvasPoint{p.x + ox, p.y + oy});
    // The squares of neighbouring centre pixels overlap. Without this step an inverted wide line
    // would flip some pixels back.
    sort_unique(wide);
    return wide;
}

void ellipse_pixels(int x1, int y1, int x2, int y2, int penWidth, std::vector<CanvasPoint>& ring,
                    std::vector<CanvasPoint>& inside)
{
    normalise_box(x1, y1, x2, y2);
    ring.clear();
    inside.clear();
    int w = x2 - x1;
    int h = y2 - y1;
    // Leaves before the half axes are used as divisors; an empty box draws nothing.
    if (w <= 0 || h <= 0) return;
    double a = w / 2.0;
    double b = h / 2.0;
    double cx = x1 + a;
    double cy = y1 + b;
    std::vector<CanvasPoint> shape;
    for (int py = y1; py < y2; ++py) {
        double ny = (py + 0.5 - cy) / b;
        for (int px = x1; px < x2; ++px) {
            double nx = (px + 0.5 - cx) / a;
            // A pixel belongs to the ellipse when its centre does, with a tiny allowance for
            // rounding on the curve itself. In a 4 x 4 box a corner gives 0.75² + 0.75² = 1.125
            // and drops out, leaving 12 pixels.
            if (nx * nx + ny * ny <= 1.0 + 1e-9) shape.push_back(CanvasPoint{px, py});
        }
    }
    split_ring(shape, x1, y1, w, h, penWidth, ring, inside);
}

void rectangle_pixels(int x1, int y1, int x2, int y2, int penWidth, std::vector<CanvasPoint>& ring,
                      std::vector<CanvasPoint>& inside)
{
    normalise_box(x1, y1, x2, y2);
    ring.clear();
    inside.clear();
    for (int py = y1; py < y2; ++py)
        for (int px = x1; px < x2; ++px) {
            // Columns 0 to 9 with a pen of 2 give ring columns 0, 1, 8 and 9. A pen of at least
            // half the width or height turns the whole box into ring.
            bool edge = penWidth > 0 &&
                        (px < x1 + penWidth || px >= x2 - penWidth || py < y1 + penWidth || py >= y2 - penWidth);
            (edge ? ring : inside).push_back(CanvasPoint{px, py});
        }
}

std::vector<CanvasPoint> polygon_pixels(const std::vector<CanvasPoint>& points, int clipW, int clipH)
{
    std::vector<CanvasPoint> out;
    if (points.size() < 3) return out;
    long long minY = points[0].y, maxY = points[0].y;
    for (const auto& p : points) {
        minY = std::min<long long>(minY, p.y);
        maxY = std::max<long long>(maxY, p.y);
    }
    // Only rows inside the clip are scanned, so a polygon reaching far outside the picture costs
    // no extra rows.
    minY = std::max<long long>(minY, 0);
    maxY = std::min<long long>(maxY, clipH - 1);
    std::vector<double> xs;
    for (long long y = minY; y <= maxY; ++y) {
        double cy = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            double ay = a.y + 0.5, by = b.y + 0.5;
            // Counts an edge at its upper end but not at its lower one: y from 0 to 4 crosses rows
            // 0 to 3. A corner between two edges is thus not counted twice on the way through,
            // level edges never count, and the crossings of a row come in pairs.
            if ((ay <= cy && by > cy) || (by <= cy && ay > cy))
                xs.push_back(a.x + 0.5 + (cy - ay) / (by - ay) * (static_cast<double>(b.x) - a.x));
        }
        // Crossings arrive in the order of the edges, but pairing them into inside spans needs
        // them from left to right.
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixel centres px + 0.5 in [xs[i], xs[i+1]).
            double from = std::max(std::ceil(xs[i] - 0.5), 0.0);
            // The right crossing is excluded: crossings at 0.5 and 4.5 give pixels 0 to 3.
            double to = std::min(std::ceil(xs[i + 1] - 0.5) - 1, static_cast<double>(clipW - 1));
            for (double x = from; x <= to; ++x) out.push_back(CanvasPoint{static_cast<int>(x), static_cast<int>(y)});
        }
    }
    return out;
}

void Canvas::fill_squares(Colour colour, int size, const std::vector<CanvasPoint>& corners)
{
    if (size <= 0) return;
    // fill_rect takes its colour from the brush, so the brush is swapped for the loop and put
    // back. The pen is untouched, and its mode still applies.
    const Brush kept = brush;
    brush = Brush{BrushStyle::Solid, colour};
    for (const CanvasPoint& p : corners) fill_rect(p.x, p.y, p.x + size, p.y + size);
    brush = kept;
}

// ---------------------------------------------------------------- ImageCanvas

ImageCanvas::ImageCanvas(int width, int height)
    : image_(new QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)), owned_(true)
{
    // QImage does not initialise the pixels of a new picture. Sizes below 1 have been raised to 1,
    // because an empty QImage has no scan lines to draw into.
    image_->fill(Qt::white);
}

// Borrows the picture, which must outlive the canvas. A conversion replaces the caller's own
// image, since the scan lines are accessed as 32-bit QRgb values.
ImageCanvas::ImageCanvas(QImage& image) : image_(&image), owned_(false)
{
    if (image_->format() != QImage::Format_RGB32) *image_ = image_->convertToFormat(QImage::Format_RGB32);
}

ImageCanvas::~ImageCanvas()
{
    if (owned_) delete image_;
}

int ImageCanvas::width() const { return image_->width(); }
int ImageCanvas::height() const { return image_->height(); }
QImage& ImageCanvas::image() { return *image_; }
const QImage& ImageCanvas::image() const { return *image_; }

// Black is also 0, so the result alone does not tell a black pixel from a position outside the
// picture.
Colour ImageCanvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return 0;
    QRgb p = reinterpret_cast<const QRgb*>(image_->constScanLine(y))[x];
    return rgb_colour(qRed(p), qGreen(p), qBlue(p));
}

void ImageCanvas::apply(const std::vector<CanvasPoint>& pixels, PenMode mode, Colour colour)
{
    const int w = image_->width();
    const int h = image_->height();
    // Colour has red in its lowest byte and QRgb has blue there, so the channels are repacked.
    const QRgb value = qRgb(colour_red(colour), colour_green(colour), colour_blue(colour));
    for (const auto& p : pixels) {
        // Clipping here lets the line, rectangle and ellipse functions return pixels outside the
        // picture.
        if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
        QRgb* line = reinterpret_cast<QRgb*>(image_->scanLine(p.y));
        // Flips the three colour bytes and keeps the top one: FF102030 becomes FFEFDFCF, and a
        // second pass restores it.
        if (mode == PenMode::Invert) line[p.x] ^= 0x00FFFFFFu;
        else
            line[p.x] = value;
    }
}

void ImageCanvas::segment(int x0, int y0, int x1, int y1, int& dashPhase)
{
    // A clear pen returns before the walk, so it does not advance the dash phase.
    if (pen.style == PenStyle::Clear) return;
    apply(line_pixels(x0, y0, x1, y1, pen.width, pen.style == PenStyle::Dash, dashPhase), pen.mode, pen.colour);
}

namespace {

// Draws a shape's ring and inside with the pen and brush. In inverting mode
// the two sets are applied in one pass so that each pixel flips once.
template <typename Apply>
void draw_shape(std::vector<CanvasPoint>& ring, std::vector<CanvasPoint>& inside, const Pen& pen, const Brush& brush,
                Apply apply)
{
    bool penOn = pen.style != PenStyle::Clear;
    bool brushOn = brush.style != BrushStyle::Clear;
    // Keeps pixels whose x + y is a multiple of 8, such as (3,5) and (4,4). The pattern is tied to
    // the picture's origin, so hatching in neighbouring shapes lines up.
    if (brush.style == BrushStyle::BDiagonal)
        std::erase_if(inside, [](const CanvasPoint& p) { return ((p.x + p.y) & 7) != 0; });
    if (pen.mode == PenMode::Invert) {
        std::vector<CanvasPoint> all;
        if (penOn) all.insert(all.end(), ring.begin(), ring.end());
        if (brushOn) all.insert(all.end(), inside.begin(), inside.end());
        apply(all, PenMode::Invert, 0);
        return;
    }
    if (brushOn) apply(inside, PenMode::Copy, brush.colour);
    if (penOn) apply(ring, PenMode::Copy, pen.colour);
}

}  // namespace

void ImageCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    std::vector<CanvasPoint> ring, inside;
    rectangle_pixels(x1, y1, x2, y2, pen.style == PenStyle::Clear ? 0 : pen.width, ring, inside);
    draw_shape(ring, inside, pen, brush,
               [this](const std::vector<CanvasPoint>& p, PenMode m, Colour c) { apply(p, m, c); });
}

void ImageCanvas::fill_rect(int x1, int y1, int x2, int y2)
{
    if (brush.style == BrushStyle::Clear) return;
    normalise_box(x1, y1, x2, y2);
    // Cuts the box to the picture before listing pixels, so a huge box costs no more than the
    // visible part.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, image_->width());
    y2 = std::min(y2, image_->height());
    std::vector<CanvasPoint> pts;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) pts.push_back(CanvasPoint{x, y});
    // The pen's mode governs this fill although no outline is drawn; in inverting mode the brush
    // colour has no effect.
    apply(pts, pen.mode, brush.colour);
}

void ImageCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    std::vector<CanvasPoint> ring, inside;
    ellipse_pixels(x1, y1, x2, y2, pen.style == PenStyle::Clear ? 0 : pen.width, ring, inside);
    draw_shape(ring, inside, pen, brush,
               [this](const std::vector<CanvasPoint>& p, PenMode m, Colour c) { apply(p, m, c); });
}

void ImageCanvas::polygon(const std::vector<CanvasPoint>& points)
{
    if (points.empty()) return;
    if (brush.style != BrushStyle::Clear) {
        std::vector<CanvasPoint> inside = polygon_pixels(points, image_->width(), image_->height());
        if (brush.style == BrushStyle::BDiagonal)
            std::erase_if(inside, [](const CanvasPoint& p) { return ((p.x + p.y) & 7) != 0; });
        apply(inside, pen.mode, brush.colour);
    }
    if (pen.style == PenStyle::Clear) return;
    std::vector<CanvasPoint> closed = points;
    // Repeating the first point draws the closing edge; since a line leaves out its end, the first
    // corner is not drawn again.
    closed.push_back(points.front());
    polyline(closed);
}

void ImageCanvas::set_pixel(int x, int y) { apply({CanvasPoint{x, y}}, pen.mode, pen.colour); }

// Straight into the scan lines, clipped to the picture: a data plot draws
// hundreds of thousands of these, and a pixel list per square would cost
// more than reading the record.
void ImageCanvas::fill_squares(Colour colour, int size, const std::vector<CanvasPoint>& corners)
{
    if (size <= 0) return;
    const int w = image_->width();
    const int h = image_->height();
    const QRgb value = qRgb(colour_red(colour), colour_green(colour), colour_blue(colour));
    const bool invert = pen.mode == PenMode::Invert;
    for (const CanvasPoint& p : corners) {
        // A square of size 3 at x = -1 keeps columns 0 and 1. One wholly outside gets an empty
        // range and the loops do not run.
        const int x1 = std::max(p.x, 0), x2 = std::min(p.x + size, w);
        const int y1 = std::max(p.y, 0), y2 = std::min(p.y + size, h);
        for (int y = y1; y < y2; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image_->scanLine(y));
            for (int x = x1; x < x2; ++x) {
                if (invert) line[x] ^= 0x00FFFFFFu;
                else
                    line[x] = value;
            }
        }
    }
}

namespace {
QFont qfont(const Font& f)
{
    QFont q;
    if (!f.family.empty()) q.setFamily(QString::fromLatin1(f.family.c_str()));
    // QFont does not accept a point size of zero or less.
    q.setPointSize(std::max(f.pointSize, 1));
    q.setBold(f.bold);
    return q;
}
}  // namespace

void ImageCanvas::text_out(int x, int y, const std::string& text)
{
    QPainter painter(image_);
    painter.setFont(qfont(font));
    painter.setPen(QColor(colour_red(pen.colour), colour_green(pen.colour), colour_blue(pen.colour)));
    QFontMetrics fm(painter.font());
    // drawText takes the baseline, so the ascent is added to make y the top of the text. The bytes
    // are read as Latin-1, which the degree sign of the grid labels relies on.
    painter.drawText(x, y + fm.ascent(), QString::fromLatin1(text.data(), static_cast<int>(text.size())));
}

int ImageCanvas::text_width(const std::string& text)
{
    // Measures with the picture as paint device, so that widths match what text_out draws on it.
    QFontMetrics fm(qfont(font), image_);
    return fm.horizontalAdvance(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
}

// Gives the line height of the current font, whatever the text.
int ImageCanvas::text_height(const std::string&)
{
    QFontMetrics fm(qfont(font), image_);
    return fm.height();
}

}  // namespace marvik
