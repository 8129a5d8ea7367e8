/*
 * Compares the icons of builtin_standard_icon pixel for pixel with those the same QStyle object
 * returns from standardIcon. Both icons are asked for the same size, mode and state, and the
 * pixmaps are brought to one image format before they are compared. The first test walks a grid of
 * styles, pictures, sizes, modes and states; the second takes two pictures outside that grid's
 * list.
 */
#include "foundation/gui/builtin_icons.h"

#include <QImage>
#include <QPainter>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace marvik {

namespace {

// QImage's equality also looks at the pixel format, so both sides are converted to one format
// first; otherwise equal pictures stored differently would count as different.
QImage as_argb(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

QImage painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    // The largest rectangle used below is 150x150 placed at (3, 2), which still fits on 160x160,
    // so no icon is clipped by the canvas.
    QImage canvas(160, 160, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill, two canvases could differ outside the
    // icon.
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    icon.paint(&p, rect, Qt::AlignCenter, mode, state);
    return canvas;
}

}  // namespace

// The quick icons draw exactly as the style's own at every size, in every
// mode and state, through each way a widget asks for them, and on a screen
// of two pixels per point; the style's own reads its files through Qt's
// search of the image format plugins.
TEST(BuiltinIcons, DrawAsTheStylesOwn)
{
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                               QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DialogOkButton};
    const QSize sizes[] = {{2, 2},   {4, 4},   {5, 8},   {8, 5},   {8, 8},    {9, 9},     {10, 16},   {12, 12},
                           {16, 10}, {15, 15}, {16, 16}, {17, 17}, {20, 12},  {24, 24},   {31, 31},   {32, 20},
                           {32, 32}, {33, 33}, {48, 48}, {64, 64}, {100, 40}, {127, 127}, {128, 128}, {150, 150}};
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (const char* styleName : {"fusion", "windows"}) {
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        ASSERT_TRUE(style) << styleName;
        for (QStyle::StandardPixmap picture : pictures) {
            const QIcon own = style->standardIcon(picture);
            const QIcon quick = builtin_standard_icon(*style, picture);
            // Two null icons would agree in the comparisons below, so a null one has to fail here.
            ASSERT_FALSE(quick.isNull());
            for (QSize size : sizes)
                for (QIcon::Mode mode : modes)
                    for (QIcon::State state : {QIcon::Off, QIcon::On}) {
                        const auto where = ::testing::Message()
                                           << styleName << " picture " << picture << " at " << size.width() << "x"
                                           << size.height() << " mode " << mode << " state " << state;
                        EXPECT_EQ(quick.actualSize(size, mode, state), own.actualSize(size, mode, state)) << where;
                        EXPECT_EQ(as_argb(quick.pixmap(size, mode, state)), as_argb(own.pixmap(size, mode, state)))
                            << where;
                        // The size is in points: 16x16 at a ratio of 2.0 may give up to 32x32
                        // pixels.
                        const QPixmap twice = quick.pixmap(size, 2.0, mode, state);
                        EXPECT_EQ(as_argb(twice), as_argb(own.pixmap(size, 2.0, mode, state))) << where;
                        // Comparing the images does not cover the ratio, so it is checked by
                        // itself.
                        EXPECT_EQ(twice.devicePixelRatio(), own.pixmap(size, 2.0, mode, state).devicePixelRatio())
                            << where;
                        const QRect rect(QPoint(3, 2), size);
                        EXPECT_EQ(painted(quick, rect, mode, state), painted(own, rect, mode, state)) << where;
                    }
            EXPECT_EQ(quick.availableSizes(), own.availableSizes());
        }
    }
}

// Pictures the quick icons do not know come from the style itself.
TEST(BuiltinIcons, OtherPicturesAreTheStylesOwn)
{
    std::unique_ptr<QStyle> style(QStyleFactory::create("fusion"));
    for (QStyle::StandardPixmap picture : {QStyle::SP_DialogCancelButton, QStyle::SP_MessageBoxWarning}) {
        const QIcon quick = builtin_standard_icon(*style, picture);
        EXPECT_EQ(as_argb(quick.pixmap(32, 32)), as_argb(style->standardIcon(picture).pixmap(32, 32)));
        EXPECT_EQ(quick.availableSizes(), style->standardIcon(picture).availableSizes());
    }
}

}  // namespace marvik
