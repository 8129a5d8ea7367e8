#include "formats/shapefile/shape_reader.h"

#include "formats/shapefile/shape_io.h"
#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace marvik {

ShapeObject read_shape(const Shapefile& file, int i)
{
    ShapeObject obj(SHPReadObject(file.shp, i));
    if (!obj) throw MyException("Unable to read shape " + format_int(i) + " of the shapefile");
    return obj;
}

int attribute_columns(const Shapefile& file) { return file.dbf ? DBFGetFieldCount(file.dbf) : 0; }

int attribute_rows(const Shapefile& file) { return file.dbf ? DBFGetRecordCount(file.dbf) : 0; }

bool attribute_is_null(const Shapefile& file, int row, int column)
{
    // Rows and columns are checked here, not left to the library: a shape
    // past the end of a short table has no attributes at all.
    if (row < 0 || row >= attribute_rows(file) || column < 0 || column >= attribute_columns(file)) return true;
    return DBFIsAttributeNULL(file.dbf, row, column);
}

std::string read_text_attribute(const Shapefile& file, int row, int column)
{
    if (attribute_is_null(file, row, column)) return std::string();
    const char* t = DBFReadStringAttribute(file.dbf, row, column);
    return t ? std::string(t) : std::string();
}

std::optional<std::int32_t> read_integer_attribute(const Shapefile& file, int row, int column)
{
    // The table's text is parsed here: the library's own conversion reads
    // text that is not a number as 0.
    const std::string t = trim(read_text_attribute(file, row, column));
    std::int32_t v = 0;
    if (parse_int(t, v)) return v;
    // A whole number written with decimals ("12.0") is still that number.
    double d = 0.0;
    if (parse_double(t, d) && d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX)
        return static_cast<std::int32_t>(d);
    return std::nullopt;
}

std::optional<double> read_double_attribute(const Shapefile& file, int row, int column)
{
    double v = 0.0;
    if (!parse_double(trim(read_text_attribute(file, row, column)), v)) return std::nullopt;
    return v;
}

std::optional<char> read_logical_attribute(const Shapefile& file, int row, int column)
{
    const std::string t = read_text_attribute(file, row, column);
    if (t.empty()) return std::nullopt;
    return t.front();
}

std::int32_t shape_mdeg(double deg)
{
    std::int32_t v = 0;
    if (!round_half_even(deg * 1000000.0, v)) throw MyException("Shapefile coordinate out of range");
    return v;
}

Tlimits shape_box(const SHPObject& obj)
{
    Tlimits box;
    box.style = lsORIGINAL;
    box.top = shape_mdeg(obj.dfYMax);
    box.bottom = shape_mdeg(obj.dfYMin);
    box.left = shape_mdeg(obj.dfXMin);
    box.right = shape_mdeg(obj.dfXMax);
    return box;
}

Shapefile& Shapefile::operator=(Shapefile&& other) noexcept
{
    if (this != &other) {
        close();
        shp = other.shp;
        dbf = other.dbf;
        fields = std::move(other.fields);
        zField = other.zField;
        shapeCount = other.shapeCount;
        shpType = other.shpType;
        shapeType = other.shapeType;
        bounds = other.bounds;
        noShapes = other.noShapes;
        other.shp = nullptr;
        other.dbf = nullptr;
    }
    return *this;
}

void Shapefile::close()
{
    if (shp) SHPClose(shp);
    shp = nullptr;
    fields.clear();
    zField = false;
    if (dbf) DBFClose(dbf);
    dbf = nullptr;
}

bool recognise_shapefile(std::string_view path)
{
    return path.size() >= 4 && lower_ascii(std::string(path.substr(path.size() - 4))) == ".shp";
}

TdataFormat shape_type_format(int shpType)
{
    switch (shpType) {
    case 0: return dfSHPT_NULL;
    case 1: return dfSHPT_POINT;
    case 3: return dfSHPT_ARC;
    case 5: return dfSHPT_POLYGON;
    case 8: return dfSHPT_MULTIPOINT;
    case 11: return dfSHPT_POINTZ;
    case 13: return dfSHPT_ARCZ;
    case 15: return dfSHPT_POLYGONZ;
    case 18: return dfSHPT_MULTIPOINTZ;
    case 21: return dfSHPT_POINTM;
    case 23: return dfSHPT_ARCM;
    case 25: return dfSHPT_POLYGONM;
    case 28: return dfSHPT_MULTIPOINTM;
    case 31: return dfSHPT_MULTIPATCH;
    default: return dfNONE;
    }
}

