// Writers of small coastline fixtures for the tests: .b00 files and
// shapefiles, each written byte by byte or through shapelib's own calls, so
// the readers under test never check themselves.
#pragma once

#include "foundation/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marvik::test {

// One segment of a .b00 fixture: its points (lat, lon, code) and its box.
struct B00FixtureSegment {
    std::vector<std::array<std::int32_t, 3>> points;
    std::int32_t north = 0, west = 0, south = 0, east = 0;
};

// The bytes of a .b00 file holding the segments; the directory ends with an
// entry whose marker is -1 unless `endMarker` is false.
std::string b00_bytes(const std::vector<B00FixtureSegment>& segments, bool endMarker = true);
// A segment whose box is worked out from its points.
B00FixtureSegment b00_segment(const std::vector<std::array<std::int32_t, 3>>& points);

// Writes a shapefile (and its .dbf with one integer field "ID" and one string
// field "NAME") of the given shapelib type; each shape is a list of parts, each
// part a list of (lon, lat) pairs in degrees.
struct ShapeFixture {
    std::vector<std::vector<std::vector<std::pair<double, double>>>> shapes;
    std::vector<int> ids;
    std::vector<std::string> names;
};
void write_shapefile(const std::string& pathNoExt, int shpType, const ShapeFixture& fixture);

// A shapefile with a table of one's choosing: fields as (name, shapelib type,
// width, decimals); each row gives a value text per field (an empty text is
// left NULL); shape vertices as (lon, lat, z) per part, a shape without parts
// written as a null shape.
struct TableField {
    std::string name;
    int type = 0;
    int width = 10;
    int decimals = 0;
};
struct TableShapefile {
    std::vector<TableField> fields;
    std::vector<std::vector<std::vector<std::array<double, 3>>>> shapes;
    std::vector<std::vector<std::string>> rows;
    // When set, the table holds only the first `tableRows` records: a .dbf
    // shorter than the .shp, as a damaged or badly joined pair leaves it.
    int tableRows = -1;
};
void write_table_shapefile(const std::string& pathNoExt, int shpType, const TableShapefile& fixture);

// Degrees to micro-degrees.
constexpr std::int32_t mdeg(double deg) { return static_cast<std::int32_t>(deg * 1000000.0 + (deg < 0 ? -0.5 : 0.5)); }

Tlimits view_box(double top, double bottom, double left, double right, bool zero360 = false);

}  // namespace marvik::test
