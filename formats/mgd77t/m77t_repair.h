// The format repair of an MGD77T record before a corrected file is written:
// fields whose text the format does not allow are emptied (the format's "no
// value"), each kind of fix reported so the caller can count and log it.
#pragma once

#include <span>
#include <string>

namespace marvik::mgd77t {

// What a repair mended; a record gets each at most once.
enum class Fix {
    TimeZone,   // TIMEZONE not a whole number from -14 to 13
    Date,       // DATE not YYYYMMDD (blanks read as zeros) of a year from 1800 to
                // this year, a month 1..12 and a day 1..31
    Time,       // TIME not a number HHMM.mmm of hours 0..23
    PosType,    // POS_TYPE other than 1, 3
    NavQual,    // NAV_QUALCO other than 5, 6
    CorrCode,   // BAT_CPCO not a number 1..98
    TypeCode,   // BAT_TYPCO other than 1, 3
    BathQual,   // BAT_QUALCO not a number 0..6
    MagSensor,  // MAG_RESSEN other than 1, 2
    MagQual,    // MAG_QUALCO not a number 0..6
    GravQual,   // GRA_QUALCO not a number 0..6
};

struct Repair {
    unsigned bits = 0;
    // The texts a bad DATE and a bad TIME held before they were emptied.
    std::string oldDate, oldTime;
    bool has(Fix f) const { return (bits >> static_cast<int>(f)) & 1u; }
    void add(Fix f) { bits |= 1u << static_cast<int>(f); }
};

// Mends the 26 trimmed fields of an MGD77T record in place. A sound DATE
// keeps its text with blanks as zeros, a sound TIME is rewritten in the
// repaired-time form; a one-character BAT_CPCO gets a leading "0"; LINEID
// "99999" and POINTID "999999" (the MGD77 no-value ids) become empty,
// uncounted. The position and the measured values are not touched.
Repair repair_record(std::span<std::string> fields);

}  // namespace marvik::mgd77t
