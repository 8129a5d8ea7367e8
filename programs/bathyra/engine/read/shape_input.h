// Point and polyline shapefiles as Bathyra data: opening the file with its
// field list, settling which field is plotted (and its parameter and units),
// and turning shapes into plotted records vertex by vertex during a redraw.
// Plain C++ over the shapefile reader; every question goes through ShapeDialogs.
#pragma once

#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/read/data_read.h"
#include "mapwindow/core/coast/shape_layers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marvik::bathyra {

inline constexpr int shapeBlockVertices = 100000;

bool is_point_shape(TdataFormat f);
bool is_polyline_shape(TdataFormat f);

// Opens `path` with its field list ("Shp-Z-Val" first for the Z types) into
// the descriptor. False when it cannot be opened (already reported).
bool open_data_shapefile(const std::string& path, DataDescriptor& desc);

// Shape `index` of a data shapefile through the shapefile reader; a shape
// it refuses (a damaged file) raises "Cannot read shape " + its number as
// the labels count shapes, from 1.
Shape read_data_shape(const Shapefile& file, int index);

// The questions of the field choice.
class ShapeDialogs : public virtual ReadDialogs {
public:
    // The radio-group dialog: `note` above `items`; the chosen index, or -1 for Cancel.
    virtual int choose_item(const std::string& note, const std::vector<std::string>& items) = 0;
};

// Settles the plotted field of an opened shapefile (main data, or reference
// data with `reference`), its parameter and units, and for main data reads
// the file once for the value range and the identifier list. False when the
// user cancelled or the preliminary read failed (reported). Raises
// MyException for a file with no usable field and for an unresolved choice.
bool read_shapefile_fields(BathyraState& state, DataDescriptor& desc, bool reference, ShapeDialogs& dialogs);

// Reads the shapes of a descriptor into records, shape by shape, never
// splitting a shape between blocks.
class ShapeRecordReader {
public:
    // `valueScale` and the identifier list are those of the file being read;
    // `reference` skips the identifier lookup.
    ShapeRecordReader(const DataDescriptor& desc, TdataFormat format, std::int32_t valueScale, std::int32_t noValue,
                      const IdList* ids, bool reference);
    // The next block of records (at most shapeBlockVertices); false at the end.
    // Raises MyException for an over-long shape or an identifier not in the list.
    bool next_block(std::vector<TplottedRecord>& block);

private:
    std::int32_t value_of(int shapeIndex, double z, std::int16_t& code);
    std::int32_t no_value(std::int16_t& code) const;
    const DataDescriptor& desc_;
    std::int32_t scale_;
    std::int32_t noValue_;
    const IdList* ids_;
    bool reference_;
    bool points_;
    int next_ = 0;
    std::string lastId_;
    bool haveLastId_ = false;
    std::int32_t lastPos_ = 0;
    std::optional<IdPositions> positions_;  // taken at the first identifier
};

}  // namespace marvik::bathyra
