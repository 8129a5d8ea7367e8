// One table: the same ASCII XYZ files given to every program that reads
// them, through the programs' own paths (Bathyra's opening read, Convira's
// conversion, Formelle's layers), and each program's verdict. The lines are
// split by one codec, so a file is taken or refused alike everywhere, but
// for Bathyra's comma lines: a part that is no number there does not stop
// the read (the record has no position or no value, and a save writes its
// line back as it stands).
#include "probe_run.h"

#include "support/carter_text.h"
#include "support/mgd77_cards.h"
#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace marvik::test {

namespace {

struct Verdict {
    bool accepted;
    std::string message;  // what the refusal says (a part of it); empty when accepted
};

struct Case {
    const char* name;
    std::string bytes;
    Verdict bathyra, convira, formelle;
    int records;  // records of an accepted file (Bathyra's count)
};

Verdict ok() { return {true, ""}; }
Verdict no(std::string m) { return {false, std::move(m)}; }

Verdict bathyra_no(int record, const std::string& m)
{
    return no("ERROR in Input Data File Read.  " + std::to_string(record) + "\n" + m);
}
Verdict convira_no(int record, const std::string& m)
{
    return no("XYZ Read Error at record " + std::to_string(record) + ": " + m);
}

const std::string two = "-70.5 42.25 -123.4\r\n-70.6 42.35 -124\r\n";

}  // namespace

