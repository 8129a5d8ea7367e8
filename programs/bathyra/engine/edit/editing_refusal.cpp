/*
 * Gives the message that stops an editing command, or an empty string when the format raises no
 * objection.
 */
#include "programs/bathyra/engine/edit/editing_refusal.h"

namespace marvik::bathyra {

std::string editing_refusal(TdataFormat f)
{
    if (is_shape_format(f)) return "Sorry, Cannot Edit/Add/Delete Shape File Format at this time!";
    if (f == dfOTHER) return "Sorry, Cannot Edit/Add/Delete \"Other\" File Format at this time!";
    return {};
}

}  // namespace marvik::bathyra
