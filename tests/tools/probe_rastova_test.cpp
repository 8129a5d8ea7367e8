/*
 * Runs the probe's grid-translate command on a small binary grid and compares what it prints and
 * writes with exact expected text and numbers. Both tests begin with bil_grid, which writes the
 * same grid into a fresh TempDir. The first converts it to each output format in turn, with and
 * without a window. The second passes bad arguments and checks the exit status, the reason on
 * standard error, and that the files already there are left as they were.
 */
#include "probe_run.h"

#include "programs/rastova/grid_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::test {
namespace {

using namespace marvik::rastova::test;

// 4 columns, 3 rows of 2-byte cells, centres from (100, 50) in steps of 0.25.
std::string bil_grid(const TempDir& dir)
{
    // Only the .bil path is returned. The header has to share its base name, because the tests
    // never pass g.hdr as an input.
    dir.write("g.hdr", bil_header(4, 3, 100, 50, 0.25, 16, "SIGNEDINT", -9999));
    // Rows run from north to south, so 10 to 13 lie at latitude 50 and 30 onwards at 49.5. The two
    // empty cells are row 1, column 1 and row 2, column 3, counted from 0.
    return dir.write("g.bil", le_i16({10, 11, 12, 13, 20, -9999, 22, 23, 30, 31, 32, -9999}));
}

TEST(ProbeGridTranslate, WindowOfABinaryGridToEachOutput)
{
    TempDir dir;
    const std::string in = bil_grid(dir);

    // Ranges count from 0 and include both ends: rows 1-2 and columns 1-3 give 2 x 3 = 6 cells.
    // The window's first centre is therefore 100 + 0.25 = 100.25 east and 50 - 0.25 = 49.75 north.
    auto r = run_probe({"grid-translate", in, "--to", "bil", "--out", dir.file("sub"), "--rows", "1-2", "--cols", "1-3",
                        "--type", "int4"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The name given had no extension, and the output gains .bil. The count of 6 includes the two
    // empty cells.
    EXPECT_EQ(r.out, "rows=2\ncols=3\ncells=6\nout=" + dir.file("sub.bil") + "\n");
    // Another number type comes with that type's no-data value, as in the dialog.
    EXPECT_EQ(read_i32(dir.read("sub.bil")), (std::vector<int>{-99999, 22, 23, 31, 32, -99999}));
    // The minimum and maximum skip empty cells: 22 and 32, although -99999 is stored in the
    // window.
    const std::string hdr = dir.read("sub.hdr");
    for (const char* line :
         {"NCOLS          3\r\n", "ULXMAP         100.25\r\n", "ULYMAP         49.75\r\n",
          "PIXELTYPE      SIGNEDINT\r\n", "NBITS          32\r\n", "MIN_VALUE      22\r\n", "MAX_VALUE      32\r\n"})
        EXPECT_NE(hdr.find(line), std::string::npos) << line << hdr;

    r = run_probe({"grid-translate", in, "--to", "asc", "--out", dir.file("all.asc")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("cells"), "12");
    // YLLCENTER is the centre of the southern row: 50 - 2 x 0.25 = 49.5.
    EXPECT_EQ(dir.read("all.asc"),
              "NCOLS 4\r\nNROWS 3\r\nXLLCENTER 100.0\r\nYLLCENTER 49.5\r\nCELLSIZE 0.25\r\nNODATA_VALUE -9999\r\n"
              "10.0 11.0 12.0 13.0\r\n20.0 -9999.0 22.0 23.0\r\n30.0 31.0 32.0 -9999.0\r\n");

    // The window has 2 x 4 = 8 cells, and leaving out the two empty ones makes 6 lines. The rows
    // and cols values still describe the window, not the lines written.
    r = run_probe({"grid-translate", in, "--to", "xyz", "--out", dir.file("p.xyz"), "--rows", "1-2", "--omit-empty",
                   "--delimiter", "tab"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("rows"), "2");
    EXPECT_EQ(r.value("cols"), "4");
    EXPECT_EQ(r.value("cells"), "6");
    EXPECT_EQ(dir.read("p.xyz"), "100.0\t49.75\t20.0\r\n100.5\t49.75\t22.0\r\n100.75\t49.75\t23.0\r\n"
                                 "100.0\t49.5\t30.0\r\n100.25\t49.5\t31.0\r\n100.5\t49.5\t32.0\r\n");
}

TEST(ProbeGridTranslate, RefusesBadInputWithTheReason)
{
    TempDir dir;
    const std::string in = bil_grid(dir);
    dir.write("words.asc", "no grid\r\n");
    // An output that already exists shows whether a refused run touches it, since merely opening
    // it for writing would empty it.
    dir.write("out.xyz", "kept");
    const std::string out = dir.file("out.xyz");
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // The range cases sit just past the limits: 2-1 is reversed, and 0-4 ends one beyond the last
    // column, 3. An output of g.flt is refused because its header would be g.hdr, the input's own.
    const Case cases[] = {
        {{"grid-translate"}, "usage: marvik-probe grid-translate IN"},
        {{"grid-translate", in, "--to", "tif", "--out", out}, "--to must be bil, asc or xyz"},
        {{"grid-translate", in, "--to", "xyz"}, "--out PATH is needed"},
        {{"grid-translate", in, "--to", "xyz", "--out", out, "--rows", "2"}, "bad --rows range (want FIRST-LAST): 2"},
        {{"grid-translate", in, "--to", "xyz", "--out", out, "--rows", "2-1"}, "Rows 2-1 outside the grid's rows 0-2"},
        {{"grid-translate", in, "--to", "xyz", "--out", out, "--cols", "0-4"},
         "Columns 0-4 outside the grid's columns 0-3"},
        {{"grid-translate", in, "--to", "xyz", "--out", out, "--type", "int2"}, "--type is for --to bil only"},
        {{"grid-translate", in, "--to", "bil", "--out", out, "--type", "int8"}, "unknown --type: int8"},
        {{"grid-translate", in, "--to", "xyz", "--out", out, "--wide"}, "unknown option --wide"},
        {{"grid-translate", dir.file("none.asc"), "--to", "xyz", "--out", out}, "Unable to open grid header file"},
        {{"grid-translate", dir.file("words.asc"), "--to", "xyz", "--out", out}, "Unable to detect Arc-type Keywords"},
        {{"grid-translate", in, "--to", "asc", "--out", in}, "Stop! Output Path/Name same as Input Path/File"},
        // The input's header is read too: no name for an output, in any spelling.
        {{"grid-translate", in, "--to", "xyz", "--out", dir.file("g.hdr")},
         "Stop! Output Path/Name same as Input Path/File"},
        {{"grid-translate", in, "--to", "asc", "--out", dir.file("./g.hdr")},
         "Stop! Output Path/Name same as Input Path/File"},
        {{"grid-translate", in, "--to", "bil", "--out", dir.file("g.flt")},
         "Stop! Output Path/File Header name causes duplicate of input Header file name"},
    };
    // Taken before the loop, because several cases aim their output or its header at g.hdr.
    const std::string header = dir.read("g.hdr");
    for (const Case& c : cases) {
        auto r = run_probe(c.args);
        EXPECT_EQ(r.status, 1) << c.reason;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.reason;
    }
    EXPECT_EQ(dir.read("out.xyz"), "kept");
    EXPECT_EQ(read_i16(dir.read("g.bil")).size(), 12u);
    EXPECT_EQ(dir.read("g.hdr"), header);

    // The header rules' refusal comes back once, as the refusal's reason.
    dir.write("wide.hdr", bil_header(2, 2, 100, 50, 0.25, 16, "SIGNEDINT", -9999));
    // No 1-byte integer type holds both -200 and 300, signed or unsigned.
    const std::string wide = dir.write("wide.bil", le_i16({-200, 300, 0, 0}));
    auto r = run_probe({"grid-translate", wide, "--to", "bil", "--out", dir.file("o.bil"), "--type", "int1"});
    EXPECT_EQ(r.status, 1);
    const std::string reason = "NumberType Error\n1-byte integer Number Type not large enough";
    // This has to stop the test on failure: with no match, the search below would start again at
    // 0, find nothing and pass.
    ASSERT_NE(r.err.find(reason), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(reason, r.err.find(reason) + 1), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.bil")));
}

}  // namespace
}  // namespace marvik::test
