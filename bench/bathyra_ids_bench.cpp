// Times Bathyra's opening of an MGD77T file plotted by survey id against the
// same file plotted by depth, in one run:
//   bench_bathyra_ids [RECORDS] [IDS] [FOLDER]
// (default one million records, 100,000 ids). Each opening is what the user
// waits for: the read that collects the survey ids (or the depth range) and
// the redraw that follows it. The ids alternate record by record, so the
// list of ids grows and the class of every record is looked up anew. Prints
// the median of five openings of each, taken in turns, on the clock and in
// processor time of the working thread, the read and the redraw apart, and
// the ratios, once both are seen to have plotted every record (and the read
// by survey id to have found every id). The file goes to a folder of the run's own inside FOLDER
// (default: the temporary folder), removed at the end.
#include "bench/bench_folder.h"
#include "bench/bench_prompts.h"
#include "bench/bench_timing.h"
#include "formats/mgd77t/m77t_records.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "mapwindow/core/view/map_drawing.h"
#include "programs/bathyra/engine/plot/plot_pass.h"
#include "programs/bathyra/engine/read/data_read.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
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

// The parameter chooser of the read, answered with one parameter.
class ParameterDialogs : public ReadDialogs {
public:
    ParameterDialogs(TdataType type, std::string name) : type_(type), name_(std::move(name)) {}
    bool choose_parameter(const ParameterRequest&, ParameterAnswer& a) override
    {
        a.dataType = type_;
        a.name = name_;
        return true;
    }
    bool choose_units(const UnitsRequest&, UnitsAnswer&) override { return false; }

private:
    TdataType type_;
    std::string name_;
};

// One opening: the read of the file by one parameter, then the plotting of
// the whole survey area into an 800 x 600 picture.
class Opening {
public:
    Opening(const std::string& path, TdataType type, std::string name)
        : path_(path), type_(type), dialogs_(type, std::move(name)), drawing_(map_)
    {
        s_.plot.settings.colorCount = 10;
        s_.plot.settings.colorInterval = 500;
        s_.plot.settings.startContour = -5000;
        s_.plot.settings.pixelSize = 2;
        for (int k = 0; k < 10; ++k)
            s_.plot.settings.colours[static_cast<std::size_t>(k)] = 0x101010u * static_cast<unsigned>(k);
        s_.size_arrays();
        map_.mapLimits = Tlimits{lsZOOMED, 51000000, 39000000, -71000000, -59000000, false};
        drawing_.measure_labels();
        drawing_.setup(PlotArea{0, 800, 600});
    }
    void run()
    {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = bench::thread_cpu_seconds();
        s_.inputFileName = path_;
        s_.data.format = dfM77T;
        if (!read_data_file(s_, dialogs_, {})) std::fprintf(stderr, "read failed\n");
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = bench::thread_cpu_seconds();
        s_.data.fileName = path_;
        s_.plotted.start_pass();
        PlotRequest req{dfM77T, path_, type_, s_.plot.settings.pixelSize, s_.data.valueScale, &s_.data.desc};
        PlotContext ctx{map_, drawing_.bitmap()};
        PlotOutcome out;
        if (!plot_data(s_, req, ctx, out)) std::fprintf(stderr, "redraw failed\n");
        const auto t2 = std::chrono::steady_clock::now();
        const double c2 = bench::thread_cpu_seconds();
        auto secs = [](auto d) { return std::chrono::duration<double>(d).count(); };
        read.add(secs(t1 - t0), c1 - c0);
        redraw.add(secs(t2 - t1), c2 - c1);
        both.add(secs(t2 - t0), c2 - c0);
    }
    std::int32_t plotted() const { return s_.plotted.counted(); }
    std::size_t ids() const { return s_.idList.size(); }
    Timing read, redraw, both;

private:
    std::string path_;
    TdataType type_;
    ParameterDialogs dialogs_;
    BathyraState s_;
    MapState map_;
    MapDrawing drawing_;
};

}  // namespace

int main(int argc, char** argv)
{
    const long n = argc > 1 ? std::stol(argv[1]) : 1000000;
    const long idCount = std::max(1L, argc > 2 ? std::stol(argv[2]) : 100000);
    const bench::BenchFolder work("bathyra_ids_bench", argc > 3 ? argv[3] : "");
    if (!work.made()) return 1;
    const std::filesystem::path& dir = work.path();
    const std::string path = (dir / "bench_ids.m77t").string();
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
    }
    static QuietPrompts quiet;
    set_prompts(&quiet);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // Taken in turns, five of each, so that both meet the same load of a
    // busy machine; the median of each.
    Opening byDepth(path, dtTOPO, "Corrected Depth"), bySurvey(path, dtSURVID, "Survey Id");
    for (int run = 0; run < 5; ++run) {
        byDepth.run();
        bySurvey.run();
    }
    auto line = [](const char* name, const Timing& t) {
        std::printf("%s_seconds=%.3f cpu=%.3f\n", name, t.wall, t.cpu);
    };
    auto ratio = [](const char* name, const Timing& a, const Timing& b) {
        std::printf("%s=%.2f (in processor time %.2f)\n", name, a.wall / b.wall, a.cpu / b.cpu);
    };
    std::printf("records=%ld survey_ids=%zu runs=%d\n", n, bySurvey.ids(), bySurvey.both.runs());
    line("read_by_depth", byDepth.read);
    line("redraw_by_depth", byDepth.redraw);
    line("read_and_redraw_by_depth", byDepth.both);
    line("read_by_survey_id", bySurvey.read);
    line("redraw_by_survey_id", bySurvey.redraw);
    line("read_and_redraw_by_survey_id", bySurvey.both);
    std::printf("plotted_by_depth=%d plotted_by_survey_id=%d\n", byDepth.plotted(), bySurvey.plotted());
    // Both plotted every record, and the read found every survey id.
    if (byDepth.plotted() != n || bySurvey.plotted() != n ||
        static_cast<long>(bySurvey.ids()) != std::min(n, idCount)) {
        std::printf("the two openings did not take the same records: no ratio\n");
        return 1;
    }
    ratio("ratio_read_survey_id_to_depth", bySurvey.read, byDepth.read);
    ratio("ratio_redraw_survey_id_to_depth", bySurvey.redraw, byDepth.redraw);
    ratio("ratio_survey_id_to_depth", bySurvey.both, byDepth.both);
    return 0;
}
