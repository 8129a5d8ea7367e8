/*
 * Drives the picking of a profile along plotted records, then checks the points, name and drawn
 * path made from it, and separately the filling of a histogram. The helpers build a BathyraState
 * holding hand-made records, and that state carries the pick from call to call: profile_start
 * opens it, a first accepted record becomes the start, a second the end. A refused pick leaves the
 * mode as it was, so the same state can be clicked again. The path a successful end pick returns
 * is then handed to profile_points and draw_profile_path. Prompts and canvas are recorders, so
 * message texts and pen strokes can be compared exactly.
 */
#include "support/recording_canvas.h"
#include "mapwindow/core/view/canvas.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "programs/bathyra/engine/plot/profiles.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::bathyra {

namespace {

// One record to plot. The sign of numread matters to the picks: positive is a record number in the
// file, zero a reference record, negative an added one.
struct Rec {
    std::int32_t numread;
    std::int32_t lat, lon;  // micro-degrees
    std::int32_t depth;     // hundredths
    std::int16_t code = 711;
    std::string survid = "S1";
};

// A state whose last plot stored `recs` at pixels (index, 2 x index).
BathyraState plotted(TdataFormat f, const std::vector<Rec>& recs)
{
    BathyraState s;
    s.data.format = f;
    s.polygons.set_entry(PolygonEntry::idle);
    s.plotted.set_capacity(static_cast<std::int32_t>(recs.size()) + 5);
    // The capacity has to be set before the arrays are sized, and both before next() hands out the
    // first slot.
    s.size_arrays();
    for (const Rec& r : recs) {
        TplottedRecord& p = *s.plotted.next();
        p.numread = r.numread;
        p.lat = r.lat;
        p.lon = r.lon;
        p.depth = r.depth;
        p.type_ccode = r.code;
        p.survid = r.survid;
        // counted() already includes the slot just taken, so the first record lies at pixel 1,2
        // and the fourth at 4,8. Plotted indexes likewise start at 1.
        p.x = static_cast<std::int16_t>(s.plotted.counted());
        p.y = static_cast<std::int16_t>(2 * s.plotted.counted());
    }
    return s;
}

// A track of `n` records one minute of latitude (one nautical mile) apart.
std::vector<Rec> track(int n, const std::string& survid = "S1")
{
    // Each latitude is worked out from i afresh, so the truncated division does not add up along
    // the track: the offsets run 0, 16666, 33333, 50000. The product needs 64 bits, since 20000 x
    // 1000000 does not fit in 32.
    std::vector<Rec> v;
    for (int i = 0; i < n; ++i)
        v.push_back(
            {i + 1, 10000000 + static_cast<std::int32_t>(i * 1000000LL / 60), 20000000, -1000 * (i + 1), 711, survid});
    return v;
}

// Every cell of a grid of `rows` x `cols`, row by row from the top left,
// 0.1 degree apart; cell values are the cell numbers.
std::vector<Rec> grid_cells(int rows, int cols, int skipCell = 0)
{
    std::vector<Rec> v;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // In a grid of 4 columns the cell at r = 1, c = 1 gets number 6, which is row 2,
            // column 2 counted from 1.
            const int n = r * cols + c + 1;
            // Cell numbers start at 1, so the default skipCell of 0 leaves nothing out. A skipped
            // cell keeps its number unused, but the plotted indexes close up over the gap.
            if (n != skipCell) v.push_back({n, 41000000 - r * 100000, -70000000 + c * 100000, n * 100, 711, ""});
        }
    return v;
}

BathyraState grid_state(const std::vector<Rec>& cells, int cols)
{
    BathyraState s = plotted(dfASCIIGRID, cells);
    s.data.desc.grid.Numcols = cols;
    return s;
}

// Returns void because a gtest ASSERT needs it. A failure here leaves only this helper, and the
// calling test runs on.
void start(BathyraState& s)
{
    std::string status;
    ProfileData none;
    ASSERT_TRUE(profile_start(s, none, status));
}

// Picks start and end (plotted indexes); the outcome of the end.
ProfilePickResult pick(BathyraState& s, std::int32_t a, std::int32_t b)
{
    // Starting afresh each time lets a test call this repeatedly on one state, whether the last
    // pick was refused or made.
    start(s);
    EXPECT_EQ(profile_accept(s, a).pick, ProfilePick::StartTaken);
    return profile_accept(s, b);
}

}  // namespace

