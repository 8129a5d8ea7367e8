// Times Bathyra's redraw of an MGD77T file plotted by survey id against the
// same redraw plotted by depth, in one run:
//   bench_bathyra_ids [RECORDS] [IDS] [FOLDER]
// (default one million records, 100,000 ids). The ids alternate record by
// record, so the class of every record is looked up anew. Prints the median of
// five redraws of each, taken in turns, on the clock and in processor time of the working
// thread, and their ratio. The file goes to FOLDER (default: the temporary
// folder) and is removed.
#include "bench/bench_prompts.h"
#include "bench/bench_timing.h"
#include "formats/mgd77t/m77t_records.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "mapwindow/view/map_drawing.h"
#include "programs/bathyra/plot/plot_pass.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace marvik;
using namespace marvik::bathyra;
using marvik::bench::QuietPrompts;
using marvik::bench::Timing;

namespace {

std::string survey_id(long k) { return (k % 2 ? "sv" : "SV") + std::to_string(k); }

// One plotting of the whole survey area into an 800 x 600 picture.
class Redraw {
public:
    Redraw(const std::string& path, TdataType type, const IdList& ids) : path_(path), type_(type), drawing_(map_)
    {
        s_.dataFormat = dfM77T;
        s_.dataFileName = path;
        s_.dataType = type;
        s_.valueScale = 100;
        s_.noValue = -999999;
        s_.qualCodeColumn = 13;
        s_.idList = ids;
        s_.plotSettings.colorCount = 10;
        s_.plotSettings.colorInterval = 500;
        s_.plotSettings.startContour = -5000;
        s_.plotSettings.pixelSize = 2;
        for (int k = 0; k < 10; ++k)
            s_.plotSettings.colours[static_cast<std::size_t>(k)] = 0x101010u * static_cast<unsigned>(k);
        s_.size_arrays();
        map_.mapLimits = Tlimits{lsZOOMED, 51000000, 39000000, -71000000, -59000000, false};
        drawing_.measure_labels();
        drawing_.setup(PlotArea{0, 800, 600});
    }
    void run()
    {
        s_.plotted.start_pass();
        PlotRequest req{dfM77T, path_, type_, s_.plotSettings.pixelSize, s_.valueScale, &s_.mainDesc};
        PlotContext ctx{map_, drawing_.bitmap()};
        PlotOutcome out;
        timing.run([&] {
            if (!plot_data(s_, req, ctx, out)) std::fprintf(stderr, "redraw failed\n");
        });
    }
    std::int32_t plotted() const { return s_.plotted.counted(); }
    Timing timing;

private:
    std::string path_;
    TdataType type_;
    BathyraState s_;
    MapState map_;
    MapDrawing drawing_;
};

}  // namespace

int main(int argc, char** argv)
{
    const long n = argc > 1 ? std::stol(argv[1]) : 1000000;
    const long idCount = std::max(1L, argc > 2 ? std::stol(argv[2]) : 100000);
    const std::filesystem::path dir = argc > 3 ? argv[3] : std::filesystem::temp_directory_path();
    const std::string path = (dir / "bench_ids.m77t").string();
    IdList ids;
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            std::fprintf(stderr, "cannot write to %s\n", dir.string().c_str());
            return 1;
        }
        Tm77tRay r;
        r[m77tDATE] = "19990101";
        for (long i = 0; i < n; ++i) {
            // Record i belongs to survey i mod IDS: the id changes at every record.
            r[m77tSURVEY_ID] = survey_id(i % idCount);
            r[m77tTIME] = format_general(static_cast<double>(i % 1440));
            r[m77tLAT] = format_general(40.0 + static_cast<double>(i % 1000) / 100.0, 6);
            r[m77tLON] = format_general(-70.0 + static_cast<double>((i / 1000) % 1000) / 100.0, 6);
            r[m77tCORR_DEPTH] = std::to_string(10 + (i * 37) % 4900);
            const std::string line = join_m77t_line(r) + "\r\n";
            std::fwrite(line.data(), 1, line.size(), f);
        }
        std::fclose(f);
        for (long k = 0; k < idCount; ++k) ids.insert(survey_id(k));
    }
    static QuietPrompts quiet;
    set_prompts(&quiet);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // Taken in turns, five of each, so that both meet the same load of a
    // busy machine; the median of each.
    Redraw byDepth(path, dtTOPO, ids), bySurvey(path, dtSURVID, ids);
    for (int run = 0; run < 5; ++run) {
        byDepth.run();
        bySurvey.run();
    }
    const Timing depth = byDepth.timing, byId = bySurvey.timing;
    const std::int32_t plottedDepth = byDepth.plotted(), plottedIds = bySurvey.plotted();
    std::printf("records=%ld survey_ids=%zu\n"
                "redraw_by_depth_seconds=%.3f cpu=%.3f (plotted %d)\n"
                "redraw_by_survey_id_seconds=%.3f cpu=%.3f (plotted %d)\n"
                "ratio_survey_id_to_depth=%.2f (in processor time %.2f)\n",
                n, ids.size(), depth.wall, depth.cpu, plottedDepth, byId.wall, byId.cpu, plottedIds,
                byId.wall / depth.wall, byId.cpu / depth.cpu);
    std::filesystem::remove(path);
    return 0;
}
