/*
 * Checks the PostScript plot of a survey: frame, scale, projection, labels, coastline and tracks.
 * Small builders make a survey and, for the coast, a binary coastline file; a writer is given the
 * survey and a coastline picker, and its text is compared line by line. The header has to be
 * written first, because it fixes the frame and scale by which the tests then turn longitudes and
 * latitudes into the expected plot positions. The last tests write a whole plot file and let
 * Ghostscript read it, so they judge the drawing and not just its text.
 */
#include "programs/quarion/inventory_fixtures.h"

#include "foundation/binio.h"
#include "foundation/textio.h"
#include "programs/quarion/engine/check_data.h"
#include "programs/quarion/engine/ps_plot.h"
#include "support/recording_prompts.h"
#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace marvik::quarion {
namespace {

// Limits and track points are whole millionths of a degree, so 10.5 becomes 10500000. Rounding
// matters because a product such as 45.3 * 1e6 may land just below the whole number and a bare
// cast would lose one unit. Even 360 degrees, 360000000, fits in 32 bits.
std::int32_t md(double d) { return static_cast<std::int32_t>(std::lround(d * 1e6)); }

// Builds a marine survey whose limits and header record describe the same box. The edges are given
// in degrees from -180 to 180, also for a box across the date line; a caller may pass its own
// header record in line, and an empty one means the default fixture.
TtrkSurvData plot_survey(double top, double bottom, double left, double right, std::string line = {})
{
    TtrkSurvData s;
    s.invSurvid = "ABC123";
    s.survPlatType = dptMARINE;
    s.shInstProj = "LDEO";
    // A right edge not east of the left one means the box crosses the date line, so 170 to -170 is
    // stored as 170 to 190 with the flag set. Equal edges would count as crossing too and give a
    // box 360 degrees wide, which is why the tests of one position pass a right edge a hair
    // larger.
    const bool z = right <= left;
    s.survLimits = Tlimits{lsNONE, md(top), md(bottom), md(left), md(z ? right + 360 : right), z};
    // The fixture gets the right edge as it was passed, without the 360 added above.
    s.h7788tsrecord =
        line.empty()
            ? test::marine_survey("ABC123", top, bottom, left, right,
                                  {{"DATE_DEP", "19990101"}, {"DATE_ARR", "19990301"}, {"CENTER_ID", "01020003"}})
            : line;
    return s;
}

bool has(const std::vector<std::string>& lines, const std::string& l)
{
    return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// Writes the header and returns all the text the writer holds so far, split into lines. The writer
// is the caller's, so its state and its position functions can be asked afterwards with the scale
// this header set.
std::vector<std::string> header_lines(const TtrkSurvData& s, SurveyPlotWriter& w)
{
    w.write_survey_plot_header(s.survPlatType, s);
    return split_lines(w.text());
}

// A picker answers whether there is a coastline file for the limits and, if so, fills in its path
// and divisor. This one finds none, which leaves the plot without a coast and makes the writer
// tell the user so.
const CoastPicker noCoast = [](const Tlimits&, std::string&, int&) { return false; };

TEST(SurveyPlot, TallBoxIsCentredAcrossAndTheLinesEndInCrLf)
{
    marvik::test::RecordingPrompts prompts;
    SurveyPlotWriter w(noCoast);
    // Ten degrees of latitude by five of longitude: the height takes the full 1000 units, the
    // width comes out smaller, and half of what is left over goes on either side, on top of the
    // margin of 60.
    const auto lines = header_lines(plot_survey(20, 10, -35, -30), w);
    const PlotState& ps = w.state();
    EXPECT_EQ(ps.plotProjection, "Mercator Projection");
    EXPECT_EQ(ps.plotOffsetY, 60);
    EXPECT_EQ(ps.plotHeight, 1000);
    EXPECT_LT(ps.plotWidth, 1000);
    EXPECT_NEAR(ps.plotOffsetX, (1000 - ps.plotWidth) / 2 + 60, 1);
    // The line ends are checked on the raw text, since the split lines no longer carry them: 14
    // characters of the first line plus CR and LF make 16.
    EXPECT_EQ(w.text().substr(0, 16), "%!PS-Adobe-3.0\r\n");
    EXPECT_EQ(lines[1], "%%DocumentMedia: Default   612   792 0 () ()");
    EXPECT_TRUE(has(lines, "% PLOTTING LIMITS: 20 10 -35 -30"));
    EXPECT_TRUE(has(lines, "0 5 m (Mercator Projection) show"));
    EXPECT_TRUE(has(lines, "590 0 m (19990101 19990301) show"));
    EXPECT_TRUE(has(lines, "770 0 m (01020003) show"));
    EXPECT_TRUE(has(lines, "860 0 m (ABC123) show"));
    EXPECT_TRUE(has(lines, std::to_string(ps.plotOffsetX) + " 60 translate"));
    EXPECT_TRUE(has(lines, "closepath clip"));
    // The corners map to the frame's corners.
    EXPECT_EQ(w.plot_lat_to_y(10), 0);
    EXPECT_EQ(w.plot_lat_to_y(20), 1000);
    EXPECT_EQ(w.plot_lon_to_x(-35), 0);
    // The right edge lies at the reduced width, not at 1000, because both axes share the frame
    // that was fitted to the taller side.
    EXPECT_EQ(w.plot_lon_to_x(-30), ps.plotWidth);
    EXPECT_TRUE(prompts.said("MARVIK Coastlines Files Not Found"));
}

TEST(SurveyPlot, ProjectionByLatitudeAndDatesFallBackToYears)
{
    marvik::test::RecordingPrompts prompts;
    struct Case {
        double top;
        // The two cases stand on either side of the change of projection: a top of 80 still gives
        // Mercator, 81 does not.
        const char* projection;
    } cases[] = {{81, "Cylindrical Equidis"}, {80, "Mercator Projection"}};
    for (const Case& c : cases) {
        SurveyPlotWriter w(noCoast);
        header_lines(plot_survey(c.top, 70, 0, 10), w);
        EXPECT_EQ(w.state().plotProjection, c.projection) << c.top;
    }
    SurveyPlotWriter w(noCoast);
    // The arrival date holds just a year, so the pair of full dates is not used, although the
    // departure date is complete. Both values then come from the year fields, giving 1998 2000 and
    // not a mixture such as 19990101 2000.
    const auto lines = header_lines(plot_survey(1, 0, 0, 1,
                                                test::marine_survey("ABC123", 1, 0, 0, 1,
                                                                    {{"DATE_DEP", "19990101"},
                                                                     {"DATE_ARR", "1999"},
                                                                     {"START_YR", "1998"},
                                                                     {"END_YR", "2000"}})),
                                    w);
    EXPECT_TRUE(has(lines, "590 0 m (1998 2000) show"));
}

TEST(SurveyPlot, SmallBoxGetsTwoMinuteTicksWithLabels)
{
    marvik::test::RecordingPrompts prompts;
    SurveyPlotWriter w(noCoast);
    // The box spans 0.2 by 0.3 degrees, from 12' to 30' in longitude and 6' to 18' in latitude, so
    // no whole degree falls inside it.
    const auto lines = header_lines(plot_survey(45.3, 45.1, 10.2, 10.5), w);
    EXPECT_TRUE(has(lines, "/Times-Roman findfont 14 scalefont setfont"));
    // The expected positions are asked of the writer, so the test fixes the label's offset from
    // its tick (14 left, 18 below the frame) without repeating the projection's arithmetic.
    const int x = w.plot_lon_to_x(10.4f);  // 24'
    EXPECT_TRUE(has(lines, std::to_string(x - 14) + " -18 m (24') show"));
    const int y = w.plot_lat_to_y(45.2f);  // 12'
    EXPECT_TRUE(has(lines, "-20 " + std::to_string(y - 5) + " m (12') show"));
    // No degree line lies inside: the degree is written once near the first tick.
    const int x0 = w.plot_lon_to_x(10.2f);
    EXPECT_TRUE(has(lines, std::to_string(x0 - 36) + " -20 m (10) show"));
}

TEST(SurveyPlot, DegreeLinesAndLabelsOfALargeBox)
{
    marvik::test::RecordingPrompts prompts;
    SurveyPlotWriter w(noCoast);
    const auto lines = header_lines(plot_survey(10, -10, -20, 20), w);
    // 40 degrees of frame: 10-degree lines, 2-hour ticks, no minute labels.
    const int y = w.plot_lat_to_y(-10);
    // The southern edge is a degree line as well, so it gets its label even though it coincides
    // with the frame. Degrees carry a hemisphere letter in place of a sign.
    EXPECT_TRUE(has(lines, "-40 " + std::to_string(y - 6) + " m (10S) show"));
    const int x = w.plot_lon_to_x(-20);
    EXPECT_TRUE(has(lines, std::to_string(x - 18) + " -22 m (20W) show"));
    EXPECT_TRUE(has(lines, std::to_string(w.plot_lon_to_x(10) - 18) + " -22 m (10E) show"));
    // Size 14 is the font set for the minute labels, as the small box above shows, so its absence
    // proves that no minute labels were begun.
    EXPECT_FALSE(has(lines, "/Times-Roman findfont 14 scalefont setfont"));
}

TEST(SurveyPlot, AirborneParametersAndBoxAcrossTheDateLine)
{
    marvik::test::RecordingPrompts prompts;
    // The stored right limit is 190, yet the limits line must give it back as -170.
    TtrkSurvData s = plot_survey(5, 0, 170, -170,
                                 test::airborne_survey("A1", 5, 0, 170, -170, {{"PLATFORM", "Twin Otter"}}));
    // plot_survey always makes a marine survey, so the platform is changed before header_lines
    // passes it on to the writer.
    s.survPlatType = dptAIRBORNE;
    s.survParams = "DDXAX-----";
    SurveyPlotWriter w(noCoast);
    const auto lines = header_lines(s, w);
    EXPECT_TRUE(has(lines, "% PLOTTING LIMITS: 5 0 170 -170"));
    // The names are derived from survParams; the blank before the closing parenthesis is part of
    // the expected text.
    EXPECT_TRUE(has(lines, "(total field xyz components ) show"));
    EXPECT_TRUE(has(lines, "380 0 m (Twin Otter) show"));
    // Nothing but the platform name is given to the fixture here, so these years are the ones its
    // airborne record brings along.
    EXPECT_TRUE(has(lines, "660 0 m (2001 2002) show"));
}

// A survey of one position is drawn in a small frame around it, which stays
// within the poles.
TEST(SurveyPlot, OnePointFrameStaysWithinThePoles)
{
    marvik::test::RecordingPrompts prompts;
    // The frame reaches 0.05 degrees to each side of the position, so 45 gives 44.95 to 45.05. At
    // -89.999999 the southern edge would be about -90.05 and is held at -90, while the northern
    // one still prints as -89.95; the north pole is the mirror case.
    const struct {
        double lat;
        const char* limits;
    } cases[] = {{-89.999999, "% PLOTTING LIMITS: -89.95 -90 -70.05 -69.95"},
                 {89.999999, "% PLOTTING LIMITS: 90 89.95 -70.05 -69.95"},
                 {45, "% PLOTTING LIMITS: 45.05 44.95 -70.05 -69.95"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat);
        // The tiny difference keeps plot_survey from taking the box as one across the date line;
        // it is lost when md rounds to millionths, so both edges become -70000000.
        TtrkSurvData s = plot_survey(c.lat, c.lat, -70, -69.9999999);
        s.survLimits = Tlimits{lsNONE, md(c.lat), md(c.lat), md(-70), md(-70), false};
        SurveyPlotWriter w(noCoast);
        const auto lines = header_lines(s, w);
        // On a failure the start of the plot is shown, where the limits line can be compared with
        // the expected one.
        EXPECT_TRUE(has(lines, c.limits)) << w.text().substr(0, 400);
    }
}

// The point arrays hold all tracks end to end, and trkcountsray cuts them up: the first track
// takes one point, the second the next two. The counts must add up to numpoints.
TEST(SurveyPlot, TracksOneOfOnePointAndWesternPointsShifted)
{
    marvik::test::RecordingPrompts prompts;
    TtrkSurvData s = plot_survey(5, 0, 170, -170);
    s.numtracks = 2;
    s.trkcountsray = {1, 2};
    s.latmdegray = {md(1), md(2), md(3)};
    // The box runs from 170 to 190, so -175 has to be drawn at 185, while 179 already lies in that
    // range and stays.
    s.lonmdegray = {md(175), md(-175), md(179)};
    s.numpoints = 3;
    SurveyPlotWriter w(noCoast);
    w.write_survey_plot_header(dptMARINE, s);
    // The header has to come first for the scale, but its text is not under test here; this length
    // marks where the tracks begin.
    const std::size_t before = w.text().size();
    w.write_tracks(s);
    w.write_trailer();
    const auto lines = split_lines(w.text().substr(before));
    const auto xy = [&](float lon, float lat) {
        return std::to_string(w.plot_lon_to_x(lon)) + " " + std::to_string(w.plot_lat_to_y(lat));
    };
    // The track of one point still opens and strokes its path, with a move and no line. The second
    // track begins with a move of its own, so nothing joins the two.
    const std::vector<std::string> want{"pen01",
                                        "[] 0 setdash 1.20 setlinewidth",
                                        "newpath",
                                        xy(175, 1) + " m",
                                        "stroke",
                                        "newpath",
                                        xy(185, 2) + " m",
                                        xy(179, 3) + " l",
                                        "stroke",
                                        "showpage",
                                        "%%Trailer",
                                        "%%Pages: 1",
                                        "%%EOF"};
    EXPECT_EQ(lines, want);
}

TEST(SurveyPlot, SurveyOfOnePositionAndNamesWithParenthesesStayDrawable)
{
    marvik::test::RecordingPrompts prompts;
    // The name holds an unbalanced parenthesis and ends in a backslash. Unescaped in a PostScript
    // string, the backslash would swallow the closing parenthesis and the text would run on into
    // the commands after it.
    TtrkSurvData s = plot_survey(12, 12, 30, 30.0000001,
                                 test::marine_survey("ABC123", 12, 12, 30, 30, {{"PLATFORM", "Vema (leg 2\\"}}));
    s.survLimits = Tlimits{lsNONE, md(12), md(12), md(30), md(30), false};
    SurveyPlotWriter w(noCoast);
    const auto lines = header_lines(s, w);
    // The survey's box has no width or height, so a scale fitted to it would divide by zero. The
    // small frame put around the position keeps the sizes positive and the scale finite.
    EXPECT_GT(w.state().plotWidth, 0);
    EXPECT_GT(w.state().plotHeight, 0);
    EXPECT_TRUE(std::isfinite(w.state().plotScale));
    EXPECT_TRUE(has(lines, "375 0 m (Vema \\(leg 2\\\\) show"));
}

// A .b00 file of one segment: directory entry, end entry, points.
std::string one_segment_b00(const std::vector<std::array<std::int32_t, 3>>& pts, Tlimits box)
{
    // Two directory entries of 40 bytes, then 10 bytes a point: seven points make 150 bytes. The
    // zero fill leaves the fields not set below at zero.
    std::string out(80 + pts.size() * 10, '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    binio::put_i32(p, 9);
    binio::put_i32(p + 4, static_cast<std::int32_t>(pts.size()));
    // The four edges of the segment's box are stored as top, left, bottom, right, an order
    // different from that of Tlimits.
    binio::put_i32(p + 20, box.top);
    binio::put_i32(p + 24, box.left);
    binio::put_i32(p + 30, box.bottom);
    binio::put_i32(p + 34, box.right);
    // Offset 48 is byte 8 of the second entry, where -1 marks the end of the directory.
    binio::put_i16(p + 48, -1);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Each point is latitude, longitude and a 16-bit code, so the lists in the tests put
        // latitude first, while the xy helpers take longitude first.
        binio::put_i32(p + 80 + i * 10, pts[i][0]);
        binio::put_i32(p + 84 + i * 10, pts[i][1]);
        binio::put_i16(p + 88 + i * 10, static_cast<std::int16_t>(pts[i][2]));
    }
    return out;
}

TEST(SurveyPlot, CoastlineRunsOutOfAndBackIntoTheBox)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    // In, in, out, out, in (code 1); then a new line inside (code 0) and a
    // point the divisor leaves out (code 3 with divisor 2).
    const std::string file = dir.write("tessel.b00",
                                       one_segment_b00({{md(1), md(1), 0},
                                                        {md(2), md(2), 2},
                                                        {md(2), md(20), 2},
                                                        {md(3), md(21), 2},
                                                        {md(4), md(4), 2},
                                                        {md(5), md(5), 0},
                                                        {md(6), md(6), 3}},
                                                       Tlimits{lsNONE, md(6), md(1), md(1), md(21), false}));
    // The picker hands over the file and a divisor of 2, by which points of code 2 are kept and
    // the one of code 3 is dropped.
    SurveyPlotWriter w([&](const Tlimits&, std::string& f, int& d) {
        f = file;
        d = 2;
        return true;
    });
    TtrkSurvData s = plot_survey(10, 0, 0, 10);
    w.write_survey_plot_header(dptMARINE, s);
    const std::string text = w.text();
    // The coast is the last thing the header writes, so everything from its pen setting on can be
    // compared whole. If that setting were missing, substr would throw and the test would fail.
    const auto lines = split_lines(text.substr(text.find("[] 0 setdash 1.20 setlinewidth")));
    const auto xy = [&](float lon, float lat) {
        return std::to_string(w.plot_lon_to_x(lon)) + " " + std::to_string(w.plot_lat_to_y(lat));
    };
    // The first outside point, (20,2), is still drawn to, so the line reaches the box's edge, and
    // the clip hides the rest. The stretch between the two outside points is dropped, but the last
    // of them, (21,3), opens the next path so that the line back in to (4,4) enters from the right
    // direction. The stroke right after the pen setting closes a path with nothing in it.
    const std::vector<std::string> want{"[] 0 setdash 1.20 setlinewidth",
                                        "stroke",
                                        "newpath",
                                        xy(1, 1) + " m",
                                        xy(2, 2) + " l",
                                        xy(20, 2) + " l",
                                        "stroke",
                                        "newpath",
                                        xy(21, 3) + " m",
                                        xy(4, 4) + " l",
                                        "stroke",
                                        "newpath",
                                        xy(5, 5) + " m",
                                        "stroke"};
    EXPECT_EQ(lines, want);
}

// A segment whose first point continues (a code other than 0) starts a new
// path all the same: it is not joined to the end of the segment before.
TEST(SurveyPlot, ACoastlineSegmentNeverContinuesTheOneBefore)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    // Two segments: (1,1)-(2,2), then (8,8)-(9,9) whose first code is 1.
    std::string bytes(120 + 40, '\0');
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    // Latitude, longitude and code of the four points; points 0 and 1 belong to the first segment,
    // 2 and 3 to the second.
    const std::int32_t pts[4][3] = {{md(1), md(1), 0}, {md(2), md(2), 1}, {md(8), md(8), 1}, {md(9), md(9), 1}};
    // Each pair runs north-east, so its second point gives the top and right of the segment's box
    // and its first the bottom and left: for k = 1 that is 9, 9 and 8, 8.
    for (int k = 0; k < 2; ++k) {
        binio::put_i32(p + 40 * k, 13 + 2 * k);
        binio::put_i32(p + 40 * k + 4, 2);
        binio::put_i32(p + 40 * k + 20, pts[2 * k + 1][0]);
        binio::put_i32(p + 40 * k + 24, pts[2 * k][1]);
        binio::put_i32(p + 40 * k + 30, pts[2 * k][0]);
        binio::put_i32(p + 40 * k + 34, pts[2 * k + 1][1]);
    }
    // The end entry is the third one, at byte 80, and the points follow it at byte 120.
    binio::put_i16(p + 80 + 8, -1);
    for (int i = 0; i < 4; ++i) {
        binio::put_i32(p + 120 + 10 * i, pts[i][0]);
        binio::put_i32(p + 124 + 10 * i, pts[i][1]);
        binio::put_i16(p + 128 + 10 * i, static_cast<std::int16_t>(pts[i][2]));
    }
    const std::string file = dir.write("tessel.b00", bytes);
    SurveyPlotWriter w([&](const Tlimits&, std::string& f, int& d) {
        f = file;
        // A divisor of 1 leaves out no point, so a missing line could not be blamed on thinning.
        d = 1;
        return true;
    });
    w.write_survey_plot_header(dptMARINE, plot_survey(10, 0, 0, 10));
    const std::string text = w.text();
    const auto lines = split_lines(text.substr(text.find("[] 0 setdash 1.20 setlinewidth")));
    const auto xy = [&](float lon, float lat) {
        return std::to_string(w.plot_lon_to_x(lon)) + " " + std::to_string(w.plot_lat_to_y(lat));
    };
    // The second segment starts with a move to (8,8) and, as its code is not 0, also a line to
    // that same point, which has no length. What must not appear is a line from (2,2) to (8,8).
    const std::vector<std::string> want{"[] 0 setdash 1.20 setlinewidth",
                                        "stroke",
                                        "newpath",
                                        xy(1, 1) + " m",
                                        xy(2, 2) + " l",
                                        "stroke",
                                        "newpath",
                                        xy(8, 8) + " m",
                                        xy(8, 8) + " l",
                                        xy(9, 9) + " l",
                                        "stroke"};
    EXPECT_EQ(lines, want);
}

