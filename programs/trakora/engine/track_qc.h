// Trackline quality control and Carter's depth correction on the primary
// records. Quality control tests a value range of the plotted parameter, the
// platform speed between fixes and an area, and either marks the failing
// records or changes them (values, records, quality codes). The correction
// replaces the corrected depths of an MGD77T file with depths computed from
// the travel times through Carter's tables. Widget-free: questions and
// reports go through the prompt service.
#pragma once

#include "foundation/records.h"
#include "programs/trakora/engine/trakora_state.h"

#include <cstdint>
#include <string>

namespace marvik::trakora {

// Runs quality control with `qc` for parameter `param`; `zero360View` is
// the view's numbering (the speed distances' date-line flag). Returns the
// number of markers set (marker mode) or 0.
std::int32_t mark_qc_failures(TrakoraState& st, const QcRunSettings& qc, TdataType param, bool zero360View);

// Minutes since the start of the year base, in 1/10,000 minute, of a record
// with a date and a time (its time rounded to whole minutes); false when it
// has none or they cannot be placed.
bool record_time(const TrakoraState& st, const TplotValues7788& r, std::int64_t& t);

// "Correct Depths (Carter's)" with the tables in `folder`: true when it ran
// (the user did not decline and the tables opened). The counts go to
// the pending corrections and the change log.
bool correct_depths_carter(TrakoraState& st, const std::string& folder);
// The folder of the Carter tables: the one given, else the suite's
// software folder.
std::string carter_tables_folder(const std::string& given, const std::string& softwareFolder);

}  // namespace marvik::trakora
