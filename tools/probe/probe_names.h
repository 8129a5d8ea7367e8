// The member names of the shared enumerations, in member order, as the probe
// prints and reads them ("dfXYZ", "duMETERS", "dtTOPO").
#pragma once

#include "foundation/records.h"

#include <string>
#include <vector>

namespace marvik::probe {

const std::vector<std::string>& data_format_names();
const std::vector<std::string>& data_units_names();
const std::vector<std::string>& data_type_names();

// One member's name; its number when the enumeration has no such member.
std::string member_name(const std::vector<std::string>& names, int value);

}  // namespace marvik::probe