// The plot reads the coastline files by the rules of the map and the
// coastline export: a file whose only entry carries the end marker still
// has that segment, a segment whose box only touches the survey box is left
// out, and a file too short for a directory is refused instead of plotting
// no coastline.
TEST(SurveyPlot, CoastlineFilesAreReadAsTheMapReadsThem)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    const std::vector<std::array<std::int32_t, 3>> pts = {{md(1), md(1), 0}, {md(2), md(2), 1}};
    std::string markedFirst = one_segment_b00(pts, Tlimits{lsNONE, md(2), md(1), md(1), md(2), false});
    // Bytes 8 and 9 of the first entry, both 0xFF, read as the 16-bit value -1, the same end
    // marker the second entry carries.
    markedFirst[8] = '\xFF';
    markedFirst[9] = '\xFF';
    // Lies north of the survey box; its box's south edge is the box's top.
    const std::string touching = one_segment_b00({{md(10), md(1), 0}, {md(10), md(2), 1}, {md(11), md(2), 1}},
                                                 Tlimits{lsNONE, md(11), md(10), md(1), md(2), false});
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t coastLines;  // lines between the coast's pen and its final "stroke"
        std::string error;
    };
    // A segment that is drawn adds four lines: newpath, a move, a line and a stroke. The short
    // file has 20 bytes, half of one directory entry.
    const Case cases[] = {
        {"only entry carries the end marker", markedFirst, 4, ""},
        {"box touching the survey box", touching, 0, ""},
        {"too short for a directory", std::string(20, '\0'), 0,
         "Coastline file is too short: " + dir.file("tessel.b00")},
    };
    // Every case rewrites the same file and uses a new writer, so no text or scale carries over
    // from the case before.
    for (const Case& c : cases) {
        const std::string file = dir.write("tessel.b00", c.bytes);
        SurveyPlotWriter w([&](const Tlimits&, std::string& f, int& d) {
            f = file;
            d = 1;
            return true;
        });
        std::string error;
        try {
            w.write_survey_plot_header(dptMARINE, plot_survey(10, 0, 0, 10));
        } catch (const MyException& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.what;
        // A refused file leaves no finished coast section to count, so only its message is
        // checked.
        if (!c.error.empty()) continue;
        const std::string text = w.text();
        const auto lines = split_lines(text.substr(text.find("[] 0 setdash 1.20 setlinewidth")));
        // The two extra lines are the pen setting and the stroke written even when no segment is
        // drawn.
        EXPECT_EQ(lines.size(), c.coastLines + 2) << c.what;
    }
}

}  // namespace
}  // namespace marvik::quarion

