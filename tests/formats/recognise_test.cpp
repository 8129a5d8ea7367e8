#include "formats/recognise.h"

#include "formats/grids/grid_header.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace marvik::formats
