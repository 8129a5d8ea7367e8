#include "programs/convira/engine/conv_shape.h"

#include "foundation/fields.h"
#include "formats/mgd77/mgd77.h"
#include "formats/shapefile/shape_io.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_values.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/convira/engine/conv_paths.h"

#include <shapefil.h>

#include <cstdio>
#include <cstring>

namespace marvik::convira {

namespace {

// One point's attributes; numbers without a value hold noDataDouble.
struct Attributes {
    double uncDepth = noDataDouble, corrDepth = noDataDouble, totMag = noDataDouble, resMag = noDataDouble;
    double obsGrav = noDataDouble, freeAir = noDataDouble;
    std::string seisLine, shotPt;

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
    a.uncDepth = m77t_number(f, m77tBAT_TTIME, -750.0);
    a.corrDepth = m77t_number(f, m77tCORR_DEPTH, -1.0);
    a.totMag = m77t_number(f, m77tMAG_TOT, 1.0);
    a.resMag = m77t_number(f, m77tMAG_RES, 1.0);
    a.obsGrav = m77t_number(f, m77tGRA_OBS, 1.0);
    a.freeAir = m77t_number(f, m77tFREEAIR, 1.0);
    a.seisLine = f[m77tLINEID];
    a.shotPt = f[m77tPOINTID];
}

void add_field(shapeio::ShapeWriter& files, const std::string& name, DBFFieldType type, int width, int decimals)
{
    if (!files.add_field(name, type, width, decimals))
        throw MyException("Unable to add the field " + name + " to the .dbf file");
}

void put_text(shapeio::ShapeWriter& files, int row, int field, const std::string& text, const std::string& what)
{
    const int width = files.field_width(field);
    if (static_cast<int>(text.size()) > width || !files.write_text(row, field, text))
        throw MyException(what + " '" + text + "' does not fit its .dbf field of " + std::to_string(width) +
                          " characters");
}

void put_number(shapeio::ShapeWriter& files, int row, int field, double v, const std::string& name)
{
    if (files.write_number(row, field, v, shapeio::ZeroSign::Kept) != shapeio::NumberWrite::Written)
        throw MyException("Value " + format_general(v) + " does not fit the .dbf field " + name);
}

}  // namespace

int survey_id_width(TdataFormat inFormat)
{
    switch (inFormat) {
    case dfA93:
    case dfA77: return 8;
    default: return Mgd77HeaderFieldWidths[h77SURVEY_ID];
    }
}

// ---------------------------------------------------------------- point shapefile

ShapeOutput::~ShapeOutput() { discard(); }

void ShapeOutput::open(const std::string& path, const ShapeSetup& setup)
{
    discard();
    setup_ = setup;
    path_ = path;
    shapes_ = 0;
    std::string why;
    if (!files_.start(without_extension(path), why) || !files_.create_shapes(setup.shapeType, why))
        throw MyException("Unable to Create Shapefile " + path + CRLF + "Is the file open in another app?");
    open_ = true;
    // Geographic WGS 84, named beside the points so GIS programs place them.
    if (!files_.write_wgs84_prj(why)) throw MyException("Unable to Create Shapefile " + path + CRLF + why);
    if (!files_.create_table("LDID/87", why))
        throw MyException("Unable to Create .dbf file for Shapefile " + path + CRLF +
                          "Is the file open in another app?");
    add_field(files_, "Survey_Id", FTString, setup.idWidth, 0);
    add_field(files_, "Longitude", FTDouble, 11, 6);
    add_field(files_, "Latitude", FTDouble, 10, 6);
    for (std::size_t i = 0; i < setup.paramCodes.size(); ++i) {
        const std::string& name = i < setup.paramNames.size() ? setup.paramNames[i] : std::string("Param");
        switch (setup.paramCodes[i]) {
        case dtLINEID: add_field(files_, name, FTString, 40, 0); break;
        case dtPTID: add_field(files_, name, FTString, 24, 0); break;
        default: add_field(files_, name, FTDouble, 10, 2); break;
        }
    }
}

void ShapeOutput::write(const TconvPoint& p, const InputFile& in)
{
    // A record without a value has no Z either: the field and the Z both
    // hold the no-data number, whatever the source format's own marker.
    const double z = p.noValue ? noDataDouble : setup_.outSign * p.value;
    Attributes a;
    switch (setup_.inFormat) {
    case dfA93:
    case dfB93: a.corrDepth = z; break;
    case dfA77: mgd77_attributes(in.mgd77_record(), a); break;
    case dfM77T: m77t_attributes(in.m77t_fields(), a); break;
    default: {
        double* attribute = setup_.paramCodes.empty() ? nullptr : a.number(setup_.paramCodes[0]);
        if (!attribute) throw MyException("XYZ Read data Error, no legal Data Type");
        *attribute = z;
        break;
    }
    }

    const int id = setup_.shapeType == SHPT_POINTZ ? files_.write_point_z(p.lonDeg, p.latDeg, z, mNoData)
                                                   : files_.write_point(p.lonDeg, p.latDeg);
    if (id < 0 || shapeio::has_failure())
        throw MyException("Write error on Shapefile " + path_ + CRLF + shapeio::take_failure());
    const int row = shapes_++;

    put_text(files_, row, 0, p.surveyId, "Survey Id");
    put_number(files_, row, 1, p.lonDeg, "Longitude");
    put_number(files_, row, 2, p.latDeg, "Latitude");
    for (std::size_t i = 0; i < setup_.paramCodes.size(); ++i) {
        const int field = 3 + static_cast<int>(i);
        const int code = setup_.paramCodes[i];
        const std::string& name = i < setup_.paramNames.size() ? setup_.paramNames[i] : std::string("Param");
        if (code == dtLINEID) put_text(files_, row, field, a.seisLine, name);
        else if (code == dtPTID)
            put_text(files_, row, field, a.shotPt, name);
        else if (double* v = a.number(code))
            put_number(files_, row, field, *v, name);
        else
            put_number(files_, row, field, noDataDouble, name);
    }
}

void ShapeOutput::commit()
{
    if (!open_) return;
    open_ = false;
    std::string why;
    if (!files_.close(why)) {
        files_.discard();
        throw MyException("Write error on Shapefile " + path_ + CRLF + why);
    }
    if (!files_.commit(why)) throw MyException("Unable to Create " + path_ + CRLF + why);
}

void ShapeOutput::discard()
{
    open_ = false;
    files_.discard();
}

// ---------------------------------------------------------------- metadata table

MetaTable::~MetaTable() { discard(); }

void MetaTable::create(const std::string& path, const std::vector<std::string>& keys, const std::vector<int>& indexes)
{
    discard();
    path_ = path;
    keys_ = keys;
    indexes_ = indexes;
    rows_ = 0;
    std::string why;
    if (!files_.start(without_extension(path), why) || !files_.create_table("LDID/87", why))
        throw MyException("Unable to Create .dbf file " + path + CRLF + "Is the file open in another app?");
    open_ = true;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        int index = i < indexes.size() ? indexes[i] : 0;
        if (index < 1 || index > mgd77HeaderFieldCount) throw MyException("Unknown MGD77 header field " + keys[i]);
        add_field(files_, keys[i], FTString, Mgd77HeaderFieldWidths[static_cast<std::size_t>(index - 1)], 0);
    }
}

bool MetaTable::has(const std::string& id) const { return ids_.count(upper_ascii(id)) > 0; }

void MetaTable::add(const std::string& id, const Th77tRay& fields)
{
    if (!open_) return;
    ids_.insert(upper_ascii(id));
    const int row = rows_++;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        put_text(files_, row, static_cast<int>(i), trim(fields[static_cast<std::size_t>(indexes_[i] - 1)]),
                 id + " " + keys_[i]);
}

void MetaTable::commit()
{
    if (!open_) return;
    open_ = false;
    std::string why;
    if (!files_.close(why)) {
        files_.discard();
        throw MyException("Write error on " + path_ + CRLF + why);
    }
    if (!files_.commit(why)) throw MyException("Unable to Create " + path_ + CRLF + why);
}

void MetaTable::discard()
{
    open_ = false;
    files_.discard();
    ids_.clear();
}

}  // namespace marvik::convira
