/*
 * Exports binary b00 coastlines built in memory and compares the written text line by line. The
 * fixture turns segments into a file in a temporary folder and stores the view and the divisor in
 * the map and layer state, then save runs save_coast and lines reads the result back. The tests
 * cover cutting at the view, choosing points by their codes, longitudes across the date line, long
 * segments, and failures that must leave an earlier output alone. Input files can be replaced
 * after construction, since the export reads them during save.
 */
#include "programs/litora/engine/save_coast.h"

#include "coast_fixtures.h"
#include "foundation/numtext.h"
#include "foundation/textio.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::litora {
namespace {

using test::b00_bytes;
using test::b00_segment;
using test::mdeg;
using test::RecordingPrompts;
using test::TempDir;
using test::view_box;

using Pts = std::vector<std::array<std::int32_t, 3>>;

// Points in whole degrees with their codes.
Pts deg(std::initializer_list<std::array<double, 3>> pts)
{
    Pts out;
    for (const auto& p : pts) out.push_back({mdeg(p[0]), mdeg(p[1]), static_cast<std::int32_t>(p[2])});
    return out;
}

// Takes latitude first, as the point lists do, but puts longitude first in the expected line.
std::string a00(double lat, double lon, int pen)
{
    return coast_lon_text(mdeg(lon)) + " " + coast_lat_text(mdeg(lat)) + " " + format_int(pen, 5);
}

// The prompts recorder lives as long as the fixture, so messages from several saves on one object
// would add up; the tests build a new fixture where they expect silence.
struct B00Export {
    TempDir dir;
    MapState map;
    CoastLayers layers;
    ExportState ex;
    RecordingPrompts prompts;

    B00Export(const std::vector<test::B00FixtureSegment>& segments, const Tlimits& view, int divisor = 1)
    {
        layers.coastFile = dir.write("coast.b00", b00_bytes(segments));
        layers.coastResolution = static_cast<std::int16_t>(divisor);
        map.coastType = 1;
        map.mapLimits = view;
    }
    SaveOutcome save(TdataFormat format, const std::string& name = "out.txt")
    {
        ex.exportFormat = format;
        // The GMT test expects a marker line and tab-separated columns, and both strings come from
        // the export state. Other formats run with the values ExportState starts with.
        if (format == dfCST_GMTASC) {
            ex.exportDelimiter = "\t";
            ex.exportSeparator = ">";
        }
        return save_coast(map, layers, ex, dir.file(name), format);
    }
    std::vector<std::string> lines(const std::string& name = "out.txt") { return split_lines(dir.read(name)); }
};

TEST(B00Export, SegmentsAreCutAtTheViewWithTheirPenCodes)
{
    B00Export t(
        {
            // Wholly inside: every point with its own code.
            b00_segment(deg({{1, 1, 0}, {2, 2, 5}, {3, 3, 13}})),
            // Leaves for two points: drawn to the first outside, then
            // restarted at the last outside.
            b00_segment(deg({{1, 5, 0}, {2, 5, 1}, {2, 12, 1}, {3, 12, 1}, {4, 5, 1}})),
            // Leaves for one point: the segment goes on.
            b00_segment(deg({{5, 1, 0}, {5, 2, 1}, {5, -1, 1}, {5, 3, 1}})),
            // Outside the view: skipped by its box.
            b00_segment(deg({{20, 20, 0}, {21, 21, 1}})),
            // Starts inside and leaves at once: the start comes first.
            b00_segment(deg({{8, 8, 0}, {8, 12, 1}})),
            // Starts outside: the start is the outside point.
            b00_segment(deg({{9, -2, 0}, {9, 2, 1}})),
        },
        view_box(10, 0, 0, 10));
    const SaveOutcome r = t.save(dfA00);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.files, std::vector<std::string>{t.dir.file("out.txt")});
    // In the second segment 12 is the first longitude outside, so the line ends there with pen
    // 30030; the next point, also at 12, is the last outside and restarts with pen 0. The third
    // segment has one outside point, -1, which gets 30030 too, but 5,3 follows with its own code 1
    // and no restart. The segment at 20,20 leaves no line.
    const std::vector<std::string> want = {
        a00(1, 1, 0),  a00(2, 2, 5),      a00(3, 3, 13), a00(1, 5, 0), a00(2, 5, 1),      a00(2, 12, 30030),
        a00(3, 12, 0), a00(4, 5, 1),      a00(5, 1, 0),  a00(5, 2, 1), a00(5, -1, 30030), a00(5, 3, 1),
        a00(8, 8, 0),  a00(8, 12, 30030), a00(9, -2, 0), a00(9, 2, 1),
    };
    EXPECT_EQ(t.lines(), want);
    // The cut segment counts twice and the skipped one not at all: 1 + 2 + 1 + 1 + 1 = 6 segments,
    // with 3 + 5 + 4 + 2 + 2 = 16 points.
    EXPECT_EQ(r.segments, 6);
    EXPECT_EQ(r.points, 16);
    EXPECT_TRUE(t.prompts.messages.empty());
}

