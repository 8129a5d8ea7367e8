// One drawing pass of the map: the setup fits the view into the plot area,
// fixes the projection in the map state and draws graticule and frame into a
// fresh off-screen bitmap; the layers and the program's data draw into that
// bitmap; the finish paints the margins, hands the bitmap over as the
// picture on screen and writes the graticule labels on it. The map window
// and the probe's render both draw through this class.
#pragma once

#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_frame.h"
#include "mapwindow/core/view/map_state.h"

#include <QImage>

#include <memory>

namespace marvik {

class MapDrawing {
public:
    explicit MapDrawing(MapState& state);
    ~MapDrawing();

    // Measures "99N" in the map font: sets labelHeight and mapMargin. The
    // first setup measures when nothing did before (measuring loads the map
    // font, which a window not yet showing a map need not wait for).
    void measure_labels();

    // The setup for `area`. With moveImageArmed it asks where to place the
    // image first. A view that cannot be drawn (no span, area smaller than
    // the margins) beeps, shows "draw_draw_map_setup " with the reason and
    // gives false; the projection then stays as it was and the bitmap is a
    // blank picture of the area, so the layers can still draw harmlessly.
    bool setup(const PlotArea& area);
    // Where the setup put the image in the plot area.
    const FrameLayout& layout() const { return layout_; }

    // The off-screen bitmap of the pass (valid between setup and finish).
    Canvas& bitmap();
    bool in_pass() const { return bitmap_ != nullptr; }

    // Margins, hand-over into `picture`, labels. After a refused setup the
    // picture is left as it was.
    void finish(QImage& picture);

    // The font of the map picture's labels.
    static Font map_font();

private:
    MapState& s_;
    bool labelsMeasured_ = false;
    std::unique_ptr<ImageCanvas> bitmap_;
    FrameLayout layout_;
    GraticulePlan plan_;
    bool setupOk_ = false;
};

}  // namespace marvik
