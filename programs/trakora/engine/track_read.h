// Reading an MGD77T or MAG88T file wholly into the trackline plotter's
// record arrays: the primary file with its parameter flags, value extremes,
// identifier lists and padded bounds, or the reference file drawn beneath it.
// Widget-free: failures go through the prompt service (beep and error box)
// and, for the primary file, into the open change log.
#pragma once

#include "formats/mgd77t/m77t_file.h"
#include "foundation/progress.h"
#include "foundation/records.h"
#include "foundation/textio.h"
#include "programs/trakora/engine/trakora_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::trakora {

// Opens a trackline file of either format as the trackline plotter reads
// it: title lines and headers are passed over wherever they stand (files
// joined with their title lines read as the sounding plotter reads them);
// raises MyException when it cannot be opened or its first line is not
// tab-separated (`label` names the data in the message).
void open_data_lines(mgd77t::Reader& lines, mgd77t::Form form, const std::string& path, const std::string& label,
                     mgd77t::Titles titles = mgd77t::Titles::Anywhere);

// The value slot of the reader's extremes for a parameter code; -1 for none.
int value_slot(TdataType code);

// Reads `state.primary.fileName` in `state.primary.format`; true on success.
// `progress` (may be null) is told the part of the file read; a cancel
// there ends the read with false, no box, and no record held.
bool read_primary_data(TrakoraState& state, Progress* progress = nullptr);
// Reads `state.reference.fileName` in `state.reference.format`; true on
// success. A cancel through `progress` as for the primary file.
bool read_reference_data(TrakoraState& state, Progress* progress = nullptr);

// Pads a freshly grown data extent into the first map view: a point or a
// line becomes a box, a very flat or very tall box is widened, and 5 % of
// the larger span is added round it, no further than the poles and, in
// -180..180 numbering, the date line; a box that then goes round the globe
// becomes the whole band of its numbering.
void pad_data_limits(Tlimits& box);
// The last step of that: a box brought back onto the globe.
void keep_on_the_globe(Tlimits& box);

// A file named on the command line that cannot be opened: the note to
// show; empty for a readable file.
std::string unopened_input_note(const std::string& path);

}  // namespace marvik::trakora
