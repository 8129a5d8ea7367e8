#include "programs/quarion/inventory_fixtures.h"

#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/record_conversions.h"
#include "foundation/strings.h"
#include "foundation/textio.h"
#include "programs/quarion/engine/check_data.h"
#include "programs/quarion/engine/download.h"
#include "programs/quarion/engine/listing.h"
#include "programs/quarion/engine/network_fetcher.h"
#include "support/cancelling_progress.h"
#include "support/m77t_cases.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace marvik::quarion {
namespace {

namespace fs = std::filesystem;

// Records the addresses asked for and brings nothing.
struct RecordingFetcher : UrlFetcher {
    std::vector<std::pair<std::string, std::string>> calls;
    bool download_url_file(const std::string& url, const std::string& filename, const BodyCheck&,
                           std::string& why) override
    {
        calls.emplace_back(url, filename);
        why = "not fetched";
        return false;
    }
};

std::string m77t_record(const std::string& lat, const std::string& lon, const std::string& magTot)
{
    Tm77tRay f;
    f[m77tSURVEY_ID] = "M1";
    f[m77tDATE] = "19990101";
    f[m77tTIME] = "1230.5";
    f[m77tLAT] = lat;
    f[m77tLON] = lon;
    f[m77tMAG_TOT] = magTot;
    return join_delimited(f, TAB, true, false);
}

std::string m88t_record(const std::string& lat, const std::string& lon, const std::string& obs, const std::string& cor)
{
    Tm88tRay f;
    f[m88tSURVEY_ID] = "A1";
    f[m88tLAT] = lat;
    f[m88tLON] = lon;
    f[m88tMAG_TOTOBS] = obs;
    f[m88tMAG_TOTCOR] = cor;
    return join_delimited(f, TAB, true, false);
}

// A record as the download writes it: every column, the empty ones too, and
// no TAB after the last (the source files above leave their last empty
// columns out).
std::string all_columns(const std::string& line, int columns)
{
    const auto tabs = std::count(line.begin(), line.end(), '\t');
    return line + std::string(static_cast<std::size_t>(columns - 1 - tabs), '\t');
}

struct Fixture {
    marvik::test::TempDir dir;
    QuarionState st;
    TtrkSurvData marine, airborne;
    std::string marineData, airborneData;
    // The marine survey's header and quick plot in the master data.
    const std::string header = "M1\tMGD77T\tNGDC\r\n", newPlot = "%PDF-1.4 new\r\n%%EOF\r\n";
    Fixture()
    {
        st.userRole = "zqm";
        st.marinePublicRoot = dir.path().string() + "/master/trackline/";
        st.airbornePublicRoot = dir.path().string() + "/master/aeromag/";
        marine.invSurvid = "M1", marine.survPlatType = dptMARINE, marine.publishme = 'Y', marine.platprojDir = "vema/";
        airborne.invSurvid = "A1", airborne.survPlatType = dptAIRBORNE, airborne.publishme = 'Y';
        airborne.platprojDir = "proj_a/";
        st.marineSurveys = {marine};
        st.airborneSurveys = {airborne};
        st.numMarineSelected = st.numAirborneSelected = 1;
        marineData = "SURVEY_ID\tOWN TITLE\r\n" + m77t_record("10.5", "20.5", "45000.1") + "\r\n" +
                     m77t_record("30.5", "20.5", "45000.2") + "\r\n";
        airborneData = "SURVEY_ID\tOWN TITLE\r\n" + m88t_record("10.5", "20.5", "51000.5", "") + "\r\n" +
                       m88t_record("10.6", "20.6", "51000.5", "50990.1") + "\r\n" +
                       m88t_record("10.7", "20.7", "", "") + "\r\n";
        put(survey_paths(st, marine).data, marineData);
        put(survey_paths(st, marine).header, header);
        put(survey_paths(st, marine).quickPlot, newPlot);
        put(survey_paths(st, airborne).data, airborneData);
        set_search_folders(st, dir.path().string() + "/search/key1");
        fs::create_directories(st.mgd77tFolder);
        fs::create_directories(st.mag88tFolder);
        st.crit.critPlatform = dptMARINEAIRBORNE;
    }
    void put(const std::string& path, const std::string& bytes) const
    {
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(write_file_replacing(path, bytes));
    }
    std::string read(const std::string& path) const
    {
        std::string s;
        read_file(path, s);
        return s;
    }
};

TEST(Download, OwnFormatWholeSurveysAreCopiedWithHeaderKeptAndPlotReplaced)
{
    marvik::test::RecordingPrompts prompts;
    Fixture f;
    f.put(f.st.mgd77tFolder + "m1.h77t", "OLD HEADER");
    f.put(f.st.mgd77tFolder + "m1_plot.pdf", "PDF old");
    f.st.dlSaveMode = 3;
    f.st.dlFormat = dfM7788T;
    RecordingFetcher fetcher;
    ASSERT_TRUE(download_selected(f.st, fetcher));
    EXPECT_EQ(f.read(f.st.mgd77tFolder + "m1.m77t"), f.marineData);
    EXPECT_EQ(f.read(f.st.mgd77tFolder + "m1.h77t"), "OLD HEADER");
    EXPECT_EQ(f.read(f.st.mgd77tFolder + "m1_plot.pdf"), f.newPlot);
    EXPECT_EQ(f.read(f.st.mag88tFolder + "a1.m88t"), f.airborneData);
    const auto& D = f.st.diagnostics;
    EXPECT_NE(std::find(D.begin(), D.end(), "NO HEADER FILE:" + survey_paths(f.st, f.airborne).header), D.end());
    EXPECT_NE(std::find(D.begin(), D.end(), "NO FIND PLOT:" + survey_paths(f.st, f.airborne).quickPlot), D.end());
    // Marine: plot and data came, the earlier header copy stays; airborne:
    // the data came, its header and plot are missing.
    EXPECT_EQ(f.st.statusHint, "Data files Downloaded: 3 of 5 files, 2 failed: a1.h88t, a1_plot.pdf (see Diagnostics). "
                               "Search and Download Saved:" +
                                   f.st.searchFolder);
    EXPECT_TRUE(fetcher.calls.empty());
}

TEST(Download, RecordsInTheAreaGetTheStandardTitleLine)
{
    marvik::test::RecordingPrompts prompts;
    Fixture f;
    f.st.dlSaveMode = 4;
    f.st.dlFormat = dfM7788T;
    f.st.crit.searchArea = Tlimits{lsZOOMED, 20000000, 0, 0, 30000000, false};
    RecordingFetcher fetcher;
    ASSERT_TRUE(download_selected(f.st, fetcher));
    const auto lines = split_lines(f.read(f.st.mgd77tFolder + "m1.m77t"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], m77t_title_line());
    EXPECT_EQ(lines[1], all_columns(m77t_record("10.5", "20.5", "45000.1"), 26));
}

TEST(Download, ConvertedFormatsAndSingleFiles)
{
    marvik::test::RecordingPrompts prompts;
    Fixture f;
    f.st.dlSaveMode = 1;
    f.st.dlFormat = dfM88T;
    RecordingFetcher fetcher;
    ASSERT_TRUE(download_selected(f.st, fetcher));
    const auto marine = split_lines(f.read(f.st.mag88tFolder + "MARINE_key1.m88t"));
    ASSERT_EQ(marine.size(), 3u);
    EXPECT_EQ(marine[0], m88t_title_line());
    Tm77tRay in;
    split_delimited(m77t_record("10.5", "20.5", "45000.1"), in, TAB, true);
    Tm88tRay want;
    m77t_rec_to_m88t_rec(in, want, true);
    EXPECT_EQ(marine[1], all_columns(join_delimited(want, TAB, true, true), 25));
    const auto air = split_lines(f.read(f.st.mag88tFolder + "AEROMAG_key1.m88t"));
    EXPECT_EQ(air.size(), 4u);
    EXPECT_EQ(air[1], all_columns(m88t_record("10.5", "20.5", "51000.5", ""), 25));
}

// Airborne times converted to MGD77T keep five decimals of minutes; a time
// within the last half of their step before a whole minute rounds up to it,
// carried into the hour and past midnight into the next day: never to
// minute 60, which no reader takes (2360 is no time of day). The model:
// HHMMSS.sss turned into minutes of the day by hand and rounded.
TEST(Download, AirborneTimesConvertedToMgd77tNeverReachMinute60)
{
    marvik::test::RecordingPrompts prompts;
    Fixture f;
    struct Case {
        const char* m88t;
        const char* m77t;
        const char* date;
    } cases[] = {{"083030.5", "0830.50833", "20141231"},   {"235959.9999", "0000", "20150101"},
                 {"125959.9999", "1300", "20141231"},      {"235959.9998", "0000", "20150101"},
                 {"235959.999", "2359.99998", "20141231"}, {"000000", "0000", "20141231"}};
    std::string data = m88t_title_line() + "\r\n";
    for (const Case& c : cases) {
        Tm88tRay r;
        r[m88tSURVEY_ID] = "A1", r[m88tDATE] = "20141231", r[m88tTIME] = c.m88t, r[m88tLAT] = "10.5";
        r[m88tLON] = "20.5", r[m88tMAG_TOTOBS] = "51000.5";
        data += join_m88t_line(r) + "\r\n";
    }
    f.put(survey_paths(f.st, f.airborne).data, data);
    f.st.crit.critPlatform = dptAIRBORNE;
    f.st.dlSaveMode = 3;
    f.st.dlFormat = dfM77T;
    RecordingFetcher fetcher;
    ASSERT_TRUE(download_selected(f.st, fetcher)) << prompts.last_text();
    const auto lines = split_lines(f.read(f.st.mgd77tFolder + "a1.m77t"));
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string time = get_nth_tab_field(lines[i + 1], m77tTIME + 1, true);
        EXPECT_EQ(time, cases[i].m77t) << cases[i].m88t;
        EXPECT_EQ(get_nth_tab_field(lines[i + 1], m77tDATE + 1, true), cases[i].date) << cases[i].m88t;
        const double t = std::stod(time), v = std::stod(cases[i].m88t);
        const double hours = std::trunc(v / 10000.0), minutes = (v - hours * 10000.0) / 100.0;
        const double ofDay = hours * 60.0 + std::trunc(minutes) + (minutes - std::trunc(minutes)) * 100.0 / 60.0;
        const double model = std::fmod(std::nearbyint(ofDay * 1e5) / 1e5, 1440.0);
        EXPECT_LT(t - std::trunc(t / 100.0) * 100.0, 60.0) << cases[i].m88t;
        EXPECT_NEAR(std::trunc(t / 100.0) * 60.0 + (t - std::trunc(t / 100.0) * 100.0), model, 1e-6) << cases[i].m88t;
    }
}

