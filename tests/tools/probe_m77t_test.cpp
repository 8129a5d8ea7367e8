#include "probe_run.h"

#include "support/m77t_cases.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace marvik::test {

namespace {

const std::string m77tTitle = "SURVEY_ID\tTIMEZONE\tDATE\tTIME\tLAT\tLON\tPOS_TYPE\tNAV_QUALCO\tBAT_TTIME\tCORR_DEPTH\t"
                              "BAT_CPCO\tBAT_TYPCO\tBAT_QUALCO\tMAG_TOT\tMAG_TOT2\tMAG_RES\tMAG_RESSEN\tMAG_DICORR\t"
                              "MAG_SDEPTH\tMAG_QUALCO\tGRA_OBS\tEOTVOS\tFREEAIR\tGRA_QUALCO\tLINEID\tPOINTID\r\n";

ProbeResult probe_with_input(const std::vector<std::string>& args, const std::string& input)
{
    return run_probe(args, {}, input);
}

}  // namespace

TEST(ProbeTrackline, FlagsMarkedAndCounted)
{
    TempDir dir;
    // One record with a diurnal correction and a depth; a second with both.
    std::string path = dir.write("a.m77t", m77tTitle + "A\t\t20010101\t1200\t1\t2\t\t\t\t100\t\t\t\t\t\t\t\t5\n"
                                                       "A\t\t20010101\t1201\t1\t2\t\t\t\t101\t\t\t\t\t\t\t\t6\r\n");
    auto r = run_probe({"flags", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("flags"), "1111101000000000000000");
    r = run_probe({"flags", "--counted", path});
    EXPECT_EQ(r.value("flags"), "1111101000000000100000");

    std::string m88 = dir.write("b.m88t", "A\t20010101\t120000\t1\t2\t\t\t\t\t\t\t\t\t\t\t\t3.5\r\n");
    EXPECT_EQ(run_probe({"flags", "--counted", m88}).value("flags"), "1000000000000000000000");
    EXPECT_EQ(run_probe({"flags", m88}).value("flags"), "1111100000100000000000");
}

// A header at the top, as GMT writes it (the header's title line, the
// header record, the data's title line), is no record: the flags are those
// of the records alone, as the trackline plotter's read gives them.
TEST(ProbeTrackline, FlagsPassOverAHeaderAtTheTop)
{
    for (const bool mag : {false, true}) {
        SCOPED_TRACE(mag ? "MAG88T" : "MGD77T");
        TempDir dir;
        const std::string ext = mag ? ".m88t" : ".m77t";
        const std::string title = (mag ? m88t_title_line() : m77t_title_line()) + "\r\n";
        const std::string header = (mag ? h88t_title_line() : h77t_title_line()) + "\r\nGMT1\t" +
                                   (mag ? "MAG88T" : "MGD77T") + "\tNGDC\t20140301\tx\tx\tx\tx\tx\tx\tx\r\n";
        const std::string records = m77t_cases::record(mag, "1000", "10.5", "20.5") +
                                    m77t_cases::record(mag, "1010", "10.6", "20.6");
        const std::string plain = dir.write("plain" + ext, title + records);
        const std::string headed = dir.write("headed" + ext, header + title + records);
        for (const char* counted : {"", "--counted"}) {
            SCOPED_TRACE(counted);
            std::vector<std::string> args = {"flags"};
            if (*counted) args.push_back(counted);
            args.push_back(plain);
            const ProbeResult expected = run_probe(args);
            ASSERT_EQ(expected.status, 0) << expected.err;
            args.back() = headed;
            const ProbeResult r = run_probe(args);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.value("flags"), expected.value("flags"));
        }
        const ProbeResult trakora = run_probe({"trakora-read", headed});
        ASSERT_EQ(trakora.status, 0) << trakora.err;
        EXPECT_EQ(run_probe({"flags", headed}).value("flags"), trakora.value("flags"));
    }
}

// A ".m77" file is MGD77, as every open command names it.
TEST(ProbeTrackline, FlagsOfAnM77FileAreThoseOfMgd77)
{
    TempDir dir;
    const std::string record = "5CRUISE1 -05198406121234567 4525000-120500001 16460 12345"
                               "031512345512346 -12341 -123    129801234  -345 -456L1234P123455\r\n";
    ASSERT_EQ(record.size(), 122u);
    const auto a77 = run_probe({"flags", dir.write("a.a77", record)});
    ASSERT_EQ(a77.status, 0) << a77.err;
    const auto m77 = run_probe({"flags", dir.write("a.m77", record)});
    EXPECT_EQ(m77.status, 0) << m77.err;
    EXPECT_EQ(m77.value("flags"), a77.value("flags"));
}

