// Times Bathyra's two passes over large generated HYD93 files:
//   bench_bathyra_read [RECORDS] [FOLDER] [reads]
// - the opening read (decode and quality control of every record, depth and
//   carto-code checks on, the fingerprint the save guard takes) of an .a93
//   and a .b93 file, each against `cat FILE > /dev/null` of the same file
//   (the bytes from the page cache into a process: the least any reader of
//   the file pays). Both are whole processes (the read runs in a process of
//   its own, this benchmark started again), taken in turns, five of each
//   after a round that brings the files into the page cache; from each the
//   median of the same process on a file of one record is taken away (the
//   program's start, and cat's). The ratio is printed once the read is seen
//   to have taken every record of the file cat copied, on the clock and in
//   the processor time of the process (user and system);
// - the redraw of a zoomed view of the .b93 file, without pending edits and
//   with a full edit log of 10,001 entries spread through the file, inside
//   this process (median of three, the working thread's processor time).
// Also prints the process's peak resident memory during the read.
// The files are written a megabyte at a time.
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

// The child process: one opening read of `path`, its records and the
// quality-control log's entries printed, and its peak memory.
int read_child(const std::string& path, const std::string& form)
{
    install_quiet_prompts();
    BathyraState s;
    s.inputFileName = path;
    s.data.format = form == "b93" ? dfB93 : dfA93;
    s.size_arrays();
    s.qcInForce.qcEnabled = s.qcInForce.qcDepth = s.qcInForce.qcCartoCode = true;
    NoDialogs d;
    ReadSummary summary;
    ReadOptions options;
    options.summary = &summary;
    if (!read_data_file(s, d, options)) {
        std::fprintf(stderr, "read failed\n");
        return 1;
    }
    std::printf("records=%d logged=%d peak_rss_mb=%ld\n", summary.records, s.editLog.count(), peak_rss_mb());
    return 0;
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
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "read") == 0)
        return read_child(argv[3], argv[4]);
    long n = argc > 1 ? std::stol(argv[1]) : 10000000;
    const bench::BenchFolder work("bathyra_read_bench", argc > 2 ? argv[2] : "");
    if (!work.made()) return 1;
    const std::filesystem::path& dir = work.path();
    const std::string a93 = (dir / "bench.a93").string(), b93 = (dir / "bench.b93").string();
    const std::string a93One = (dir / "one.a93").string(), b93One = (dir / "one.b93").string();
    auto write = [&](const std::string& pa, const std::string& pb, long count) {
        std::FILE* fa = std::fopen(pa.c_str(), "wb");
        std::FILE* fb = std::fopen(pb.c_str(), "wb");
        if (!fa || !fb) {
            std::fprintf(stderr, "cannot write to %s\n", dir.string().c_str());
            std::exit(1);
        }
        // Written a megabyte at a time, as tools write files: the page cache
        // then holds the file in large pages, which makes cat's copy of it
        // about a third cheaper than of one written line by line.
        // (glibc takes a size only with a buffer given.)
        std::vector<char> bufA(1 << 20), bufB(1 << 20);
        std::setvbuf(fa, bufA.data(), _IOFBF, bufA.size());
        std::setvbuf(fb, bufB.data(), _IOFBF, bufB.size());
        std::vector<unsigned char> rec(hyd93::binaryLength);
        std::string line, err;
        for (long i = 0; i < count; ++i) {
            hyd93::Record r = sounding(i, n);
            hyd93::encode_ascii(r, line, err);
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), fa);
            hyd93::encode_binary(r, rec.data());
            std::fwrite(rec.data(), 1, rec.size(), fb);
        }
        std::fclose(fa);
        std::fclose(fb);
    };
    write(a93, b93, n);
    write(a93One, b93One, 1);

    // The read and cat of each file and of its one-record copy, in turns.
    const std::string self = bench::quoted(bench::self_path());
    auto read = [&](const std::string& path, const char* form, const char* out) {
        return self + " --child read " + bench::quoted(path) + " " + form + " > " + bench::quoted((dir / out).string());
    };
    auto cat = [](const std::string& path) { return "cat " + bench::quoted(path) + " > /dev/null"; };
    const std::vector<Timing> t =
        bench::processes_in_turns({read(a93, "a93", "a.out"), cat(a93), read(a93One, "a93", "a1.out"), cat(a93One),
                                   read(b93, "b93", "b.out"), cat(b93), read(b93One, "b93", "b1.out"), cat(b93One)},
                                  5);
    std::printf("records=%ld rounds=%d\n", n, t[0].runs());
    auto report = [&](const char* name, const std::string& path, const char* out, std::size_t recordBytes, int k) {
        const std::string said = bench::output_of((dir / out).string());
        long records = -1, logged = -1, peak = -1;
        std::sscanf(said.c_str(), "records=%ld logged=%ld peak_rss_mb=%ld", &records, &logged, &peak);
        const auto size = static_cast<long>(std::filesystem::file_size(path));
        const Timing ours = bench::less_start(t[k], t[k + 2]), theirs = bench::less_start(t[k + 1], t[k + 3]);
        std::printf("%s_read_seconds=%.3f cpu=%.3f (start %.3f cpu %.3f; records %ld, edit log %ld, peak_rss_mb %ld) "
                    "cat_seconds=%.3f cpu=%.3f (start %.3f cpu %.3f)\n",
                    name, ours.wall, ours.cpu, t[k + 2].wall, t[k + 2].cpu, records, logged, peak, theirs.wall,
                    theirs.cpu, t[k + 3].wall, t[k + 3].cpu);
        // Both took the whole file: every record read, as many bytes as cat copied.
        if (records != n || static_cast<long>(recordBytes) * records != size) {
            std::printf("%s: the read took %ld records of %ld (%ld bytes): no ratio\n", name, records, n, size);
            return false;
        }
        std::printf("%s_ratio_to_cat=%.2f (in processor time %.2f)\n", name, ours.wall / theirs.wall,
                    ours.cpu / theirs.cpu);
        return true;
    };
    const bool same = report("a93", a93, "a.out", hyd93::asciiLength + 2, 0) &&
                      report("b93", b93, "b.out", hyd93::binaryLength, 4);
    if (!same) return 1;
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
