// Shapefile layers of the map: the common opening routine (through shapelib),
// the coastline shapefile drawer (GSHHS shorelines, WDB2 rivers and borders,
// imported coastline shapefiles) and the imported polygon boundaries with
// their groups for the boundaries list.
#pragma once

#include "mapwindow/coast/coast_painter.h"
#include "foundation/records.h"

#include <shapefil.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace marvik {

// One entry of a shapefile's field list: shapelib field type 0 string,
// 1 integer, 2 double, 3 logical (other types keep shapelib's number).
struct ShapeField {
    std::string name;
    int type = 0;
    int width = 0;
    int decimals = 0;
};

// The name of the pseudo-field that carries a Z shape's z value.
inline constexpr const char* shapeZFieldName = "Shp-Z-Val";

// An open shapefile with its attribute table; closes both when it goes.
class Shapefile {
public:
    Shapefile() = default;
    ~Shapefile() { close(); }
    Shapefile(const Shapefile&) = delete;
    Shapefile& operator=(const Shapefile&) = delete;
    Shapefile(Shapefile&& other) noexcept { *this = std::move(other); }
    Shapefile& operator=(Shapefile&& other) noexcept;

    // Closes the shape handle, forgets the field list and closes the
    // attribute handle.
    void close();
    bool is_open() const { return shp != nullptr; }

    SHPHandle shp = nullptr;
    DBFHandle dbf = nullptr;  // none when the .dbf cannot be opened
    std::vector<ShapeField> fields;  // the Z pseudo-field first when asked for
    bool zField = false;
    int shapeCount = 0;
    int shpType = 0;
    TdataFormat shapeType = dfNONE;
    Tlimits bounds;
    // open_shapefile found a readable file without shapes.
    bool noShapes = false;

    // The attribute-table column of field-list entry `entry` (-1 for the
    // pseudo-field).
    int dbf_column(int entry) const { return entry - (zField ? 1 : 0); }
};

struct ShapeObjectDeleter {
    void operator()(SHPObject* p) const
    {
        if (p) SHPDestroyObject(p);
    }
};
using ShapeObject = std::unique_ptr<SHPObject, ShapeObjectDeleter>;

// Reads shape `i`; a shape the library cannot read (a damaged or truncated
// file) raises, so no caller works on half a record.
ShapeObject read_shape(const Shapefile& file, int i);
// Degrees to micro-degrees, rounded half to even; a coordinate that does not
// fit (a damaged file) raises instead of wrapping.
std::int32_t shape_mdeg(double deg);
// A shape's own box in micro-degrees, as the file states it.
Tlimits shape_box(const SHPObject& obj);

// The suite's format code of a shapelib shape type number.
TdataFormat shape_type_format(int shpType);
bool is_line_or_polygon_type(TdataFormat t);
bool is_polygon_type(TdataFormat t);

// Opens `path` into `out` (closing whatever `out` held). False for a file
// without shapes (closed again, no message, `noShapes` set) and for a file that cannot be
// opened or read (beep and "Shape File Open/Access Error: " box). With
// `addZField`, a Z-type file lists the pseudo-field "Shp-Z-Val" first.
// Attribute tables with any number of fields are accepted.
bool open_shapefile(Shapefile& out, bool addZField, const std::string& path);

// Kind of a coastline shapefile from its name: 7 GSHHS shoreline, 8 WDB2
// river, 9 WDB2 border, 10 anything else.
std::uint8_t coast_shape_kind(const std::string& path);

// Draws the open coastline shapefile for the view in `color` (pen width 1,
// copy mode). Lines along latitude -90 (the closing edge of Antarctica),
// along the 0 and 180 meridian seams and across the date line are left out.
// Raises MyException when a shape cannot be read.
void draw_shape_coast(const Shapefile& file, Colour color, const Tlimits& view, CoastPainter& painter);

// ---------------------------------------------------------------- imported boundaries

struct BoundsLayer {
    bool imported = false;
    std::string file;
    Shapefile shp;
    std::vector<TpolyShape> groups;   // visible polygons grouped by equal attribute values
    std::vector<std::string> lines;   // one list line per group
    std::string header;               // the field names line of the list
    int visibleShapes = 0;
};

// The header line of the boundaries list: each field name cut and padded to
// its width, followed by one space.
std::string bounds_header_line(const Shapefile& file);

// Opens a boundary shapefile for the layer. True when it is a polygon
// shapefile (the layer is then active, its header built); a file of another
// type shows the Stop! message and is closed.
bool import_bounds_file(BoundsLayer& layer, const std::string& path);
// Closes the boundary shapefile and ends the layer.
void close_bounds(BoundsLayer& layer);

// Rebuilds the groups and list lines for the view. False, with the Note:
// message and empty groups, when the file lies outside the view.
bool build_bounds_groups(BoundsLayer& layer, const Tlimits& view);
// Draws every group's polygons as open outlines (pen width 3, copy mode).
void draw_hilited_bounds(const BoundsLayer& layer, Colour color, const Tlimits& view, CoastPainter& painter);
// Toggles the hatching of group `group`: every part of its polygons as a
// hatched polygon with an inverting pen, so a second call removes it.
void hilite_imported_polyshape(const BoundsLayer& layer, int group, const Tlimits& view, CoastPainter& painter);

}  // namespace marvik
