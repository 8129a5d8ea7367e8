// Filling gaps between soundings: the user picks a chain of seed soundings
// and between each two consecutive seeds evenly spaced records are made by
// linear interpolation of position and value, at most the interpolation
// distance apart. Seeds and interpolated records wait in the new-record list
// (in its run while the run goes on, AddedRecords::run) and are written
// on request to a comma-separated XYZ file of their own, `<data>-I<n>.xyz`.
//
// Widget-free: messages and the file chooser go through the prompt service.
#pragma once

#include "mapwindow/core/view/map_state.h"
#include "programs/bathyra/engine/bathyra_state.h"

#include <cstdint>
#include <functional>
#include <string>

namespace marvik::bathyra {

// Marks the entries of an interpolation run: "int_seed" and "interpol".
inline constexpr const char* seedSurvid = "int_seed";
inline constexpr const char* interpolatedSurvid = "interpol";

// Takes plotted record `index` as the run's next seed: from the second seed
// on, the records between it and the previous seed are appended first
// (`placed` is told the pixel of each), then the seed itself. False, with
// the message shown, when the list has no room for them; nothing is
// appended then.
bool interpolate_records(BathyraState& state, const MapState& map, std::int32_t index,
                         const std::function<void(int x, int y)>& placed);

// Ends the seeding run: `keep` moves the run's entries into the list
// proper, otherwise they are dropped.
void end_interpolation_run(BathyraState& state, bool keep);

// The first free `<data without extension>-I<n>.xyz`, n = 1, 2, ...
std::string proposed_interpolation_file(const std::string& dataFileName);

// Asks for the file name and writes every interpolation entry of the list,
// longitude, latitude and value per line. Only once the file is complete
// and in place are the entries taken off the list. False when the user
// cancelled or the file could not be written (reported).
bool save_interpolated_records(BathyraState& state);

// The file's text for the entries waiting in the list.
std::string interpolation_file_text(const BathyraState& state);

}  // namespace marvik::bathyra