bool is_line_or_polygon_type(TdataFormat t)
{
    return t == dfSHPT_ARC || t == dfSHPT_ARCZ || t == dfSHPT_ARCM || is_polygon_type(t);
}

bool is_polygon_type(TdataFormat t) { return t == dfSHPT_POLYGON || t == dfSHPT_POLYGONZ || t == dfSHPT_POLYGONM; }

bool Shapefile::open(const std::string& path, bool addZField)
{
    close();
    noShapes = false;
    try {
        // Every file of the set through the suite's reading open: a set a
        // killed run left half in place is put back first, so the shapes
        // and the table read are of one set, and a named pipe is refused.
        shapeio::take_input_problem();
        shp = SHPOpenLL(path.c_str(), "rb", shapeio::input_hooks());
        if (!shp) {
            const std::string refused = shapeio::take_input_problem();
            throw MyException(refused.empty() ? "Unable to Open shape file: " + path : refused);
        }
        int count = 0, type = 0;
        double minBound[4] = {0, 0, 0, 0}, maxBound[4] = {0, 0, 0, 0};
        SHPGetInfo(shp, &count, &type, minBound, maxBound);
        shapeCount = count;
        shpType = type;
        if (count <= 0) {
            // Nothing to read: closed again at once, so no caller keeps a
            // handle it has no use for.
            close();
            noShapes = true;
            return false;
        }
        shapeType = shape_type_format(type);
        dbf = DBFOpenLL(path.c_str(), "rb", shapeio::input_hooks());
        // A table that is there but refused (a named pipe) is no missing one.
        if (const std::string refused = shapeio::take_input_problem(); !refused.empty()) throw MyException(refused);
        const TdataFormat t = shapeType;
        if (addZField && (t == dfSHPT_POINTZ || t == dfSHPT_ARCZ || t == dfSHPT_POLYGONZ || t == dfSHPT_MULTIPOINTZ)) {
            fields.push_back(ShapeField{shapeZFieldName, FTDouble, 10, 2});
            zField = true;
        }
        if (dbf) {
            const int n = DBFGetFieldCount(dbf);
            for (int i = 0; i < n; ++i) {
                char name[XBASE_FLDNAME_LEN_READ + 1] = {};
                int width = 0, decimals = 0;
                const DBFFieldType ft = DBFGetFieldInfo(dbf, i, name, &width, &decimals);
                if (ft == FTDouble) {
                    if (decimals < 1) decimals = 6;
                    if (decimals > 15) decimals = 15;
                    if (width < 1) width = 12;
                    if (width > 24) width = 24;
                }
                fields.push_back(ShapeField{name, static_cast<int>(ft), width, decimals});
            }
        }
        Tlimits b;
        b.style = lsORIGINAL;
        b.top = shape_mdeg(maxBound[1]);
        b.bottom = shape_mdeg(minBound[1]);
        b.left = shape_mdeg(minBound[0]);
        b.right = shape_mdeg(maxBound[0]);
        normalize_box_lon(b);
        bounds = b;
        return true;
    } catch (...) {
        close();
        throw;
    }
}

std::uint8_t coast_shape_kind(const std::string& path)
{
    const std::string name = std::filesystem::path(path).stem().string();
    const bool hasLevel = name.find("_L") != std::string::npos;
    if (name.rfind("GSHHS_", 0) == 0 && hasLevel) return 7;
    if (name.rfind("WDBII_border_", 0) == 0 && hasLevel) return 9;
    if (name.rfind("WDBII_river_", 0) == 0) return hasLevel ? 8 : 10;
    return 10;
}

std::vector<std::pair<int, int>> shape_parts(const SHPObject& obj)
{
    std::vector<std::pair<int, int>> parts;
    const int n = std::max(obj.nVertices, 0);
    if (n == 0) return parts;
    std::vector<int> starts;
    for (int p = 0; p < obj.nParts; ++p) starts.push_back(std::clamp(obj.panPartStart[p], 0, n));
    if (starts.empty() || starts.front() != 0) starts.insert(starts.begin(), 0);
    for (std::size_t p = 0; p < starts.size(); ++p) {
        const int first = starts[p];
        const int end = p + 1 < starts.size() ? std::max(starts[p + 1], first) : n;
        if (end > first) parts.emplace_back(first, end);
    }
    return parts;
}

}  // namespace marvik
