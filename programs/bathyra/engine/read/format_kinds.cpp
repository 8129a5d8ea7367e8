/*
 * Tests formats by enumerator range, so both answers depend on the order of TdataFormat.
 */
#include "programs/bathyra/engine/read/format_kinds.h"

namespace marvik::bathyra {

bool is_shape_format(TdataFormat f) { return f >= dfSHPT_POINT && f <= dfSHPT_MULTIPOINTM; }

bool is_data_grid(TdataFormat f) { return f >= dfBINARYGRID && f <= dfARCASCIIGRID; }

}  // namespace marvik::bathyra
