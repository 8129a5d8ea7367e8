// Times Trakora's read of a large generated MGD77T file (title line at the
// top, every column written as the suite's writers write them):
//   bench_trakora_read [RECORDS] [FOLDER]
// against a pass that reads every line of the same file and does nothing
// with it, timed in the same run (the least any line reader pays), printed
// as a ratio. Best of three runs, on the clock and in processor time of the
// one thread doing the work. The file goes to FOLDER (default: the temporary
// folder) and is removed.
#include "bench/bench_prompts.h"
#include "bench/bench_timing.h"
#include "formats/mgd77t/m77t_encode.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "programs/trakora/track_read.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace marvik;
using marvik::bench::QuietPrompts;
using marvik::bench::Timing;

int main(int argc, char** argv)
{
    const long n = argc > 1 ? std::stol(argv[1]) : 1000000;
    const std::filesystem::path dir = argc > 2 ? std::filesystem::path(argv[2])
                                               : std::filesystem::temp_directory_path() / "trakora_bench";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "bench.m77t").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const std::string title = m77t_title_line() + "\r\n";
        std::fwrite(title.data(), 1, title.size(), f);
        Tm77tRay r;
        r[m77tTIMEZONE] = "0";
        r[m77tDATE] = "20140214";
        r[m77tPOS_TYPE] = "1";
        for (long i = 0; i < n; ++i) {
            r[m77tSURVEY_ID] = i < n / 2 ? "BENCH1" : "BENCH2";
            r[m77tTIME] = mgd77t::field_text(m77tTIME, static_cast<double>(i % 1440) / 60.0 * 100.0);
            r[m77tLAT] = mgd77t::field_text(m77tLAT, 40.0 + static_cast<double>(i % 100000) * 1e-4);
            r[m77tLON] = mgd77t::field_text(m77tLON, -70.0 + static_cast<double>(i / 100000) * 1e-2);
            r[m77tCORR_DEPTH] = mgd77t::field_text(m77tCORR_DEPTH, 10.0 + static_cast<double>((i * 37) % 4900));
            r[m77tMAG_TOT] = mgd77t::field_text(m77tMAG_TOT, 50000.0 + static_cast<double>(i % 997) / 10.0);
            r[m77tGRA_OBS] = i % 3 ? std::string()
                                   : mgd77t::field_text(m77tGRA_OBS, 978000.0 + static_cast<double>(i % 91));
            const std::string line = join_m77t_line(r) + "\r\n";
            std::fwrite(line.data(), 1, line.size(), f);
        }
        std::fclose(f);
    }
    QuietPrompts quiet;
    set_prompts(&quiet);
    Timing read;
    std::int32_t records = 0;
    for (int run = 0; run < 3; ++run) {
        trakora::TrakoraState st;
        st.primaryFileName = path;
        st.primaryFormat = dfM77T;
        read.run([&] {
            if (!trakora::read_primary_data(st)) std::exit(1);
        });
        records = st.primaryCount;
    }
    const Timing lines = bench::line_pass_seconds(path, 3);
    std::printf("%ld MGD77T records, %d read\n", n, records);
    std::printf("trakora_read_seconds=%.3f cpu=%.3f line_pass_seconds=%.3f cpu=%.3f ratio_to_line_pass=%.2f (in "
                "processor time %.2f)\n",
                read.wall, read.cpu, lines.wall, lines.cpu, read.wall / lines.wall, read.cpu / lines.cpu);
    set_prompts(nullptr);
    std::filesystem::remove_all(dir);
    return 0;
}
