// The shapefile codec's own names for what a shapefile holds: the shape
// types with the numbers the .shp header gives them, the kinds of attribute
// field and a field of the table. The reader (shape_reader.h) and the writer
// (shape_writer.h) both speak in these, so no caller sees shapelib's.
#pragma once

#include "foundation/records.h"

#include <optional>
#include <string>

namespace marvik::shapeio {

// The shape types of the format, with the numbers the .shp header holds. A
// shape read from a damaged file may carry a number of no type here.
enum class ShapeType : int {
    Null = 0,
    Point = 1,
    Arc = 3,
    Polygon = 5,
    MultiPoint = 8,
    PointZ = 11,
    ArcZ = 13,
    PolygonZ = 15,
    MultiPointZ = 18,
    PointM = 21,
    ArcM = 23,
    PolygonM = 25,
    MultiPointM = 28,
    MultiPatch = 31,
};
// The shape type a shape format of the suite (dfSHPT_ARC, ...) names; none
// for a format that is no shape type.
std::optional<ShapeType> shape_type_of(TdataFormat format);

// The kinds of attribute field. A table's numeric field reads as a number
// when it has decimals or is ten or more characters wide, otherwise as an
// integer; a field of a type the reader does not know reads as text.
enum class FieldType { Text, Integer, Number, Logical, Date };

// One field of the attribute table, as the reader lists it and the writer
// makes it.
struct FieldSpec {
    std::string name;
    FieldType type = FieldType::Text;
    int width = 0;
    int decimals = 0;
};

}  // namespace marvik::shapeio

namespace marvik {

// The suite's format code of a shape type (dfNONE for a number of no type).
TdataFormat shape_type_format(shapeio::ShapeType type);
// The same for the number the .shp gives a type.
inline TdataFormat shape_type_format(int shpType)
{
    return shape_type_format(static_cast<shapeio::ShapeType>(shpType));
}

}  // namespace marvik
