// Times Convira's conversion of a generated HYD93 file through the whole
// Proceed path (the chain answered by a script, then the engine):
//   bench_convira_convert [RECORDS] [FOLDER]
// Prints seconds and records per second for each conversion, and the
// process's peak resident memory, which stays flat: the engine holds one
// record at a time. The POINTZ shapefile with its table is also timed against
// GDAL's ogr2ogr writing the same points and values from a CSV file (when
// ogr2ogr is installed) whose column types are given beside it (a `.csvt`),
// as ours knows them from the format, so neither guesses them: the median of
// three runs of each, taken in turns, and their ratio once both are seen to
// have written every point (an index entry and a table record each). Ours is timed in the
// process, ogr2ogr as a whole process; its start (`--version`) is printed
// beside, with the ratio to its run less its start. The files go to a
// folder of the run's own inside FOLDER (default: the temporary folder),
// removed at the end.
#include "bench/bench_folder.h"
#include "bench/bench_timing.h"
#include "formats/hyd93/hyd93.h"
#include "foundation/prompts.h"
#include "programs/convira/engine/scripted_ui.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace marvik;
using namespace marvik::convira;

namespace {

// OK to every question; the run's files come from the bench.
class BenchPrompts final : public MessageOnlyPrompts {
public:
    BenchPrompts() { set_prompts(this); }
    ~BenchPrompts() override { set_prompts(nullptr); }
    MsgAnswer message(MsgKind kind, const std::string&, const std::string& text, MsgButtons) override
    {
        if (kind == MsgKind::Error) std::fprintf(stderr, "%s\n", text.c_str());
        return MsgAnswer::OK;
    }
    std::vector<std::string> choose_open_files(const FileChoice&) override { return {in}; }
    std::string choose_save_file(const FileChoice&) override { return out; }
    std::string in, out;
};

long peak_rss_mb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

double convert(BenchPrompts& p, const char* what, const std::string& in, const std::string& out, Script script, long n)
{
    p.in = in;
    p.out = out;
    ScriptedUi ui(std::move(script));
    ConviraRun run(ui);
    auto t0 = std::chrono::steady_clock::now();
    run.proceed();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-22s %8.3f s  %12.0f records/s  records_out=%d\n", what, s, n / s, run.settings.recordsReformatted);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    long n = argc > 1 ? std::stol(argv[1]) : 1000000;
    const bench::BenchFolder work("convira_bench", argc > 2 ? argv[2] : "");
    if (!work.made()) return 1;
    const std::filesystem::path& dir = work.path();
    auto file = [&](const char* name) { return (dir / name).string(); };
    {
        std::FILE* f = std::fopen(file("bench.a93").c_str(), "wb");
        std::string line, err;
        for (long i = 0; i < n; ++i) {
            hyd93::Record r{"BENCH", static_cast<std::int32_t>(45000000 + i % 1000000),
                            static_cast<std::int32_t>(-120000000 - i % 2000000), static_cast<std::int32_t>(i % 60000),
                            711};
            hyd93::encode_ascii(r, line, err);
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), f);
        }
        std::fclose(f);
    }
    std::printf("%ld HYD93 records\n", n);
    BenchPrompts p;
    auto plain = [](TdataFormat in, TdataFormat out) {
        Script s;
        s.inFormat = in;
        s.outFormat = out;
        return s;
    };
    convert(p, "a93 -> b93", file("bench.a93"), file("bench.b93"), plain(dfA93, dfB93), n);
    convert(p, "b93 -> a93", file("bench.b93"), file("back.a93"), plain(dfB93, dfA93), n);
    convert(p, "a93 -> m77t", file("bench.a93"), file("bench.m77t"), plain(dfA93, dfM77T), n);
    {
        // The MGD77T read: the file just written back to HYD93, against a
        // pass over its lines that does nothing with them, median of three.
        Script back = plain(dfM77T, dfA93);
        back.outParam = dtTOPO;
        bench::Timing back77;
        for (int run = 0; run < 3; ++run)
            back77.add(convert(p, "m77t -> a93", file("bench.m77t"), file("m77t.a93"), back, n), 0);
        const double lines = marvik::bench::line_pass_seconds(file("bench.m77t"), 3).wall;
        std::printf("m77t -> a93 median %.3f s, line pass median %.3f s, ratio %.2f\n", back77.wall, lines,
                    back77.wall / lines);
    }
    convert(p, "a93 -> a77", file("bench.a93"), file("bench.a77"), plain(dfA93, dfA77), n);
    Script xyz = plain(dfA93, dfXYZ);
    xyz.outXyz = 0;
    xyz.outUnits = duMETERS;
    convert(p, "a93 -> xyz", file("bench.a93"), file("bench.xyz"), xyz, n);
    double shp = convert(p, "a93 -> POINTZ shp", file("bench.a93"), file("bench.shp"), plain(dfA93, dfSHP), n);
    if (std::system("ogr2ogr --version >/dev/null 2>&1") == 0) {
        // The same soundings as CSV: survey, position, depth in metres and carto code.
        {
            std::FILE* f = std::fopen(file("bench.csv").c_str(), "wb");
            std::fprintf(f, "survey,lon,lat,depth,ccode\n");
            for (long i = 0; i < n; ++i)
                std::fprintf(f, "BENCH,%.6f,%.6f,%.1f,711\n", (-120000000 - i % 2000000) / 1e6,
                             (45000000 + i % 1000000) / 1e6, static_cast<double>(i % 60000) / 10.0);
            std::fclose(f);
            // The types and widths ours writes: no type detection.
            std::FILE* t = std::fopen(file("bench.csvt").c_str(), "wb");
            std::fprintf(t, "String(8),Real(11.6),Real(10.6),Real(10.2),Integer(5)\n");
            std::fclose(t);
        }
        const std::string ogr = "ogr2ogr -f 'ESRI Shapefile' -overwrite -nlt POINTZ -oo X_POSSIBLE_NAMES=lon "
                                "-oo Y_POSSIBLE_NAMES=lat -oo Z_POSSIBLE_NAMES=depth '" +
                                file("ogr.shp") + "' '" + file("bench.csv") + "' >/dev/null 2>&1";
        bench::Timing ours, ogrRun, ogrStart;
        ours.add(shp, 0);
        bool failed = !bench::run_process(ogr, ogrRun);
        for (int run = 0; run < 2 && !failed; ++run) {
            ours.add(convert(p, "a93 -> POINTZ shp", file("bench.a93"), file("bench.shp"), plain(dfA93, dfSHP), n), 0);
            failed = !bench::run_process(ogr, ogrRun);
        }
        for (int run = 0; run < 3 && !failed; ++run)
            failed = !bench::run_process("ogr2ogr --version >/dev/null", ogrStart);
        // Both wrote every sounding: an index entry and a table record each
        // (ogr2ogr's points carry no M, so the main files differ in size).
        std::error_code ec;
        const auto size = [&](const char* name) {
            return static_cast<long>(std::filesystem::file_size(file(name), ec));
        };
        const auto table_records = [&](const char* name) {
            unsigned char head[8] = {};
            std::FILE* f = std::fopen(file(name).c_str(), "rb");
            const bool read = f && std::fread(head, 1, sizeof head, f) == sizeof head;
            if (f) std::fclose(f);
            return read ? static_cast<long>(head[4] | head[5] << 8 | head[6] << 16 | static_cast<long>(head[7]) << 24)
                        : -1L;
        };
        const bool same = !failed && size("bench.shx") == 100 + 8 * n && size("ogr.shx") == size("bench.shx") &&
                          table_records("bench.dbf") == n && table_records("ogr.dbf") == n;
        if (failed) std::printf("ogr2ogr failed: no ratio\n");
        else if (!same)
            std::printf("ogr2ogr wrote %ld bytes of index and %ld table records, ours %ld and %ld: no ratio\n",
                        size("ogr.shx"), table_records("ogr.dbf"), size("bench.shx"), table_records("bench.dbf"));
        else
            std::printf(
                "POINTZ shp median %.3f s, ogr2ogr from CSV median %.3f s (its start %.3f s), ratio %.2f (to its "
                "run less its start %.2f)\n",
                ours.wall, ogrRun.wall, ogrStart.wall, ours.wall / ogrRun.wall,
                ours.wall / (ogrRun.wall - ogrStart.wall));
    } else {
        std::printf("ogr2ogr is not installed: no ratio\n");
    }
    std::printf("peak resident memory %ld MB\n", peak_rss_mb());
    return 0;
}