TEST(XyzVerdicts, EveryProgramGivesTheSameFileTheSameVerdict)
{
    const Case cases[] = {
        {"TAB", "-70.5\t42.25\t-123.4\r\n-70.6\t42.35\t-124\r\n", ok(), ok(), ok(), 2},
        {"comma", "-70.5,42.25,-123.4\r\n-70.6,42.35,-124\r\n", ok(), ok(), ok(), 2},
        {"blanks, a fourth word skipped", "-70.5 42.25 -123.4 word\r\n-70.6  42.35   -124\r\n", ok(), ok(), ok(), 2},
        // Z is the third field for every delimiter: further columns follow.
        {"further columns, commas", "-70.5,42.25,-123.4,7,A\r\n-70.6,42.35,-124,8,B\r\n", ok(), ok(), ok(), 2},
        {"further columns, TABs", "-70.5\t42.25\t-123.4\t7\tA\r\n-70.6\t42.35\t-124\t8\tB\r\n", ok(), ok(), ok(), 2},
        {"LF", "-70.5 42.25 -123.4\n-70.6 42.35 -124\n", ok(), ok(), ok(), 2},
        {"no line end after the last record", "-70.5 42.25 -123.4\r\n-70.6 42.35 -124", ok(), ok(), ok(), 2},
        {"signs", "+70.5 -.25 +1e2\r\n-70.6 42.35 -124\r\n", ok(), ok(), ok(), 2},
        {"empty lines at the end", two + "\r\n \t\r\n", ok(), ok(), ok(), 2},
        // Empty lines separate records (they were refused: "empty line
        // before this record"), as gmt info reads such a file whole.
        {"empty line between records", "-70.5 42.25 -123.4\r\n\r\n-70.6 42.35 -124\r\n", ok(), ok(), ok(), 2},
        {"empty line between comma records", "-70.5,42.25,-123.4\r\n\r\n-70.6,42.35,-124\r\n", ok(), ok(), ok(), 2},
        {"empty and blank lines first and between TAB records",
         "\r\n \r\n-70.5\t42.25\t-123.4\r\n\t\r\n\r\n-70.6\t42.35\t-124\r\n", ok(), ok(), ok(), 2},
        {"title line, blanks", "lon lat depth\r\n" + two,
         bathyra_no(1, "Line does not start with three numbers: lon lat depth"),
         convira_no(1, "three numbers expected in 'lon lat depth'"), no("Bad Number in ASCII XYZ File at record 1"), 0},
        {"title line, TABs", "lon\tlat\tdepth\r\n-70.5\t42.25\t-123.4\r\n",
         bathyra_no(1, "Line does not start with three numbers: lon\tlat\tdepth"),
         convira_no(1, "three numbers expected in 'lon\tlat\tdepth'"), no("Bad Number in ASCII XYZ File at record 1"),
         0},
        {"title line, commas", "lon,lat,depth\r\n-70.5,42.25,-123.4\r\n-70.6,42.35,-124\r\n", ok(),
         convira_no(1, "three numbers expected in 'lon,lat,depth'"), no("Bad Longitude in ASCII XYZ File at record 1"),
         3},
        {"empty trailing field, commas", "-70.5,42.25,-123.4\r\n-70.6,42.35,\r\n", ok(),
         convira_no(2, "three numbers expected in '-70.6,42.35,'"), no("Bad Value in ASCII XYZ File at record 2"), 2},
        {"empty trailing field, TABs", "-70.5\t42.25\t-123.4\r\n-70.6\t42.35\t\r\n",
         bathyra_no(2, "Line does not start with three numbers: -70.6\t42.35\t"),
         convira_no(2, "three numbers expected in '-70.6\t42.35\t'"), no("Bad Number in ASCII XYZ File at record 2"),
         0},
        {"latitude no number, commas", "-70.5,42.25,-123.4\r\n-70.6,north,-124\r\n", ok(),
         convira_no(2, "three numbers expected in '-70.6,north,-124'"),
         no("Bad Latitude in ASCII XYZ File at record 2"), 2},
        {"value no number, commas", "-70.5,42.25,-123.4\r\n-70.6,42.35,deep\r\n", ok(),
         convira_no(2, "three numbers expected in '-70.6,42.35,deep'"), no("Bad Value in ASCII XYZ File at record 2"),
         2},
        {"latitude no number, blanks", "-70.5 42.25 -123.4\r\n-70.6 north -124\r\n",
         bathyra_no(2, "Line does not start with three numbers: -70.6 north -124"),
         convira_no(2, "three numbers expected in '-70.6 north -124'"), no("Bad Number in ASCII XYZ File at record 2"),
         0},
        {"two numbers", "-70.5 42.25 -123.4\r\n-70.6 42.35\r\n",
         bathyra_no(2, "Line does not start with three numbers: -70.6 42.35"),
         convira_no(2, "three numbers expected in '-70.6 42.35'"), no("Bad Number in ASCII XYZ File at record 2"), 0},
        {"0..360 longitudes", "289.5 42.25 -123.4\r\n359.9 42.35 -124\r\n", ok(), ok(), ok(), 2},
        // The three numbers of a blank or TAB record may run across line
        // ends; a short line whose record the following lines do not
        // complete exactly is refused as before.
        {"record across a line end", "-70.5 42.25\r\n-123.4\r\n-70.6 42.35 -124\r\n", ok(), ok(), ok(), 2},
        {"one number a line", "-70.5\n42.25\n-123.4\n-70.6\n42.35\n-124\n", ok(), ok(), ok(), 2},
        {"short line, then a whole record", "-70.5 42.25 -123.4\r\n-70.6 42.35\r\n-70.7 42.45 -125.5\r\n",
         bathyra_no(2, "Line does not start with three numbers: -70.6 42.35"),
         convira_no(2, "three numbers expected in '-70.6 42.35'"), no("Bad Number in ASCII XYZ File at record 2"), 0},
        {"record across an empty line", "-70.5 42.25\r\n\r\n-123.4\r\n",
         bathyra_no(1, "Line does not start with three numbers: -70.5 42.25"),
         convira_no(1, "three numbers expected in '-70.5 42.25'"), no("Bad Number in ASCII XYZ File at record 1"), 0},
        {"record across a line end, a word after it", "-70.5\t42.25\r\n-123.4\tA\r\n",
         bathyra_no(1, "Line does not start with three numbers: -70.5\t42.25"),
         convira_no(1, "three numbers expected in '-70.5\t42.25'"), no("Bad Number in ASCII XYZ File at record 1"), 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.write("x.xyz", c.bytes);
        const ProbeResult read = run_probe({"read", file, "--format", "xya"});
        const ProbeResult convert = run_probe(
            {"convert", file, "--from", "xyz", "--to", "xyz", "--out", dir.file("out.xyz"), "--units", "meters"});
        const ProbeResult layers = run_probe(
            {"layers", file, "--out", dir.file(""), "--params", "5", "--xyz", "ascii"});
        const std::pair<const char*, std::pair<const ProbeResult*, const Verdict*>> runs[] = {
            {"Bathyra", {&read, &c.bathyra}},
            {"Convira", {&convert, &c.convira}},
            {"Formelle", {&layers, &c.formelle}}};
        for (const auto& [program, run] : runs) {
            const auto& [r, v] = run;
            // The layers probe tells a refusal in its message and writes no file.
            const std::string said = r->err + r->out;
            const bool accepted = r->status == 0 && r->value("files") != "0";
            EXPECT_EQ(accepted, v->accepted) << c.name << ", " << program << ": " << said;
            if (!v->accepted) {
                EXPECT_NE(said.find(v->message), std::string::npos) << c.name << ", " << program << ": " << said;
            }
        }
        if (c.bathyra.accepted) {
            EXPECT_EQ(read.value("records"), std::to_string(c.records)) << c.name;
        }
        if (c.convira.accepted) {
            EXPECT_EQ(convert.value("records_in"), std::to_string(c.records)) << c.name;
        }
        if (c.formelle.accepted) {
            EXPECT_EQ(layers.value("points"), std::to_string(c.records)) << c.name;
        }
    }
}

TEST(XyzVerdicts, LongitudesOf0To360AreWrappedForTheMapAndKeptByTheConverter)
{
    TempDir dir;
    const std::string file = dir.write("x.xyz", "289.5 42.25 -123.4\r\n359.9 42.35 -124\r\n");
    // Bathyra plots them in -180..180: the box of the records, padded.
    const ProbeResult read = run_probe({"read", file, "--format", "xya"});
    EXPECT_EQ(read.value("bounds"), "43010000,41590000,-70500000,-100000");
    // Convira writes what the file holds.
    const ProbeResult convert = run_probe(
        {"convert", file, "--from", "xyz", "--to", "xyz", "--out", dir.file("out.xyz"), "--units", "meters"});
    ASSERT_EQ(convert.status, 0) << convert.err;
    EXPECT_EQ(dir.read("out.xyz"), "289.500000 42.250000 -123.4\r\n359.900000 42.350000 -124.0\r\n");
    // Formelle's coastline area for Litora is in -180..180 too.
    const ProbeResult layers = run_probe({"layers", file, "--out", dir.file(""), "--params", "5", "--xyz", "ascii"});
    EXPECT_NE(layers.value("litora").find(" 42350000 42250000 -70500000 -100000 "), std::string::npos) << layers.out;
}

// Empty and blank lines between ASCII XYZ records (and before the first)
// separate records in every program, as gmt info reads the file whole: the
// converter writes every record (gmt info finds the same count and extent in
// what it wrote as in the file), the layer maker takes every point, and
// Bathyra's save loses and shifts no record: the save of the file with its
// empty lines, an edit made by record number, keeps them where they stood
// and changes only the record edited.
TEST(XyzVerdicts, EmptyLinesSeparateRecordsAsGmtInfoReadsThem)
{
    REQUIRE_TOOL("gmt");
    const std::string records[] = {"-70.5 42.25 -123.4", "-70.6 42.35 -124", "-70.7 42.45 -125.5", "-70.8 42.55 -126"};
    const std::string spaced = "\r\n  \r\n" + records[0] + "\r\n\r\n" + records[1] + "\r\n \t\r\n\r\n" + records[2] +
                               "\r\n" + records[3] + "\r\n\r\n";
    const std::string plain = records[0] + "\r\n" + records[1] + "\r\n" + records[2] + "\r\n" + records[3] + "\r\n";
    TempDir dir;
    const std::string file = dir.write("x.xyz", spaced);
    const CommandResult info = run_command({"gmt", "info", "-C", file});
    ASSERT_EQ(info.status, 0) << info.err;

    const ProbeResult convert = run_probe(
        {"convert", file, "--from", "xyz", "--to", "xyz", "--out", dir.file("out.xyz"), "--units", "meters"});
    ASSERT_EQ(convert.status, 0) << convert.err;
    EXPECT_EQ(convert.value("records_in"), "4");
    const CommandResult written = run_command({"gmt", "info", "-C", dir.file("out.xyz")});
    EXPECT_EQ(written.out, info.out);
    const CommandResult count = run_command({"gmt", "info", dir.file("out.xyz")});
    EXPECT_NE(count.out.find("N = 4"), std::string::npos) << count.out;

    const ProbeResult layers = run_probe({"layers", file, "--out", dir.file(""), "--params", "5", "--xyz", "ascii"});
    ASSERT_EQ(layers.status, 0) << layers.err;
    EXPECT_EQ(layers.value("points"), "4");

    // The save keeps the empty lines where they stood and drops only the
    // record deleted, by its number among the records.
    std::string withoutThird = spaced;
    withoutThird.erase(withoutThird.find(records[2]), records[2].size() + 2);
    for (const auto& [script, saved] :
         {std::pair<std::string, std::string>{"save", spaced}, {"delete 3;save", withoutThird}}) {
        SCOPED_TRACE(script);
        TempDir d;
        const std::string withEmpty = d.write("a.xyz", spaced), without = d.write("b.xyz", plain);
        const ProbeResult a = run_probe({"edit", withEmpty, "--format", "xya", "--keep-backup=no", script});
        const ProbeResult b = run_probe({"edit", without, "--format", "xya", "--keep-backup=no", script});
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.value("result"), "saved");
        EXPECT_EQ(d.read("a.xyz"), saved);
        EXPECT_EQ(d.read("b.xyz"),
                  script == "save" ? plain : records[0] + "\r\n" + records[1] + "\r\n" + records[3] + "\r\n");
    }
}

