// One table: the same measured values written into a point shapefile's table
// by each program that writes one, through the programs' own paths
// (Convira's conversion to a shapefile, Formelle's point layer), and the text
// each cell holds. The numbers go through one shapefile writer; the one
// difference is its named option for a value that rounds to zero from below:
// Convira keeps the minus ("-0.00", as shapelib's own double writer has it),
// Formelle writes the suite's unsigned zero. The cells are read from the
// file's bytes, not through the writer.
#include "probe_run.h"

#include "support/m77t_cases.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace marvik::test {

namespace {

// The cells of a .dbf file, row by row, by field name, as the bytes hold them.
std::vector<std::map<std::string, std::string>> dbf_cells(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u8 = [&](std::size_t at) { return static_cast<unsigned char>(b.at(at)); };
    const std::size_t rows = u8(4) | u8(5) << 8 | u8(6) << 16 | std::size_t(u8(7)) << 24;
    const std::size_t headerLength = u8(8) | u8(9) << 8, rowLength = u8(10) | u8(11) << 8;
    std::vector<std::pair<std::string, std::size_t>> fields;
    for (std::size_t at = 32; u8(at) != 0x0d; at += 32)
        fields.emplace_back(std::string(b.c_str() + at), static_cast<std::size_t>(u8(at + 16)));
    std::vector<std::map<std::string, std::string>> out(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        std::size_t at = headerLength + r * rowLength + 1;  // after the deletion mark
        for (const auto& [name, width] : fields) {
            out[r][name] = b.substr(at, width);
            at += width;
        }
    }
    return out;
}

// One record at 10.5 N 20.5 E holding `gravity` as observed gravity.
std::string record_with_gravity(const std::string& gravity)
{
    Tm77tRay f;
    f[m77tSURVEY_ID] = "S1", f[m77tTIMEZONE] = "0", f[m77tDATE] = "20140214", f[m77tTIME] = "1000";
    f[m77tLAT] = "10.5", f[m77tLON] = "20.5", f[m77tGRA_OBS] = gravity;
    return join_m77t_line(f) + "\r\n";
}

}  // namespace

TEST(ShapeNumberVerdicts, EachProgramWritesTheSameValuesInItsSignOfZero)
{
    struct Case {
        const char* gravity;
        const char* convira;   // Convira's Grav_Ons cell
        const char* formelle;  // Formelle's Grav_Ons cell
    };
    const Case cases[] = {
        {"-0.001", "     -0.00", "      0.00"}, {"-0.004", "     -0.00", "      0.00"},
        {"0.001", "      0.00", "      0.00"},  {"0", "      0.00", "      0.00"},
        {"-1.25", "     -1.25", "     -1.25"},  {"983012.25", " 983012.25", " 983012.25"},
    };
    TempDir dir;
    std::string text = m77t_title_line() + "\r\n";
    for (const Case& c : cases) text += record_with_gravity(c.gravity);
    const std::string file = dir.write("g.m77t", text);

    const ProbeResult convira = run_probe(
        {"convert", file, "--from", "m77t", "--to", "shp", "--out", dir.file("c.shp"), "--param", "topo"});
    ASSERT_EQ(convira.status, 0) << convira.err;
    const ProbeResult formelle = run_probe(
        {"layers", file, "--out", dir.file(""), "--layers", "points", "--params", "21"});
    ASSERT_EQ(formelle.status, 0) << formelle.err;
    std::string points = formelle.value("file");  // the point layer's .shp
    points.replace(points.size() - 4, 4, ".dbf");
    const auto conviraCells = dbf_cells(dir.file("c.dbf"));
    const auto formelleCells = dbf_cells(points);
    ASSERT_EQ(conviraCells.size(), std::size(cases));
    ASSERT_EQ(formelleCells.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].gravity);
        EXPECT_EQ(conviraCells[i].at("Grav_Ons"), cases[i].convira);
        EXPECT_EQ(formelleCells[i].at("Grav_Ons"), cases[i].formelle);
    }
}

}  // namespace marvik::test
