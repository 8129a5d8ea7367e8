// Names the Bathyra probe commands take for formats and parameters
// ("B93", "dfB93"; "TOPO", "dtTOPO"), upper case without the prefix.
#pragma once

#include "foundation/records.h"

#include <map>
#include <string>

namespace marvik::probe {

const std::map<std::string, TdataFormat>& format_names();
const std::map<std::string, TdataType>& param_names();

}  // namespace marvik::probe
