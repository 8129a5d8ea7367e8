// What the sounding plotter's redraw keeps from one redraw to the next: the
// plot options in force, the caption of the plotted parameter, and what the
// last pass counted.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace marvik::bathyra {

// The map's own copy of the plot options, taken at the dialog's OK; every
// redraw plots with it. Interval and class origin in tenths of the unit.
struct PlotSettings {
    int colorCount = 0;
    int colorInterval = 0;
    int startContour = 0;
    int endContour = 0;
    int pixelSize = 1;
    bool plotFeatures = false;
    bool showHistogram = false;
    std::array<std::uint32_t, 257> colours{};  // red + 256 green + 65536 blue
};

struct PlotState {
    PlotSettings settings;
    // The plotted parameter as captions, the legend, markers and the
    // histogram name it: set by the read, renewed at each plot options' OK.
    std::string paramCaption;
    // Records of each colour class the last pass plotted (the histogram).
    std::array<std::int32_t, 257> classCounts{};
    // Records the main data's last pass read from its file; a record
    // created on the map is numbered after them.
    std::int32_t fileRecordCount = 0;
};

}  // namespace marvik::bathyra
