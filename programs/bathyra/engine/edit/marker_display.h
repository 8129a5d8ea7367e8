// Whether the map shows its markers, and the request of "Add Markers" that
// the next plot pass of the main data answers by marking the records that
// meet its criteria.
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <string>

namespace marvik::bathyra {

// The criteria of "Add Markers", each switched on by its own flag.
struct MarkerCriteria {
    bool bySurvId = false, byValue = false, byCartoCode = false, byRecNum = false, editedOnly = false;
    std::string survId;
    std::int32_t minValue = 0, maxValue = 0;  // hundredths
    std::int32_t cartoCode = 0;
    std::int32_t startRec = 0, endRec = 0;
};

class MarkerDisplay {
public:
    bool shown() const { return shown_; }
    void show(bool on = true) { shown_ = on; }
    void hide() { shown_ = false; }

    // "Add Markers": the next pass over the main data marks the records
    // that meet `criteria`.
    void request(const MarkerCriteria& criteria)
    {
        criteria_ = criteria;
        requested_ = true;
    }
    bool requested() const { return requested_; }
    // The pass answers the request: whether there was one, which is then
    // answered.
    bool take_request()
    {
        const bool was = requested_;
        requested_ = false;
        return was;
    }
    const MarkerCriteria& criteria() const { return criteria_; }

    // No file: nothing shown, nothing asked.
    void reset()
    {
        shown_ = false;
        requested_ = false;
    }

private:
    bool shown_ = false;
    bool requested_ = false;
    MarkerCriteria criteria_;
};

}  // namespace marvik::bathyra
