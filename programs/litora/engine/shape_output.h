// A shapefile written safely through the suite's shapefile writer: every
// write and the closing flush are checked (a full disk is an error, not a
// short file), and only a complete set replaces the files of the final
// name. Numbers in the table are written with "." whatever the desktop's
// locale.
#pragma once

#include "formats/shapefile/shape_reader.h"
#include "formats/shapefile/shape_writer.h"
#include "foundation/records.h"

#include <shapefil.h>

#include <string>
#include <vector>

namespace marvik::litora {

// The shapelib type number of a shape format; raises MyException
// "Bad Shape Type:" + the format's code for a format that is no shape type.
int shapelib_type(TdataFormat shapeFormat);

class ShapeOutput {
public:
    ShapeOutput() = default;
    ~ShapeOutput();
    ShapeOutput(const ShapeOutput&) = delete;
    ShapeOutput& operator=(const ShapeOutput&) = delete;

    // Creates the shapefile for `path` (its name as shapelib takes it: the
    // extension after the last dot is replaced) with the shape format and
    // the attribute fields. False after the error box
    // "Shape File Create Error: " + path + the reason.
    bool create_shapefile(const std::string& path, TdataFormat shapeFormat, const std::vector<ShapeField>& fields);
    bool is_open() const { return open_; }

    // Appends a shape of one part; its row number. Raises MyException on a
    // write error.
    int write_polyline(const std::vector<double>& x, const std::vector<double>& y);
    // Attribute values of row `row`; raise MyException on a write error or
    // a value that does not fit its field.
    void write_text(int row, int field, const std::string& value);
    void write_integer(int row, int field, int value);
    void write_double(int row, int field, double value);
    void write_logical(int row, int field, char value);
    void write_raw(int row, int field, const std::string& value);
    void write_null(int row, int field);

    // Puts a byte copy of `from` beside the output as `finalPath` (the
    // output's name with another extension), moved in with the shapefile.
    void add_copy(const std::string& from, const std::string& finalPath);
    // Writes the .prj of geographic WGS 84 longitudes and latitudes beside
    // the output, as the other shapefile writers of the suite do.
    void add_wgs84_prj();

    // Closes the files, checks that everything reached the disk and moves
    // them to their names (replacing what stood there). Raises MyException;
    // nothing is moved then.
    void close_and_commit();
    // Drops the output; the final names keep what they held.
    void discard();

    // The final names of the files of the output (.shp first), once
    // committed.
    const std::vector<std::string>& final_files() const { return finals_; }
    const std::string& shp_path() const { return finals_.front(); }

private:
    void check(const char* what);

    shapeio::ShapeWriter files_;
    bool open_ = false;
    std::vector<ShapeField> fields_;
    std::vector<std::string> finals_;  // the final names of the committed files
};

}  // namespace marvik::litora
