// The format repair of an MGD77T record before a corrected file is written:
// fields whose text the format does not allow are emptied (the format's "no
// value"), each field changed reported so the caller can count and log it.
// A field the format allows keeps its text as it stands: the repair never
// rewrites a well-formed position or time in another form.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace marvik::mgd77t {

// What a repair mended; a record gets each at most once.
enum class Fix {
    TimeZone,   // TIMEZONE not a whole number from -14 to 13
    Date,       // DATE not YYYYMMDD (blanks read as zeros) of a year from 1800 to
                // this year, a month 1..12 and a day 1..31
    Time,       // TIME not a number HHMM.mmm of hours 0..23
    PosType,    // POS_TYPE other than 1, 3
    NavQual,    // NAV_QUALCO other than 1 to 6
    CorrCode,   // BAT_CPCO not a number 1..98
    TypeCode,   // BAT_TYPCO other than 1, 3
    BathQual,   // BAT_QUALCO not a number 0..6
    MagSensor,  // MAG_RESSEN other than 1, 2
    MagQual,    // MAG_QUALCO not a number 0..6
    GravQual,   // GRA_QUALCO not a number 0..6
    SeisIds,    // LINEID "99999" or POINTID "999999", the MGD77 no-value ids
};

// One field the repair changed: its column, its text before and after
// (empty when it was emptied).
struct FieldFix {
    Fix fix;
    int column = 0;
    std::string before, after;
};

struct Repair {
    unsigned bits = 0;
    // Every field changed, in column order.
    std::vector<FieldFix> fields;
    bool has(Fix f) const { return (bits >> static_cast<int>(f)) & 1u; }
    void add(Fix f) { bits |= 1u << static_cast<int>(f); }
};

// Mends the 26 trimmed fields of an MGD77T record in place. A DATE whose
// blanks are read as zeros is written with the zeros; every other field
// the format does not allow is emptied. The position, the measured values
// and every field the format allows are not touched.
Repair repair_record(std::span<std::string> fields);

// The words of the change log for a field of each kind: "Date", "Time",
// "Nav Quality Code"...
const char* fix_field_label(Fix f);

}  // namespace marvik::mgd77t
