// Text files as the field hands them over: a UTF-8 byte-order mark at the
// start (editors and spreadsheets on other systems write one), ESRI headers
// whose keywords and values are separated by TABs (GDAL reads them), and
// files that are refused, whose refusal must say which file, where and why.
// The inputs are made by GMT and GDAL here; their own reading of the same
// file (without the mark) is the model.
#include "bathyra_lines.h"
#include "probe_run.h"

#include "support/m77t_cases.h"
#include "support/mgd77_cards.h"
#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace marvik::test {

namespace {

const std::string bom = "\xEF\xBB\xBF";

// The lines of GMT's listing of a cruise file laid out as GMT reads it.
std::size_t gmt_records(const std::string& path, const std::string& columns)
{
    const Mgd77List l = mgd77list_as_is(path, columns);
    EXPECT_EQ(l.run.status, 0) << l.run.err;
    return l.rows.size();
}

// The header lines of an ESRI ASCII grid or a .hdr file with the blanks
// between keyword and value made one TAB.
std::string tab_separated_header(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const bool keyword = !line.empty() && std::isalpha(static_cast<unsigned char>(line[0]));
        const std::size_t blank = line.find(' ');
        if (keyword && blank != std::string::npos) {
            const std::size_t value = line.find_first_not_of(' ', blank);
            line = line.substr(0, blank) + "\t" + line.substr(value);
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace

// A mark at the start of a text file is passed over by every reader: each
// program reads the file as it reads it without the mark, the records GMT
// and GDAL find in it. (A GMT MGD77T file with a mark was refused with
// "'DATE_CREAT' is not a valid floating point value".)
TEST(FieldTextFiles, AByteOrderMarkAtTheStartIsPassedOver)
{
    REQUIRE_TOOL("gmt");
    REQUIRE_TOOL("gdal_translate");
    TempDir dir;
    const std::string mgd77 = mgd77_header_cards("4TST1    MGD77NGDC", std::string(18, ' ') + "R/V TESTER") +
                              mgd77_depth_records("TST1", {12345, 22345, 32345, 42345});
    const GmtConverted m77t = gmt_mgd77convert("TST1", mgd77, "am");
    ASSERT_EQ(m77t.run.status, 0) << m77t.run.err;
    ASSERT_EQ(gmt_records(dir.write("ref/TST1.m77t", m77t.bytes), "lon,lat,depth"), 4u);
    const GmtConverted a77 = gmt_mgd77convert("TST1", mgd77, "aca");
    ASSERT_EQ(a77.run.status, 0) << a77.run.err;
    ASSERT_EQ(gmt_records(dir.write("ref/TST1.mgd77", a77.bytes), "lon,lat,depth"), 4u);
    const Mgd77List xyz = mgd77list_as_is(dir.file("ref/TST1.m77t"), "lon,lat,depth");
    std::string xyzText;
    for (const std::vector<std::string>& row : xyz.rows) xyzText += row[0] + "\t" + row[1] + "\t" + row[2] + "\n";
    dir.write("src.asc", "ncols 3\r\nnrows 2\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.5\r\nNODATA_value -9999\r\n"
                         "1 2 -9999\r\n4 5 6\r\n");
    const CommandResult grid = run_command(
        {"gdal_translate", "-q", "-of", "AAIGrid", dir.file("src.asc"), dir.file("ref/g.asc")});
    ASSERT_EQ(grid.status, 0) << grid.err;
    ASSERT_EQ(gdalinfo_stats(dir.file("ref/g.asc")).validCells, 5);
    // HYD93 has no tool of the field's to write it: two records by hand.
    const std::string a93 = a93_line("SURVEY01", 45123450, -70123450, 12345) +
                            a93_line("SURVEY01", 45223450, -70223450, 22345);

    struct Case {
        const char* what;
        std::string name, bytes;
        std::vector<std::string> args;  // FILE stands for the file
        const char* countKey;
        std::string count;
    };
    const std::vector<Case> cases = {
        {"Bathyra, MGD77T",
         "TST1.m77t",
         m77t.bytes,
         {"read", "FILE", "--format", "m77t", "--param", "topo"},
         "records",
         "4"},
        {"Trakora, MGD77T", "TST1.m77t", m77t.bytes, {"trakora-read", "FILE"}, "records", "4"},
        {"Convira, MGD77T",
         "TST1.m77t",
         m77t.bytes,
         {"convert", "FILE", "--from", "m77t", "--to", "a93", "--out", "OUT.a93", "--param", "topo"},
         "records_in",
         "4"},
        {"Formelle, MGD77T",
         "TST1.m77t",
         m77t.bytes,
         {"layers", "FILE", "--out", "DIR", "--params", "5"},
         "points",
         "4"},
        {"Corvella, MGD77T", "TST1.m77t", m77t.bytes, {"corvella-merge", "FILE", "OTHER", "OUT.m77t"}, "primary", "4"},
        {"Convira, MGD77",
         "TST1.a77",
         a77.bytes,
         {"convert", "FILE", "--from", "a77", "--to", "a93", "--out", "OUT.a93", "--param", "topo"},
         "records_in",
         "4"},
        {"Formelle, MGD77", "TST1.a77", a77.bytes, {"layers", "FILE", "--out", "DIR", "--params", "5"}, "points", "4"},
        {"Bathyra, XYZ", "TST1.xyz", xyzText, {"read", "FILE", "--format", "xya", "--param", "topo"}, "records", "4"},
        {"Convira, XYZ",
         "TST1.xyz",
         xyzText,
         {"convert", "FILE", "--from", "xyz", "--to", "a93", "--out", "OUT.a93", "--param", "topo"},
         "records_in",
         "4"},
        {"Formelle, XYZ", "TST1.xyz", xyzText, {"layers", "FILE", "--out", "DIR", "--params", "5"}, "points", "4"},
        {"Bathyra, HYD93", "S1.a93", a93, {"read", "FILE", "--format", "a93"}, "records", "2"},
        {"Bathyra, grid", "g.asc", dir.read("ref/g.asc"), {"plot", "FILE", "--format", "asc"}, "plotted", "5"},
        {"grid header", "g.asc", dir.read("ref/g.asc"), {"grid-header", "FILE"}, "Numcols", "3"},
        {"Rastova",
         "g.asc",
         dir.read("ref/g.asc"),
         {"grid-translate", "FILE", "--to", "xyz", "--out", "OUT.xyz", "--omit-empty"},
         "cells",
         "5"},
    };
    for (const Case& c : cases) {
        for (const bool marked : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (marked ? ", with the mark" : ", without it"));
            const std::string folder = std::string(marked ? "marked" : "plain") + "/" + c.what + "/";
            const std::string file = dir.write(folder + "in/" + c.name, (marked ? bom : "") + c.bytes);
            std::vector<std::string> args;
            for (const std::string& a : c.args) {
                if (a == "FILE") args.push_back(file);
                else if (a == "DIR")
                    args.push_back(dir.file(folder + "in"));
                else if (a == "OTHER")
                    args.push_back(dir.write(folder + "other.m77t", m77t_cases::record(false, "0900", "11", "21")));
                else if (a.rfind("OUT", 0) == 0)
                    args.push_back(dir.file(folder + "out" + a.substr(3)));
                else
                    args.push_back(a);
            }
            const ProbeResult r = run_probe(args);
            ASSERT_EQ(r.status, 0) << r.err << r.out;
            EXPECT_EQ(r.value(c.countKey), c.count) << r.out;
        }
    }
}

// An ESRI ASCII grid and a .hdr keyword file whose keywords and values are
// separated by TABs are read as GDAL reads them (its own grids, the blanks
// after each keyword made a TAB): the same size and extremes, and the same
// cells in the same places (the grid translated, read back by GDAL).
TEST(FieldTextFiles, GridHeadersSeparatedByTabsAreReadAsGdalReadsThem)
{
    REQUIRE_TOOL("gdal_translate");
    TempDir dir;
    dir.write("src.asc", "ncols 3\r\nnrows 2\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.5\r\nNODATA_value -9999\r\n"
                         "1 2 -9999\r\n4 5.5 6\r\n");
    struct Case {
        const char* what;
        std::vector<std::string> gdal;
        std::string grid, header, format;  // header: the file given TABs
    };
    const std::vector<Case> cases = {
        {"ESRI ASCII", {"-of", "AAIGrid"}, "g.asc", "g.asc", "asc"},
        {"EHdr", {"-of", "EHdr", "-ot", "Float32"}, "g.bil", "g.hdr", "bil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> make = {"gdal_translate", "-q"};
        make.insert(make.end(), c.gdal.begin(), c.gdal.end());
        make.insert(make.end(), {dir.file("src.asc"), dir.file(c.grid)});
        const CommandResult made = run_command(make);
        ASSERT_EQ(made.status, 0) << made.err;
        const std::string tabbed = tab_separated_header(dir.read(c.header));
        ASSERT_NE(tabbed, dir.read(c.header));
        dir.write(c.header, tabbed);
        const GdalGrid model = gdalinfo(dir.file(c.grid));
        ASSERT_EQ(model.run.status, 0) << model.run.err;
        ASSERT_EQ(model.columns, 3) << "GDAL reads the header with its TABs";
        const GdalStats stats = gdalinfo_stats(dir.file(c.grid));
        ASSERT_EQ(stats.validCells, 5);

        const ProbeResult h = run_probe({"grid-header", dir.file(c.grid)});
        ASSERT_EQ(h.status, 0) << h.err;
        EXPECT_EQ(h.value("Numcols"), "3");
        EXPECT_EQ(h.value("Numrows"), "2");
        EXPECT_EQ(h.value("NoData_Value"), "-9999");
        EXPECT_EQ(h.value("Min_Value"), "1");
        EXPECT_EQ(h.value("Max_Value"), "6");
        const ProbeResult p = run_probe({"plot", dir.file(c.grid), "--format", c.format});
        ASSERT_EQ(p.status, 0) << p.err;
        EXPECT_EQ(p.value("plotted"), "5");
        const ProbeResult t = run_probe(
            {"grid-translate", dir.file(c.grid), "--to", "asc", "--out", dir.file("o.asc")});
        ASSERT_EQ(t.status, 0) << t.err;
        const std::vector<GdalXyzCell> want = gdal_xyz_cells(dir.file(c.grid), dir.file("want.xyz"));
        const std::vector<GdalXyzCell> got = gdal_xyz_cells(dir.file("o.asc"), dir.file("got.xyz"));
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].x, want[i].x);
            EXPECT_DOUBLE_EQ(got[i].y, want[i].y);
            EXPECT_DOUBLE_EQ(std::stod(got[i].value), std::stod(want[i].value));
        }
    }
}