TEST(Download, XyzTakesTheChosenFieldAndSkipsEmptyValues)
{
    marvik::test::RecordingPrompts prompts;
    Fixture f;
    f.st.dlSaveMode = 3;
    f.st.dlFormat = dfXYA;
    f.st.dlParams = {dtTOTMAG};
    RecordingFetcher fetcher;
    ASSERT_TRUE(download_selected(f.st, fetcher));
    EXPECT_EQ(f.read(f.st.xyzFolder + "a1.xyz"), "20.5 10.5 51000.5\r\n20.6 10.6 50990.1\r\n");
    EXPECT_EQ(f.read(f.st.xyzFolder + "m1.xyz"), "20.5 10.5 45000.1\r\n20.5 30.5 45000.2\r\n");
    f.st.dlParams = {dtMAGDECLIN};  // an airborne field: no marine lines
    ASSERT_TRUE(download_selected(f.st, fetcher));
    EXPECT_EQ(f.read(f.st.xyzFolder + "m1.xyz"), "");
}

TEST(Download, OutsideUsersFetchPublicMarineAndAreRefusedNonPublic)
{
    marvik::test::RecordingPrompts prompts;
    Fixture f;
    f.st.userRole = "user";
    f.st.trackWebBase = "file:///archive/";
    f.st.dlSaveMode = 3;
    f.st.dlFormat = dfM7788T;
    auto hidden = f.marine;
    hidden.invSurvid = "M9";
    hidden.publishme = 'N';
    f.st.marineSurveys.push_back(hidden);
    RecordingFetcher fetcher;
    EXPECT_FALSE(download_selected(f.st, fetcher));
    ASSERT_EQ(fetcher.calls.size(), 3u);
    EXPECT_EQ(fetcher.calls[0].first, "file:///archive/vema/m1/mgd77/m1.m77t");
    EXPECT_EQ(fetcher.calls[0].second, f.st.mgd77tFolder + "m1.m77t");
    EXPECT_EQ(fetcher.calls[2].first, "file:///archive/vema/m1/m1_plot.pdf");
    EXPECT_TRUE(prompts.said("Sorry, No Non-Public Access for Non-ZELK Users!"));
    EXPECT_FALSE(fs::exists(f.st.mag88tFolder + "a1.m88t"));  // airborne never reached
}

