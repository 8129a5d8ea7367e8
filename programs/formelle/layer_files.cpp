/*
 * Builds one layer as sibling files (.dbf, and with shapes .shp, .shx and .prj) under a temporary
 * base name, and renames them to the final names in commit(). create() begins empty files, while
 * reopen() begins with copies of the finished ones. The write_ methods add a shape and its table
 * row together and return the row number, which text() and number() then fill. extensions_ lists
 * the temporary files in existence, for commit() to rename or discard() to remove. Write failures
 * gather in shapeio, and check_disk() turns them into exceptions.
 */
#include "programs/formelle/layer_files.h"

#include "formats/shape_io.h"
#include "foundation/numtext.h"
#include "foundation/records.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/temp_output.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace marvik::formelle {

namespace {

std::string without_extension(const std::string& path)
{
    // The dot is sought in the name alone, so a dot in a folder does not count: "/data/v1.2/roads"
    // comes back whole. For "/data/v1.2/roads.shp" the name has 9 characters with the dot at 5, so
    // the last 4 are cut.
    const std::string name = extract_name(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, path.size() - (name.size() - dot));
}

// A name beside `finalBase` that no other layer of this or another run
// uses at the same time.
std::string temporary_base(const std::string& finalBase)
{
    // The process id separates runs and the counter separates layers within a run: "/d/roads" in
    // process 812 gives "/d/.~roads~812_0", then "_1". Staying in the final folder keeps the later
    // rename within one file system.
    static std::atomic<unsigned> counter{0};
    return extract_dir(finalBase) + ".~" + extract_name(finalBase) + "~" + std::to_string(::getpid()) + "_" +
           std::to_string(counter++);
}

// Forces a finished file's bytes to the disk; false with the reason.
bool sync_file(const std::string& path, std::string& why)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // The reason is taken before close(), which may change errno.
        why = path + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace

// A layer that was never committed leaves no temporary files; after commit() the list is empty and
// nothing is removed.
LayerFile::~LayerFile() { discard(); }

void LayerFile::create(const std::string& path, int shpType, const std::vector<LayerField>& fields,
                       const std::string& shpError, const std::string& dbfError)
{
    discard();
    final_ = without_extension(path);
    temp_ = temporary_base(final_);
    fields_ = fields;
    rows_ = 0;
    shapeio::take_failure();
    if (shpType != 0) {
        // Names are listed before the files are made, so that discard() also removes what a failed
        // creation left behind.
        extensions_ = {".shp", ".shx"};
        shp_ = SHPCreateLL((temp_ + ".shp").c_str(), shpType, shapeio::buffered_hooks());
        if (!shp_) {
            // errno is copied first, because discard() closes and removes files and may overwrite
            // it.
            const std::string why = std::strerror(errno);
            discard();
            throw MyException(shpError + CRLF + why);
        }
        // Geographic WGS 84, named beside the shapes so GIS programs place them.
        extensions_.push_back(".prj");
        std::string why;
        if (!shapeio::write_wgs84_prj(temp_ + ".prj", why)) {
            discard();
            throw MyException(shpError + CRLF + why);
        }
    }
    extensions_.push_back(".dbf");
    // Without a code page shapelib writes no .cpg file, which extensions_ would not cover.
    dbf_ = DBFCreateLL((temp_ + ".dbf").c_str(), nullptr, shapeio::buffered_hooks());
    if (!dbf_) {
        const std::string why = std::strerror(errno);
        discard();
        throw MyException(dbfError + CRLF + why);
    }
    // Columns are added in the order of fields_, so a field's index there is also its column
    // number in the table; text() and number() rely on this.
    for (const LayerField& f : fields_) {
        if (DBFAddField(dbf_, f.name.c_str(), f.numeric ? FTDouble : FTString, f.width, f.decimals) < 0) {
            discard();
            throw MyException(dbfError + CRLF + "Cannot add the field " + f.name);
        }
    }
    check_disk();
}

void LayerFile::reopen(const std::string& path, int shpType, const std::vector<LayerField>& fields,
                       const std::string& shpError, const std::string& dbfError)
{
    // All changes go to copies, so the finished files keep their content until commit().
    discard();
    final_ = without_extension(path);
    temp_ = temporary_base(final_);
    fields_ = fields;
    rows_ = 0;
    shapeio::take_failure();
    const std::vector<std::string> extensions =
        shpType != 0 ? std::vector<std::string>{".shp", ".shx", ".prj", ".dbf"} : std::vector<std::string>{".dbf"};
    for (const std::string& ext : extensions) {
        // Listed before the copy, so that a partly copied file is removed too.
        extensions_.push_back(ext);
        std::error_code ec;
        std::filesystem::copy_file(final_ + ext, temp_ + ext, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            const std::string why = final_ + ext + ": " + ec.message();
            discard();
            throw MyException((ext == ".dbf" ? dbfError : shpError) + CRLF + why);
        }
    }
    if (shpType != 0) {
        shp_ = SHPOpenLL((temp_ + ".shp").c_str(), "r+b", shapeio::buffered_hooks());
        if (!shp_) {
            discard();
            throw MyException(shpError + CRLF + "Cannot open " + final_ + ".shp again");
        }
    }
    dbf_ = DBFOpenLL((temp_ + ".dbf").c_str(), "r+b", shapeio::buffered_hooks());
    // fields_ is indexed by column number, so the counts must agree. Only the count is compared:
    // the caller passes the fields in the table's own order.
    if (!dbf_ || DBFGetFieldCount(dbf_) != static_cast<int>(fields_.size())) {
        discard();
        throw MyException(dbfError + CRLF + "Cannot open " + final_ + ".dbf again");
    }
    // New rows go after the existing ones: with 40 records the next row is 40.
    rows_ = DBFGetRecordCount(dbf_);
    check_disk();
}

// Takes ownership of `obj` and frees it before looking at the result, so a failed write leaks
// nothing. Each shape gets its table row at once, which keeps record n describing shape n.
int LayerFile::new_shape(SHPObject* obj)
{
    if (!obj) throw MyException("Out of memory for a shape of " + final_);
    const int id = SHPWriteObject(shp_, -1, obj);
    SHPDestroyObject(obj);
    if (id < 0) throw MyException("Cannot write a shape to " + final_ + ".shp");
    check_disk();
    return add_row();
}

int LayerFile::write_point(double x, double y)
{
    return new_shape(SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr));
}

