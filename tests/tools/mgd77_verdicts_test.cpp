// One table: the same MGD77 files given to every program that reads them,
// through the programs' own paths (Bathyra's opening read, Convira's
// conversion to HYD93, which looks for no header, and to MGD77, which takes
// the header cards at the top of the file, Formelle's layers), and each
// program's verdict. They read through one codec, so a file is taken or
// refused alike; where the programs really differ (Bathyra takes records of
// any type after the first, as its save mends them; the others take data
// records only) the table shows it.
#include "layers_metadata.h"
#include "probe_run.h"

#include "support/mgd77_cards.h"
#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace marvik::test {

namespace {

std::string a77(int lat, int lon, const char* mag = "999999") { return mgd77_record("SURV1", lat, lon, 12345, mag); }

const std::string r1 = a77(4512345, -7012345), r2 = a77(4522345, -7022345);

// Card 1 names the survey.
std::string cards() { return mgd77_header_cards("4SURV1   MGD77"); }

std::string lf(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

struct Verdict {
    bool accepted;
    std::string message;  // what the refusal says (a part of it); empty when accepted
};

struct Case {
    const char* name;
    std::string bytes;
    Verdict bathyra, conviraA93, conviraA77, formelle;
};

Verdict ok() { return {true, ""}; }
Verdict no(std::string m) { return {false, std::move(m)}; }

}  // namespace

TEST(Mgd77Verdicts, EveryProgramGivesTheSameFileTheSameVerdict)
{
    ASSERT_EQ(r1.size(), 120u);
    const std::string badDepth = r2.substr(0, 51) + "012x45" + r2.substr(57);
    const std::string blankDepth = r2.substr(0, 51) + "      " + r2.substr(57);
    const Case cases[] = {
        {"CR LF line ends", r1 + "\r\n" + r2 + "\r\n", ok(), ok(), ok(), ok()},
        {"LF line ends", r1 + "\n" + r2 + "\n", ok(), ok(), ok(), ok()},
        {"no line end after the last record", r1 + "\r\n" + r2, ok(), ok(), ok(), ok()},
        {"empty lines at the end", r1 + "\r\n" + r2 + "\r\n\r\n   \r\n", ok(), ok(), ok(), ok()},
        {"blanks after column 120", r1 + "   \r\n" + r2 + "\r\n", ok(), ok(), ok(), ok()},
        {"old-format records", "3" + r1.substr(1) + "\r\n3" + r2.substr(1) + "\r\n", ok(), ok(), ok(), ok()},
        // Every output of the converter and the layer maker read the records
        // after the cards (they refused the file with "MGD77 Read: Bad Data
        // Record at 1" where they took no header).
        {"header cards at the top", cards() + r1 + "\r\n" + r2 + "\r\n",
         no("ERROR in Input Data File Read.  1\nBathyra cannot deal with Attached MGD77 Standard Headers"), ok(), ok(),
         ok()},
        {"header cards at the top, LF line ends", lf(cards()) + r1 + "\n" + r2 + "\n",
         no("ERROR in Input Data File Read.  1\nBathyra cannot deal with Attached MGD77 Standard Headers"), ok(), ok(),
         ok()},
        {"empty line between records", r1 + "\r\n\r\n" + r2 + "\r\n",
         no("ERROR in Input Data File Read.  2\nempty line before this record"),
         no("MGD77 Read Error at record 2: empty line before this record"),
         no("MGD77 Read Error at record 2: empty line before this record"),
         no("empty line before this record (x.a77, line 2)")},
        {"empty first line", "\r\n" + r1 + "\r\n" + r2 + "\r\n",
         no("ERROR in Input Data File Read.  1\nFormat of MGD77 data file is Incorrect."),
         no("MGD77 Read Error at record 1: empty line before this record"),
         no("MGD77 Read Error at record 1: empty line before this record"),
         no("empty line before this record (x.a77, line 1)")},
        {"short record", r1 + "\r\n" + r2.substr(0, 100) + "\r\n",
         no("ERROR in Input Data File Read.  2\nrecord of 100 characters, shorter than 120"),
         no("MGD77 Read Error at record 2: record of 100 characters, shorter than 120"),
         no("MGD77 Read Error at record 2: record of 100 characters, shorter than 120"),
         no("record of 100 characters, shorter than 120 (x.a77, line 2)")},
        {"text after column 120", r1 + "\r\n" + r2 + " 99\r\n",
         no("ERROR in Input Data File Read.  2\nStop! Line 2 of"), no("Stop! Line 2 of"), no("Stop! Line 2 of"),
         no("Stop! Line 2 of")},
        {"letters in the plotted depth", r1 + "\r\n" + badDepth + "\r\n",
         no("ERROR in Input Data File Read.  2\n'012x45' is not a valid integer value"),
         no("'012x45' is not a valid integer value"), no("'012x45' is not a valid integer value"),
         no("'012x45' is not a valid integer value (x.a77, line 2)")},
        {"letters in a field not converted", r1 + "\r\n" + a77(4522345, -7022345, "1x3456") + "\r\n",
         no("ERROR in Input Data File Read.  2\n'1x3456' is not a valid integer value"),
         no("'1x3456' is not a valid integer value"), no("'1x3456' is not a valid integer value"),
         no("'1x3456' is not a valid integer value (x.a77, line 2)")},
        {"blank depth", blankDepth + "\r\n" + r2 + "\r\n",
         no("ERROR in Input Data File Read.  1\n'      ' is not a valid integer value"),
         no("'      ' is not a valid integer value"), no("'      ' is not a valid integer value"),
         no("'      ' is not a valid integer value (x.a77, line 1)")},
        {"a record of another type after the first", r1 + "\r\n1" + r2.substr(1) + "\r\n", ok(),
         no("MGD77 Read: Bad Data Record at 2"), no("MGD77 Read: Bad Data Record at 2"),
         no("MGD77 Read: Bad Data Record at 2")},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.write("x.a77", c.bytes);
        const ProbeResult read = run_probe({"read", file, "--format", "a77"});
        const ProbeResult toA93 = run_probe(
            {"convert", file, "--from", "a77", "--to", "a93", "--out", dir.file("o.a93")});
        const ProbeResult toA77 = run_probe(
            {"convert", file, "--from", "a77", "--to", "a77", "--out", dir.file("o.a77")});
        const ProbeResult layers = run_probe({"layers", file, "--out", dir.file(""), "--params", "5"});
        const std::pair<const char*, std::pair<const ProbeResult*, const Verdict*>> runs[] = {
            {"Bathyra", {&read, &c.bathyra}},
            {"Convira to HYD93", {&toA93, &c.conviraA93}},
            {"Convira to MGD77", {&toA77, &c.conviraA77}},
            {"Formelle", {&layers, &c.formelle}}};
        for (const auto& [program, run] : runs) {
            const auto& [r, v] = run;
            EXPECT_EQ(r->status == 0, v->accepted) << c.name << ", " << program << ": " << r->err;
            if (!v->accepted) {
                EXPECT_NE(r->err.find(v->message), std::string::npos) << c.name << ", " << program << ": " << r->err;
            }
        }
        if (c.bathyra.accepted) {
            EXPECT_EQ(read.value("records"), "2") << c.name;
        }
        if (c.conviraA93.accepted) {
            EXPECT_EQ(toA93.value("records_in"), "2") << c.name;
        }
        if (c.conviraA77.accepted) {
            EXPECT_EQ(toA77.value("records_in"), "2") << c.name;
        }
        if (c.formelle.accepted) {
            EXPECT_EQ(layers.value("points"), "2") << c.name;
        }
    }
}

// An MGD77 file as the archives and GMT distribute it, its 24 header cards at
// the top, made here by GMT (written to netCDF and back by mgd77convert):
// every output of the converter takes the records after the cards, and the
// layer maker takes them too, its metadata from the cards where no .h77 lies
// beside the file. GMT's own listing of the file is the reference.
TEST(Mgd77Verdicts, AFileWithItsHeaderCardsAtTheTopIsReadByEveryOutput)
{
    REQUIRE_TOOL("gmt");
    REQUIRE_TOOL("ogrinfo");
    // Card 1: the survey and its data centre (columns 15-22); card 2: the
    // platform (columns 19-39).
    const std::string header = mgd77_header_cards("4TST1    MGD77NGDC", std::string(18, ' ') + "R/V TESTER");
    const std::string records = mgd77_depth_records("TST1", {12345, 22345, 999999});
    const GmtConverted gmt = gmt_mgd77convert("TST1", header + records, "aca");
    ASSERT_EQ(gmt.run.status, 0) << gmt.run.err;
    ASSERT_EQ(gmt.bytes.substr(0, 5), "4TST1") << "GMT writes the cards at the top";
    TempDir dir;
    const std::string file = dir.write("KEY/TST1.a77", gmt.bytes);
    const Mgd77List ref = mgd77list_as_is(dir.write("ref/TST1.mgd77", gmt.bytes), "lon,lat,depth");
    ASSERT_EQ(ref.run.status, 0) << ref.run.err;
    ASSERT_EQ(ref.rows.size(), 3u);

    for (const char* to : {"xyz", "a93", "b93", "a77", "m77t"}) {
        SCOPED_TRACE(to);
        const std::string out = dir.file(std::string("out/TST1.") + (std::string(to) == "xyz" ? "xyz" : to));
        const ProbeResult r = run_probe(
            {"convert", file, "--from", "a77", "--to", to, "--out", out, "--param", "topo"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("records_in"), "3");
        if (std::string(to) == "xyz") {
            // Records with a depth, as GMT lists them.
            std::istringstream lines(dir.read("out/TST1.xyz"));
            std::string line;
            std::size_t i = 0;
            for (; std::getline(lines, line); ++i) {
                double x = 0, y = 0, z = 0;
                ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf", &x, &y, &z), 3) << line;
                ASSERT_LT(i, ref.rows.size());
                EXPECT_NEAR(x, std::stod(ref.rows[i][0]), 1e-6) << line;
                EXPECT_NEAR(y, std::stod(ref.rows[i][1]), 1e-6) << line;
                EXPECT_NEAR(z, std::stod(ref.rows[i][2]), 0.05) << line;
            }
            EXPECT_EQ(i, 2u) << "the record without a depth is not written";
            EXPECT_EQ(ref.rows[2][2], "NaN");
        } else if (std::string(to) == "a93") {
            // The records with a depth, as in XYZ.
            const std::string a93 = dir.read("out/TST1.a93");
            ASSERT_EQ(a93.size(), 2u * 39);
            for (std::size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(std::stol(a93.substr(i * 39 + 8, 9)), std::lround(std::stod(ref.rows[i][1]) * 1e6));
                EXPECT_EQ(std::stol(a93.substr(i * 39 + 17, 10)), std::lround(std::stod(ref.rows[i][0]) * 1e6));
            }
        } else if (std::string(to) == "b93") {
            EXPECT_EQ(dir.read("out/TST1.b93").size(), 2u * 14);
        }
    }

    OgrFeature row;
    ASSERT_NO_FATAL_FAILURE(layers_metadata_row(file, dir.file("KEY"), "3", row));
    EXPECT_EQ(row.fields.at("CENTER_ID"), "NGDC");
    EXPECT_EQ(row.fields.at("PLATFORM"), "R/V TESTER");
}

}  // namespace marvik::test
