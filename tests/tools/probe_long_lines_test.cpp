// Over-long lines and files without line ends, through every text reader:
// each refuses the line by file and line number as soon as it has read more
// than the line may hold, and so in bounded memory.
#include "probe_run.h"

#include "support/sanitized.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace marvik::test {

namespace {

const std::string a93Record = "P1       40500000 -70000000001234"
                              "0711";  // 37 characters
const std::string general = " characters: the file is damaged or is not a text file.";

std::string limit_message(const std::string& path, int line, const std::string& rest)
{
    return "Stop! Line " + std::to_string(line) + " of " + path + " is longer than " + rest;
}

}  // namespace

TEST(ProbeLongLines, EveryTextReaderRefusesAnOverlongLineByFileAndLine)
{
    TempDir dir;
    const std::string longLine(3u << 20, ' ');  // three megabytes, no line end
    const std::string m77tTitle = "SURVEY_ID\tTIMEZONE\tDATE\tTIME\tLAT\tLON\r\n";
    const std::string gridHeader =
        "ncols 4\r\nnrows 2\r\nxllcorner -70\r\nyllcorner 40\r\ncellsize 0.5\r\nNODATA_value -9999\r\n1 2 3 4\r\n";
    struct Case {
        std::string file, bytes;
        std::vector<std::string> args;  // the file is appended where "@" stands
        int line;
        std::string rest;
    };
    const Case cases[] = {
        // HYD93 text: blank padding after the record is dropped, up to the
        // general limit (text after it has a verdict of its own).
        {"n.a93", a93Record + "\r\n" + a93Record + longLine, {"read", "@", "--format", "a93"}, 2, "1048576" + general},
        {"c.a93",
         a93Record + longLine,
         {"convert", "@", "--from", "a93", "--to", "b93", "--out", dir.file("c.b93")},
         1,
         "1048576" + general},
        // MGD77 records: refused at the first character beyond the record
        // that is not blank padding.
        {"m.a77",
         "5" + std::string(119, ' ') + " 9\r\n",
         {"read", "@", "--format", "a77"},
         1,
         "120 characters, the length of an MGD77 record."},
        {"c.a77",
         "5" + std::string(119, ' ') + " 9\r\n",
         {"convert", "@", "--from", "a77", "--to", "m77t", "--out", dir.file("c.m77t")},
         1,
         "120 characters, the length of an MGD77 record."},
        // Everything else: the general limit of a megabyte.
        {"b.m77t", m77tTitle + longLine, {"read", "@", "--format", "m77t"}, 2, "1048576" + general},
        {"t.m77t", m77tTitle + longLine, {"trakora-read", "@"}, 2, "1048576" + general},
        {"x.xyz", "-70.5 42.25 12\r\n" + longLine, {"read", "@", "--format", "xya"}, 2, "1048576" + general},
        {"g.asc",
         gridHeader + longLine,
         {"grid-header", "@"},
         8,
         "1049088 characters, the most a line of 8 cells can take."},
        {"r.asc",
         gridHeader + longLine,
         {"grid-translate", "@", "--to", "xyz", "--out", dir.file("r.xyz")},
         8,
         "1049088 characters, the most a line of 8 cells can take."},
        {"coast.txt",
         "-70.0 40.0\r\n" + longLine,
         {"coast-export", "--view", "41,39,-71,-69", "--format", "gmt", "--out", dir.file("c.gmt"), "--ascii", "@"},
         2,
         "1048576" + general},
        {"o.opt77t",
         "INPUTFORMAT=1\r\n" + longLine,
         {"read", dir.write("o.dat", "1 2 3\r\n"), "--format", "other", "--layout", "@"},
         2,
         "1048576" + general},
        {"inv.h77ts", longLine, {"search", "@"}, 1, "1048576" + general},
        {"h.h77", longLine, {"h77-to-h77t", "@"}, 1, "1048576" + general},
        {"tip/h_llbox.rtf",
         "{\\rtf1 " + longLine + "}",
         {"dialog", "TdialogLatLonBox", "--help", dir.file("tip/"), "--do", "key editTopLat F1"},
         1,
         "1048576" + general},
    };
    std::filesystem::create_directories(dir.path() / "tip");
    for (const Case& c : cases) {
        const std::string path = dir.write(c.file, c.bytes);
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a == "@") a = path;
        const ProbeResult r = run_probe(args);
        const std::string said = r.err + r.out;
        EXPECT_NE(said.find(limit_message(path, c.line, c.rest)), std::string::npos) << c.file << ": " << said;
        if (c.args[0] != "dialog") {
            EXPECT_EQ(r.status, 1) << c.file;
        }
    }
}

// One record and then a gigabyte without a line end (a sparse file, so the
// test writes almost nothing): under a ceiling far below the file's size the
// readers refuse it with their message, having read no more than the limit.
// AddressSanitizer reserves terabytes of address space when a program starts,
// so a sanitized probe runs without the limit; the refusal is checked all
// the same.
constexpr const char* addressSpaceLimit = addressSanitized ? "true" : "ulimit -v 409600";
TEST(ProbeLongLines, AFileWithoutLineEndsIsRefusedInBoundedMemory)
{
    TempDir dir;
    struct Case {
        std::string file, head;
        std::vector<std::string> args;
        std::string rest;
    } cases[] = {
        {"s.a93", a93Record, {"read", "@", "--format", "a93"}, "1048576" + general},
        {"s.m77t", "S1\t\t20130105\t1200\t10\t20", {"trakora-read", "@"}, "1048576" + general},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write(c.file, c.head);
        std::filesystem::resize_file(path, std::uintmax_t(1) << 30);
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a == "@") a = path;
        const ProbeResult r = run_probe_limited(addressSpaceLimit, args);
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_NE(r.err.find(limit_message(path, 1, c.rest)), std::string::npos) << c.file << ": " << r.err;
        EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
    }
}

}  // namespace marvik::test
