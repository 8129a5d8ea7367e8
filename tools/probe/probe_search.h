// The search criteria of the Quarion subcommands (search, quarion-download),
// given as key=value arguments.
#pragma once

#include "foundation/prompts.h"
#include "mapwindow/core/view/map_state.h"
#include "programs/quarion/engine/quarion_state.h"

#include <string>

namespace marvik::probe {

// Keeps the last message shown, so a refusal can name it; every question
// is cancelled.
class LastMessage : public MessageOnlyPrompts {
public:
    MsgAnswer message(MsgKind, const std::string&, const std::string& text, MsgButtons) override
    {
        last = text;
        return MsgAnswer::Cancel;
    }
    std::string last;
};

// What the criteria say beyond the search state: the nav-coverage table,
// the parameter mode and survey count of the load, and the map view.
struct SearchArgs {
    std::string nav;
    TdataType mode = dtALL;
    int maxSurveys = 100000;
    Tlimits view = world_limits_180();
};

// Applies one criterion (nav, mode, max, access, platform, area, polygon,
// view, years, dates, ids, sources, projects). False for an unknown key;
// a bad value is refused (ProbeRefused).
bool search_criterion(quarion::QuarionState& st, SearchArgs& args, const std::string& key, const std::string& value);

}  // namespace marvik::probe
