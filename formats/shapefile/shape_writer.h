// Writing a shapefile (its .shp and .shx, the attribute table .dbf, the
// .prj) as one staged set: shapelib writes every file under a temporary name
// beside the final one through the buffered file access of shape_io.h, every
// write and the closing flush are checked, and only a complete set replaces
// the files of the final name, all of them or none. A run that fails, is
// cancelled or is killed leaves whatever stood under those names.
//
// The programs keep their own messages: each step says whether it worked
// and why not, and the caller words the error.
#pragma once

#include "formats/shapefile/shape_io.h"
#include "foundation/staged_files.h"

#include <shapefil.h>

#include <string>

namespace marvik::shapeio {

class ShapeWriter {
public:
    ShapeWriter() = default;
    ~ShapeWriter();
    ShapeWriter(const ShapeWriter&) = delete;
    ShapeWriter& operator=(const ShapeWriter&) = delete;

    // Starts the set for the files `finalBase` + ".shp", ".dbf" and so on;
    // false with the reason when the folder takes no new file.
    bool start(const std::string& finalBase, std::string& why);
    // Creates the shapes (.shp and .shx) of shapelib type `shpType`.
    bool create_shapes(int shpType, std::string& why);
    // Creates the attribute table; `codepage` as shapelib takes it (null for
    // none).
    bool create_table(const char* codepage, std::string& why);
    bool add_field(const std::string& name, DBFFieldType type, int width, int decimals);
    // Writes the .prj of geographic WGS 84 longitudes and latitudes.
    bool write_wgs84_prj(std::string& why);
    // Puts a byte copy of `from` in the set as finalBase + `ext`.
    bool add_copy(const std::string& from, const std::string& ext, std::string& why);
    // Starts from a copy of the files finalBase + `ext` a run made earlier,
    // to add to them; open them with open_shapes() and open_table().
    bool copy_existing(const std::string& ext, std::string& why);
    bool open_shapes();
    bool open_table();

    bool has_shapes() const { return shp_ != nullptr; }
    bool has_table() const { return dbf_ != nullptr; }
    const std::string& final_base() const { return final_; }
    // The final names of the set's files, in the order they were added.
    std::vector<std::string> final_files() const;

    // Appends a shape; its number, or -1 when shapelib cannot make or write
    // it. A disk failure is kept for close() and has_failure().
    int write_point(double x, double y);
    int write_point_z(double x, double y, double z, double m);
    // A PolyLine of one part.
    int write_polyline(const double* x, const double* y, int count);

    // The attribute table: its columns and rows, and the width of a field.
    int field_count() const;
    int row_count() const;
    int field_width(int field) const;
    // Values of row `row` (the row count adds a row); false when shapelib
    // refuses the row or the field, or the value (an integer too wide for
    // its field). A text longer than its field is cut to the field.
    bool write_text(int row, int field, const std::string& value);
    bool write_integer(int row, int field, int value);
    // A number in the field's "%W.Df" text, through the suite's number text.
    NumberWrite write_number(int row, int field, double value, ZeroSign zero);
    bool write_logical(int row, int field, char value);
    // `text` as it stands in the table, blank-padded to the field.
    bool write_raw(int row, int field, const std::string& text);
    bool write_null(int row, int field);

    // Closes shapelib's files; false with the first disk failure met since
    // the set started.
    bool close(std::string& why);
    // Closes and puts every file of the set in place; false with the reason
    // (nothing moved then). A set with shapes replaces an older shapefile of
    // its name whole: the old one's other files that the set does not write
    // (.shx, .dbf, .prj, .cpg and the spatial indexes) are removed with it.
    bool commit(std::string& why);
    // Drops the set; the final names keep what they held.
    void discard();

private:
    // Appends `shape` (which is then destroyed); its number, or -1.
    int write_shape(SHPObject* shape);
    std::string path_of(const std::string& ext) const { return files_.temp_base() + ext; }

    StagedFiles files_;
    std::string final_;
    SHPHandle shp_ = nullptr;
    DBFHandle dbf_ = nullptr;
};

}  // namespace marvik::shapeio
