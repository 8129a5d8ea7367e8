/*
 * Runs the probe's convert command between survey formats and checks the record counts it prints
 * and the files it writes. Fixed-width input is built as strings, so one column out of place would
 * make a record invalid. The main method is the round trip: convert there and back, then compare
 * the result with the starting text, which shows losses on either leg. Further tests cover unit
 * conversion, refused input and the way wide numbers are written.
 */
#include "probe_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace marvik::test {

namespace {

// Three soundings: one with a depth, one without (999999), one feature of
// type 2, carto code 315.
const std::string soundings = "SURV01   45250000-120500000 123450711\r\n"
                              "SURV01   45260000-1205100009999990711\r\n"
                              "SURV02   45270000-120520000   5002315\r\n";

// Builds one record of 120 columns plus CRLF. The id is padded to 8 columns and must not be
// longer, because the unsigned subtraction would wrap and the string could not be built. The depth
// must be exactly 6 characters, or every later field shifts.
std::string mgd77_line(const std::string& id, const std::string& depth)
{
    std::string r = "5" + id + std::string(8 - id.size(), ' ') + "-05" + "19840612" + "1234567" + " 4525000" +
                    "-12050000" + "1" + " 16460" + depth + "03" + "1" + "512345" + "512346" + " -1234" + "1" + " -123" +
                    "    12" + "9801234" + "  -345" + " -456" + "L1234" + "P12345" + "5";
    return r + "\r\n";
}

// Builds 24 cards of 80 columns, each with its number in the last two columns.
std::string header_cards(const std::string& id)
{
    std::string cards;
    for (int i = 1; i <= 24; ++i) {
        std::string card(80, ' ');
        // The leading zero keeps the number two characters wide, 3 becoming 03, so the replacement
        // leaves the card at 80 columns.
        card.replace(78, 2, (i < 10 ? "0" : "") + std::to_string(i));
        // Replaces as many blanks as it inserts, so the first card keeps its length as well.
        if (i == 1) card.replace(0, 1 + id.size(), "4" + id);
        cards += card + "\r\n";
    }
    return cards;
}

}  // namespace