int LayerFile::write_point_z(double x, double y, double z, double m)
{
    return new_shape(SHPCreateObject(SHPT_POINTZ, -1, 0, nullptr, nullptr, 1, &x, &y, &z, &m));
}

int LayerFile::write_arc(const std::vector<double>& x, const std::vector<double>& y)
{
    return new_shape(SHPCreateSimpleObject(SHPT_ARC, static_cast<int>(x.size()), x.data(), y.data(), nullptr));
}

int LayerFile::add_row()
{
    // Writing to the row just past the end makes shapelib append a record. rows_ grows only after
    // that succeeded, so a failure does not use up a number.
    const int row = rows_;
    // A new row holds blanks until its values come.
    if (!fields_.empty() && !DBFWriteAttributeDirectly(dbf_, row, 0, const_cast<char*>("")))
        throw MyException("Cannot add a row to " + final_ + ".dbf");
    check_disk();
    ++rows_;
    return row;
}

void LayerFile::text(int row, int field, const std::string& value)
{
    // `field` is not range-checked; it must be an index into the fields given to create() or
    // reopen().
    const LayerField& f = fields_[static_cast<std::size_t>(field)];
    // Checked here because shapelib would cut the text without an error. The width counts bytes:
    // "Bergen" (6) does not fit a width of 5, and an accented UTF-8 letter takes two or more.
    if (static_cast<int>(value.size()) > f.width)
        throw MyException("Text \"" + value + "\" is wider than the " + std::to_string(f.width) +
                          " characters of field " + f.name + " in " + final_ + ".dbf");
    if (!DBFWriteStringAttribute(dbf_, row, field, value.c_str()))
        throw MyException("Cannot write field " + f.name + " of " + final_ + ".dbf");
    check_disk();
}

void LayerFile::number(int row, int field, double value)
{
    const LayerField& f = fields_[static_cast<std::size_t>(field)];
    switch (shapeio::write_number(dbf_, row, field, value, shapeio::ZeroSign::Dropped)) {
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
        // The message is taken before discard(), which clears it. After this exception the layer
        // is closed and its temporary files are gone.
        const std::string why = shapeio::take_failure();
        discard();
        throw MyException("Write error: " + why);
    }
}

void LayerFile::close_handles()
{
    if (shp_) SHPClose(shp_);
    if (dbf_) DBFClose(dbf_);
    shp_ = nullptr;
    dbf_ = nullptr;
}

// The order matters: closing writes out shapelib's headers, so failures are checked after it, and
// every file is synced before the first rename. Any failure up to that point leaves the final
// files as they were.
void LayerFile::commit()
{
    if (!is_open()) return;
    close_handles();
    check_disk();
    std::string why;
    for (const std::string& ext : extensions_) {
        if (!sync_file(temp_ + ext, why)) {
            discard();
            throw MyException("Write error: " + why);
        }
    }
    for (const std::string& ext : extensions_) {
        if (std::rename((temp_ + ext).c_str(), (final_ + ext).c_str()) != 0) {
            why = std::strerror(errno);
            discard();
            throw MyException("Cannot replace " + final_ + ext + ": " + why);
        }
    }
    sync_folder_of(final_);
    // With the list empty, a later discard() has nothing to remove.
    extensions_.clear();
    temp_.clear();
}

// Can be called repeatedly, since the handles are nulled and the list emptied. Clearing the
// recorded failure keeps it from being reported against the next layer.
void LayerFile::discard()
{
    close_handles();
    for (const std::string& ext : extensions_) std::remove((temp_ + ext).c_str());
    extensions_.clear();
    temp_.clear();
    shapeio::take_failure();
}

}  // namespace marvik::formelle