namespace {

// One record as the file means it: a NaN value is a point without one.
struct Expected {
    double lon, lat, z;
};

// How a file is handed to each program: ASCII or binary 8-byte, and the
// delimiter of Convira's XYZ output (that of an ASCII input, else a blank).
struct Variant {
    const char* read;     // Bathyra's --format
    const char* convert;  // Convira's --from
    const char* layers;   // Formelle's --xyz
    char outDelimiter;
};
Variant ascii(char d) { return {"xya", "xyz", "ascii", d}; }
const Variant binary8{"xyd", "xyd", "double", ' '};

// The records each program takes from `bytes`: Bathyra's opening read (each
// record's position and value), Convira's XYZ output (the points with a
// value, as its writer lays them out) and Formelle's point layer as GDAL
// reads it (a value the file does not give is the table's missing number);
// and each says how many values it met written NaN.
void expect_every_reader_takes(const std::string& name, const std::string& bytes, const Variant& v,
                               const std::vector<Expected>& records)
{
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string file = dir.write("x.xyz", bytes);
    int nan = 0;
    for (const Expected& e : records) nan += std::isnan(e.z) ? 1 : 0;

    const ProbeResult read = run_probe({"read", file, "--format", v.read, "--dump"});
    ASSERT_EQ(read.status, 0) << read.err;
    std::string dump;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Expected& e = records[i];
        const bool none = std::isnan(e.z);
        dump += "rec\t" + std::to_string(i + 1) + "\t" + std::to_string(std::lround(e.lat * 1e6)) + "\t" +
                std::to_string(std::lround(e.lon * 1e6)) + "\t" +
                (none ? std::string("-99999900") : std::to_string(std::lround(e.z * 100))) + "\t" +
                (none ? "9711" : "711") + "\n";
    }
    EXPECT_EQ(read.out.substr(0, read.out.find("records=")), dump);
    EXPECT_EQ(read.value("nan_values"), std::to_string(nan));
    EXPECT_EQ(read.values("told"),
              nan ? std::vector<std::string>{std::to_string(nan) + " Records without a Value (NaN) in x.xyz"}
                  : std::vector<std::string>{});

