// Layers that `marvik-probe render` can draw between the frame setup and the
// finish. A layer registers its option (for instance "--b00 FILE"); render
// runs the layers in the order their options appear on the command line.
#pragma once

#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_frame.h"
#include "mapwindow/core/view/map_state.h"
#include "probe.h"

#include <functional>
#include <string>
#include <vector>

namespace marvik::probe {

struct RenderLayer {
    std::string option;  // "--b00"
    int argCount = 0;    // values that follow the option; -1: every value up to the next option
    std::string usage;   // "[--b00 FILE]"
    // Draws into the map bitmap of the pass with the projection set up.
    std::function<void(const Args& values, MapState& state, Canvas& bitmap)> draw;
};

std::vector<RenderLayer>& render_layers();

// A headless application for text measuring (made once).
void ensure_gui();
std::int32_t int_arg(const std::string& text, const std::string& what);
// "--view T,B,L,R[,360]" and "--size WxH"; refused with ProbeRefused.
Tlimits parse_view(const std::string& text);
PlotArea parse_size(const std::string& text);
// The projection of `view` in `area` as the map window's setup makes it.
MapState laid_out(const Tlimits& view, const PlotArea& area);

struct RegisterRenderLayer {
    explicit RegisterRenderLayer(RenderLayer layer) { render_layers().push_back(std::move(layer)); }
};

}  // namespace marvik::probe
