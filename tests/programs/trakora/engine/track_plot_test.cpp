/*
 * Checks how a track reaches the map: which records lie in the view, which colour class each value
 * takes and which strokes land on the canvas, then the profiles, histograms and texts made from
 * the same state. The fixtures build that state by hand, on a view where 0.01 degree is one pixel,
 * so the expected pixels can be worked out on paper. The drawing test first flags its deleted
 * record, then calls scan_view, and only then plot_data_points, which counts the classes and
 * stores the pixels of the records.
 */
#include "support/recording_canvas.h"
#include "programs/trakora/engine/track_plot.h"

#include "programs/trakora/engine/track_edit.h"
#include "programs/trakora/engine/track_views.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marvik::test {

namespace {

using namespace trakora;

// 40..41 N, 70..69 W at 100 pixels per degree, no margin: (40 + b/100,
// -70 + a/100) degrees lands on pixel (a, 100 - b).
MapState view_40_70()
{
    // Limits run top, bottom, left, right in millionths of a degree. One degree is 1000000 of
    // them, times 1e-4 gives 100 pixels.
    MapState m;
    m.mapLimits = Tlimits{lsZOOMED, 41000000, 40000000, -70000000, -69000000, false};
    m.mapScale = 1e-4;
    return m;
}

// The value goes into the corrected depth in hundredths of a metre, so -4000 is 40 m down. One
// step of a or b is 10000 millionths of a degree, one pixel; values below 0 or above 100 place the
// record outside view_40_70.
TplotData7788 at(int a, int b, std::int32_t value, const std::string& survey = "S")
{
    TplotData7788 r;
    r.survid = survey;
    r.lat = 40000000 + b * 10000;
    r.lon = -70000000 + a * 10000;
    r.corr_depth() = value;
    r.mag_tot1 = noDataInteger;
    return r;
}

void state_with(TrakoraState& st, const std::vector<TplotData7788>& recs)
{
    st.primary.format = dfM77T;
    st.primary.baseName = "cruise";
    for (const TplotData7788& r : recs) {
        st.primary.recs.push_back(r);
        // Set after the push, so record numbers start at 1 while indexes start at 0. The tests
        // below expect indexes in some places and record numbers in others.
        st.primary.recs.back().numread = record_count(st.primary.recs);
    }
    st.primary.paramCode = dtTOPO;
    st.plotParamLabel = "Topography";
    // Five classes of 10 m from -50 m.
    st.plot.colorCount = 5;
    // Interval and start are in tenths of a metre, ten times coarser than the record values. A
    // depth of -4000 (-40 m) lies 10 m above the start of -50 m and so falls in class 1.
    st.plot.colorInterval = 100;
    st.plot.startContour = -500;
    st.plot.pixelSize = 3;
    for (int k = 0; k < 5; ++k) st.plot.colorTable.push_back(rgb_colour(k * 10, 0, 0));
}

}  // namespace

