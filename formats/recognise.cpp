#include "formats/recognise.h"

#include "formats/grids/grid_header.h"
#include "formats/hyd93/hyd93_file.h"
#include "formats/mgd77/mgd77_file.h"
#include "formats/mgd77t/m77t_file.h"
#include "formats/shape_reader.h"
#include "formats/xyz/xyz.h"
#include "foundation/strings.h"
#include "foundation/system.h"

namespace marvik::formats {

std::string lower_extension(const std::string& path)
{
    const std::string name = extract_name(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : lower_ascii(name.substr(dot));
}

TdataFormat recognise_grid(const std::string& path, GridNames names)
{
    const TdataFormat kind = grid_format_from_extension(path);
    if (kind == dfNONE) return dfNONE;
    switch (names) {
    case GridNames::None: return dfNONE;
    case GridNames::BinaryWithHeader:
        if (kind == dfASCIIGRID || lower_extension(path) == ".bin") return dfNONE;
        return binary_grid_header_path(path).empty() ? dfNONE : dfBINARYGRID;
    case GridNames::ByExtension: return kind == dfASCIIGRID ? dfASCIIGRID : dfBINARYGRID;
    }
    return dfNONE;
}

TdataFormat recognise(const std::string& path, const FileKinds& kinds)
{
    // The codecs look at the name only: a folder's dots never count.
    const std::string name = extract_name(path);
    hyd93::Form hyd;
    if (hyd93::recognise(name, hyd)) return hyd == hyd93::Form::Ascii ? dfA93 : dfB93;
    if (mgd77::recognise(name, kinds.m77)) return dfA77;
    mgd77t::Form track;
    if (mgd77t::recognise(name, track)) return track == mgd77t::Form::Mgd77t ? dfM77T : dfM88T;
    if (xyz::recognise(name)) return dfXYZ;
    if (kinds.shapefiles && recognise_shapefile(name)) return dfSHP;
    return recognise_grid(path, kinds.grids);
}

}  // namespace marvik::formats
