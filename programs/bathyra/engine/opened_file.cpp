/*
 * Turns identifier counts and hundredths into a value range in tenths, and keeps an opened file's
 * path, from which its companion headers are looked up afresh at each call.
 */
#include "programs/bathyra/engine/opened_file.h"

#include "formats/grids/grid_header.h"
#include "foundation/file_swap.h"
#include "foundation/system.h"

#include <cmath>

namespace marvik::bathyra {

void DataExtent::set_id_range(std::size_t count)
{
    minTenths = 10;
    // Three identifiers give 10 to 30 tenths; a count of zero leaves the maximum at 0, below the
    // minimum.
    maxTenths = 10 * static_cast<std::int32_t>(count);
}

void DataExtent::set_read_range(std::int32_t minHundredths, std::int32_t maxHundredths)
{
    // Dividing by 10.0 keeps the fraction for floor and ceil: -123 to 457 becomes -13 to 46.
    minTenths = static_cast<std::int32_t>(std::floor(minHundredths / 10.0));
    maxTenths = static_cast<std::int32_t>(std::ceil(maxHundredths / 10.0));
    if (minTenths == maxTenths) maxTenths += 10;
}

void OpenedFile::name(const std::string& path)
{
    fileName = path;
    shortName = extract_name(path);
}

// Leaves fileName alone, so files_read still lists the earlier path.
void OpenedFile::show_name(const std::string& path) { shortName = extract_name(path); }

std::vector<std::string> OpenedFile::files_read() const
{
    std::vector<std::string> files;
    add_files_read(fileName, files);
    return files;
}

void add_files_read(const std::string& path, std::vector<std::string>& files)
{
    if (path.empty()) return;
    files.push_back(path);
    // A binary grid's header (".hdr" or ".HDR", as the grid reader finds
    // it) and an MGD77 file's header cards.
    if (std::string header = binary_grid_header_path(path); !header.empty()) files.push_back(std::move(header));
    if (const std::string header = path_stem(path) + ".h77"; file_exists(header)) files.push_back(header);
}

}  // namespace marvik::bathyra
