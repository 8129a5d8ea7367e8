/*
 * Builds a shapefile under temporary names and puts it in place at the end. A set begins with
 * start(), which must come before the steps that create, copy or reopen files; values follow, and
 * commit() closes the handles before it moves anything. Faults travel as a ShapeFault to raise(),
 * which turns them into the exception's words. A fault while the set is being made or committed
 * drops the set first, while one met writing a shape, row or value leaves it open for the caller
 * to discard. Disk failures are recorded by the file hooks and collected after the shapelib calls.
 */
#include "formats/shapefile/shape_writer.h"

#include "formats/shapefile/shape_io.h"
#include "foundation/numtext.h"
#include "foundation/staged_files.h"

#include <shapefil.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace marvik::shapeio {

namespace {

ShapeFault fault(ShapeFault::Kind kind, const std::string& ext, const std::string& why = {},
                 const std::string& disk = {})
{
    ShapeFault f;
    f.kind = kind;
    f.ext = ext;
    f.why = why;
    f.disk = disk;
    return f;
}

ShapeFault field_fault(ShapeFault::Kind kind, const std::string& ext, const std::string& field, int width)
{
    ShapeFault f = fault(kind, ext);
    f.field = field;
    f.width = width;
    return f;
}

DBFFieldType dbf_type(FieldType t)
{
    switch (t) {
    case FieldType::Text: return FTString;
    case FieldType::Integer: return FTInteger;
    case FieldType::Logical: return FTLogical;
    case FieldType::Date: return FTDate;
    // Number leaves the switch for the return below, which also gives a value outside the enum a
    // result.
    case FieldType::Number: break;
    }
    return FTDouble;
}

// A number in scientific notation with the most digits that fit `width`,
// blank-padded to it; empty when none fits.
std::string scientific_to_fit(double value, int width)
{
    std::string text;
    // The digits fall by one until the text fits: a width of 12 tries 5, 4, 3, 2 and 1, and a
    // width of 8 or less tries 1 alone.
    for (int digits = std::max(1, width - 7); digits >= 1; --digits) {
        text = format_scientific(value, digits, 2);
        if (static_cast<int>(text.size()) <= width) break;
    }
    if (static_cast<int>(text.size()) > width) return {};
    // The test above keeps this unsigned subtraction from wrapping round to a huge count.
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

}  // namespace

std::string default_words(const ShapeFault& f, const std::string& finalBase)
{
    const std::string file = finalBase + f.ext;
    // Adds the colon and the reason only when there is one, so no message ends in a bare colon.
    auto with = [](const std::string& head, const std::string& why) { return why.empty() ? head : head + ": " + why; };
    switch (f.kind) {
    case ShapeFault::Start:
    case ShapeFault::CreateShapes:
    case ShapeFault::Projection:
    case ShapeFault::CreateTable:
    case ShapeFault::CopyExisting:
    // The step's own reason wins here and the disk failure only stands in for it; for Disk and
    // Close below the preference is the other way round.
    case ShapeFault::AddCopy: return with("Cannot create " + file, f.why.empty() ? f.disk : f.why);
    case ShapeFault::AddField: return "Cannot add the field " + f.field + " to " + file;
    case ShapeFault::ReopenShapes:
    case ShapeFault::ReopenTable: return "Cannot open " + file + " again";
    case ShapeFault::WriteShape: return with("Cannot write a shape to " + file, f.disk);
    case ShapeFault::AddRow: return "Cannot add a row to " + file;
    case ShapeFault::TextTooWide:
    case ShapeFault::NumberTooWide:
        // The flags choose which member holds the value: text unless numeric, and number printed
        // as an integer only when integer is set too.
        return "Value " +
               (!f.numeric  ? f.text
                : f.integer ? format_int(static_cast<int>(f.number))
                            : format_general(f.number)) +
               " does not fit the field " + f.field + " of " + file;
    case ShapeFault::WriteValue: return "Cannot write field " + f.field + " of " + file;
    case ShapeFault::Disk:
    case ShapeFault::Close: return with("Write error", f.disk.empty() ? f.why : f.disk);
    case ShapeFault::Commit: return f.why;
    }
    return f.why;
}

// shapelib's handles and the staged set of files.
struct ShapeWriter::Files {
    StagedFiles staged;
    SHPHandle shp = nullptr;
    DBFHandle dbf = nullptr;

