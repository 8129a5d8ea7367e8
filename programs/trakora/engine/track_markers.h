// Point markers of the trackline plotter: the list of flagged primary
// records, filled by the editor's mark button, the edited and deleted
// records, user criteria and quality control, and the text lines of the
// "Data Markers" dialog. Widget-free.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/tools/markers.h"
#include "programs/trakora/engine/trakora_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::trakora {

// Records are named by their 0-based place in the store.

// Appends a marker for primary record `i` with `value`.
void add_marker(TrakoraState& st, std::int32_t i, std::int32_t value);
bool has_marker(const TrakoraState& st, std::int32_t numread);
void clear_markers(TrakoraState& st);

// Marks record `i` unless a marker of its number exists; true when added.
bool mark_record(TrakoraState& st, std::int32_t i);
// Every active edited record / every deleted record, once each.
void mark_edited(TrakoraState& st);
void mark_deleted(TrakoraState& st);

// Marks every primary record meeting all criteria chosen in "Add Markers"
// (survey id, value of `param`, record number, edited only); returns the
// number added.
std::int32_t mark_by_criteria(TrakoraState& st, const HighlightState& c, TdataType param);

// The markers as the "Data Markers" dialog lists them, and the list it
// leaves (entries whose record number it cleared are dropped).
MarkerListState marker_list_of(const TrakoraState& st);
void take_marker_list(TrakoraState& st, const MarkerListState& list);

// The record "Add Markers" offers: the one the editor shows, by its number
// (0 for none, and when no editor shows).
std::int32_t offered_marker_record(const TrakoraState& st, bool editorShown);
// The Markers menu's show item as the markers stand.
const char* show_markers_text(const TrakoraState& st);

}  // namespace marvik::trakora
