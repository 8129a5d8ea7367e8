// Times the column converters and the merger on generated files:
// bench_columntools [LINES] [FOLDER] (default 1000000 lines, the temporary
// folder). A delimited aeromagnetic file becomes MAG88T, a fixed-column
// marine file MGD77T, and two MGD77T files of interleaved times are merged
// with interpolation on. Prints seconds, lines per second and the process's
// peak resident memory: every step streams, so memory stays flat whatever
// the number of lines. The files go to a folder of the run's own inside
// FOLDER, removed at the end.
#include "bench/bench_folder.h"
#include "foundation/dates.h"
#include "formats/mgd77t/m77t_records.h"
#include "foundation/numtext.h"
#include "foundation/records.h"
#include "programs/columntools/engine/column_run.h"
#include "programs/columntools/engine/merge.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

using namespace marvik;
using namespace marvik::columntools;

namespace {

long peak_rss_mb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

void write_file(const std::string& path, long lines, const std::function<std::string(long)>& line)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + path);
    for (long i = 0; i < lines; ++i) {
        const std::string l = line(i);
        std::fwrite(l.data(), 1, l.size(), f);
    }
    std::fclose(f);
}

void timed(const char* what, long lines, const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-40s %9ld lines %8.2f s %10.0f lines/s  peak RSS %ld MB\n", what, lines, s,
                static_cast<double>(lines) / s, peak_rss_mb());
}

// HHMMSS of second `i` of a day, wrapping at midnight.
std::string hhmmss(long i)
{
    const long t = i % 86400;
    return format_int(t / 3600 * 10000 + t / 60 % 60 * 100 + t % 60, 6, 6);
}

}  // namespace

int main(int argc, char** argv)
{
    const long lines = argc > 1 ? std::stol(argv[1]) : 1000000;
    const bench::BenchFolder work("columntools_bench", argc > 2 ? argv[2] : "");
    if (!work.made()) return 1;
    const std::filesystem::path& dir = work.path();
    auto path = [&](const char* name) { return (dir / name).string(); };

    // Aeromagnetic: latitude, longitude, total field, X, Y, Z, time, comma
    // delimited; the magnetic components are derived for every record.
    write_file(path("bench_mag.txt"), lines, [](long i) {
        return format_fixed(45 + static_cast<double>(i % 100000) * 1e-5, 6) + "," +
               format_fixed(-70 - static_cast<double>(i % 50000) * 1e-5, 6) + ",50000.5,3000,4000,1000," + hhmmss(i) +
               "\r\n";
    });
    write_file(path("bench_mag.opt88t"), 1, [](long) {
        return std::string("inputFormat=1\r\nsurvid_Ftype=2\r\nlineid_Ftype=6\r\nnumToSkip=0\r\ncharToSkip=\r\n"
                           "noValueStr=\"99999\"\r\nnumFormatFields=7\r\nLAT=\r\nLON=\r\nMAG_TOTOBS=\r\n"
                           "MAG_X_NRTH=\r\nMAG_Y_EAST=\r\nMAG_Z_VERT=\r\nTIME_HHMMSS=\r\n");
    });
    timed("delimited to MAG88T (7 fields)", lines, [&] {
        convert_described_file(OutputKind::Mag88t, path("bench_mag.opt88t"), path("bench_mag.txt"),
                               path("bench_mag.m88t"), "20140214");
    });

    // Marine: fixed columns of time, position, depth, gravity.
    write_file(path("bench_grav.txt"), lines, [](long i) {
        return hhmmss(i) + " " + format_fixed(10 + static_cast<double>(i % 100000) * 1e-5, 10, 6) + " " +
               format_fixed(20 + static_cast<double>(i % 100000) * 1e-5, 11, 6) + " 1234.5 980123.4\r\n";
    });
    write_file(path("bench_grav.opt77t"), 1, [](long) {
        return std::string("inputFormat=2\r\nsurvid_Ftype=2\r\nlineid_Ftype=0\r\nnumToSkip=0\r\ncharToSkip=\r\n"
                           "noValueStr=\r\nnumFormatFields=5\r\nTIME_HHMMSS=1-6\r\nLAT=8-17\r\nLON=19-29\r\n"
                           "CORR_DEPTH_M_POS=31-36\r\nGRA_OBS=38-45\r\n");
    });
    timed("fixed columns to MGD77T (5 fields)", lines, [&] {
        convert_described_file(OutputKind::Mgd77t, path("bench_grav.opt77t"), path("bench_grav.txt"),
                               path("bench_grav.m77t"), "20140214");
    });

    // Merge: primary fixes every minute, secondary records half a minute
    // later, every tenth at a primary's time (folded).
    auto m77t_writer = [](bool secondary) {
        return [secondary, date = 20140101](long i) mutable {
            const long m = (i + 1) % 1440;  // minutes since midnight
            if (m == 0) date = next_day_yyyymmdd(date);
            Tm77tRay f;
            f[m77tSURVEY_ID] = "IN";
            f[m77tDATE] = std::to_string(date);
            const double hhmm = static_cast<double>(m / 60 * 100 + m % 60) + (secondary && i % 10 ? 0.5 : 0.0);
            f[m77tTIME] = format_general(hhmm);
            f[m77tLAT] = format_fixed(10 + static_cast<double>(i % 100000) * 1e-4, 6);
            f[m77tLON] = format_fixed(20 + static_cast<double>(i % 100000) * 1e-4, 6);
            f[secondary ? m77tGRA_OBS : m77tMAG_TOT] = "123.4";
            return join_m77t_line(f) + CRLF;
        };
    };
    write_file(path("bench_p.m77t"), lines, m77t_writer(false));
    write_file(path("bench_s.m77t"), lines, m77t_writer(true));
    timed("merge of two MGD77T files (lines each)", lines, [&] {
        MergeJob job{path("bench_p.m77t"), path("bench_s.m77t"), path("bench_merged.m77t"), true, 1.0};
        MergeCounts counts;
        NoProgress quiet;
        merge_m77t_files(job, counts, quiet);
        std::printf("  %ld records written, %ld folded, %ld out of order\n", counts.merged, counts.folded,
                    counts.outOfOrder);
    });
    return 0;
}
