// ESRI ASCII grids as the field writes them, made here with GDAL: cells
// without a value written "nan" (and "NODATA_value nan"), rows wrapped over
// several lines or every cell on one line as other writers leave them, and
// a grid in metres. Rastova's translation and Bathyra's opening read them
// through marvik-probe; GDAL's own reading of the same file is the model.
#include "probe_run.h"

#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace marvik::test {

namespace {

struct XyzCell {
    double x = 0, y = 0;
    std::string value;
};

// gdal_translate -of XYZ: one cell a line, rows from the top.
std::vector<XyzCell> gdal_cells(const TempDir& dir, const std::string& grid)
{
    const std::string xyz = dir.file("gdal_cells.xyz");
    const CommandResult r = run_command({"gdal_translate", "-q", "-of", "XYZ", grid, xyz});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<XyzCell> cells;
    std::istringstream in(dir.read("gdal_cells.xyz"));
    XyzCell c;
    while (in >> c.x >> c.y >> c.value) cells.push_back(c);
    return cells;
}

// The header GDAL writes, and its cells re-flowed `perLine` to a line (0:
// all on one line), each line ending CR LF. Each line begins with a blank,
// as GDAL writes its rows: GDAL 3.6 takes a first line of cells that
// begins "nan" for a header line.
std::string reflowed(const std::string& gdalAsc, int perLine)
{
    std::istringstream in(gdalAsc);
    std::string line, header, text;
    std::vector<std::string> cells;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string first;
        words >> first;
        const bool cellLine = !first.empty() && (std::isdigit(static_cast<unsigned char>(first[0])) ||
                                                 first[0] == '-' || first == "nan");
        if (!cellLine) {
            header += line + "\r\n";
            continue;
        }
        cells.push_back(first);
        for (std::string w; words >> w;) cells.push_back(w);
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (text.empty() || text.back() == '\n') text += ' ';
        text += cells[i];
        const bool end = (perLine > 0 && (i + 1) % static_cast<std::size_t>(perLine) == 0) || i + 1 == cells.size();
        text += end ? "\r\n" : " ";
    }
    return header + text;
}

}  // namespace

TEST(GridFieldFiles, NanCellsAndWrappedRowsAreReadAsGdalReadsThem)
{
    REQUIRE_TOOL("gdal_translate");
    REQUIRE_TOOL("gdalwarp");
    TempDir dir;
    // Five cells of twenty without a value, the first cell among them (a
    // first row that begins "nan"), in a grid of 5 columns and 4 rows.
    dir.write("src.asc", "ncols 5\r\nnrows 4\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.25\r\n"
                         "NODATA_value -9999\r\n"
                         "-9999 2.5 3.25 4 -5.5\r\n"
                         "6 -9999 7.5 8 9\r\n"
                         "10 11 -9999 -12.75 13\r\n"
                         "14 15.5 16 -9999 -9999\r\n");
    // GDAL turns the no-data cells into NaN and writes them "nan", with
    // "NODATA_value nan" in the header.
    for (const std::vector<std::string>& step :
         {std::vector<std::string>{"gdalwarp", "-q", "-overwrite", "-srcnodata", "-9999", "-dstnodata", "nan", "-ot",
                                   "Float32", dir.file("src.asc"), dir.file("nan.tif")},
          std::vector<std::string>{"gdal_translate", "-q", "-of", "AAIGrid", dir.file("nan.tif"),
                                   dir.file("nan.asc")}}) {
        const CommandResult r = run_command(step);
        ASSERT_EQ(r.status, 0) << step.front() << ": " << r.err;
    }
    const std::string gdalAsc = dir.read("nan.asc");
    ASSERT_NE(gdalAsc.find("NODATA_value  nan"), std::string::npos) << gdalAsc;
    ASSERT_NE(gdalAsc.find("nan\n nan 2.5 "), std::string::npos) << "a first row beginning with a cell without a value\n"
                                                               << gdalAsc;
    // The same cells by hand: rows wrapped three cells to a line, and every
    // cell on one line.
    dir.write("wrapped.asc", reflowed(gdalAsc, 3));
    dir.write("oneline.asc", reflowed(gdalAsc, 0));

    for (const char* name : {"nan.asc", "wrapped.asc", "oneline.asc"}) {
        SCOPED_TRACE(name);
        const std::string input = dir.file(name);
        const std::vector<XyzCell> model = gdal_cells(dir, input);
        ASSERT_EQ(model.size(), 20u);
        int empty = 0;
        double lo = 1e9, hi = -1e9;
        for (const XyzCell& c : model) {
            if (c.value == "nan") {
                ++empty;
                continue;
            }
            lo = std::min(lo, std::stod(c.value));
            hi = std::max(hi, std::stod(c.value));
        }
        ASSERT_EQ(empty, 5);

        // Rastova: the whole grid to 4-byte float cells, read back by GDAL.
        const std::string bil = dir.file("out.bil");
        const ProbeResult t = run_probe({"grid-translate", input, "--to", "bil", "--type", "float4", "--out", bil});
        ASSERT_EQ(t.status, 0) << t.err;
        EXPECT_EQ(t.value("cells"), "20");
        const GdalGrid info = gdalinfo(bil);
        ASSERT_FALSE(info.noData.empty());
        const std::vector<XyzCell> got = gdal_cells(dir, bil);
        ASSERT_EQ(got.size(), model.size());
        for (std::size_t i = 0; i < model.size(); ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            EXPECT_NEAR(got[i].x, model[i].x, 1e-9);
            EXPECT_NEAR(got[i].y, model[i].y, 1e-9);
            EXPECT_EQ(got[i].value, model[i].value == "nan" ? info.noData : model[i].value);
        }

        // The header reader's extremes enclose GDAL's cells.
        const ProbeResult h = run_probe({"grid-header", input});
        ASSERT_EQ(h.status, 0) << h.err;
        EXPECT_EQ(h.value("Numcols"), "5");
        EXPECT_EQ(h.value("Numrows"), "4");
        EXPECT_EQ(h.value("Min_Value"), std::to_string(static_cast<int>(std::floor(lo))));
        EXPECT_EQ(h.value("Max_Value"), std::to_string(static_cast<int>(std::ceil(hi))));

        // Bathyra plots the cells that hold a value.
        const ProbeResult p = run_probe({"plot", input, "--format", "asc"});
        ASSERT_EQ(p.status, 0) << p.err;
        EXPECT_EQ(p.value("plotted"), std::to_string(20 - empty)) << p.out;
    }
}

