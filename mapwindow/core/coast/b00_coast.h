// Drawing the suite's own coastline files (.b00) on the map; the file is
// read by its codec (formats/coast/b00.h).
#pragma once

#include "formats/coast/b00.h"
#include "mapwindow/core/coast/coast_painter.h"

#include <string>

namespace marvik {

// Draws the .b00 file at `path` for the view with the divisor in `color`
// (pen width 1, copy mode), through visit_b00_file; what was drawn before a
// failure stays drawn.
void draw_b00_file(const std::string& path, int divisor, const Tlimits& view, Colour color, CoastPainter& painter);

}  // namespace marvik
