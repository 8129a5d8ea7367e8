/*
 * Writes a shapefile with its optional table under temporary names and moves the files to their
 * final names once they are closed. create_shapefile opens them in a new folder beside the target,
 * the write methods and add_copy fill that folder, and close_and_commit does the renaming. Disk
 * failures are collected by shapeio, and check turns them into exceptions. discard removes
 * whatever is still staged; it runs on a failed create or commit, before a new create and in the
 * destructor.
 */
#include "programs/litora/shape_output.h"

#include "formats/shape_io.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace marvik::litora {

namespace {

// The name shapelib gives the files of `path`: the extension after the last
// dot of the file name is dropped.
std::string base_name(const std::string& path)
{
    // "coast.v2.shp" gives "coast.v2". The staged and final names are built from this, so it has
    // to agree with shapelib's own naming.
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

std::string folder_of(const std::string& path)
{
    // File names are appended directly to the result, so a bare file name needs "./" here.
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
    // create_shapefile calls this inside its try block, so an unsupported format ends in its error
    // box.
    default: throw MyException("Bad Shape Type:" + format_int(static_cast<int>(f)));
    }
}

// An output that was never committed is removed here; after a commit there is nothing left to
// drop.
ShapeOutput::~ShapeOutput() { discard(); }

bool ShapeOutput::create_shapefile(const std::string& path, TdataFormat shapeFormat,
                                   const std::vector<ShapeField>& fields)
{
    // Reusing the object drops an unfinished earlier output first.
    discard();
    try {
        const int type = shapelib_type(shapeFormat);
        const std::string dir = folder_of(path);
        const std::string base = base_name(path);
        // mkdtemp replaces the X's in place, so it needs a writable string. The folder lies beside
        // the target because rename cannot move a file to another file system.
        std::string templ = dir + ".litora-XXXXXX";
        if (!::mkdtemp(templ.data()))
            throw MyException("Cannot create a new file in " + dir + ": " + std::strerror(errno));
        folder_ = templ + "/";
        // finals_ and staged_ run in parallel: entry i of one is renamed to entry i of the other.
        // Whatever adds to one must add to the other.
        finals_ = {dir + base + ".shp", dir + base + ".shx"};
        // Empties any older failure, so that it is not blamed on this file.
        shapeio::take_failure();
        shp_ = SHPCreateLL((folder_ + base).c_str(), type, shapeio::buffered_hooks());
        if (!shp_) throw MyException("Unable to Create shape file with SHPCreate" + failure_reason());
        staged_ = {folder_ + base + ".shp", folder_ + base + ".shx"};
        if (!fields.empty()) {
            dbf_ = DBFCreateLL((folder_ + base + ".dbf").c_str(), "LDID/87", shapeio::buffered_hooks());
            if (!dbf_) throw MyException("Unable to Create DBF file with DBFCreate" + failure_reason());
            staged_.push_back(folder_ + base + ".dbf");
            finals_.push_back(dir + base + ".dbf");
            for (const ShapeField& f : fields) {
                if (DBFAddField(dbf_, f.name.c_str(), static_cast<DBFFieldType>(f.type), f.width, f.decimals) < 0)
                    throw MyException("Unable to add the field " + f.name + " to the DBF file");
            }
        }
        fields_ = fields;
        check("create");
        return true;
    } catch (const std::exception& e) {
        discard();
        beep();
        error_box("Shape File Create Error: " + path + "\n" + e.what());
        return false;
    }
}

void ShapeOutput::check(const char* what)
{
    if (shapeio::has_failure()) throw MyException(std::string("Shapefile ") + what + " failed: " + shapeio::take_failure());
}

int ShapeOutput::write_polyline(const std::vector<double>& x, const std::vector<double>& y)
{
    // With no parts given, shapelib makes the points one single part. The object is an SHPT_ARC,
    // so the file has to be created with that type.
    std::unique_ptr<SHPObject, void (*)(SHPObject*)> obj(
        SHPCreateObject(SHPT_ARC, -1, 0, nullptr, nullptr, static_cast<int>(x.size()), x.data(), y.data(), nullptr,
                        nullptr),
        SHPDestroyObject);
    if (!obj) throw MyException("Unable to make a shape of " + format_int(static_cast<long long>(x.size())) + " points");
    // The -1 appends the shape. The returned number is the row to use for its table fields.
    const int row = SHPWriteObject(shp_, -1, obj.get());
    // Checked before the row, so a disk error is reported with its own reason rather than the
    // general message.
    check("write");
    if (row < 0) throw MyException("Unable to write shape to the shapefile");
    return row;
}

void ShapeOutput::write_text(int row, int field, const std::string& value)
{
    const bool ok = DBFWriteStringAttribute(dbf_, row, field, value.c_str());
    check("write");
    // A text longer than its field is cut to the field; that is the table's
    // layout, not a failure.
    (void)ok;
}

void ShapeOutput::write_integer(int row, int field, int value)
{
    const bool ok = DBFWriteIntegerAttribute(dbf_, row, field, value);
    check("write");
    // Unlike a text, a number is not cut: 12345 in a field of width 4 throws.
    if (!ok) throw MyException("Value " + format_int(value) + " does not fit the field " + fields_[field].name);
}

void ShapeOutput::write_double(int row, int field, double value)
{
    const ShapeField& f = fields_[static_cast<std::size_t>(field)];
    const shapeio::NumberWrite w = shapeio::write_number(dbf_, row, field, value, shapeio::ZeroSign::Dropped);
    check("write");
    if (w == shapeio::NumberWrite::TooWide) {
        // Too wide for fixed notation: the most digits that fit.
        std::string text;
        // Tries fewer digits until the text fits. A width of 13 starts at 6 digits; a width of 8
        // or less tries 1 digit only.
        for (int digits = std::max(1, f.width - 7); digits >= 1; --digits) {
            text = format_scientific(value, digits, 2);
            if (static_cast<int>(text.size()) <= f.width) break;
        }
        // Even one digit was too long for the field.
        if (static_cast<int>(text.size()) > f.width)
            throw MyException("Value " + format_general(value) + " does not fit the field " + f.name);
        // Right-aligned like other numbers: 11 characters in a field of 13 get two leading spaces.
        text.insert(0, static_cast<std::size_t>(f.width) - text.size(), ' ');
        write_raw(row, field, text);
    }
}

void ShapeOutput::write_logical(int row, int field, char value)
{
    DBFWriteLogicalAttribute(dbf_, row, field, value);
    check("write");
}

void ShapeOutput::write_raw(int row, int field, const std::string& value)
{
    // The text goes into the field without number formatting, so the caller does any padding.
    DBFWriteAttributeDirectly(dbf_, row, field, const_cast<char*>(value.c_str()));
    check("write");
}

void ShapeOutput::write_null(int row, int field)
{
    DBFWriteNULLAttribute(dbf_, row, field);
    check("write");
}

void ShapeOutput::add_copy(const std::string& from, const std::string& finalPath)
{
    std::string bytes;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(from.c_str(), "rb"), std::fclose);
    if (!in) throw MyException("Cannot open " + from + ": " + std::strerror(errno));
    // Needs the folder made by create_shapefile, and has to come before close_and_commit to be
    // renamed with the rest.
    const std::string staged = folder_ + extract_name(finalPath);
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(staged.c_str(), "wb"), std::fclose);
        if (!out) throw MyException("Cannot create " + staged + ": " + std::strerror(errno));
        // Listed as soon as the file exists, so discard also removes a half-written copy.
        staged_.push_back(staged);
        finals_.push_back(finalPath);
        char buf[1 << 14];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0)
            if (std::fwrite(buf, 1, n, out.get()) != n)
                throw MyException("Write error on " + finalPath + ": " + std::strerror(errno ? errno : EIO));
        // fread returns 0 both at the end and on an error; only ferror tells them apart.
        if (std::ferror(in.get())) throw MyException("Read error on " + from);
        // Released from the pointer because its deleter would ignore the result of fclose, where a
        // late write error can show.
        std::FILE* raw = out.release();
        const bool ok = std::fflush(raw) == 0 && ::fsync(::fileno(raw)) == 0;
        // fclose stands first in the test so that the file is closed even when the flush failed.
        if (std::fclose(raw) != 0 || !ok)
            throw MyException("Write error on " + finalPath + ": " + std::strerror(errno ? errno : EIO));
    }
}

