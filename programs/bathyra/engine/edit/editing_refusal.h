// The editing commands' refusal of the formats they cannot write back.
#pragma once

#include "foundation/records.h"
#include "programs/bathyra/engine/read/format_kinds.h"

#include <string>

namespace marvik::bathyra {

// The refusal every editing command gives for shapefile and described-layout
// data, which it cannot write back; empty for the other formats.
std::string editing_refusal(TdataFormat f);

}  // namespace marvik::bathyra
