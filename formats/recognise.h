// Which data format a file is, by its name: each codec recognises its own
// extensions (hyd93::recognise, mgd77::recognise, mgd77t::recognise,
// xyz::recognise, recognise_shapefile, the grid header's extensions) and the
// open commands ask them in turn here, so an extension names one format in
// every program. The programs' open commands take different sets: each
// passes its own FileKinds below, and the table test of this file shows
// their verdicts side by side.
#pragma once

#include "formats/mgd77/mgd77_file.h"
#include "foundation/records.h"

#include <string>
#include <string_view>

namespace marvik::formats {

// The lower-cased extension of the file name in `path`, with its dot (""
// without one).
std::string lower_extension(const std::string& path);

// How grids are recognised.
enum class GridNames {
    // Not at all: the command takes no grids.
    None,
    // ".bil" and ".flt" with their keyword file `<name>.hdr` beside them;
    // any other grid name (and a grid without its header) is left to the
    // user's choice of format.
    BinaryWithHeader,
    // ".asc" as an ASCII grid; ".bil", ".bin" and ".flt" as binary grids,
    // whether or not a header is beside them (the grid tool then says).
    ByExtension,
};

// What one open command takes.
struct FileKinds {
    mgd77::M77Name m77 = mgd77::M77Name::Taken;  // ".m77" beside ".a77"
    bool shapefiles = true;
    GridNames grids = GridNames::None;
};

// The sounding plotter's main data file and its reference data.
inline constexpr FileKinds bathyraMainFile{mgd77::M77Name::Taken, true, GridNames::BinaryWithHeader};
inline constexpr FileKinds bathyraReferenceFile{mgd77::M77Name::Taken, true, GridNames::ByExtension};
// The layer maker's input files: the survey formats only, as its refusal
// names them (".m77t, .m88t, .a77, .a93, .b93 or .xyz").
inline constexpr FileKinds formelleInputFile{mgd77::M77Name::Refused, false, GridNames::None};

// The grid kind of `path` by its extension as `names` takes grids:
// dfASCIIGRID, dfBINARYGRID, or dfNONE.
TdataFormat recognise_grid(const std::string& path, GridNames names);

// The format of `path` by its extension (any case): dfA93, dfB93, dfA77,
// dfM77T, dfM88T, dfXYZ (the user names the variant), dfSHP, dfASCIIGRID or
// dfBINARYGRID (the grid tool tells the binary kinds apart from the header);
// dfNONE when `kinds` takes no format of that name.
TdataFormat recognise(const std::string& path, const FileKinds& kinds);

// Whether `bytes`, a whole file fetched from elsewhere, hold what its name
// `name` claims, as far as a look at them tells: an MGD77T or MAG88T data
// file (".m77t", ".m88t") and an MGD77 one (".a77", ".m77") open as their
// codec takes a file (first_line_refusal) and end with a complete line; a
// header file (".h77t", ".h88t", ".h77") is not empty and no web page; a
// PDF (".pdf") begins with "%PDF" and holds its end marker "%%EOF". Servers
// answer "200 OK" with an error page, an empty body, or a body cut short
// when the connection drops, and none of these is the survey's file. Empty
// when the bytes pass; otherwise the reason ("an HTML page, not MGD77T
// data"). Any other name passes when it is not empty.
std::string content_refusal(const std::string& name, std::string_view bytes);

}  // namespace marvik::formats