void ShapeOutput::close_and_commit()
{
    // Nothing is open before a create or after a commit, so a repeated call does nothing.
    if (!shp_) return;
    try {
        SHPClose(shp_);
        // Cleared at once, so that discard in the catch block does not close the handle again.
        shp_ = nullptr;
        if (dbf_) DBFClose(dbf_);
        dbf_ = nullptr;
        // Closing still writes to the files. The check comes before the first rename, so a failed
        // close leaves the final names untouched.
        check("close");
        for (std::size_t i = 0; i < staged_.size(); ++i) {
            if (std::rename(staged_[i].c_str(), finals_[i].c_str()) != 0)
                throw MyException("Cannot create " + finals_[i] + ": " + std::strerror(errno));
        }
        // The files have moved; discard must not look for them any more.
        staged_.clear();
        // Syncing the folder makes the renames themselves last through a power cut. If it cannot
        // be opened, the commit still counts.
        const int fd = ::open(folder_of(finals_.front()).c_str(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        ::rmdir(folder_.c_str());
        folder_.clear();
    } catch (...) {
        discard();
        throw;
    }
}

void ShapeOutput::discard()
{
    if (shp_) SHPClose(shp_);
    shp_ = nullptr;
    if (dbf_) DBFClose(dbf_);
    dbf_ = nullptr;
    // The files go after their handles are closed and before the folder, since rmdir removes only
    // an empty one.
    for (const std::string& f : staged_) std::remove(f.c_str());
    staged_.clear();
    if (!folder_.empty()) ::rmdir(folder_.c_str());
    folder_.clear();
    // Closing an abandoned file may record a failure of its own; it is dropped here so the next
    // output starts clear.
    shapeio::take_failure();
}

}  // namespace marvik::litora