TEST(TrackPlot, TheScanFindsTheRecordsInViewAndTheirRange)
{
    TrakoraState st;
    state_with(st, {at(-10, 50, -1000), at(10, 10, -4000), at(20, 20, noDataInteger), at(30, 30, -2500),
                    at(150, 50, -100)});
    std::string warning;
    ASSERT_TRUE(scan_view(st, view_40_70().mapLimits, mtUSERAREASELECT, warning));
    // Index 0 lies 10 pixels left of the view and index 4 lies 50 pixels past its right edge.
    // Index 2 is in view but empty, so it does not touch the range.
    EXPECT_EQ(st.primary.firstInView, 1);
    EXPECT_EQ(st.primary.lastInView, 3);
    EXPECT_EQ(st.plotRangeMin, -4000);
    EXPECT_EQ(st.plotRangeMax, -2500);

    // Zooming in scans only the records of the last view.
    Tlimits corner{lsZOOMED, 40200000, 40000000, -70000000, -69850000, false};
    ASSERT_TRUE(scan_view(st, corner, mtUSERZOOMIN, warning));
    // The corner ends at 40.2 N and 69.85 W. Index 1 at 40.1 N, 69.9 W is inside; index 3 at 40.3
    // N is not.
    EXPECT_EQ(st.primary.firstInView, 1);
    EXPECT_EQ(st.primary.lastInView, 1);
    EXPECT_EQ(st.plotRangeMin, -4000);
    EXPECT_EQ(st.plotRangeMax, -4000);

    // Nothing in view: the warning, naming reference data when it is shown.
    Tlimits empty{lsZOOMED, 40900000, 40800000, -69300000, -69200000, false};
    EXPECT_FALSE(scan_view(st, empty, mtUSERMAKEMAP, warning));
    EXPECT_EQ(warning, "cruise: Sorry, NoTopography data in Map Bounds!");
    st.referenceShown = true;
    EXPECT_FALSE(scan_view(st, empty, mtUSERMAKEMAP, warning));
    EXPECT_EQ(warning, "cruise: Sorry, No Non-Reference Topography data in Map Bounds!");

    // Survey ids: one place per identifier in view.
    st.primary.paramCode = dtSURVID;
    // record() is read into a copy here, so the changed id has to be put back with set().
    TplotData7788 third = st.primary.recs.record(2);
    third.survid = "B";
    st.primary.recs.set(2, third);
    ASSERT_TRUE(scan_view(st, view_40_70().mapLimits, mtUSERMAKEMAP, warning));
    // The ids come out sorted, B before S, although an S record comes first. The plotted value is
    // the place in this list times 100: B gives 100, S gives 200. The B record has no depth and
    // still counts, since the id is what is plotted.
    EXPECT_EQ(st.inViewIdList.items(), (std::vector<std::string>{"B", "S"}));
    EXPECT_EQ(st.plotRangeMin, 100);
    EXPECT_EQ(st.plotRangeMax, 200);
    EXPECT_EQ(plotted_value(st, st.primary.recs.record(3), dtSURVID, st.inViewIdList), 200);
    // An id that is not in the list has no place to give, so this throws instead of returning no
    // data.
    EXPECT_THROW(plotted_value(st, at(0, 0, 0, "Z"), dtSURVID, st.inViewIdList), MyException);
}

TEST(TrackPlot, RecordsAreDrawnByClassDeletedAndNoDataMarked)
{
    TrakoraState st;
    state_with(st, {at(10, 10, -4000), at(20, 20, noDataInteger), at(30, 30, -100000), at(40, 40, 5000),
                    at(50, 50, -2000), at(150, 50, -100)});
    // Must come before the plot: a deleted record is left out of the class counts but still counts
    // as a plotted point.
    st.primary.recs[4].edit_code = -1;
    const MapState map = view_40_70();
    std::string warning;
    ASSERT_TRUE(scan_view(st, map.mapLimits, mtUSERMAKEMAP, warning));
    RecordingCanvas canvas;
    plot_data_points(st, map, canvas);
    // Class 1 (-40 m), class 0 (below the first bound), class 4 (above the last).
    EXPECT_EQ(st.classCounts, (std::vector<std::int32_t>{1, 1, 0, 0, 1}));
    EXPECT_EQ(st.primary.pointsPlotted, 4);  // the no-data record is not drawn
    const auto fills = canvas.of_kind(CanvasOp::FillRect);
    ASSERT_EQ(fills.size(), 3u);
    // A 3 pixel square around pixel (10, 90): it starts one pixel left and above, and its right
    // and bottom edges, 12 and 92, are exclusive.
    EXPECT_EQ(fills[0].describe(), "fill 9,89 12,92");
    EXPECT_EQ(fills[0].brush.colour, rgb_colour(10, 0, 0));
    // The deleted record: a black X of two strokes, whatever its value.
    const auto lines = canvas.of_kind(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen.colour, clBlack);
    EXPECT_EQ(lines[0].pen.width, 2);
    // Every record in view keeps its pixel; the one outside gets none a click reaches.
    EXPECT_EQ(st.primary.recs[1].x, 20);
    EXPECT_EQ(st.primary.recs[1].y, 80);
    EXPECT_EQ(st.primary.recs[5].x, offMapPixel);

    // With "Plot No-Data Values" the empty record shows as a thin X.
    st.plot.plotNoDataValues = true;
    RecordingCanvas again;
    plot_data_points(st, map, again);
    // Two strokes for the deleted record and two for the empty one.
    EXPECT_EQ(again.of_kind(CanvasOp::Line).size(), 4u);
    EXPECT_EQ(st.primary.pointsPlotted, 9);  // counted on from the last picture
}

