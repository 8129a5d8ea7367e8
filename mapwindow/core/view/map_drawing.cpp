#include "mapwindow/core/view/map_drawing.h"

#include "foundation/prompts.h"

#include <exception>

namespace marvik {

MapDrawing::MapDrawing(MapState& state) : s_(state) {}
MapDrawing::~MapDrawing() = default;

Font MapDrawing::map_font() { return Font{std::string(), 8, true}; }

void MapDrawing::measure_labels()
{
    ImageCanvas probe(4, 4);
    probe.font = map_font();
    s_.labelHeight = probe.text_height("99N");
    s_.mapMargin = probe.text_width("99N") + 20;
    labelsMeasured_ = true;
}

bool MapDrawing::setup(const PlotArea& area)
{
    bitmap_.reset();
    setupOk_ = false;
    if (!labelsMeasured_) measure_labels();
    try {
        FrameLayout f = layout_frame(s_.mapLimits, area, s_.mapMargin);
        if (!f.ok) throw MyException(f.error);
        if (s_.moveImageArmed) ask_image_position(f, area);
        s_.moveImageArmed = false;
        layout_ = f;
        apply_layout(s_, f);
        bitmap_ = std::make_unique<ImageCanvas>(f.imageWidth, f.imageHeight);
        bitmap_->font = map_font();
        plan_ = plan_graticule(s_.mapLimits, f.fullLonSpan, f.fullLatSpan);
        draw_graticule(*bitmap_, s_, plan_);
        bitmap_->pen.width = 1;
        setupOk_ = true;
        return true;
    } catch (const std::exception& e) {
        s_.moveImageArmed = false;
        if (!bitmap_) {
            bitmap_ = std::make_unique<ImageCanvas>(std::max(area.width, 1), std::max(area.height, 1));
            bitmap_->font = map_font();
        }
        beep();
        error_box(std::string("draw_draw_map_setup ") + message_of(e));
        return false;
    }
}

Canvas& MapDrawing::bitmap()
{
    if (!bitmap_) {
        // Drawing outside a pass goes to a scratch picture, never to a
        // dangling one.
        bitmap_ = std::make_unique<ImageCanvas>(1, 1);
    }
    return *bitmap_;
}

void MapDrawing::finish(QImage& picture)
{
    if (!bitmap_) return;
    if (!setupOk_) {
        // The refused view was never laid out: the picture on screen and its
        // projection stay as they were.
        bitmap_.reset();
        return;
    }
    paint_margins(*bitmap_, s_);
    picture = std::move(bitmap_->image());
    bitmap_.reset();
    // lastDrawnStyle is the program window's to set, once its whole
    // picture (data and marks over the finished map) is on screen.
    try {
        ImageCanvas onScreen(picture);
        onScreen.font = map_font();
        draw_grid_labels(onScreen, s_, plan_);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("draw_grid_labels ") + message_of(e));
    }
}

}  // namespace marvik
