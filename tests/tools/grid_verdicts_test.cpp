// One table: the same grids given to the programs that read grid cells,
// through their own paths (Bathyra's opening and redraw, Bathyra's save of
// an edited cell, Rastova's translation), and each one's verdict. They read
// and write cells through the grid codec, so a grid is taken or refused
// alike; where Bathyra's rules really differ (its redraw takes the
// delimiter of a text grid from the first row) the table shows it.
#include "probe_run.h"

#include "foundation/binio.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::test {

namespace {

const std::string ascHeader =
    "ncols 3\r\nnrows 2\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.5\r\nNODATA_value -9999\r\n";
const std::string minMax = "MIN_VALUE 1\r\nMAX_VALUE 6\r\n";

std::string bil_header(const std::string& pixel, const std::string& extra)
{
    return "BYTEORDER I\r\nLAYOUT BIL\r\nNROWS 2\r\nNCOLS 3\r\nNBITS 32\r\n" + pixel +
           "ULXMAP -70\r\nULYMAP 42.5\r\nXDIM 0.5\r\nYDIM 0.5\r\nNODATA -9999\r\n" + extra;
}

std::string floats(const std::vector<float>& v)
{
    std::string b(4 * v.size(), '\0');
    for (std::size_t i = 0; i < v.size(); ++i) binio::put_f32(reinterpret_cast<unsigned char*>(b.data()) + 4 * i, v[i]);
    return b;
}

struct Verdict {
    bool accepted;
    std::string message;  // what the refusal says (a part of it); empty when accepted
};
Verdict ok() { return {true, ""}; }
Verdict no(std::string m) { return {false, std::move(m)}; }

struct Case {
    const char* name;
    const char* file;    // g.asc or g.bil
    std::string header;  // the .hdr of a binary grid
    std::string bytes;
    Verdict plot, save, translate;
};

}  // namespace

