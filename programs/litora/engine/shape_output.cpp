/*
 * Writes a shapefile set through files_ and turns failures into errors for the caller.
 * create_shapefile comes first, then write_polyline, whose returned row number the attribute
 * writers take, then close_and_commit, without which the set is dropped. shapeio keeps disk
 * failures outside the object, so the writers call check after writing to collect them.
 * create_shapefile shows its errors in a box and returns false, while the later steps throw
 * MyException.
 */
#include "programs/litora/engine/shape_output.h"

#include "formats/shapefile/shape_io.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/system.h"

namespace marvik::litora {

namespace {

// The name shapelib gives the files of `path`: the extension after the last
// dot of the file name is dropped.
std::string base_name(const std::string& path)
{
    // Only the file name is searched, so a dot in a folder name does no harm: "maps.d/coast" gives
    // "coast", and "coast.v2.shp" gives "coast.v2".
    const std::string name = extract_name(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// ": " and the disk's reason for the failure just met, if it gave one.
std::string failure_reason()
{
    const std::string f = shapeio::take_failure();
    return f.empty() ? f : ": " + f;
}

// The result is joined straight to the base name, so a bare "coast.shp" becomes "./coast".
std::string folder_of(const std::string& path)
{
    const std::string d = extract_dir(path);
    return d.empty() ? std::string("./") : d;
}

}  // namespace

int shapelib_type(TdataFormat f)
{
    switch (f) {
    case dfSHPT_NULL: return SHPT_NULL;
    case dfSHPT_POINT: return SHPT_POINT;
    case dfSHPT_ARC: return SHPT_ARC;
    case dfSHPT_POLYGON: return SHPT_POLYGON;
    case dfSHPT_MULTIPOINT: return SHPT_MULTIPOINT;
    case dfSHPT_POINTZ: return SHPT_POINTZ;
    case dfSHPT_ARCZ: return SHPT_ARCZ;
    case dfSHPT_POLYGONZ: return SHPT_POLYGONZ;
    case dfSHPT_MULTIPOINTZ: return SHPT_MULTIPOINTZ;
    case dfSHPT_POINTM: return SHPT_POINTM;
    case dfSHPT_ARCM: return SHPT_ARCM;
    case dfSHPT_POLYGONM: return SHPT_POLYGONM;
    case dfSHPT_MULTIPOINTM: return SHPT_MULTIPOINTM;
    case dfSHPT_MULTIPATCH: return SHPT_MULTIPATCH;
    default: throw MyException("Bad Shape Type:" + format_int(static_cast<int>(f)));
    }
}

ShapeOutput::~ShapeOutput() { discard(); }

bool ShapeOutput::create_shapefile(const std::string& path, TdataFormat shapeFormat,
                                   const std::vector<ShapeField>& fields)
{
    // Drops an output still under way and takes any old failure, which check would otherwise blame
    // on this file.
    discard();
    try {
        const int type = shapelib_type(shapeFormat);
        std::string why;
        if (!files_.start(folder_of(path) + base_name(path), why)) throw MyException(why);
        if (!files_.create_shapes(type, why))
            throw MyException("Unable to Create shape file with SHPCreate" + failure_reason());
        open_ = true;
        if (!fields.empty()) {
            if (!files_.create_table("LDID/87", why))
                throw MyException("Unable to Create DBF file with DBFCreate" + failure_reason());
            for (const ShapeField& f : fields) {
                if (!files_.add_field(f.name, static_cast<DBFFieldType>(f.type), f.width, f.decimals))
                    throw MyException("Unable to add the field " + f.name + " to the DBF file");
            }
        }
        // Kept because the writers look up names and widths here by field number, which follows
        // the order of the add_field calls.
        fields_ = fields;
        check("create");
        return true;
    } catch (const std::exception& e) {
        // The message is already inside e, so discard can take the pending failure without losing
        // the reason.
        discard();
        beep();
        error_box("Shape File Create Error: " + path + "\n" + message_of(e));
        return false;
    }
}

void ShapeOutput::check(const char* what)
{
    if (shapeio::has_failure())
        throw MyException(std::string("Shapefile ") + what + " failed: " + shapeio::take_failure());
}

int ShapeOutput::write_polyline(const std::vector<double>& x, const std::vector<double>& y)
{
    // The count comes from x alone, so y must hold at least as many values.
    const int row = files_.write_polyline(x.data(), y.data(), static_cast<int>(x.size()));
    check("write");
    if (row < 0) throw MyException("Unable to write shape to the shapefile");
    return row;
}

void ShapeOutput::write_text(int row, int field, const std::string& value)
{
    const bool ok = files_.write_text(row, field, value);
    check("write");
    // A text longer than its field is cut to the field; that is the table's
    // layout, not a failure.
    (void)ok;
}

void ShapeOutput::write_integer(int row, int field, int value)
{
    const bool ok = files_.write_integer(row, field, value);
    check("write");
    // check has run by now, so a disk failure is reported as such and only a plain refusal counts
    // as a misfit.
    if (!ok) throw MyException("Value " + format_int(value) + " does not fit the field " + fields_[field].name);
}

void ShapeOutput::write_double(int row, int field, double value)
{
    const ShapeField& f = fields_[static_cast<std::size_t>(field)];
    const shapeio::NumberWrite w = files_.write_number(row, field, value, shapeio::ZeroSign::Dropped);
    check("write");
    if (w == shapeio::NumberWrite::TooWide) {
        // Too wide for fixed notation: the most digits that fit.
        std::string text;
        // Starts at the width less 7 and gives up one digit per try: a width of 12 tries 5, 4, 3,
        // 2, 1, while a width of 8 or less tries 1 alone.
        for (int digits = std::max(1, f.width - 7); digits >= 1; --digits) {
            text = format_scientific(value, digits, 2);
            if (static_cast<int>(text.size()) <= f.width) break;
        }
        if (static_cast<int>(text.size()) > f.width)
            throw MyException("Value " + format_general(value) + " does not fit the field " + f.name);
        // Pads on the left to the exact width. The test above must come first, since the unsigned
        // subtraction would wrap for a longer text.
        text.insert(0, static_cast<std::size_t>(f.width) - text.size(), ' ');
        write_raw(row, field, text);
    }
}

void ShapeOutput::write_logical(int row, int field, char value)
{
    files_.write_logical(row, field, value);
    check("write");
}

void ShapeOutput::write_raw(int row, int field, const std::string& value)
{
    files_.write_raw(row, field, value);
    check("write");
}

void ShapeOutput::write_null(int row, int field)
{
    files_.write_null(row, field);
    check("write");
}

void ShapeOutput::add_copy(const std::string& from, const std::string& finalPath)
{
    // The copy is one of the set's files, named as the shapefile is.
    const std::string name = extract_name(finalPath);
    const std::size_t dot = name.find_last_of('.');
    std::string why;
    // A name without a dot leaves why empty and gets the general message; "coast.prj" passes on
    // ".prj".
    if (dot == std::string::npos || !files_.add_copy(from, name.substr(dot), why))
        throw MyException(why.empty() ? "Cannot create " + finalPath : why);
}

void ShapeOutput::add_wgs84_prj()
{
    std::string why;
    if (!files_.write_wgs84_prj(why)) throw MyException("Cannot create the .prj of the shapefile: " + why);
}

void ShapeOutput::close_and_commit()
{
    if (!open_) return;
    // Cleared before the work, so a second call returns at once whether this one succeeds or
    // throws.
    open_ = false;
    std::string why;
    if (!files_.close(why)) {
        discard();
        throw MyException(std::string("Shapefile close failed: ") + why);
    }
    finals_ = files_.final_files();
    if (!files_.commit(why)) {
        discard();
        throw MyException(why);
    }
}

// After this a close_and_commit returns without moving files. The pending failure is taken so that
// it cannot surface in the next output.
void ShapeOutput::discard()
{
    open_ = false;
    files_.discard();
    shapeio::take_failure();
}

}  // namespace marvik::litora
