/*
 * Plots small files through plot_data and checks what was drawn, what was kept and what was
 * reported. A test writes records to a temporary file, builds a state with known classes and calls
 * run, which turns the state into a request and collects the outcome and the canvas operations.
 * The state outlives a pass: plotted records, class counts, markers and the edit log are read from
 * it afterwards, and a second pass on the same state needs start_pass first so that counting
 * begins again. Text files by survey id go through read_data_file before they are plotted. One
 * separate test covers the index that finds log entries by record number.
 */
#include "support/recording_canvas.h"
#include "formats/hyd93/hyd93.h"
#include "list_fixture.h"
#include "formats/xyz/xyz.h"
#include "formats/mgd77t/m77t_records.h"
#include "foundation/strings.h"
#include "mapwindow/core/view/canvas.h"
#include "programs/bathyra/engine/edit_log_index.h"
#include "programs/bathyra/engine/plot/plot_pass.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "read_fixtures.h"
#include "view_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <string>
#include <vector>

namespace marvik::bathyra {

namespace {

// The second coordinate counts upwards from the bottom edge while canvas y counts downwards, so
// {10, 90} is drawn at 10,10 in the 100 pixel view. Positions outside 0 to 100 put a record off
// the view. A negative depth is a height: -500 is +50 m.
struct Rec {
    int a, b;         // pixel position in view_40_70
    int depthTenths;  // HYD93 tenths of a metre, positive down
    int typeCcode;
};

// Converts pixel positions to coordinates and joins the encoded records without separators. The
// survey id is left empty, as this layout is used here for position, depth and code.
std::string b93(const std::vector<Rec>& recs)
{
    std::string bytes;
    unsigned char buf[hyd93::binaryLength];
    for (const Rec& r : recs) {
        hyd93::encode_binary(hyd93::Record{"", lat_at(r.b), lon_at(r.a), r.depthTenths, r.typeCcode}, buf);
        bytes.append(reinterpret_cast<const char*>(buf), sizeof buf);
    }
    return bytes;
}

// Three classes of 10 m from -30 m: red, green, blue.
BathyraState state_for(const std::string& path)
{
    BathyraState s;
    s.data.format = dfB93;
    s.data.fileName = path;
    s.data.type = dtTOPO;
    s.data.valueScale = hyd93::valueScale;
    s.units.noValue = -999999;
    s.plot.settings.colorCount = 3;
    // Interval and start are in tenths of a metre, so the classes begin at -30, -20 and -10 m. A
    // sounding of -25 m is red, -15 m green and -5 m blue.
    s.plot.settings.colorInterval = 100;
    s.plot.settings.startContour = -300;
    s.plot.settings.pixelSize = 1;
    s.plot.settings.colours[0] = clRed;
    s.plot.settings.colours[1] = clLime;
    s.plot.settings.colours[2] = clBlue;
    // Gives the arrays their room from the capacities set at this moment. A test that changes a
    // capacity afterwards must call it again for the change to take effect.
    s.size_arrays();
    return s;
}

// Holds the results of one pass. Each pass gets a fresh one, so its canvas operations do not mix
// with those of an earlier pass.
struct PassRun {
    bool ok = false;
    PlotOutcome outcome;
    RecordingCanvas canvas;
};

// Plots the state's own file once. A symbol of 0 means the pixel size from the settings;
// referenceSymbol asks for a reference pass instead. The plotted count is not reset here, so
// whoever runs a second pass on one state calls start_pass in between.
void run(BathyraState& s, PassRun& r, const MapState& m, int symbol = 0)
{
    // The request points at the description inside the state instead of copying it, so the state
    // has to stay in place until plot_data returns.
    PlotRequest req{s.data.format,     s.data.fileName, s.data.type, symbol ? symbol : s.plot.settings.pixelSize,
                    s.data.valueScale, &s.data.desc};
    PlotContext ctx{m, r.canvas};
    r.ok = plot_data(s, req, ctx, r.outcome);
}

// Turns each operation into one string, so that a mismatch prints readably. Rectangles carry the
// brush colour, the other operations the pen's width and colour, because those are what decides
// how each one looks.
std::vector<std::string> described(const RecordingCanvas& c)
{
    std::vector<std::string> out;
    for (const CanvasOp& op : c.ops) {
        std::string d = op.describe();
        if (op.kind == CanvasOp::FillRect) d += " #" + std::to_string(op.brush.colour);
        else
            d += " w" + std::to_string(op.pen.width) + " #" + std::to_string(op.pen.colour);
        out.push_back(d);
    }
    return out;
}

// Must write a colour exactly as described does, since the expected strings are put together with
// it.
std::string colour(Colour c) { return "#" + std::to_string(c); }

}  // namespace

TEST(EditLogIndex, FindsEntriesByRecordInLogOrderWhateverTheOrderOfAsking)
{
    // The log is a plain sequence and the index answers with positions in it, not with the
    // records. Record 3 appears at positions 1, 4 and 6, and that order matters because the last
    // edit of a record is the one that counts.
    std::vector<TplottedRecord> log(7);
    const int nums[] = {7, 3, 7, 0, 3, 12, 3};  // entry 3 undone (0)
    for (int i = 0; i < 7; ++i) log[static_cast<std::size_t>(i)].numread = nums[i];
    EditLogIndex idx(log);
    // Seven entries less the undone one leave six.
    EXPECT_EQ(idx.size(), 6u);
    auto list = [&](int n) {
        // Copies the returned range into a vector so it can be compared and printed. The lookups
        // below go up, repeat and go back down, to show that an answer does not depend on the one
        // before it.
        auto s = idx.entries_for(n);
        return std::vector<std::int32_t>(s.begin(), s.end());
    };
    EXPECT_EQ(list(1), std::vector<std::int32_t>{});
    EXPECT_EQ(list(3), (std::vector<std::int32_t>{1, 4, 6}));
    EXPECT_EQ(list(3), (std::vector<std::int32_t>{1, 4, 6}));  // asked again
    EXPECT_EQ(list(7), (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(list(12), std::vector<std::int32_t>{5});
    EXPECT_EQ(list(3), (std::vector<std::int32_t>{1, 4, 6}));  // back again
    EXPECT_TRUE(idx.has(12));
    // The undone entry holds 0, but 0 is no record number and must not be found.
    EXPECT_FALSE(idx.has(0));
    // Only the entries the log holds are in force.
    EXPECT_EQ(EditLogIndex(std::vector<TplottedRecord>(log.begin(), log.begin() + 3)).size(), 3u);
}

TEST(PlotPass, SymbolsByKindAndClass)
{
    test::TempDir dir;
    // Values -25 m (class 0), -15 m (1), -5 m (2), -45 m (below: class 0),
    // +50 m (above: class 2), flagged, deleted, no depth, a feature code.
    std::string path = dir.write("d.b93", b93({{10, 90, 250, 711},
                                               {20, 80, 150, 711},
                                               {30, 70, 50, 711},
                                               {40, 60, 450, 711},
                                               {50, 50, -500, 711},
                                               {60, 40, 100, 9711},
                                               {70, 30, 100, 10711},
                                               {80, 20, hyd93::noDepth, 711},
                                               {90, 10, 100, 1350}}));
    MapState m = view_40_70();
    struct Case {
        bool features;
        std::vector<std::string> ops;
        std::int32_t plotted;
    };
    // Symbols other than class rectangles are drawn in black, so no class colour can be mistaken
    // for a flagged or deleted record.
    const std::string black = colour(clBlack);
    const std::vector<std::string> common = {"fill 10,10 11,11 " + colour(clRed), "fill 20,20 21,21 " + colour(clLime),
                                             "fill 30,30 31,31 " + colour(clBlue), "fill 40,40 41,41 " + colour(clRed),
                                             "fill 50,50 51,51 " + colour(clBlue)};
    // With features on, four more records appear. Flagged is a thin X, deleted a larger X of width
    // 2, a sounding without depth the same thin X as a flagged one, and the feature code a plus
    // sign. A thin X round 60,60 runs from 58 to 63, as a line stops one pixel before its end
    // point.
    std::vector<std::string> withFeatures = common;
    for (const char* s : {"line 58,58 63,63 w1 ", "line 58,62 63,57 w1 "}) withFeatures.push_back(s + black);
    for (const char* s : {"line 67,67 74,74 w2 ", "line 67,73 74,66 w2 "}) withFeatures.push_back(s + black);
    for (const char* s : {"line 78,78 83,83 w1 ", "line 78,82 83,77 w1 "}) withFeatures.push_back(s + black);
    for (const char* s : {"line 88,90 93,90 w1 ", "line 90,88 90,93 w1 "}) withFeatures.push_back(s + black);
    // With features off, the deleted record is the one black symbol left.
    std::vector<std::string> without = common;
    for (const char* s : {"line 67,67 74,74 w2 ", "line 67,73 74,66 w2 "}) without.push_back(s + black);
    // The counts are records, not canvas operations: five soundings and four others make 9, and
    // five soundings and the deleted one make 6.
    const Case cases[] = {{true, withFeatures, 9}, {false, without, 6}};
    for (const Case& c : cases) {
        BathyraState s = state_for(path);
        s.plot.settings.plotFeatures = c.features;
        PassRun r;
        run(s, r, m);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(described(r.canvas), c.ops) << c.features;
        EXPECT_EQ(s.plotted.counted(), c.plotted);
        // Class 0 holds -25 and the clamped -45 m, class 1 holds -15 m, class 2 holds -5 and the
        // clamped +50 m. Flagged, deleted, depthless and feature records are left out of these
        // counts.
        EXPECT_EQ(s.plot.classCounts[0], 2);
        EXPECT_EQ(s.plot.classCounts[1], 1);
        EXPECT_EQ(s.plot.classCounts[2], 2);
        // Counts the records read from the file, so it stays 9 whether or not the features are
        // drawn.
        EXPECT_EQ(s.plot.fileRecordCount, 9);
        // Range of the soundings drawn, rounded outwards to tenths; the
        // sounding without depth takes no part.
        EXPECT_EQ(s.data.extent.minTenths, -450);
        EXPECT_EQ(s.data.extent.maxTenths, 500);
        EXPECT_EQ(r.outcome.statusHint,
                  std::to_string(c.plotted) + " pts. plotted.  Click Mouse on Data Point to display value!");
        // Stored with their numbers, positions and pixels.
        const TplottedRecord& deleted = s.plotted.numbered(c.features ? 7 : 6);
        // The place in the plotted array shifts when the flagged record before it is skipped, from
        // seventh to sixth, but numread still names the seventh record of the file.
        EXPECT_EQ(deleted.numread, 7);
        EXPECT_EQ(deleted.type_ccode, 10711);
        EXPECT_EQ(deleted.x, 70);
        EXPECT_EQ(deleted.y, 70);
    }
}

TEST(PlotPass, ViewLimitsAreInsideAndWesternLongitudesShiftInA0To360View)
{
    test::TempDir dir;
    // On the four limits, just outside two of them.
    std::string path =
        dir.write("d.b93", b93({{0, 100, 100, 711}, {100, 0, 100, 711}, {-1, 50, 100, 711}, {50, 101, 100, 711}}));
    BathyraState s = state_for(path);
    PassRun r;
    run(s, r, view_40_70());
    ASSERT_TRUE(r.ok);
    // The records on the corners are kept and the ones a pixel beyond the left and top edges are
    // not, while the file count below still includes all four.
    EXPECT_EQ(s.plotted.counted(), 2);
    EXPECT_EQ(s.plotted.numbered(1).numread, 1);
    EXPECT_EQ(s.plotted.numbered(2).numread, 2);
    EXPECT_EQ(s.plot.fileRecordCount, 4);

    // -170 degrees in a 185..195 view is drawn (and kept) at 190.
    std::string west = dir.write("w.b93", [] {
        // The string is made exactly one record long first, because the encoder writes straight
        // into its bytes.
        std::string bytes(hyd93::binaryLength, '\0');
        hyd93::encode_binary(hyd93::Record{"", 0, -170000000, 100, 711},
                             reinterpret_cast<unsigned char*>(bytes.data()));
        return bytes;
    }());
    MapState m;
    // The view is 10 degrees each way, and at 1e-5 pixels per millionth of a degree that is 100
    // pixels. Longitude -170 becomes 190, so x is (190000000 - 185000000) * 1e-5 = 50.
    m.mapLimits = Tlimits{lsZOOMED, 5000000, -5000000, 185000000, 195000000, true};
    m.mapScale = 1e-5;
    BathyraState w = state_for(west);
    PassRun rw;
    run(w, rw, m);
    ASSERT_TRUE(rw.ok);
    ASSERT_EQ(w.plotted.counted(), 1);
    EXPECT_EQ(w.plotted.numbered(1).lon, 190000000);
    EXPECT_EQ(w.plotted.numbered(1).x, 50);
    EXPECT_EQ(w.plotted.numbered(1).y, 50);
}

TEST(PlotPass, EditsAndAddedRecordsAreLaidOverTheFile)
{
    test::TempDir dir;
    std::vector<Rec> recs;
    // Twelve records 5 pixels apart, each 25 m deep and so in class 0. A record that ends up in
    // another class or with another depth can have got there through an edit alone.
    for (int i = 0; i < 12; ++i) recs.push_back({i * 5 + 1, 50, 250, 711});
    std::string path = dir.write("d.b93", b93(recs));
    BathyraState s = state_for(path);
    auto edit = [&](int numread, int depth, int code, int ident) {
        TplottedRecord e;
        e.numread = numread;
        e.lat = lat_at(50);
        e.lon = lon_at((numread - 1) * 5 + 1);
        e.depth = depth;
        e.type_ccode = static_cast<std::int16_t>(code);
        e.ident = static_cast<std::int16_t>(ident);
        // A marker value: if it turned up in a plotted record, the edit would have been copied
        // over whole instead of field by field.
        e.depthorig = 777;
        s.editLog.add(e);
    };
    edit(3, -1500, 711, 0);    // record 3 -> class 1
    edit(3, -500, 711, 0);     // then class 2: the last edit wins
    edit(5, -2500, 10711, 0);  // record 5 deleted
    edit(6, -500, 711, -4);    // made for another parameter: not shown
    edit(9, -500, 711, 0);     // undone below
    s.editLog.undo(9);
    // Two added records: they form their own block and the file still follows.
    for (int i = 0; i < 2; ++i) {
        TplottedRecord n;
        n.numread = 4 + i;
        n.lat = lat_at(20);
        // Shifted a full turn west, so the pass has to bring the longitude back into range before
        // it can place the point at x 10 or 20.
        n.lon = lon_at(10 + i * 10) - 360000000;  // comes back into -180..180
        n.depth = -1500;
        n.type_ccode = 711;
        n.depthorig = 55;
        s.editLog.add_by_hand(n);
    }
    // Adds a third record, a copy of the first, and withdraws it by its index 2. It must leave no
    // trace in the plot.
    TplottedRecord cancelled = s.editLog.added[0];
    s.editLog.add_by_hand(cancelled);
    ASSERT_TRUE(s.editLog.undo_added(2));  // taken back
    const std::vector<TplottedRecord> logBefore = s.editLog.entries();

    PassRun r;
    run(s, r, view_40_70());
    ASSERT_TRUE(r.ok);
    // Two added records and twelve from the file. The added ones are plotted first and carry their
    // numbers negated, which keeps record 4 of the file apart from the added record 4.
    ASSERT_EQ(s.plotted.counted(), 14);
    EXPECT_EQ(s.plotted.numbered(1).numread, -4);
    EXPECT_EQ(s.plotted.numbered(1).depthorig, 55);
    EXPECT_EQ(s.plotted.numbered(2).numread, -5);
    EXPECT_EQ(s.plotted.numbered(2).x, 20);
    EXPECT_EQ(s.plot.fileRecordCount, 12);
    // The two added records fill places 1 and 2, so file record n stands at place n + 2.
    auto rec = [&](int numread) { return s.plotted.numbered(numread + 2); };
    // Plotted depths are in hundredths of a metre and negative downwards: -500 is -5 m, and the
    // untouched 250 tenths of the file appear as -2500.
    EXPECT_EQ(rec(3).depth, -500);
    EXPECT_EQ(rec(3).depthorig, 0);  // an edit never brings its depthorig
    EXPECT_EQ(rec(5).type_ccode, 10711);
    EXPECT_EQ(rec(6).depth, -2500);
    EXPECT_EQ(rec(9).depth, -2500);
    // Class 2 holds record 3 alone. Class 1 holds the two added records at -15 m; record 3 does
    // not count there, because its first edit was replaced by the second.
    EXPECT_EQ(s.plot.classCounts[2], 1);
    EXPECT_EQ(s.plot.classCounts[1], 2);
    // Nothing of the log changed.
    ASSERT_EQ(s.editLog.entries().size(), logBefore.size());
    // These are the five edits made above, the undone one among them: a pass reads the log but
    // must leave its entries as they were.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.editLog[static_cast<std::size_t>(i)].numread, logBefore[static_cast<std::size_t>(i)].numread);
        EXPECT_EQ(s.editLog[static_cast<std::size_t>(i)].depth, logBefore[static_cast<std::size_t>(i)].depth);
    }

    // The reference pass takes no added records and no edits, and draws
    // every sounding as a coloured X.
    PassRun ref;
    // Starts the count again. Without this the twelve reference records would follow the fourteen
    // already plotted, and numbered(3) would still be a record of the first pass.
    s.plotted.start_pass();
    run(s, ref, view_40_70(), referenceSymbol);
    ASSERT_TRUE(ref.ok);
    EXPECT_EQ(s.plotted.counted(), 12);
    EXPECT_EQ(s.plotted.numbered(3).depth, -2500);
    // A reference record is no target for edits: its numread is 0 and its place in the reference
    // file goes into depthorig instead.
    EXPECT_EQ(s.plotted.numbered(3).numread, 0);
    EXPECT_EQ(s.plotted.numbered(3).depthorig, 3);
    // The X is centred on 1,50 and reaches two pixels to each side. Its left part lies at -1,
    // outside the picture, and is drawn all the same.
    EXPECT_EQ(ref.canvas.ops[0].describe(), "line -1,48 4,53");
    EXPECT_EQ(ref.canvas.ops[0].pen.colour, clRed);
    // The main pass left 12 here. After a reference pass the count is 0, not the number of records
    // in the reference file.
    EXPECT_EQ(s.plot.fileRecordCount, 0);
}

// The plotted array's room is reserved at start-up, not filled with records:
// the memory follows what a pass plots, up to the capacity.
TEST(PlotPass, ThePlottedArrayGrowsWithThePlot)
{
    test::TempDir dir;
    std::string path = dir.write("d.b93", b93({{10, 10, 250, 711}, {20, 20, 250, 711}, {30, 30, 250, 711}}));
    BathyraState s = state_for(path);
    // Three figures are kept apart here: room is what is reserved, stored_count is how many
    // records exist in the array, and counted is how many the pass has plotted.
    EXPECT_EQ(s.plotted.stored_count(), 0u);
    EXPECT_GE(s.plotted.room(), 300000u);
    EXPECT_TRUE(s.editLog.empty() && s.editLog.reserved());
    PassRun r;
    run(s, r, view_40_70());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(s.plotted.counted(), 3);
    ASSERT_EQ(s.plotted.stored_count(), 3u);
    ASSERT_EQ(s.plotted.size(), 3u);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.plotted.numbered(i).x, 10 * i);
    // A smaller capacity gives the room back.
    s.plotted.set_capacity(2);
    // The new capacity takes effect in size_arrays. The three stored records are cut to two and
    // the large reservation is released.
    s.size_arrays();
    EXPECT_EQ(s.plotted.stored_count(), 2u);
    EXPECT_LT(s.plotted.room(), 300000u);
}

// Separates drawing from keeping. With room for two, the third point still reaches the canvas and
// the count, but it has no stored record behind it, so holds must be asked before a record is
// taken by its number.
TEST(PlotPass, RecordsPastTheCapacityAreDrawnButNotKept)
{
    test::TempDir dir;
    std::string path = dir.write("d.b93", b93({{10, 10, 250, 711}, {20, 20, 250, 711}, {30, 30, 250, 711}}));
    BathyraState s = state_for(path);
    s.plotted.set_capacity(2);
    s.size_arrays();
    PassRun r;
    run(s, r, view_40_70());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(s.plotted.counted(), 3);
    EXPECT_EQ(r.canvas.ops.size(), 3u);
    EXPECT_EQ(s.plotted.stored_count(), 2u);
    EXPECT_EQ(s.plotted.size(), 2u);
    EXPECT_TRUE(s.plotted.holds(2));
    EXPECT_FALSE(s.plotted.holds(3));
    EXPECT_EQ(s.plotted.numbered(2).x, 20);
    // Identifying is switched off once not every drawn point has a stored record. The hint names
    // the capacity, 2, as the number of points to zoom in to.
    EXPECT_FALSE(r.outcome.identifyEnabled);
    EXPECT_EQ(r.outcome.statusHint, "3 pts. plotted.  Zoom-In to 2 or less points to display/edit pts.");
}

TEST(PlotPass, MarkersUpToTheCapacity)
{
    test::TempDir dir;
    // Three records in the range -30..-20 m, one outside the view.
    std::string path =
        dir.write("d.b93", b93({{10, 10, 250, 711}, {20, 20, 150, 711}, {30, 30, 210, 711}, {300, 30, 220, 711}}));
    struct Case {
        std::int32_t capacity;
        std::int32_t before;
        MsgAnswer answer;
        MarkerOutcome outcome;
        std::int32_t count;
        std::string message;
    };
    // Three records match, and a capacity allows one marker fewer than its number. With 10 they
    // fit. With 3 the limit is 2, so none is set. With 4 and one marker already there, 1 + 3
    // passes the limit of 3 and the user is asked; Yes clears the old marker but sets no new ones,
    // No keeps the old one.
    const Case cases[] = {
        {10, 0, MsgAnswer::OK, MarkerOutcome::Shown, 3, ""},
        {3, 0, MsgAnswer::OK, MarkerOutcome::TooManyNoneSet, 0,
         "Stop! Too many markers (more than 2)\r\nNo markers are set."},
        {4, 1, MsgAnswer::No, MarkerOutcome::TooManyKeptPrevious, 1, "Clear Previous Markers?"},
        {4, 1, MsgAnswer::Yes, MarkerOutcome::TooManyCleared, 0, "Clear Previous Markers?"},
    };
    for (const Case& c : cases) {
        test::RecordingPrompts prompts;
        prompts.answers.push_back(c.answer);
        BathyraState s = state_for(path);
        s.markers.capacity = c.capacity;
        // The capacity was changed after state_for had sized the arrays, so they are sized again
        // before markers are filled in.
        s.size_arrays();
        test_lists::fill_to(s.markers, c.before);
        MarkerCriteria values;
        values.byValue = true;
        // In hundredths of a metre: -30 m to -20 m. The records of 25, 21 and 22 m match, the one
        // of 15 m does not.
        values.minValue = -3000;
        values.maxValue = -2000;
        s.markerDisplay.request(values);
        PassRun r;
        run(s, r, view_40_70());
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.outcome.markers, c.outcome) << c.capacity << " " << c.before;
        EXPECT_EQ(s.markers.count(), c.count) << c.capacity << " " << c.before;
        // The request is used up by the pass whatever came of it, so the next redraw does not
        // search or ask again.
        EXPECT_FALSE(s.markerDisplay.requested());
        // An empty message in the table means that the pass may not ask or tell the user anything.
        if (c.message.empty()) EXPECT_TRUE(prompts.messages.empty());
        else
            EXPECT_TRUE(prompts.said(c.message)) << prompts.last_text();
    }
    // Markers are found outside the view too.
    BathyraState s = state_for(path);
    // Record 4 lies at x 300, far outside the view. A range by record number takes in both ends,
    // so 4 to 4 selects just that one.
    MarkerCriteria fourth;
    fourth.byRecNum = true;
    fourth.startRec = 4;
    fourth.endRec = 4;
    s.markerDisplay.request(fourth);
    PassRun r;
    run(s, r, view_40_70());
    ASSERT_EQ(s.markers.count(), 1);
    EXPECT_EQ(s.markers[0].numread, 4);
}

