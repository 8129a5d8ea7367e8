// The position forms the described-file decoders share (formats/input_parser
// for MGD77T records, formats/mag88t_input for MAG88T records).
#pragma once

#include <string>

namespace marvik {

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
