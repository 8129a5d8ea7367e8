// Bathyra's record editor as the window runs it (marvik-probe edit): the
// parts of the edit box a user leaves alone keep the record's values to the
// last digit, and a value typed is stored as the number it is. Each save is
// checked against its input field by field and, for the MGD77 family, read
// back by GMT's mgd77list.
#include "bathyra_lines.h"
#include "probe_run.h"

#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::test {
namespace {

// A TAB-separated line from its columns, ended by CR LF.
std::string tab_line(const std::vector<std::string>& columns)
{
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) line += (i ? "\t" : "") + columns[i];
    return line + "\r\n";
}

// The data lines of a TAB-separated file (title lines left out), each cut
// into its columns with the empty columns after the last filled one left
// off: the columns are what a reader takes from a line.
std::vector<std::vector<std::string>> tab_columns(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        if (line.rfind("SURVEY_ID\t", 0) == 0) continue;
        std::vector<std::string> row{""};
        for (char c : line) {
            if (c == '\t') row.emplace_back();
            else
                row.back() += c;
        }
        while (row.size() > 1 && row.back().empty()) row.pop_back();
        rows.push_back(row);
    }
    return rows;
}

// An MGD77T record of cruise CRUISE1 with a position, a travel time and a
// corrected depth, and quality codes for navigation and bathymetry.
std::string m77t_record(const char* time, const char* lat, const char* lon, const char* ttime, const char* depth,
                        const char* mag = "")
{
    std::vector<std::string> c(26);
    c[0] = "CRUISE1", c[1] = "0", c[2] = "20200115", c[3] = time, c[4] = lat, c[5] = lon, c[6] = "1";
    c[8] = ttime, c[9] = depth, c[10] = "63", c[11] = "1", c[13] = mag;
    return tab_line(c);
}

const std::string m77tInput = m77t_record("1230", "41.5", "-69.25", "2.48", "1860.12", "50123.45") +
                              m77t_record("1231", "41.51", "-69.24", "2.55095", "1913.21", "50844.43") +
                              m77t_record("1232", "41.52", "-69.23", "2.6", "1950.5", "50900.1");

// A MAG88T record of survey AIR1: position, line id, total field observed.
std::string m88t_record(const char* time, const char* lat, const char* lon, const char* total)
{
    std::vector<std::string> c(25);
    c[0] = "AIR1", c[1] = "20200115", c[2] = time, c[3] = lat, c[4] = lon, c[9] = "L10", c[13] = total;
    return tab_line(c);
}

const std::string m88tInput = m88t_record("123000", "41.5", "-69.25", "50800.12") +
                              m88t_record("123001", "41.501", "-69.25", "50844.43") +
                              m88t_record("123002", "41.502", "-69.25", "50850.5");

// MGD77 records of TEST0001 south and west of Greenwich (the signs stand
// where the writer puts them), travel times in ten-thousandths of a second.
const std::string a77Input = a77_line(-4500000, -7000000, "024810", "999999") +
                             a77_line(-4500100, -7000000, "024930", "999999") +
                             a77_line(-4500200, -7000000, "025010", "999999");

std::string header_cards(const char* id)
{
    std::string cards;
    for (int i = 1; i <= 24; ++i) {
        std::string card(80, ' ');
        card.replace(78, 2, (i < 10 ? "0" : "") + std::to_string(i));
        if (i == 1) card.replace(0, 9, std::string("4") + id);
        cards += card + "\r\n";
    }
    return cards;
}

// An MGD77 record with its position and travel-time fields (columns
// 28-35, 36-44 and 46-51) as the integers they hold.
std::string a77_numbers(std::string line)
{
    for (auto [at, width] : {std::pair{45, 6}, {35, 9}, {27, 8}})
        line.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(width),
                     "<" +
                         std::to_string(
                             std::stol(line.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(width)))) +
                         ">");
    return line;
}

enum class Kind { m77t, m88t, a77, a93 };

struct EditCase {
    const char* name;
    Kind kind;
    const char* param;
    std::string script;
    const char* box;                                           // what the box of the record showed first
    std::size_t row;                                           // the touched record (from 0)
    std::vector<std::pair<std::size_t, std::string>> touched;  // columns the edit sets (TAB formats)
    std::vector<std::pair<std::size_t, std::string>> fixed;    // MGD77: 0-based column and the text there
    const char* gmtColumns;                                    // mgd77list columns of the touched record, or empty
    std::vector<std::string> gmtRow;
    const char* notLogged;  // a text the change log must not hold
};

std::string input_of(Kind k)
{
    switch (k) {
    case Kind::m77t: return m77tInput;
    case Kind::m88t: return m88tInput;
    case Kind::a77: return a77Input;
    case Kind::a93: return a93_line("S1", 45000000, -70000000, 1234) + a93_line("S1", 45100000, -69900000, 1240);
    }
    return {};
}