// A data file with a record without a position fails that file, with its
// reason on the diagnostics page: the run goes on with the other surveys,
// and the one file of all holds none of its records.
TEST(Download, ARecordWithoutANumberFailsItsFileOnly)
{
    marvik::test::RecordingPrompts prompts;
    Fixture f;
    const std::string data = survey_paths(f.st, f.marine).data;
    f.put(data, m77t_title_line() + "\r\n" + m77t_record("", "20.5", "1") + "\r\n");
    f.put(f.st.mag88tFolder + "MARINE_key1.m88t", "EARLIER RUN");
    f.st.dlSaveMode = 1;
    f.st.dlFormat = dfM88T;
    RecordingFetcher fetcher;
    EXPECT_TRUE(download_selected(f.st, fetcher)) << prompts.last_text();
    EXPECT_FALSE(prompts.said("download_search_datafiles ERROR Survey:M1"));
    ASSERT_FALSE(f.st.diagnostics.empty());
    EXPECT_EQ(f.st.diagnostics.front(), "COPY FAILED:" + data + "  line 2 is no MGD77T record (no LAT and LON)");
    EXPECT_EQ(f.read(f.st.mag88tFolder + "MARINE_key1.m88t"), m88t_title_line() + "\r\n");
    EXPECT_TRUE(fs::exists(f.st.mag88tFolder + "AEROMAG_key1.m88t"));
}

