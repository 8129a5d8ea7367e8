// The criteria of "Add Markers" and the list of "Data Markers": checking the
// user's criteria, the text line of one marker and removing markers by
// record number. Plain C++; the two marker dialogs only show and collect.
#pragma once

#include "foundation/records.h"

#include <string>
#include <vector>

namespace marvik {

// What the map sets before "Add Markers" and reads after OK.
struct HighlightState {
    TdataFormat markDataFormat = dfNONE;
    std::string markParamName;
    std::string markUnitsText;
    int markerCount = 0;  // -1 after "Clear Current Markers First"
    int editedRecCount = 0;
    bool markBySurvId = false;
    bool markByValue = false;
    bool markByCartoCode = false;
    bool markByRecNum = false;
    bool markEditedRecs = false;
    std::string markSurvId;
    std::int32_t markMinValue = 0;  // hundredths of the unit
    std::int32_t markMaxValue = 0;
    std::int32_t markCartoCode = 0;
    std::int32_t markStartRec = 0;
    std::int32_t markEndRec = 0;
};

// The boxes and edits of "Add Markers".
struct HighlightEdits {
    // Every member has an initializer, so a designated initializer may name
    // only the criteria it sets.
    bool survIdOn = false;
    std::string survId{};
    bool valueOn = false;
    std::string value1{}, value2{};
    bool codeOn = false;
    std::string code{};
    bool recNumOn = false;
    std::string recNum1{}, recNum2{};
    bool editedOn = false;
};

// Formats with survey ids, and the sounding formats with carto codes.
bool marks_by_survey_id(TdataFormat f);
bool marks_by_carto_code(TdataFormat f);

// OK of "Add Markers": clears the five criteria, then sets each one that
// passes. A failing criterion beeps and shows "ADD MARKERS ERROR!" with the
// reason; no criterion at all asks for one. False keeps the dialog open.
bool highlight_ok(HighlightState& state, const HighlightEdits& edits);

// "Clear Current Markers First": a request the map carries out after OK.
void highlight_request_clear(HighlightState& state);

// What "Data Markers" works on: a copy of the map's markers (entries from
// index 1; index 0 unused) and the file's format.
struct MarkerListState {
    std::vector<TplottedRecord> markerList{TplottedRecord{}};
    int markerListCount = 0;
    TdataFormat markerListFormat = dfNONE;
    int removedCount = 0;
};

bool marker_list_shows_code(TdataFormat f);

// One line of the marker list.
std::string marker_line(const TplottedRecord& r, TdataFormat format);

// The list's lines, sorted as text.
std::vector<std::string> marker_lines(const MarkerListState& state);

// Removes the marker of one list line: the first entry whose record number
// matches gets record number 0. False when the line names no marker.
bool remove_marker_line(MarkerListState& state, const std::string& line);

}  // namespace marvik
