// Reading shapefiles through shapelib: the open file with its shape type,
// bounds and attribute field list, one shape at a time, coordinates in
// micro-degrees, and the kinds of the coastline shapefiles (GSHHS, WDB2) by
// their names. Shared by the map's layers, the data shapefiles of the
// plotters and the coastline export; the files are written by
// shape_writer.h.
#pragma once

#include "foundation/records.h"

#include <shapefil.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

    // Opens `path` (closing whatever was open): the shapes, the count, type
    // and bounds, and the field list of the attribute table when its .dbf
    // opens. With `addZField`, a Z-type file lists the pseudo-field
    // "Shp-Z-Val" first; attribute tables with any number of fields are
    // accepted. False for a readable file without shapes (closed again,
    // `noShapes` set). Every file of the set is opened through the suite's
    // reading open (open_input_fd): a set a killed run left half in place
    // is put back first. Raises MyException "Unable to Open shape file: " +
    // the path when shapelib cannot open it, "Not a regular file: " + the
    // member's path for a named pipe or device among its files, and when
    // its bounds do not fit (closed again).
    bool open(const std::string& path, bool addZField);
    // Closes the shape handle, forgets the field list and closes the
    // attribute handle.
    void close();
    bool is_open() const { return shp != nullptr; }

    SHPHandle shp = nullptr;
    DBFHandle dbf = nullptr;         // none when the .dbf cannot be opened
    std::vector<ShapeField> fields;  // the Z pseudo-field first when asked for
    bool zField = false;
    int shapeCount = 0;
    int shpType = 0;
    TdataFormat shapeType = dfNONE;
    Tlimits bounds;
    // open found a readable file without shapes.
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
// The attribute table's values of row `row` (a shape's number) in table
// column `column`. A value the table does not hold is no value, never a
// made-up 0: a row past the table's end (a .dbf with fewer records than the
// .shp has shapes), a column it does not have, a null entry (blanks or
// asterisks in a number field, an empty text, "?" for a logical), a number
// field whose text is not a number, and every value of a file without a
// table. Texts without a value read as empty.
int attribute_columns(const Shapefile& file);
int attribute_rows(const Shapefile& file);
bool attribute_is_null(const Shapefile& file, int row, int column);
std::string read_text_attribute(const Shapefile& file, int row, int column);
std::optional<std::int32_t> read_integer_attribute(const Shapefile& file, int row, int column);
std::optional<double> read_double_attribute(const Shapefile& file, int row, int column);
std::optional<char> read_logical_attribute(const Shapefile& file, int row, int column);

// Degrees to micro-degrees, rounded half to even; a coordinate that does not
// fit (a damaged file) raises instead of wrapping.
std::int32_t shape_mdeg(double deg);
// A shape's own box in micro-degrees, as the file states it.
Tlimits shape_box(const SHPObject& obj);

// By extension: ".shp" (any case), the main file of a shapefile.
bool recognise_shapefile(std::string_view path);

// The suite's format code of a shapelib shape type number.
TdataFormat shape_type_format(int shpType);
bool is_line_or_polygon_type(TdataFormat t);
bool is_polygon_type(TdataFormat t);

// The vertices of each part of a shape, as [first, end) index pairs. Part
// starts out of order or out of range are clamped, so a damaged shape never
// sends a walk outside its vertex arrays.
std::vector<std::pair<int, int>> shape_parts(const SHPObject& obj);

// Kind of a coastline shapefile from its name: 7 GSHHS shoreline, 8 WDB2
// river, 9 WDB2 border, 10 anything else.
std::uint8_t coast_shape_kind(const std::string& path);

}  // namespace marvik
