/*
 * Moves the list capacities in and out as one set, fits the storage to them, and gathers the names
 * of the files read.
 */
#include "programs/bathyra/engine/bathyra_state.h"

namespace marvik::bathyra {

void BathyraState::size_arrays()
{
    plotted.fit_storage();
    editLog.reserve_capacity();
    markers.reserve_capacity();
    editLog.added.reserve_capacity();
}

Capacities BathyraState::capacities() const
{
    return {plotted.capacity(), editLog.capacity, editLog.added.capacity, markers.capacity};
}

void BathyraState::set_capacities(const Capacities& sizes)
{
    plotted.set_capacity(sizes.plotted);
    editLog.capacity = sizes.edited;
    editLog.added.capacity = sizes.added;
    markers.capacity = sizes.markers;
    // Must come last, since it reserves room by the capacities assigned above.
    size_arrays();
}

std::vector<std::string> BathyraState::files_read() const
{
    std::vector<std::string> files = data.files_read();
    // During a read this can name a file that data does not describe yet.
    add_files_read(inputFileName, files);
    add_files_read(ref.fileName, files);
    return files;
}

}  // namespace marvik::bathyra
