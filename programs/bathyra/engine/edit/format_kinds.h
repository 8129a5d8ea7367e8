// Kinds of data format as the editing commands see them: which formats are
// shapefiles, which are the grids the plotter edits cell by cell, and which
// the editing commands refuse outright.
#pragma once

#include "foundation/records.h"

#include <string>

namespace marvik::bathyra {

bool is_shape_format(TdataFormat f);  // dfSHPT_POINT .. dfSHPT_MULTIPOINTM
bool is_data_grid(TdataFormat f);     // dfBINARYGRID .. dfARCASCIIGRID

// The refusal every editing command gives for shapefile and described-layout
// data, which it cannot write back; empty for the other formats.
std::string editing_refusal(TdataFormat f);

}  // namespace marvik::bathyra
