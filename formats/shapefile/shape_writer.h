// Writing a shapefile (its .shp and .shx, the attribute table .dbf, the
// .prj) as one staged set: shapelib writes every file under a temporary name
// beside the final one through the buffered file access of shape_io.h, every
// write and the closing flush are checked, and only a complete set replaces
// the files of the final name, all of them or none. A run that fails, is
// cancelled or is killed leaves whatever stood under those names.
//
// Every program that writes shapefiles calls this writer as it is. What it
// finds wrong it raises as MyException in the program's own words: the
// program gives a function that words each fault (ShapeFault), since the
// programs have always told the same fault differently. The rules where the
// programs differ (a text longer than its field cut or refused, the sign of
// a number that rounds to zero, a number too wide for fixed notation) are
// named options.
#pragma once

#include "formats/shapefile/shape_types.h"
#include "foundation/records.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marvik::shapeio {

// Writing numbers to the attribute table in the field's "%W.Df" text.
enum class ZeroSign {
    Kept,     // "-0.00" for a negative value that rounds to zero, as shapelib writes it
    Dropped,  // " 0.00", as the suite's number text writes it everywhere else
};
enum class NumberWrite {
    Written,
    TooWide,  // the text is wider than the field: cut to the width, as shapelib does
    Failed,   // shapelib refused the row or field
};
// A text longer than its field.
enum class LongText {
    Refused,  // a ShapeFault::TextTooWide: the table would hold another value
    Cut,      // cut to the field, as the table's layout has it
};
// A number too wide for its field in fixed notation.
enum class WideNumber {
    Refused,     // a ShapeFault::NumberTooWide
    Scientific,  // the most digits that fit in scientific notation, refused when none fit
};

// One fault met, with what the program's words may name.
struct ShapeFault {
    enum Kind {
        Start,          // the folder takes no new file
        CreateShapes,   // the .shp and .shx cannot be made
        Projection,     // the .prj cannot be written
        CreateTable,    // the .dbf cannot be made
        AddField,       // shapelib refuses a field of the table
        CopyExisting,   // a file of the earlier set cannot be copied to add to it
        ReopenShapes,   // the copied .shp cannot be opened again
        ReopenTable,    // the copied .dbf cannot be opened again, or has other fields
        AddCopy,        // a file cannot be copied into the set
        WriteShape,     // shapelib cannot make or write a shape
        AddRow,         // a new row of the table cannot be made
        TextTooWide,    // (LongText::Refused)
        NumberTooWide,  // also an integer too wide for its field
        WriteValue,     // shapelib refuses the row or field of a value
        Disk,           // the disk failed while the set was made (creating) or written
        Close,          // the closing flush failed
        Commit,         // the set cannot be put in place
    };
    Kind kind = Start;
    std::string why;        // the step's own reason, where it has one
    std::string disk;       // the disk failure met by then (empty when none)
    std::string ext;        // the file of the set concerned (".shp", ".dbf", ...)
    std::string field;      // the field's name, or the label the caller gave for it
    int width = 0;          // the field's width
    int decimals = 0;       // the field's decimals
    std::string text;       // the text value
    double number = 0.0;    // the number value
    bool numeric = false;   // the value was a number
    bool integer = false;   // the number came as an integer
    bool creating = false;  // (Disk) met while the set was being made
};
using ShapeWords = std::function<std::string(const ShapeFault&)>;

struct WriterOptions {
    const char* codepage = nullptr;  // of the .dbf, as shapelib takes it (null for none)
    LongText longText = LongText::Refused;
    ZeroSign zeroSign = ZeroSign::Dropped;
    WideNumber wideNumber = WideNumber::Refused;
};

class ShapeWriter {
public:
    // `words` words every fault raised (the writer's own words without it).
    explicit ShapeWriter(ShapeWords words = {}, WriterOptions options = {});
    ~ShapeWriter();
    ShapeWriter(const ShapeWriter&) = delete;
    ShapeWriter& operator=(const ShapeWriter&) = delete;
    // The words for the faults of the sets started from now on.
    void set_words(ShapeWords words) { words_ = std::move(words); }

    // Starts the set for the files `finalBase` + ".shp", ".dbf" and so on.
    void start(const std::string& finalBase);
    // Creates the shapes (.shp and .shx).
    void create_shapes(ShapeType type);
    // Creates the attribute table with its fields, in order; then checks the
    // disk.
    void create_table(const std::vector<FieldSpec>& fields);
    // Writes the .prj of geographic WGS 84 longitudes and latitudes.
    void write_wgs84_prj();
    // Puts a byte copy of `from` in the set as finalBase + `ext`.
    void add_copy(const std::string& from, const std::string& ext);
    // Starts from a copy of the set a run completed at finalBase earlier, to
    // add to it: its shapes (with the .shx and .prj) when `shapes`, and its
    // table, which must have `fields`.
    void reopen(bool shapes, const std::vector<FieldSpec>& fields);
    // (A fault raised by one of these steps drops the set: the final names
    // keep what they held.)

    bool has_shapes() const;
    bool has_table() const;
    bool is_open() const { return has_shapes() || has_table(); }
    const std::string& final_base() const { return final_; }
    // The final names of the set's files, in the order they were added.
    std::vector<std::string> final_files() const;
    // The rows of the table; the shapes written since start().
    int rows() const;
    int shapes() const { return shapes_; }
    // The fields the table was made or reopened with.
    const std::vector<FieldSpec>& fields() const { return fields_; }

    // Appends a shape; its number.
    int write_point(double x, double y);
    int write_point_z(double x, double y, double z, double m);
    // A PolyLine of one part.
    int write_polyline(const double* x, const double* y, int count);
    // A new row of blanks in the table; its number.
    int add_row();

    // Values of row `row` (the row count adds a row). `label` names the
    // field in the faults (its name when empty).
    void write_text(int row, int field, const std::string& value, const std::string& label = {});
    void write_integer(int row, int field, int value);
    void write_number(int row, int field, double value, const std::string& label = {});
    void write_logical(int row, int field, char value);
    // `text` as it stands in the table, blank-padded to the field.
    void write_raw(int row, int field, const std::string& text);
    void write_null(int row, int field);

    // Closes and puts every file of the set in place. A set with shapes
    // replaces an older shapefile of its name whole: the old one's other
    // files that the set does not write (.shx, .dbf, .prj, .cpg and the
    // spatial indexes) are removed with it. The final names of the files
    // put in place (nothing when no set was open); the set is dropped on a
    // fault.
    std::vector<std::string> commit();
    // Drops the set; the final names keep what they held.
    void discard();

private:
    struct Files;

    [[noreturn]] void raise(ShapeFault fault);
    [[noreturn]] void raise_while_making(ShapeFault fault);
    void check_disk(bool creating = false);
    ShapeFault value_fault(ShapeFault::Kind kind, int field, const std::string& label) const;
    int shape_written(int id);

    std::unique_ptr<Files> files_;
    ShapeWords words_;
    WriterOptions options_;
    std::string final_;
    std::vector<FieldSpec> fields_;
    int shapes_ = 0;
};

// The writer's own words for a fault, where a program gives none.
std::string default_words(const ShapeFault& fault, const std::string& finalBase);

}  // namespace marvik::shapeio
