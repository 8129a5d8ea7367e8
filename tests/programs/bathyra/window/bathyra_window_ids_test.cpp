// A plot by survey or line id through an edit of a record's survey id and
// "Save Changes to File": the redraws before and after the save, checked
// against a fresh open of the saved file and against the ids the test wrote.
#include "window_fixture.h"

#include <QApplication>

#include <algorithm>

namespace marvik::bathyra {

namespace {

class BathyraWindowIdsTest : public BathyraWindowTest {
protected:
    // Types `id` over the survey id, the first part of the edit box of the
    // record read as number `numread`, and stores it as "Save Record
    // Changes" does.
    void edit_survey_id(BathyraWindow& w, std::int32_t numread, const std::string& id)
    {
        const std::int32_t index = plotted_index(w.plotter(), numread);
        ASSERT_NE(index, 0);
        edit_in_box(w, index, [&](const std::string& box) { return id + box.substr(box.find(" | ")); });
    }

    void save(BathyraWindow& w) { save_changes(w, false); }

    // What the plot shows: the list, every plotted record's number, survey
    // id, class value and code, the class counts, and the legend's labels,
    // range and classes.
    static std::vector<std::string> shown(BathyraWindow& w)
    {
        const BathyraState& st = w.plotter();
        std::vector<std::string> out(st.idList.begin(), st.idList.end());
        for (std::int32_t i = 1; i <= st.plotted.counted(); ++i) {
            const TplottedRecord& r = st.plotted.numbered(i);
            out.push_back(std::to_string(r.numread) + "," + r.survid + "," + std::to_string(r.depth) + "," +
                          std::to_string(r.type_ccode));
        }
        for (int i = 0; i < st.plot.settings.colorCount; ++i)
            out.push_back("class " + std::to_string(st.plot.classCounts[static_cast<std::size_t>(i)]) + " " +
                          std::to_string(st.plot.settings.colours[static_cast<std::size_t>(i)]));
        const PlotOptionsState& o = w.plot_options_state();
        for (const std::string& label : o.idLabels) out.push_back("label " + label);
        out.push_back("range " + std::to_string(o.plotMinValue) + ".." + std::to_string(o.plotMaxValue) + " in " +
                      std::to_string(o.colorCount) + " from " + std::to_string(o.startContour) + " to " +
                      std::to_string(o.endContour));
        return out;
    }
};

// Six records of survey ids AA, BB, AA, CC, BB, AA on lines L1 and L2.
const char* const surveys[] = {"AA", "BB", "AA", "CC", "BB", "AA"};
const char* const lines[] = {"L1", "L1", "L2", "L2", "L1", "L2"};

std::string a77_ids()
{
    std::string text;
    for (int i = 0; i < 6; ++i) {
        std::string line = a77(1, 1, i * 1000, 4000000 + i * 2000, -6600000 + i * 3000, "001000");
        line.replace(1, 8, fmtv("%-8s", surveys[i]));
        line.replace(108, 5, fmtv("%5s", lines[i] + 1));  // MGD77 line ids are numbers
        line.replace(113, 6, fmtv("%6d", i + 1));
        text += line;
    }
    return text;
}

std::string m77t_ids()
{
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += m77t({{m77tSURVEY_ID, surveys[i]},
                      {m77tDATE, "20250901"},
                      {m77tTIME, fmtv("%04d", i)},
                      {m77tLAT, fmtv("%.4f", 40.0 + i * 0.02)},
                      {m77tLON, fmtv("%.4f", -66.0 + i * 0.03)},
                      {m77tCORR_DEPTH, "100"},
                      {m77tLINEID, lines[i]},
                      {m77tPOINTID, std::to_string(i + 1)}});
    return text;
}

std::string m88t_ids()
{
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += m88t({{m88tSURVEY_ID, surveys[i]},
                      {m88tDATE, "20240702"},
                      {m88tTIME, fmtv("1400%02d", i)},
                      {m88tLAT, fmtv("%.4f", 44.0 + i * 0.02)},
                      {m88tLON, fmtv("%.4f", -67.0 + i * 0.03)},
                      {m88tLINEID, lines[i]},
                      {m88tFIDUCIAL, std::to_string(i + 1)},
                      {m88tMAG_TOTOBS, "50500"}});
    return text;
}

}  // namespace

// Record 2 takes survey id ZZ and record 4, the only one of survey CC, YY:
// ids no record had. A redraw with the edits stored but not saved plots
// every record; after the save the plot is that of a fresh open of the saved
// file: every record, and where the format writes the new ids (the MGD77T
// and MAG88T writers keep SURVEY_ID) YY and ZZ in the list and the legend,
// CC gone from both, the range and classes one id wider. A plot by line id
// keeps its list, and every record its line and point id.
TEST_F(BathyraWindowIdsTest, ASavedSurveyIdEditRedrawsAsAFreshOpen)
{
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        TdataType param;
        std::vector<std::string> listAfter;
    };
    const std::vector<Case> cases = {
        {"MGD77 survey id", "s.a77", a77_ids(), dtSURVID, {"AA", "BB", "YY", "ZZ"}},
        {"MGD77T survey id", "s.m77t", m77t_ids(), dtSURVID, {"AA", "BB", "CC"}},
        {"MAG88T survey id", "s.m88t", m88t_ids(), dtSURVID, {"AA", "BB", "CC"}},
        {"MGD77 line id", "l.a77", a77_ids(), dtLINEID_PTID, {"1", "2"}},
        {"MGD77T line id", "l.m77t", m77t_ids(), dtLINEID_PTID, {"L1", "L2"}},
        {"MAG88T line id", "l.m88t", m88t_ids(), dtLINEID_PTID, {"L1", "L2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root_.write(c.file, c.text);
        const ParameterAnswer answer{c.param, c.param == dtSURVID ? "Survey Id" : "Line-Id/Point-Id", duIDS};
        auto w = window();
        dialogs_.parameters = {answer};
        open(*w, path);
        BathyraState& st = w->plotter();
        ASSERT_EQ(st.plotted.counted(), 6) << prompts_.last_text();
        edit_survey_id(*w, 2, "ZZ");
        edit_survey_id(*w, 4, "YY");
        prompts_.messages.clear();
        w->run_command(Cmd::RefreshPlot);
        EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
        EXPECT_EQ(st.plotted.counted(), 6);
        save(*w);
        ASSERT_EQ(st.editLog.count(), 0) << prompts_.last_text();
        EXPECT_EQ(std::vector<std::string>(st.idList.begin(), st.idList.end()), c.listAfter);
        EXPECT_EQ(st.plotted.counted(), 6);
        // Only the survey id changed, where the format writes it: every
        // record keeps its line and point id.
        const std::string saved = root_.read(c.file);
        if (c.text[0] == '5') {
            std::string expected = c.text;
            expected.replace(1 * 122 + 1, 8, "ZZ      ");
            expected.replace(3 * 122 + 1, 8, "YY      ");
            EXPECT_EQ(saved, expected);
        } else {
            EXPECT_TRUE(saved.ends_with(c.text)) << saved;
        }

        auto fresh = window();
        dialogs_.parameters = {answer};
        open(*fresh, path);
        EXPECT_EQ(shown(*w), shown(*fresh));
    }
}

}  // namespace marvik::bathyra