// A search folder that is the archive's own folder, through a linked folder,
// never replaces the archive's file with the download: the run stops first.
TEST(Download, AnOutputThatIsTheArchivesFileIsRefused)
{
    marvik::test::RecordingPrompts prompts;
    for (const int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        Fixture f;
        const std::string archive = survey_paths(f.st, f.marine).data;
        fs::remove_all(f.st.mgd77tFolder);
        fs::create_directory_symlink(fs::path(archive).parent_path(), fs::path(f.st.mgd77tFolder).parent_path());
        f.st.dlSaveMode = mode;
        f.st.dlFormat = dfM7788T;
        f.st.crit.searchArea = Tlimits{lsZOOMED, 20000000, 0, 0, 30000000, false};
        RecordingFetcher fetcher;
        EXPECT_FALSE(download_selected(f.st, fetcher));
        EXPECT_TRUE(
            prompts.said("download_search_datafiles ERROR Survey:M1STOP! Output file is one of the input files: " +
                         f.st.mgd77tFolder + "m1.m77t"))
            << prompts.last_text();
        EXPECT_EQ(f.read(archive), f.marineData);
        EXPECT_EQ(f.read(survey_paths(f.st, f.marine).header), f.header);
        EXPECT_TRUE(fs::is_symlink(fs::path(f.st.mgd77tFolder).parent_path()));
    }
}

// The area cut of a polygon across 180 degrees keeps the records inside it,
// whichever side of 180 they lie on.
TEST(Download, PolygonAcross180CutsTheRecordsInside)
{
    marvik::test::RecordingPrompts prompts;
    Fixture f;
    f.put(survey_paths(f.st, f.marine).data,
          (m77t_title_line() + "\r\n") + m77t_record("10", "175", "1") + "\r\n" + m77t_record("10", "-175", "2") +
              "\r\n" + m77t_record("10", "165", "3") + "\r\n" + m77t_record("10", "-165", "4") + "\r\n");
    f.st.crit.critPlatform = dptMARINE;
    f.st.crit.areaActive = true;
    f.st.crit.searchPolygon = {{50000000, 170000000},
                               {50000000, -170000000},
                               {-50000000, -170000000},
                               {-50000000, 170000000}};
    f.st.crit.searchArea = Tlimits{lsPOLYGON, 50000000, -50000000, 170000000, 190000000, true};
    f.st.dlSaveMode = 4;
    f.st.dlFormat = dfXYA;
    f.st.dlParams = {dtTOTMAG};
    RecordingFetcher fetcher;
    ASSERT_TRUE(download_selected(f.st, fetcher));
    EXPECT_EQ(f.read(f.st.xyzFolder + "m1.xyz"), "175 10 1\r\n-175 10 2\r\n");
}

