// The opening read of the TAB-separated track formats and of files of a
// user-described layout, and the line and block rules every text format
// shares.
#include "formats/mgd77t/m77t_tables.h"
#include "programs/bathyra/engine/read/data_read.h"
#include "read_fixtures.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace marvik::bathyra {

namespace {

// A fix of survey `id` at minute `minute` of 1 January 1999, `north`
// hundredths of a minute (of latitude) north of 45 N on 70 W.
std::string fix77(const std::string& id, double minute, int north, const std::string& depth,
                  const std::string& ttime = "")
{
    return m77t({{m77tSURVEY_ID, id},
                 {m77tDATE, "19990101"},
                 {m77tTIME, format_general(minute)},
                 {m77tLAT, format_general(45.0 + north / 6000.0)},
                 {m77tLON, "-70"},
                 {m77tBAT_TTIME, ttime},
                 {m77tCORR_DEPTH, depth}});
}

// Every record of a file as the opening read takes it in, depths plotted:
// "number lat lon value".
std::vector<std::string> decoded(const std::string& path, TdataFormat f)
{
    BathyraState s = state_for(path, f);
    FakeDialogs d;
    ReadOptions options;
    std::vector<std::string> out;
    options.onRecord = [&](const DecodedRecord& r) {
        out.push_back(std::to_string(r.numread) + " " + std::to_string(r.lat) + " " + std::to_string(r.lon) + " " +
                      std::to_string(r.value));
    };
    EXPECT_TRUE(read_data_file(s, d, options)) << path;
    return out;
}

}  // namespace

TEST(TrackRead, Mgd77tTitleLinesAreNoRecordsAndDepthsAreChecked)
{
    test::TempDir dir;
    const std::string title = "  survey_id \t" + m77t_title_line().substr(10) + "\r\n";
    const std::string text = title + fix77("A", 0, 0, "1234.56", "1.2345") + fix77("A", 3, 100, "12000") +
                             m77t_title_line() + "\r\n" + fix77("A", 6, 200, "");
    BathyraState s = state_for(dir.write("t.m77t", text), dfM77T);
    s.qcInForce.qcEnabled = s.qcInForce.qcDepth = true;
    FakeDialogs d;
    test::RecordingPrompts prompts;
    ASSERT_TRUE(read_data_file(s, d, {})) << prompts.last_text();
    EXPECT_EQ(d.requests.at(0).note, "Choose MGD77 Geophysical Parameter to Plot");
    EXPECT_EQ(s.data.valueScale, -10);
    EXPECT_EQ(s.qualCodes.m77t, 13);
    // The too deep record is the second record: the title lines count for nothing.
    ASSERT_EQ(s.editLog.count(), 1);
    EXPECT_EQ(s.editLog[0].numread, 2);
    EXPECT_EQ(s.editLog[0].ident, -static_cast<int>(dtTOPO));
    EXPECT_EQ(s.editLog[0].depth, -9999990);
    EXPECT_EQ(s.editLog[0].survid, "A");
    EXPECT_TRUE(prompts.said("1 Bad Depths/Elevations Deleted"));
    // Only the first record counts in the range: 1234.56 m in tenths, rounded outwards.
    EXPECT_EQ(s.data.extent.minTenths, -12346);
    EXPECT_EQ(s.data.extent.maxTenths, -12345);
    EXPECT_EQ(s.data.extent.bounds.top, 45000000 + 200 * 1000000 / 6000 + 10000 * 0);
}

