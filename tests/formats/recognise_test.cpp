/*
 * Checks how files are told apart, first by name and then by content. The name tests run the same
 * names past each open command and compare verdicts, with empty files standing on disk where a
 * grid's header matters. The content test writes sample bytes to a temporary file and compares the
 * refusal text word for word, an empty text meaning that the file passes. The wording of the
 * messages is therefore part of what is checked, and changing one means changing the table here.
 */
#include "formats/recognise.h"

#include "formats/grids/grid_header.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_tables.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::formats {
namespace {

// Each open command's verdict on the same names: the sounding plotter's main
// data and its reference data, the layer maker's input files, and the grid
// translator's input grid (grids only, by extension).
TEST(Recognise, EachOpenCommandsVerdictOnTheSameNames)
{
    test::TempDir dir;
    // The contents stay empty because these verdicts rest on names and on which files exist. Most
    // names in the table are never created at all, yet are still recognised.
    dir.write("G.BIL", "");
    dir.write("G.hdr", "");
    dir.write("U.flt", "");
    dir.write("U.HDR", "");
    dir.write("lone.flt", "");
    dir.write("lone.bil", "");
    // K.bin has its header beside it and is still expected to be refused as main data, so for
    // ".bin" the header does not help. As reference or translator grid it is accepted like the
    // others.
    dir.write("K.bin", "");
    dir.write("K.hdr", "");
    struct Case {
        std::string name;
        // One verdict per command, in the order in which the loop below asks for them. dfNONE
        // means that the command does not take the file.
        TdataFormat bathyraMain, bathyraReference, formelle, rastova;
    } cases[] = {
        {"a.A93", dfA93, dfA93, dfA93, dfNONE},
        {"b.b93", dfB93, dfB93, dfB93, dfNONE},
        {"c.a77", dfA77, dfA77, dfA77, dfNONE},
        // The older MGD77 name: the plotter opens it, the layer maker
        // names only ".a77" in its refusal.
        {"c.m77", dfA77, dfA77, dfNONE, dfNONE},
        {"d.M77T", dfM77T, dfM77T, dfM77T, dfNONE},
        {"e.m88t", dfM88T, dfM88T, dfM88T, dfNONE},
        {"f.xyz", dfXYZ, dfXYZ, dfXYZ, dfNONE},
        {"g.shp", dfSHP, dfSHP, dfNONE, dfNONE},
        // A binary grid opens as main data only with its header beside it
        // (either letter case); reference and translator grids go by the
        // extension alone.
        {"G.BIL", dfBINARYGRID, dfBINARYGRID, dfNONE, dfBINARYGRID},
        {"U.flt", dfBINARYGRID, dfBINARYGRID, dfNONE, dfBINARYGRID},
        {"lone.flt", dfNONE, dfBINARYGRID, dfNONE, dfBINARYGRID},
        {"lone.bil", dfNONE, dfBINARYGRID, dfNONE, dfBINARYGRID},
        {"K.bin", dfNONE, dfBINARYGRID, dfNONE, dfBINARYGRID},
        {"h.asc", dfNONE, dfASCIIGRID, dfNONE, dfASCIIGRID},
        {"h.hdr", dfNONE, dfNONE, dfNONE, dfNONE},
        {"j.dat", dfNONE, dfNONE, dfNONE, dfNONE},
        {"noext", dfNONE, dfNONE, dfNONE, dfNONE},
        {"survey.2001.m77t", dfM77T, dfM77T, dfM77T, dfNONE},
        // Only the file's own name counts, never a folder's.
        {"folder.a93/noext", dfNONE, dfNONE, dfNONE, dfNONE},
        {"a93", dfNONE, dfNONE, dfNONE, dfNONE},
        {"xa93", dfNONE, dfNONE, dfNONE, dfNONE},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        EXPECT_EQ(int(recognise(path, bathyraMainFile)), int(c.bathyraMain)) << c.name;
        EXPECT_EQ(int(recognise(path, bathyraReferenceFile)), int(c.bathyraReference)) << c.name;
        EXPECT_EQ(int(recognise(path, formelleInputFile)), int(c.formelle)) << c.name;
        // The translator's verdict comes from a separate function that knows only grids, which is
        // why survey files such as "a.A93" are dfNONE in the last column.
        EXPECT_EQ(int(recognise_grid(path, GridNames::ByExtension)), int(c.rastova)) << c.name;
    }
}

TEST(Recognise, ExtensionOfTheFileNameAlone)
{
    EXPECT_EQ(lower_extension("/x.y/Survey.M77T"), ".m77t");
    // The only dot is in the folder's name, so there is no extension.
    EXPECT_EQ(lower_extension("/x.y/Survey"), "");
    // A backslash also ends a folder name, and the result is in lower case whatever the file used.
    EXPECT_EQ(lower_extension("C:\\x.y\\Grid.BiL"), ".bil");
    // Only the part after the last dot counts, so ".tar" is ignored.
    EXPECT_EQ(lower_extension("a.tar.XYZ"), ".xyz");
}

TEST(Recognise, BinaryGridHeaderBesideTheGrid)
{
    test::TempDir dir;
    dir.write("low.bil", "");
    dir.write("low.hdr", "");
    dir.write("up.flt", "");
    dir.write("up.HDR", "");
    dir.write("none.bin", "");
    // The path returned carries the letter case of the header that exists, so it can be opened on
    // a file system that tells case apart. Without a header the result is empty.
    EXPECT_EQ(binary_grid_header_path(dir.file("low.bil")), dir.file("low.hdr"));
    EXPECT_EQ(binary_grid_header_path(dir.file("up.flt")), dir.file("up.HDR"));
    EXPECT_EQ(binary_grid_header_path(dir.file("none.bin")), "");
}

// What a fetched or copied file is judged by before it takes its name: each
// kind of file as its format opens it, and what servers send and damaged
// archives hold instead.
TEST(Recognise, ContentOfAFetchedFile)
{
    const std::string record = "5" + std::string(119, '9') + "\r\n";  // 120 characters
    // 1 + 77 + 2 = 80 characters before the line end, with the card's number in the last two. A
    // file may start with such a card instead of a 120-character record.
    const std::string card = "4" + std::string(77, ' ') + "01\r\n";   // header card 1
    // Latitude and longitude are the fifth and sixth fields. The cases below blank them, replace
    // them with a word or push latitude to 100.5 to draw the different refusals.
    const std::string rec1 = "M1\t0\t19990101\t1200\t10.5\t20.5\r\n", rec2 = "M1\t0\t19990101\t1201\t10.6\t20.6\r\n";
    const std::string m77t = m77t_title_line() + "\r\n" + rec1;
    // The blank line and the space before the markup check that a page is recognised even when it
    // does not begin at the first byte.
    const std::string page = "\r\n <!DOCTYPE html><html>Not today</html>\r\n";
    // Two column names are enough for the line to pass as a title, which is then not taken for a
    // survey's header line.
    const std::string h77tTitle = std::string(Mgd77HeaderFieldNames[0]) + "\t" + std::string(Mgd77HeaderFieldNames[1]);
    // `any` accepts one record or two alike, but a file with none is still refused. `twoRecords`
    // demands exactly two, and `m1` demands a header line of survey M1, in either letter case.
    const ExpectedContent any, m1{"M1", 0}, twoRecords{"M1", 2};
    struct Case {
        std::string name, bytes;
        ExpectedContent expected;
        std::string why;  // empty when the file passes
    };
    const std::vector<Case> cases = {
        {"a.m77t", m77t, any, ""},
        {"a.m77t", rec1, any, ""},  // no title line
        {"a.m77t", rec1 + rec2, twoRecords, ""},
        {"a.m77t", m77t + rec2 + "\r\n\r\n", twoRecords, ""},  // blank lines at the end
        {"a.m77t", "", any, "the file is empty"},
        {"a.m77t", page, any, "an HTML page, not MGD77T data"},
        {"a.m88t", page, any, "an HTML page, not MAG88T data"},
        {"a.m77t", "Service unavailable\r\n", any, "no title line or MGD77T record at its start"},
        {"a.m77t", "M1\t0\t19990101\t1200\tnorth\t20.5\r\n", any,
         "no title line or MGD77T record at its start (no LAT and LON)"},
        {"a.m77t", "M1\t0\t19990101\t1200\t100.5\t20.5\r\n", any,
         "no title line or MGD77T record at its start (a position out of range)"},
        {"a.m77t", m77t.substr(0, m77t.size() - 3), any, "its last line is incomplete (the file is cut short)"},
        {"a.m77t", m77t_title_line() + "\r\n", any, "it holds no records"},
        {"a.m77t", m77t, twoRecords, "it holds 1 records where the inventory gives 2"},
        {"a.m77t", m77t + rec2 + rec2, twoRecords, "it holds 3 records where the inventory gives 2"},
        {"a.m77t", m77t + "<html><body>Gone</body></html>\r\n", any,
         "line 3 is no MGD77T record (no TAB-separated fields)"},
        {"a.m77t", m77t + "M1\t0\t19990101\t1201\t\t\r\n", any, "line 3 is no MGD77T record (no LAT and LON)"},
        {"a.m77t", m77t + "\t0\t19990101\t1201\t10.5\t20.5\r\n", any, "line 3 is no MGD77T record (no survey id)"},
        {"a.m77t", m77t + m77t_title_line() + "\r\n" + rec2, any,
         "line 3 is no MGD77T record (no LAT and LON)"},  // a title line among the records
        {"a.a77", record + record, any, ""},
        {"a.a77", card + record, any, ""},
        {"a.a77", record.substr(0, 60) + "\r\n", any, "no MGD77 record of 120 characters or header card at its start"},
        {"a.a77", record.substr(0, 100), any, "no MGD77 record of 120 characters or header card at its start"},
        {"a.a77", record + record.substr(0, 50), any, "its last line is incomplete (the file is cut short)"},
        {"a.h77t", "M1\tMGD77T\r\n", m1, ""},
        {"a.h77t", h77tTitle + "\r\nm1\tMGD77T\r\n", m1, ""},
        {"a.h77t", "M1\tMGD77T", m1, "its last line is incomplete (the file is cut short)"},
        {"a.h77t", h77tTitle + "\r\n", m1, "it holds no header line of survey M1"},
        {"a.h77t", "M2\tMGD77T\r\n", m1, "it holds no header line of survey M1"},
        {"a.h77t", "M1\tMGD77T\r\nService unavailable\r\n", m1, "line 2 is no header line (no TAB-separated fields)"},
        {"a.h77t", "M1\tMGD77T\r\n\tMGD77T\r\n", m1, "line 2 is no header line (no survey id)"},
        {"a.h77t", page, m1, "an HTML page, not a header"},
        {"a.h77", "", any, "the file is empty"},
        {"a_plot.pdf", "%PDF-1.4\n%%EOF\n", any, ""},
        {"a_plot.pdf", page, any, "not a PDF"},
        {"a_plot.pdf", "%PDF-1.4\n1 0 obj", any, "the PDF is cut short (no %%EOF at its end)"},
        {"a.txt", "anything", any, ""},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        // The bytes sit under a temporary name while the name to be judged by is passed
        // separately, as for a download that has not yet taken its name. Each case overwrites the
        // last.
        const std::string path = dir.write("staged.tmp", c.bytes);
        EXPECT_EQ(content_refusal(c.name, path, c.expected), c.why) << c.name << ": " << c.bytes;
    }
    // rfind with position 0 matches only at the start, so the system's own reason after the colon
    // may vary.
    EXPECT_EQ(content_refusal("a.m77t", dir.file("none"), any).rfind("cannot be read: ", 0), 0u);
}

}  // namespace
}  // namespace marvik::formats