namespace marvik::quarion {

// The track plot as the Check Data run writes it, read by Ghostscript: it
// renders without an error, its drawing lies on the letter page, and the
// text on the page names the survey and its track's box.
TEST(SurveyPlot, TrackPlotFileIsReadByGhostscript)
{
    REQUIRE_TOOL("gs");
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    TtrkSurvData s = plot_survey(12, 10, -35, -30);
    s.numtracks = 1;
    s.trkcountsray = {3};
    s.latmdegray = {md(10.5), md(11), md(11.5)};
    s.lonmdegray = {md(-34), md(-32.5), md(-31)};
    s.numpoints = 3;
    const std::string path = dir.file("abc123_plot.ps");
    write_track_plot(path, s, noCoast);
    const marvik::test::GhostscriptRead gs = marvik::test::ghostscript(path);
    ASSERT_EQ(gs.run.status, 0) << gs.run.err;
    double x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    // Four numbers must be read before the corners mean anything; an empty or incomplete box stops
    // the test here instead of comparing the -1 start values.
    ASSERT_EQ(std::sscanf(gs.boundingBox.c_str(), "%lf %lf %lf %lf", &x0, &y0, &x1, &y1), 4) << gs.run.err;
    EXPECT_GE(x0, 0);
    EXPECT_GE(y0, 0);
    // A letter page measures 612 by 792 points. The width and height checks after it rule out an
    // empty or collapsed drawing, which would also lie on the page.
    EXPECT_LE(x1, 612);
    EXPECT_LE(y1, 792);
    EXPECT_GT(x1 - x0, 100);
    EXPECT_GT(y1 - y0, 100);
    EXPECT_NE(gs.text.find("ABC123"), std::string::npos) << gs.text;
    EXPECT_NE(gs.text.find("Mercator Projection"), std::string::npos) << gs.text;
}

// The tracks are solid lines whether or not a coastline file was found:
// without one, the graticule's dashes were still set when the tracks were
// drawn. Ghostscript runs the plot with `stroke` telling the dash pattern of
// each line it draws; the tracks are the last lines drawn.
TEST(SurveyPlot, TracksAreSolidWithoutACoastline)
{
    REQUIRE_TOOL("gs");
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    TtrkSurvData s = plot_survey(12, 10, -35, -30);
    s.numtracks = 2;
    s.trkcountsray = {2, 2};
    s.latmdegray = {md(10.5), md(11), md(11.2), md(11.5)};
    s.lonmdegray = {md(-34), md(-32.5), md(-32), md(-31)};
    s.numpoints = 4;
    const std::string path = dir.file("abc123_plot.ps");
    write_track_plot(path, s, noCoast);
    // The redefinition comes before the plot on the command line, so the plot's own strokes run
    // it. currentdash leaves the dash array and its offset; pop drops the offset, and the array's
    // length is printed: 0 for a solid line. The closing newpath clears the path, as a real stroke
    // would.
    const marvik::test::CommandResult gs = marvik::test::run_command(
        {"gs", "-q", "-dSAFER", "-dNODISPLAY", "-dNOPAUSE", "-dBATCH", "-c",
         "/stroke { (STROKE ) print currentdash pop length == newpath } bind def", "-f", path});
    ASSERT_EQ(gs.status, 0) << gs.err;
    std::vector<std::string> strokes;
    // Other output of the run is passed over; the prefix is 7 characters long, so what remains is
    // the length of the dash array.
    for (const std::string& l : split_lines(gs.out))
        if (l.rfind("STROKE ", 0) == 0) strokes.push_back(l.substr(7));
    // Guards the indexing below: with fewer than three strokes, size() - 3 would wrap round to a
    // huge index.
    ASSERT_GE(strokes.size(), 3u) << gs.out;
    EXPECT_EQ(strokes[strokes.size() - 3], "2");  // the last graticule line is dashed
    EXPECT_EQ(strokes[strokes.size() - 2], "0");  // the two tracks are not
    EXPECT_EQ(strokes[strokes.size() - 1], "0");
}

}  // namespace marvik::quarion
