// A coastline save of a large input reports how far it came and stops when
// the user cancels: the output being written is dropped, an earlier file of
// that name stays as it was, and nothing is left beside it.
#include "programs/litora/engine/save_coast.h"

#include "formats/coast/ascii_coast.h"
#include "support/cancelling_progress.h"
#include "support/coast_files.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <shapefil.h>

#include <functional>

namespace marvik::litora {

namespace {

using test::mdeg;

// At 0.0004 degrees a step, 20000 points run from 1 to 8.9996 degrees, inside the 0..20 view, so
// none of them is cut away.
constexpr int points = 20000;  // several steps of each source's progress

// One row of the test: how to build an input and which format to save it in. The two shapefile
// rows share one builder and differ in output format.
struct Source {
    const char* what;
    TdataFormat output;
    // Writes the input into `dir` and points the map and the layers at it.
    std::function<void(const test::TempDir&, MapState&, CoastLayers&)> make;
    // False for the ASCII source, where the test does not ask for a fraction above zero before the
    // final one.
    bool measured = true;  // the source tells how far it came
};

std::vector<Source> sources()
{
    const auto b00 = [](const test::TempDir& dir, MapState& map, CoastLayers& layers) {
        std::vector<std::array<std::int32_t, 3>> pts;
        // The first point has code 0 and the others 1, which makes one long segment. A save that
        // checked for a cancel just between segments would have no early chance to stop.
        for (int i = 0; i < points; ++i) pts.push_back({mdeg(1 + i * 0.0004), mdeg(1 + i * 0.0004), i ? 1 : 0});
        layers.coastFile = dir.write("coast.b00", test::b00_bytes({test::b00_segment(pts)}));
        layers.coastResolution = 1;
        map.coastType = 1;
    };
    const auto shapes = [](const test::TempDir& dir, MapState& map, CoastLayers&) {
        test::ShapeFixture f;
        // 400 lines of three points each, with latitudes from 1 to 8.99, give many small records
        // instead of one long one, again inside the view.
        for (int s = 0; s < 400; ++s) {
            const double lat = 1 + s * 0.02;
            f.shapes.push_back({{{1.0, lat}, {2.0, lat + 0.01}, {3.0, lat}}});
            f.ids.push_back(s);
            f.names.push_back("line");
        }
        test::write_shapefile(dir.file("lines"), SHPT_ARC, f);
        map.coastType = 10;
        map.coastFileList = {dir.file("lines.shp")};
    };
    const auto ascii = [](const test::TempDir& dir, MapState& map, CoastLayers& layers) {
        std::string text = ">\r\n";
        for (int i = 0; i < points; ++i)
            text += std::to_string(1 + i * 0.0004) + "\t" + std::to_string(1 + i * 0.0004) + "\r\n";
        layers.coastFile = dir.write("coast.dat", text);
        layers.coastAsciiDelim = "\t";
        map.coastType = asciiGmt;
    };
    return {
        {"a suite coastline file", dfA00, b00},
        {"a coastline shapefile as text", dfA00, shapes},
        {"a coastline shapefile as a shapefile", dfSHPT_ARC, shapes},
        {"an imported ASCII coastline", dfA00, ascii, false},
    };
}

}  // namespace

TEST(CoastSaveCancel, ACancelledSaveLeavesNoOutputAndTheEarlierFileAsItWas)
{
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.what);
        // Input and output have separate folders, so the comparison of the output folder sees
        // nothing but what the save left there.
        test::TempDir in, out;
        MapState map;
        CoastLayers layers;
        map.mapLimits = test::view_box(20, 0, 0, 20);
        source.make(in, map, layers);
        ExportState ex;
        ex.exportFormat = source.output;
        const std::string name = out.file(source.output == dfSHPT_ARC ? "coast.shp" : "coast.a00");
        out.write(source.output == dfSHPT_ARC ? "coast.shp" : "coast.a00", "an earlier file");
        // Taken after the earlier file is written and before the save starts, so it holds that one
        // file and its bytes.
        const auto before = test::folder_bytes(out.path());
        test::RecordingPrompts prompts;

        // The argument 1 cancels at the first report. A save that went on after it would report
        // again and fail the count of fractions below.
        test::CancellingProgress cancel(1);
        const SaveOutcome r = save_coast(map, layers, ex, name, source.output, &cancel);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.cancelled);
        EXPECT_TRUE(r.files.empty());
        EXPECT_EQ(cancel.fractions.size(), 1u) << "the save stopped at the cancel";
        EXPECT_LT(cancel.fractions.front(), 1.0);
        // Compared inside EXPECT_TRUE so that a failure does not print the bytes of the whole
        // folder.
        EXPECT_TRUE(test::folder_bytes(out.path()) == before) << "the earlier file as it was, nothing beside it";
        // A cancel is the user's own choice, so it is reported through the outcome and not by a
        // message.
        EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();

        // The second save uses the same map, layers and name without cancelling. It shows that the
        // cancelled one left nothing behind that blocks a later save, and that the earlier file
        // can then be replaced.
        test::CancellingProgress watch;
        const SaveOutcome whole = save_coast(map, layers, ex, name, source.output, &watch);
        ASSERT_TRUE(whole.ok) << prompts.last_text();
        EXPECT_FALSE(whole.cancelled);
        // The outcome names a single file for shapefile output as well.
        EXPECT_EQ(whole.files.size(), 1u);
        EXPECT_GE(watch.fractions.size(), 3u);
        EXPECT_TRUE(watch.monotonic());
        EXPECT_TRUE(watch.ended_whole());
        if (source.measured) {
            // The next-to-last report must already be above zero, so a source that stays at 0 and
            // then jumps to the end does not pass.
            EXPECT_GT(watch.fractions[watch.fractions.size() - 2], 0.0);
        }
    }
}

}  // namespace marvik::litora
