// The parts of the shapefile-source export that are rules rather than file
// work: the attribute table an output shapefile gets for each kind of GSHHS
// and WDB2 input, and the walk that cuts a shape's lines at the view.
#pragma once

#include "formats/shapefile/shape_reader.h"
#include "formats/shapefile/shape_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::litora {

// Kinds of coastline shapefile (by file name, see coast_shape_kind).
inline constexpr std::uint8_t kindShoreline = 7;
inline constexpr std::uint8_t kindRiver = 8;
inline constexpr std::uint8_t kindBorder = 9;
inline constexpr std::uint8_t kindOther = 10;

// Per output field: empty copies the input's value of the same column,
// "IntToStr" writes the input's integer value as text, any other text is
// the value itself.
inline constexpr const char* overrideIntToStr = "IntToStr";

struct OutputTable {
    std::vector<ShapeField> fields;
    std::vector<std::string> overrides;  // one per field
};

// The shape type of a shape format; raises MyException "Bad Shape Type:" +
// the format's code for a format that is no shape type.
shapeio::ShapeType shape_type(TdataFormat shapeFormat);

// The resolution word of a GSHHS or WDB2 file name ("_c_" Crude, "_l_" Low,
// "_i_" Intermediate, "_h_" High, "_f_" Full), empty for none.
std::string resolution_word(const std::string& inBase);

// The projection file that goes with the input shapefile `path`: its own
// .prj, or for a GSHHS level named without its leading zero (GSHHS_f_L1)
// without one, the set's GSHHS_f_L01.prj. The name whether or not it exists.
std::string projection_file_of(const std::string& path);

// The output table for an input of `kind` named `inBase` (file name without
// folder and extension) with the table `fields`. GSHHS shorelines, WDB2
// rivers and WDB2 borders in their published layouts all come out with the
// seven fields id, level, source, parent_id, sibling_id, type, resolution;
// every other table is copied as it stands.
OutputTable rebuild_output_table(std::uint8_t kind, const std::string& inBase, const std::vector<ShapeField>& fields);

// A vertex of the walk: micro-degrees and degrees in the view's numbering,
// and the z value written to XYZ lines.
struct WalkVertex {
    std::int32_t lat = 0, lon = 0;
    double x = 0.0, y = 0.0, z = 0.0;
};

// Where the walk's runs go.
class RunSink {
public:
    virtual ~RunSink() = default;
    // The run collected so far ends here.
    virtual void flush() = 0;
    // A run starts at `v`.
    virtual void start(const WalkVertex& v) = 0;
    // The run goes on from `prev` to `v`, inside the view.
    virtual void cont(const WalkVertex& v, const WalkVertex& prev) = 0;
    // The run goes from `prev` to `v`, the first vertex outside, and ends.
    virtual void leave(const WalkVertex& v, const WalkVertex& prev) = 0;
};

// Walks the vertices of one shape for the view. A run goes from the last
// vertex outside (or a part's start) to the first vertex outside; the
// artificial edges that closed polygons run along latitude -90 and along
// the 0 and 180 meridian seams are left out, and so is every edge that
// jumps more than 179 degrees of longitude (across the date line).
// `useZ`: take the vertices' z values (PolyLineZ input); otherwise z is 0.
void walk_shape(const Shape& shape, const Tlimits& view, bool useZ, RunSink& sink);

}  // namespace marvik::litora
