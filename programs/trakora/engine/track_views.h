// What the trackline plotter hands to its look-only tools: the points of a
// track profile between two picked records, the histogram of the last plot
// and the plotted-data information text. Widget-free.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/tools/plot_windows_data.h"
#include "programs/trakora/engine/trakora_state.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace marvik::trakora {

// The profile of `param` from record s to record e (0-based places, either
// direction) of the primary or reference records: along-track distance in
// nautical miles and value in the parameter's unit, the ends named by their
// record numbers. Records without a value are passed over. `path` receives
// the places of the records drawn, in order (first the start).
ProfileData track_profile(const TrakoraState& st, bool reference, TdataType param, std::int32_t s, std::int32_t e,
                          bool zero360, std::vector<std::int32_t>* path = nullptr);

// The histogram of the last plot's classes.
HistogramData track_histogram(const TrakoraState& st);

// The "Plotted Data Info:" text for the view `view`.
std::string plotted_data_info(const TrakoraState& st, const Tlimits& view);

// The status line once the data is drawn.
std::string plotted_status(const TrakoraState& st);

// The colour legend's width: plain for a range of values; for a
// categorical parameter wide enough for its longest id label, as
// `textWidth` measures a label in the legend's font.
inline constexpr int plainLegendWidth = 125;
int id_legend_width(const std::vector<std::string>& labels, const std::function<int(const std::string&)>& textWidth);

}  // namespace marvik::trakora
