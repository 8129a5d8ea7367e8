/*
 * Runs grid files from disk through header setup and plotting with faked dialogs, and checks the
 * records that come out. read_grid_setup fills the BathyraState with the resolved format, data
 * type, value scale and grid description, and plot_data then reads the cells by them, so setup has
 * to come first. GridRecordReader is also driven directly, row by row, to compare cell types.
 * Files that are too short or have unusable headers must fail with an error rather than give
 * made-up depths.
 */
#include "support/recording_canvas.h"
#include "foundation/binio.h"
#include "mapwindow/core/view/canvas.h"
#include "programs/bathyra/engine/read/grid_input.h"
#include "programs/bathyra/engine/plot/plot_pass.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::bathyra {

namespace {

// Answers the dialogs at once with fixed choices and keeps what it was asked, so a test can check
// the wording and whether a dialog came up at all.
class FakeGridDialogs : public GridDialogs {
public:
    bool show_grid_tool(GridToolState&) override { return ++gridToolShown, gridToolOk; }
    bool choose_parameter(const ParameterRequest& r, ParameterAnswer& a) override
    {
        parameterAsked = true;
        note = r.note;
        a.dataType = dtTOPO;
        a.name = "Depth / Elevation";
        return true;
    }
    bool choose_units(const UnitsRequest& r, UnitsAnswer& a) override
    {
        unitsLabel = r.label;
        a.units = duMETERS;
        a.text = "meters";
        a.depthSign = depthSign;
        return true;
    }
    int gridToolShown = 0;
    bool gridToolOk = true;
    bool parameterAsked = false;
    // With 1 here the ASCII grid test ends with a valueScale of -100, so a cell of 2.5 m becomes a
    // depth of -250.
    std::uint8_t depthSign = 1;
    std::string note, unitsLabel;
};

MapState whole_world()
{
    MapState m;
    // Limits are in micro-degrees, in the order top, bottom, left, right.
    m.mapLimits = Tlimits{lsWORLD180180, 90000000, -90000000, -180000000, 180000000, false};
    m.mapScale = 1e-6;
    return m;
}

// Runs the setup and one pass with "Show Empty Cells" ticked; the records kept.
std::vector<TplottedRecord> open_and_plot(const std::string& path, FakeGridDialogs& d, BathyraState& s)
{
    s.inputFileName = s.data.fileName = path;
    s.data.format = dfASCIIGRID;
    s.units.noValue = -99999900;
    s.size_arrays();
    GridToolState g;
    // The checks here are EXPECT, since gtest allows ASSERT only in functions that return void;
    // after a failure the helper goes on, and the caller has to check the number of records before
    // it indexes them.
    EXPECT_TRUE(read_grid_setup(s, g, d));
    s.plot.settings.colorCount = 1;
    s.plot.settings.colorInterval = 100000;
    s.plot.settings.startContour = -100000;
    s.plot.settings.plotFeatures = true;
    RecordingCanvas canvas;
    MapState m = whole_world();
    PlotContext ctx{m, canvas};
    PlotOutcome out;
    // Built after the setup, which replaces the format and fills in the type, scale and
    // description; desc is passed by address, so s must outlive the pass.
    PlotRequest req{s.data.format, s.data.fileName, s.data.type, 1, s.data.valueScale, &s.data.desc};
    EXPECT_TRUE(plot_data(s, req, ctx, out));
    std::vector<TplottedRecord> kept;
    for (std::size_t i = 0; i < s.plotted.size(); ++i) kept.push_back(s.plotted[i]);
    return kept;
}

}  // namespace