// A refused file: the refusal names the file, the record or line, and why,
// in every program that reads it. The files are GMT's, one line spoiled.
TEST(FieldTextFiles, RefusalsNameTheFileTheRecordAndTheReason)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    const std::string mgd77 = mgd77_header_cards("4TST1    MGD77NGDC") +
                              mgd77_depth_records("TST1", {12345, 22345, 32345, 42345});
    const GmtConverted m77t = gmt_mgd77convert("TST1", mgd77, "am");
    ASSERT_EQ(m77t.run.status, 0) << m77t.run.err;
    const Mgd77List listed = mgd77list_as_is(dir.write("ref/TST1.m77t", m77t.bytes), "lon,lat,depth");
    ASSERT_EQ(listed.rows.size(), 4u);
    // GMT's records: the third one's latitude spoiled.
    std::vector<std::string> lines;
    std::istringstream in(m77t.bytes);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 6u);  // the header's title line and record, four records
    std::string badM77t;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i];
        if (i == 4) l.replace(l.find("\t45."), 4, "\t4x.");
        badM77t += l + "\n";
    }
    std::string badXyz;
    for (std::size_t i = 0; i < listed.rows.size(); ++i)
        badXyz += (i == 2 ? std::string("-70.3 forty-five 3234.5")
                          : listed.rows[i][0] + " " + listed.rows[i][1] + " " + listed.rows[i][2]) +
                  "\n";
    // Records only, the third one's latitude spoiled.
    std::string badA77;
    for (int i = 0; i < 4; ++i) {
        std::string r = mgd77_record("TST1", 4512345 + i * 10000, -7012345 - i * 10000);
        if (i == 2) r.replace(27, 3, "+4x");
        badA77 += r + "\r\n";
    }
    struct Case {
        const char* what;
        std::string name, bytes;
        std::vector<std::string> args;
        std::vector<std::string> said;  // each must be in the refusal (FILE: the path)
    };
    const std::vector<Case> cases = {
        {"Bathyra, XYZ",
         "bad.xyz",
         badXyz,
         {"read", "FILE", "--format", "xya", "--param", "topo"},
         {"ERROR in Input Data File Read.  3", "FILE", "three numbers"}},
        {"Bathyra, MGD77T",
         "bad.m77t",
         badM77t,
         {"read", "FILE", "--format", "m77t", "--param", "topo"},
         {"ERROR in Input Data File Read.  3", "FILE", "'4x.32345' is not a valid floating point value"}},
        {"Bathyra, MGD77",
         "bad.a77",
         badA77,
         {"read", "FILE", "--format", "a77", "--param", "topo"},
         {"ERROR in Input Data File Read.  3", "FILE", "Bad MGD77 position: +4x32345"}},
        {"Trakora, MGD77T",
         "bad.m77t",
         badM77t,
         {"trakora-read", "FILE"},
         {"ERROR in Input Data File Read: 3", "FILE", "'4x.32345' is not a valid floating point value"}},
        {"Formelle, XYZ",
         "bad.xyz",
         badXyz,
         {"layers", "FILE", "--out", "DIR", "--params", "5"},
         {"in ASCII XYZ File at record 3", "(bad.xyz, line 3)"}},
        {"Formelle, MGD77T",
         "bad.m77t",
         badM77t,
         {"layers", "FILE", "--out", "DIR", "--params", "5"},
         {"'4x.32345' is not a valid floating point value", "(bad.m77t, line 5)"}},
        {"Convira, XYZ",
         "bad.xyz",
         badXyz,
         {"convert", "FILE", "--from", "xyz", "--to", "a93", "--out", "OUT.a93", "--param", "topo"},
         {"bad.xyz", "record 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = std::string(c.what) + "/";
        const std::string file = dir.write(folder + c.name, c.bytes);
        std::vector<std::string> args;
        for (const std::string& a : c.args) {
            if (a == "FILE") args.push_back(file);
            else if (a == "DIR")
                args.push_back(dir.file(folder));
            else if (a.rfind("OUT", 0) == 0)
                args.push_back(dir.file(folder + "out" + a.substr(3)));
            else
                args.push_back(a);
        }
        const ProbeResult r = run_probe(args);
        EXPECT_EQ(r.status, 1) << r.out;
        for (const std::string& s : c.said) EXPECT_NE(r.err.find(s == "FILE" ? file : s), std::string::npos) << s;
    }
}

}  // namespace marvik::test
