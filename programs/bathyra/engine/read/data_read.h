// The one pass over a point or track data file that runs when the user opens
// it: choose the parameter, decode every record, apply the quality-control
// checks that are on, and leave the bounds, the value range, the identifier
// list, the edit log and the markers behind. The records themselves are not
// kept; every redraw reads the file again through the same codecs.
#pragma once

#include "foundation/progress.h"
#include "foundation/records.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/read/record_decoder.h"

#include <cstdint>
#include <functional>
#include <string>

namespace marvik::bathyra {

// The parameter and units questions of the read, answered by the window's
// choosers (or by a test).
struct ParameterRequest {
    bool mag88t = false;        // the MAG88T chooser instead of the MGD77 one
    TparamFlags offered{};      // "1" for each parameter offered
    std::string note;           // note (MGD77 chooser) or caption (MAG88T chooser)
    std::string depthCaption;   // caption of the depth choice
    std::string lineIdCaption;  // caption of the line-id choice; empty keeps the chooser's own
};
struct ParameterAnswer {
    TdataType dataType = dtNONE;
    std::string name;           // the chosen parameter's name
    TdataUnits units = duNONE;  // MAG88T chooser only
};
struct UnitsRequest {
    std::string label;
    TdataFormat unitsDataFormat = dfNONE;
    int preselected = -1;  // units (a TdataUnits code) chosen when the chooser opens; -1 its own
};
struct UnitsAnswer {
    TdataUnits units = duNONE;
    std::string text;
    std::uint8_t depthSign = 0;  // 1 depths positive, 2 depths negative
};

class ReadDialogs {
public:
    virtual ~ReadDialogs() = default;
    virtual bool choose_parameter(const ParameterRequest& request, ParameterAnswer& answer) = 0;
    virtual bool choose_units(const UnitsRequest& request, UnitsAnswer& answer) = 0;
};

// What a read found besides the state it leaves: the records read and the
// range of the counted values in hundredths (none when `valuesFound` is false).
struct ReadSummary {
    std::int32_t records = 0;
    bool valuesFound = false;
    std::int32_t minValue = 0, maxValue = 0;
    // What quality control found, as the read told the user; empty when
    // it found nothing to tell.
    std::string qcReport;
    // Records whose value the file writes NaN (XYZ): read as without one.
    std::int32_t nanValues = 0;
};

struct ReadOptions {
    bool zero360View = false;        // the current map view runs 0..360 (speed distances)
    Progress* progress = nullptr;    // may be null
    ReadSummary* summary = nullptr;  // filled when given
    // Called with every record after its checks (flagged records carry 9711).
    std::function<void(const DecodedRecord&)> onRecord;
};

// Reads `state.inputFileName` of format `state.data.format` as described
// above. False when the user cancelled a chooser or the read failed (the
// failure is reported through the prompt service). Raises MyException
// "UnSupported File Type: ..." for a format it cannot read, and for a file
// that cannot be opened.
bool read_data_file(BathyraState& state, ReadDialogs& dialogs, const ReadOptions& options = {});
// The identifier a record adds to the identifier list of a plot by
// `dataType` (its survey id, or its line id): only a record whose value the
// plot shows; null for every other record and parameter.
const std::string* listed_id(TdataType dataType, const DecodedRecord& f);

// Builds the identifier list of the open plot by identifier anew from its
// data file, as the opening read builds it, with the value range that
// follows the list; after a save has written ids the read did not meet, or
// none of an id is left. True when the list changed; false too for a plot
// of another parameter, which has no list.
bool reread_id_list(BathyraState& state);

// The formats read_data_file reads: HYD93, XYZ, MGD77, MGD77T, MAG88T and
// described layouts.
bool point_file_format(TdataFormat f);

// Hours since 00:00 of 1 January of `baseYear`; false and -1 when `year` is
// before it. Leap years are the calendar's (is_leap_year).
bool datetime_to_hours(std::int32_t baseYear, std::int32_t zone, std::int32_t year, std::int32_t month,
                       std::int32_t day, std::int32_t hour, std::int32_t minutesX1000, double& hours);

}  // namespace marvik::bathyra