// A grid that is refused says why: where it ends, or which text is no
// number, and where.
TEST(GridFieldFiles, RefusedTextGridsNameTheReason)
{
    TempDir dir;
    const std::string header = "ncols 4\r\nnrows 3\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n";
    struct Case {
        const char* name;
        std::string cells;
        std::string said;
    } cases[] = {
        {"short.asc", "1 2 3\r\n4 5 6 7 8\r\n9 10 11\r\n",
         "Grid file ends in row 3 of 3, after 3 of its 4 cells: " + dir.file("short.asc")},
        {"rows.asc", "1 2 3 4\r\n", "Grid file ends before row 2 of 3: " + dir.file("rows.asc")},
        {"word.asc", "1 2 3 4\r\n5 6\r\n7 x 9 10 11 12\r\n",
         "parse_str_of_singles Error, Non-numeric Found: 'x' in row 2, column 4 (line 8 of Grid file: " +
             dir.file("word.asc") + ")"},
        {"inf.asc", "1 2 3 4 5 6 7 8 9 10 11 inf\r\n",
         "parse_str_of_singles Error, Non-numeric Found: 'inf' in row 3, column 4 (line 6 of Grid file: " +
             dir.file("inf.asc") + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = dir.write(c.name, header + c.cells);
        const ProbeResult h = run_probe({"grid-header", input});
        EXPECT_EQ(h.status, 1);
        EXPECT_EQ(h.err, "ERROR in grid get_info routine\n" + c.said + "\n");
        const ProbeResult t = run_probe({"grid-translate", input, "--to", "asc", "--out", dir.file("out.asc")});
        EXPECT_EQ(t.status, 1);
        EXPECT_NE(t.err.find(c.said), std::string::npos) << t.err;
    }
}

// A grid in metres (UTM) is refused, and the refusal gives its limits as the
// file has them, as GDAL reads them.
TEST(GridFieldFiles, AProjectedGridIsRefusedWithItsOwnLimits)
{
    REQUIRE_TOOL("gdal_translate");
    TempDir dir;
    dir.write("src.asc", "ncols 4\r\nnrows 3\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n"
                         "1 2 3 4\r\n5 6 7 8\r\n9 10 11 12\r\n");
    const CommandResult r =
        run_command({"gdal_translate", "-q", "-of", "AAIGrid", "-a_srs", "EPSG:32611", "-a_ullr", "440720", "3750420",
                     "441020", "3750195", dir.file("src.asc"), dir.file("utm.asc")});
    ASSERT_EQ(r.status, 0) << r.err;
    const GdalGrid g = gdalinfo(dir.file("utm.asc"));
    ASSERT_EQ(g.columns, 4);
    ASSERT_EQ(g.rows, 3);
    auto whole = [](double v) { return std::to_string(std::llround(v)); };
    const std::string limits = whole(g.originY) + ", " + whole(g.originY + g.rows * g.pixelY) + ", " +
                               whole(g.originX) + ", " + whole(g.originX + g.columns * g.pixelX);
    ASSERT_EQ(limits, "3750420, 3750195, 440720, 441020");
    const std::string said = "ERROR: Grid limits out of range (top, bottom, left, right): " + limits;
    const ProbeResult h = run_probe({"grid-header", dir.file("utm.asc")});
    EXPECT_EQ(h.status, 1);
    EXPECT_EQ(h.err, "ERROR in grid get_info routine\n" + said + "\n");
    const ProbeResult t = run_probe({"grid-translate", dir.file("utm.asc"), "--to", "asc", "--out", dir.file("o.asc")});
    EXPECT_EQ(t.status, 1);
    EXPECT_NE(t.err.find(said), std::string::npos) << t.err;
}

}  // namespace marvik::test