TEST(GridVerdicts, BathyraAndRastovaGiveTheSameGridTheSameVerdict)
{
    const std::string six = floats({1, 2, 3, 4, 5, 6});
    const Case cases[] = {
        {"text grid", "g.asc", "", ascHeader + "1 2 3\r\n4 5 6\r\n", ok(), ok(), ok()},
        {"text grid, more values than columns", "g.asc", "", ascHeader + "1 2 3 9\r\n4 5 6 9\r\n", ok(), ok(), ok()},
        // Without MIN/MAX the header reader scans the cells: every program
        // refuses the grid when it is opened.
        {"text grid without MIN/MAX, short last row", "g.asc", "", ascHeader + "1 2 3\r\n4 5\r\n",
         no("Grid file ends in row 2 of 2, after 2 of its 3 cells"),
         no("Grid file ends in row 2 of 2, after 2 of its 3 cells"),
         no("Grid file ends in row 2 of 2, after 2 of its 3 cells")},
        {"text grid without MIN/MAX, rows missing", "g.asc", "", ascHeader + "1 2 3\r\n",
         no("Grid file ends before row 2 of 2"), no("Grid file ends before row 2 of 2"),
         no("Grid file ends before row 2 of 2")},
        // With MIN/MAX the cells are first read where they are used.
        {"text grid with MIN/MAX, short last row", "g.asc", "", ascHeader + minMax + "1 2 3\r\n4 5\r\n",
         no("Plot Soundings Error: Grid file ends in row 2 of 2, after 2 of its 3 cells"),
         no("Grid file ends in row 2 of 2, after 2 of its 3 cells"),
         no("read/write - input to output\nInput Grid file ends in row 2 of 2, after 2 of its 3 cells")},
        {"text grid with a word in a row", "g.asc", "", ascHeader + minMax + "1 2 3\r\n4 five 6\r\n",
         no("Plot Soundings Error: parse_str_of_singles Error, Non-numeric Found: 'five' in row 2, column 2"),
         no("parse_str_of_singles Error, Non-numeric Found: 'five' in row 2, column 2"),
         no("read/write - input to output\nparse_str_of_singles Error, Non-numeric Found: 'five' in row 2, column 2")},
        // Rows wrapped over lines, and cells without a value.
        {"text grid of wrapped rows with nan cells", "g.asc", "", ascHeader + "nan 2\r\n3 4\r\n5 NaN\r\n", ok(), ok(),
         ok()},
        {"text grid with MIN/MAX, rows missing", "g.asc", "", ascHeader + minMax + "1 2 3\r\n",
         no("Plot Soundings Error: Grid file ends before row 2 of 2"), no("Grid file ends before row 2 of 2"),
         no("read/write - input to output\nInput Grid file ends before row 2 of 2")},
        // Bathyra's redraw takes a comma or TAB delimiter from the first row;
        // the save and the translation read blank-separated values.
        {"text grid with commas", "g.asc", "", ascHeader + minMax + "1,2,3\r\n4,5,6\r\n", ok(),
         no("parse_str_of_singles Error, Non-numeric Found"), no("parse_str_of_singles Error, Non-numeric Found")},
        {"text grid whose header names 4-byte float cells", "g.asc", "",
         ascHeader + minMax + "PIXELTYPE FLOAT\r\nNBITS 32\r\n1 2 3\r\n4 5 6\r\n",
         no("ESRI ASCII Grid has a binary Number Type in its header"),
         no("ESRI ASCII Grid has a binary Number Type in its header"),
         no("ESRI ASCII Grid has a binary Number Type in its header")},
        {"binary float grid", "g.bil", bil_header("PIXELTYPE FLOAT\r\n", ""), six, ok(), ok(), ok()},
        {"binary float grid with bytes after its rows", "g.bil", bil_header("PIXELTYPE FLOAT\r\n", ""), six + "xyz",
         ok(), ok(), ok()},
        {"binary grid without MIN/MAX, short last row", "g.bil", bil_header("PIXELTYPE FLOAT\r\n", ""),
         six.substr(0, 23), no("Grid file ends before row 2 of 2"), no("Grid file ends before row 2 of 2"),
         no("Grid file ends before row 2 of 2")},
        {"binary grid with MIN/MAX, short last row", "g.bil", bil_header("PIXELTYPE FLOAT\r\n", minMax),
         six.substr(0, 23), no("Plot Soundings Error: Grid file ends before row 2 of 2"),
         no("Grid file ends before row 2 of 2"),
         no("read/write - input to output\nInput Grid file ends before row 2 of 2")},
        // A BIL header naming no PIXELTYPE: unsigned cells, which no program
        // reads.
        {"binary grid of unsigned cells", "g.bil", bil_header("", minMax), six,
         no("cells must be 1-, 2- or 4-byte signed integers or 4-byte floats"),
         no("cells must be 1-, 2- or 4-byte signed integers or 4-byte floats"),
         no("ERROR in ARC Number type: Cannot Use!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.write(c.file, c.bytes);
        if (!c.header.empty()) dir.write("g.hdr", c.header);
        const std::string format = std::string(c.file) == "g.asc" ? "asc" : "bil";
        const ProbeResult plot = run_probe({"plot", file, "--format", format});
        const ProbeResult save = run_probe({"edit", file, "--format", format, "--keep-backup=no", "edit 1 -7;save"});
        const ProbeResult translate = run_probe({"grid-translate", file, "--to", "asc", "--out", dir.file("out.asc")});
        const std::pair<const char*, std::pair<const ProbeResult*, const Verdict*>> runs[] = {
            {"Bathyra plot", {&plot, &c.plot}},
            {"Bathyra save", {&save, &c.save}},
            {"Rastova", {&translate, &c.translate}}};
        for (const auto& [program, run] : runs) {
            const auto& [r, v] = run;
            const std::string said = r->out + r->err;
            const bool accepted = r->status == 0 && said.find("Error") == std::string::npos &&
                                  (r != &save || r->value("result") == "saved");
            EXPECT_EQ(accepted, v->accepted) << program << ": " << said;
            if (!v->accepted) {
                EXPECT_NE(said.find(v->message), std::string::npos) << program << ": " << said;
            }
        }
    }
}

}  // namespace marvik::test
