// Times Rastova's grid translation on a generated grid of 4-byte floats:
// bench_rastova_translate [SIDE] [FOLDER] (default 10000, the temporary
// folder). Prints seconds, throughput and the process's peak resident memory
// after each run: the memory stays at a few rows whatever the grid's size.
// Then the middle half of the grid as BIL floats, with and without MIN_VALUE
// and MAX_VALUE in the header (without them the header reader scans every
// cell first), against GDAL's `gdal_translate -srcwin` of the same window
// (when installed; both outputs are checked to hold the same bytes), and the
// translation alone against a `head -c` copy of as many bytes (and that copy
// with a sync, as the translation writes its output to the disk before it
// takes the output's name): the median of five runs of each, taken in turns,
// and the ratios. Ours is timed in the process, the references as whole
// processes; the start of `gdal_translate` (its `--version`) is printed
// beside, with the ratio to its run less its start. The files go to a
// folder of the run's own inside FOLDER, removed at the end.
#include "bench/bench_folder.h"
#include "bench/bench_timing.h"
#include "foundation/binio.h"
#include "programs/rastova/engine/headless.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace marvik;
using namespace marvik::rastova;

namespace {

long peak_rss_mb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

struct Seconds {
    double whole = 0;        // the header read and the translation
    double translation = 0;  // the translation alone
};

Seconds run(const char* what, const std::string& input, const std::string& output, TdataFormat format,
            std::optional<GridWindow> window, const std::string& type, bool keep = false)
{
    GridOutOptions o;
    o.gridOutFormat = format;
    o.gridOutByteOrder = format == dfBILBINARYGRID ? boLITTLEENDIAN : boASCIIENDIAN;
    o.gridOutDelimiter = 3;
    o.gridOutOmitNulls = 1;
    auto t0 = std::chrono::steady_clock::now();
    TranslateJob job = prepare_headless(HeadlessRequest{input, window, type, o, output});
    auto t1 = std::chrono::steady_clock::now();
    NoProgress progress;
    std::string step;
    TranslateOutcome r = translate_grid(job, progress, step);
    const auto t2 = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(t2 - t0).count();
    std::printf("%-34s %6d x %-6d %10.2f s %9.1f Mcells/s  peak RSS %ld MB\n", what, job.window.rows(),
                job.window.cols(), s, static_cast<double>(r.cells) / s / 1e6, peak_rss_mb());
    if (keep) std::filesystem::rename(job.outputFile, output + ".ours");
    else
        std::filesystem::remove(job.outputFile);
    if (!r.outputHeaderFile.empty()) std::filesystem::remove(r.outputHeaderFile);
    return Seconds{s, std::chrono::duration<double>(t2 - t1).count()};
}

// Whether two files hold the same bytes.
bool same_bytes(const std::string& a, const std::string& b)
{
    return std::system(("cmp -s '" + a + "' '" + b + "'").c_str()) == 0;
}

void write_header(const std::filesystem::path& dir, int side, bool extremes)
{
    std::FILE* h = std::fopen((dir / "bench_grid.hdr").string().c_str(), "wb");
    std::fprintf(h,
                 "ncols %d\r\nnrows %d\r\nxllcorner -120\r\nyllcorner 30\r\ncellsize 0.000833333333333333\r\n"
                 "NODATA_value -99999\r\nbyteorder LSBFIRST\r\n%s",
                 side, side, extremes ? "MIN_VALUE -6000\r\nMAX_VALUE 2000\r\n" : "");
    std::fclose(h);
}

}  // namespace

