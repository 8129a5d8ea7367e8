// Reading shapefiles: the open file with its shape type, bounds and
// attribute field list, one shape at a time, coordinates in micro-degrees,
// and the kinds of the coastline shapefiles (GSHHS, WDB2) by their names.
// Shared by the map's layers, the data shapefiles of the plotters and the
// coastline export; the files are written by shape_writer.h. The shapes,
// fields and values are the codec's own types (shape_types.h): no caller
// sees shapelib, which stays inside the codec.
#pragma once

#include "formats/shapefile/shape_types.h"
#include "foundation/records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marvik {

// One entry of a shapefile's field list, as the writer takes it back.
using ShapeField = shapeio::FieldSpec;

// The name of the pseudo-field that carries a Z shape's z value.
inline constexpr const char* shapeZFieldName = "Shp-Z-Val";

// One shape as the file holds it.
struct Shape {
    shapeio::ShapeType type = shapeio::ShapeType::Null;
    // One entry per vertex in each; z is 0 for the types without one.
    std::vector<double> x, y, z;
    // The first vertex of each part, as the file gives them (shape_parts()
    // gives them checked).
    std::vector<int> partStarts;
    // The shape's own box in degrees, as the file states it.
    double xMin = 0.0, yMin = 0.0, xMax = 0.0, yMax = 0.0;

    int vertices() const { return static_cast<int>(x.size()); }
    int parts() const { return static_cast<int>(partStarts.size()); }
    bool is_null() const { return type == shapeio::ShapeType::Null; }
    // The suite's format code of its type.
    TdataFormat format() const { return shape_type_format(type); }
};

// An open shapefile with its attribute table; closes both when it goes.
class Shapefile {
public:
    Shapefile();
    ~Shapefile();
    Shapefile(const Shapefile&) = delete;
    Shapefile& operator=(const Shapefile&) = delete;
    Shapefile(Shapefile&& other) noexcept;
    Shapefile& operator=(Shapefile&& other) noexcept;

    // Opens `path` (closing whatever was open): the shapes, the count, type
    // and bounds, and the field list of the attribute table when its .dbf
    // opens. With `addZField`, a Z-type file lists the pseudo-field
    // "Shp-Z-Val" first; attribute tables with any number of fields are
    // accepted. False for a readable file without shapes (closed again,
    // `noShapes` set). Every file of the set is opened through the suite's
    // reading open (open_input_fd): a set a killed run left half in place
    // is put back first. Raises MyException "Unable to Open shape file: " +
    // the path when the shapes cannot be opened, "Not a regular file: " +
    // the member's path for a named pipe or device among its files, and when
    // its bounds do not fit (closed again).
    bool open(const std::string& path, bool addZField);
    // Closes the shapes, forgets the field list and closes the attribute
    // table.
    void close();
    bool is_open() const;
    // The attribute table is open (a shapefile may come without its .dbf,
    // or with one that cannot be read).
    bool has_table() const;

    std::vector<ShapeField> fields;  // the Z pseudo-field first when asked for
    bool zField = false;
    int shapeCount = 0;
    TdataFormat shapeType = dfNONE;
    Tlimits bounds;
    // open found a readable file without shapes.
    bool noShapes = false;

    // The attribute-table column of field-list entry `entry` (-1 for the
    // pseudo-field).
    int dbf_column(int entry) const { return entry - (zField ? 1 : 0); }

private:
    struct Handles;
    std::unique_ptr<Handles> h_;

    friend Shape read_shape(const Shapefile& file, int i);
    friend int attribute_columns(const Shapefile& file);
    friend int attribute_rows(const Shapefile& file);
    friend bool attribute_is_null(const Shapefile& file, int row, int column);
    friend std::string read_text_attribute(const Shapefile& file, int row, int column);
};

// Reads shape `i`; a shape the file does not hold whole (a damaged or
// truncated file) raises, so no caller works on half a record.
Shape read_shape(const Shapefile& file, int i);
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
Tlimits shape_box(const Shape& shape);

// By extension: ".shp" (any case), the main file of a shapefile.
bool recognise_shapefile(std::string_view path);

bool is_line_or_polygon_type(TdataFormat t);
bool is_polygon_type(TdataFormat t);

// The vertices of each part of a shape, as [first, end) index pairs. Part
// starts out of order or out of range are clamped, so a damaged shape never
// sends a walk outside its vertices.
std::vector<std::pair<int, int>> shape_parts(const Shape& shape);

// Kind of a coastline shapefile from its name: 7 GSHHS shoreline, 8 WDB2
// river, 9 WDB2 border, 10 anything else.
std::uint8_t coast_shape_kind(const std::string& path);

}  // namespace marvik
