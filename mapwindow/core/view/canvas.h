// The drawing surface of the map. Everything on the map (graticule, frame,
// coastlines, data symbols, rubber bands and pointers) is drawn through the
// abstract Canvas: the map window draws into an RGB32 image (ImageCanvas),
// tests draw into a RecordingCanvas and compare the calls.
//
// Rules every implementation keeps, because the map relies on them:
// - Lines leave out their end point, so a polyline visits every joint once.
// - Boxes (rectangle, fill_rect, ellipse) include their top-left corner and
//   exclude their bottom-right corner.
// - In inverting mode every pixel of one drawing call is inverted exactly
//   once (a filled shape's outline and inside form one set), so drawing the
//   same mark again restores the picture byte for byte. Removable marks
//   (zoom box, rubber band, located position, pointers) depend on that.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QImage;

namespace marvik {

// A colour as a 24-bit value: red + 256 x green + 65,536 x blue.
using Colour = std::uint32_t;

constexpr Colour rgb_colour(int r, int g, int b)
{
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int colour_red(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int colour_green(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int colour_blue(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr Colour clBlack = rgb_colour(0, 0, 0);
inline constexpr Colour clWhite = rgb_colour(255, 255, 255);
inline constexpr Colour clGray = rgb_colour(128, 128, 128);
inline constexpr Colour clSilver = rgb_colour(192, 192, 192);
inline constexpr Colour clRed = rgb_colour(255, 0, 0);
inline constexpr Colour clLime = rgb_colour(0, 255, 0);
inline constexpr Colour clBlue = rgb_colour(0, 0, 255);
inline constexpr Colour clMaroon = rgb_colour(128, 0, 0);

enum class PenStyle { Solid, Dash, Clear };
enum class PenMode { Copy, Invert };
// BDiagonal: backward-diagonal hatching ("/" lines 8 pixels apart); the
// gaps keep the picture.
enum class BrushStyle { Solid, Clear, BDiagonal };

struct Pen {
    int width = 1;
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
    Colour colour = clBlack;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Colour colour = clWhite;
    bool operator==(const Brush&) const = default;
};

struct Font {
    std::string family;  // empty: the application's default family
    int pointSize = 8;
    bool bold = true;
    bool operator==(const Font&) const = default;
};

struct CanvasPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // The current drawing tools, changed freely between calls.
    Pen pen;
    Brush brush;
    Font font;

    virtual int width() const = 0;
    virtual int height() const = 0;

    void move_to(int x, int y);
    // A line from the pen position to (x, y), leaving out (x, y) itself.
    void line_to(int x, int y);
    // move_to the first point, line_to every further one.
    void polyline(const std::vector<CanvasPoint>& points);
    int pen_x() const { return penX_; }
    int pen_y() const { return penY_; }

    // Outline with the pen, inside with the brush.
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
    // The brush alone, no outline.
    virtual void fill_rect(int x1, int y1, int x2, int y2) = 0;
    // The ellipse inscribed in the box: outline with the pen, inside with the brush.
    virtual void ellipse(int x1, int y1, int x2, int y2) = 0;
    // A closed polygon: inside (even-odd) with the brush, outline with the pen.
    virtual void polygon(const std::vector<CanvasPoint>& points) = 0;
    // Text with its top-left corner at (x, y), in the pen's colour, no background.
    virtual void text_out(int x, int y, const std::string& text) = 0;
    virtual int text_width(const std::string& text) = 0;
    virtual int text_height(const std::string& text) = 0;
    // One pixel in the pen's mode and colour.
    virtual void set_pixel(int x, int y) = 0;
    // Many filled squares of one colour, `size` pixels wide and high, each
    // with its top-left corner at one of `corners`: as fill_rect with a solid
    // brush of `colour` in the pen's mode, but pen and brush stay as they are.
    // The plot passes draw their symbols through it, many at a time.
    virtual void fill_squares(Colour colour, int size, const std::vector<CanvasPoint>& corners);

protected:
    // One segment of line_to, end point excluded; `dashPhase` carries a dash
    // pattern across the segments of one polyline.
    virtual void segment(int x0, int y0, int x1, int y1, int& dashPhase) = 0;

private:
    int penX_ = 0;
    int penY_ = 0;
    int dashPhase_ = 0;
};

// ---------------------------------------------------------------- pixel sets
// Widget-free rasterising shared by the image canvas: each returns the pixels
// of one drawing call, every pixel once.

std::vector<CanvasPoint> line_pixels(int x0, int y0, int x1, int y1, int width, bool dashed, int& dashPhase);
// Outline ring (pen width thick) and inside of the ellipse or rectangle in a
// box; the two sets are disjoint. A clear pen leaves the ring empty and the
// inside covers the whole shape.
void ellipse_pixels(int x1, int y1, int x2, int y2, int penWidth, std::vector<CanvasPoint>& ring,
                    std::vector<CanvasPoint>& inside);
void rectangle_pixels(int x1, int y1, int x2, int y2, int penWidth, std::vector<CanvasPoint>& ring,
                      std::vector<CanvasPoint>& inside);
// Pixels whose centres lie inside the polygon (even-odd rule), within the
// clip rectangle 0..clipW-1, 0..clipH-1.
std::vector<CanvasPoint> polygon_pixels(const std::vector<CanvasPoint>& points, int clipW, int clipH);

// ---------------------------------------------------------------- image canvas

// A canvas over an RGB32 picture; the map's off-screen bitmap.
class ImageCanvas : public Canvas {
public:
    // A new white picture.
    ImageCanvas(int width, int height);
    // Draws into an existing picture (converted to RGB32 when needed).
    explicit ImageCanvas(QImage& image);
    ~ImageCanvas() override;
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    int width() const override;
    int height() const override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void polygon(const std::vector<CanvasPoint>& points) override;
    void text_out(int x, int y, const std::string& text) override;
    int text_width(const std::string& text) override;
    int text_height(const std::string& text) override;
    void set_pixel(int x, int y) override;
    void fill_squares(Colour colour, int size, const std::vector<CanvasPoint>& corners) override;

    // Pixel as a Colour (0 outside the picture).
    Colour pixel(int x, int y) const;
    QImage& image();
    const QImage& image() const;

protected:
    void segment(int x0, int y0, int x1, int y1, int& dashPhase) override;

private:
    void apply(const std::vector<CanvasPoint>& pixels, PenMode mode, Colour colour);
    QImage* image_;
    bool owned_;
};

}  // namespace marvik
