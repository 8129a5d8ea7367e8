// Times Rastova's grid translation on a generated grid of 4-byte floats:
// bench_rastova_translate [SIDE] [FOLDER] (default 10000, the temporary
// folder). Prints seconds, throughput and the process's peak resident memory
// after each run: the memory stays at a few rows whatever the grid's size.
#include "foundation/binio.h"
#include "programs/rastova/headless.h"

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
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

void run(const char* what, const std::string& input, const std::string& output, TdataFormat format,
         std::optional<GridWindow> window, const std::string& type)
{
    GridOutOptions o;
    o.gridOutFormat = format;
    o.gridOutByteOrder = format == dfBILBINARYGRID ? boLITTLEENDIAN : boASCIIENDIAN;
    o.gridOutDelimiter = 3;
    o.gridOutOmitNulls = 1;
    auto t0 = std::chrono::steady_clock::now();
    TranslateJob job = prepare_headless(HeadlessRequest{input, window, type, o, output});
    NoProgress progress;
    std::string step;
    TranslateOutcome r = translate_grid(job, progress, step);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-34s %6d x %-6d %10.2f s %9.1f Mcells/s  peak RSS %ld MB\n", what, job.window.rows(),
                job.window.cols(), s, static_cast<double>(r.cells) / s / 1e6, peak_rss_mb());
    std::filesystem::remove(job.outputFile);
    if (!r.outputHeaderFile.empty()) std::filesystem::remove(r.outputHeaderFile);
}

}  // namespace

int main(int argc, char** argv)
{
    const int side = argc > 1 ? std::stoi(argv[1]) : 10000;
    const std::filesystem::path dir = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
    const std::string grid = (dir / "bench_grid.flt").string();
    {
        // The header gives the extremes, so the header reader does not scan
        // the values first: what is timed is the translation.
        std::FILE* h = std::fopen((dir / "bench_grid.hdr").string().c_str(), "wb");
        std::fprintf(h, "ncols %d\r\nnrows %d\r\nxllcorner -120\r\nyllcorner 30\r\ncellsize 0.000833333333333333\r\n"
                        "NODATA_value -99999\r\nMIN_VALUE -6000\r\nMAX_VALUE 2000\r\n",
                     side, side);
        std::fclose(h);
        std::FILE* f = std::fopen(grid.c_str(), "wb");
        std::vector<unsigned char> row(static_cast<std::size_t>(side) * 4);
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) {
                float v = (r + c) % 97 == 0 ? -99999.0f : static_cast<float>(-6000.0 + std::fmod(r * 0.37 + c * 0.11, 8000.0));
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
    std::filesystem::remove(grid);
    std::filesystem::remove(dir / "bench_grid.hdr");
    return 0;
}
