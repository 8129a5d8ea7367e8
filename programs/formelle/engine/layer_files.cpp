/*
 * Writes a layer under temporary names and moves it to its final names on commit. A caller starts
 * with create or reopen, gets a row number from a write_ method or add_row, fills that row through
 * text and number, and ends with commit. Write failures can also be noted inside shapeio apart
 * from the return values, so the writing methods call check_disk, which drops the layer and
 * raises.
 */
#include "programs/formelle/engine/layer_files.h"

#include "formats/shapefile/shape_io.h"
#include "foundation/numtext.h"
#include "foundation/records.h"
#include "foundation/strings.h"
#include "foundation/system.h"

namespace marvik::formelle {

namespace {

// The dot is sought in the file name alone, so one in a folder name cuts nothing: "out.d/layer"
// stays whole and "out/a.b.shp" becomes "out/a.b".
std::string without_extension(const std::string& path)
{
    const std::string name = extract_name(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, path.size() - (name.size() - dot));
}

}  // namespace

// A layer that goes out of scope before commit(), for instance through an exception, is dropped
// here.
LayerFile::~LayerFile() { discard(); }

void LayerFile::create(const std::string& path, int shpType, const std::vector<LayerField>& fields,
                       const std::string& shpError, const std::string& dbfError)
{
    // Drops a layer still in progress and clears any noted failure, so neither carries over into
    // this one.
    discard();
    final_ = without_extension(path);
    fields_ = fields;
    rows_ = 0;
    std::string why;
    if (!files_.start(final_, why)) throw MyException((shpType != 0 ? shpError : dbfError) + CRLF + why);
    if (shpType != 0) {
        if (!files_.create_shapes(shpType, why)) {
            discard();
            throw MyException(shpError + CRLF + why);
        }
        // Geographic WGS 84, named beside the shapes so GIS programs place them.
        if (!files_.write_wgs84_prj(why)) {
            discard();
            throw MyException(shpError + CRLF + why);
        }
    }
    if (!files_.create_table(nullptr, why)) {
        discard();
        throw MyException(dbfError + CRLF + why);
    }
    // Columns are added in the order of `fields_`, because text() and number() use one index for
    // both.
    for (const LayerField& f : fields_) {
        if (!files_.add_field(f.name, f.numeric ? FTDouble : FTString, f.width, f.decimals)) {
            discard();
            throw MyException(dbfError + CRLF + "Cannot add the field " + f.name);
        }
    }
    check_disk();
}

void LayerFile::reopen(const std::string& path, int shpType, const std::vector<LayerField>& fields,
                       const std::string& shpError, const std::string& dbfError)
{
    discard();
    final_ = without_extension(path);
    fields_ = fields;
    rows_ = 0;
    std::string why;
    if (!files_.start(final_, why)) throw MyException((shpType != 0 ? shpError : dbfError) + CRLF + why);
    // With shapes, all four files must copy, the .prj included; one that fails ends the reopening.
    const std::vector<std::string> extensions = shpType != 0 ? std::vector<std::string>{".shp", ".shx", ".prj", ".dbf"}
                                                             : std::vector<std::string>{".dbf"};
    for (const std::string& ext : extensions) {
        if (!files_.copy_existing(ext, why)) {
            discard();
            throw MyException((ext == ".dbf" ? dbfError : shpError) + CRLF + why);
        }
    }
    if (shpType != 0 && !files_.open_shapes()) {
        discard();
        throw MyException(shpError + CRLF + "Cannot open " + final_ + ".shp again");
    }
    // text() and number() look up widths by column position, so a table with another number of
    // columns is refused. Only the count is compared, not names or widths.
    if (!files_.open_table() || files_.field_count() != static_cast<int>(fields_.size())) {
        discard();
        throw MyException(dbfError + CRLF + "Cannot open " + final_ + ".dbf again");
    }
    // Numbering goes on after the copied rows: with 10 rows present, the next one is row 10.
    rows_ = files_.row_count();
    check_disk();
}

// The argument has already been written as a shape when this runs. Shape and row match only by
// order, so each shape must add exactly one row; calling add_row() separately on a layer with
// shapes would shift the later pairs.
int LayerFile::new_shape(int id)
{
    if (id < 0) throw MyException("Cannot write a shape to " + final_ + ".shp");
    check_disk();
    return add_row();
}

int LayerFile::write_point(double x, double y) { return new_shape(files_.write_point(x, y)); }

int LayerFile::write_point_z(double x, double y, double z, double m)
{
    return new_shape(files_.write_point_z(x, y, z, m));
}

int LayerFile::write_arc(const std::vector<double>& x, const std::vector<double>& y)
{
    // The length of `x` sets the number of points, so `y` must hold at least as many.
    return new_shape(files_.write_polyline(x.data(), y.data(), static_cast<int>(x.size())));
}

int LayerFile::add_row()
{
    // The count goes up only after the write and the disk check succeed, so a failed row is not
    // counted. A layer without fields still counts its rows.
    const int row = rows_;
    // A new row holds blanks until its values come.
    if (!fields_.empty() && !files_.write_raw(row, 0, "")) throw MyException("Cannot add a row to " + final_ + ".dbf");
    check_disk();
    ++rows_;
    return row;
}

// The width is compared with the length in bytes, so a UTF-8 letter of two bytes counts twice.
// `field` must be a valid index into `fields_`; it is not checked.
void LayerFile::text(int row, int field, const std::string& value)
{
    const LayerField& f = fields_[static_cast<std::size_t>(field)];
    if (static_cast<int>(value.size()) > f.width)
        throw MyException("Text \"" + value + "\" is wider than the " + std::to_string(f.width) +
                          " characters of field " + f.name + " in " + final_ + ".dbf");
    if (!files_.write_text(row, field, value))
        throw MyException("Cannot write field " + f.name + " of " + final_ + ".dbf");
    check_disk();
}

void LayerFile::number(int row, int field, double value)
{
    const LayerField& f = fields_[static_cast<std::size_t>(field)];
    // The writer itself judges whether the number fits. The message shows the value with the
    // field's decimals, so 1234.5 with two decimals reads 1234.50.
    switch (files_.write_number(row, field, value, shapeio::ZeroSign::Dropped)) {
    case shapeio::NumberWrite::Written: break;
    case shapeio::NumberWrite::TooWide:
        throw MyException("Value " + format_fixed(value, f.decimals) + " is wider than the " + std::to_string(f.width) +
                          " characters of field " + f.name + " in " + final_ + ".dbf");
    case shapeio::NumberWrite::Failed: throw MyException("Cannot write field " + f.name + " of " + final_ + ".dbf");
    }
    check_disk();
}

void LayerFile::check_disk()
{
    if (shapeio::has_failure()) {
        // The reason is taken before discard(), which clears the noted failure and would lose it.
        const std::string why = shapeio::take_failure();
        discard();
        throw MyException("Write error: " + why);
    }
}

// Without an open table this returns quietly. Closing comes before the move because buffered data
// may fail to reach the disk only then, while the final names are still untouched.
void LayerFile::commit()
{
    if (!is_open()) return;
    std::string why;
    if (!files_.close(why)) {
        discard();
        throw MyException("Write error: " + why);
    }
    if (!files_.commit(why)) throw MyException(why);
}

void LayerFile::discard()
{
    files_.discard();
    // The noted failure is kept by shapeio, not by this object; left there, it would be raised by
    // the next check_disk().
    shapeio::take_failure();
}

}  // namespace marvik::formelle