    std::string path_of(const std::string& ext) const { return staged.temp_base() + ext; }
    // Clearing the handles makes a second call do nothing, which discard() after commit() relies
    // on. Nothing is returned: a failure of the closing flush shows only through has_failure().
    void close()
    {
        if (shp) SHPClose(shp);
        if (dbf) DBFClose(dbf);
        shp = nullptr;
        dbf = nullptr;
    }
};

ShapeWriter::ShapeWriter(ShapeWords words, WriterOptions options)
    : files_(std::make_unique<Files>()), words_(std::move(words)), options_(options)
{}

// A set that was never committed is dropped here, also when an exception unwinds past the writer.
ShapeWriter::~ShapeWriter() { discard(); }

void ShapeWriter::raise(ShapeFault fault) { throw MyException(words_ ? words_(fault) : default_words(fault, final_)); }

// The set goes before the throw, so the caller catches the exception with no handle open. The
// words can still name the file because discard() leaves final_ alone.
void ShapeWriter::raise_while_making(ShapeFault fault)
{
    discard();
    raise(std::move(fault));
}

// Turns a recorded disk failure into a fault, and returns at once when there is none. It is needed
// even after a shapelib call that reported success, since the failure is recorded apart from that
// call's result. Only with `creating` is the set dropped.
void ShapeWriter::check_disk(bool creating)
{
    if (!has_failure()) return;
    ShapeFault f;
    f.kind = ShapeFault::Disk;
    f.disk = take_failure();
    f.creating = creating;
    if (creating) discard();
    raise(std::move(f));
}

void ShapeWriter::start(const std::string& finalBase)
{
    discard();
    // Set before the first step that can fail, as default_words() builds the file name from it.
    final_ = finalBase;
    fields_.clear();
    shapes_ = 0;
    // The result is ignored on purpose: a failure left over from earlier work must not be blamed
    // on this set.
    take_failure();
    std::string why;
    if (!files_->staged.reserve_base(finalBase, why)) raise_while_making(fault(ShapeFault::Start, "", why, {}));
}

// shapelib is given every name with its extension: a temporary base holds
// dots of its own, and shapelib drops what follows the last one.
// The members are part of the set before shapelib makes their files, so
// that a file it made before failing (a .shp without its .shx on a full
// disk) goes with the set.
void ShapeWriter::create_shapes(ShapeType type)
{
    files_->staged.add_beside(".shp");
    files_->staged.add_beside(".shx");
    files_->shp = SHPCreateLL(files_->path_of(".shp").c_str(), static_cast<int>(type), buffered_hooks());
    if (!files_->shp) {
        // The errno text is copied before take_failure() and the clean-up, either of which could
        // change errno. EIO stands in when errno is zero, so the message never reports success.
        const std::string why = std::strerror(errno ? errno : EIO);
        raise_while_making(fault(ShapeFault::CreateShapes, ".shp", why, take_failure()));
    }
}

void ShapeWriter::create_table(const std::vector<FieldSpec>& fields)
{
    files_->staged.add_beside(".dbf");
    files_->dbf = DBFCreateLL(files_->path_of(".dbf").c_str(), options_.codepage, buffered_hooks());
    if (!files_->dbf) {
        const std::string why = std::strerror(errno ? errno : EIO);
        raise_while_making(fault(ShapeFault::CreateTable, ".dbf", why, take_failure()));
    }
    for (const FieldSpec& f : fields) {
        // shapelib returns the new field's index, or -1 when it refuses it. The indexes follow the
        // order of `fields`, which is what lets value_fault() look a field up by its index.
        if (DBFAddField(files_->dbf, f.name.c_str(), dbf_type(f.type), f.width, f.decimals) < 0)
            raise_while_making(field_fault(ShapeFault::AddField, ".dbf", f.name, f.width));
    }
    fields_ = fields;
    check_disk(true);
}

void ShapeWriter::write_wgs84_prj()
{
    files_->staged.add_beside(".prj");
    std::string why;
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    if (!shapeio::write_wgs84_prj(files_->path_of(".prj"), why))
        raise_while_making(fault(ShapeFault::Projection, ".prj", why, {}));
}

void ShapeWriter::add_copy(const std::string& from, const std::string& ext)
{
    // This throws and never comes back, so the lines after each check can rely on an open stream.
    // The strerror text is built before the call, ahead of the clean-up that could change errno.
    auto fail = [&](const std::string& why) { raise_while_making(fault(ShapeFault::AddCopy, ext, why, {})); };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(open_input_file(from), std::fclose);
    if (!in) fail("Cannot open " + from + ": " + std::strerror(errno));
    files_->staged.add_beside(ext);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(files_->path_of(ext).c_str(), "wb"), std::fclose);
    if (!out) fail("Cannot create " + final_ + ext + ": " + std::strerror(errno));
    char buf[1 << 14];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) {
        if (std::fwrite(buf, 1, n, out.get()) != n)
            fail("Write error on " + final_ + ext + ": " + std::strerror(errno ? errno : EIO));
    }
    // fread gives 0 both at the end and on an error; without this test a source that broke off
    // midway would pass as a complete copy.
    if (std::ferror(in.get())) fail("Read error on " + from);
    // Closed by hand because the last buffered bytes may fail only now, and the unique_ptr would
    // ignore that result. release() keeps it from closing the stream twice.
    if (std::fclose(out.release()) != 0)
        fail("Write error on " + final_ + ext + ": " + std::strerror(errno ? errno : EIO));
}