TEST(PlotPass, AFailedPassReportsAndKeepsTheEdits)
{
    test::TempDir dir;
    // A damaged file: one whole record and half of the next.
    std::string bytes = b93({{10, 10, 250, 711}, {20, 20, 250, 711}});
    std::string path = dir.write("d.b93", bytes.substr(0, bytes.size() - 5));
    BathyraState s = state_for(path);
    // An edit of the damaged record itself, which must still be in the log after the pass has
    // given up.
    TplottedRecord logged;
    logged.numread = 2;
    s.editLog.add(logged);
    test::RecordingPrompts prompts;
    PassRun r;
    run(s, r, view_40_70());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(prompts.beeps, 1);
    // A search from the end that may start at position 0 alone succeeds only for a prefix, so the
    // text after the reason is left open.
    EXPECT_EQ(prompts.last_text().rfind("Plot Soundings Error: Incomplete last record", 0), 0u) << prompts.last_text();
    EXPECT_EQ(s.editLog.count(), 1);
    EXPECT_EQ(s.editLog[0].numread, 2);

    // The path is built but nothing is written there. A missing file has to end as a reported
    // error, with false returned, just as a damaged one does.
    BathyraState missing = state_for(dir.file("none.b93"));
    PassRun rm;
    run(missing, rm, view_40_70());
    EXPECT_FALSE(rm.ok);
    EXPECT_TRUE(prompts.said("Plot Soundings Error: Cannot open file"));
}