int main(int argc, char** argv)
{
    const int side = argc > 1 ? std::stoi(argv[1]) : 10000;
    const bench::BenchFolder work("rastova_bench", argc > 2 ? argv[2] : "");
    if (!work.made()) return 1;
    const std::filesystem::path& dir = work.path();
    const std::string grid = (dir / "bench_grid.flt").string();
    {
        // The header gives the extremes, so the header reader does not scan
        // the values first: what is timed is the translation.
        write_header(dir, side, true);
        std::FILE* f = std::fopen(grid.c_str(), "wb");
        std::vector<unsigned char> row(static_cast<std::size_t>(side) * 4);
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) {
                float v = (r + c) % 97 == 0 ? -99999.0f
                                            : static_cast<float>(-6000.0 + std::fmod(r * 0.37 + c * 0.11, 8000.0));
                binio::put_f32(row.data() + 4 * c, v);
            }
            std::fwrite(row.data(), 1, row.size(), f);
        }
        std::fclose(f);
    }
    std::printf("grid %d x %d 4-byte floats (%.0f MB)\n", side, side, side * static_cast<double>(side) * 4 / 1e6);
    const std::string out = (dir / "bench_out").string();
    run("whole grid to BIL floats", grid, out, dfBILBINARYGRID, std::nullopt, "");
    run("whole grid to BIL 2-byte integers", grid, out, dfBILBINARYGRID, std::nullopt, "Binary 2-byte Integers");
    const int q = side / 4;
    run("middle half to BIL floats", grid, out, dfBILBINARYGRID, GridWindow{q, 3 * q - 1, q, 3 * q - 1}, "");
    const int t = std::min(side, 2000);
    run("corner to ESRI ASCII", grid, out, dfARCASCIIGRID, GridWindow{0, t - 1, 0, t - 1}, "");
    run("corner to XYZ", grid, out, dfXYZGRID, GridWindow{0, t - 1, 0, t - 1}, "");

    // The middle half against the reference tools.
    const std::string window = std::to_string(q) + " " + std::to_string(q) + " " + std::to_string(2 * q) + " " +
                               std::to_string(2 * q);
    const double bytes = 4.0 * (2 * q) * (2 * q);
    const std::string gdal = "gdal_translate -q -of EHdr -srcwin " + window + " '" + grid + "' '" + out + ".gdal.bil'";
    const std::string head = "head -c " + std::to_string(static_cast<long long>(bytes)) + " '" + grid + "' > '" + out +
                             ".head'";
    // The translation writes its output to the disk before it takes the
    // output's name (fsync): the same copy followed by `sync` of it as well.
    const std::string headSync = head + " && sync '" + out + ".head'";
    const bool haveGdal = std::system("gdal_translate --version >/dev/null 2>&1") == 0;
    bench::Timing with, without, translation, gdalRun, gdalStart, headRun, headSyncRun;
    bool gdalFailed = false;
    for (int round = 0; round < 5; ++round) {
        for (int extremes = 1; extremes >= 0; --extremes) {
            write_header(dir, side, extremes == 1);
            const Seconds s = run(extremes ? "middle half, MIN/MAX in the header" : "middle half, no MIN/MAX", grid,
                                  out, dfBILBINARYGRID, GridWindow{q, 3 * q - 1, q, 3 * q - 1}, "", round == 0);
            (extremes ? with : without).add(s.whole, 0);
            translation.add(s.translation, 0);
        }
        if (haveGdal) {
            gdalFailed = !bench::run_process(gdal, gdalRun) ||
                         !bench::run_process("gdal_translate --version >/dev/null", gdalStart) || gdalFailed;
            // GDAL reads the grid little-endian as its header says: the
            // window it writes is the one we write, cell for cell.
            if (round == 0 && !gdalFailed && !same_bytes(out + ".ours", out + ".gdal.bil")) {
                std::fprintf(stderr, "gdal_translate's output differs from ours\n");
                return 1;
            }
        }
        bench::run_process(head, headRun);
        bench::run_process(headSync, headSyncRun);
    }
    std::printf("middle half %d x %d (%.0f MB), medians of five:\n", 2 * q, 2 * q, bytes / 1e6);
    if (haveGdal && !gdalFailed) {
        const double g = gdalRun.wall, bare = g - gdalStart.wall;
        std::printf("outputs equal: yes (ours and gdal_translate's, byte for byte)\n");
        std::printf(
            "with MIN/MAX %.3f s, without %.3f s, gdal_translate -srcwin %.3f s (its start %.3f s): ratios %.2f "
            "and %.2f (to its run less its start %.2f and %.2f)\n",
            with.wall, without.wall, g, gdalStart.wall, with.wall / g, without.wall / g, with.wall / bare,
            without.wall / bare);
    } else
        std::printf("gdal_translate is not installed or failed: no ratio to it\n");
    std::printf("translation alone %.3f s, head -c of as many bytes %.3f s: ratio %.2f\n", translation.wall,
                headRun.wall, translation.wall / headRun.wall);
    std::printf("translation alone %.3f s, head -c and sync of the copy %.3f s: ratio %.2f\n", translation.wall,
                headSyncRun.wall, translation.wall / headSyncRun.wall);
    return 0;
}
