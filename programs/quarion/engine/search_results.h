// What the search results window shows apart from its widgets: the status
// and copy button of each page, the actions grid's size and columns, the
// popup's actions on one survey, and which survey a row of the grid names.
#pragma once

#include "programs/quarion/engine/quarion_state.h"

#include <string>

namespace marvik::quarion {

enum class SurveyAction { ViewHeader, CloseHeaders, Highlight, QuickPlot, OpenInTrakora };

// The popup of the actions grid, in menu order; a separator goes before
// the third item.
struct SurveyActionItem {
    const char* text;
    const char* name;
    SurveyAction action;
};
inline constexpr int surveyActionCount = 5;
extern const SurveyActionItem surveyActionItems[surveyActionCount];

// A page of the results window (0 listing, 1 actions, 2 diagnostics): the
// copy button it shows and its status.
struct ResultsPage {
    bool copyListing = false;
    bool copyDiagnostics = false;
    const char* status = "";
};
ResultsPage results_page(int page);

// The actions grid: its column titles and widths, and its rows (at least
// 24, one for each row of the search).
extern const char* const actionsGridTitles[4];
extern const int actionsGridWidths[4];
int actions_grid_rows(const QuarionState& st);

// The platform a row's "Data Type" cell names, dptNONE for another text.
TdataPlatType platform_of_grid_text(const std::string& text);
// The survey of `id` in the platform's inventory, -1 when there is none.
int survey_index_of(const QuarionState& st, TdataPlatType platform, const std::string& id);

inline constexpr const char* selectSurveyRefusal = "Sorry, Please Select single survey in Survey-Id Column!";
// Highlighting a survey the map does not show: the note, empty when the
// row's "In Plot" cell says it is plotted.
std::string not_plotted_note(const std::string& inPlot, const std::string& id);

}  // namespace marvik::quarion