// The redraw reads HYD93 and XYZ files through the codecs' record streams,
// as the opening read does: each record is plotted with the number,
// position, value and code the read took in, and a record the read refuses
// stops the pass with the same reason.
TEST(PlotPass, Hyd93AndXyzRecordsAreThoseOfTheOpeningRead)
{
    test::TempDir dir;
    test::RecordingPrompts prompts;
    // One list of points serves both binary forms. The buffer has the size of the longer form, and
    // the length appended must match the encoder used, or every later record would be read out of
    // step.
    auto points = [](std::initializer_list<xyz::Point> pts, bool eight) {
        std::string bytes;
        unsigned char buf[xyz::binary8Length];
        for (const xyz::Point& p : pts) {
            if (eight) xyz::encode_binary8(p, buf);
            else
                xyz::encode_binary4(p, buf);
            bytes.append(reinterpret_cast<const char*>(buf), eight ? xyz::binary8Length : xyz::binary4Length);
        }
        return bytes;
    };
    auto b93Of = [](std::initializer_list<hyd93::Record> recs) {
        std::string bytes;
        unsigned char buf[hyd93::binaryLength];
        for (const hyd93::Record& r : recs) {
            hyd93::encode_binary(r, buf);
            bytes.append(reinterpret_cast<const char*>(buf), sizeof buf);
        }
        return bytes;
    };
    // Plotted records: "number lat lon value code survey".
    struct Case {
        const char* name;
        TdataFormat f;
        std::string bytes;
        // Values are in hundredths: 1234 tenths of a metre down become -12340, and an XYZ value of
        // -123.4 becomes -12340 as well. Longitudes above 180 come back as western ones, 190 as
        // -170 and 200 as -160. A HYD93 record without depth takes the code 9711 even where the
        // file said 10711.
        std::vector<std::string> plotted;
    } cases[] = {
        {"h.a93",
         dfA93,
         a93("S1", 40500000, -69500000, 1234, 711) + a93("S2", 40600000, 190000000, 50, 1350) +
             a93("", 40700000, -69700000, hyd93::noDepth, 711),
         {"1 40500000 -69500000 -12340 711 S1", "2 40600000 -170000000 -500 1350 S2",
          "3 40700000 -69700000 -999999 9711 "}},
        {"h.b93",
         dfB93,
         b93Of({{"", 40500000, -69500000, 1234, 711}, {"", 40700000, -69700000, hyd93::noDepth, 10711}}),
         {"1 40500000 -69500000 -12340 711 ", "2 40700000 -69700000 -999999 9711 "}},
        // Comma parts that are no number keep records without a value, one
        // of them off the map's bounds.
        {"c.xyz",
         dfXYA,
         "-70.5,42.25,-123.4\n-70.4,oops,-1\n-70.3,42.3,bad\n",
         {"1 42250000 -70500000 -12340 711 ", "2 90000000 0 -99999900 9711 ", "3 42300000 -70300000 -99999900 9711 "}},
        {"t.xyz",
         dfXYA,
         "200\t42.25\t123.4\tnote,1\n-70.4 42.3 100\n",
         {"1 42250000 -160000000 12340 711 ", "2 42300000 -70400000 10000 711 "}},
        {"d.xyd",
         dfXYD,
         points({{200.0, 42.5, -5.25}, {-70.0, 45.0, 12.0}}, true),
         {"1 42500000 -160000000 -525 711 ", "2 45000000 -70000000 1200 711 "}},
        {"s.xys", dfXYS, points({{-70.5, 42.25, -5.5}}, false), {"1 42250000 -70500000 -550 711 "}},
    };
    // The view takes in the whole world, limits included, so no record is lost for its position.
    // That matters for the XYZ record with an unreadable latitude, which lands at latitude 90,
    // exactly on the edge.
    MapState world = view_40_70();
    world.mapLimits = Tlimits{lsZOOMED, 90000000, -90000000, -180000000, 180000000, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BathyraState s = state_for(dir.write(c.name, c.bytes), c.f);
        FakeDialogs d;
        std::vector<std::string> read;
        ReadOptions options;
        // Collects number, position and value of each record as the opening read delivers them, in
        // the same text form as the plotted records below.
        options.onRecord = [&](const DecodedRecord& f) {
            read.push_back(std::to_string(f.numread) + " " + std::to_string(f.lat) + " " + std::to_string(f.lon) + " " +
                           std::to_string(f.value));
        };
        ASSERT_TRUE(read_data_file(s, d, options)) << prompts.last_text();
        // A second state plots the file, so nothing left over from the read can help the pass. The
        // value scale and the no-value number are carried over, because the read settles them and
        // the plotted values depend on both.
        BathyraState p = state_for(s.inputFileName);
        p.data.format = c.f;
        p.data.valueScale = s.data.valueScale;
        p.units.noValue = s.units.noValue;
        // Without this the records with codes 9711 and 1350 would be skipped and the lists could
        // not agree.
        p.plot.settings.plotFeatures = true;
        PassRun r;
        run(p, r, world);
        ASSERT_TRUE(r.ok) << prompts.last_text();
        std::vector<std::string> plotted, taken;
        for (std::int32_t i = 1; i <= p.plotted.counted(); ++i) {
            const TplottedRecord& t = p.plotted.numbered(i);
            plotted.push_back(std::to_string(t.numread) + " " + std::to_string(t.lat) + " " + std::to_string(t.lon) +
                              " " + std::to_string(t.depth) + " " + std::to_string(t.type_ccode) + " " + t.survid);
            // Cuts the text at the last space but one, which drops code and survey: "1 40500000
            // -69500000 -12340 711 S1" becomes "1 40500000 -69500000 -12340". An empty survey
            // leaves a trailing space, so the cut still falls in the right place.
            taken.push_back(plotted.back().substr(0, plotted.back().rfind(' ', plotted.back().rfind(' ') - 1)));
        }
        EXPECT_EQ(plotted, c.plotted);
        EXPECT_EQ(taken, read);
    }

    // Each file has one good record followed by one that must be refused, so both the reason and
    // the point where the pass stops can be checked. Replacing six characters by six keeps the
    // length of the A93 line. A depth of 300000000 tenths would be 3000000000 hundredths, more
    // than a signed 32-bit number holds.
    struct Refused {
        const char* name;
        TdataFormat f;
        std::string bytes;
        std::string message;
    } refused[] = {
        {"r.xyz", dfXYA, "1 2 3\nabc 1 2\n", "Line does not start with three numbers: abc 1 2"},
        {"o.xyz", dfXYA, "1\t2\t3\n1\t2\t3e300\n", "Number out of range in line: 1\t2\t3e300"},
        {"o.xyd", dfXYD, points({{1.0, 2.0, 3.0}, {1.0, 2.5, 1e300}}, true),
         "Number out of range: 1 2.5 " + format_general(1e300)},
        {"r.a93", dfA93,
         a93("S1", 40500000, -69500000, 1234, 711) + std::string(a93("S1", 1, 2, 3, 711)).replace(27, 6, "   1x3"),
         "'1x3' is not a valid integer value"},
        {"o.b93", dfB93, b93Of({{"", 1, 2, 3, 711}, {"", 1, 2, 300000000, 711}}),
         "Number out of range: depth 300000000"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        BathyraState p = state_for(dir.write(c.name, c.bytes));
        p.data.format = c.f;
        // No opening read runs here, so format and scale are set by hand; the XYZ forms use 100,
        // which stores hundredths.
        p.data.valueScale = c.f == dfA93 || c.f == dfB93 ? hyd93::valueScale : 100;
        PassRun r;
        run(p, r, world);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(prompts.last_text(), "Plot Soundings Error: " + c.message + "\r\nFile: " + dir.file(c.name));
        // The records before it are plotted.
        EXPECT_EQ(p.plot.fileRecordCount, 0);
        EXPECT_EQ(p.plotted.counted(), 1);
    }
}

}  // namespace marvik::bathyra

