// What the main window asks the engine before it shows anything: which
// data gets the parameter chooser, what a quality-control run reports,
// where an editor's record lies and what Add Markers offers.
#include "programs/trakora/engine/record_fields.h"
#include "programs/trakora/engine/track_markers.h"
#include "programs/trakora/engine/track_read.h"
#include "programs/trakora/engine/track_views.h"
#include "programs/trakora/engine/trakora_session.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace marvik::trakora {
namespace {

// Only a trackline file's data gets the chooser, each with its own
// parameters and caption.
TEST(WindowSteps, TheParameterChooserIsAskedOnlyOfTracklineData)
{
    TrakoraState st;
    st.primary.format = dfM88T;
    st.primary.paramFlags[3] = 'Y';
    st.reference.format = dfNONE;
    const ParameterQuestion primary = parameter_question(st, false);
    EXPECT_TRUE(primary.ask);
    EXPECT_TRUE(primary.mag88);
    EXPECT_EQ(primary.flags[3], 'Y');
    EXPECT_EQ(primary.caption, "Choose MGD77T Geophysical Parameter for Primary Map Data");
    EXPECT_FALSE(parameter_question(st, true).ask);
    st.reference.format = dfM77T;
    const ParameterQuestion reference = parameter_question(st, true);
    EXPECT_TRUE(reference.ask);
    EXPECT_FALSE(reference.mag88);
    EXPECT_EQ(reference.flags[3], TparamFlags{}[3]);
    EXPECT_EQ(reference.caption, "Choose MGD77T Geophysical Parameter for Reference Data");
}

// A run that changes values reports nothing; a marking run reports its
// count, and shows markers only when it set some.
TEST(WindowSteps, OnlyAMarkingQualityControlRunReportsAndShowsItsMarkers)
{
    TrakoraState st;
    EXPECT_FALSE(quality_control_outcome(st, -1).ran);
    st.qcRunSettings.markOnly = false;
    const QcOutcome changed = quality_control_outcome(st, 4);
    EXPECT_TRUE(changed.ran);
    EXPECT_FALSE(changed.showMarkers);
    EXPECT_EQ(changed.report, "");
    st.qcRunSettings.markOnly = true;
    const QcOutcome none = quality_control_outcome(st, 0);
    EXPECT_FALSE(none.showMarkers);
    EXPECT_EQ(none.report, "Sorry, No Markers for your Quality Control Criteria");
    const QcOutcome some = quality_control_outcome(st, 3);
    EXPECT_TRUE(some.showMarkers);
    EXPECT_EQ(some.report, "3 Markers for your Quality Control Criteria");
}

// An editor follows its record's new place on the map, unless that record
// is reference data the map no longer shows.
TEST(WindowSteps, AnEditorsRecordIsFoundInItsOwnDataUnlessTheReferenceIsHidden)
{
    TrakoraState st;
    TplotData7788 r;
    r.x = 10;
    st.primary.recs.push_back(r);
    r.x = 20;
    st.reference.recs.push_back(r);
    r.x = 30;
    st.reference.recs.push_back(r);
    EditorSession s;
    s.recIndex = 0;
    ASSERT_NE(editor_record(st, s), nullptr);
    EXPECT_EQ(editor_record(st, s)->x, 10);
    s.reference = true;
    s.recIndex = 1;
    EXPECT_EQ(editor_record(st, s), nullptr);
    st.referenceShown = true;
    ASSERT_NE(editor_record(st, s), nullptr);
    EXPECT_EQ(editor_record(st, s)->x, 30);
}

// Add Markers offers the editor's record by its number only while the
// editor shows it.
TEST(WindowSteps, AddMarkersOffersTheShownEditorsRecordByItsNumber)
{
    TrakoraState st;
    st.hitIndex = 6;
    EXPECT_EQ(offered_marker_record(st, true), 7);
    EXPECT_EQ(offered_marker_record(st, false), 0);
    EXPECT_STREQ(show_markers_text(st), "Show Markers");
    st.primary.recs.push_back(TplotData7788{});
    add_marker(st, 0, 1);
    st.markers.show(true);
    EXPECT_STREQ(show_markers_text(st), "Hide Markers");
}

// The legend of a categorical parameter is as wide as its longest label
// needs; a command-line file that is no readable file is noted.
TEST(WindowSteps, LegendWidthFollowsTheLongestLabelAndMissingInputIsNoted)
{
    const auto chars = [](const std::string& s) { return static_cast<int>(s.size()) * 7; };
    EXPECT_EQ(id_legend_width({"AB", "ABCDE", "A"}, chars), 35 + 72);
    EXPECT_EQ(id_legend_width({}, chars), 72);

    test::TempDir dir;
    const std::string file = (dir.path() / "t.m77t").string();
    std::ofstream(file) << "x\r\n";
    EXPECT_EQ(unopened_input_note(file), "");
    EXPECT_EQ(unopened_input_note(dir.path().string()), "Unable to open Input file: " + dir.path().string());
    EXPECT_EQ(unopened_input_note(file + "x"), "Unable to open Input file: " + file + "x");
}

// "Clear Current Markers First" keeps the criteria dialog open: OK then
// marks by its criteria a list cleared first, Cancel leaves the list
// cleared; a plain Cancel changes nothing.
TEST(WindowSteps, ClearMarkersFirstThenTheCriteriaOrCancel)
{
    TrakoraSession s;
    s.st.primary.format = dfM77T;
    s.st.primary.paramCode = dtTOTMAG;
    for (std::int32_t v : {100, 200, 300}) {
        TplotData7788 r;
        r.survid = "S";
        r.numread = record_count(s.st.primary.recs) + 1;
        r.mag_tot1 = v;
        s.st.primary.recs.push_back(r);
    }
    auto marked = [&] {
        std::vector<std::int32_t> n;
        for (const TptMarker& m : s.st.markers.items()) n.push_back(m.numread);
        return n;
    };
    ASSERT_TRUE(mark_record(s.st, 0));
    HighlightState h;
    h.markerCount = -1;  // the button pressed, then criteria given
    h.markByValue = true;
    h.markMinValue = 150;
    h.markMaxValue = 300;
    EXPECT_TRUE(s.take_marker_answer(AddMarkersAnswer::OK, h));
    EXPECT_EQ(marked(), (std::vector<std::int32_t>{2, 3}));

    HighlightState cleared;
    cleared.markerCount = -1;  // the button pressed, then Cancel
    EXPECT_TRUE(s.take_marker_answer(AddMarkersAnswer::Clear, cleared));
    EXPECT_TRUE(marked().empty());

    ASSERT_TRUE(mark_record(s.st, 0));
    EXPECT_FALSE(s.take_marker_answer(AddMarkersAnswer::Cancel, HighlightState{}));
    EXPECT_EQ(marked(), (std::vector<std::int32_t>{1}));
}

}  // namespace
}  // namespace marvik::trakora