TEST(Profiles, StartRefusesATenthAndEndsPolygonEntry)
{
    test::RecordingPrompts rp;
    BathyraState s = plotted(dfA93, track(3));
    ProfileData shown;
    // The index counts from 0, so 8 means nine profiles are already shown and 7, used further
    // down, leaves room for one more.
    shown.profileSeriesIndex = 8;
    std::string status;
    EXPECT_FALSE(profile_start(s, shown, status));
    EXPECT_EQ(rp.last_text(), "Sorry, Only 9 Track Profiles allowed. Close Profile Window for more Profiles.");
    EXPECT_EQ(s.profile.mode(), ProfileMode::none);

    // Polygon entry under way: the draft goes, the mode is switched off.
    polygon_mode_on(s);
    polygon_vertex(s, 0, 0, 10000000, 20000000, false, nullptr);
    shown.profileSeriesIndex = 7;
    ASSERT_TRUE(profile_start(s, shown, status));
    EXPECT_EQ(status, "Click on Start Data Point of Track Profile");
    EXPECT_EQ(s.profile.mode(), ProfileMode::pickStart);
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::idle);
    EXPECT_EQ(s.polygons.open_vertices(), 0u);
    // The single vertex entered above is dropped, not closed into a polygon.
    EXPECT_TRUE(s.polygons.empty());

    // The wording follows the data format: a grid asks for cells where a track asks for data
    // points.
    BathyraState g = grid_state(grid_cells(2, 2), 2);
    ASSERT_TRUE(profile_start(g, shown, status));
    EXPECT_EQ(status, "Click on Start Cell of Grid Row or Column Profile");
    EXPECT_EQ(profile_accept(g, 1).status, "Click on End Cell of Grid Row or Column Profile");
}

TEST(Profiles, StartPickRefusesRecordsWithoutAFileValue)
{
    // The type and code decide first: 9711, 10711 and 19711 are refused although their numread is
    // a good file number. The last case has a good code and fails on its negative numread alone.
    struct Case {
        Rec rec;
        const char* message;  // empty: taken
    } cases[] = {
        {{5, 0, 0, -100, 711}, ""},
        {{5, 0, 0, -100, 0}, ""},  // a hydrographic feature has a value
        {{5, 0, 0, -100, 9711}, "Stop! Cannot use Deleted or Empty Records for Profile."},
        {{5, 0, 0, -100, 10711}, "Stop! Cannot use Deleted or Empty Records for Profile."},
        {{5, 0, 0, -999999, 19711}, "Stop! Cannot use Deleted or Empty Records for Profile."},
        {{-40, 0, 0, -100, 711}, "Stop! Cannot use Added Records for Profile."},
    };
    for (const Case& c : cases) {
        test::RecordingPrompts rp;
        BathyraState s = plotted(dfA93, {c.rec});
        start(s);
        const ProfilePickResult r = profile_accept(s, 1);
        if (*c.message) {
            EXPECT_EQ(r.pick, ProfilePick::Refused) << c.rec.code;
            EXPECT_EQ(rp.last_text(),
                      std::string(c.message) + "\r\nTry Start Point again, or Cancel (Right-Click Map).");
            EXPECT_EQ(r.status, "Click on Start Data Point of Track Profile");
            EXPECT_EQ(s.profile.mode(), ProfileMode::pickStart);
        } else {
            EXPECT_EQ(r.pick, ProfilePick::StartTaken) << c.rec.code;
            EXPECT_EQ(r.status, "Click on End Data Point of Track Profile");
            EXPECT_EQ(s.profile.mode(), ProfileMode::pickEnd);
        }
    }
    // Outside picking, or outside the plotted array, nothing happens.
    BathyraState s = plotted(dfA93, track(2));
    // No profile_start has run on this state, so even a valid index is ignored.
    EXPECT_EQ(profile_accept(s, 1).pick, ProfilePick::NotPicking);
    start(s);
    // Index 3 is one past the two plotted records. The mode stays at pickStart, so the next click
    // can still be the start.
    EXPECT_EQ(profile_accept(s, 3).pick, ProfilePick::NotPicking);
    EXPECT_EQ(s.profile.mode(), ProfileMode::pickStart);
}

