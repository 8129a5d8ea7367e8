// One table: the same MGD77T and MAG88T files given to every program that
// reads them, through the programs' own paths (Bathyra's opening read,
// Trakora's read, Convira's conversion, Formelle's layers, Corvella's merge),
// and each program's verdict. They read through one record stream, so a file
// is taken or refused alike everywhere; only the way each names the place
// differs. Quarion's download reads the same files in its own tests
// (m77t_cases.h holds them).
#include "layers_metadata.h"
#include "probe_run.h"

#include "support/m77t_cases.h"
#include "support/mgd77_cards.h"
#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

namespace marvik::test {

namespace {

using m77t_cases::Case;
using m77t_cases::Refusal;

struct Verdict {
    bool accepted;
    std::string message;  // what the refusal says (a part of it); empty when accepted
};
Verdict ok() { return {true, ""}; }
Verdict no(std::string m) { return {false, std::move(m)}; }

}  // namespace

TEST(Mgd77tVerdicts, EveryProgramGivesTheSameFileTheSameVerdict)
{
    for (const bool mag : {false, true}) {
        const std::string ext = mag ? "m88t" : "m77t";
        const std::string name = "x." + ext;
        for (const Case& c : m77t_cases::cases(mag)) {
            SCOPED_TRACE(ext + ", " + c.name);
            TempDir dir;
            const std::string file = dir.write(name, c.text);
            const Refusal& f = c.refusal;
            const std::string n = std::to_string(f.record);
            const bool taken = f.record == 0;
            auto verdict = [&](const std::string& message) { return taken ? ok() : no(message); };
            struct Run {
                const char* program;
                ProbeResult result;
                Verdict verdict;
                const char* countKey;
            };
            std::vector<Run> runs;
            runs.push_back({"Bathyra", run_probe({"read", file, "--format", ext, "--param", mag ? "totmag" : "topo"}),
                            verdict("ERROR in Input Data File Read.  " + n + "\n" + f.why), "records"});
            runs.push_back({"Trakora", run_probe({"trakora-read", file}),
                            verdict("ERROR in Input Data File Read: " + n + "  Primary Map Data\\n" + f.why),
                            "records"});
            runs.push_back({"Formelle", run_probe({"layers", file, "--out", dir.file(""), "--params", mag ? "8" : "5"}),
                            verdict(f.why + " (" + name + ", line " + std::to_string(f.line) + ")"), "points"});
            if (!mag) {
                runs.push_back({"Convira",
                                run_probe({"convert", file, "--from", "m77t", "--to", "a93", "--out",
                                           dir.file("out.a93"), "--param", "topo"}),
                                verdict("MGD77T Read Error at record " + n + ": " + f.why), "records_in"});
                const std::string other = dir.write("other.m77t", m77t_cases::record(false, "0900", "11", "21"));
                runs.push_back({"Corvella", run_probe({"corvella-merge", file, other, dir.file("out.m77t")}),
                                verdict("Merge Error at:\\n" + name + ":" + n + "\\nother.m77t:1\\n" + f.why),
                                "primary"});
            }
            for (const Run& r : runs) {
                EXPECT_EQ(r.result.status == 0, r.verdict.accepted) << r.program << ": " << r.result.err;
                if (r.verdict.accepted) EXPECT_EQ(r.result.value(r.countKey), "2") << r.program;
                else
                    EXPECT_NE(r.result.err.find(r.verdict.message), std::string::npos)
                        << r.program << ": " << r.result.err;
            }
        }
    }
}

// Files joined with their title lines: where a title line is no record is
// the one rule the programs really differ on (the reader's Titles option).
// The sounding plotter, the trackline plotter (the editors of one file give
// it one verdict) and the converter take such files whole (titles
// anywhere); the layer maker and the merge take titles at the top only, so
// the second title line is their record 2 and is refused by its first field
// that is no number.
TEST(Mgd77tVerdicts, EachProgramsTitleRuleOnFilesJoinedWithTheirTitles)
{
    for (const bool mag : {false, true}) {
        const std::string ext = mag ? "m88t" : "m77t";
        const std::string name = "x." + ext;
        SCOPED_TRACE(ext);
        TempDir dir;
        const std::string title = (mag ? m88t_title_line() : m77t_title_line()) + "\r\n";
        const std::string file = dir.write(name, title + m77t_cases::record(mag, "1000", "10.5", "20.5") + title +
                                                     m77t_cases::record(mag, "1010", "10.6", "20.6"));
        const std::string lat = "'LAT' is not a valid floating point value";
        struct Run {
            const char* program;
            ProbeResult result;
            Verdict verdict;
            const char* countKey;
        };
        std::vector<Run> runs;
        runs.push_back({"Bathyra", run_probe({"read", file, "--format", ext, "--param", mag ? "totmag" : "topo"}), ok(),
                        "records"});
        runs.push_back({"Trakora", run_probe({"trakora-read", file}), ok(), "records"});
        runs.push_back({"Formelle", run_probe({"layers", file, "--out", dir.file(""), "--params", mag ? "8" : "5"}),
                        no(lat + " (" + name + ", line 3)"), "points"});
        if (!mag) {
            runs.push_back({"Convira",
                            run_probe({"convert", file, "--from", "m77t", "--to", "a93", "--out", dir.file("out.a93"),
                                       "--param", "topo"}),
                            ok(), "records_in"});
            const std::string other = dir.write("other.m77t", m77t_cases::record(false, "0900", "11", "21"));
            runs.push_back({"Corvella", run_probe({"corvella-merge", file, other, dir.file("out.m77t")}),
                            no("Merge Error at:\\n" + name +
                               ":2\\nother.m77t:1\\n'TIMEZONE' is not a valid floating "
                               "point value"),
                            "primary"});
        }
        for (const Run& r : runs) {
            EXPECT_EQ(r.result.status == 0, r.verdict.accepted) << r.program << ": " << r.result.err;
            if (r.verdict.accepted) EXPECT_EQ(r.result.value(r.countKey), "2") << r.program;
            else
                EXPECT_NE(r.result.err.find(r.verdict.message), std::string::npos) << r.program << ": " << r.result.err;
        }
    }
}

// An MGD77T file as GMT writes it (made here by mgd77convert from an MGD77
// file), one line given text after its 26th field, which the format does not
// read and GMT reads past: every program reads the file as GMT does; a copy
// into the same format (the converter's MGD77T of every field, the merge)
// keeps the text, the converter's copy keeping the line as it stands; a
// conversion to another format (XYZ, shapefile layers) says in its summary
// how many lines held text it did not take over.
TEST(Mgd77tVerdicts, TextAfterTheLastFieldIsNotReadAndCopiesKeepIt)
{
    REQUIRE_TOOL("gmt");
    const std::string mgd77 = mgd77_header_cards("4TST1    MGD77") + mgd77_depth_records("TST1", {12345, 22345, 32345});
    const GmtConverted gmt = gmt_mgd77convert("TST1", mgd77, "am");
    ASSERT_EQ(gmt.run.status, 0) << gmt.run.err;
    // The second data line (the fourth line: GMT's header title and record,
    // the first record) gets text after its 26th field.
    std::vector<std::string> lines;
    std::istringstream in(gmt.bytes);
    for (std::string l; std::getline(in, l);) lines.push_back(l.back() == '\r' ? l.substr(0, l.size() - 1) : l);
    ASSERT_EQ(lines.size(), 5u);
    // GMT leaves the empty last columns out: they are put back first.
    const auto tabs = std::count(lines[3].begin(), lines[3].end(), '\t');
    ASSERT_LE(tabs, 25) << lines[3];
    const std::string extended = lines[3] + std::string(static_cast<std::size_t>(25 - tabs), '\t') +
                                 "\tnot read\t-12.5";
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 3 ? extended : lines[i]) + "\r\n";
    TempDir dir;
    const std::string file = dir.write("KEY/TST1.m77t", text);
    const Mgd77List ref = mgd77list_as_is(dir.write("ref/TST1.m77t", text), "lon,lat,depth");
    ASSERT_EQ(ref.run.status, 0) << ref.run.err;
    ASSERT_EQ(ref.rows.size(), 3u);

