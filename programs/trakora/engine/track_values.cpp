/*
 * Decodes split MGD77T and MAG88T lines into plotter records, and reads or clears a record's
 * values by parameter code. The two record builders pass numbers, dates and quality codes through
 * small helpers, so a malformed number or date raises an exception before any record is returned.
 * Reading and clearing share two lookups, one for 32-bit and one for 16-bit fields, that turn a
 * code into a pointer. Four slots hold different values in the two formats, so a code must fit the
 * format the record came from. Nothing is kept between calls.
 */
#include "programs/trakora/engine/track_values.h"

#include "foundation/chooser_state.h"
#include "foundation/geometry.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_values.h"
#include "foundation/numtext.h"

#include <optional>
#include <string_view>

namespace marvik::trakora {

namespace {

// Every value of a trackline record is decoded by the format's own rules;
// a value that would read as its field's no-data number is refused.
std::int32_t scaled(const std::string& text, double factor, std::string_view column)
{
    return mgd77t::scaled_value(text, factor, noDataInteger, column);
}

// Hundredths in 16 bits reach only 32767, so 327.67 is the largest value such a field can hold.
std::int16_t scaled_small(const std::string& text, std::string_view column)
{
    return mgd77t::scaled_small_value(text, 100.0, noDataSmallInt, column);
}

// An empty date is allowed and stored as noDataInteger, while text that is not a date number
// raises an exception and so ends the whole record.
std::int32_t date_of(const std::string& text)
{
    std::int32_t ymd = 0;
    switch (mgd77t::read_date(text, ymd)) {
    case mgd77t::Read::Empty: return noDataInteger;
    case mgd77t::Read::Bad: throw not_an_integer(text);
    case mgd77t::Read::Value: break;
    }
    // A date equal to the no-data number would later pass for an empty one, so it is refused.
    if (ymd == noDataInteger) throw MyException("DATE value out of range: " + text);
    return ymd;
}

// Only 1..6 are codes here; anything else is kept as no code.
std::int8_t quality_of(const std::string& text)
{
    const std::optional<std::int32_t> code = mgd77t::quality_code(text, mgd77t::MissingCode::OutOfRange);
    return code ? static_cast<std::int8_t>(*code) : noDataShortInt;
}

}  // namespace

TplotData7788 m77t_record(const Tm77tRay& f, std::int32_t numread)
{
    TplotData7788 r;
    r.survid = f[m77tSURVEY_ID];
    r.numread = numread;
    r.lat = mgd77t::micro_degrees(f[m77tLAT]);
    r.lon = mgd77t::micro_degrees(f[m77tLON]);
    r.date = date_of(f[m77tDATE]);
    // The time factor differs by format: the text 1234.5 becomes 12345000 here but 123450 in
    // m88t_record, so a stored time can only be read with the record's format in mind.
    r.time = scaled(f[m77tTIME], 10000.0, "TIME");
    r.nav_qualco = quality_of(f[m77tNAV_QUALCO]);
    r.unc_depth() = scaled(f[m77tBAT_TTIME], mgd77t::m77t_hundredths_factor(m77tBAT_TTIME), "BAT_TTIME");
    r.corr_depth() = scaled(f[m77tCORR_DEPTH], mgd77t::m77t_hundredths_factor(m77tCORR_DEPTH), "CORR_DEPTH");
    r.bat_qualco = quality_of(f[m77tBAT_QUALCO]);
    r.mag_tot1 = scaled(f[m77tMAG_TOT], 100.0, "MAG_TOT");
    r.mag_tot2 = scaled(f[m77tMAG_TOT2], 100.0, "MAG_TOT2");
    r.mag_res = scaled(f[m77tMAG_RES], 100.0, "MAG_RES");
    // No column is read for these two in this format, so they are marked empty and record_value
    // reports noDataInteger for them.
    r.mag_declin = noDataSmallInt;
    r.mag_inclin = noDataSmallInt;
    r.mag_dicorr = scaled_small(f[m77tMAG_DICORR], "MAG_DICORR");
    r.mag_qualco = quality_of(f[m77tMAG_QUALCO]);
    r.gra_obs() = scaled(f[m77tGRA_OBS], 100.0, "GRA_OBS");
    r.freeair() = scaled(f[m77tFREEAIR], 100.0, "FREEAIR");
    r.gra_qualco = quality_of(f[m77tGRA_QUALCO]);
    r.lineid = f[m77tLINEID];
    r.pointid = f[m77tPOINTID];
    return r;
}

TplotData7788 m88t_record(const Tm88tRay& f, std::int32_t numread)
{
    TplotData7788 r;
    r.survid = f[m88tSURVEY_ID];
    r.numread = numread;
    r.lat = mgd77t::micro_degrees(f[m88tLAT]);
    r.lon = mgd77t::micro_degrees(f[m88tLON]);
    r.date = date_of(f[m88tDATE]);
    r.time = scaled(f[m88tTIME], 100.0, "TIME");
    r.nav_qualco = quality_of(f[m88tNAV_QUALCO]);
    r.mag_tot1 = scaled(f[m88tMAG_TOTOBS], 100.0, "MAG_TOTOBS");
    r.mag_tot2 = scaled(f[m88tMAG_TOTCOR], 100.0, "MAG_TOTCOR");
    r.mag_res = scaled(f[m88tMAG_RES], 100.0, "MAG_RES");
    r.mag_declin = scaled_small(f[m88tMAG_DECLIN], "MAG_DECLIN");
    r.mag_horiz() = scaled(f[m88tMAG_HORIZ], 100.0, "MAG_HORIZ");
    r.mag_x_nrth() = scaled(f[m88tMAG_X_NRTH], 100.0, "MAG_X_NRTH");
    r.mag_y_east() = scaled(f[m88tMAG_Y_EAST], 100.0, "MAG_Y_EAST");
    r.mag_z_vert() = scaled(f[m88tMAG_Z_VERT], 100.0, "MAG_Z_VERT");
    r.mag_inclin = scaled_small(f[m88tMAG_INCLIN], "MAG_INCLIN");
    r.mag_dicorr = scaled_small(f[m88tMAG_DICORR], "MAG_DICORR");
    r.mag_qualco = quality_of(f[m88tMAG_QUALCO]);
    // The record editor shows and changes the line id and fiducial, so they
    // are held as MGD77T's line and point ids are.
    r.lineid = f[m88tLINEID];
    r.pointid = f[m88tFIDUCIAL];
    return r;
}

// Lists exactly the codes that integer_field or small_field_of can resolve. The lists must stay in
// step, or a parameter offered for drawing would always read as no data.
bool has_value_field(TdataType code)
{
    switch (code) {
    case dtTTIME:
    case dtTOPO:
    case dtTOTMAG:
    case dtTOTMAG2:
    case dtTOTMAGOBS:
    case dtTOTMAGCOR:
    case dtRESMAG:
    case dtMAGDECLIN:
    case dtMAGHORIZ:
    case dtMAGXNRTH:
    case dtMAGYEAST:
    case dtMAGZVERT:
    case dtMAGINCLIN:
    case dtMAGDICORR:
    case dtOBSGRAV:
    case dtFREEAIR: return true;
    default: return false;
    }
}

bool small_field(TdataType code) { return code == dtMAGDECLIN || code == dtMAGINCLIN || code == dtMAGDICORR; }

namespace {

// Finds the 32-bit field of a code, or null when it has none. The tail slots are shared: tail[0]
// is the uncorrected depth for dtTTIME but the horizontal component for dtMAGHORIZ, so asking with
// the other format's code gives an unrelated number and no error.
std::int32_t* integer_field(TplotValues7788& r, TdataType code)
{
    switch (code) {
    case dtTTIME:
    case dtMAGHORIZ: return &r.tail[0];
    case dtTOPO:
    case dtMAGXNRTH: return &r.tail[1];
    case dtMAGYEAST:
    case dtOBSGRAV: return &r.tail[2];
    case dtMAGZVERT:
    case dtFREEAIR: return &r.tail[3];
    case dtTOTMAG:
    case dtTOTMAGOBS: return &r.mag_tot1;
    case dtTOTMAG2:
    case dtTOTMAGCOR: return &r.mag_tot2;
    case dtRESMAG: return &r.mag_res;
    default: return nullptr;
    }
}

std::int16_t* small_field_of(TplotValues7788& r, TdataType code)
{
    switch (code) {
    case dtMAGDECLIN: return &r.mag_declin;
    case dtMAGINCLIN: return &r.mag_inclin;
    case dtMAGDICORR: return &r.mag_dicorr;
    default: return nullptr;
    }
}

}  // namespace

std::int32_t record_value(const TplotValues7788& r, TdataType code)
{
    // The lookups hand out writable pointers because clear_value needs them; here they are only
    // read through, so the caller's record stays unchanged.
    auto& m = const_cast<TplotValues7788&>(r);
    if (std::int32_t* p = integer_field(m, code)) return *p;
    // Widening the 16-bit no-data number lets callers test for noDataInteger alone, whatever the
    // field's size.
    if (std::int16_t* p = small_field_of(m, code)) return *p == noDataSmallInt ? noDataInteger : *p;
    return noDataInteger;
}

// At most one of the two lookups matches a code. A code without a field leaves the record as it
// was, and the quality codes are not touched.
void clear_value(TplotValues7788& r, TdataType code)
{
    if (std::int32_t* p = integer_field(r, code)) *p = noDataInteger;
    if (std::int16_t* p = small_field_of(r, code)) *p = noDataSmallInt;
}

ParamInfo param_info(TdataType code)
{
    switch (code) {
    case dtSURVID: return {true, "Survey Ids", duIDS};
    case dtTTIME: return {true, "Uncorrected Depth", duMETERS};
    case dtTOPO: return {true, "Topography", duMETERS};
    case dtTOTMAG: return {true, "Total Field Magnetics", duGAMMAS};
    case dtTOTMAG2: return {true, "Total Field Magnetics 2", duGAMMAS};
    case dtTOTMAGOBS: return {true, "Mag Tot Field Observed", duGAMMAS};
    case dtTOTMAGCOR: return {true, "Mag Tot Field Corrected", duGAMMAS};
    case dtRESMAG: return {true, "Residual Field Magnetics", duGAMMAS};
    case dtMAGDECLIN: return {true, "Magnetics Declination", duDEGREES};
    case dtMAGHORIZ: return {true, "Magnetics Horizontal Component", duGAMMAS};
    case dtMAGXNRTH: return {true, "Magnetics North Component", duGAMMAS};
    case dtMAGYEAST: return {true, "Magnetics East Component", duGAMMAS};
    case dtMAGZVERT: return {true, "Magnetics Vertical Component", duGAMMAS};
    case dtMAGINCLIN: return {true, "Magnetics Inclination", duDEGREES};
    case dtMAGDICORR: return {true, "Magnetics Dirunal Correction", duGAMMAS};
    case dtOBSGRAV: return {true, "Observed Gravity", duMGALS};
    case dtFREEAIR: return {true, "Free Air Gravity", duMGALS};
    case dtLINEID_PTID: return {true, "Line Id/Point-Id", duIDS};
    default: return {};
    }
}

std::string unit_word(TdataUnits units) { return units == duDEGREES ? "degrees" : units_text(units); }

std::string hundredths_text(std::int32_t v) { return format_general(v / 100.0); }

// For example 190000000 becomes -170000000 and 360000000 becomes 0, while exactly 180 degrees on
// either side stays put and 400000000 is returned unchanged.
std::int32_t folded_lon(std::int32_t lon)
{
    if (lon < -deg180 && lon >= -deg360) return lon + deg360;
    if (lon > deg180 && lon <= deg360) return lon - deg360;
    return lon;
}

}  // namespace marvik::trakora