namespace marvik::bathyra {

TEST(PlotPass, TrackRecordsCarryTheirQualityCodes)
{
    test::TempDir dir;
    Tm77tRay a, b;
    a[m77tLAT] = "40.5";
    a[m77tLON] = "-69.5";
    a[m77tCORR_DEPTH] = "15";
    a[m77tBAT_QUALCO] = "5";
    a[m77tNAV_QUALCO] = "3";
    // The second record copies the first and then gets another latitude and two empty codes, so a
    // difference in the result comes from those fields.
    b = a;
    b[m77tLAT] = "40.6";
    b[m77tBAT_QUALCO] = "";
    b[m77tNAV_QUALCO] = "";
    BathyraState s = state_for(
        dir.write("t.m77t", m77t_title_line() + "\r\n" + join_m77t_line(a) + "\r\n" + join_m77t_line(b) + "\r\n"));
    s.data.format = dfM77T;
    // Selects which quality code goes into ident. The navigation code goes into ident2 regardless.
    s.qualCodes.m77t = 13;  // BAT_QUALCO, for depths
    PassRun r;
    run(s, r, view_40_70());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(s.plotted.counted(), 2);
    EXPECT_EQ(s.plotted.numbered(1).numread, 1);  // the title line is no record
    EXPECT_EQ(s.plotted.numbered(1).depth, -1500);
    EXPECT_EQ(s.plotted.numbered(1).ident, 5);
    EXPECT_EQ(s.plotted.numbered(1).ident2, 3);
    // Empty codes read as 9, "unspecified".
    EXPECT_EQ(s.plotted.numbered(2).ident, 9);
    EXPECT_EQ(s.plotted.numbered(2).ident2, 9);

    // A described file: no codes of its own, named after the file when it has no survey field.
    s.data.format = dfOTHER;
    s.data.fileName = dir.write("cruise9.txt", "40.5 -69.5 15\r\n");
    s.layout = layout::parse_layout_options(
        std::vector<std::string>{"inputFormat=1", "numFormatFields=3", "LAT", "LON", "CORR_DEPTH_M_POS"});
    // The same state is used for a second file, so the count starts again and the described record
    // becomes number 1.
    s.plotted.start_pass();
    PassRun d;
    run(s, d, view_40_70());
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(s.plotted.counted(), 1);
    // The file name without its extension takes the place of the survey id.
    EXPECT_EQ(s.plotted.numbered(1).survid, "cruise9");
    EXPECT_EQ(s.plotted.numbered(1).ident, 0);
    EXPECT_EQ(s.plotted.numbered(1).ident2, 9);
}

}  // namespace marvik::bathyra