    const ProbeResult convert = run_probe(
        {"convert", file, "--from", v.convert, "--to", "xyz", "--out", dir.file("out.xyz"), "--units", "meters"});
    ASSERT_EQ(convert.status, 0) << convert.err;
    std::string lines;
    for (const Expected& e : records) {
        if (std::isnan(e.z)) continue;
        char text[128];
        std::snprintf(text, sizeof text, "%.6f%c%.6f%c%.1f\r\n", e.lon, v.outDelimiter, e.lat, v.outDelimiter, e.z);
        lines += text;
    }
    EXPECT_EQ(dir.read("out.xyz"), lines);
    const std::vector<std::string> listed = convert.values("listed");
    const std::string nanLine = "   " + std::to_string(nan) + " values NaN, read as no value: " + file;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), nanLine), nan ? 1 : 0) << convert.out;

    const ProbeResult layers = run_probe({"layers", file, "--out", dir.file(""), "--params", "5", "--xyz", v.layers});
    ASSERT_EQ(layers.status, 0) << layers.err;
    const OgrLayer points = ogrinfo(dir.file(dir.path().filename().string() + ".shp"));
    ASSERT_EQ(points.run.status, 0) << points.run.err;
    ASSERT_EQ(points.features.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Expected& e = records[i];
        const auto& f = points.features[i].fields;
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", e.lon);
        EXPECT_EQ(f.at("Longitude"), text) << i;
        std::snprintf(text, sizeof text, "%.6f", e.lat);
        EXPECT_EQ(f.at("Latitude"), text) << i;
        std::snprintf(text, sizeof text, "%.2f", std::isnan(e.z) ? -999999.0 : e.z);
        EXPECT_EQ(f.at("Corr_Depth"), text) << i;
    }
    EXPECT_EQ(layers.value("message").find(std::to_string(nan) + " values NaN, written as missing (-999999.0)") !=
                  std::string::npos,
              nan > 0)
        << layers.value("message");
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Z is the third field of a line for every delimiter: columns after it are
// passed over by every reader (they were the value of a comma line, which
// then had none).
TEST(XyzVerdicts, ZIsTheThirdFieldForEveryDelimiter)
{
    REQUIRE_TOOL("ogrinfo");
    const std::vector<Expected> two = {{-70.5, 42.25, -123.4}, {-70.6, 42.35, -124}};
    for (char d : {',', '\t', ' '}) {
        const std::string s(1, d);
        expect_every_reader_takes(std::string("delimiter '") + d + "'",
                                  "-70.5" + s + "42.25" + s + "-123.4" + s + "7" + s + "A\r\n-70.6" + s + "42.35" + s +
                                      "-124" + s + "8" + s + "B\r\n",
                                  ascii(d), two);
    }
}