const char* file_of(Kind k)
{
    switch (k) {
    case Kind::m77t: return "CRUISE1.m77t";
    case Kind::m88t: return "AIR1.m88t";
    case Kind::a77: return "TEST0001.a77";
    case Kind::a93: return "S1.a93";
    }
    return "";
}

const char* format_of(Kind k)
{
    switch (k) {
    case Kind::m77t: return "M77T";
    case Kind::m88t: return "M88T";
    case Kind::a77: return "A77";
    case Kind::a93: return "A93";
    }
    return "";
}

// Saves the edit of one case and checks the file: every record but the
// touched one as it came, the touched one changed in the given columns
// only, and GMT's reading of the touched record.
void run_case(const EditCase& c)
{
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string input = input_of(c.kind);
    const std::string path = dir.write(file_of(c.kind), input);
    const auto r = run_probe(
        {"edit", path, "--format", format_of(c.kind), "--param", c.param, "--keep-backup=no", c.script + ";save"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    if (*c.box) {
        EXPECT_EQ(r.value("box"), c.box);
    }
    const std::string saved = dir.read(file_of(c.kind));
    if (c.kind == Kind::m77t || c.kind == Kind::m88t) {
        auto want = tab_columns(input);
        for (const auto& [column, text] : c.touched) {
            want[c.row].resize(std::max(want[c.row].size(), column + 1));
            want[c.row][column] = text;
        }
        while (want[c.row].size() > 1 && want[c.row].back().empty()) want[c.row].pop_back();
        EXPECT_EQ(tab_columns(saved), want) << saved;
    } else if (c.kind == Kind::a77) {
        std::string want = input;
        for (const auto& [column, text] : c.fixed) want.replace(c.row * 122 + column, text.size(), text);
        ASSERT_EQ(saved.size(), want.size()) << saved;
        for (std::size_t row = 0; row < 3; ++row) {
            const std::string got = saved.substr(row * 122, 122), line = want.substr(row * 122, 122);
            // How the writer lays out an integer it writes again ("-07000000"
            // or " -7000000") is another matter than its value.
            if (row == c.row) EXPECT_EQ(a77_numbers(got), a77_numbers(line));
            else
                EXPECT_EQ(got, line);
        }
    } else {
        std::string want = input;
        for (const auto& [column, text] : c.fixed) want.replace(c.row * 39 + column, text.size(), text);
        EXPECT_EQ(saved, want);
    }
    const std::string log = dir.read(std::string(file_of(c.kind)).substr(0, std::string(file_of(c.kind)).find('.')) +
                                     ".log");
    if (*c.notLogged) {
        EXPECT_EQ(log.find(c.notLogged), std::string::npos) << log;
    }

    if (!*c.gmtColumns) return;
    Mgd77List g;
    if (c.kind == Kind::m77t) {
        g = mgd77list_m77t(path, "", c.gmtColumns);
    } else {
        const std::string h77 = dir.write("TEST0001.h77", header_cards("TEST0001"));
        g = mgd77list_mgd77(path, h77, c.gmtColumns);
    }
    EXPECT_EQ(g.run.status, 0) << g.run.err;
    ASSERT_EQ(g.rows.size(), 3u) << g.run.out << g.run.err;
    EXPECT_EQ(g.rows[c.row], c.gmtRow);
}

// Adds the record of one case to the MGD77T input: the three records as
// they came, the new one last with its value, which GMT reads too.
void run_added_m77t(const EditCase& c)
{
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.write("CRUISE1.m77t", m77tInput);
    const auto r = run_probe(
        {"edit", path, "--format", "M77T", "--param", c.param, "--keep-backup=no", c.script + ";save"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(dir.read("CRUISE1.log").find("1 Records Created"), std::string::npos);
    auto rows = tab_columns(dir.read("CRUISE1.m77t"));
    ASSERT_EQ(rows.size(), 4u);
    const auto old = tab_columns(m77tInput);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(rows[i], old[i]);
    const bool depth = std::string(c.param) == "TOPO";
    const std::size_t column = depth ? 9 : 13;
    rows[3].resize(std::max(rows[3].size(), column + 1));
    EXPECT_EQ(rows[3][column], depth ? "9999.99" : "49999.99");
    Mgd77List g = mgd77list_m77t(path, "", depth ? "depth,lat,lon" : "mtf1,lat,lon");
    EXPECT_EQ(g.run.status, 0) << g.run.err;
    ASSERT_EQ(g.rows.size(), 4u) << g.run.out << g.run.err;
    EXPECT_EQ(g.rows[3], (std::vector<std::string>{depth ? "9999.99" : "49999.99", "41.53", "-69.22"}));
}

}  // namespace

// Changing only a quality code or a position leaves the measured value as
// the file holds it: shown to one decimal and read back, 1913.21 m became
// 1913.2, a travel time of 2.55095 s 2.5509, an MGD77 travel time of 024930
// 24931 and 50844.43 nT 50844.4, each logged as a change.
TEST(ProbeEditUntouched, QualityCodeOrPositionLeavesTheValue)
{
    REQUIRE_TOOL("gmt");
    const std::vector<EditCase> cases = {
        {"MGD77T depth, bathymetry code only",
         Kind::m77t,
         "TOPO",
         "edit-part 2 6 3",
         "CRUISE1 | 41.510000 | -69.240000 | -1913.21 |  | ",
         1,
         {{12, "3"}},
         {},
         "depth,twt,lat,lon",
         {"1913.21", "2.55095", "41.51", "-69.24"},
         "Changed Corrected Depth"},
        {"MGD77T depth, longitude only",
         Kind::m77t,
         "TOPO",
         "edit-part 2 3 -69.3",
         "",
         1,
         {{5, "-69.3"}},
         {},
         "depth,twt,lat,lon",
         {"1913.21", "2.55095", "41.51", "-69.3"},
         "1913.2\r\n"},
        {"MGD77T travel time, latitude only",
         Kind::m77t,
         "TTIME",
         "edit-part 2 2 41.6",
         "",
         1,
         {{4, "41.6"}},
         {},
         "depth,twt,lat,lon",
         {"1913.21", "2.55095", "41.6", "-69.24"},
         "2.5509\r\n"},
        {"MGD77T total field, navigation code only",
         Kind::m77t,
         "TOTMAG",
         "edit-part 2 5 1",
         "",
         1,
         {{7, "1"}},
         {},
         "mtf1,nqc",
         {"50844.43", "1"},
         "Total Field Magnetics"},
        {"MGD77 travel time, navigation code only",
         Kind::a77,
         "TTIME",
         "edit-part 2 5 5",
         "",
         1,
         {},
         {{119, "5"}},
         "twt,lat,lon,nqc",
         {"2.493", "-45.001", "-70", "5"},
         "Travel Time"},
        {"MGD77 travel time, latitude only",
         Kind::a77,
         "TTIME",
         "edit-part 2 2 -45.5",
         "",
         1,
         {},
         {{27, "-4550000"}},
         "twt,lat,lon",
         {"2.493", "-45.5", "-70"},
         "2.4931"},
        {"MAG88T total field, quality code only",
         Kind::m88t,
         "TOTMAG",
         "edit-part 2 6 2",
         "AIR1 | 41.501000 | -69.250000 | 50844.43 |  | ",
         1,
         {{24, "2"}},
         {},
         "",
         {},
         "Mag Tot Field Observed"},
        {"HYD93 depth, carto code only", Kind::a93, "TOPO", "edit-part 2 6 712", "", 1, {}, {{33, "0712"}}, "", {}, ""},
    };
    for (const EditCase& c : cases) run_case(c);
}

// A value typed into the box is stored as the number it is: one whose digits
// hold the nines of a missing value (49999.99 nT, a depth of 9999.99 m, an
// HYD93 depth of 9999.9 m) is no missing value. Added, such records were
// written with the field empty while the run said "1 Records Created".
TEST(ProbeEditUntouched, ValuesWithNinesAreValues)
{
    REQUIRE_TOOL("gmt");
    const std::vector<EditCase> cases = {
        {"MGD77T total field added",
         Kind::m77t,
         "TOTMAG",
         "add CRUISE1 | 41.53 | -69.22 | 49999.99 |  |  | EOF",
         "",
         3,
         {},
         {},
         "",
         {},
         ""},
        {"MGD77T depth added",
         Kind::m77t,
         "TOPO",
         "add CRUISE1 | 41.53 | -69.22 | -9999.99 |  |  | EOF",
         "",
         3,
         {},
         {},
         "",
         {},
         ""},
        {"MGD77T depth edited",
         Kind::m77t,
         "TOPO",
         "edit-part 2 4 -9999.99",
         "",
         1,
         {{9, "9999.99"}},
         {},
         "depth,twt,lat,lon",
         {"9999.99", "2.55095", "41.51", "-69.24"},
         ""},
        {"HYD93 depth edited", Kind::a93, "TOPO", "edit-part 2 4 -9999.9", "", 1, {}, {{27, " 99999"}}, "", {}, ""},
    };
    for (const EditCase& c : cases) {
        if (c.script.rfind("add ", 0) == 0) run_added_m77t(c);
        else
            run_case(c);
    }
}

}  // namespace marvik::test
