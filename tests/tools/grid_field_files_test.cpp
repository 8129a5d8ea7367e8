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
        const bool cellLine = !first.empty() &&
                              (std::isdigit(static_cast<unsigned char>(first[0])) || first[0] == '-' || first == "nan");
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
    ASSERT_NE(gdalAsc.find("nan\n nan 2.5 "), std::string::npos)
        << "a first row beginning with a cell without a value\n"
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
    const CommandResult r = run_command({"gdal_translate", "-q", "-of", "AAIGrid", "-a_srs", "EPSG:32611", "-a_ullr",
                                         "440720", "3750420", "441020", "3750195", dir.file("src.asc"),
                                         dir.file("utm.asc")});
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

namespace marvik::test {

namespace {

long count_lines(const std::string& text)
{
    long n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \r") != std::string::npos) ++n;
    return n;
}

// Two no-data values are the same when a grid's cells cannot tell them
// apart: as 4-byte floats (GDAL prints a Float32 band's value with more
// digits than the float holds).
bool same_no_data(const std::string& a, const std::string& b)
{
    return static_cast<float>(std::stod(a)) == static_cast<float>(std::stod(b));
}

}  // namespace

// A cell holds no data when it equals the no-data value its file gives, not
// that value rounded to a whole number: GDAL's grids with NODATA_value
// -9999.5, -99999.123 (GDAL writes the float, -99999.125) and the float
// grids' -3.4028234663852886e+38, ESRI ASCII and EHdr, made by gdal_translate
// here. Each reader of grid cells (Bathyra's plot, histogram, identify and
// save; Rastova's header scan and translation; the grid header tool) counts
// the cells GDAL counts (gdalinfo -stats), with GDAL's extremes, and the
// values gdal_translate -of XYZ gives. GDAL counts through its ESRI ASCII
// reading (each grid translated to one by gdal_translate): GDAL 3.6's EHdr
// reader misses the no-data cells of the EHdr grids it writes itself with
// -3.4028235e+38, a hair beyond the floats, while its ESRI ASCII reader
// takes that value as the float the cells hold.
TEST(GridFieldFiles, NoDataCellsAreThoseEqualToTheFilesOwnValue)
{
    REQUIRE_TOOL("gdal_translate");
    REQUIRE_TOOL("gdalinfo");
    struct Case {
        const char* what;
        std::string noData;             // as the source grid gives it, and its no-data cells
        std::vector<std::string> gdal;  // gdal_translate's options
        const char* name;               // the grid GDAL writes
        const char* format;             // as Bathyra's probe opens it
    };
    const std::string floatMax = "-3.4028234663852886e+38";
    const std::vector<Case> cases = {
        {"ESRI ASCII, -9999.5", "-9999.5", {"-of", "AAIGrid"}, "nd.asc", "asc"},
        {"ESRI ASCII Float32, -99999.123", "-99999.123", {"-of", "AAIGrid", "-ot", "Float32"}, "nd.asc", "asc"},
        {"ESRI ASCII Float32, float minimum", floatMax, {"-of", "AAIGrid", "-ot", "Float32"}, "nd.asc", "asc"},
        {"EHdr Float32, float minimum", floatMax, {"-of", "EHdr", "-ot", "Float32"}, "nd.bil", "bil"},
        {"EHdr Float32, -9999.5", "-9999.5", {"-of", "EHdr", "-ot", "Float32"}, "nd.bil", "bil"},
        {"EHdr Int16, -32768", "-32768", {"-of", "EHdr", "-ot", "Int16"}, "nd.bil", "bil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // 4 columns, 3 rows; cells 1, 6 and 12 without a value, and a value
        // just beside the no-data value that is one.
        const std::string& n = c.noData;
        dir.write("src.asc", "ncols 4\r\nnrows 3\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.25\r\n"
                             "NODATA_value " +
                                 n + "\r\n" + n +
                                 " 2.5 3 -4\r\n"
                                 "5 " +
                                 n +
                                 " 7.25 -9999\r\n"
                                 "-9998 11 12.5 " +
                                 n + "\r\n");
        std::vector<std::string> make = {"gdal_translate", "-q"};
        make.insert(make.end(), c.gdal.begin(), c.gdal.end());
        make.insert(make.end(), {dir.file("src.asc"), dir.file(c.name)});
        const CommandResult made = run_command(make);
        ASSERT_EQ(made.status, 0) << made.err;
        const std::string input = dir.file(c.name);
        const auto gdal_stats = [&](const std::string& grid) {
            const std::string view = dir.file("gdal_view.asc");
            const CommandResult t = run_command({"gdal_translate", "-q", "-of", "AAIGrid", grid, view});
            EXPECT_EQ(t.status, 0) << t.err;
            return gdalinfo_stats(view);
        };

        const GdalStats model = gdal_stats(input);
        ASSERT_EQ(model.run.status, 0) << model.run.err;
        ASSERT_EQ(model.validCells, 9) << model.run.out;
        const std::vector<GdalXyzCell> cells = gdal_xyz_cells(input, dir.file("model.xyz"));
        ASSERT_EQ(cells.size(), 12u);

        // The grid header tool: the file's own no-data value, and whole
        // extremes enclosing GDAL's.
        const ProbeResult h = run_probe({"grid-header", input});
        ASSERT_EQ(h.status, 0) << h.err;
        EXPECT_TRUE(same_no_data(h.value("NoData_Value"), model.noData)) << h.value("NoData_Value");
        EXPECT_EQ(h.value("Min_Value"), std::to_string(static_cast<int>(std::floor(model.minimum))));
        EXPECT_EQ(h.value("Max_Value"), std::to_string(static_cast<int>(std::ceil(model.maximum))));

        // Bathyra plots the cells with a value, and its histogram classes
        // hold them all.
        const ProbeResult p = run_probe({"plot", input, "--format", c.format});
        ASSERT_EQ(p.status, 0) << p.err;
        EXPECT_EQ(p.value("plotted"), "9") << p.out;
        long inClasses = 0;
        std::istringstream counts(p.value("class_counts"));
        for (std::string k; std::getline(counts, k, ',');) inClasses += std::stol(k);
        EXPECT_EQ(inClasses, 9) << p.value("class_counts");

        // Identify: a no-data cell is an empty one, the others show GDAL's
        // value (negated: the probe answers that depths are positive down).
        std::string script;
        for (const GdalXyzCell& cell : cells)
            script += "identify " + std::to_string(std::llround(cell.y * 1e6)) + " " +
                      std::to_string(std::llround(cell.x * 1e6)) + ";";
        // The first cell with a value emptied and saved.
        script += "delete 2;save";
        const ProbeResult e = run_probe({"edit", input, "--format", c.format, "--keep-backup=no", script});
        ASSERT_EQ(e.status, 0) << e.err << e.out;
        std::vector<std::string> labels;
        std::istringstream out(e.out);
        for (std::string line; std::getline(out, line);)
            if (line.rfind("label=row# ", 0) == 0) labels.push_back(line);
        ASSERT_EQ(labels.size(), cells.size()) << e.out;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE("cell " + std::to_string(i + 1) + ": " + labels[i]);
            const bool empty = i == 0 || i == 5 || i == 11;
            EXPECT_EQ(labels[i].find("Empty Cell!") != std::string::npos, empty);
            if (!empty) {
                char want[64];
                std::snprintf(want, sizeof want, " %.2f ", -std::stod(cells[i].value));
                EXPECT_NE(labels[i].find(want), std::string::npos) << want;
            }
        }
        EXPECT_EQ(e.value("result"), "saved") << e.out;
        const GdalStats saved = gdal_stats(input);
        EXPECT_EQ(saved.validCells, 8) << saved.run.out;
        const std::vector<GdalXyzCell> after = gdal_xyz_cells(input, dir.file("saved.xyz"));
        ASSERT_EQ(after.size(), cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE("saved cell " + std::to_string(i + 1));
            if (i == 1) EXPECT_TRUE(same_no_data(after[i].value, saved.noData)) << after[i].value;
            else
                EXPECT_EQ(after[i].value, cells[i].value);
        }

        // Rastova: the saved grid translated whole to each output; GDAL
        // finds the same cells with a value in each.
        for (const char* to : {"asc", "bil", "xyz"}) {
            SCOPED_TRACE(to);
            const std::string o = dir.file(std::string("out.") + to);
            std::vector<std::string> args = {"grid-translate", input, "--to", to, "--out", o};
            if (std::string(to) == "xyz") args.push_back("--omit-empty");
            const ProbeResult t = run_probe(args);
            ASSERT_EQ(t.status, 0) << t.err;
            if (std::string(to) == "xyz") {
                EXPECT_EQ(count_lines(dir.read("out.xyz")), 8) << dir.read("out.xyz");
                continue;
            }
            const GdalStats got = gdal_stats(o);
            EXPECT_EQ(got.validCells, 8) << got.run.out;
            EXPECT_EQ(got.minimum, saved.minimum);
            EXPECT_EQ(got.maximum, saved.maximum);
        }
    }
}

}  // namespace marvik::test
