/*
 * Runs draw_map and prepare_plot_options against a fake window and checks the order of steps, the
 * questions asked and the state left behind. FakeHost logs its drawing and dialog calls as text
 * and hands out one recording canvas, so an expected list of strings describes a whole redraw. The
 * helpers write small binary files and build a state that looks as if such a file had been opened,
 * because draw_map reads the file again by its name. Each scenario sets the host flags and queued
 * answers first, calls draw_map, then compares the log, the caption and the plotted count.
 */
#include "support/recording_canvas.h"
#include "formats/hyd93/hyd93.h"
#include "programs/bathyra/engine/edit/redraw.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::bathyra {

namespace {

// Records the order of the window's steps; draws into a recording canvas.
class FakeHost : public RedrawHost {
public:
    FakeHost()
    {
        // One degree each way at 1e-4 pixels per millionth of a degree gives a picture 100 pixels
        // square: 1000000 * 1e-4 = 100.
        map_.mapLimits = Tlimits{lsZOOMED, 41000000, 40000000, -70000000, -69000000, false};
        map_.mapScale = 1e-4;
    }
    std::vector<std::string> steps;
    RecordingCanvas canvas;
    bool recordPending = false, newPending = false, optionsOk = true, imported = false;
    std::string caption;

    bool record_change_pending() override { return recordPending; }
    // Saving leaves recordPending set. The flag goes down in drop_record_change, which is why a
    // saved edit shows up in the log as "save record" followed by "drop record".
    void save_record_changes() override { steps.push_back("save record"); }
    void drop_record_change() override
    {
        recordPending = false;
        steps.push_back("drop record");
    }
    bool new_record_pending() override { return newPending; }
    void add_new_record() override { steps.push_back("add record"); }
    void drop_new_record() override
    {
        newPending = false;
        steps.push_back("drop new");
    }
    void choose_coastline() override { steps.push_back("coast choice"); }
    void set_busy(bool b) override { steps.push_back(b ? "busy" : "idle"); }
    // The comma operator logs the step and then yields the canvas, so the host hands out the same
    // canvas for every setup and its operations add up until a test clears them.
    Canvas& setup_frame() override { return steps.push_back("setup"), canvas; }
    void draw_coastline(Canvas&) override { steps.push_back("coastline"); }
    MapState& map() override { return map_; }
    PlotOptionsState& plot_options() override { return options_; }
    void prepare_legend(int w) override { steps.push_back("legend width " + std::to_string(w)); }
    // A fixed six pixels per character makes legend widths predictable without a font.
    int legend_text_width(const std::string& t) override { return static_cast<int>(t.size()) * 6; }
    void show_legend(const std::string& c) override { steps.push_back("legend " + c); }
    // Fills the options the way the dialog would without a window, so the pass that follows has
    // classes and colours to draw with.
    void set_plot_defaults() override { steps.push_back("defaults"), headless_plot_defaults(options_); }
    void set_plot_contours() override { steps.push_back("contours"), headless_contours(options_); }
    void set_plot_option_captions(const std::string& r, const std::string& f, bool e) override
    {
        steps.push_back("captions " + r + "|" + f + "|" + (e ? "on" : "off"));
    }
    bool show_plot_options() override { return steps.push_back("options"), optionsOk; }
    void close_data_file() override { steps.push_back("close file"); }
    void set_caption(const std::string& c) override { caption = c; }
    PlotContext plot_context(Canvas& c) override { return PlotContext{map_, c, nullptr, &options_}; }
    // Logs the running total of canvas operations, not those of this pass alone, so the difference
    // between two entries is what the later pass drew.
    void after_pass(const PlotOutcome&) override { steps.push_back("pass " + std::to_string(canvas.ops.size())); }
    bool bounds_imported() override { return imported; }
    bool draw_import_bounds(Canvas&) override { return steps.push_back("bounds"), true; }
    void show_bounds_list(bool s) override { steps.push_back(s ? "bounds list" : "no bounds list"); }
    void finish_picture(Canvas&) override { steps.push_back("finish"); }
    void draw_overlays() override { steps.push_back("overlays"); }
    void show_histogram(bool s) override { steps.push_back(s ? "histogram" : "no histogram"); }

private:
    MapState map_;
    PlotOptionsState options_;
};

std::string b93_file(const test::TempDir& dir, const std::string& name, int n)
{
    std::string bytes;
    unsigned char buf[hyd93::binaryLength];
    for (int i = 0; i < n; ++i) {
        hyd93::encode_binary(hyd93::Record{"", 40500000, -69900000 + i * 10000, 100 + i * 10, 711}, buf);
        bytes.append(reinterpret_cast<const char*>(buf), sizeof buf);
    }
    return dir.write(name, bytes);
}

// Stands in for the opening read by setting the fields by hand. The extent is in tenths, so -200
// to -100 is -20 m to -10 m. The arrays are sized last, once the rest is in place.
BathyraState opened(const std::string& path)
{
    BathyraState s;
    s.data.fileName = path;
    s.data.format = dfB93;
    s.data.type = dtTOPO;
    s.data.valueScale = hyd93::valueScale;
    s.units.noValue = -999999;
    s.data.extent.minTenths = -200;
    s.data.extent.maxTenths = -100;
    s.data.units = duMETERS;
    s.data.title = "Survey";
    s.data.shortName = "S1";
    s.size_arrays();
    return s;
}

}  // namespace