void ShapeWriter::reopen(bool shapes, const std::vector<FieldSpec>& fields)
{
    // Each file listed must exist under the final name, as a failed copy raises CopyExisting. With
    // shapes that includes the .prj.
    const std::vector<std::string> extensions = shapes ? std::vector<std::string>{".shp", ".shx", ".prj", ".dbf"}
                                                       : std::vector<std::string>{".dbf"};
    for (const std::string& ext : extensions) {
        files_->staged.add_beside(ext);
        std::error_code ec;
        // Additions go to the copy, so the completed files stay as they are until commit().
        std::filesystem::copy_file(final_ + ext, files_->path_of(ext),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) raise_while_making(fault(ShapeFault::CopyExisting, ext, final_ + ext + ": " + ec.message(), {}));
    }
    if (shapes) {
        files_->shp = SHPOpenLL(files_->path_of(".shp").c_str(), "r+b", buffered_hooks());
        if (!files_->shp) raise_while_making(fault(ShapeFault::ReopenShapes, ".shp", {}, {}));
    }
    files_->dbf = DBFOpenLL(files_->path_of(".dbf").c_str(), "r+b", buffered_hooks());
    // The null test comes first, so the field count is never asked of a missing handle. A table
    // with another number of fields raises the same fault as one that will not open.
    if (!files_->dbf || DBFGetFieldCount(files_->dbf) != static_cast<int>(fields.size()))
        raise_while_making(fault(ShapeFault::ReopenTable, ".dbf", {}, {}));
    fields_ = fields;
    check_disk(true);
}

bool ShapeWriter::has_shapes() const { return files_->shp != nullptr; }

bool ShapeWriter::has_table() const { return files_->dbf != nullptr; }

std::vector<std::string> ShapeWriter::final_files() const
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < files_->staged.size(); ++i)
        out.push_back(files_->staged.final_path(static_cast<int>(i)));
    return out;
}

int ShapeWriter::rows() const { return files_->dbf ? DBFGetRecordCount(files_->dbf) : 0; }

