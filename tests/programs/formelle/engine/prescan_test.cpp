/*
 * Runs find_search_key and open_data_files on small inputs and checks what they leave in a
 * FormelleState: the survey list, the file mode, the extent in micro-degrees, the parameter flags
 * and the metadata source. The FormelleScan tests write their data and header files first, pass
 * the data paths to open() or refusal(), then look at state_ and at the messages kept in prompts_.
 * state_ carries over from one open() to the next within a test, so a later scan has to replace
 * the earlier results. Bad data ends in a MyException, while a bad header is only reported and the
 * scan still succeeds.
 */
#include "programs/formelle/formelle_fixture.h"

#include "formats/hyd93/hyd93.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/param_flags.h"
#include "programs/formelle/engine/prescan.h"

namespace marvik::formelle::test {
namespace {

TEST(FormellePrescan, SearchKeyFromTheDataFolder)
{
    // parent keeps its trailing separator, so "/KEY/a.m77t" gives "/" and the Windows path gives
    // "D:\".
    struct Case {
        const char* file;
        const char* key;
        const char* parent;
    };
    // The key is normally the folder holding the file. Only the pair data/mag88t, in either letter
    // case, is stepped over: /surveys/ABC123/data/mag88t gives ABC123, but /surveys/ABC123/mag88t
    // has no data folder above it and gives mag88t itself.
    const Case cases[] = {
        {"/surveys/ABC123/data/mag88t/a.m88t", "ABC123", "/surveys/"},
        {"/surveys/ABC123/data/MAG88T/a.m88t", "ABC123", "/surveys/"},
        {"/surveys/ABC123/mag88t/a.m88t", "mag88t", "/surveys/ABC123/"},
        {"/surveys/KEY/a.m77t", "KEY", "/surveys/"},
        {"/KEY/a.m77t", "KEY", "/"},
        {"D:\\KEY\\a.m77t", "KEY", "D:\\"},
    };
    for (const Case& c : cases) {
        // A fresh state for each row keeps a key found for one path from passing the check of the
        // next.
        FormelleState s;
        std::string parent;
        find_search_key(s, c.file, parent);
        EXPECT_EQ(s.searchKey, c.key) << c.file;
        EXPECT_EQ(parent, c.parent) << c.file;
    }
}

class FormelleScan : public FormelleTest {
protected:
    // Returns false when the user cancels a choice; faults in the data come out as exceptions.
    // Each call gets its own scripted user, but state_ is shared by all calls in a test.
    bool open(const std::vector<std::string>& files, UiScript script = {})
    {
        ScriptedUi ui(script);
        return open_data_files(state_, ui, files);
    }
    // Gives the text of the MyException, or "<accepted>" when none is thrown. The result of open()
    // is dropped, so a cancelled scan also reads as "<accepted>"; test cancelling through open()
    // instead.
    std::string refusal(const std::vector<std::string>& files, UiScript script = {})
    {
        try {
            open(files, script);
        } catch (const MyException& e) {
            return e.what();
        }
        return "<accepted>";
    }
};

TEST_F(FormelleScan, KeyFileAgainstOneSurveyPerFile)
{
    // Five lines make three surveys: the title line is not counted, and the two s3 records share
    // one entry. The title line's 0, 0 position must stay out of the extent too, or left would be
    // 0 instead of 20000000.
    const std::string key = write("many.m77t", lines({m77t_line("SURVEY_ID", 0, 0), m77t_line("s1", 10, 20, "100"),
                                                      m77t_line("s2", 11, 21), m77t_line("s3", 12, 22),
                                                      m77t_line("s3", 12.5, 22.5, "", "", "", "1.5")}));
    ASSERT_TRUE(open({key}));
    ASSERT_EQ(state_.surveys.size(), 3u);
    EXPECT_EQ(state_.surveys[2].InfoSurvid, "s3");
    EXPECT_EQ(state_.surveyFileMode, 1);
    EXPECT_EQ(state_.searchKey, "KEY1");
    // Degrees times 1,000,000: the northernmost record, at latitude 12.5, gives 12500000. It is
    // the second s3 record, so the scan has to read past the first record of a survey.
    EXPECT_EQ(state_.dataExtent.top, 12500000);
    EXPECT_EQ(state_.dataExtent.left, 20000000);
    // Depth and travel time are present, gravity is not.
    EXPECT_EQ(state_.paramFlags[pfCORR_DEPTH], '1');
    EXPECT_EQ(state_.paramFlags[pfBAT_TTIME], '1');
    EXPECT_EQ(state_.paramFlags[pfFREEAIR], '0');

    const std::string a = write("a1.m77t", lines({m77t_line("a1", 1, 1)}));
    const std::string b = write("b2.m77t", lines({m77t_line("b2", 2, 2)}));
    ASSERT_TRUE(open({a, b}));
    // Two and not five: the second scan drops the three surveys of the first.
    EXPECT_EQ(state_.surveys.size(), 2u);
    EXPECT_EQ(state_.surveyFileMode, 3);

    // One survey in a file named after the key is a key file.
    const std::string k = write("key1.m77t", lines({m77t_line("x", 2, 2)}));
    // Mode 1 although the file holds a single survey. The name key1 matches the search key KEY1
    // without regard to letter case.
    ASSERT_TRUE(open({k}));
    EXPECT_EQ(state_.surveyFileMode, 1);
}

TEST_F(FormelleScan, RefusedInputNamesItsFault)
{
    std::vector<std::string> xyz;
    for (int i = 1; i <= 11; ++i) xyz.push_back("10," + std::to_string(i) + ",5");
    xyz.push_back("10,north,5");
    const std::string badXyz = write("bad.xyz", lines(xyz));
    const std::string titleTwice = write("t.m77t", lines({m77t_line("SURVEY_ID", 0, 0), m77t_line("s1", 1, 1),
                                                          "SURVEY_ID\tTIMEZONE\tDATE\tTIME\tLAT\tLON"}));
    // 33 bytes are two whole 14-byte records and 5 bytes over, the count the message gives.
    const std::string shortB93 = write("short.b93", std::string(14 * 2 + 5, '\0'));
    const std::string other = write("notes.txt", "x");

    EXPECT_EQ(refusal({other}),
              "notes.txt is not a MARVIK Data File (Please use extension .m77t, .m88t, .a77, .a93, .b93 or .xyz)");
    EXPECT_EQ(refusal({badXyz}), "Bad Latitude in ASCII XYZ File at record 12 (bad.xyz, line 12)");
    EXPECT_NE(refusal({titleTwice}).find("'LAT' is not a valid floating point value (t.m77t, line 3)"),
              std::string::npos);
    // A position beyond the micro-degree range is named by its column.
    const std::string farLat = write("far.m77t", lines({m77t_line("s1", 1, 1), m77t_line("s1", 5000, 1)}));
    const std::string farLon = write("far.m88t", lines({m88t_line("m1", 1, 1, ""), m88t_line("m1", 1, -3000, "")}));
    EXPECT_EQ(refusal({farLat}), "Latitude out of range: 5000 (far.m77t, line 2)");
    EXPECT_EQ(refusal({farLon}), "Longitude out of range: -3000 (far.m88t, line 2)");
    EXPECT_NE(refusal({shortB93}).find("Incomplete last record (5 of 14 bytes) in short.b93"), std::string::npos)
        << refusal({shortB93});
}

TEST_F(FormelleScan, PointFilesTakeTheKeyHeaderWhenEverySurveyHasALine)
{
    // The key's header file has one line per survey under a line of column names. It lists AAA
    // only, which is what makes the two scans below differ.
    std::string h77t = "SURVEY_ID\tFORMAT_77\r\n";
    h77t += "AAA\tMGD77T\tNGDC\r\n";
    write("KEY1.h77t", h77t);
    const std::string a = write("aaa.xyz", lines({"10 20 5", "10.5 20.5 6"}));
    const std::string b = write("bbb.xyz", lines({"11 21 7"}));
    ASSERT_TRUE(open({a}));
    // Point records carry no survey id, so it comes from the file name in capitals: aaa.xyz
    // becomes AAA, and that finds the AAA line.
    EXPECT_EQ(state_.surveys[0].InfoSurvid, "AAA");
    EXPECT_EQ(state_.surveys[0].InfoH77tRay[2], "NGDC");
    EXPECT_EQ(state_.metadataSource, 1);
    EXPECT_TRUE(state_.metaBoxEnabled);

    ASSERT_TRUE(open({a, b}));  // BBB has no line
    // The key header is used for all surveys or for none. One survey without a line, here BBB,
    // sets the source back to 0 and turns the metadata box off, even though AAA still has its
    // line.
    EXPECT_EQ(state_.metadataSource, 0);
    EXPECT_FALSE(state_.metaBoxEnabled);
    EXPECT_EQ(state_.inputDataFormat, dfXYA);

    UiScript cancel;
    // Answering the format question with dfNONE stands for a cancel: open() returns false and
    // throws nothing.
    cancel.xyzFormat = dfNONE;
    EXPECT_FALSE(open({a}, cancel));
}

TEST_F(FormelleScan, PerSurveyHeadersOfEachKind)
{
    // The file has no line of column names, so its first line already has to be taken as the
    // survey's data. The sources checked in this test are 3 for .h77t, 4 for .h88t and 5 for .h77
    // cards.
    write("s1.h77t", "s1\tMGD77T\tNGDC\r\n");
    const std::string m = write("s1.m77t", lines({m77t_line("s1", 1, 1)}));
    ASSERT_TRUE(open({m}));
    EXPECT_EQ(state_.metadataSource, 3);
    EXPECT_EQ(state_.surveys[0].InfoH77tRay[2], "NGDC");

    // The header says M1 and the data m1; the line is still found, so the ids are matched without
    // regard to letter case.
    write("m1.h88t", "M1\tMAG88T\t1111\r\n");
    const std::string g = write("m1.m88t", lines({m88t_line("m1", 1, 1, "50000")}));
    ASSERT_TRUE(open({g}));
    EXPECT_EQ(state_.metadataSource, 4);
    EXPECT_EQ(state_.surveys[0].InfoH88tRay[2], "1111");

    // MGD77 header cards that cannot be read are reported; the scan goes on.
    const std::string c1Header = write("c1.h77", std::string(100, 'x'));
    const std::string c = write("c1.a77", lines({a77_line("c1", 1000000, 2000000, "999999", "999999")}));
    ASSERT_TRUE(open({c}));
    EXPECT_EQ(state_.surveys.size(), 1u);
    // The source is 5 even though the cards were refused: it tells which kind of header was found,
    // not that its fields were filled.
    EXPECT_EQ(state_.metadataSource, 5);
    EXPECT_TRUE(prompts_.said("c1: MGD77 HEADER ERROR\r\nStop! Line 1 of " + c1Header +
                              " is longer than 80 characters, the length of an MGD77 header card."))
        << prompts_.last_text();
}

// The header's cards are read card by card: a card holding more than its 80
// characters is refused by its line instead of shifting every later column
// into the wrong field, and cards ending in LF alone read as with CR LF.
TEST_F(FormelleScan, MgdHeaderCardsAreReadCardByCard)
{
    auto cards = [](const std::string& id, const std::string& past80, const std::string& end) {
        std::string text;
        for (int i = 1; i <= 24; ++i) {
            std::string card(80, ' ');
            // Offsets count from 0 and card columns from 1, so offset 78 is columns 79-80, where
            // the two-digit card number goes, and offset 18 below is column 19.
            card.replace(78, 2, (i < 10 ? "0" : "") + std::to_string(i));
            if (i == 1) card.replace(0, 9, "4" + id);
            if (i == 2) card.replace(18, 6, "RV ONE");  // the platform, columns 19-39
            text += card + (i == 2 ? past80 : std::string()) + end;
        }
        return text;
    };
    struct Case {
        const char* id;
        std::string header;
        const char* platform;  // empty: refused
    };
    // Only text past column 80 counts as too long: the two blanks of h3 are accepted, while XYZ in
    // h4 makes card 2 83 characters long and gets it refused.
    const Case cases[] = {
        {"h1", cards("h1", "", "\r\n"), "RV ONE"},
        {"h2", cards("h2", "", "\n"), "RV ONE"},
        {"h3", cards("h3", "  ", "\r\n"), "RV ONE"},
        {"h4", cards("h4", "XYZ", "\r\n"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string id = c.id;
        const std::string header = write(id + ".h77", c.header);
        const std::string data = write(id + ".a77", lines({a77_line(id, 1000000, 2000000, "999999", "999999")}));
        // Messages pile up over the cases, so they are cleared for the check that an accepted
        // header reports nothing.
        prompts_.messages.clear();
        ASSERT_TRUE(open({data}));
        ASSERT_EQ(state_.surveys.size(), 1u);
        EXPECT_EQ(state_.surveys[0].InfoH77tRay[h77PLATFORM], c.platform);
        if (*c.platform) {
            EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
        } else {
            EXPECT_EQ(prompts_.last_text(), id + ": MGD77 HEADER ERROR\r\nStop! Line 2 of " + header +
                                                " is longer than 80 characters, the length of an MGD77 header card.");
        }
    }
}

// MGD77 header cards as other systems write them: LF line ends and an empty
// line before the first card. The survey's header is found and nothing is
// reported.
TEST_F(FormelleScan, MgdHeaderCardsWithLineFeedsAreRead)
{
    std::string cards = "\n";
    for (int card = 1; card <= 24; ++card) {
        std::string line = card == 1 ? "4c2" : "";
        // Padding to 78 characters before the two-digit number makes every card exactly 80 long.
        line.resize(78, ' ');
        cards += line + (card < 10 ? "0" : "") + std::to_string(card) + "\n";
    }
    write("c2.h77", cards);
    const std::string c = write("c2.a77", lines({a77_line("c2", 1000000, 2000000, "999999", "999999")}));
    ASSERT_TRUE(open({c}));
    ASSERT_EQ(state_.surveys.size(), 1u);
    EXPECT_EQ(state_.metadataSource, 5);
    // The leading 4 of the first card is not part of the id: "4c2" gives "c2".
    EXPECT_EQ(state_.surveys[0].InfoH77tRay[0], "c2");
    EXPECT_FALSE(prompts_.said("c2: MGD77 HEADER ERROR")) << prompts_.last_text();
}

// The pre-scan reads MGD77T records as the layers do: a first record is a
// record whatever text its other columns hold (a line id naming TIMEZONE or
// SURVEY_ID), so its survey and position count; column names at the top and
// leading records without a position are passed over.
TEST_F(FormelleScan, FirstRecordsCountAsTheLayersReadThem)
{
    const std::string f = write("keyed.m77t",
                                lines({m77t_line("SURVEY_ID", 0, 0), m77t_line("s0", 10, 20, "", "", "TIMEZONE A"),
                                       m77t_line("s1", 11, 21, "", "", "SURVEY_ID"), m77t_line("s1", 12, 22)}));
    ASSERT_TRUE(open({f})) << prompts_.last_text();
    // Were the s0 record taken for column names because of its TIMEZONE text, one survey would be
    // left and the bottom would be 11000000 instead of 10000000.
    ASSERT_EQ(state_.surveys.size(), 2u);
    EXPECT_EQ(state_.surveys[0].InfoSurvid, "s0");
    EXPECT_EQ(state_.dataExtent.bottom, 10000000);
    EXPECT_EQ(state_.dataExtent.left, 20000000);

    std::string noNav = m77t_line("s2", 0, 0);
    // Empties the latitude and longitude cells but keeps their tabs, so later columns stay in
    // place. The 5 is the length of the text cut out, tab 0 tab 0 tab.
    noNav = noNav.substr(0, noNav.find("\t0\t0\t")) + "\t\t\t" + noNav.substr(noNav.find("\t0\t0\t") + 5);
    const std::string g = write("s2.m77t", lines({noNav, m77t_line("s2", 13, 23)}));
    ASSERT_TRUE(open({g})) << prompts_.last_text();
    // Empty cells must not be read as 0, or the bottom would be 0 instead of 13000000.
    EXPECT_EQ(state_.dataExtent.bottom, 13000000);
}

TEST_F(FormelleScan, TrackAcrossTheDateLineGivesAZeroTo360Extent)
{
    std::vector<std::string> recs;
    for (double lon : {178.0, 179.0, -179.0, -178.0, 179.5, -179.5}) recs.push_back(m77t_line("d1", 5, lon));
    ASSERT_TRUE(open({write("d1.m77t", lines(recs))}));
    // Taken as -180 to 180, these longitudes would span -179.5 to 179.5, nearly the whole globe.
    // Adding 360 to the negative ones gives 178 to 182, with -178 becoming 182, so right may
    // exceed 180000000 when zero360 is set.
    EXPECT_TRUE(state_.dataExtent.zero360);
    EXPECT_EQ(state_.dataExtent.left, 178000000);
    EXPECT_EQ(state_.dataExtent.right, 182000000);
}

TEST_F(FormelleScan, BinaryPointFilesGrowTheExtent)
{
    std::string b93(2 * hyd93::TrecordB93::diskSize, '\0');
    // Latitude comes first, then longitude, both already in micro-degrees. The records lie back to
    // back, so the second starts at diskSize.
    hyd93::encode(hyd93::TrecordB93{-3000000, 170000000, 1200, 711}, reinterpret_cast<unsigned char*>(b93.data()));
    hyd93::encode(hyd93::TrecordB93{12500000, 171000000, 999999, 869},
                  reinterpret_cast<unsigned char*>(b93.data() + hyd93::TrecordB93::diskSize));
    ASSERT_TRUE(open({write("bin.b93", b93)}));
    EXPECT_EQ(state_.surveys[0].InfoSurvid, "BIN");
    // The top comes from the second record and the bottom from the first, so both positions count
    // whatever depth and code they carry.
    EXPECT_EQ(state_.dataExtent.top, 12500000);
    EXPECT_EQ(state_.dataExtent.bottom, -3000000);
    EXPECT_EQ(state_.paramFlags[pfCORR_DEPTH], '1');
}

}  // namespace
}  // namespace marvik::formelle::test