// A master file without a title line keeps its first record in every
// record-by-record download; one with a title line loses only the title.
TEST(Download, AFileWithoutATitleLineKeepsItsFirstRecord)
{
    marvik::test::RecordingPrompts prompts;
    struct Case {
        std::uint8_t mode;
        TdataFormat format;
        std::string file;
    } cases[] = {{4, dfM7788T, "m1.m77t"},
                 {2, dfM7788T, "MGD77T_key1.m77t"},
                 {4, dfXYA, "m1.xyz"},
                 {4, dfM88T, "m1.m88t"}};
    const std::string records = m77t_record("10.5", "20.5", "1") + "\r\n" + m77t_record("11.5", "21.5", "2") + "\r\n";
    for (bool titled : {false, true}) {
        for (const Case& c : cases) {
            Fixture f;
            f.put(survey_paths(f.st, f.marine).data, (titled ? (m77t_title_line() + "\r\n") : std::string()) + records);
            f.st.crit.critPlatform = dptMARINE;
            f.st.crit.areaActive = true;
            f.st.crit.searchArea = Tlimits{lsZOOMED, 20000000, 0, 0, 30000000, false};
            f.st.dlSaveMode = c.mode;
            f.st.dlFormat = c.format;
            f.st.dlParams = {dtTOTMAG};
            RecordingFetcher fetcher;
            ASSERT_TRUE(download_selected(f.st, fetcher)) << prompts.last_text();
            const std::string folder = c.format == dfXYA    ? f.st.xyzFolder
                                       : c.format == dfM88T ? f.st.mag88tFolder
                                                            : f.st.mgd77tFolder;
            auto lines = split_lines(f.read(folder + c.file));
            if (c.format != dfXYA) {
                ASSERT_FALSE(lines.empty());
                lines.erase(lines.begin());  // the standard title line
            }
            ASSERT_EQ(lines.size(), 2u) << c.file << (titled ? " with title" : " without title");
            EXPECT_NE(lines[0].find("10.5"), std::string::npos) << c.file;
        }
    }
}

// The MGD77T and MAG88T files every program is given (see the verdict table
// of the probe's tests): Quarion's record-by-record download takes them or
// refuses them as the others do.
TEST(Download, RecordByRecordGivesTheVerdictsOfEveryProgram)
{
    for (const bool mag : {false, true}) {
        for (const marvik::test::m77t_cases::Case& c : marvik::test::m77t_cases::cases(mag)) {
            SCOPED_TRACE(std::string(mag ? "m88t, " : "m77t, ") + c.name);
            marvik::test::RecordingPrompts prompts;
            Fixture f;
            f.put(survey_paths(f.st, mag ? f.airborne : f.marine).data, c.text);
            f.st.crit.critPlatform = mag ? dptAIRBORNE : dptMARINE;
            f.st.crit.areaActive = true;
            f.st.crit.searchArea = Tlimits{lsZOOMED, 20000000, 0, 0, 30000000, false};
            f.st.dlSaveMode = 4;
            f.st.dlFormat = dfM7788T;
            RecordingFetcher fetcher;
            const bool done = download_selected(f.st, fetcher);
            ASSERT_TRUE(done) << prompts.last_text();
            // A file the programs refuse, and one whose last line has no
            // line end (which a copy cannot tell from a file cut short),
            // fails with the reason; the run goes on.
            const std::string data = survey_paths(f.st, mag ? f.airborne : f.marine).data;
            const std::string why = c.refusal.record != 0   ? c.refusal.why
                                    : c.text.back() != '\n' ? "its last line is incomplete (the file is cut short)"
                                                            : std::string();
            if (!why.empty()) {
                ASSERT_FALSE(f.st.diagnostics.empty());
                EXPECT_NE(f.st.diagnostics.front().find("COPY FAILED:" + data + "  "), std::string::npos);
                EXPECT_NE(f.st.diagnostics.front().find(why), std::string::npos) << f.st.diagnostics.front();
                continue;
            }
            const auto lines = split_lines(f.read(mag ? f.st.mag88tFolder + "a1.m88t" : f.st.mgd77tFolder + "m1.m77t"));
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[0], mag ? m88t_title_line() : m77t_title_line());
            EXPECT_EQ(get_nth_tab_field(lines[1], mag ? 4 : 5, true), "10.5");
            EXPECT_EQ(get_nth_tab_field(lines[2], mag ? 4 : 5, true), "10.6");
        }
    }
}

