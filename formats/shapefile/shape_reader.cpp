/*
 * Opens a shapefile through shapelib and hands out its shapes, field list and attribute values as
 * the suite's own types. A Shapefile must be opened before shapes or attributes are read from it;
 * the readers are friend functions that reach the library handles directly and leave the object
 * unchanged. Attribute values reach the typed readers as text from one function, which first asks
 * whether the cell holds a value. Coordinates leave read_shape in degrees, while boxes are
 * converted to micro-degrees with a range check. Failures to open, read or convert are raised as
 * MyException, and a failed open leaves the object closed.
 */
#include "formats/shapefile/shape_reader.h"

#include "formats/shapefile/shape_io.h"
#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <shapefil.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace marvik {

// A null pointer means not open, and the functions here test for it before calling shapelib.
struct Shapefile::Handles {
    SHPHandle shp = nullptr;
    DBFHandle dbf = nullptr;  // none when the .dbf cannot be opened
};

namespace {

// The kind of a field as the table describes it; the table gives a field of
// a type it does not know as text.
shapeio::FieldType field_type(DBFFieldType t)
{
    switch (t) {
    case FTInteger: return shapeio::FieldType::Integer;
    case FTDouble: return shapeio::FieldType::Number;
    case FTLogical: return shapeio::FieldType::Logical;
    case FTDate: return shapeio::FieldType::Date;
    default: return shapeio::FieldType::Text;
    }
}

}  // namespace

Shape read_shape(const Shapefile& file, int i)
{
    SHPObject* obj = file.h_->shp ? SHPReadObject(file.h_->shp, i) : nullptr;
    if (!obj) throw MyException("Unable to read shape " + format_int(i) + " of the shapefile");
    Shape s;
    s.type = static_cast<shapeio::ShapeType>(obj->nSHPType);
    // A null shape has no vertices, so the three coordinate vectors then stay empty.
    const int n = std::max(obj->nVertices, 0);
    if (n > 0) {
        s.x.assign(obj->padfX, obj->padfX + n);
        s.y.assign(obj->padfY, obj->padfY + n);
        // The vectors must stay equally long, because vertices() counts x alone and callers may
        // index z with the same number.
        if (obj->padfZ) s.z.assign(obj->padfZ, obj->padfZ + n);
        else
            s.z.assign(static_cast<std::size_t>(n), 0.0);
    }
    if (obj->nParts > 0 && obj->panPartStart) s.partStarts.assign(obj->panPartStart, obj->panPartStart + obj->nParts);
    s.xMin = obj->dfXMin;
    s.yMin = obj->dfYMin;
    s.xMax = obj->dfXMax;
    s.yMax = obj->dfYMax;
    SHPDestroyObject(obj);
    return s;
}

int attribute_columns(const Shapefile& file) { return file.h_->dbf ? DBFGetFieldCount(file.h_->dbf) : 0; }

int attribute_rows(const Shapefile& file) { return file.h_->dbf ? DBFGetRecordCount(file.h_->dbf) : 0; }

bool attribute_is_null(const Shapefile& file, int row, int column)
{
    // Rows and columns are checked here, not left to the library: a shape
    // past the end of a short table has no attributes at all.
    if (row < 0 || row >= attribute_rows(file) || column < 0 || column >= attribute_columns(file)) return true;
    return DBFIsAttributeNULL(file.h_->dbf, row, column);
}

std::string read_text_attribute(const Shapefile& file, int row, int column)
{
    if (attribute_is_null(file, row, column)) return std::string();
    // shapelib returns a pointer into a buffer it reuses on a later read, so the text is copied
    // before returning.
    const char* t = DBFReadStringAttribute(file.h_->dbf, row, column);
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
    // The range is tested before the cast, since converting a double that does not fit is
    // undefined. 12.5 fails the trunc test, 3000000000 fails the upper limit, and NaN fails
    // because it never equals itself.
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
    // The result must fit 32 bits, so the limit is about 2147.48 degrees, not 180: 200 degrees
    // passes as 200000000, while 3000 degrees raises.
    if (!round_half_even(deg * 1000000.0, v)) throw MyException("Shapefile coordinate out of range");
    return v;
}

// Raises like shape_mdeg when a side does not fit. The longitudes are left as stated, unlike the
// file's bounds, which open() normalises.
Tlimits shape_box(const Shape& shape)
{
    Tlimits box;
    box.style = lsORIGINAL;
    box.top = shape_mdeg(shape.yMax);
    box.bottom = shape_mdeg(shape.yMin);
    box.left = shape_mdeg(shape.xMin);
    box.right = shape_mdeg(shape.xMax);
    return box;
}

Shapefile::Shapefile() : h_(std::make_unique<Handles>()) {}

Shapefile::~Shapefile() { close(); }

// Handles are allocated here too, so the swap leaves the moved-from object with a valid, closed
// set that its destructor can use.
Shapefile::Shapefile(Shapefile&& other) noexcept : h_(std::make_unique<Handles>()) { *this = std::move(other); }

Shapefile& Shapefile::operator=(Shapefile&& other) noexcept
{
    if (this != &other) {
        // Closing first means the handles swapped into `other` are null, so no file is closed
        // twice.
        close();
        std::swap(h_, other.h_);
        fields = std::move(other.fields);
        zField = other.zField;
        shapeCount = other.shapeCount;
        shapeType = other.shapeType;
        bounds = other.bounds;
        noShapes = other.noShapes;
    }
    return *this;
}