TEST(Profiles, EndPickChecksInOrder)
{
    const std::string retry = "\r\nTry End Point again, or Cancel (Right-Click Map).";
    // Indexes 1 to 4 are good records of S1. Each record added after them breaks one rule only, so
    // the message shows which check refused it.
    std::vector<Rec> recs = track(4);
    recs.push_back({5, 0, 0, -100, 10711});
    recs.push_back({-3, 0, 0, -100, 711});
    recs.push_back({9, 0, 0, -100, 711, "S2"});
    // The survey id stays at the default S1, so this record differs from the start only in being a
    // reference.
    recs.push_back({0, 0, 0, -100, 711});  // reference
    struct Case {
        std::int32_t end;
        std::string message;
    } cases[] = {
        {5, "Stop! Cannot use Deleted or Empty Records for Profile." + retry},
        {6, "Stop! Cannot use Added Records for Profile." + retry},
        {2, "The Start and End Points of the Profile are the Same!" + retry},
        {7, "The Start and End Points of Track Profile are different Surveys.\r\nStart Pt Survey: S1\r\n"
            "  End Pt Survey: S2" +
                retry},
        {8, "Stop! One pt is a reference point; the other pt is not reference!\r\nCannot Make a Profile." + retry},
    };
    for (const Case& c : cases) {
        test::RecordingPrompts rp;
        BathyraState s = plotted(dfA93, recs);
        const ProfilePickResult r = pick(s, 2, c.end);
        EXPECT_EQ(r.pick, ProfilePick::Refused) << c.end;
        EXPECT_EQ(rp.last_text(), c.message);
        EXPECT_EQ(r.status, "Click on End Data Point of Track Profile");
        EXPECT_EQ(s.profile.mode(), ProfileMode::pickEnd);  // another end may be picked
        // The start at index 2 survived the refusal: a good end alone completes the profile,
        // without a new profile_start.
        EXPECT_EQ(profile_accept(s, 4).pick, ProfilePick::Made);
    }
}

TEST(Profiles, AtMostTwentyThousandPoints)
{
    test::RecordingPrompts rp;
    BathyraState s = plotted(dfA93, track(20001));
    // Both ends count, so indexes 1 to 20001 make 20,001 points, one too many, while 1 to 20000
    // make exactly 20,000.
    ProfilePickResult r = pick(s, 1, 20001);  // 20,000 apart
    EXPECT_EQ(r.pick, ProfilePick::Refused);
    EXPECT_EQ(rp.last_text(), "Stop! This Profile would exceed the Maximum of 10,000 Points\r\nTry End Point again, or "
                              "Cancel (Right-Click Map).");
    r = profile_accept(s, 20000);  // 19,999 apart
    ASSERT_EQ(r.pick, ProfilePick::Made);
    EXPECT_EQ(r.path.size(), 20000u);
    EXPECT_EQ(s.profile.mode(), ProfileMode::made);
    // The status gives the number of records plotted, not the 20,000 on the path.
    EXPECT_EQ(r.status, "20001 pts. plotted.  Click Mouse on Data Point to display value!");
}

TEST(Profiles, TrackPointsNameAndPath)
{
    test::RecordingPrompts rp;
    BathyraState s = plotted(dfA93, track(5));
    ProfilePickResult r = pick(s, 4, 2);  // backwards
    ASSERT_EQ(r.pick, ProfilePick::Made);
    // The path keeps the direction of the picks, and so do the name, the distances and the values
    // below.
    EXPECT_EQ(r.path, (std::vector<std::int32_t>{4, 3, 2}));
    ProfileData d;
    d.profileSeriesIndex = 0;  // one profile shown
    profile_points(s, r.path, false, d);
    EXPECT_EQ(d.profilePointCount, 3);
    EXPECT_EQ(d.profileName, "S1 4-2");
    EXPECT_EQ(d.profileStartRec, 4);
    EXPECT_EQ(d.profileEndRec, 2);
    ASSERT_EQ(d.profileX.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Distances add up from the start pick. The tolerance takes in the whole micro-degrees of
        // the track: records 4 and 3 are 16667 apart, or 1.00002 minutes.
        EXPECT_NEAR(d.profileX[static_cast<std::size_t>(i)], i, 1e-3);  // a nautical mile apart
        // Hundredths become whole units: record 4 holds -4000 and gives -40, then come -30 and
        // -20.
        EXPECT_FLOAT_EQ(d.profileY[static_cast<std::size_t>(i)], -40.0f + 10.0f * i);
    }

    // The path in the colour of the second series (green), three pixels wide.
    RecordingCanvas c;
    draw_profile_path(s, r.path, d, c);
    ASSERT_EQ(c.ops.size(), 2u);
    EXPECT_EQ(c.ops[0].describe(), "line 4,8 3,6");
    EXPECT_EQ(c.ops[1].describe(), "line 3,6 2,4");
    EXPECT_EQ(c.ops[0].pen.colour, rgb_colour(0, 128, 0));
    EXPECT_EQ(c.ops[0].pen.width, 3);
    EXPECT_EQ(c.ops[0].pen.mode, PenMode::Copy);

    // Reference records: the survey id alone, with "ref ".
    std::vector<Rec> ref = track(3, "R7");
    // With both ends references the mixed-reference check passes, and as no record number is left,
    // the name carries no range.
    for (Rec& x : ref) x.numread = 0;
    BathyraState t = plotted(dfA93, ref);
    r = pick(t, 1, 3);
    ASSERT_EQ(r.pick, ProfilePick::Made);
    profile_points(t, r.path, false, d);
    EXPECT_EQ(d.profileName, "ref R7");
}

