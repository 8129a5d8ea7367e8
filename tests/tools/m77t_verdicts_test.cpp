// One table: the same MGD77T and MAG88T files given to every program that
// reads them, through the programs' own paths (Bathyra's opening read,
// Trakora's read, Convira's conversion, Formelle's layers, Corvella's merge),
// and each program's verdict. They read through one record stream, so a file
// is taken or refused alike everywhere; only the way each names the place
// differs. Quarion's download reads the same files in its own tests
// (m77t_cases.h holds them).
#include "probe_run.h"

#include "support/m77t_cases.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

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
// The sounding plotter and the converter take such files whole (titles
// anywhere); the trackline plotter's primary read (its reference read takes
// them, TrackRead.ReferenceRecordsCarryTheirValuesAndAreMarkedReference),
// the layer maker and the merge take titles at the top only, so the second
// title line is their record 2 and is refused by its first field that is no
// number.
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
        runs.push_back({"Trakora", run_probe({"trakora-read", file}),
                        no("ERROR in Input Data File Read: 2  Primary Map Data\\n" + lat), "records"});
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

}  // namespace marvik::test
