// One table: the same HYD93 files given to every program that reads them,
// through the programs' own paths (Bathyra's opening read, Convira's
// conversion, Formelle's layers), and each program's verdict. They read
// through one codec, so a file is taken or refused alike everywhere; only
// the way each names the place differs.
#include "probe_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace marvik::test {

namespace {

std::string a93(int lat, int lon, int depth)
{
    char line[64];
    std::snprintf(line, sizeof line, "%-8s%9d%10d%6d0711\r\n", "SURV1", lat, lon, depth);
    return line;
}

std::string b93(int lat, int lon, int depth)
{
    std::string b;
    for (int v : {lat, lon, depth})
        for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xff);
    b += std::string("\xc7\x02", 2);  // 711
    return b;
}

const std::string r1 = a93(40500000, -70000000, 1234);
const std::string r2 = a93(40600000, -70100000, 1240);
const std::string body1 = r1.substr(0, 37);

struct Verdict {
    bool accepted;
    std::string message;  // what the refusal says (a part of it); empty when accepted
};

struct Case {
    const char* name;
    const char* ext;
    std::string bytes;
    Verdict bathyra, convira, formelle;
};

Verdict ok() { return {true, ""}; }
Verdict no(std::string m) { return {false, std::move(m)}; }

}  // namespace

TEST(Hyd93Verdicts, EveryProgramGivesTheSameFileTheSameVerdict)
{
    const Case cases[] = {
        {"two records", "a93", r1 + r2, ok(), ok(), ok()},
        {"empty lines at the end", "a93", r1 + r2 + "\r\n  \r\n", ok(), ok(), ok()},
        {"blanks after column 37", "a93", body1 + "   \r\n" + r2, ok(), ok(), ok()},
        {"no line end after the last record", "a93", r1 + r2.substr(0, 37), ok(), ok(), ok()},
        {"empty line between records", "a93", r1 + "\r\n" + r2,
         no("ERROR in Input Data File Read.  2\nempty line before this record"),
         no("HYD93 Read Error at record 2: empty line before this record"),
         no("empty line before this record (x.a93, line 2)")},
        {"text after column 37", "a93", r1 + body1 + " 99\r\n",
         no("ERROR in Input Data File Read.  2\ntext beyond column 37"),
         no("HYD93 Read Error at record 2: text beyond column 37"), no("text beyond column 37 (x.a93, line 2)")},
        {"short record", "a93", r1 + r2.substr(0, 36) + "\r\n",
         no("ERROR in Input Data File Read.  2\nrecord of 36 characters, shorter than 37"),
         no("HYD93 Read Error at record 2: record of 36 characters, shorter than 37"),
         no("record of 36 characters, shorter than 37 (x.a93, line 2)")},
        {"letters in the depth", "a93", r1 + std::string(r2).replace(27, 6, "   1x3"),
         no("ERROR in Input Data File Read.  2\n'1x3' is not a valid integer value"),
         no("HYD93 Read Error at record 2: '1x3' is not a valid integer value"),
         no("'1x3' is not a valid integer value (x.a93, line 2)")},
        {"blank depth", "a93", std::string(r1).replace(27, 6, "      ") + r2,
         no("ERROR in Input Data File Read.  1\n'' is not a valid integer value"),
         no("HYD93 Read Error at record 1: '' is not a valid integer value"),
         no("'' is not a valid integer value (x.a93, line 1)")},
        {"binary records", "b93", b93(40500000, -70000000, 1234) + b93(40600000, -70100000, 1240), ok(), ok(), ok()},
        {"binary file ending inside a record", "b93", b93(40500000, -70000000, 1234) + b93(1, 2, 3).substr(0, 5),
         no("ERROR in Input Data File Read.  2\nIncomplete last record (5 of 14 bytes) in x.b93"),
         no("HYD93 Read Error at record 2: Incomplete last record (5 of 14 bytes) in x.b93"),
         no("Incomplete last record (5 of 14 bytes) in x.b93")},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.write(std::string("x.") + c.ext, c.bytes);
        const ProbeResult read = run_probe({"read", file, "--format", c.ext});
        const ProbeResult convert = run_probe({"convert", file, "--from", c.ext, "--to",
                                               c.ext == std::string("a93") ? "b93" : "a93", "--out", dir.file("out")});
        const ProbeResult layers = run_probe({"layers", file, "--out", dir.file(""), "--params", "5"});
        const std::pair<const char*, std::pair<const ProbeResult*, const Verdict*>> runs[] = {
            {"Bathyra", {&read, &c.bathyra}},
            {"Convira", {&convert, &c.convira}},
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
            EXPECT_EQ(convert.value("records_in"), "2") << c.name;
            EXPECT_EQ(layers.value("points"), "2") << c.name;
        }
    }
}

}  // namespace marvik::test
