// Kinds of data format as the reading, plotting and editing commands see
// them: which formats are shapefiles and which are the grids the plotter
// reads and edits cell by cell.
#pragma once

#include "foundation/records.h"

namespace marvik::bathyra {

bool is_shape_format(TdataFormat f);  // dfSHPT_POINT .. dfSHPT_MULTIPOINTM
bool is_data_grid(TdataFormat f);     // dfBINARYGRID .. dfARCASCIIGRID

}  // namespace marvik::bathyra
