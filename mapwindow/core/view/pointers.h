// Record pointers on the map: the glyphs the plotters put on a record
// (identify mark, highlight, deleted, added, undone, interpolation seed,
// edited, located, point marker). Removable ones use an inverting pen so
// that drawing them again takes them off.
#pragma once

#include "mapwindow/core/view/canvas.h"

#include <string>

namespace marvik {

// Draws the glyph named by `pointertype` centred on (x, y) for symbols of
// `pixper` pixels; the canvas's pen and brush are as before afterwards. An
// unknown name draws nothing. Always true.
bool draw_sounding_pointer(Canvas& canvas, int x, int y, const std::string& pointertype, int pixper);

}  // namespace marvik
