// Drawing an imported ASCII coastline on the map; the file is read by its
// codec (formats/coast/ascii_coast.h).
#pragma once

#include "formats/coast/ascii_coast.h"
#include "mapwindow/core/coast/coast_painter.h"

#include <string>

namespace marvik {

// Draws the file for the view in `color` (pen width 1, copy mode). Raises
// MyException when the file cannot be read.
void draw_ascii_coast(const std::string& path, const std::string& delim, const Tlimits& view, Colour color,
                      CoastPainter& painter);

}  // namespace marvik