namespace marvik::bathyra {

// Plotted by survey id, each record's class is its id's place in the sorted
// list, letter case not telling ids apart, however the ids alternate.
TEST(PlotPass, SurveyIdsInterleavedTakeTheirPlaceInTheSortedList)
{
    test::TempDir dir;
    // Ids of up to eight characters and longer ones.
    const std::vector<std::string> ids = {"S3", "s1",  "CRUISE2024A", "S20", "S1",  "s10", "S3",        "cruise2024a",
                                          "S2", "s20", "S2",          "s3",  "S10", "s1",  "Cruise2024"};
    // Record i at minute i past `hour`.
    auto file = [&](int hour) {
        // Record i lies at latitude 40.9 - 0.05 i and longitude -69.9 + 0.05 i, so it is drawn at
        // 10 + 5 i on both axes. The time is hours and minutes in one number, for example 703 for
        // hour 7 and record 3. The hour alone tells two versions of the file apart.
        std::string text;
        for (std::size_t i = 0; i < ids.size(); ++i)
            text += m77t({{m77tSURVEY_ID, ids[i]},
                          {m77tDATE, "19990101"},
                          {m77tTIME, std::to_string(hour * 100 + static_cast<int>(i))},
                          {m77tLAT, format_general(40.9 - 0.05 * static_cast<double>(i))},
                          {m77tLON, format_general(-69.9 + 0.05 * static_cast<double>(i))},
                          {m77tCORR_DEPTH, "10"}});
        return text;
    };
    BathyraState s = state_for(dir.write("ids.m77t", file(0)), dfM77T);
    FakeDialogs d;
    // Answers the question for the data type with the survey id, so ids instead of depths become
    // the plotted values.
    d.type = dtSURVID;
    d.name = "Survey Id";
    test::RecordingPrompts prompts;
    // The read has to come before the pass: it goes through the whole file, and the place of an id
    // is known only when all ids have been seen.
    ASSERT_TRUE(read_data_file(s, d, {})) << prompts.last_text();

    // The expected places, from the lower-case texts sorted and made unique.
    std::vector<std::string> sorted;
    for (const std::string& id : ids) sorted.push_back(lower_ascii(id));
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Fifteen records hold seven different ids. Sorting is by text, not by number, so s10 stands
    // between s1 and s2.
    ASSERT_EQ(sorted, (std::vector<std::string>{"cruise2024", "cruise2024a", "s1", "s10", "s2", "s20", "s3"}));
    // Gives the zero-based place of an id. lower_bound would return a neighbour for an unknown id,
    // but each id asked for here is in the list.
    auto place = [&](const std::string& id) {
        return static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), lower_ascii(id)) - sorted.begin());
    };

    // One class of one colour per id.
    s.data.fileName = s.inputFileName;
    s.plot.settings.colorCount = 7;
    s.plot.settings.colorInterval = 10;
    s.plot.settings.startContour = 0;
    s.plot.settings.pixelSize = 1;
    const Colour palette[] = {clRed, clLime, clBlue, clMaroon, clGray, clSilver, clWhite};
    for (int k = 0; k < 7; ++k) s.plot.settings.colours[static_cast<std::size_t>(k)] = palette[k];
    PassRun r;
    run(s, r, view_40_70());
    ASSERT_TRUE(r.ok) << prompts.last_text();
    ASSERT_EQ(s.plotted.counted(), static_cast<std::int32_t>(ids.size()));
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int k = place(ids[i]);
        // An id's value is its place plus one, in hundredths: S2 is at place 4 and has the value
        // 500. The array is indexed from 0 here, whereas numbered counts from 1.
        EXPECT_EQ(s.plotted[i].depth, (k + 1) * 100) << ids[i];
        // Letter case is ignored for the class but kept in the stored id, so "s1" and "S1" share a
        // colour and still show as written.
        EXPECT_EQ(s.plotted[i].survid, ids[i]);
        const int a = static_cast<int>(10 + 5 * i), y = static_cast<int>(10 + 5 * i);
        // Each record is a single pixel. Record 2, CRUISE2024A, is at place 1 and therefore green
        // at 20,20.
        expected.push_back("fill " + std::to_string(a) + "," + std::to_string(y) + " " + std::to_string(a + 1) + "," +
                           std::to_string(y + 1) + " " + colour(palette[k]));
    }
    EXPECT_EQ(described(r.canvas), expected);
    std::vector<int> counts(7, 0);
    // Counted from the ids themselves: s1 and s3 occur three times, cruise2024 once, the others
    // twice.
    for (const std::string& id : ids) ++counts[static_cast<std::size_t>(place(id))];
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(s.plot.classCounts[static_cast<std::size_t>(k)], counts[static_cast<std::size_t>(k)]) << k;

    // Each kept record shows its own date and time, also in a pass after the
    // file changed, whose records are kept where the first pass's were.
    auto shown = [&](int hour) {
        // The text must belong to the record now in that slot. A string left from the first pass
        // would still show hour 0 where 07 is expected, as in "1999/01/01 | 07:03:00".
        for (std::size_t i = 0; i < ids.size(); ++i) {
            char t[32];
            std::snprintf(t, sizeof t, "1999/01/01 | %02d:%02d:00", hour, static_cast<int>(i));
            EXPECT_EQ(s.plotted[i].ident_str, t) << hour << " " << i;
        }
    };
    shown(0);
    dir.write("ids.m77t", file(7));
    // The new file has the same ids in the same order, so it needs no second read; after the
    // restart its records go into the slots the first pass used.
    s.plotted.start_pass();
    PassRun again;
    run(s, again, view_40_70());
    ASSERT_TRUE(again.ok) << prompts.last_text();
    shown(7);
}

