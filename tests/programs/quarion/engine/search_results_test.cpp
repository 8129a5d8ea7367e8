/*
 * Pins the texts and lookups behind the results window: what each results page offers, and how a
 * grid row leads back to a survey. The second test uses one hand-built state throughout, with "M2"
 * present in both platforms' tables.
 */
#include "programs/quarion/engine/search_results.h"

#include <gtest/gtest.h>

namespace marvik::quarion {
namespace {

TEST(SearchResults, PagesShowTheirCopyButtonAndStatus)
{
    const ResultsPage listing = results_page(0), actions = results_page(1), diagnostics = results_page(2);
    EXPECT_TRUE(listing.copyListing);
    EXPECT_FALSE(listing.copyDiagnostics);
    EXPECT_STREQ(listing.status, "Quick Search Results");
    EXPECT_FALSE(actions.copyListing || actions.copyDiagnostics);
    EXPECT_STREQ(actions.status, "Select a Survey, then Right-Click to Execute Actions");
    EXPECT_TRUE(diagnostics.copyDiagnostics);
    EXPECT_FALSE(diagnostics.copyListing);
    EXPECT_STREQ(diagnostics.status, "Diagnostics");
}

TEST(SearchResults, AGridRowNamesItsSurveyByIdAndPlatform)
{
    QuarionState st;
    st.marineSurveys.resize(2);
    st.marineSurveys[0].invSurvid = "M1";
    st.marineSurveys[1].invSurvid = "M2";
    st.airborneSurveys.resize(1);
    st.airborneSurveys[0].invSurvid = "M2";
    // The text must match exactly, case included: "marine" gives dptNONE.
    EXPECT_EQ(platform_of_grid_text("Marine"), dptMARINE);
    EXPECT_EQ(platform_of_grid_text("Airborne"), dptAIRBORNE);
    EXPECT_EQ(platform_of_grid_text("marine"), dptNONE);
    EXPECT_EQ(platform_of_grid_text(""), dptNONE);
    // An index means something only together with its platform: "M2" is 1 among the marine surveys
    // and 0 among the airborne ones.
    EXPECT_EQ(survey_index_of(st, dptMARINE, "M2"), 1);
    EXPECT_EQ(survey_index_of(st, dptAIRBORNE, "M2"), 0);
    EXPECT_EQ(survey_index_of(st, dptAIRBORNE, "M1"), -1);
    EXPECT_EQ(survey_index_of(st, dptNONE, "M1"), -1);

    // Blanks around the mark don't count, so " Y " yields no note.
    EXPECT_EQ(not_plotted_note(" Y ", "M1"), "");
    EXPECT_EQ(not_plotted_note("N", "M1"), "Sorry Survey not plotted on map: M1");
    EXPECT_EQ(not_plotted_note("", "M1"), "Sorry Survey not plotted on map: M1");

    // 24 is the least number of rows; a longer grid sets its own.
    EXPECT_EQ(actions_grid_rows(st), 24);
    st.actionsGrid.resize(30);
    EXPECT_EQ(actions_grid_rows(st), 30);
}

}  // namespace
}  // namespace marvik::quarion
