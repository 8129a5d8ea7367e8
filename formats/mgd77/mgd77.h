// MGD77 data records: one 120-character line per navigation fix, each field
// in fixed columns and written as nines when it has no value. The table here
// is the one description of the columns for every reader and writer.
#pragma once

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

const FieldInfo& info(Field f);

// The raw text of a field (shorter when the line ends early).
std::string_view text(std::string_view line, Field f);

// Whether a numeric field holds its no-value form: all nines, with or without
// a sign in front ("9999", "+99999", "-9999", " 999").
bool is_no_value(std::string_view line, Field f);

// A field's integer as it stands (no-value forms included); false when it
// is none.
bool int_field(std::string_view line, Field f, std::int32_t& v);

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

// The plotted value of a parameter in hundredths of its unit, or `noValue`;
// Bad when the field is not an integer. Identifier parameters give 1.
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