TEST(ProbeConvert, Hyd93RoundTripKeepsEveryRecordWithADepth)
{
    TempDir dir;
    std::string in = dir.write("SURV01.a93", soundings);
    auto r = run_probe({"convert", in, "--from", "a93", "--to", "b93", "--out", dir.file("SURV01.b93")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("records_in"), "3");
    EXPECT_EQ(r.value("records_out"), "2") << "the sounding without a depth has no place in a HYD93 file";
    EXPECT_EQ(r.value("out"), dir.file("SURV01.b93"));
    // Two records of 14 bytes each; a third record for the sounding without a depth would make it
    // 42.
    EXPECT_EQ(std::filesystem::file_size(dir.file("SURV01.b93")), 28u);

    r = run_probe({"convert", dir.file("SURV01.b93"), "--from", "b93", "--to", "a93", "--out", dir.file("back.a93")});
    ASSERT_EQ(r.status, 0) << r.err;
    // These are the first and third input lines, unchanged to the last column.
    EXPECT_EQ(dir.read("back.a93"), "SURV01   45250000-120500000 123450711\r\n"
                                    "SURV01   45270000-120520000   5002315\r\n");
}

TEST(ProbeConvert, WholeMgd77RecordsAndHeadersThroughMgd77t)
{
    TempDir dir;
    // The second record has no depth (999999). Unlike the conversion to b93, this one must keep
    // it, so both records are expected in the output.
    const std::string records = mgd77_line("CRUISE1", " 12345") + mgd77_line("CRUISE1", "999999");
    std::string in = dir.write("CRUISE1.a77", records);
    // The command names only the .a77 file; the header is found beside it under the same stem, and
    // is written beside the output in the same way.
    dir.write("CRUISE1.h77", header_cards("CRUISE1"));
    auto r = run_probe({"convert", in, "--from", "a77", "--to", "m77t", "--out", dir.file("t/CRUISE1.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("records_out"), "2");
    EXPECT_NE(dir.read("t/CRUISE1.h77t").find("\r\nCRUISE1\t"), std::string::npos);

    r = run_probe({"convert", dir.file("t/CRUISE1.m77t"), "--from", "m77t", "--to", "a77", "--out",
                   dir.file("back/CRUISE1.a77")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole file is compared byte for byte, so a field that m77t could not carry would show up
    // here.
    EXPECT_EQ(dir.read("back/CRUISE1.a77"), records);
    EXPECT_EQ(dir.read("back/CRUISE1.h77").substr(0, 9), "4CRUISE1 ");
}

TEST(ProbeConvert, XyzVariantsAndUnits)
{
    TempDir dir;
    std::string in = dir.write("line.xyz", "-120.5\t45.25\t4050.2\r\n1\t2\t3\r\n");
    auto r = run_probe(
        {"convert", in, "--from", "xyz", "--to", "xys", "--out", dir.file("line4.xyz"), "--units", "feet"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Two points of 12 bytes, which leaves 4 bytes for each of x, y and z.
    EXPECT_EQ(std::filesystem::file_size(dir.file("line4.xyz")), 24u);
    r = run_probe({"convert", in, "--from", "xyz", "--to", "a93", "--out", dir.file("line.a93"), "--units", "feet"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 4050.2 feet times 0.3048 is 1234.5 metres, written in tenths as 12345. The survey id is the
    // file's stem in capitals, and 37 characters are one record without its CRLF.
    EXPECT_EQ(dir.read("line.a93").substr(0, 37), "LINE     45250000-120500000 123450711");

    r = run_probe({"convert", in, "--from", "xyz", "--to", "shp", "--out", dir.file("line.shp"), "--param", "totmag"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("records_out"), "2");
    for (const char* ext : {".shp", ".shx", ".dbf"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("line") + ext)));
}

TEST(ProbeConvert, BadInputIsRefused)
{
    TempDir dir;
    // Three good records come before the damaged one, so the error must name record 4. The good
    // ones must not reach the disk either: the output file may not exist after the failure.
    std::string in = dir.write("bad.a93", soundings + "SURV02   4527000x-120520000   5002315\r\n");
    auto r = run_probe({"convert", in, "--from", "a93", "--to", "m77t", "--out", dir.file("bad.m77t")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error in Input/Output at record 4"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'4527000x' is not a valid integer value"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.m77t")));

    r = run_probe({"convert", in, "--from", "grid", "--to", "m77t", "--out", dir.file("x")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("unknown format: grid"), std::string::npos);
    // Without --to and --out the command answers with its usage text.
    r = run_probe({"convert", in, "--from", "a93"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("usage: marvik-probe convert"), std::string::npos);
}

// Convira's ASCII XYZ values with more whole digits than the 7
// significant digits of the value's form keep every digit: the exponent
// form rounded -99999999 to -1.000000E+008 and 123456789.5 to
// 1.234568E+008, other numbers than the file held. The output's third
// column is read back as a number and compared with the number given.
TEST(ProbeConvert, XyzValuesWiderThanTheirDigitsKeepEveryWholeDigit)
{
    TempDir dir;
    // Reads the third number of each line, with commas turned into blanks so that either separator
    // parses. A line that does not parse still adds a value, which keeps later rows aligned with
    // the given list. The check for E catches an exponent form even where its value would be
    // right.
    auto third_column = [&](const std::string& name) {
        std::vector<double> values;
        std::istringstream in(dir.read(name));
        std::string line;
        while (std::getline(in, line)) {
            for (char& c : line)
                if (c == ',') c = ' ';
            std::istringstream fields(line);
            double x = 0, y = 0, z = 0;
            EXPECT_TRUE(fields >> x >> y >> z) << line;
            EXPECT_EQ(line.find('E'), std::string::npos) << line;
            values.push_back(z);
        }
        return values;
    };
    // Each of these numbers is exact in a double, so the vectors can be compared for equality
    // without a tolerance. The comparison covers the number of rows too.
    const std::vector<double> given{-99999999, 12345678, 123456789.5, -45.5};
    const std::string xyz = dir.write("v.xyz", "1 2 -99999999\r\n1 2 12345678\r\n1 2 123456789.5\r\n1 2 -45.5\r\n");

    ProbeResult r = run_probe({"convert", xyz, "--from", "xyz", "--to", "xyz", "--out", dir.file("c/v.xyz")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(third_column("c/v.xyz"), given);
}

}  // namespace marvik::test
