// One output layer of Formelle: a shapefile with its attribute table, or an
// attribute table alone, built through the suite's shapefile writer and put
// in place only once every byte has reached the disk. A full disk, a read-only folder or a run that stops
// half-way leaves whatever stood under the final name before.
//
// Values are never cut to fit their fields: a text or number wider than its
// field raises an error naming it, since the table would otherwise hold a
// different value than the data. Numbers are written with "." whatever the
// desktop's locale.
#pragma once

#include "formats/shapefile/shape_writer.h"

#include <shapefil.h>

#include <string>
#include <vector>

namespace marvik::formelle {

struct LayerField {
    std::string name;
    bool numeric = false;  // text otherwise
    int width = 0;
    int decimals = 0;
};

class LayerFile {
public:
    LayerFile() = default;
    ~LayerFile();
    LayerFile(const LayerFile&) = delete;
    LayerFile& operator=(const LayerFile&) = delete;

    // Starts the layer whose final name is `path` (a .shp, or a .dbf for a
    // table alone with `shpType` 0). `shpError` and `dbfError` are the
    // messages raised when the shapefile or the table cannot be made; the
    // system's reason is added to them.
    void create(const std::string& path, int shpType, const std::vector<LayerField>& fields,
                const std::string& shpError, const std::string& dbfError);
    // Starts adding to the layer this run completed at `path` earlier: a copy
    // is made under a temporary name and takes the new shapes and rows.
    void reopen(const std::string& path, int shpType, const std::vector<LayerField>& fields,
                const std::string& shpError, const std::string& dbfError);
    bool is_open() const { return files_.has_table(); }
    const std::string& path() const { return final_; }
    int rows() const { return rows_; }

    // A new shape and its (empty) row; the row's number.
    int write_point(double x, double y);
    int write_point_z(double x, double y, double z, double m);
    int write_arc(const std::vector<double>& x, const std::vector<double>& y);
    // A new row of a table without shapes.
    int add_row();

    void text(int row, int field, const std::string& value);
    void number(int row, int field, double value);

    // Closes the files, checks them and moves them to their names
    // (replacing what stood there). Raises MyException; nothing of this
    // layer is moved then.
    void commit();
    // Drops the layer; its final names keep what they held.
    void discard();

private:
    // The row of the shape numbered `id` (-1 when it was not written).
    int new_shape(int id);
    void check_disk();

    shapeio::ShapeWriter files_;
    std::vector<LayerField> fields_;
    std::string final_;  // the final name without its extension
    int rows_ = 0;
};

}  // namespace marvik::formelle