TEST(Redraw, OpeningAFileRunsTheWholeSequenceInOrder)
{
    test::TempDir dir;
    BathyraState s = opened(b93_file(dir, "main.b93", 3));
    s.ref.loaded = true;
    s.ref.format = dfB93;
    s.ref.fileName = b93_file(dir, "ref.b93", 2);
    s.ref.valueScale = hyd93::valueScale;
    s.ref.caption = "  Reference Data: ref.b93";
    FakeHost host;
    host.imported = true;
    test::RecordingPrompts prompts;
    ASSERT_TRUE(draw_map(s, host, mtUSEROPENFILE));
    // The two reference records are Xs of two lines each, hence "pass 4". The three soundings add
    // one rectangle each, hence "pass 7". The coastline comes before both passes, and the options
    // are asked for before anything is plotted.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"coast choice", "busy", "setup", "coastline", "legend width 125",
                                                    "captions Survey S1|Plot Hydro Features|on", "defaults",
                                                    "legend main", "options", "pass 4", "pass 7", "bounds",
                                                    "bounds list", "finish", "overlays", "no histogram", "idle"}));
    // The reference records are drawn first, as Xs, and counted.
    EXPECT_EQ(s.plotted.counted(), 5);
    EXPECT_EQ(host.canvas.ops[0].kind, CanvasOp::Line);
    EXPECT_EQ(host.canvas.ops[4].kind, CanvasOp::FillRect);
    EXPECT_EQ(s.plot.paramCaption, "Topography");
    // The caption ends in two spaces after the file name and the reference caption starts with
    // two, which makes the four spaces in the middle.
    EXPECT_EQ(host.caption, "MARVIK Bathyra Topography: main.b93    Reference Data: ref.b93");
    EXPECT_EQ(host.map().lastDrawnStyle, lsZOOMED);
    // The choices made in the dialog must be copied back into the state, as later redraws work
    // from there without asking again.
    EXPECT_EQ(s.plot.settings.colorCount, host.plot_options().colorCount);
    EXPECT_TRUE(s.plot.settings.plotFeatures);

    // A view change reuses the settings: no dialog, same passes.
    host.steps.clear();
    // The canvas adds up over redraws, so it is emptied here. Otherwise the second run would log
    // 11 and 14 instead of 4 and 7.
    host.canvas.ops.clear();
    ASSERT_TRUE(draw_map(s, host, mtUSERZOOMIN));
    EXPECT_EQ(host.steps,
              (std::vector<std::string>{"coast choice", "busy", "setup", "coastline", "pass 4", "pass 7", "bounds",
                                        "bounds list", "finish", "overlays", "no histogram", "idle"}));
}

// For a grid the coastline step moves behind the pass, since filled cells would paint over a line
// drawn earlier. The grid has two columns and one row, and "pass 2" is one operation per cell.
TEST(Redraw, GridsGetTheCoastlineOverTheirCells)
{
    test::TempDir dir;
    BathyraState s = opened(dir.write("g.asc", "1 2\r\n"));
    s.data.format = dfARCASCIIGRID;
    s.data.desc.grid.Numcols = 2;
    s.data.desc.grid.Numrows = 1;
    s.data.desc.grid.CellsizeLat = s.data.desc.grid.CellsizeLon = 0.1;
    s.data.desc.grid.Cell_Reg = 1;
    s.data.desc.grid.TopLatDD = 40.5;
    s.data.desc.grid.LeftLonDD = -69.5;
    s.data.desc.grid.NoData_Value = -9999;
    // A refresh does not open the options, so the classes it needs are put into the settings by
    // hand.
    s.plot.settings.colorCount = 1;
    s.plot.settings.colorInterval = 10;
    FakeHost host;
    ASSERT_TRUE(draw_map(s, host, mtUSERREFRESHMAP));
    EXPECT_EQ(host.steps, (std::vector<std::string>{"coast choice", "busy", "setup", "pass 2", "coastline", "finish",
                                                    "overlays", "no histogram", "idle"}));
}

