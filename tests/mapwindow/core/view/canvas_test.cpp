/*
 * Checks which pixels the drawing calls touch, on a real QImage through ImageCanvas and as a list
 * of calls through RecordingCanvas. Pen and brush are public fields that stay set between calls,
 * so each test sets what it depends on before drawing. The inverting mode gets the most attention:
 * marks are removed by drawing them again, which works only if both passes flip exactly the same
 * pixels. Those tests therefore compare the whole image before and after.
 */
#include "support/recording_canvas.h"
#include "mapwindow/core/view/canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cstring>

namespace marvik {
namespace {

// A background where every pixel differs, so an inversion that happens twice
// (or not at all) shows.
void paint_gradient(ImageCanvas& c)
{
    // The reference gives direct access to the canvas's own image; a copy would leave the canvas
    // white.
    QImage& img = c.image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb((x * 7) & 255, (y * 11) & 255, (x + y) & 255));
}

QByteArray bytes(const QImage& img)
{
    // This QByteArray constructor copies the data, so the snapshot stays as it was while the
    // canvas is drawn on further.
    return QByteArray(reinterpret_cast<const char*>(img.constBits()), static_cast<int>(img.sizeInBytes()));
}

int count_colour(const ImageCanvas& c, Colour colour)
{
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.pixel(x, y) == colour) ++n;
    return n;
}

TEST(ImageCanvas, LinesLeaveOutTheirEndPoint)
{
    struct Case {
        int x0, y0, x1, y1;
        int drawn;
        CanvasPoint end;
    };
    const Case cases[] = {
        {1, 1, 6, 1, 5, {6, 1}},  // horizontal
        {2, 8, 2, 3, 5, {2, 3}},  // vertical, upward
        {0, 0, 4, 4, 4, {4, 4}},  // diagonal
    };
    for (const auto& k : cases) {
        ImageCanvas c(10, 10);
        c.move_to(k.x0, k.y0);
        c.line_to(k.x1, k.y1);
        // A line covers as many pixels as its longer side has steps: from x 1 to 6 that is 5, with
        // the start drawn and the end left for the next line to begin on.
        EXPECT_EQ(count_colour(c, clBlack), k.drawn) << k.x0 << "," << k.y0;
        EXPECT_EQ(c.pixel(k.x0, k.y0), clBlack);
        EXPECT_EQ(c.pixel(k.end.x, k.end.y), clWhite);
    }
}

TEST(ImageCanvas, InvertingPolylineFlipsEachJointOnce)
{
    ImageCanvas c(20, 20);
    c.pen.mode = PenMode::Invert;
    // A closed square: the start point is reached again as the last end
    // point and so is not drawn a second time.
    c.polyline({{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 2}});
    // Four sides of 10 pixels each, every corner belonging to one side only. A corner flipped
    // twice would be white again and lower the count.
    EXPECT_EQ(count_colour(c, clBlack), 40);
    EXPECT_EQ(count_colour(c, clWhite), 400 - 40);
}

TEST(ImageCanvas, InvertingMarksDrawnTwiceLeaveThePictureUnchanged)
{
    ImageCanvas c(60, 60);
    paint_gradient(c);
    const QByteArray before = bytes(c.image());
    auto marks = [&] {
        // The pen is replaced as a whole because the lambda ends with a thin dashed one; the
        // second run would otherwise start with different tools and not cancel the first.
        c.pen = Pen{3, PenStyle::Solid, PenMode::Invert, clRed};
        c.brush.style = BrushStyle::Clear;
        c.polyline({{5, 5}, {50, 5}, {50, 40}, {5, 40}, {5, 5}});
        c.pen.width = 1;
        c.brush.style = BrushStyle::Solid;
        c.ellipse(20, 20, 27, 27);
        c.rectangle(30, 30, 45, 50);
        c.pen.style = PenStyle::Dash;
        c.move_to(0, 59);
        // The dashes must begin at the same point of their pattern in both runs, or gaps and
        // strokes would not line up and the line would remain.
        c.line_to(59, 0);
        c.fill_rect(1, 1, 4, 4);
    };
    marks();
    // Without this check the test would also pass if nothing were drawn at all.
    EXPECT_NE(bytes(c.image()), before);
    marks();
    EXPECT_EQ(bytes(c.image()), before);
}

