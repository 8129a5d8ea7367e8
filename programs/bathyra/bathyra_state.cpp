#include "programs/bathyra/bathyra_state.h"

#include "foundation/strings.h"

namespace marvik::bathyra {

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return lower_ascii(a) < lower_ascii(b);
}

void BathyraState::size_arrays()
{
    plottedRecs.resize(static_cast<std::size_t>(plottedCapacity) + 1);
    editLog.resize(static_cast<std::size_t>(editLogCapacity) + 1);
    markerRecs.resize(static_cast<std::size_t>(markerCapacity) + 1);
    newRecs.resize(static_cast<std::size_t>(newRecCapacity) + 1);
}

}  // namespace marvik::bathyra
