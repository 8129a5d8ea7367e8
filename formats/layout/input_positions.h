// The position forms the described-file decoders share (formats/layout/input_parser
// for MGD77T records, formats/layout/mag88t_input for MAG88T records).
#pragma once

#include <string>

namespace marvik {

// A position given as separate degree, minute and second fields. A minus
// sign on any part makes the position south or west, also on a part of zero
// ("-00"), whose number alone has no sign; the value is then built from the
// parts' sizes, so "-45", "-30" is 45.5 south, not 44.5.
struct DegreeParts {
    long long degrees = 0, minutes = 0;  // wide enough to make any parsed value positive
    bool degreesNegative = false, minutesNegative = false;

    // A trimmed field read as a whole number (the conversion error of a text
    // that is none).
    void take_degrees(const std::string& field);
    void take_minutes(const std::string& field);
    // Whether the degree or minute part taken last carried a minus sign.
    bool negative() const { return degreesNegative || minutesNegative; }
    // degrees + minutes / 60 + seconds / 3600, negative when any of the
    // three carried a minus sign (seconds of "-0" do).
    double with_seconds(double seconds) const;
};

// A longitude of 0..360 (or below -180) turned into -180..180.
double wrap_lon(double v);

// degrees + minutes/60 + seconds/3600 from DDMMSS.sss (or DDDMMSS.sss).
double ddmmss(double v);

// DDMMSS.sss followed by a hemisphere letter (either case; blanks read as
// zeros), negative for S and W; `hemi` gets the letter in upper case. A
// field without a letter, or with one of the other coordinate, raises
// MyException ("Latitude DDMMSS.sssH Error: ...").
double hemisphere_ddmmss(std::string field, bool lat, char& hemi);

}  // namespace marvik