TEST(ImageCanvas, InvertingFilledCircleFlipsEveryPixelOnce)
{
    ImageCanvas c(20, 20);
    c.pen.mode = PenMode::Invert;
    c.brush.style = BrushStyle::Solid;
    c.ellipse(2, 2, 12, 12);
    // Outline and inside both turned black: no pixel flipped back to white
    // inside the disc, so the disc is solid.
    for (int y = 2; y < 12; ++y)
        for (int x = 2; x < 12; ++x) {
            double dx = x + 0.5 - 7, dy = y + 0.5 - 7;
            // The circle has its centre at 7,7 and a radius of 5. Testing pixel centres up to a
            // squared distance of 20 instead of 25 leaves out the rim, where the exact pixels
            // depend on rounding.
            if (dx * dx + dy * dy <= 20) {
                EXPECT_EQ(c.pixel(x, y), clBlack) << x << "," << y;
            }
        }
    EXPECT_EQ(c.pixel(12, 7), clWhite);  // right edge of the box is excluded
    EXPECT_EQ(c.pixel(7, 12), clWhite);
}

TEST(ImageCanvas, BoxesExcludeRightAndBottomEdges)
{
    ImageCanvas c(10, 10);
    c.brush.colour = clRed;
    c.rectangle(2, 2, 6, 6);
    EXPECT_EQ(c.pixel(2, 2), clBlack);  // outline
    // The box from 2 to 6 covers pixels 2 to 5, so 5,5 is its last corner and belongs to the
    // outline.
    EXPECT_EQ(c.pixel(5, 5), clBlack);
    EXPECT_EQ(c.pixel(3, 3), clRed);  // inside
    EXPECT_EQ(c.pixel(6, 6), clWhite);
    EXPECT_EQ(c.pixel(6, 3), clWhite);
    c.brush.colour = clBlue;
    c.fill_rect(7, 0, 9, 2);
    EXPECT_EQ(count_colour(c, clBlue), 4);
}

// The image's own batch of squares writes its scan lines directly; it must
// leave the same picture as the plain one (fill_rect per square), squares
// cut by the picture's edges and the inverting mode included, and keep the
// brush as it was.
TEST(ImageCanvas, BatchOfSquaresDrawsAsFillRectPerSquare)
{
    // The squares include ones cut by the edges, two wholly outside, and a pair at 8,8 and 9,8
    // that overlap from size 2 on, where inverting must flip the shared pixels twice.
    const std::vector<CanvasPoint> corners = {{3, 3}, {-2, 4}, {14, 14}, {5, -3}, {8, 8}, {9, 8}, {-9, -9}, {40, 2}};
    for (PenMode mode : {PenMode::Copy, PenMode::Invert}) {
        for (int size = 0; size <= 5; ++size) {
            ImageCanvas fast(16, 16), plain(16, 16);
            paint_gradient(fast);
            paint_gradient(plain);
            for (ImageCanvas* c : {&fast, &plain}) {
                c->pen.mode = mode;
                // A clear brush would normally fill nothing, so the batch has to draw with its own
                // solid colour and then put this brush back.
                c->brush = Brush{BrushStyle::Clear, clLime};
            }
            fast.fill_squares(clRed, size, corners);
            // The qualified name bypasses the override and runs the base class version on the same
            // kind of canvas.
            plain.Canvas::fill_squares(clRed, size, corners);
            EXPECT_EQ(bytes(fast.image()), bytes(plain.image())) << "size " << size;
            EXPECT_EQ(fast.brush.style, BrushStyle::Clear);
            EXPECT_EQ(plain.brush.style, BrushStyle::Clear);
            EXPECT_EQ(plain.brush.colour, clLime);
        }
    }
    ImageCanvas c(4, 4);
    c.fill_squares(clRed, 2, {{1, 1}});
    EXPECT_EQ(count_colour(c, clRed), 4);
    EXPECT_EQ(c.pixel(2, 2), clRed);
    EXPECT_EQ(c.pixel(3, 3), clWhite);
}

TEST(ImageCanvas, DashedLinesHaveGapsAndSolidOnesNone)
{
    ImageCanvas c(100, 4);
    c.pen.style = PenStyle::Dash;
    c.move_to(0, 1);
    c.line_to(100, 1);
    int drawn = count_colour(c, clBlack);
    // The limits are loose because the dash pattern itself is not fixed here, only that strokes
    // and gaps both take a fair share of the 100 pixels.
    EXPECT_GT(drawn, 40);
    EXPECT_LT(drawn, 80);
    c.pen.style = PenStyle::Solid;
    c.move_to(0, 2);
    c.line_to(100, 2);
    EXPECT_EQ(count_colour(c, clBlack), drawn + 100);
}

