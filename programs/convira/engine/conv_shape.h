// Point shapefiles made from the data points, and the metadata table of the
// survey headers that goes with them, through the suite's shapefile writer:
// a run that fails leaves whatever stood under those names.
//
// No attribute is cut to fit its field: a text or number too wide for its
// DBF field stops the run with a message, since the table would otherwise
// hold a different value than the data.
#pragma once

#include "formats/shapefile/shape_writer.h"
#include "foundation/records.h"
#include "programs/convira/engine/conv_input.h"

#include <set>
#include <string>
#include <vector>

namespace marvik::convira {

inline constexpr double mNoData = -1e39;  // the M of every POINTZ shape

struct ShapeSetup {
    int shapeType = 11;             // the format's number: 1 POINT, 11 POINTZ
    TdataFormat inFormat = dfNONE;  // which attributes a point carries
    int outSign = 1;                // Z = outSign x the point's value
    std::vector<int> paramCodes;    // TdataType codes of the attribute fields
    std::vector<std::string> paramNames;
    int idWidth = 8;  // of the Survey_Id field
};

// The width the Survey_Id field needs for an input format: eight characters
// where the format holds no more (HYD93, MGD77), the MGD77T header's 24
// otherwise (MGD77T ids and ids made from file names).
int survey_id_width(TdataFormat inFormat);

class ShapeOutput {
public:
    ShapeOutput();
    ~ShapeOutput();
    ShapeOutput(const ShapeOutput&) = delete;
    ShapeOutput& operator=(const ShapeOutput&) = delete;
    // Raises "Unable to Create Shapefile ..." / "Unable to Create .dbf file
    // for Shapefile ..." when the files cannot be made.
    void open(const std::string& path, const ShapeSetup& setup);
    bool is_open() const { return files_.is_open(); }
    const std::string& path() const { return path_; }
    void write(const TconvPoint& p, const InputFile& in);
    std::int32_t shapes() const { return files_.shapes(); }
    void commit();
    void discard();

private:
    std::string words(const shapeio::ShapeFault& f) const;

    ShapeSetup setup_;
    std::string path_;
    shapeio::ShapeWriter files_;
};

// The survey-header attribute table: one text field per chosen header key,
// one row per survey.
class MetaTable {
public:
    MetaTable();
    ~MetaTable();
    MetaTable(const MetaTable&) = delete;
    MetaTable& operator=(const MetaTable&) = delete;
    // `indexes` are the 1-based positions of `keys` among the 58 MGD77T
    // header fields.
    void create(const std::string& path, const std::vector<std::string>& keys, const std::vector<int>& indexes);
    bool is_open() const { return files_.is_open(); }
    bool has(const std::string& id) const;
    // Adds the survey's row; a header text longer than its field is refused.
    void add(const std::string& id, const Th77tRay& fields);
    std::int32_t rows() const { return rows_; }
    void commit();
    void discard();

private:
    std::string words(const shapeio::ShapeFault& f) const;

    std::string path_;
    shapeio::ShapeWriter files_;
    std::vector<std::string> keys_;
    std::vector<int> indexes_;
    std::set<std::string> ids_;
    std::int32_t rows_ = 0;
};

}  // namespace marvik::convira
