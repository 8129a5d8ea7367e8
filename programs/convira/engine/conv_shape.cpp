/*
 * Writes points as a shapefile with an attribute table, and survey headers as a .dbf table of
 * their own. For a point, write() gathers the source record's numbers and texts into Attributes,
 * adds the shape, then fills the table row of the same number in the column order open() laid
 * down. The metadata table checks and lays out its columns in create() and takes one row per
 * add(). Both work through a shapeio writer whose faults words() turns into the run's messages,
 * and both discard on destruction, so commit() has to come before that.
 */
#include "programs/convira/engine/conv_shape.h"

#include "foundation/fields.h"
#include "formats/mgd77/mgd77.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_values.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/convira/engine/conv_paths.h"

#include <cstdio>
#include <cstring>

namespace marvik::convira {

namespace {

// One point's attributes; numbers without a value hold noDataDouble.
struct Attributes {
    double uncDepth = noDataDouble, corrDepth = noDataDouble, totMag = noDataDouble, resMag = noDataDouble;
    double obsGrav = noDataDouble, freeAir = noDataDouble;
    std::string seisLine, shotPt;

    // Gives the slot for a numeric parameter code, so that write() can both fill and read an
    // attribute by its code. Null means the code has no numeric slot, which includes the two text
    // codes dtLINEID and dtPTID.
    double* number(int code)
    {
        switch (code) {
        case dtTTIME: return &uncDepth;
        case dtTOPO: return &corrDepth;
        case dtTOTMAG: return &totMag;
        case dtRESMAG: return &resMag;
        case dtOBSGRAV: return &obsGrav;
        case dtFREEAIR: return &freeAir;
        default: return nullptr;
        }
    }
};

void mgd77_attributes(std::string_view rec, Attributes& a)
{
    mgd77::ShapeValues v = mgd77::shape_values(rec);
    a.uncDepth = v.uncDepth;
    a.corrDepth = v.corrDepth;
    a.totMag = v.totMag;
    a.resMag = v.resMag;
    a.obsGrav = v.obsGrav;
    a.freeAir = v.freeAir;
    a.seisLine = std::move(v.seisLine);
    a.shotPt = std::move(v.shotPt);
}

// A field whose value would read as the table's no-data number is refused:
// the table would say the record has no value.
double m77t_number(const Tm77tRay& f, Mgd77tColumn column, double scale)
{
    return mgd77t::unit_value(f[column], scale, noDataDouble, Mgd77tColumnNames[column]);
}

void m77t_attributes(const Tm77tRay& f, Attributes& a)
{
    // The negative scales make depths count downwards from zero, and 750 turns travel time into
    // metres: 2 s gives 2 x -750 = -1500, and a corrected depth of 1500 m gives -1500 too. The
    // magnetic and gravity values keep their sign.
    a.uncDepth = m77t_number(f, m77tBAT_TTIME, -750.0);
    a.corrDepth = m77t_number(f, m77tCORR_DEPTH, -1.0);
    a.totMag = m77t_number(f, m77tMAG_TOT, 1.0);
    a.resMag = m77t_number(f, m77tMAG_RES, 1.0);
    a.obsGrav = m77t_number(f, m77tGRA_OBS, 1.0);
    a.freeAir = m77t_number(f, m77tFREEAIR, 1.0);
    a.seisLine = f[m77tLINEID];
    a.shotPt = f[m77tPOINTID];
}

// Convira's words for what the shapefile writer meets. No attribute is cut
// to fit: a value too wide for its field stops the run.
std::string value_words(const shapeio::ShapeFault& f)
{
    if (f.numeric) return "Value " + format_general(f.number) + " does not fit the .dbf field " + f.field;
    return f.field + " '" + f.text + "' does not fit its .dbf field of " + std::to_string(f.width) + " characters";
}

shapeio::WriterOptions convira_shape_options()
{
    shapeio::WriterOptions o;
    o.codepage = "LDID/87";
    o.longText = shapeio::LongText::Refused;
    o.zeroSign = shapeio::ZeroSign::Kept;
    return o;
}

}  // namespace

// The constructor gives files_ a callback that captures this object and calls here, so the object
// must stay at its address, and path_ must be set before files_ is used. Kinds without a case of
// their own get the general message at the end.
std::string ShapeOutput::words(const shapeio::ShapeFault& f) const
{
    using F = shapeio::ShapeFault;
    switch (f.kind) {
    case F::Projection: return "Unable to Create Shapefile " + path_ + CRLF + f.why;
    case F::CreateTable:
        return "Unable to Create .dbf file for Shapefile " + path_ + CRLF + "Is the file open in another app?";
    case F::AddField: return "Unable to add the field " + f.field + " to the .dbf file";
    case F::TextTooWide:
    case F::NumberTooWide:
    case F::WriteValue: return value_words(f);
    case F::WriteShape:
    case F::Disk:
    case F::Close: return "Write error on Shapefile " + path_ + CRLF + f.disk;
    case F::Commit: return "Unable to Create " + path_ + CRLF + f.why;
    default: return "Unable to Create Shapefile " + path_ + CRLF + "Is the file open in another app?";
    }
}

// Works as the callback of files_ in the same way. A table alone has no projection and no shapes,
// so those kinds have no case here.
std::string MetaTable::words(const shapeio::ShapeFault& f) const
{
    using F = shapeio::ShapeFault;
    switch (f.kind) {
    case F::AddField: return "Unable to add the field " + f.field + " to the .dbf file";
    case F::TextTooWide:
    case F::NumberTooWide:
    case F::WriteValue: return value_words(f);
    case F::Disk:
    case F::Close: return "Write error on " + path_ + CRLF + f.disk;
    case F::Commit: return "Unable to Create " + path_ + CRLF + f.why;
    default: return "Unable to Create .dbf file " + path_ + CRLF + "Is the file open in another app?";
    }
}

// ASCII HYD93 and MGD77 ids get 8 characters; all other inputs, binary HYD93 and XYZ included, get
// the width of the MGD77 header's survey id field. Since long text is refused and not cut, an id
// wider than its field stops the run.
int survey_id_width(TdataFormat inFormat)
{
    switch (inFormat) {
    case dfA93:
    case dfA77: return 8;
    default: return Mgd77HeaderFieldWidths[h77SURVEY_ID];
    }
}

// ---------------------------------------------------------------- point shapefile

ShapeOutput::ShapeOutput() : files_([this](const shapeio::ShapeFault& f) { return words(f); }, convira_shape_options())
{}

ShapeOutput::~ShapeOutput() { discard(); }

void ShapeOutput::open(const std::string& path, const ShapeSetup& setup)
{
    discard();
    setup_ = setup;
    path_ = path;
    files_.start(without_extension(path));
    files_.create_shapes(static_cast<shapeio::ShapeType>(setup.shapeType));
    // Geographic WGS 84, named beside the points so GIS programs place them.
    files_.write_wgs84_prj();
    // These three columns must stay first and in this order, because write() addresses them as 0
    // to 2 and puts parameter i in column 3 + i. The widths just hold the longest coordinates:
    // -179.123456 takes 11 characters, -89.123456 takes 10.
    std::vector<shapeio::FieldSpec> fields{{"Survey_Id", shapeio::FieldType::Text, setup.idWidth, 0},
                                           {"Longitude", shapeio::FieldType::Number, 11, 6},
                                           {"Latitude", shapeio::FieldType::Number, 10, 6}};
    for (std::size_t i = 0; i < setup.paramCodes.size(); ++i) {
        // A code without a name of its own is called Param. The conditional yields a temporary
        // string, which the reference keeps alive until the end of this pass.
        const std::string& name = i < setup.paramNames.size() ? setup.paramNames[i] : std::string("Param");
        switch (setup.paramCodes[i]) {
        case dtLINEID: fields.push_back({name, shapeio::FieldType::Text, 40, 0}); break;
        case dtPTID: fields.push_back({name, shapeio::FieldType::Text, 24, 0}); break;
        default: fields.push_back({name, shapeio::FieldType::Number, 10, 2}); break;
        }
    }
    files_.create_table(fields);
}

void ShapeOutput::write(const TconvPoint& p, const InputFile& in)
{
    // A record without a value has no Z either: the field and the Z both
    // hold the no-data number, whatever the source format's own marker.
    const double z = p.noValue ? noDataDouble : setup_.outSign * p.value;
    Attributes a;
    // Fills only what the source supplies; the other numbers stay at noDataDouble. outSign reaches
    // the HYD93 and XYZ columns through z, while MGD77 and MGD77T attributes come from the record
    // with the signs set there.
    switch (setup_.inFormat) {
    case dfA93:
    case dfB93: a.corrDepth = z; break;
    case dfA77: mgd77_attributes(in.mgd77_record(), a); break;
    case dfM77T: m77t_attributes(in.m77t_fields(), a); break;
    default: {
        // An XYZ point has one value and does not say of what kind, so the first parameter code
        // decides which attribute it is. An empty list or a code without a numeric slot raises
        // before the shape is added, so no shape is left without its row.
        double* attribute = setup_.paramCodes.empty() ? nullptr : a.number(setup_.paramCodes[0]);
        if (!attribute) throw MyException("XYZ Read data Error, no legal Data Type");
        *attribute = z;
        break;
    }
    }

    if (setup_.shapeType == static_cast<int>(shapeio::ShapeType::PointZ))
        files_.write_point_z(p.lonDeg, p.latDeg, z, mNoData);
    else
        files_.write_point(p.lonDeg, p.latDeg);
    // A shapefile pairs shapes and table rows by position, so the row is the number of the shape
    // just added, counted from 0. It has to be read after the point is written, or it would be one
    // too low.
    const int row = files_.shapes() - 1;

    files_.write_text(row, 0, p.surveyId, "Survey Id");
    files_.write_number(row, 1, p.lonDeg);
    files_.write_number(row, 2, p.latDeg);
    for (std::size_t i = 0; i < setup_.paramCodes.size(); ++i) {
        const int field = 3 + static_cast<int>(i);
        const int code = setup_.paramCodes[i];
        // The text codes are tested first because number() returns null for them. A code that is
        // neither text nor number still gets the no-data number, so its column is filled in each
        // row.
        if (code == dtLINEID) files_.write_text(row, field, a.seisLine);
        else if (code == dtPTID)
            files_.write_text(row, field, a.shotPt);
        else if (double* v = a.number(code))
            files_.write_number(row, field, *v);
        else
            files_.write_number(row, field, noDataDouble);
    }
}

void ShapeOutput::commit() { files_.commit(); }

void ShapeOutput::discard() { files_.discard(); }

// ---------------------------------------------------------------- metadata table

MetaTable::MetaTable() : files_([this](const shapeio::ShapeFault& f) { return words(f); }, convira_shape_options()) {}

MetaTable::~MetaTable() { discard(); }

void MetaTable::create(const std::string& path, const std::vector<std::string>& keys, const std::vector<int>& indexes)
{
    discard();
    path_ = path;
    keys_ = keys;
    indexes_ = indexes;
    files_.start(without_extension(path));
    std::vector<shapeio::FieldSpec> fields;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A key without an index counts as 0 and is refused below. After a successful create()
        // each key therefore has an index from 1 to mgd77HeaderFieldCount, which add() relies on
        // when it reads indexes_[i] - 1 unchecked.
        int index = i < indexes.size() ? indexes[i] : 0;
        if (index < 1 || index > mgd77HeaderFieldCount) {
            // The output has already been started at this point, so it is dropped before raising.
            files_.discard();
            throw MyException("Unknown MGD77 header field " + keys[i]);
        }
        fields.push_back(
            {keys[i], shapeio::FieldType::Text, Mgd77HeaderFieldWidths[static_cast<std::size_t>(index - 1)], 0});
    }
    files_.create_table(fields);
}

// Ids are compared in upper case, so ab12 and AB12 are the same survey. commit() leaves ids_
// alone; discard() and the next create() empty it.
bool MetaTable::has(const std::string& id) const { return ids_.count(upper_ascii(id)) > 0; }

// Does nothing when no table is open. Duplicates are not checked here: a second call with the same
// id adds a second row, so a caller who wants one row per survey asks has() first.
void MetaTable::add(const std::string& id, const Th77tRay& fields)
{
    if (!is_open()) return;
    ids_.insert(upper_ascii(id));
    // There are no shapes to count in this table, so rows_ numbers its rows, from 0.
    const int row = rows_++;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        files_.write_text(row, static_cast<int>(i), trim(fields[static_cast<std::size_t>(indexes_[i] - 1)]),
                          id + " " + keys_[i]);
}

void MetaTable::commit() { files_.commit(); }

// create() starts with this too, so a new table begins at row 0 and knows none of the previous
// table's ids.
void MetaTable::discard()
{
    files_.discard();
    rows_ = 0;
    ids_.clear();
}

}  // namespace marvik::convira