    const ProbeResult read = run_probe({"read", file, "--format", "m77t", "--param", "topo"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.value("records"), "3");
    const ProbeResult trakora = run_probe({"trakora-read", file});
    EXPECT_EQ(trakora.status, 0) << trakora.err;
    EXPECT_EQ(trakora.value("records"), "3");

    // To XYZ: GMT's values, and the summary's count.
    const ProbeResult xyz = run_probe(
        {"convert", file, "--from", "m77t", "--to", "xyz", "--out", dir.file("out/x.xyz"), "--param", "topo"});
    ASSERT_EQ(xyz.status, 0) << xyz.err;
    EXPECT_EQ(xyz.value("records_in"), "3");
    const std::vector<std::string> listed = xyz.values("listed");
    EXPECT_NE(std::find(listed.begin(), listed.end(),
                        "   1 lines with text beyond the last field (not converted): " + file),
              listed.end())
        << xyz.out;
    std::istringstream points(dir.read("out/x.xyz"));
    std::size_t n = 0;
    for (std::string l; std::getline(points, l); ++n) {
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(std::sscanf(l.c_str(), "%lf %lf %lf", &x, &y, &z), 3) << l;
        ASSERT_LT(n, ref.rows.size());
        EXPECT_NEAR(x, std::stod(ref.rows[n][0]), 1e-6);
        EXPECT_NEAR(y, std::stod(ref.rows[n][1]), 1e-6);
        EXPECT_NEAR(z, std::stod(ref.rows[n][2]), 0.05);
    }
    EXPECT_EQ(n, 3u);

    // A copy of every field into MGD77T: the line as it stands.
    const ProbeResult copy = run_probe(
        {"convert", file, "--from", "m77t", "--to", "m77t", "--out", dir.file("out/c.m77t")});
    ASSERT_EQ(copy.status, 0) << copy.err;
    const std::string copied = dir.read("out/c.m77t");
    EXPECT_NE(copied.find("\r\n" + extended + "\r\n"), std::string::npos) << copied;
    for (const std::string& l : copy.values("listed"))
        EXPECT_EQ(l.find("beyond the last field"), std::string::npos) << l;

    // The layers take every point and say how many lines held more.
    const ProbeResult layers = run_probe({"layers", file, "--out", dir.file("KEY"), "--params", "5"});
    ASSERT_EQ(layers.status, 0) << layers.err;
    EXPECT_EQ(layers.value("points"), "3");
    EXPECT_NE(layers.value("message").find("1 lines with text beyond the last field (not read)"), std::string::npos)
        << layers.out;

    // The merge writes the text after the record's columns.
    const std::string other = dir.write("other.m77t", m77t_cases::record(false, "0900", "11", "21"));
    const ProbeResult merge = run_probe({"corvella-merge", file, other, dir.file("out/m.m77t")});
    ASSERT_EQ(merge.status, 0) << merge.err;
    EXPECT_EQ(merge.value("primary"), "3");
    const std::string merged = dir.read("out/m.m77t");
    EXPECT_NE(merged.find("\tnot read\t-12.5\r\n"), std::string::npos) << merged;
}

// An MGD77T file as GMT writes it (made here by mgd77convert from an MGD77
// file with its header cards) holds its header at the top: the header's
// title line and record. Where no .h77t lies beside it, that header is the
// survey's metadata: the layer maker's metadata table takes its fields, and
// the converter's copy of every field into MGD77T keeps it in the .h77t it
// writes beside the copy. GMT's own reading of the header (mgd77info) is
// the model.
TEST(Mgd77tVerdicts, GmtsHeaderAtTheTopIsTheSurveysMetadata)
{
    REQUIRE_TOOL("gmt");
    const std::string mgd77 = mgd77_header_cards("4TST1    MGD77NGDC", std::string(18, ' ') + "R/V TESTER") +
                              mgd77_depth_records("TST1", {12345, 22345, 32345});
    const GmtConverted gmt = gmt_mgd77convert("TST1", mgd77, "am");
    ASSERT_EQ(gmt.run.status, 0) << gmt.run.err;
    ASSERT_EQ(gmt.bytes.rfind("SURVEY_ID\tFORMAT_77\t", 0), 0u) << "GMT writes its header at the top";
    TempDir dir;
    const Mgd77Info model = mgd77info_as_is(dir.write("ref/TST1.m77t", gmt.bytes));
    ASSERT_EQ(model.run.status, 0) << model.run.err;
    ASSERT_EQ(model.items.at("Survey_Identifier"), "TST1");
    ASSERT_EQ(model.items.at("Platform_Name"), "R/V TESTER");
    const std::string file = dir.write("KEY/TST1.m77t", gmt.bytes);

    // The layer maker's metadata row.
    OgrFeature row;
    ASSERT_NO_FATAL_FAILURE(layers_metadata_row(file, dir.file("KEY"), "3", row));
    EXPECT_EQ(row.fields.at("SURVEY_ID"), model.items.at("Survey_Identifier"));
    EXPECT_EQ(row.fields.at("CENTER_ID"), model.items.at("Data_Center_File_Number"));
    EXPECT_EQ(row.fields.at("PLATFORM"), model.items.at("Platform_Name"));

    // The converter's copy: its .h77t holds the header record GMT wrote
    // (less the NULs GMT leaves in fields it did not set), which GMT reads
    // as it reads its own file.
    const ProbeResult copy = run_probe(
        {"convert", file, "--from", "m77t", "--to", "m77t", "--out", dir.file("out/TST1.m77t")});
    ASSERT_EQ(copy.status, 0) << copy.err;
    EXPECT_EQ(copy.value("records_in"), "3");
    std::istringstream gmtLines(gmt.bytes), copyLines(dir.read("out/TST1.h77t"));
    std::string gmtTitle, gmtRecord, copyTitle, copyRecord;
    std::getline(gmtLines, gmtTitle);
    std::getline(gmtLines, gmtRecord);
    std::getline(copyLines, copyTitle);
    std::getline(copyLines, copyRecord);
    for (std::string* l : {&gmtTitle, &gmtRecord, &copyTitle, &copyRecord})
        if (!l->empty() && l->back() == '\r') l->pop_back();
    std::erase(gmtRecord, '\0');
    // GMT ends its record with a TAB after the last field.
    if (!gmtRecord.empty() && gmtRecord.back() == '\t') gmtRecord.pop_back();
    EXPECT_EQ(copyTitle, gmtTitle);
    EXPECT_EQ(copyRecord, gmtRecord);
    const Mgd77Info copied = mgd77info_m77t(dir.file("out/TST1.m77t"), dir.file("out/TST1.h77t"));
    ASSERT_EQ(copied.run.status, 0) << copied.run.err;
    for (const char* item : {"Survey_Identifier", "Format_Acronym", "Data_Center_File_Number", "Platform_Name"})
        EXPECT_EQ(copied.items.at(item), model.items.at(item)) << item;
}

}  // namespace marvik::test