// Text after a line's last field, which the format does not read: the area
// cut, a copy, keeps the line as it stands; a conversion to MAG88T says in
// the diagnostics how many lines held text it did not take over.
TEST(Download, TextAfterTheLastFieldIsCopiedOrCounted)
{
    marvik::test::RecordingPrompts prompts;
    const std::string extended = all_columns(m77t_record("10.6", "20.6", "45000.2"), 26) + "\tnot read\t-12.5";
    const std::string text = m77t_title_line() + "\r\n" + m77t_record("10.5", "20.5", "45000.1") + "\r\n" + extended +
                             "\r\n";
    {
        Fixture f;
        f.put(survey_paths(f.st, f.marine).data, text);
        f.st.crit.critPlatform = dptMARINE;
        f.st.crit.areaActive = true;
        f.st.crit.searchArea = Tlimits{lsZOOMED, 20000000, 0, 0, 30000000, false};
        f.st.dlSaveMode = 4;
        f.st.dlFormat = dfM7788T;
        RecordingFetcher fetcher;
        ASSERT_TRUE(download_selected(f.st, fetcher)) << prompts.last_text();
        const auto lines = split_lines(f.read(f.st.mgd77tFolder + "m1.m77t"));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], extended);
    }
    {
        Fixture f;
        f.put(survey_paths(f.st, f.marine).data, text);
        f.st.crit.critPlatform = dptMARINE;
        f.st.dlSaveMode = 3;
        f.st.dlFormat = dfM88T;
        RecordingFetcher fetcher;
        ASSERT_TRUE(download_selected(f.st, fetcher)) << prompts.last_text();
        EXPECT_EQ(split_lines(f.read(f.st.mag88tFolder + "m1.m88t")).size(), 3u);
        const auto& D = f.st.diagnostics;
        EXPECT_NE(std::find(D.begin(), D.end(),
                            "M1: 1 lines with text beyond the last field (not converted): " +
                                survey_paths(f.st, f.marine).data),
                  D.end());
    }
}

TEST(Download, OptionsDialogChecksAndParameterCodes)
{
    DownloadResult r;
    EXPECT_EQ(download_options_ok({-1, 0, {}}, dptMARINE, r), "Please Choose File Saving Mode");
    EXPECT_EQ(download_options_ok({0, -1, {}}, dptMARINE, r), "Please Choose Data Format");
    EXPECT_EQ(download_options_ok({0, dfiXyz, {}}, dptMARINE, r), "Please Choose Parameter for XYZ");
    ASSERT_EQ(download_options_ok({2, dfiOwn, {1, 0, 3}}, dptMARINE, r), "");
    EXPECT_EQ(r.downloadSaveMode, 4);
    EXPECT_EQ(r.downloadFormat, dfM7788T);
    EXPECT_EQ(r.numDownloadParams, -1);
    EXPECT_EQ(r.downloadParams, std::vector<TdataType>{dtBATHY});
    ASSERT_EQ(download_options_ok({1, dfiXyz, {2}}, dptAIRBORNE, r), "");
    EXPECT_EQ(r.downloadParams, std::vector<TdataType>{dtMAGDECLIN});
    EXPECT_EQ(r.numDownloadParams, 1);
    EXPECT_EQ(download_parameter_list(dfiOwn, dptMARINEAIRBORNE).size(), 17u);
    EXPECT_EQ(download_parameter_list(dfiMgd77t, dptAIRBORNE)[1].label, "Magnetics");
    EXPECT_EQ(download_parameter_list(dfiMag88t, dptMARINE).size(), 4u);
    EXPECT_EQ(download_parameter_list(dfiXyz, dptMARINE)[0].label, "Mag Total Field");
}