TEST(ImageCanvas, FarAwayLineIsCutAndDrawnQuickly)
{
    ImageCanvas c(50, 50);
    auto start = std::chrono::steady_clock::now();
    // Each coordinate fits a 32-bit int, but the distance between the ends, 4,000,000,000, does
    // not, so cutting the line to the picture needs wider arithmetic. Stepping through every pixel
    // outside would be far too slow.
    c.move_to(-2000000000, 10);
    c.line_to(2000000000, 10);
    c.move_to(25, -2000000000);
    c.line_to(25, 2000000000);
    auto secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(secs, 2.0);
    for (int x = 0; x < 50; ++x) EXPECT_EQ(c.pixel(x, 10), clBlack) << x;
    for (int y = 0; y < 50; ++y) EXPECT_EQ(c.pixel(25, y), clBlack) << y;
}

TEST(ImageCanvas, TextIsMeasuredAndDrawn)
{
    ImageCanvas c(100, 40);
    // Only relations are checked, since the exact sizes depend on the font available.
    EXPECT_GT(c.text_width("99N"), c.text_width("9"));
    EXPECT_GT(c.text_height("99N"), 5);
    c.text_out(5, 5, "45N");
    EXPECT_GT(count_colour(c, clWhite), 0);
    EXPECT_LT(count_colour(c, clWhite), 100 * 40);
}

TEST(ImageCanvas, PolygonsFillSolidOrHatched)
{
    ImageCanvas c(20, 20);
    // Without an outline, the red count measures the fill alone.
    c.pen.style = PenStyle::Clear;
    c.brush.colour = clRed;
    c.polygon({{2, 2}, {10, 2}, {10, 10}, {2, 10}});
    EXPECT_EQ(count_colour(c, clRed), 64);  // 8 x 8, right and bottom edges out
    EXPECT_EQ(c.pixel(2, 2), clRed);
    EXPECT_EQ(c.pixel(10, 5), clWhite);

    ImageCanvas h(16, 16);
    paint_gradient(h);
    const QByteArray before = bytes(h.image());
    h.pen = Pen{1, PenStyle::Solid, PenMode::Invert, clBlack};
    h.brush.style = BrushStyle::BDiagonal;
    h.polygon({{0, 0}, {16, 0}, {16, 16}, {0, 16}});
    // Every eighth diagonal is hatched: pixels with x + y a multiple of 8,
    // here inside the outline.
    EXPECT_NE(h.pixel(3, 5), rgb_colour((3 * 7) & 255, (5 * 11) & 255, 8));
    EXPECT_EQ(h.pixel(3, 4), rgb_colour((3 * 7) & 255, (4 * 11) & 255, 7));
    // The same polygon again must restore outline and hatching, so the hatch has to keep its
    // position from one call to the next.
    h.polygon({{0, 0}, {16, 0}, {16, 16}, {0, 16}});
    EXPECT_EQ(bytes(h.image()), before);
}

TEST(RecordingCanvas, RecordsCallsWithTheirTools)
{
    RecordingCanvas c;
    c.pen.width = 2;
    c.pen.mode = PenMode::Invert;
    c.polyline({{1, 2}, {3, 4}, {5, 6}});
    c.brush.style = BrushStyle::Clear;
    c.ellipse(0, 0, 7, 7);
    c.text_out(9, 9, "10E");
    EXPECT_EQ(c.described(),
              (std::vector<std::string>{"line 1,2 3,4", "line 3,4 5,6", "ellipse 0,0 7,7", "text 9,9 10E"}));
    // Each operation keeps the tools as they were when it was made. The polyline is stored as two
    // lines, so the ellipse is operation 2, and its clear brush was set only after them.
    EXPECT_EQ(c.ops[0].pen.width, 2);
    EXPECT_EQ(c.ops[0].pen.mode, PenMode::Invert);
    EXPECT_EQ(c.ops[2].brush.style, BrushStyle::Clear);
    // Three characters at 6 pixels each: the recorder measures text without a font, which keeps
    // layouts tested with it the same on every machine.
    EXPECT_EQ(c.text_width("10E"), 18);
}

}  // namespace
}  // namespace marvik
