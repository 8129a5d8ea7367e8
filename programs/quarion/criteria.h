// Matching the inventory against the user's criteria, the reset to the
// start-up criteria and the state changes behind the Criteria menu's items.
// Widget-free: the menu's check marks are part of QuarionState and the
// window shows them.
#pragma once

#include "programs/quarion/quarion_state.h"

namespace marvik::quarion {

// The whole world: top 90, bottom -90 and left/right -180/180 or 0/360.
bool is_whole_world(const Tlimits& box);

// Writes survCriteria of every survey of one inventory and returns the
// number selected. With `areaChangeOnly` only the view test (position 0) of
// the surveys that passed positions 1-8 before is done again. `mapLimits` is
// the current view. False after an error, which has been shown.
bool setup_survdataray_survcriteria(const QuarionState& st, TtrkSurvDataRay& surveys, const Tlimits& mapLimits,
                                    bool areaChangeOnly, int& numSearchSurvs);

// The search polygon's vertices numbered as its box: western longitudes
// +360 degrees in a box that runs 0..360, eastern ones past 180 degrees
// -360 otherwise. The polygon test shifts only the point, so a polygon drawn
// across 180 degrees must be handed over in its box's numbering.
std::vector<TlatlonPoint> search_polygon_in_area_numbering(const CriteriaState& c);

// Back to the start-up criteria (and menu marks) of the run.
// `worldLimits` is the map's world view.
void reset_search_criteria(QuarionState& st, const Tlimits& worldLimits);

// The access and platform items ("Public Data" .. "Public and NonPublic",
// "Marine" .. "Marine and Airborne").
void choose_access(QuarionState& st, std::uint8_t access);
void choose_platform(QuarionState& st, TdataPlatType platform);

// Turns the area criterion off with every area item unticked.
void clear_area_criterion(QuarionState& st);

}  // namespace marvik::quarion
