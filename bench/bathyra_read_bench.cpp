// Times Bathyra's two passes over large generated HYD93 files:
//   bench_bathyra_read [RECORDS] [FOLDER] [reads]
// - the opening read (decode and quality control of every record, depth and
//   carto-code checks on) of an .a93 and a .b93 file, each against
//   `cat FILE > /dev/null` of the same file timed in the same run (the bytes
//   from the page cache into a process: the least any reader of the file
//   pays), printed as ratios;
// - the redraw of a zoomed view of the .b93 file, without pending edits and
//   with a full edit log of 10,001 entries spread through the file.
// Prints the median of three runs in seconds (the first run brings the file
// into the page cache, as it is after the user's copy or download), both on
// the clock and in processor time of the one thread doing the work (on a
// machine busy with other work the clock also counts the waits for a core),
// and the process's peak resident memory after the reads.
// The files go to a folder of the run's own inside FOLDER (default: the
// temporary folder), removed at the end.
// With `reads` only the reads and cat are timed.
#include "bench/bench_folder.h"
#include "bench/bench_timing.h"
#include "formats/hyd93/hyd93.h"
#include "foundation/prompts.h"
#include "mapwindow/core/view/map_drawing.h"
#include "programs/bathyra/engine/read/data_read.h"
#include "programs/bathyra/engine/plot/plot_pass.h"

#include <QGuiApplication>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

using namespace marvik;
using namespace marvik::bathyra;
using marvik::bench::Timing;

namespace {

class NoDialogs : public ReadDialogs {
public:
    bool choose_parameter(const ParameterRequest&, ParameterAnswer&) override { return false; }
    bool choose_units(const UnitsRequest&, UnitsAnswer&) override { return false; }
};

// Answers every question with OK and shows nothing.
class QuietPrompts : public MessageOnlyPrompts {
public:
    MsgAnswer message(MsgKind, const std::string&, const std::string&, MsgButtons) override { return MsgAnswer::OK; }
};

void install_quiet_prompts()
{
    static QuietPrompts quiet;
    set_prompts(&quiet);
}

long peak_rss_mb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// `cat path > /dev/null`, median of `runs`: on the clock, and in the
// processor time (user and system) of the cat process.
Timing cat_seconds(const std::string& path, int runs)
{
    Timing t;
    for (int run = 0; run < runs; ++run) {
        if (!bench::run_process("cat '" + path + "' > /dev/null", t)) {
            std::fprintf(stderr, "cat %s failed\n", path.c_str());
            std::exit(1);
        }
    }
    return t;
}

// The soundings lie on a 10 x 10 degree square, 40..50 N and 70..60 W,
// walked line by line as a survey would be; one in 5000 is too deep for the
// depth check and one in 7919 has a bad type.
hyd93::Record sounding(long i, long n)
{
    const long side = 3163;  // about sqrt(10M)
    const long row = i / side, col = i % side;
    const std::int32_t lat = static_cast<std::int32_t>(40000000 + row * 10000000 / std::max(1L, n / side + 1));
    const std::int32_t lon = static_cast<std::int32_t>(-70000000 + col * 10000000 / side);
    std::int32_t depth = static_cast<std::int32_t>(100 + (i * 37) % 50000);
    if (i % 5000 == 4999) depth = 120000;
    return hyd93::Record{"BENCH", lat, lon, depth, i % 7919 == 7918 ? 4711 : 711};
}

Timing read_seconds(const std::string& path, TdataFormat f, std::int32_t& logged)
{
    BathyraState s;
    s.inputFileName = path;
    s.data.format = f;
    s.size_arrays();
    s.qcInForce.qcEnabled = s.qcInForce.qcDepth = s.qcInForce.qcCartoCode = true;
    NoDialogs d;
    // The median of five: the machine may be busy with other work.
    Timing timing;
    for (int run = 0; run < 5; ++run)
        timing.run([&] {
            if (!read_data_file(s, d, {})) std::fprintf(stderr, "read failed\n");
        });
    logged = s.editLog.count();
    return timing;
}

// One redraw pass over the .b93 file for a 0.5 x 0.5 degree view in an
// 800 x 600 picture; the median of three runs.
Timing redraw_seconds(const std::string& path, bool withEdits, long n, std::int32_t& plotted)
{
    BathyraState s;
    s.data.format = dfB93;
    s.data.fileName = path;
    s.data.type = dtTOPO;
    s.data.valueScale = hyd93::valueScale;
    s.units.noValue = -999999;
    s.plot.settings.colorCount = 10;
    s.plot.settings.colorInterval = 500;
    s.plot.settings.startContour = -50000;
    s.plot.settings.pixelSize = 2;
    for (int k = 0; k < 10; ++k)
        s.plot.settings.colours[static_cast<std::size_t>(k)] = 0x101010u * static_cast<unsigned>(k);
    s.size_arrays();
    if (withEdits) {
        // A full log, its entries spread evenly through the file.
        const std::int32_t entries = s.editLog.capacity;
        for (std::int32_t e = 1; e <= entries; ++e) {
            TplottedRecord r;
            const long rec = static_cast<long>(e) * (n / (entries + 1));
            hyd93::Record h = sounding(rec - 1, n);
            r.numread = static_cast<std::int32_t>(rec);
            r.lat = h.lat;
            r.lon = h.lon;
            r.depth = -12345;
            r.type_ccode = e % 2 ? 711 : 10711;
            s.editLog.add(r);
        }
    }
    MapState map;
    map.mapLimits = Tlimits{lsZOOMED, 45500000, 45000000, -65500000, -65000000, false};
    MapDrawing drawing(map);
    drawing.measure_labels();
    drawing.setup(PlotArea{0, 800, 600});
    Timing timing;
    for (int run = 0; run < 3; ++run) {
        s.plotted.start_pass();
        PlotRequest req{dfB93, path, dtTOPO, s.plot.settings.pixelSize, s.data.valueScale, &s.data.desc};
        PlotContext ctx{map, drawing.bitmap()};
        PlotOutcome out;
        timing.run([&] {
            if (!plot_data(s, req, ctx, out)) std::fprintf(stderr, "redraw failed\n");
        });
    }
    plotted = s.plotted.counted();
    return timing;
}

}  // namespace

