#include "formats/recognise.h"

#include "formats/grids/grid_header.h"
#include "formats/mgd77t/m77t_records.h"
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
    dir.write("G.BIL", "");
    dir.write("G.hdr", "");
    dir.write("U.flt", "");
    dir.write("U.HDR", "");
    dir.write("lone.flt", "");
    dir.write("lone.bil", "");
    dir.write("K.bin", "");
    dir.write("K.hdr", "");
    struct Case {
        std::string name;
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
        EXPECT_EQ(int(recognise_grid(path, GridNames::ByExtension)), int(c.rastova)) << c.name;
    }
}

TEST(Recognise, ExtensionOfTheFileNameAlone)
{
    EXPECT_EQ(lower_extension("/x.y/Survey.M77T"), ".m77t");
    EXPECT_EQ(lower_extension("/x.y/Survey"), "");
    EXPECT_EQ(lower_extension("C:\\x.y\\Grid.BiL"), ".bil");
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
    EXPECT_EQ(binary_grid_header_path(dir.file("low.bil")), dir.file("low.hdr"));
    EXPECT_EQ(binary_grid_header_path(dir.file("up.flt")), dir.file("up.HDR"));
    EXPECT_EQ(binary_grid_header_path(dir.file("none.bin")), "");
}

// What a fetched file's bytes are judged by before it takes its name: each
// kind of file as its format opens it, and what servers send instead.
TEST(Recognise, ContentOfAFetchedFile)
{
    const std::string record = "5" + std::string(119, '9') + "\r\n";  // 120 characters
    const std::string card = "4" + std::string(77, ' ') + "01\r\n";     // header card 1
    const std::string m77t = m77t_title_line() + "\r\nM1\t0\t19990101\t1200\t10.5\t20.5\r\n";
    const std::string page = "\r\n <!DOCTYPE html><html>Not today</html>\r\n";
    struct Case {
        std::string name, bytes, why;  // why: empty when the bytes pass
    };
    const std::vector<Case> cases = {
        {"a.m77t", m77t, ""},
        {"a.m77t", "M1\t0\t19990101\t1200\t10.5\t20.5\n", ""},  // no title line
        {"a.m77t", "", "the file is empty"},
        {"a.m77t", page, "an HTML page, not MGD77T data"},
        {"a.m88t", page, "an HTML page, not MAG88T data"},
        {"a.m77t", "Service unavailable\r\n", "no title line or MGD77T record at its start"},
        {"a.m77t", "M1\t0\t19990101\t1200\tnorth\t20.5\r\n", "no title line or MGD77T record at its start (no LAT and LON)"},
        {"a.m77t", "M1\t0\t19990101\t1200\t100.5\t20.5\r\n",
         "no title line or MGD77T record at its start (a position out of range)"},
        {"a.m77t", m77t.substr(0, m77t.size() - 3), "its last line is incomplete (the file is cut short)"},
        {"a.a77", record + record, ""},
        {"a.a77", card + record, ""},
        {"a.a77", record.substr(0, 60) + "\r\n", "no MGD77 record of 120 characters or header card at its start"},
        {"a.a77", record.substr(0, 100), "no MGD77 record of 120 characters or header card at its start"},
        {"a.a77", record + record.substr(0, 50), "its last line is incomplete (the file is cut short)"},
        {"a.h77t", "M1\tMGD77T\r\n", ""},
        {"a.h77t", "M1\tMGD77T", ""},  // a header is only judged by not being a page
        {"a.h77t", page, "an HTML page, not a header"},
        {"a.h77", "", "the file is empty"},
        {"a_plot.pdf", "%PDF-1.4\n%%EOF\n", ""},
        {"a_plot.pdf", page, "not a PDF"},
        {"a_plot.pdf", "%PDF-1.4\n1 0 obj", "the PDF is cut short (no %%EOF at its end)"},
        {"a.txt", "anything", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(content_refusal(c.name, c.bytes), c.why) << c.name << ": " << c.bytes;
}

}  // namespace
}  // namespace marvik::formats