bool Shapefile::is_open() const { return h_->shp != nullptr; }

bool Shapefile::has_table() const { return h_->dbf != nullptr; }

// Both pointers are reset, so calling this again is harmless. The count, type, bounds and
// `noShapes` keep their values.
void Shapefile::close()
{
    if (h_->shp) SHPClose(h_->shp);
    h_->shp = nullptr;
    fields.clear();
    zField = false;
    if (h_->dbf) DBFClose(h_->dbf);
    h_->dbf = nullptr;
}

bool recognise_shapefile(std::string_view path)
{
    // The length test comes first because size() - 4 would wrap around for a shorter path.
    return path.size() >= 4 && lower_ascii(std::string(path.substr(path.size() - 4))) == ".shp";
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
        // These are references into the object, so close() in the handler below releases whatever
        // was opened before a throw.
        SHPHandle& shp = h_->shp;
        DBFHandle& dbf = h_->dbf;
        shp = SHPOpenLL(path.c_str(), "rb", shapeio::input_hooks());
        if (!shp) {
            const std::string refused = shapeio::take_input_problem();
            throw MyException(refused.empty() ? "Unable to Open shape file: " + path : refused);
        }
        int count = 0, type = 0;
        double minBound[4] = {0, 0, 0, 0}, maxBound[4] = {0, 0, 0, 0};
        SHPGetInfo(shp, &count, &type, minBound, maxBound);
        shapeCount = count;
        if (count <= 0) {
            // Nothing to read: closed again at once, so no caller keeps a
            // handle it has no use for.
            close();
            noShapes = true;
            return false;
        }
        shapeType = shape_type_format(type);
        // A null table is accepted unless a problem was noted. The check below also picks up one
        // noted while the shapes were opening, as the successful path has not taken it yet.
        dbf = DBFOpenLL(path.c_str(), "rb", shapeio::input_hooks());
        // A table that is there but refused (a named pipe) is no missing one.
        if (const std::string refused = shapeio::take_input_problem(); !refused.empty()) throw MyException(refused);
        const TdataFormat t = shapeType;
        if (addZField && (t == dfSHPT_POINTZ || t == dfSHPT_ARCZ || t == dfSHPT_POLYGONZ || t == dfSHPT_MULTIPOINTZ)) {
            // This must go in before the table's fields: dbf_column() subtracts one when `zField`
            // is set, so entry 3 is table column 2.
            fields.push_back(ShapeField{shapeZFieldName, shapeio::FieldType::Number, 10, 2});
            zField = true;
        }
        if (dbf) {
            const int n = DBFGetFieldCount(dbf);
            for (int i = 0; i < n; ++i) {
                char name[XBASE_FLDNAME_LEN_READ + 1] = {};
                int width = 0, decimals = 0;
                const DBFFieldType ft = DBFGetFieldInfo(dbf, i, name, &width, &decimals);
                // Only the listed format is adjusted: width 30 with 0 decimals is listed as 24 and
                // 6. Values are still read from the table's own text.
                if (ft == FTDouble) {
                    if (decimals < 1) decimals = 6;
                    if (decimals > 15) decimals = 15;
                    if (width < 1) width = 12;
                    if (width > 24) width = 24;
                }
                fields.push_back(ShapeField{name, field_type(ft), width, decimals});
            }
        }
        // Index 0 of the bounds is x and index 1 is y. The box is built in a local, so a
        // coordinate that raises leaves `bounds` untouched.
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
    // Folder and extension are dropped, and the prefix tests are case-sensitive: "GSHHS_f_L1.shp"
    // gives 7, "WDBII_river_f_L01.shp" gives 8.
    const std::string name = std::filesystem::path(path).stem().string();
    const bool hasLevel = name.find("_L") != std::string::npos;
    if (name.rfind("GSHHS_", 0) == 0 && hasLevel) return 7;
    if (name.rfind("WDBII_border_", 0) == 0 && hasLevel) return 9;
    if (name.rfind("WDBII_river_", 0) == 0) return hasLevel ? 8 : 10;
    return 10;
}

std::vector<std::pair<int, int>> shape_parts(const Shape& shape)
{
    std::vector<std::pair<int, int>> parts;
    const int n = shape.vertices();
    if (n == 0) return parts;
    std::vector<int> starts;
    for (const int start : shape.partStarts) starts.push_back(std::clamp(start, 0, n));
    // A leading 0 puts vertices before the first stated start into a part, and gives a shape
    // without parts one part over all its vertices.
    if (starts.empty() || starts.front() != 0) starts.insert(starts.begin(), 0);
    for (std::size_t p = 0; p < starts.size(); ++p) {
        const int first = starts[p];
        // With 10 vertices and starts 0, 4, 2, 12, clamping gives 0, 4, 2, 10. The second part
        // would end before it begins, so it becomes empty and is dropped, as is the last; (0, 4)
        // and (2, 10) remain. Parts from a damaged file can therefore overlap.
        const int end = p + 1 < starts.size() ? std::max(starts[p + 1], first) : n;
        if (end > first) parts.emplace_back(first, end);
    }
    return parts;
}

}  // namespace marvik