TEST(B00Export, TheDivisorPicksThePointsExceptForVct00WhichTakesThemAll)
{
    // The codes decide which points a divisor keeps. With 5, codes 0, 5 and 65 are multiples and
    // stay, while 13 leaves a remainder of 3 and its point at 3,3 is dropped.
    const auto segments = {b00_segment(deg({{1, 1, 0}, {2, 2, 5}, {3, 3, 13}, {4, 4, 65}}))};
    {
        B00Export t(segments, view_box(10, 0, 0, 10), 5);
        ASSERT_TRUE(t.save(dfCST_GMTASC).ok);
        EXPECT_EQ(t.lines(), (std::vector<std::string>{">", coast_lon_text(mdeg(1)) + "\t" + coast_lat_text(mdeg(1)),
                                                       coast_lon_text(mdeg(2)) + "\t" + coast_lat_text(mdeg(2)),
                                                       coast_lon_text(mdeg(4)) + "\t" + coast_lat_text(mdeg(4))}));
        EXPECT_TRUE(t.prompts.messages.empty());
    }
    {
        B00Export t(segments, view_box(10, 0, 0, 10), 5);
        // The same divisor of 5 must now give four lines, including the point with code 13, and
        // the user is told why the chosen resolution was not applied.
        ASSERT_TRUE(t.save(dfA00).ok);
        EXPECT_EQ(t.lines().size(), 4u);
        EXPECT_TRUE(t.prompts.said("VCT00 Format causes all resolutions (all points) to be output"));
    }
    {
        B00Export t(segments, view_box(10, 0, 0, 10), 1);
        ASSERT_TRUE(t.save(dfA00).ok);
        EXPECT_TRUE(t.prompts.messages.empty()) << "full resolution needs no note";
    }
}

TEST(B00Export, AViewAcrossTheDateLineTakesBothSidesAndWritesMinus180To180)
{
    // In the view's 170..190 frame -175 and -176 stand for 185 and 184, so the first segment lies
    // in view as much as the one at 175.
    B00Export t({b00_segment(deg({{0, -175, 0}, {1, -176, 1}})), b00_segment(deg({{0, 175, 0}, {1, 176, 1}}))},
                view_box(10, -10, 170, 190, true));
    ASSERT_TRUE(t.save(dfA00).ok);
    EXPECT_EQ(t.lines(), (std::vector<std::string>{a00(0, -175, 0), a00(1, -176, 1), a00(0, 175, 0), a00(1, 176, 1)}));
}

TEST(B00Export, ASegmentLongerThanOneReadBlockIsWrittenWhole)
{
    Pts pts;
    // Points advance by one micro-degree, from 1 to 1.030004 degrees, so the whole segment stays
    // inside the view. A missing or repeated line can then come only from reading or writing, not
    // from cutting.
    for (int i = 0; i < 30005; ++i) pts.push_back({mdeg(1) + i, mdeg(1) + i, i == 0 ? 0 : 1});
    B00Export t({b00_segment(pts)}, view_box(10, 0, 0, 10));
    const SaveOutcome r = t.save(dfA00);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.points, 30005);
    EXPECT_EQ(t.lines().size(), 30005u);
}

TEST(B00Export, ADamagedFileFailsTheSaveAndLeavesTheOldOutput)
{
    B00Export t({b00_segment(deg({{1, 1, 0}, {2, 2, 1}}))}, view_box(10, 0, 0, 10));
    // The constructor has already written an intact coast.b00; the shortened copy has to overwrite
    // it before save. The header and first point remain readable, so the damage lies at the very
    // end.
    std::string bytes = b00_bytes({b00_segment(deg({{1, 1, 0}, {2, 2, 1}}))});
    bytes.resize(bytes.size() - 5);  // the last point is cut short
    t.dir.write("coast.b00", bytes);
    t.dir.write("out.txt", "earlier export\r\n");
    const SaveOutcome r = t.save(dfA00);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.files.empty());
    EXPECT_EQ(t.dir.read("out.txt"), "earlier export\r\n");
    ASSERT_FALSE(t.prompts.messages.empty());
    EXPECT_EQ(t.prompts.last_text().rfind("save_marvik_coast  Read input coast file header\nCoastline file is damaged",
                                          0),
              0u)
        << t.prompts.last_text();
    // The two entries are the input coast.b00 and the earlier out.txt, so a partial output under
    // another name would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.dir.path()), {}), 2) << "no temporary file left";
}

TEST(B00Export, AMissingInputIsReportedAtOpeningAndWritesNothing)
{
    B00Export t({b00_segment(deg({{1, 1, 0}, {2, 2, 1}}))}, view_box(10, 0, 0, 10));
    t.layers.coastFile = t.dir.file("gone.b00");
    EXPECT_FALSE(t.save(dfA00).ok);
    // Matching at position 0 checks the start of the message and leaves the text after the line
    // break free.
    EXPECT_EQ(t.prompts.last_text().rfind("save_marvik_coast  Open input coast file\n", 0), 0u)
        << t.prompts.last_text();
    EXPECT_FALSE(std::filesystem::exists(t.dir.file("out.txt")));
}

}  // namespace
}  // namespace marvik::litora