// Shared ending of the shape writers. A negative id is reported first, as WriteShape with any disk
// failure attached; a disk failure after an accepted write comes out as Disk. The shape is counted
// only once both tests pass.
int ShapeWriter::shape_written(int id)
{
    if (id < 0) raise(fault(ShapeFault::WriteShape, ".shp", {}, take_failure()));
    check_disk();
    ++shapes_;
    return id;
}

namespace {

// Takes ownership of `shape` and frees it whether or not the write succeeds. A null from
// SHPCreateObject becomes -1, the same value shapelib gives for a failed write, so shape_written()
// handles both alike.
int write_object(SHPHandle shp, SHPObject* shape)
{
    if (!shape) return -1;
    // An entity number of -1 tells shapelib to append.
    const int id = SHPWriteObject(shp, -1, shape);
    SHPDestroyObject(shape);
    return id;
}

}  // namespace

int ShapeWriter::write_point(double x, double y)
{
    return shape_written(
        write_object(files_->shp, SHPCreateObject(SHPT_POINT, -1, 0, nullptr, nullptr, 1, &x, &y, nullptr, nullptr)));
}

int ShapeWriter::write_point_z(double x, double y, double z, double m)
{
    return shape_written(
        write_object(files_->shp, SHPCreateObject(SHPT_POINTZ, -1, 0, nullptr, nullptr, 1, &x, &y, &z, &m)));
}

int ShapeWriter::write_polyline(const double* x, const double* y, int count)
{
    // No part list is given; shapelib then treats all the points as one part starting at point 0.
    return shape_written(
        write_object(files_->shp, SHPCreateObject(SHPT_ARC, -1, 0, nullptr, nullptr, count, x, y, nullptr, nullptr)));
}

int ShapeWriter::add_row()
{
    // Rows count from 0, so the row count is the number of the next row: with 5 rows present the
    // new one is 5, and writing to it makes shapelib extend the table.
    const int row = rows();
    // A new row holds blanks until its values come.
    if (!fields_.empty() && !DBFWriteAttributeDirectly(files_->dbf, row, 0, const_cast<char*>("")))
        raise(fault(ShapeFault::AddRow, ".dbf", {}, {}));
    check_disk();
    return row;
}

ShapeFault ShapeWriter::value_fault(ShapeFault::Kind kind, int field, const std::string& label) const
{
    ShapeFault f;
    f.kind = kind;
    f.ext = ".dbf";
    // A negative index turns into a huge one here and fails the range test below, so a single
    // comparison covers both ends.
    const std::size_t i = static_cast<std::size_t>(field);
    if (i < fields_.size()) {
        f.field = fields_[i].name;
        f.width = fields_[i].width;
        f.decimals = fields_[i].decimals;
    } else if (files_->dbf) {
        // For an index outside the known fields only the width and decimals are asked of shapelib;
        // the name stays empty unless the caller gave a label.
        DBFGetFieldInfo(files_->dbf, field, nullptr, &f.width, &f.decimals);
    }
    if (!label.empty()) f.field = label;
    return f;
}

void ShapeWriter::write_text(int row, int field, const std::string& value, const std::string& label)
{
    // Built before the write because the field's width is needed for the length test.
    ShapeFault f = value_fault(ShapeFault::TextTooWide, field, label);
    f.text = value;
    // The length counts bytes, not characters. "HARBOUR" has 7: in a field of 5 it is refused
    // before the table is touched, or with LongText::Cut is stored as "HARBO".
    const bool longer = static_cast<int>(value.size()) > f.width;
    if (longer && options_.longText == LongText::Refused) raise(std::move(f));
    // shapelib says a text it cut to the field is not written whole; with
    // LongText::Cut that is the table's layout, not a failure.
    if (!DBFWriteStringAttribute(files_->dbf, row, field, value.c_str()) && !longer) {
        f.kind = ShapeFault::WriteValue;
        raise(std::move(f));
    }
    check_disk();
}

