/*
 * Sizes the plotter's record arrays from their capacities and lists the files on disk behind the
 * open data and reference.
 */
#include "programs/bathyra/bathyra_state.h"

#include "foundation/file_swap.h"
#include "foundation/strings.h"
#include "foundation/system.h"

namespace marvik::bathyra {

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return lower_ascii(a) < lower_ascii(b);
}

void BathyraState::size_arrays()
{
    // The extra element makes the capacity itself a valid index: a capacity of 5000 gives indexes
    // 0 to 5000.
    plottedRecs.resize(static_cast<std::size_t>(plottedCapacity) + 1);
    editLog.resize(static_cast<std::size_t>(editLogCapacity) + 1);
    markerRecs.resize(static_cast<std::size_t>(markerCapacity) + 1);
    newRecs.resize(static_cast<std::size_t>(newRecCapacity) + 1);
}

std::vector<std::string> BathyraState::files_read() const
{
    std::vector<std::string> files;
    for (const std::string& f : {dataFileName, inputFileName, refFileName}) {
        if (f.empty()) continue;
        // The name goes in without a check on disk, and twice if two fields hold it; only headers
        // must exist.
        files.push_back(f);
        // A binary grid's header and an MGD77 file's header cards.
        for (const char* ext : {".hdr", ".h77"})
            if (const std::string header = path_stem(f) + ext; file_exists(header)) files.push_back(header);
    }
    return files;
}

}  // namespace marvik::bathyra
