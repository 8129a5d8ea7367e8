// MGD77 data records: one 120-character line per navigation fix, each field
// in fixed columns and written as nines when it has no value. The table here
// is the one description of the columns for every reader and writer.
#pragma once

#include "foundation/fields.h"
#include "foundation/param_flags.h"
#include "foundation/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marvik::mgd77 {

inline constexpr std::size_t recordLength = 120;

enum class Field {
    RecordType,
    SurveyId,
    TimeZone,
    Year,
    Month,
    Day,
    Hour,
    MinutesX1000,
    Lat,
    Lon,
    PosType,
    TwoWayTime,
    CorrDepth,
    BathCorrCode,
    BathTypeCode,
    MagTot1,
    MagTot2,
    MagRes,
    MagResSensor,
    MagDiurnal,
    MagSensorDepth,
    GravObs,
    Eotvos,
    FreeAir,
    SeisLine,
    SeisShotPoint,
    NavQual,
};

struct FieldInfo {
    Field field;
    int col;  // first column, 1-based
    int width;
    const char* noValue;  // the written no-value form; empty for none
    bool isText;
};

namespace detail {
inline constexpr FieldInfo fieldTable[] = {
    {Field::RecordType, 1, 1, "", true},
    {Field::SurveyId, 2, 8, "", true},
    {Field::TimeZone, 10, 3, "+99", false},
    {Field::Year, 13, 4, "9999", false},
    {Field::Month, 17, 2, "99", false},
    {Field::Day, 19, 2, "99", false},
    {Field::Hour, 21, 2, "99", false},
    {Field::MinutesX1000, 23, 5, "99999", false},
    {Field::Lat, 28, 8, "", false},
    {Field::Lon, 36, 9, "", false},
    {Field::PosType, 45, 1, "9", false},
    {Field::TwoWayTime, 46, 6, "999999", false},
    {Field::CorrDepth, 52, 6, "999999", false},
    {Field::BathCorrCode, 58, 2, "99", false},
    {Field::BathTypeCode, 60, 1, "9", false},
    {Field::MagTot1, 61, 6, "999999", false},
    {Field::MagTot2, 67, 6, "999999", false},
    {Field::MagRes, 73, 6, "+99999", false},
    {Field::MagResSensor, 79, 1, "9", false},
    {Field::MagDiurnal, 80, 5, "+9999", false},
    {Field::MagSensorDepth, 85, 6, "+99999", false},
    {Field::GravObs, 91, 7, "9999999", false},
    {Field::Eotvos, 98, 6, "+99999", false},
    {Field::FreeAir, 104, 5, "+9999", false},
    {Field::SeisLine, 109, 5, "99999", true},
    {Field::SeisShotPoint, 114, 6, "999999", true},
    {Field::NavQual, 120, 1, "9", false},
};
}  // namespace detail

// Inline, as the field readers below: every record read passes here for
// field after field.
constexpr const FieldInfo& info(Field f) { return detail::fieldTable[static_cast<int>(f)]; }

// The raw text of a field (shorter when the line ends early).
inline std::string_view text(std::string_view line, Field f)
{
    const FieldInfo& i = info(f);
    return fields::column(line, i.col, i.width);
}

// The 120-character record with every field at its no-value text ("5" in
// column 1, "+00" time zone, nines elsewhere; the survey id and the position
// blank until a point sets them).
const std::string& no_value_record();

// Copies `text` into columns col..col+width-1 of `rec`, blank-padded; text
// longer than the field is refused ("str2charray Error, String Too Large:"),
// never cut.
void put_field(std::string& rec, int col, int width, std::string_view text);
// The same for a field of the record table.
void put_field(std::string& rec, Field f, std::string_view text);
// A seismic line or shot-point id (Field::SeisLine, Field::SeisShotPoint)
// right-aligned in its columns, as the format lays them out (and as the
// MGD77 files of the archives have them): "606" in the line's five columns
// is "  606". Too long is refused as above; empty is all blanks.
void put_id(std::string& rec, Field f, std::string_view id);
// An integer right-aligned in the field with at least `precision` digits
// ("%6.1d" for a six-column field); too wide is refused as above.
void put_int(std::string& rec, Field f, std::int32_t v, int precision = 1);
// The field's no-value text ("999999", "+9999", ...).
void put_no_value(std::string& rec, Field f);
// Latitude and longitude in 1/100,000 degree: "%8.6d" and "%9.6d".
void put_position(std::string& rec, std::int32_t lat, std::int32_t lon);

// A field's integer as it stands (nines included); a field that is not one
// raises "'<text>' is not a valid integer value" with its text trimmed.
std::int32_t required_int(std::string_view line, Field f);

// The signed no-value form in the signed fields: residual field, sensor
// depth and Eotvos correction "999999" or " 99999" become "+99999", the
// diurnal correction and free-air anomaly "99999" or " 9999" become "+9999".
void sign_no_values(std::string& rec);

// A longitude field beyond -180..180 degrees brought into it by a whole
// turn and rewritten ("%9.6d"); true when it was. Raises as required_int.
bool wrap_longitude(std::string& rec);

