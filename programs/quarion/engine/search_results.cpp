/*
 * Fixed tables and small lookups that turn a page number, a grid cell's text or a survey id into
 * what the results window shows or acts on. A row's "Data Type" cell goes through
 * platform_of_grid_text, whose answer tells survey_index_of which inventory to search. Nothing
 * here changes the search's state.
 */
#include "programs/quarion/engine/search_results.h"

#include "foundation/strings.h"

#include <algorithm>

namespace marvik::quarion {

const SurveyActionItem surveyActionItems[surveyActionCount] = {
    {"View Header", "PopUpHeader", SurveyAction::ViewHeader},
    {"Close Header Windows", "PopUpCloseHeader", SurveyAction::CloseHeaders},
    {"Hightlight Survey", "PopUpHiLiteSurv", SurveyAction::Highlight},
    {"View Quick Plot", "PopUpQuickPlot", SurveyAction::QuickPlot},
    {"Open in Trakora", "PopUpBathyra", SurveyAction::OpenInTrakora}};

ResultsPage results_page(int page)
{
    switch (page) {
    case 0: return {true, false, "Quick Search Results"};
    case 1: return {false, false, "Select a Survey, then Right-Click to Execute Actions"};
    // Page 2 and any number other than 0 and 1 end here, so -1 shows the diagnostics too.
    default: return {false, true, "Diagnostics"};
    }
}

const char* const actionsGridTitles[4] = {"Survey-Id", "In Plot", "Data Type", ""};
const int actionsGridWidths[4] = {180, 62, 117, 181};

int actions_grid_rows(const QuarionState& st) { return std::max<int>(24, static_cast<int>(st.actionsGrid.size())); }

TdataPlatType platform_of_grid_text(const std::string& text)
{
    return text == "Marine" ? dptMARINE : text == "Airborne" ? dptAIRBORNE : dptNONE;
}

int survey_index_of(const QuarionState& st, TdataPlatType platform, const std::string& id)
{
    // Text that names no platform stops here, before an inventory is asked for; after this the
    // first exact match wins.
    if (platform == dptNONE) return -1;
    const auto& surveys = st.surveys(platform);
    for (std::size_t i = 0; i < surveys.size(); ++i)
        if (surveys[i].invSurvid == id) return static_cast<int>(i);
    return -1;
}

std::string not_plotted_note(const std::string& inPlot, const std::string& id)
{
    return trim(inPlot) == "Y" ? std::string() : "Sorry Survey not plotted on map: " + id;
}

}  // namespace marvik::quarion