// A survey of many records, so that its transfer and its record-by-record
// writing take several steps of the progress.
std::string long_marine_data()
{
    std::string s = m77t_title_line() + "\r\n";
    for (int i = 0; i < 20000; ++i)
        s += m77t_record(std::to_string(10 + i / 100000.0), "20.5", std::to_string(45000 + i % 100)) + "\r\n";
    return s;
}

// Every way a download brings a file, cancelled at its first step: the file
// under way is neither left in the search's folders (not even under its
// temporary name) nor counted as come, nothing is counted as failed, and
// the status says the download was cancelled. Run to its end, the same
// download tells a rising progress up to the whole.
TEST(Download, ACancelledDownloadLeavesNoPartFileAndCountsNone)
{
    struct Case {
        const char* what;
        const char* role;
        std::uint8_t saveMode;
        TdataFormat format;
        std::string output;  // the data file the run makes, in the marine folder of its format
    };
    const std::vector<Case> cases = {
        {"from the web archive", "user", 3, dfM7788T, "m1.m77t"},
        {"records converted, one file per survey", "zqm", 3, dfM88T, "m1.m88t"},
        {"records cut to the area, one file of all", "zqm", 2, dfM7788T, "MGD77T_key1.m77t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marvik::test::RecordingPrompts prompts;
        Fixture f;
        f.st.userRole = c.role;
        f.st.crit.critPlatform = dptMARINE;
        f.st.dlSaveMode = c.saveMode;
        f.st.dlFormat = c.format;
        f.st.crit.areaActive = true;
        f.st.crit.searchArea = Tlimits{lsZOOMED, 20000000, 0, 0, 30000000, false};
        const std::string data = long_marine_data();
        f.put(survey_paths(f.st, f.marine).data, data);
        // The web archive of outside users, as file addresses.
        f.st.trackWebBase = "file://" + f.dir.path().string() + "/web/";
        f.put(f.dir.path().string() + "/web/vema/m1/mgd77/m1.m77t", data);
        f.put(f.dir.path().string() + "/web/vema/m1/mgd77/m1.h77t", f.header);
        f.put(f.dir.path().string() + "/web/vema/m1/m1_plot.pdf", f.newPlot);
        const std::string folder = c.format == dfM88T ? f.st.mag88tFolder : f.st.mgd77tFolder;
        const auto before = marvik::test::folder_bytes(folder);
        NetworkFetcher fetcher;

        marvik::test::CancellingProgress cancel(1);
        EXPECT_FALSE(download_selected(f.st, fetcher, &cancel));
        EXPECT_EQ(cancel.fractions.size(), 1u) << "the run stopped at the cancel";
        EXPECT_LT(cancel.fractions.front(), 1.0);
        EXPECT_TRUE(f.st.lastDownload.cancelled);
        const auto after = marvik::test::folder_bytes(folder);
        EXPECT_EQ(after.count(c.output), 0u) << "no part of the data file";
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(before.count(name) || name.ends_with(".h77t") || name.ends_with(".pdf")) << name;
        for (const std::string& written : f.st.lastDownload.written)
            EXPECT_FALSE(written.ends_with(c.output)) << "counted as come: " << written;
        EXPECT_TRUE(f.st.lastDownload.failedNames.empty());
        EXPECT_TRUE(f.st.diagnostics.empty()) << f.st.diagnostics.front();
        EXPECT_TRUE(f.st.statusHint.starts_with("Download Canceled: ")) << f.st.statusHint;
        EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();

        marvik::test::CancellingProgress watch;
        ASSERT_TRUE(download_selected(f.st, fetcher, &watch)) << prompts.last_text();
        EXPECT_FALSE(f.st.lastDownload.cancelled);
        EXPECT_TRUE(fs::exists(folder + c.output));
        EXPECT_GE(watch.fractions.size(), 3u);
        EXPECT_TRUE(watch.monotonic());
        EXPECT_TRUE(watch.ended_whole());
    }
}

}  // namespace
}  // namespace marvik::quarion