// A redraw by survey id reads a record ahead while it plots: a damaged record
// still stops the pass only after every record before it is plotted, whether
// it follows an id change or not, and at the first record.
TEST(PlotPass, ByIdADamagedRecordStopsThePassAfterTheRecordsBeforeIt)
{
    // The latitude is passed as text, so a value that is no number can be written into an
    // otherwise good line.
    auto record = [](const std::string& id, int i, const std::string& lat) {
        return m77t({{m77tSURVEY_ID, id},
                     {m77tDATE, "19990101"},
                     {m77tTIME, std::to_string(i)},
                     {m77tLAT, lat},
                     {m77tLON, format_general(-69.9 + 0.05 * i)},
                     {m77tCORR_DEPTH, "10"}});
    };
    const std::vector<std::string> ids = {"A", "B", "B", "A", "C"};
    // Position 0 is the very first record, 2 follows a record with the same id, and 3 and 4 follow
    // a change of id. Together they cover the places where reading ahead could drop or reorder a
    // record.
    for (std::size_t damaged : {0u, 2u, 3u, 4u}) {
        test::TempDir dir;
        std::string good, bad;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const int n = static_cast<int>(i);
            good += record(ids[i], n, format_general(40.9 - 0.05 * n));
            // The damaged latitude has the letter O instead of a zero. The other lines are the
            // same in both files.
            bad += record(ids[i], n, i == damaged ? "4O.5" : format_general(40.9 - 0.05 * n));
        }
        const std::string path = dir.write("ids.m77t", good);
        BathyraState s = state_for(path, dfM77T);
        FakeDialogs d;
        d.type = dtSURVID;
        d.name = "Survey Id";
        test::RecordingPrompts prompts;
        // The intact file is read first, so that the ids have their places. Reading the damaged
        // one would fail before a pass could start.
        ASSERT_TRUE(read_data_file(s, d, {})) << prompts.last_text();
        // The file changes under the program before the redraw.
        dir.write("ids.m77t", bad);
        s.data.fileName = s.inputFileName;
        s.plot.settings.colorCount = 3;
        s.plot.settings.colorInterval = 10;
        s.plot.settings.startContour = 0;
        s.plot.settings.pixelSize = 1;
        PassRun r;
        run(s, r, view_40_70());
        EXPECT_FALSE(r.ok) << damaged;
        EXPECT_EQ(prompts.last_text(),
                  "Plot Soundings Error: '4O.5' is not a valid floating point value\r\nFile: " + path)
            << damaged;
        // The index of the damaged record equals the number of records before it. All of those
        // must be plotted, even though the damage may already have been met while reading ahead.
        ASSERT_EQ(s.plotted.counted(), static_cast<std::int32_t>(damaged)) << damaged;
        EXPECT_EQ(r.canvas.ops.size(), damaged);
        for (std::size_t i = 0; i < damaged; ++i) {
            EXPECT_EQ(s.plotted[i].survid, ids[i]);
            // A, B and C take the places 0, 1 and 2, so their values are 100, 200 and 300.
            EXPECT_EQ(s.plotted[i].depth, (ids[i][0] - 'A' + 1) * 100);
        }
    }
}

}  // namespace marvik::bathyra
