// Identifying plotted records: which records lie under a click, the text of
// the point label that shows one of them, which editing commands the label
// allows, and the "Plotted Data Information" summary. Everything works on
// the records the last plot kept; nothing here draws or asks.
#pragma once

#include "mapwindow/core/view/map_state.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/read/format_kinds.h"

#include <cstdint>
#include <string>

namespace marvik {
class CartoCodeTable;
}

namespace marvik::bathyra {

// How far from a symbol's centre (pixels, each way) a click still hits it:
// half the symbol size of the last plot plus one.
int hit_tolerance(int symbolSize);

struct HitResult {
    std::int32_t hits = 0;   // hits counted up to the one shown (or all when it was not reached)
    std::int32_t index = 0;  // record number of the `reveal`-th hit, 0 when there are fewer hits
};
// Walks the plotted records in array order for the `reveal`-th (1-based)
// within `tolerance` pixels of (x, y).
HitResult find_hit(const BathyraState& state, int x, int y, int tolerance, std::int32_t reveal);

// The label text of a plotted record: what it is (added, reference, edited;
// record, shape or cell number) and its value, quality codes, feature or
// shapefile attributes. `carto` names the hydrographic features; null reads
// every feature code as unknown.
std::string label_text(const BathyraState& state, const TplottedRecord& record, CartoCodeTable* carto);

// The editing items a label allows.
LabelMenu menu_for_label(const std::string& label, TdataType param);

// The text of View > "Plotted Data Information": the plotted value range,
// the view and the quality-control checks in force for the data's format.
std::string plotted_data_info(const BathyraState& state, const MapState& map);

bool is_xyz_format(TdataFormat f);      // dfXYA .. dfXYS
bool is_identifier_param(TdataType t);  // survey, line, line-and-point or other ids

}  // namespace marvik::bathyra