TEST(Profiles, GridRowsAndColumns)
{
    struct Case {
        // Along a row the path steps by 1, along a column by the 4 columns, in either direction:
        // 11, 7, 3 goes up column 3.
        std::int32_t start, end;  // plotted indexes of a 3 x 4 grid
        const char* name;
        std::vector<std::int32_t> path;
    } cases[] = {
        {5, 8, "Row 2", {5, 6, 7, 8}},
        {11, 3, "Col 3", {11, 7, 3}},
        {2, 10, "Col 2", {2, 6, 10}},
    };
    for (const Case& c : cases) {
        test::RecordingPrompts rp;
        BathyraState s = grid_state(grid_cells(3, 4), 4);
        ProfilePickResult r = pick(s, c.start, c.end);
        ASSERT_EQ(r.pick, ProfilePick::Made) << rp.last_text();
        EXPECT_EQ(r.path, c.path);
        ProfileData d;
        profile_points(s, r.path, false, d);
        EXPECT_EQ(d.profileName, c.name);
        // Holds because grid_cells stores cell n as n x 100 hundredths, so each value is its cell
        // number.
        EXPECT_EQ(d.profileY.back(), static_cast<float>(c.path.back()));
    }

    test::RecordingPrompts rp;
    BathyraState s = grid_state(grid_cells(3, 4), 4);
    EXPECT_EQ(pick(s, 2, 12).pick, ProfilePick::Refused);
    EXPECT_EQ(
        rp.last_text(),
        "For Grids the Track Profile must be exactly along a row or a column.\r\n"
        "Start Pt Row,Col: 1 , 2\r\n  End Pt Row,Col: 3 , 4\r\nTry End Point again, or Cancel (Right-Click Map).");
}

TEST(Profiles, GridColumnWalkThatMissesTheEndIsRefused)
{
    // Cell 6 was not plotted (an empty cell): from cell 3 a row's stride
    // lands on cells of the next column and never on the end.
    test::RecordingPrompts rp;
    // From index 6 on, each index is one below its cell number. Steps of 4 from index 3 reach
    // index 7, which is cell 8, then 11, which is cell 12, and pass over the end at 10.
    BathyraState s = grid_state(grid_cells(3, 4, 6), 4);
    // Cells 3 and 11 are plotted at indexes 3 and 10.
    ASSERT_EQ(s.plotted.numbered(10).numread, 11);
    ProfilePickResult r = pick(s, 3, 10);
    EXPECT_EQ(r.pick, ProfilePick::Refused);
    EXPECT_TRUE(r.path.empty());
    EXPECT_EQ(
        rp.last_text(),
        "For Grids the Track Profile must be exactly along a row or a column.\r\n"
        "Start Pt Row,Col: 1 , 3\r\n  End Pt Row,Col: 3 , 3\r\nTry End Point again, or Cancel (Right-Click Map).");
    EXPECT_EQ(s.profile.mode(), ProfileMode::pickEnd);

    // A view holding only part of each row: a row's stride from cell 1
    // lands on cell 9, skipping cell 5; from cell 2 it passes the end.
    std::vector<Rec> part;
    // Cells 1, 2, 5, 6, 9 and 10 remain, at indexes 1 to 6.
    for (const Rec& c : grid_cells(3, 4))
        if ((c.numread - 1) % 4 < 2) part.push_back(c);  // columns 1 and 2 only
    BathyraState t = grid_state(part, 4);
    // Index 1 plus 4 hits the end index exactly, so reaching the end is not enough: the cells on
    // the way must be one row apart.
    EXPECT_EQ(pick(t, 1, 5).pick, ProfilePick::Refused);  // cells 1 and 9
    EXPECT_EQ(pick(t, 2, 4).pick, ProfilePick::Refused);  // cells 2 and 6
    // Along a row the cells in view still make a profile.
    EXPECT_EQ(pick(t, 3, 4).pick, ProfilePick::Made);
}