TEST(TrackPlot, PolygonsAndMarkersFollowTheView)
{
    TrakoraState st;
    state_with(st, {at(10, 10, -4000)});
    st.polygons.start({40100000, -69900000});
    st.polygons.add_vertex({40200000, -69900000});
    // The vertex given here becomes the third corner, and the outline is then joined back to the
    // first.
    close_polygon(st, {40200000, -69800000}, false);
    apply_polygons(st, true);
    RecordingCanvas canvas;
    draw_polygons(st, view_40_70(), canvas);
    const auto lines = canvas.of_kind(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].pen.colour, clRed);
    // The closing edge, from 40.2 N, 69.8 W at pixel (20, 80) back to the first corner at (10,
    // 90).
    EXPECT_EQ(lines[2].describe(), "line 20,80 10,90");

    st.markers.add(TptMarker{"S", 1, 40100000, -69900000, 0});
    st.markers.add(TptMarker{"S", 2, 42000000, -69900000, 0});
    std::vector<std::pair<int, int>> drawn;
    // The marker at 42 N is above the view, so the callback is not called for it.
    draw_markers(st, view_40_70(), [&](int x, int y) { drawn.emplace_back(x, y); });
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{10, 90}}));
}

TEST(TrackViews, ProfilesPassOverEmptyValuesAndHistogramsFollowTheClasses)
{
    // Three records 0.1 degree apart along the equator... near 40 N; the middle one empty.
    TrakoraState st;
    state_with(st, {at(0, 0, -1000), at(10, 0, noDataInteger), at(20, 0, -3000)});
    std::vector<std::int32_t> path;
    // The 0 and 2 are record indexes, and the path returns indexes too. The start, end and name of
    // the profile use record numbers, hence 1 and 3.
    const ProfileData p = track_profile(st, false, dtTOPO, 0, 2, false, &path);
    ASSERT_EQ(p.profilePointCount, 2);
    EXPECT_EQ(path, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(p.profileStartRec, 1);
    EXPECT_EQ(p.profileEndRec, 3);
    EXPECT_FLOAT_EQ(p.profileY[0], -10.0f);
    EXPECT_FLOAT_EQ(p.profileY[1], -30.0f);
    // Distance along the track in nautical miles: 0.2 degree of longitude is 12 minutes, times cos
    // 40, about 9.19.
    EXPECT_NEAR(p.profileX[1], 0.2 * 60 * std::cos(40 * 0.0174533), 1e-3);
    EXPECT_EQ(p.profileName, "S 1-3");
    // Backwards, and of reference data.
    st.reference.recs = st.primary.recs;
    // The first index may be the larger one; the points then run from record 3 to record 1.
    const ProfileData back = track_profile(st, true, dtTOPO, 2, 0, false);
    EXPECT_EQ(back.profileName, "Ref:S 3-1");
    EXPECT_FLOAT_EQ(back.profileY[1], -10.0f);

    st.classCounts = {4, 0, 1, 2, 3};
    const HistogramData h = track_histogram(st);
    ASSERT_EQ(h.histoClassCount, 5);
    // Class 0 covers -50 to -40 m, so its centre is -45; class 4 covers -10 to 0 m, centre -5.
    EXPECT_FLOAT_EQ(h.histoCenters[0], -45.0f);
    EXPECT_FLOAT_EQ(h.histoCenters[4], -5.0f);
    EXPECT_EQ(h.histoCounts[4], 3);
    EXPECT_EQ(h.histoColors[2], rgb_colour(20, 0, 0));
    EXPECT_EQ(h.histoParamName, "Topography");

    st.plotRangeMin = -1050000;
    st.plotRangeMax = 1250;
    st.primary.paramUnits = duMETERS;
    // A view across 180 degrees holds its right edge as 190 with the last flag set; the text folds
    // it back to -170.
    const Tlimits view{lsZOOMED, 41000000, 40000000, 170000000, 190000000, true};
    EXPECT_EQ(plotted_data_info(st, view),
              "Plotted Data Info:\r\nMaximum Value: 12.5 meters\r\nMinimum Value: -10500 meters\r\n\r\n"
              "Top Latitude: 41.000000\r\nBottom Latitude: 40.000000\r\nLeft Longitude: 170.000000\r\n"
              "Right Longitude: -170.000000");
}

}  // namespace marvik::test