TEST(ProbeTrackline, ParseDelimitedAndFixedLines)
{
    auto r = probe_with_input({"parse", "SURVEY_ID,YEAR,JDAY,HOUR_HH,MIN_MM,SEC_SS,LAT,LON_SIGNSWITCH,MAG_TOT",
                               "--delim", ",", "--novalue", "9999"},
                              "ab1,2004,60,0,5,30,12.5,75.5,99990\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, m77tTitle + "AB1\t\t20040229\t0005.5\t12.5\t-75.5" + std::string(20, '\t') + "\r\n");

    r = probe_with_input({"parse", "SURVEY_ID=1-3,YYYYJJJHHMMSSs=4-17,LAT_DDMMSSsssH=18-30"},
                         "XY 2009123143015 0453012.5S\r\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, m77tTitle + "XY\t\t20090503\t1430.25\t-45.503472" + std::string(21, '\t') + "\r\n");

    // A quoted no-value text must match the whole field.
    r = probe_with_input({"parse", "SURVEY_ID,MAG_TOT", "--novalue", "\"9999\""}, "a\t99990\n");
    EXPECT_EQ(r.out, m77tTitle + "A\t\t\t\t\t\t\t\t\t\t\t\t\t99990" + std::string(12, '\t') + "\r\n");
}

// Hemisphere letters count before their values as after them.
TEST(ProbeTrackline, ParseHemisphereFieldsBeforeTheirValues)
{
    auto r = probe_with_input({"parse", "SURVEY_ID,LAT_H,LAT_sDD,LAT_sMM,LAT_sSS,LON_H,LON_sDDD,LON_sMM,LON_sSS",
                               "--delim", ","},
                              "a,S,45,30,0,W,120,15,0\nb,N,45,30,0,E,120,15,0\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, m77tTitle + "A\t\t\t\t-45.5\t-120.25" + std::string(20, '\t') + "\r\n" + "B\t\t\t\t45.5\t120.25" +
                         std::string(20, '\t') + "\r\n");
}

TEST(ProbeTrackline, ParseStopsAtARefusedLine)
{
    auto r = probe_with_input({"parse", "SURVEY_ID,LAT"}, "a\t1\nb\t\nc\t3\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "line 2: ERROR: Missing Latitude\n");
    EXPECT_EQ(r.out, m77tTitle + "A\t\t\t\t1" + std::string(21, '\t') + "\r\n");
    EXPECT_EQ(probe_with_input({"parse", "NO_SUCH_KIND"}, "").status, 1);
    // The layouts take a TAB, a blank or a comma between fields, as the
    // converters do; another character is refused, not read as one field.
    r = probe_with_input({"parse", "SURVEY_ID,LAT", "--delim", ";"}, "a;1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "delimiter must be tab, blank or comma: ;\n");
}

TEST(ProbeTrackline, HeaderCardsRoundTrip)
{
    TempDir dir;
    std::string title = "SURVEY_ID\tFORMAT_77\tCENTER_ID";
    std::string line = "AB12\tMGD77T\tNGDC";
    for (int i = 3; i < 27; ++i) line += "\t";
    line += "\t46\t-11\t-120\t0\t12.5\t\t1500";
    std::string h77t = dir.write("s.h77t", title + "\r\n" + line + "\r\n");
    auto cards = run_probe({"h77t-to-h77", h77t});
    ASSERT_EQ(cards.status, 0) << cards.err;
    ASSERT_EQ(cards.out.size(), 1968u);
    EXPECT_EQ(cards.out.substr(0, 15), "4AB12    MGD77N");

    auto back = run_probe({"h77-to-h77t", dir.write("s.h77", cards.out)});
    ASSERT_EQ(back.status, 0) << back.err;
    std::string second = back.out.substr(back.out.find("\r\n") + 2);
    EXPECT_EQ(second, line + "\r\n");
    EXPECT_EQ(back.out.rfind("SURVEY_ID\tFORMAT_77\tCENTER_ID\tPARAMS_CO", 0), 0u);

    // A number too wide for its slot names the field.
    std::string wide = dir.write("w.h77t", "XY\tMGD77T" + std::string(29, '\t') + "\t150\r\n");
    auto r = run_probe({"h77t-to-h77", wide});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "XY: Error in header field 32 BATH_DRATE\n");
}

namespace {

// One survey's 24 cards: the id on card 1, the project on card 3 (columns
// 1-58); `extra` is appended to card 3 past its 80 columns.
std::string header_cards(const std::string& id, const std::string& project, const std::string& extra = {})
{
    std::string text;
    for (int i = 1; i <= 24; ++i) {
        std::string card(80, ' ');
        card.replace(78, 2, (i < 10 ? "0" : "") + std::to_string(i));
        if (i == 1) card.replace(0, 14, "4" + (id + "        ").substr(0, 8) + "MGD77");
        if (i == 3) card.replace(0, project.size(), project);
        text += card + (i == 3 ? extra : std::string()) + "\r\n";
    }
    return text;
}

}  // namespace

// A card holding more than its 80 characters is refused by its line, never
// cut to fit: the text past column 80 would be lost from the header. Blanks
// there are padding and lose nothing; a file that ends inside a header is
// refused too, not passed over.
TEST(ProbeTrackline, HeaderCardsAreConvertedWholeOrRefused)
{
    TempDir dir;
    const std::string one = header_cards("AB12", "CRUISE ONE");
    const std::string whole = run_probe({"h77-to-h77t", dir.write("whole.h77", one)}).out;
    ASSERT_NE(whole.find("CRUISE ONE"), std::string::npos) << whole;
    struct Case {
        const char* name;
        std::string text;
        int status;
        std::string err;  // a part of it: the line, or where the file ends
    };
    const Case cases[] = {
        {"long.h77", one + header_cards("CD34", "LEG ONE", "LEG 2B"), 1,
         "Line 27 of @ is longer than 80 characters, the length of an MGD77 header card."},
        {"padded.h77", header_cards("AB12", "CRUISE ONE", "      "), 0, ""},
        {"short.h77", one + header_cards("CD34", "LEG ONE").substr(0, 6 * 82), 1,
         "@ ends inside header 2 (card 6 of 24)"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write(c.name, c.text);
        const ProbeResult r = run_probe({"h77-to-h77t", path});
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        if (c.status == 0) {
            EXPECT_EQ(r.out, whole) << c.name;
            continue;
        }
        std::string err = c.err;
        err.replace(err.find('@'), 1, path);
        EXPECT_NE(r.err.find(err), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.out.find("AB12"), std::string::npos) << c.name << ": nothing is reported converted";
    }
}

TEST(ProbeTrackline, RecordsBetweenFormats)
{
    TempDir dir;
    auto r = run_probe(
        {"m77t-to-m88t", dir.write("a.m77t", m77tTitle + "A\t\t20010101\t1230.25\t1\t2\t\t\t\t\t\t\t\t4\r\n"
                                                         "B\t\t\t\t3\t4\r\n")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(r.out.find("\r\n") + 2), "A\t20010101\t123015\t1\t2\t\t\t\t\t\t\t\t\t4" +
                                                        std::string(11, '\t') + "\r\nB\t\t\t3\t4" +
                                                        std::string(20, '\t') + "\r\n");

    r = run_probe({"m88t-to-m77t", dir.write("a.m88t", "A\t20010101\t083030.5\t1\t2\r\nA\t\tnoon\r\n")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, m77tTitle + "A\t\t20010101\t0830.50833\t1\t2" + std::string(20, '\t') + "\r\n");
    EXPECT_EQ(r.err, "line 2: 'noon' is not a valid floating point value\n");
}

// A header at the top, as GMT writes it, is no record to convert: the output
// is that of the records alone.
TEST(ProbeTrackline, RecordsBetweenFormatsPassOverAHeaderAtTheTop)
{
    for (const bool mag : {false, true}) {
        SCOPED_TRACE(mag ? "MAG88T" : "MGD77T");
        TempDir dir;
        const std::string ext = mag ? ".m88t" : ".m77t";
        const std::string title = (mag ? m88t_title_line() : m77t_title_line()) + "\r\n";
        const std::string header = (mag ? h88t_title_line() : h77t_title_line()) + "\r\nGMT1\t" +
                                   (mag ? "MAG88T" : "MGD77T") + "\tNGDC\t20140301\r\n";
        const std::string records = m77t_cases::record(mag, "1000", "10.5", "20.5") +
                                    m77t_cases::record(mag, "1010", "10.6", "20.6");
        const char* command = mag ? "m88t-to-m77t" : "m77t-to-m88t";
        const ProbeResult expected = run_probe({command, dir.write("plain" + ext, title + records)});
        ASSERT_EQ(expected.status, 0) << expected.err;
        const ProbeResult r = run_probe({command, dir.write("headed" + ext, header + title + records)});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected.out);
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);  // the title line and two records
    }
}

TEST(ProbeTrackline, InventoryLinesToHeaderLines)
{
    TempDir dir;
    std::string line;
    for (int i = 0; i < 43; ++i) {
        if (i) line += "\t";
        if (i < 25 || i >= 30) line += "v" + std::to_string(i);  // header fields 26-30 empty
    }
    auto r = run_probe({"inventory-to-header", dir.write("x.h88ts", line + "\r\n")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.ends_with("\tv23\tv24\r\n")) << r.out;

    r = run_probe({"inventory-to-header", dir.write("y.h77ts", "A\tB\r\n")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "line 1: Error in  reformat_h77tsrec_2_h77trec, No Find h77tsDATE_ADDED\n");
}

}  // namespace marvik::test