// The format repair of a record before a corrected file is written. Each
// fix counted by the caller; a record gets each at most once.
enum class Fix {
    RecordType,  // a record type other than "5"
    TimeZone,    // a time zone that is no zone becomes "+99"
    Date,        // an impossible or non-numeric date becomes nines
    Time,        // an impossible or non-numeric time becomes nines
    PosType,     // a position type other than 1, 3, 9
    CorrCode,    // a bathymetric correction code not a number from 1
    TypeCode,    // a bathymetric type code other than 1, 3, 9
    MagSensor,   // a residual sensor other than 1, 2, 9
    NavQual,     // a navigation quality code other than 5, 6, 9
};
inline constexpr int fixCount = 9;
class Fixes {
public:
    bool has(Fix f) const { return (bits_ >> static_cast<int>(f)) & 1u; }
    void add(Fix f) { bits_ |= 1u << static_cast<int>(f); }

private:
    unsigned bits_ = 0;
};
// Mends the format of `rec` (120 characters) in place. An old-format
// record (`oldFormat`: the file's first record is "3") first gets type
// "5", its year's century ("20" below 13, else "19"; nines for a missing
// month or day or a year that is not a number) and a shot point of six
// blanks for one starting "999" or three blanks. Then: record type "5";
// time zone (" 00" and "  0" read "+00" uncounted); blanks in the month's
// and day's first digit and in the time become zeros before the date (from
// 1800) and the time are checked; the one-character codes and the
// correction code; blank seismic line and shot point become their nines;
// the signed fields take their signed no-value form (sign_no_values).
// Never raises on a record of 120 characters.
Fixes repair_record(std::string& rec, bool oldFormat);

// Marks in `flags` the parameters `rec` holds: a field holding its nines
// (or blanks for the line and point ids; the signed fields any of their
// no-value forms, no_value_text) is absent, and so is a field reaching past the end of a short
// record. Slots are only ever set, never cleared.
void set_param_flags(std::string_view rec, TparamFlags& flags);

// Whether a field's text (all its columns) is a no-value form: the field's
// own ("999999", "+99999"), or for a signed field the unsigned spellings
// other writers give it ("999999", " 99999"). Nines of another width, or
// after a minus sign, are a value: a depth of 9999.9 m is " 99999", a
// free-air anomaly of -999.9 mGal "-9999". A text cut short by the end of
// the line is no value when it is nines alone.
bool no_value_text(std::string_view t, const FieldInfo& i);

// Whether a numeric field holds a no-value form (no_value_text).
bool is_no_value(std::string_view line, Field f);

// A field's integer as it stands (no-value forms included); false when it
// is none.
inline bool int_field(std::string_view line, Field f, std::int32_t& v)
{
    const FieldInfo& i = info(f);
    return fields::int_at(line, i.col, i.width, v);
}

enum class Read { Value, NoValue, Bad };
// A numeric field: its value, no value, or Bad when it is not an integer.
Read read_int(std::string_view line, Field f, std::int32_t& v);

// Whether a line is a header card by its type: "1" (old format) or "4" in
// column 1.
bool is_header_card(std::string_view line);

// First-line classification of a file.
enum class FirstLine { Current, OldFormat, AttachedHeader, Malformed };
FirstLine classify_first_line(std::string_view line);

// The record's year: four digits, or for an old-format record ("3" in column
// 1) two digits in columns 15-16, 13..99 -> 1913..1999 and 00..12 -> 2000..2012.
Read read_year(std::string_view line, std::int32_t& year);

// Positions in micro-degrees (longitude wrapped into -180..180).
bool read_position(std::string_view line, std::int32_t& lat, std::int32_t& lon);

// The field holding a parameter: the field of its MGD77T column
// (mgd77t::m77t_column_of); false when the format holds none.
bool field_of(TdataType param, Field& f);

// The number a field's no-value form reads as: 999999 for "999999", 99999
// for "+99999"; 0 for a field that has none.
std::int32_t no_value_number(Field f);

// The plotted value of a parameter in hundredths of its unit, or `noValue`
// (always for the second total field, which is plotted for MAG88T data
// alone); Bad when the field is not an integer. Identifier parameters give 1.
Read plotted_value(std::string_view line, TdataType type, std::int32_t noValue, std::int32_t& v);

// "YYYY/MM/DD" from columns 13-20 as they stand and "HH:MM:SS" with the
// seconds from the thousandths of a minute (blanks count as zeros).
std::string date_text(std::string_view line);
std::string time_text(std::string_view line);

// The measured values of a record, travel time to free-air anomaly: each
// its integer, or absent when the field holds its no-value form.
class Values {
public:
    bool has(Field f) const { return has_[static_cast<std::size_t>(f)]; }
    // The integer as the field writes it, its nines included.
    std::int32_t operator[](Field f) const { return v_[static_cast<std::size_t>(f)]; }

private:
    friend void read_values(std::string_view rec, Values& out);
    std::array<std::int32_t, 27> v_{};
    std::array<bool, 27> has_{};
};

// The fields read into Values, in column order.
inline constexpr Field measuredFields[] = {
    Field::TwoWayTime, Field::CorrDepth,      Field::MagTot1, Field::MagTot2, Field::MagRes,
    Field::MagDiurnal, Field::MagSensorDepth, Field::GravObs, Field::Eotvos,  Field::FreeAir,
};

// Reads the measured values of `rec` (120 characters). A field that is
// neither its no-value form nor an integer, blank included, refuses the
// record naming its text ("'12x45' is not a valid integer value"): every
// program refuses the same damaged record, whichever fields it uses.
void read_values(std::string_view rec, Values& out);

// What a record gives a point of a shape layer: depths in metres, negative
// downwards (uncorrected from the travel time at 1500 m/s), fields in their
// units, noDataDouble where the field has none; the seismic line and shot
// point as they stand, blanks for their nines. A field that is not blank
// and not an integer refuses the record.
struct ShapeValues {
    double uncDepth, corrDepth, totMag, resMag, obsGrav, freeAir;
    std::string seisLine, shotPt;
};
ShapeValues shape_values(std::string_view rec);

}  // namespace marvik::mgd77