int main(int argc, char** argv)
{
    long n = argc > 1 ? std::stol(argv[1]) : 10000000;
    const bench::BenchFolder work("bathyra_read_bench", argc > 2 ? argv[2] : "");
    if (!work.made()) return 1;
    const std::filesystem::path& dir = work.path();
    std::string a93 = (dir / "bench.a93").string(), b93 = (dir / "bench.b93").string();
    {
        std::FILE* fa = std::fopen(a93.c_str(), "wb");
        std::FILE* fb = std::fopen(b93.c_str(), "wb");
        if (!fa || !fb) {
            std::fprintf(stderr, "cannot write to %s\n", dir.string().c_str());
            return 1;
        }
        std::vector<unsigned char> rec(hyd93::binaryLength);
        std::string line, err;
        for (long i = 0; i < n; ++i) {
            hyd93::Record r = sounding(i, n);
            hyd93::encode_ascii(r, line, err);
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), fa);
            hyd93::encode_binary(r, rec.data());
            std::fwrite(rec.data(), 1, rec.size(), fb);
        }
        std::fclose(fa);
        std::fclose(fb);
    }
    std::int32_t logA = 0, logB = 0;
    // The quality-control reports go nowhere.
    install_quiet_prompts();
    const long before = peak_rss_mb();
    // cat first, so both files are in the page cache for every timed run.
    const Timing ca = cat_seconds(a93, 7);
    const Timing cb = cat_seconds(b93, 7);
    const Timing ta = read_seconds(a93, dfA93, logA);
    const Timing tb = read_seconds(b93, dfB93, logB);
    const long peak = peak_rss_mb();
    std::printf("records=%ld\n", n);
    std::printf(
        "a93_read_seconds=%.3f cpu=%.3f (edit log %d) cat_seconds=%.3f cpu=%.3f ratio_to_cat=%.2f (in processor "
        "time %.2f)\n",
        ta.wall, ta.cpu, logA, ca.wall, ca.cpu, ta.wall / ca.wall, ta.cpu / ca.cpu);
    std::printf(
        "b93_read_seconds=%.3f cpu=%.3f (edit log %d) cat_seconds=%.3f cpu=%.3f ratio_to_cat=%.2f (in processor "
        "time %.2f)\n",
        tb.wall, tb.cpu, logB, cb.wall, cb.cpu, tb.wall / cb.wall, tb.cpu / cb.cpu);
    std::printf("peak_rss_mb=%ld (before the reads: %ld)\n", peak, before);
    if (argc > 3 && std::strcmp(argv[3], "reads") == 0) return 0;

    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    std::int32_t plotted = 0, plottedEdited = 0;
    const Timing r0 = redraw_seconds(b93, false, n, plotted);
    const Timing r1 = redraw_seconds(b93, true, n, plottedEdited);
    std::printf("b93_redraw_seconds=%.3f cpu=%.3f (plotted %d)\n"
                "b93_redraw_10001_edits_seconds=%.3f cpu=%.3f (plotted %d, ratio %.2f, in processor time %.2f)\n",
                r0.wall, r0.cpu, plotted, r1.wall, r1.cpu, plottedEdited, r1.wall / r0.wall, r1.cpu / r0.cpu);
    return 0;
}