// GMT writes NaN for a value it does not have (gmt mgd77list of a cruise
// with missing depths): every reader takes such a point as one without a
// value, whatever the spelling (any case, either sign), the delimiter or
// the variant (a binary table GMT writes from the same list), and says how
// many it met.
TEST(XyzVerdicts, NanValuesArePointsWithoutAValue)
{
    REQUIRE_TOOL("gmt");
    REQUIRE_TOOL("ogrinfo");
    const std::vector<int> depths = {12345, 999999, 32345, 999999, 52345};  // tenths of a metre; 999999 none
    TempDir dir;
    const std::string a77 = dir.write("TST1.a77", mgd77_depth_records("TST1", depths));
    const std::string h77 = dir.write("TST1.h77", mgd77_header_cards("4TST1    MGD77"));
    const Mgd77List listed = mgd77list_mgd77(a77, h77, "lon,lat,depth");
    ASSERT_EQ(listed.run.status, 0) << listed.run.err;
    const std::string gmt = listed.run.out;
    ASSERT_EQ(std::count(gmt.begin(), gmt.end(), '\n'), 5) << gmt;
    ASSERT_NE(gmt.find("\tNaN\n"), std::string::npos) << gmt;

    // The records as the MGD77 file holds them (mgd77_depth_records' steps).
    std::vector<Expected> records;
    for (std::size_t i = 0; i < depths.size(); ++i) {
        const int step = static_cast<int>(i) * 10000;
        records.push_back(
            {(-7012345 - step) / 1e5, (4512345 + step) / 1e5, depths[i] == 999999 ? std::nan("") : depths[i] / 10.0});
    }
    expect_every_reader_takes("as GMT wrote it", gmt, ascii('\t'), records);
    std::string spellings = gmt;
    spellings.replace(spellings.find("NaN"), 3, "nan");
    expect_every_reader_takes("spellings", replaced(spellings, "NaN", "-NAN"), ascii('\t'), records);
    expect_every_reader_takes("+nan, commas", replaced(replaced(gmt, "\t", ","), "NaN", "+nan"), ascii(','), records);
    expect_every_reader_takes("blanks", replaced(gmt, "\t", " "), ascii(' '), records);

    const std::string text = dir.write("list.txt", gmt);
    const CommandResult binary = run_command({"gmt", "convert", text, "-bo3d"});
    ASSERT_EQ(binary.status, 0) << binary.err;
    ASSERT_EQ(binary.out.size(), records.size() * 24);
    expect_every_reader_takes("binary 8-byte", binary.out, binary8, records);
}

