/*
 * Sorts formats by inclusive ranges of TdataFormat, so the enum's order matters: a value inserted
 * between two bounds joins that kind, and editing_refusal follows suit.
 */
#include "programs/bathyra/engine/edit/format_kinds.h"

namespace marvik::bathyra {

bool is_shape_format(TdataFormat f) { return f >= dfSHPT_POINT && f <= dfSHPT_MULTIPOINTM; }

bool is_data_grid(TdataFormat f) { return f >= dfBINARYGRID && f <= dfARCASCIIGRID; }

std::string editing_refusal(TdataFormat f)
{
    if (is_shape_format(f)) return "Sorry, Cannot Edit/Add/Delete Shape File Format at this time!";
    if (f == dfOTHER) return "Sorry, Cannot Edit/Add/Delete \"Other\" File Format at this time!";
    return {};
}

}  // namespace marvik::bathyra
