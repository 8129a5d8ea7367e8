// Matching the inventory against the user's criteria, the reset to the
// start-up criteria and the state changes behind the Criteria menu's items.
// Widget-free: the menu's check marks are part of QuarionState and the
// window shows them.
#pragma once

#include "programs/quarion/engine/quarion_state.h"

namespace marvik::quarion {

// The whole world: top 90, bottom -90 and left/right -180/180 or 0/360.
bool is_whole_world(const Tlimits& box);

// Writes survCriteria of every survey of one inventory and returns the
// number selected. With `areaChangeOnly` only the view test (position 0) of
// the surveys that passed positions 1-8 before is done again. `mapLimits` is
// the current view. False after an error, which has been shown.
bool setup_survdataray_survcriteria(const QuarionState& st, TtrkSurvDataRay& surveys, const Tlimits& mapLimits,
                                    bool areaChangeOnly, int& numSearchSurvs);

// The selection of a new listing: the inventories of the platform
// criterion matched (see above), their counts in numMarineSelected and
// numAirborneSelected. False after an error, which has been shown.
bool select_surveys(QuarionState& st, const Tlimits& mapLimits, bool areaChangeOnly);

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

// ------------------------------------------------------------ the items with a tick of their own
// The Criteria menu's items that are ticked while their criterion is on;
// clicking a ticked one turns its criterion off.
enum class TickedItem { LatLonDialog, DragBox, PolyDefine, DateAdded, SurveyYear, SourceProj, SurveyIds };

// Turns the item's criterion off when the item is ticked (a polygon loses
// its vertices, the ids their list). True when it was ticked: the search is
// to be drawn again.
bool untick_criterion(QuarionState& st, TickedItem item);

// The three area items exclude each other: the message asking to untick
// the one that is ticked, empty when `item` may start.
std::string other_area_item_ticked(const QuarionState& st, TickedItem item);

// The box the lat/lon dialog starts from: the search box, else the view.
Tlimits area_box_to_edit(const CriteriaState& c, const Tlimits& mapLimits);
// The box of the lat/lon dialog becomes the search area; the whole world
// is no area criterion.
void set_area_box(QuarionState& st, const Tlimits& box);
// The mouse waits for a box to be dragged or a polygon's first point when
// it is free; the status to show then, empty when the mouse was busy.
std::string arm_drag_box(QuarionState& st);
std::string arm_polygon(QuarionState& st);

// The dialogs' answers. False when the range is the one already set
// (nothing to draw again).
bool set_date_range(QuarionState& st, int from, int to);
bool set_year_range(QuarionState& st, int from, int to);
// No source and no project turns the criterion off.
void set_sources_projects(QuarionState& st, const std::vector<std::string>& sources,
                          const std::vector<std::string>& projects);
// An empty list turns the criterion off.
void set_survey_ids(QuarionState& st, const std::vector<std::string>& ids);

}  // namespace marvik::quarion