// Bathyra's save writes a line whose value is NaN back as it stands: an
// edit of its position changes only the position, and Carter's correction,
// which corrects every other depth, passes it by. The lines compared without
// their ends (how a save ends its lines is another rule's).
TEST(XyzVerdicts, BathyraSavesNanLinesAsTheyStand)
{
    REQUIRE_TOOL("gmt");
    const std::vector<int> depths = {12345, 999999, 32345, 999999, 52345};
    TempDir dir;
    const std::string a77 = dir.write("TST1.a77", mgd77_depth_records("TST1", depths));
    const std::string h77 = dir.write("TST1.h77", mgd77_header_cards("4TST1    MGD77"));
    const Mgd77List listed = mgd77list_mgd77(a77, h77, "lon,lat,depth");
    ASSERT_EQ(listed.run.status, 0) << listed.run.err;
    std::vector<std::string> lines;
    for (const std::vector<std::string>& row : listed.rows) lines.push_back(row[0] + "\t" + row[1] + "\t" + row[2]);
    ASSERT_EQ(lines.size(), depths.size());
    ASSERT_EQ(listed.rows[1][2], "NaN");
    auto saved = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            out.push_back(text.substr(at, end - at - (end > at && text[end - 1] == '\r' ? 1 : 0)));
        if (at < text.size()) out.push_back(text.substr(at));
        return out;
    };

    CarterText carter;
    for (int k = 1; k <= 60; ++k) carter.areas[1].push_back(k * 100 + 10);  // every depth 10 m deeper
    TempDir tables;
    std::string error;
    ASSERT_TRUE(carter.write_tables(tables.path().string(), error)) << error;

    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string script;
        std::vector<std::string> expected;
    };
    std::vector<std::string> edited = lines, corrected = lines;
    edited[0] = listed.rows[0][0] + "\t" + listed.rows[0][1] + "\t1300.00";
    edited[1] = "-70.250000\t" + listed.rows[1][1] + "\tNaN";
    for (std::size_t i = 0; i < depths.size(); ++i) {
        if (depths[i] == 999999) continue;
        char z[32];
        std::snprintf(z, sizeof z, "%.2f", depths[i] / 10.0 + 10.0);
        corrected[i] = listed.rows[i][0] + "\t" + listed.rows[i][1] + "\t" + z;
    }
    const Case cases[] = {
        {"edits", {}, "edit-part 2 1 -70.25;edit-part 1 3 -1300;save", edited},
        {"Carter",
         {"--qc=enabled,correctdepths", "--carter=yes", "--software-dir=" + tables.path().string()},
         "save",
         corrected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const std::string file = d.write("x.xyz", listed.run.out);
        std::vector<std::string> args = {"edit", file, "--format", "xya", "--keep-backup=no"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(c.script);
        const ProbeResult r = run_probe(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("result"), "saved") << r.out;
        EXPECT_EQ(saved(d.read("x.xyz")), c.expected);
        EXPECT_EQ(d.read("x.log").find("No Correction Applied"), std::string::npos) << d.read("x.log");
    }
}

// The three numbers of a blank- or TAB-delimited record may be separated by
// line ends as by blanks and TABs: every reader takes such a record whole,
// and Bathyra's save writes it back as it stands, but for a number edited.
TEST(XyzVerdicts, NumbersRunAcrossLineEnds)
{
    REQUIRE_TOOL("ogrinfo");
    const std::vector<Expected> two = {{-70.5, 42.25, -123.4}, {-70.6, 42.35, -124}};
    expect_every_reader_takes("blanks", "-70.5 42.25\r\n-123.4\r\n-70.6 42.35 -124\r\n", ascii(' '), two);
    expect_every_reader_takes("TABs, LF", "-70.5\t42.25\n-123.4\n-70.6\t42.35\t-124\t7\tA\n", ascii('\t'), two);
    expect_every_reader_takes("one number a line", "-70.5\r\n42.25\r\n-123.4\r\n-70.6\r\n42.35\r\n-124\r\n", ascii(' '),
                              two);
    expect_every_reader_takes("NaN on the next line", "-70.5 42.25\r\nNaN\r\n-70.6 42.35 -124\r\n", ascii(' '),
                              {{-70.5, 42.25, std::nan("")}, {-70.6, 42.35, -124}});

    const std::string file = "-70.5 42.25\r\n123.4\r\n-70.6 42.35 124\r\n-70.7\r\n42.45\r\n125\r\n";
    struct Case {
        const char* script;
        std::string saved;
    } cases[] = {
        {"save", file},
        {"edit-part 1 3 -130;save", "-70.5 42.25\r\n130.00\r\n-70.6 42.35 124\r\n-70.7\r\n42.45\r\n125\r\n"},
        {"edit-part 3 2 42.5;save", "-70.5 42.25\r\n123.4\r\n-70.6 42.35 124\r\n-70.7\r\n42.500000\r\n125\r\n"},
        {"delete 1;save", "-70.6 42.35 124\r\n-70.7\r\n42.45\r\n125\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir d;
        const std::string path = d.write("x.xyz", file);
        const ProbeResult r = run_probe({"edit", path, "--format", "xya", "--keep-backup=no", c.script});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.value("result"), "saved") << r.out;
        EXPECT_EQ(d.read("x.xyz"), c.saved);
    }
}

}  // namespace marvik::test