TEST(Profiles, ReferenceGridNamesTheRowByPosition)
{
    test::RecordingPrompts rp;
    std::vector<Rec> cells = grid_cells(3, 4);
    // Without cell numbers, row and column must come from position. Index 5 lies at 40.9 degrees,
    // one cell of 0.1 below the top at 41.0, hence row 2.
    for (Rec& c : cells) c.numread = 0;
    BathyraState s = plotted(dfA93, cells);
    s.ref.format = dfASCIIGRID;
    TheaderGRID& h = s.ref.desc.grid;
    h.Numcols = 4;
    h.Numrows = 3;
    h.CellsizeLat = h.CellsizeLon = 0.1;
    h.Cell_Reg = 1;
    h.TopLatDD = 41.0;
    h.LeftLonDD = -70.0;
    ProfilePickResult r = pick(s, 5, 7);
    ASSERT_EQ(r.pick, ProfilePick::Made);
    ProfileData d;
    profile_points(s, r.path, false, d);
    EXPECT_EQ(d.profileName, "ref Row 2");
    r = pick(s, 12, 4);
    ASSERT_EQ(r.pick, ProfilePick::Made);
    EXPECT_EQ(r.path, (std::vector<std::int32_t>{12, 8, 4}));
    profile_points(s, r.path, false, d);
    EXPECT_EQ(d.profileName, "ref Col 4");

    // The refusal for a reference grid leaves out the row and column lines that a data grid's
    // message has.
    EXPECT_EQ(pick(s, 1, 6).pick, ProfilePick::Refused);
    EXPECT_EQ(rp.last_text(), "For Grids the Track Profile must be exactly along a row or a column.\r\n"
                              "Try End Point again, or Cancel (Right-Click Map).");
}

TEST(Profiles, HistogramOfThePlottedClasses)
{
    BathyraState s;
    s.plot.paramCaption = "Uncorrected Depth";
    s.units.text = "meters";
    // A reference into the state, so what is set through it is what fill_histogram reads.
    PlotSettings& p = s.plot.settings;
    p.colorCount = 200;     // more classes than the histogram window once held
    p.colorInterval = 25;   // 2.5 m
    p.startContour = -500;  // -50 m
    for (int i = 0; i < 200; ++i) {
        p.colours[static_cast<std::size_t>(i)] = rgb_colour(i, 0, 0);
        s.plot.classCounts[static_cast<std::size_t>(i)] = i * 3;
    }
    HistogramData d;
    fill_histogram(s, d);
    EXPECT_EQ(d.histoClassCount, 200);
    EXPECT_EQ(d.usable_classes(), 200);
    // A centre lies half an interval above the lower edge of its class: -50 + 1.25 = -48.75. The
    // last, class 199, is at 448.75.
    EXPECT_FLOAT_EQ(d.histoCenters[0], -48.75f);
    EXPECT_FLOAT_EQ(d.histoCenters[199], -48.75f + 199 * 2.5f);
    EXPECT_EQ(d.histoCounts[7], 21);
    EXPECT_EQ(d.histoColors[9], rgb_colour(9, 0, 0));
    EXPECT_EQ(d.histoParamName, "Uncorrected Depth");
    EXPECT_EQ(d.histoUnitsText, "meters");

    // The same HistogramData is filled again, so the 200 classes of the first call must not
    // linger.
    p.colorCount = 0;
    fill_histogram(s, d);
    EXPECT_EQ(d.usable_classes(), 0);
}

}  // namespace marvik::bathyra
