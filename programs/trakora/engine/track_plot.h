// The trackline plotter's picture, widget-free: which records lie in the
// view and what range their values span, the drawing of the reference and
// primary records coloured by class, and the deletion polygons and markers
// over them. The main window's draw_map runs these between the base
// window's frame, coastline and finish.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_state.h"
#include "programs/trakora/engine/trakora_state.h"

#include <functional>
#include <string>

namespace marvik::trakora {

// Whether a position lies in the view (edges included; a 0..360 view takes
// negative longitudes +360 degrees).
bool in_view(const Tlimits& view, std::int32_t lat, std::int32_t lon);

// Categorical parameters: survey ids and line/point ids.
bool categorical(TdataType code);

// Steps 2 and 3 of a redraw: the records in view and the value range for
// `reason`. False with the warning to show when the view holds nothing to
// plot of the parameter.
bool scan_view(TrakoraState& st, const Tlimits& view, TuserMapType reason, std::string& warning);

// The plotted value of record `r` for `code` (hundredths; categorical codes
// 100 x (1 + the id's place in the list)); noDataInteger when it has none.
// Raises when a categorical id is not in the list. `id` is the record's
// survey id (dtSURVID) or line id (dtLINEID_PTID).
std::int32_t plotted_value(const TplotValues7788& r, std::string_view id, TdataType code, const SortedIds& ids);
std::int32_t plotted_value(const TrakoraState& st, const TplotData7788& r, TdataType code, const SortedIds& ids);

// Draws the reference records (when shown) and the primary records in view,
// storing each one's pixel; counts the classes and the points drawn.
// Records outside the view get a pixel no click reaches.
void plot_data_points(TrakoraState& st, const MapState& map, Canvas& canvas);

// The deletion polygons (red when applied, green when pending).
void draw_polygons(const TrakoraState& st, const MapState& map, Canvas& canvas);
// Calls `pointer` with the pixel of every marker in view.
void draw_markers(const TrakoraState& st, const MapState& map, const std::function<void(int, int)>& pointer);

inline constexpr std::int16_t offMapPixel = -32768;

}  // namespace marvik::trakora