TEST(TrackRead, TrackFilesThatCannotBeRead)
{
    test::TempDir dir;
    FakeDialogs d;
    test::RecordingPrompts prompts;
    struct Case {
        const char* name;
        std::string text;
        TdataFormat f;
        const char* message;
    } cases[] = {
        {"notab.m77t", "A 19990101 0 45 -70\r\n", dfM77T, "1\r\nFormat of MGD77T or MAG88T data file is Incorrect."},
        {"title.m77t", m77t_title_line() + "\r\n", dfM77T, "0\r\nInput File appears to be Empty!"},
        {"title.m88t", m88t_title_line() + "\r\n", dfM88T, "0\r\nInput File appears to be Empty!"},
        {"lat.m77t", fix77("A", 0, 0, "10") + m77t({{m77tLAT, "4S.5"}, {m77tLON, "-70"}}), dfM77T,
         "2\r\n'4S.5' is not a valid floating point value"},
        {"depth.m77t", fix77("A", 0, 0, "1O0"), dfM77T, "1\r\n'1O0' is not a valid floating point value"},
        {"nolon.m88t", m88t({{m88tLAT, "45"}}), dfM88T, "1\r\n'' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        BathyraState s = state_for(dir.write(c.name, c.text), c.f);
        prompts.messages.clear();
        EXPECT_FALSE(read_data_file(s, d, {})) << c.name;
        EXPECT_TRUE(prompts.said(std::string("ERROR in Input Data File Read.  ") + c.message))
            << c.name << ": " << prompts.last_text();
    }
}

TEST(TrackRead, Mag88tTotalFieldsOfBothSensors)
{
    test::TempDir dir;
    auto fix = [](const char* obs, const char* cor) {
        return m88t({{m88tSURVEY_ID, "AERO"},
                     {m88tLAT, "60.5"},
                     {m88tLON, "190"},
                     {m88tMAG_TOTOBS, obs},
                     {m88tMAG_TOTCOR, cor}});
    };
    BathyraState s = state_for(dir.write("m.m88t", fix("50000.25", "50010") + fix("10000", "80000") + fix("", "50000")),
                               dfM88T);
    s.qcInForce.qcEnabled = s.qcInForce.qcMagTot = true;
    FakeDialogs d;
    d.type = dtTOTMAG;
    d.name = "Mag Total Field";
    test::RecordingPrompts prompts;
    ASSERT_TRUE(read_data_file(s, d, {})) << prompts.last_text();
    EXPECT_TRUE(d.requests.at(0).mag88t);
    EXPECT_EQ(s.data.units, duGAMMAS);  // the MAG88T chooser's units
    EXPECT_EQ(s.qualCodes.m88t, 25);
    ASSERT_EQ(s.editLog.count(), 2);
    for (const TplottedRecord& e : s.editLog) {
        EXPECT_EQ(e.numread, 2);
        EXPECT_EQ(e.ident, -10);
        EXPECT_EQ(e.depth, 9999990);
    }
    EXPECT_TRUE(prompts.said("1 Bad Magnetics Total Fields Observed Deleted"));
    EXPECT_TRUE(prompts.said("1 Bad Magnetics Total Fields Corrected Deleted"));
    // The flagged and the empty record stay out of the range: 50000.25 nT.
    EXPECT_EQ(s.data.extent.minTenths, 500002);
    EXPECT_EQ(s.data.extent.maxTenths, 500003);
    EXPECT_EQ(s.data.extent.bounds.left, -170000000 - 10000);  // 190 E wrapped, then padded
}

TEST(TrackRead, SurveyIdentifiersMakeTheRange)
{
    test::TempDir dir;
    BathyraState s = state_for(dir.write("ids.m77t", fix77("B", 0, 0, "10") + fix77("A", 1, 1, "10") +
                                                         fix77("C", 2, 2, "10") + fix77("a", 3, 3, "10")),
                               dfM77T);
    FakeDialogs d;
    d.type = dtSURVID;
    d.name = "Survey Id";
    ASSERT_TRUE(read_data_file(s, d, {}));
    EXPECT_EQ(s.data.units, duIDS);
    EXPECT_EQ(std::vector<std::string>(s.idList.begin(), s.idList.end()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(s.data.extent.minTenths, 10);
    EXPECT_EQ(s.data.extent.maxTenths, 30);
}

// Many identifiers, met out of order and again in other letter cases, the
// last records bringing new ones: the list holds each identifier once, in the
// spelling met first, sorted without regard to case. The model keeps the
// first spelling under the lower-case text.
TEST(TrackRead, ManySurveyIdentifiersKeepTheirFirstSpelling)
{
    struct Case {
        const char* name;
        int ids;
    };
    for (const Case c : {Case{"few", 3}, Case{"more than the first table holds", 40}, Case{"many", 700}}) {
        std::vector<std::string> order;
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < c.ids; ++k) {
                const int id = (k * 7 + round * 5) % c.ids;
                std::string text = "Sv" + std::to_string(id) + (id % 3 ? "x" : "");
                if (round == 1) text[0] = 's';
                if (round == 2) text[1] = 'V';
                order.push_back(text);
            }
        // Long identifiers alike in their first eight characters, and one
        // that is those eight alone, sort by the rest of their text.
        for (const char* last : {"zz1", "ZZ2", "Zz1", "aa", "SurveyLong2", "surveylong10", "SURVEYLONG2", "SurveyLo",
                                 "surveylongA", "SurveyLong"})
            order.push_back(last);
        std::map<std::string, std::string> model;
        std::string text;
        for (std::size_t i = 0; i < order.size(); ++i) {
            std::string lower = order[i];
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            model.emplace(lower, order[i]);
            text += fix77(order[i], static_cast<double>(i), static_cast<int>(i % 50), "10");
        }
        std::vector<std::string> expected;
        for (const auto& [lower, first] : model) expected.push_back(first);

        test::TempDir dir;
        BathyraState s = state_for(dir.write("ids.m77t", text), dfM77T);
        FakeDialogs d;
        d.type = dtSURVID;
        d.name = "Survey Id";
        ASSERT_TRUE(read_data_file(s, d, {})) << c.name;
        EXPECT_EQ(std::vector<std::string>(s.idList.begin(), s.idList.end()), expected) << c.name;
        EXPECT_EQ(s.data.extent.maxTenths, 10 * static_cast<std::int32_t>(expected.size())) << c.name;
    }
}

TEST(TrackRead, Mgd77tTimeOrderAndUnreadableDates)
{
    test::TempDir dir;
    std::string text =
        fix77("A", 0, 0, "10") + fix77("A", 3, 50, "10") + fix77("A", 3, 50, "10") +
        m77t({{m77tDATE, "1999O101"}, {m77tTIME, "0010"}, {m77tLAT, "45.5"}, {m77tLON, "-70"}, {m77tCORR_DEPTH, "10"}});
    BathyraState s = state_for(dir.write("t.m77t", text), dfM77T);
    s.qcInForce.qcEnabled = s.qcInForce.qcSpeed = true;
    FakeDialogs d;
    test::RecordingPrompts prompts;
    ASSERT_TRUE(read_data_file(s, d, {})) << prompts.last_text();
    EXPECT_EQ(s.editLog.count(), 0);
    ASSERT_EQ(s.markers.count(), 1);
    EXPECT_EQ(s.markers[0].numread, 3);
    // Markers are no failures: the report finds nothing bad.
    EXPECT_TRUE(prompts.said("Quality Control Found No Bad Navigation and No Bad Field Values!"));
    // The record whose date cannot be read is left unchecked and may be
    // repaired by a save.
    EXPECT_TRUE(s.edit.menu().saveChanges);
}

TEST(TrackRead, DescribedLayoutsDelimitedAndFixed)
{
    test::TempDir dir;
    FakeDialogs d;
    test::RecordingPrompts prompts;

    // Delimited: two lines above the data, comment lines among it, and a
    // field kind this program does not know between the position and the depth.
    BathyraState s = state_for(dir.write("survey7.txt", "Cruise 7\r\nlat lon temp depth\r\n# start\r\n"
                                                        "45.5 -70.25 18.5 120.5\r\n"
                                                        "# gap\r\n45.6  -70.35 19 NA\r\n45.7 -70.45 20 130\r\n"),
                               dfOTHER);
    s.layout = layout::parse_layout_options(
        std::vector<std::string>{"inputFormat=1", "numToSkip=2", "charToSkip=#", "noValueStr=NA", "numFormatFields=4",
                                 "LAT=", "LON=", "SEA_TEMPERATURE=", "CORR_DEPTH_M_POS="});
    ASSERT_TRUE(read_data_file(s, d, {})) << prompts.last_text();
    EXPECT_EQ(d.requests.at(0).note, "Choose MGD77-type Geophysical Parameter to Plot");
    EXPECT_EQ(s.units.noValue, -999999);
    // The depth comes from the fourth field; the record without one is out of the range.
    EXPECT_EQ(s.data.extent.minTenths, -1300);
    EXPECT_EQ(s.data.extent.maxTenths, -1205);
    EXPECT_EQ(s.data.extent.bounds.top, 45700000);

    // Fixed columns, with the no-value text.
    BathyraState f = state_for(dir.write("fixed.dat", " 45.50 -70.25  120.5\r\n 45.60 -70.35   -99\r\n"), dfOTHER);
    f.layout = layout::parse_layout_options(std::vector<std::string>{"inputFormat=2", "noValueStr=-99",
                                                                     "numFormatFields=3", "LAT=1-6", "LON=7-13",
                                                                     "CORR_DEPTH_M_POS=14-20"});
    ASSERT_TRUE(read_data_file(f, d, {})) << prompts.last_text();
    EXPECT_EQ(f.data.extent.minTenths, -1205);
    EXPECT_EQ(f.data.extent.bounds.bottom, 45500000);
    EXPECT_EQ(f.data.extent.bounds.top, 45600000);
    EXPECT_FALSE(f.edit.menu().saveChanges);  // a described file is never rewritten

    // No layout loaded (the options dialog cancelled at the first open).
    BathyraState none = state_for(dir.file("fixed.dat"), dfOTHER);
    EXPECT_FALSE(read_data_file(none, d, {}));
    EXPECT_TRUE(prompts.said("Stop! No field layout is loaded."));
    // A bad column range is named.
    BathyraState bad = state_for(dir.file("fixed.dat"), dfOTHER);
    bad.layout = layout::parse_layout_options(std::vector<std::string>{"inputFormat=2", "numFormatFields=1", "LAT=6"});
    EXPECT_FALSE(read_data_file(bad, d, {}));
    EXPECT_TRUE(prompts.said("Missing dash in Field Column Numbers (start-end)"));
}

TEST(TrackRead, OnlyTheEndOfTheFileEndsTheReading)
{
    test::TempDir dir;
    FakeDialogs d;
    test::RecordingPrompts prompts;
    // A comment line after every record: no block of lines holds 5000
    // records, yet all 6000 are read, the deepest last.
    std::string text;
    for (int i = 1; i <= 6000; ++i)
        text += format_general(40 + i / 10000.0) + " -70 " + std::to_string(i) + "\r\n#\r\n";
    BathyraState s = state_for(dir.write("c.txt", text), dfOTHER);
    s.layout = layout::parse_layout_options(std::vector<std::string>{"inputFormat=1", "charToSkip=#",
                                                                     "numFormatFields=3", "LAT", "LON",
                                                                     "CORR_DEPTH_M_POS"});
    ASSERT_TRUE(read_data_file(s, d, {})) << prompts.last_text();
    EXPECT_EQ(s.data.extent.minTenths, -60000);
    EXPECT_EQ(s.data.extent.bounds.top, 40600000);

    // A title line and then 5000 records fill the first block; the 5001st record is still read.
    std::string t = m77t_title_line() + "\r\n";
    for (int i = 1; i <= 5001; ++i) t += m77t({{m77tLAT, "45"}, {m77tLON, "-70"}, {m77tCORR_DEPTH, std::to_string(i)}});
    BathyraState m = state_for(dir.write("b.m77t", t), dfM77T);
    ASSERT_TRUE(read_data_file(m, d, {})) << prompts.last_text();
    EXPECT_EQ(m.data.extent.minTenths, -50010);
}

TEST(TrackRead, LineEndsNeverChangeTheRecords)
{
    test::TempDir dir;
    test::RecordingPrompts prompts;
    struct Case {
        const char* name;
        TdataFormat f;
        std::vector<std::string> lines;
    } cases[] = {
        {"h.a93",
         dfA93,
         {"S1        1234567 -12345678001234"
          "0711",
          "S1        1234568 -12345679001235"
          "0711"}},
        {"m.a77",
         dfA77,
         {a77(1, 0, 0, 4500000, -7000000, "012340").substr(0, 120),
          a77(1, 0, 3000, 4501666, -7000000, "012350").substr(0, 120)}},
        {"t.m77t",
         dfM77T,
         {m77t_title_line(), "A\t\t19990101\t0\t45\t-70\t\t\t\t123.4", "A\t\t19990101\t1\t45.1\t-70\t\t\t\t10"}},
        {"x.xyz", dfXYA, {"-70.5,42.25,-123.4", "-70.4,42.3,-100"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> byEnding[3];
        const char* endings[] = {"\r\n", "\n", "\r"};
        for (int e = 0; e < 3; ++e) {
            std::string text;
            for (const auto& l : c.lines) text += l + endings[e];
            byEnding[e] = decoded(dir.write(c.name, text), c.f);
        }
        EXPECT_EQ(byEnding[0].size(), 2u) << c.name;
        EXPECT_EQ(byEnding[1], byEnding[0]) << c.name;
        EXPECT_EQ(byEnding[2], byEnding[0]) << c.name;
    }
}

TEST(TrackRead, Hyd93NoDepthIsNoValueEverywhere)
{
    test::TempDir dir;
    // The only record deeper than the rest has no depth at all.
    const std::string text = a93("S", 1000, 1000, 50, 711) + a93("S", 2000, 2000, hyd93::noDepth, 711) +
                             a93("S", 3000, 3000, 80, 711);
    BathyraState s = state_for(dir.write("n.a93", text), dfA93);
    s.qcInForce.qcEnabled = s.qcInForce.qcDepth = true;
    s.qcInForce.qcDepthMin = -10;  // 999999 tenths would be far too deep
    s.qcInForce.qcDepthMax = 0;
    FakeDialogs d;
    test::RecordingPrompts prompts;
    ASSERT_TRUE(read_data_file(s, d, {}));
    EXPECT_EQ(s.editLog.count(), 0);
    EXPECT_EQ(s.data.extent.minTenths, -80);
    EXPECT_EQ(s.data.extent.maxTenths, -50);
    EXPECT_EQ(decoded(dir.file("n.a93"), dfA93).at(1), "2 2000 2000 -999999");
    hyd93::Record r{"S", 1, 2, hyd93::noDepth, 711};
    std::string line, err;
    ASSERT_TRUE(hyd93::encode_ascii(r, line, err));
    EXPECT_EQ(line.substr(27, 6), "999999");
}

// A time read by its character positions (HHMMSS) comes from the value, not
// from the blanks a delimited line holds around it: " 123015" after a
// comma is 12:30:15, as the column converters read it, not 1:23:15.
TEST(TrackRead, DescribedDelimitedFieldsAreTrimmedBeforeTheirCharactersAreRead)
{
    test::TempDir dir;
    const layout::LayoutOptions lay = layout::parse_layout_options(
        std::vector<std::string>{"inputFormat=1", "numFormatFields=5", "DATE_YYYYMMDD", "TIME_HHMMSS", "LAT", "LON",
                                 "CORR_DEPTH_M_POS"});
    DecodeSetup setup{dfOTHER, dir.write("t.txt", "20010203, 123015 ,45.5,-70.25,120\r\n"), dtTOPO, 100, -999999};
    setup.layout = &lay;
    RecordDecoder dec(setup);
    DecodedRecord r;
    ASSERT_TRUE(dec.next(r));
    EXPECT_TRUE(r.timePresent);
    EXPECT_EQ(r.hour, 12);
    EXPECT_EQ(r.minute, 30);
    EXPECT_NEAR(r.seconds, 15.0f, 0.01f);
    EXPECT_EQ(r.year, 2001);
    EXPECT_EQ(r.day, 3);
}

}  // namespace marvik::bathyra