TEST(GridInput, AsciiGridCellsBecomeRecordsAtTheirCentres)
{
    test::TempDir dir;
    struct Case {
        const char* corner;
        std::int32_t lat0, lon0;
    };
    // 1800-second cells: edges put the first centre a quarter degree in.
    const Case cases[] = {{"xllcorner", 40750000, -69750000}, {"xllcenter", 40500000, -70000000}};
    for (const Case& c : cases) {
        std::string text = std::string("ncols 3\r\nnrows 2\r\n") + c.corner + " -70.0\r\n" +
                           (std::string(c.corner) == "xllcorner" ? "yllcorner" : "yllcenter") +
                           " 40.0\r\ncellsize 0.5\r\nNODATA_value -9999\r\n1 2.5 -9999\r\n  4 5 6\r\n";
        std::string path = dir.write(std::string(c.corner) + ".asc", text);
        test::RecordingPrompts prompts;
        FakeGridDialogs d;
        BathyraState s;
        std::vector<TplottedRecord> recs = open_and_plot(path, d, s);
        EXPECT_EQ(s.data.format, dfARCASCIIGRID);
        EXPECT_TRUE(d.parameterAsked);  // no units in the header
        EXPECT_EQ(d.note, "Choose the Geophysical Parameter in this Grid File");
        EXPECT_EQ(d.unitsLabel, "Depth/Elevation Units of this Grid File");
        EXPECT_EQ(s.data.valueScale, -100);  // depths given positive down
        EXPECT_EQ(s.plot.paramCaption, "Gridded Topo");
        ASSERT_EQ(recs.size(), 6u) << c.corner;
        // Two rows of 0.5 degrees above 40.0 put the top edge at 41.0, so with corners the first
        // centre is at 40.75; with centres the bottom row lies on 40.0 and the top one on 40.5.
        EXPECT_EQ(recs[0].lat, c.lat0) << c.corner;
        EXPECT_EQ(recs[0].lon, c.lon0) << c.corner;
        EXPECT_EQ(recs[1].lon, c.lon0 + 500000);
        EXPECT_EQ(recs[3].lat, c.lat0 - 500000);
        const std::int32_t depths[] = {-100, -250, s.units.noValue, -400, -500, -600};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(recs[static_cast<std::size_t>(i)].numread, i + 1);
            EXPECT_EQ(recs[static_cast<std::size_t>(i)].depth, depths[i]) << i;
        }
        EXPECT_EQ(recs[2].type_ccode, 9711);  // an empty cell: a small black X with the box ticked
        EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
    }
}

