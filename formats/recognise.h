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

#include <cstdint>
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

// What the archive's inventory says a survey's file holds, where it says.
struct ExpectedContent {
    std::string surveyId;      // a header file lists this survey (empty: any)
    std::int64_t records = 0;  // a data file holds this many records (0: not said)
};

// Whether the file at `path`, fetched or copied from elsewhere to take the
// name `name`, holds what that name claims. An MGD77T or MAG88T data file
// (".m77t", ".m88t") opens as its codec takes a file (first_line_refusal),
// ends with a complete line, holds records only, each a record of its
// format (record_refusal) as every program reads the file, at least one, and
// as many as `expected` gives; an MGD77 one (".a77", ".m77") opens as its
// codec takes a file and ends with a complete line. A header file (".h77t",
// ".h88t") is no web page, ends with a complete line, and holds title lines
// and header lines only, one of them the survey's; an ".h77" is no web page
// and ends with a complete line. A PDF (".pdf") begins with "%PDF" and holds
// its end marker "%%EOF". Servers answer "200 OK" with an error page, an
// empty body, or a body cut short (mid-line or at a line end) when the
// connection drops, and archives hold files damaged the same ways: none of
// these is the survey's file. Empty when the file passes; otherwise the
// reason ("an HTML page, not MGD77T data", "it holds 89 records where the
// inventory gives 180"). Any other name passes when it is not empty. The
// file is read in blocks, whatever its size.
std::string content_refusal(const std::string& name, const std::string& path, const ExpectedContent& expected = {});

}  // namespace marvik::formats
