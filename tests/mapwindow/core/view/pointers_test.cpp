/*
 * Checks the small marks that draw_sounding_pointer puts at a pixel position, from two sides. A
 * recording canvas shows which shapes are drawn, with what tools, and that the caller's tools come
 * back afterwards. A real image shows that the inverting marks erase themselves when drawn a
 * second time, which is what lets a mark be removed without repainting the map.
 */
#include "support/recording_canvas.h"
#include "mapwindow/core/view/pointers.h"

#include <gtest/gtest.h>

#include <QImage>

namespace marvik {
namespace {

QByteArray bytes(const QImage& img)
{
    // This QByteArray constructor copies the pixels, so a snapshot stays as it was while the image
    // is drawn on again.
    return QByteArray(reinterpret_cast<const char*>(img.constBits()), static_cast<int>(img.sizeInBytes()));
}

TEST(SoundingPointer, GlyphsAndTheirTools)
{
    // The colour is compared in Copy mode only, as an inverting pen does not paint with its own.
    // The unknown type must draw nothing and still return true, so its width is not looked at.
    struct Case {
        std::string type;
        int pixper;
        std::vector<std::string> ops;
        int width;
        PenMode mode;
        Colour colour;
    };
    const Case cases[] = {
        {"mark",
         2,
         {"line 42,50 45,50", "line 58,50 55,50", "line 50,42 50,45", "line 50,58 50,55"},
         1,
         PenMode::Invert,
         clBlack},
        {"mark",
         3,
         {"line 41,50 44,50", "line 59,50 56,50", "line 50,41 50,44", "line 50,59 50,56"},
         2,
         PenMode::Invert,
         clBlack},
        {"interpolate", 1, {"line 49,50 52,50", "line 50,49 50,52"}, 1, PenMode::Copy, clBlack},
        {"highlight",
         1,
         {"line 44,44 48,48", "line 52,52 56,56", "line 44,56 48,52", "line 52,48 56,44"},
         1,
         PenMode::Invert,
         clBlack},
        {"delete", 1, {"line 46,46 54,54", "line 54,46 46,54"}, 2, PenMode::Copy, clBlack},
        {"add", 1, {"ellipse 47,47 53,53"}, 1, PenMode::Invert, clBlack},
        {"undo", 1, {"ellipse 44,44 56,56"}, 1, PenMode::Copy, clGray},
        {"seed", 1, {"ellipse 46,46 54,54"}, 1, PenMode::Copy, clBlack},
        {"edited", 1, {"ellipse 43,43 57,57"}, 1, PenMode::Invert, clBlack},
        {"locate", 1, {"ellipse 34,34 66,66", "line 34,50 66,50", "line 50,34 50,66"}, 2, PenMode::Invert, clBlack},
        // pixper 5: a 3-pixel red circle of radius 8.
        {"marker", 5, {"ellipse 42,42 58,58"}, 3, PenMode::Copy, clRed},
        {"nonsense", 5, {}, 0, PenMode::Copy, clBlack},
    };
    for (const auto& k : cases) {
        // The pen and brush are set to values no glyph uses, so a tool that is not restored shows
        // up below.
        RecordingCanvas c;
        c.pen = Pen{7, PenStyle::Dash, PenMode::Copy, clBlue};
        c.brush = Brush{BrushStyle::Solid, clLime};
        EXPECT_TRUE(draw_sounding_pointer(c, 50, 50, k.type, k.pixper));
        EXPECT_EQ(c.described(), k.ops) << k.type;
        if (!c.ops.empty()) {
            EXPECT_EQ(c.ops[0].pen.width, k.width) << k.type;
            EXPECT_EQ(c.ops[0].pen.mode, k.mode) << k.type;
            EXPECT_EQ(c.ops[0].pen.style, PenStyle::Solid) << k.type;
            if (k.mode == PenMode::Copy) {
                EXPECT_EQ(c.ops[0].pen.colour, k.colour) << k.type;
            }
        }
        // The tools are given back.
        EXPECT_EQ(c.pen, (Pen{7, PenStyle::Dash, PenMode::Copy, clBlue})) << k.type;
        EXPECT_EQ(c.brush, (Brush{BrushStyle::Solid, clLime})) << k.type;
    }
}

TEST(SoundingPointer, InvertingGlyphsDrawnTwiceLeaveThePictureIdentical)
{
    ImageCanvas c(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) c.image().setPixel(x, y, qRgb(x * 2, y * 2, (x * y) & 255));
    const QByteArray before = bytes(c.image());
    // These are the types the table above lists with an inverting pen; a Copy glyph would not
    // disappear on the second drawing.
    for (const char* type : {"mark", "highlight", "add", "edited", "locate"}) {
        draw_sounding_pointer(c, 50, 50, type, 3);
        EXPECT_NE(bytes(c.image()), before) << type;
        draw_sounding_pointer(c, 50, 50, type, 3);
        EXPECT_EQ(bytes(c.image()), before) << type;
    }
    // The inverting "add" dot is solid: every pixel inside flipped once.
    draw_sounding_pointer(c, 50, 50, "add", 1);
    // The blue part was 2500 & 255 = 196, so the result is (155, 155, 59). Outline and filling
    // both flipping this pixel would bring back the old colour.
    EXPECT_EQ(c.pixel(50, 50), rgb_colour(255 - 100, 255 - 100, 255 - (2500 & 255)));
}

}  // namespace
}  // namespace marvik