void ShapeWriter::write_integer(int row, int field, int value)
{
    const bool ok = DBFWriteIntegerAttribute(files_->dbf, row, field, value) != 0;
    // Checked before `ok`, so that a write the disk spoiled is not reported as a number too wide.
    check_disk();
    if (!ok) {
        ShapeFault f = value_fault(ShapeFault::NumberTooWide, field, {});
        f.number = value;
        f.numeric = true;
        f.integer = true;
        raise(std::move(f));
    }
}

void ShapeWriter::write_number(int row, int field, double value, const std::string& label)
{
    const NumberWrite w = shapeio::write_number(files_->dbf, row, field, value, options_.zeroSign);
    check_disk();
    if (w == NumberWrite::Written) return;
    ShapeFault f = value_fault(w == NumberWrite::Failed ? ShapeFault::WriteValue : ShapeFault::NumberTooWide, field,
                               label);
    f.number = value;
    f.numeric = true;
    // 1234567.891 with 3 decimals takes 11 characters, so a field of 10 gives TooWide. The
    // scientific text then overwrites the cut one in the same cell; if none fits, the fault is
    // raised after all.
    if (w == NumberWrite::TooWide && options_.wideNumber == WideNumber::Scientific) {
        const std::string text = scientific_to_fit(value, f.width);
        if (!text.empty()) return write_raw(row, field, text);
    }
    raise(std::move(f));
}

void ShapeWriter::write_logical(int row, int field, char value)
{
    if (!DBFWriteLogicalAttribute(files_->dbf, row, field, value))
        raise(value_fault(ShapeFault::WriteValue, field, {}));
    check_disk();
}

void ShapeWriter::write_raw(int row, int field, const std::string& text)
{
    if (!DBFWriteAttributeDirectly(files_->dbf, row, field, const_cast<char*>(text.c_str())))
        raise(value_fault(ShapeFault::WriteValue, field, {}));
    check_disk();
}

void ShapeWriter::write_null(int row, int field)
{
    if (!DBFWriteNULLAttribute(files_->dbf, row, field)) raise(value_fault(ShapeFault::WriteValue, field, {}));
    check_disk();
}

std::vector<std::string> ShapeWriter::commit()
{
    if (!is_open()) return {};
    // Closing comes first: it flushes what is still buffered, and a failure there must be known
    // before any final name is touched.
    files_->close();
    if (has_failure()) raise_while_making(fault(ShapeFault::Close, "", {}, take_failure()));
    // Taken before removals are added, so the result and the test below cover just the files this
    // set writes.
    const std::vector<std::string> written = final_files();
    // New shapes replace an older shapefile of the name whole: the parts of
    // the old one that this set does not write (its table, projection, code
    // page, spatial indexes) go with the commit, as they would describe the
    // new shapes wrongly.
    auto writes = [&](const std::string& path) {
        return std::find(written.begin(), written.end(), path) != written.end();
    };
    std::string why;
    // A set without shapes, such as a table alone, removes nothing and leaves its neighbours in
    // place.
    if (writes(final_ + ".shp")) {
        for (const char* ext : {".shx", ".dbf", ".prj", ".cpg", ".qix", ".sbn", ".sbx"}) {
            const std::string old = final_ + ext;
            std::error_code ec;
            // symlink_status looks at the link itself, so a link whose target is gone still counts
            // as present and is removed.
            if (writes(old) || !std::filesystem::exists(std::filesystem::symlink_status(old, ec))) continue;
            if (files_->staged.add_removal(old, why) < 0) raise_while_making(fault(ShapeFault::Commit, "", why, {}));
        }
    }
    if (!files_->staged.commit(why)) raise_while_making(fault(ShapeFault::Commit, "", why, {}));
    return written;
}

void ShapeWriter::discard()
{
    // The handles are closed before the staged files are dropped, since some platforms refuse to
    // delete an open file.
    files_->close();
    files_->staged.discard();
    fields_.clear();
}

}  // namespace marvik::shapeio