TEST(Redraw, AbandonedRedrawsLeaveThePictureAndTheEdits)
{
    test::TempDir dir;
    const std::string path = b93_file(dir, "main.b93", 2);
    // Cancel to the pending-edit question: nothing is drawn, the edit stays pending.
    {
        BathyraState s = opened(path);
        FakeHost host;
        host.recordPending = true;
        test::RecordingPrompts prompts;
        prompts.answers.push_back(MsgAnswer::Cancel);
        EXPECT_FALSE(draw_map(s, host, mtUSERREFRESHMAP));
        EXPECT_TRUE(host.steps.empty());
        EXPECT_TRUE(host.recordPending);
        // Replaces the whole queue: the first answer goes to the changed record, the second to the
        // new one, in the order the questions are asked.
        EXPECT_EQ(prompts.last_text(), "WAIT! Record was Changed.  Save Changes?");
        // Yes saves it, No to the new record drops that one, and the redraw goes on.
        prompts.answers = {MsgAnswer::Yes, MsgAnswer::No};
        host.newPending = true;
        EXPECT_TRUE(draw_map(s, host, mtUSERREFRESHMAP));
        // Compares the first three steps alone; the drawing that follows is covered by the tests
        // above.
        EXPECT_EQ(std::vector<std::string>(host.steps.begin(), host.steps.begin() + 3),
                  (std::vector<std::string>{"save record", "drop record", "drop new"}));
        EXPECT_TRUE(prompts.said("WAIT! New Record Not Added!  Add the Record?"));
    }
    // The plot options left without OK close the file, whichever way they were asked for.
    for (TuserMapType reason : {mtUSEROPENFILE, mtUSERPLOTOPTIONS}) {
        BathyraState s = opened(path);
        s.plot.paramCaption = "Topography";
        FakeHost host;
        host.optionsOk = false;
        test::RecordingPrompts prompts;
        EXPECT_FALSE(draw_map(s, host, reason));
        // The file is closed as the last step but one, so one more step still follows the
        // cancelled dialog.
        EXPECT_EQ(host.steps[host.steps.size() - 2], "close file");
        EXPECT_EQ(host.caption, "MARVIK Bathyra Canceled Topography: main.b93  ");
        EXPECT_EQ(prompts.beeps, 1);
        EXPECT_EQ(s.plotted.counted(), 0);
    }
    // A failing pass: no finish, so the old picture stays on screen.
    {
        // The path is built but no file is written there, so the pass fails on opening it. The
        // logged edit is there to show that a failure does not cost the user unsaved work.
        BathyraState s = opened(dir.file("gone.b93"));
        TplottedRecord logged;
        logged.numread = 1;
        s.editLog.add(logged);
        FakeHost host;
        test::RecordingPrompts prompts;
        EXPECT_FALSE(draw_map(s, host, mtUSERREFRESHMAP));
        EXPECT_EQ(host.steps.back(), "idle");
        EXPECT_EQ(std::find(host.steps.begin(), host.steps.end(), "finish"), host.steps.end());
        EXPECT_EQ(s.editLog.count(), 1);
    }
}

// Identifier data are labelled with the ids in sorted order, whatever order the list holds them
// in, and the legend is widened to fit the longest.
TEST(Redraw, IdentifierDataGetLabelsAndAWiderLegend)
{
    BathyraState s;
    s.data.format = dfA77;
    s.data.type = dtSURVID;
    s.idList = {"BB22", "A1", "CCCCCC33"};
    PlotOptionsState o;
    PlotOptionsPrep p = prepare_plot_options(s, o, [](const std::string& t) { return static_cast<int>(t.size()) * 6; });
    EXPECT_TRUE(o.idMode);
    EXPECT_TRUE(o.contoursLocked);
    EXPECT_EQ(o.idLabels, (std::vector<std::string>{"A1", "BB22", "CCCCCC33"}));
    // The longest label, CCCCCC33, has 8 characters of 6 pixels, so the width is 48 + 72 = 120.
    EXPECT_EQ(p.legendWidth, 8 * 6 + 72);
    EXPECT_EQ(p.featuresCaption, "Plot No-Data Values");
    // Formats without a preparation of their own leave the captions alone.
    s.data.format = dfOTHER;
    // The measuring callback is empty here, so this path has to return without measuring a text.
    EXPECT_FALSE(prepare_plot_options(s, o, {}).changed);
}

}  // namespace marvik::bathyra
