#include "formats/shapefile/shape_writer.h"

#include "formats/shapefile/shape_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace marvik::shapeio {

ShapeWriter::~ShapeWriter() { discard(); }

bool ShapeWriter::start(const std::string& finalBase, std::string& why)
{
    discard();
    final_ = finalBase;
    take_failure();
    return files_.reserve_base(finalBase, why);
}

// shapelib is given every name with its extension: a temporary base holds
// dots of its own, and shapelib drops what follows the last one.
// The members are part of the set before shapelib makes their files, so
// that a file it made before failing (a .shp without its .shx on a full
// disk) goes with the set.
bool ShapeWriter::create_shapes(int shpType, std::string& why)
{
    files_.add_beside(".shp");
    files_.add_beside(".shx");
    shp_ = SHPCreateLL(path_of(".shp").c_str(), shpType, buffered_hooks());
    if (!shp_) {
        why = std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

bool ShapeWriter::create_table(const char* codepage, std::string& why)
{
    files_.add_beside(".dbf");
    dbf_ = DBFCreateLL(path_of(".dbf").c_str(), codepage, buffered_hooks());
    if (!dbf_) {
        why = std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

bool ShapeWriter::add_field(const std::string& name, DBFFieldType type, int width, int decimals)
{
    return DBFAddField(dbf_, name.c_str(), type, width, decimals) >= 0;
}

bool ShapeWriter::write_wgs84_prj(std::string& why)
{
    files_.add_beside(".prj");
    return shapeio::write_wgs84_prj(path_of(".prj"), why);
}

bool ShapeWriter::add_copy(const std::string& from, const std::string& ext, std::string& why)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(open_input_file(from), std::fclose);
    if (!in) {
        why = "Cannot open " + from + ": " + std::strerror(errno);
        return false;
    }
    files_.add_beside(ext);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path_of(ext).c_str(), "wb"), std::fclose);
    if (!out) {
        why = "Cannot create " + final_ + ext + ": " + std::strerror(errno);
        return false;
    }
    char buf[1 << 14];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) {
        if (std::fwrite(buf, 1, n, out.get()) != n) {
            why = "Write error on " + final_ + ext + ": " + std::strerror(errno ? errno : EIO);
            return false;
        }
    }
    if (std::ferror(in.get())) {
        why = "Read error on " + from;
        return false;
    }
    if (std::fclose(out.release()) != 0) {
        why = "Write error on " + final_ + ext + ": " + std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

bool ShapeWriter::copy_existing(const std::string& ext, std::string& why)
{
    files_.add_beside(ext);
    std::error_code ec;
    std::filesystem::copy_file(final_ + ext, path_of(ext), std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) why = final_ + ext + ": " + ec.message();
    return !ec;
}

bool ShapeWriter::open_shapes()
{
    shp_ = SHPOpenLL(path_of(".shp").c_str(), "r+b", buffered_hooks());
    return shp_ != nullptr;
}

bool ShapeWriter::open_table()
{
    dbf_ = DBFOpenLL(path_of(".dbf").c_str(), "r+b", buffered_hooks());
    return dbf_ != nullptr;
}

std::vector<std::string> ShapeWriter::final_files() const
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < files_.size(); ++i) out.push_back(files_.final_path(static_cast<int>(i)));
    return out;
}

int ShapeWriter::write_shape(SHPObject* shape)
{
    if (!shape) return -1;
    const int id = SHPWriteObject(shp_, -1, shape);
    SHPDestroyObject(shape);
    return id;
}

int ShapeWriter::write_point(double x, double y)
{
    return write_shape(SHPCreateObject(SHPT_POINT, -1, 0, nullptr, nullptr, 1, &x, &y, nullptr, nullptr));
}

int ShapeWriter::write_point_z(double x, double y, double z, double m)
{
    return write_shape(SHPCreateObject(SHPT_POINTZ, -1, 0, nullptr, nullptr, 1, &x, &y, &z, &m));
}

int ShapeWriter::write_polyline(const double* x, const double* y, int count)
{
    return write_shape(SHPCreateObject(SHPT_ARC, -1, 0, nullptr, nullptr, count, x, y, nullptr, nullptr));
}

int ShapeWriter::field_count() const { return dbf_ ? DBFGetFieldCount(dbf_) : 0; }

int ShapeWriter::row_count() const { return dbf_ ? DBFGetRecordCount(dbf_) : 0; }

int ShapeWriter::field_width(int field) const
{
    int width = 0;
    DBFGetFieldInfo(dbf_, field, nullptr, &width, nullptr);
    return width;
}

bool ShapeWriter::write_text(int row, int field, const std::string& value)
{
    return DBFWriteStringAttribute(dbf_, row, field, value.c_str()) != 0;
}

bool ShapeWriter::write_integer(int row, int field, int value)
{
    return DBFWriteIntegerAttribute(dbf_, row, field, value) != 0;
}

NumberWrite ShapeWriter::write_number(int row, int field, double value, ZeroSign zero)
{
    return shapeio::write_number(dbf_, row, field, value, zero);
}

bool ShapeWriter::write_logical(int row, int field, char value)
{
    return DBFWriteLogicalAttribute(dbf_, row, field, value) != 0;
}

bool ShapeWriter::write_raw(int row, int field, const std::string& text)
{
    return DBFWriteAttributeDirectly(dbf_, row, field, const_cast<char*>(text.c_str())) != 0;
}

bool ShapeWriter::write_null(int row, int field) { return DBFWriteNULLAttribute(dbf_, row, field) != 0; }

bool ShapeWriter::close(std::string& why)
{
    if (shp_) SHPClose(shp_);
    if (dbf_) DBFClose(dbf_);
    shp_ = nullptr;
    dbf_ = nullptr;
    if (!has_failure()) return true;
    why = take_failure();
    return false;
}

bool ShapeWriter::commit(std::string& why)
{
    if (!close(why)) {
        discard();
        return false;
    }
    // New shapes replace an older shapefile of the name whole: the parts of
    // the old one that this set does not write (its table, projection, code
    // page, spatial indexes) go with the commit, as they would describe the
    // new shapes wrongly.
    const std::vector<std::string> written = final_files();
    auto writes = [&](const std::string& path) {
        return std::find(written.begin(), written.end(), path) != written.end();
    };
    if (writes(final_ + ".shp")) {
        for (const char* ext : {".shx", ".dbf", ".prj", ".cpg", ".qix", ".sbn", ".sbx"}) {
            const std::string old = final_ + ext;
            std::error_code ec;
            if (writes(old) || !std::filesystem::exists(std::filesystem::symlink_status(old, ec))) continue;
            if (files_.add_removal(old, why) < 0) {
                discard();
                return false;
            }
        }
    }
    return files_.commit(why);
}

void ShapeWriter::discard()
{
    if (shp_) SHPClose(shp_);
    if (dbf_) DBFClose(dbf_);
    shp_ = nullptr;
    dbf_ = nullptr;
    files_.discard();
}

}  // namespace marvik::shapeio