TEST(GridInput, BinaryCellsOfEveryTypeReadAlikeAndAShortFileFails)
{
    test::TempDir dir;
    TheaderGRID h;
    h.Numcols = 2;
    h.Numrows = 2;
    h.CellsizeLat = h.CellsizeLon = 1.0;
    h.NoData_Value = -9999;
    // The first longitude comes out as 170 exactly, not 170.5, so with Cell_Reg 1 the header's top
    // left position is the centre of the first cell.
    h.Cell_Reg = 1;
    h.TopLatDD = 10;
    h.LeftLonDD = 170;
    const int values[] = {-3, 7, -9999, 100};
    struct Case {
        TnumberType type;
        int bytes;
    };
    const Case cases[] = {{ntINT1, 1}, {ntINT2, 2}, {ntINT4, 4}, {ntFLOAT4, 4}};
    for (const Case& c : cases) {
        std::string bytes;
        for (int v : values) {
            unsigned char b[4];
            if (c.type == ntFLOAT4) binio::put_f32(b, static_cast<float>(v));
            else if (c.type == ntINT4)
                binio::put_i32(b, v);
            else if (c.type == ntINT2)
                binio::put_i16(b, static_cast<std::int16_t>(v));
            else
                b[0] = static_cast<unsigned char>(static_cast<std::int8_t>(v == -9999 ? -99 : v));
            bytes.append(reinterpret_cast<char*>(b), static_cast<std::size_t>(c.bytes));
        }
        h.NumberType = c.type;
        // -9999 does not fit in one signed byte, so for ntINT1 the empty cell is -99 both here and
        // in the data.
        h.NoData_Value = c.type == ntINT1 ? -99 : -9999;
        std::string path = dir.write("g" + std::to_string(c.type) + ".flt", bytes);
        GridRecordReader rows(h, dfARCBINARYGRID, path, 100, -1);
        std::vector<TplottedRecord> block;
        std::vector<std::int32_t> got;
        std::vector<std::int32_t> lons;
        // next_row replaces the block: if it appended, the first row would be collected twice and
        // got would hold six values.
        while (rows.next_row(block))
            for (const auto& r : block) {
                got.push_back(r.depth);
                lons.push_back(r.lon);
            }
        EXPECT_EQ(got, (std::vector<std::int32_t>{-300, 700, -1, 10000})) << c.type;
        EXPECT_EQ(lons, (std::vector<std::int32_t>{170000000, 171000000, 170000000, 171000000}));

        // Three of the four cells: the pass fails rather than inventing the
        // last, before it hands on any row of a file that cannot be whole.
        std::string shortPath = dir.write("s" + std::to_string(c.type) + ".flt", bytes.substr(0, bytes.size() - 1));
        GridRecordReader shortRows(h, dfARCBINARYGRID, shortPath, 100, -1);
        EXPECT_THROW(shortRows.next_row(block), MyException);
    }

    // Through a pass the failure is reported and the pass ends false.
    test::RecordingPrompts prompts;
    BathyraState s;
    s.size_arrays();
    s.data.format = dfARCBINARYGRID;
    // The loop left the type at ntFLOAT4. Two rows of two 2-byte cells need 8 bytes; the 5 written
    // below hold one whole row and one byte of the next, hence row 2 in the message.
    h.NumberType = ntINT2;
    s.data.desc.grid = h;
    s.plot.settings.colorCount = 1;
    s.plot.settings.colorInterval = 10;
    std::string path = dir.write("short.flt", std::string(5, '\0'));
    RecordingCanvas canvas;
    MapState m = whole_world();
    PlotContext ctx{m, canvas};
    PlotOutcome out;
    PlotRequest req{dfARCBINARYGRID, path, dtTOPO, 1, 100, &s.data.desc};
    EXPECT_FALSE(plot_data(s, req, ctx, out));
    EXPECT_TRUE(prompts.said("Plot Soundings Error: Grid file ends before row 2 of 2")) << prompts.last_text();
}

TEST(GridInput, UnreadableCellTypeIsRefusedWhenOpened)
{
    test::TempDir dir;
    // A BIL header that names neither PIXELTYPE nor NUMBERTYPE: unsigned cells.
    dir.write("u.hdr", "BYTEORDER I\r\nLAYOUT BIL\r\nNROWS 2\r\nNCOLS 2\r\nNBITS 8\r\nULXMAP -70\r\nULYMAP 41\r\n"
                       "XDIM 0.5\r\nYDIM 0.5\r\n");
    // Four bytes are just what a 2 by 2 grid of 8-bit cells needs, so the length cannot be the
    // cause of the refusal. The header is found beside the grid by the shared stem, u.
    std::string path = dir.write("u.bil", std::string(4, '\1'));
    test::RecordingPrompts prompts;
    FakeGridDialogs d;
    BathyraState s;
    s.inputFileName = path;
    s.data.format = dfBINARYGRID;
    GridToolState g;
    try {
        read_grid_setup(s, g, d);
        FAIL() << "opened";
    } catch (const MyException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Grid File Format not correct", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("cells must be"), std::string::npos) << e.what();
    }
    // The refusal comes before the user is shown the grid tool.
    EXPECT_EQ(d.gridToolShown, 0);

    // A header that cannot be read at all.
    s.inputFileName = dir.write("bad.asc", "ncols x\r\n");
    s.data.format = dfASCIIGRID;
    EXPECT_THROW(read_grid_setup(s, g, d), MyException);
}

}  // namespace marvik::bathyra
