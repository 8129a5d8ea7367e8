// Times Trakora's read of a large generated MGD77T file (title line at the
// top, every column written as the suite's writers write them):
//   bench_trakora_read [RECORDS] [FOLDER]
// against a mawk program that decodes the same columns of the same file (the
// numbers scaled, the quality codes, the ids, the columns that hold a value
// counted, the distinct survey ids and the box of the positions), timed in
// the same run, the two taken in turns, printed as a ratio once both are
// seen to have taken the same records (their count, distinct survey ids and
// box). Medians of five runs: Trakora's read inside this process, on the
// clock and in the processor time of the thread doing the work; mawk's as a
// whole process less its start (a millisecond or two, printed beside). Also prints the memory the records hold, in
// bytes a record (the heap in use after the read less before it), and a
// pass over the file's lines that does nothing with them. The file goes to
// a folder of the run's own inside FOLDER (default: the temporary folder),
// removed at the end.
#include "bench/bench_folder.h"
#include "bench/bench_prompts.h"
#include "bench/bench_timing.h"
#include "formats/mgd77t/m77t_encode.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "programs/trakora/engine/track_read.h"

#include <malloc.h>

#include <cstdio>
#include <set>
#include <string_view>
#include <fstream>
#include <filesystem>
#include <string>

using namespace marvik;
using marvik::bench::QuietPrompts;
using marvik::bench::Timing;

namespace {

// What a read took, as the mawk program prints it: the records, the
// distinct survey ids, and the box of the positions in micro-degrees.
std::string what_was_read(const trakora::TrackRecords& recs)
{
    std::set<std::string_view> ids;
    long top = -1000000000, bottom = 1000000000, left = 1000000000, right = -1000000000;
    for (std::size_t i = 0; i < recs.size(); ++i) {
        ids.insert(recs.survid(i));
        top = std::max<long>(top, recs[i].lat);
        bottom = std::min<long>(bottom, recs[i].lat);
        left = std::min<long>(left, recs[i].lon);
        right = std::max<long>(right, recs[i].lon);
    }
    return std::to_string(recs.size()) + " " + std::to_string(ids.size()) + " " + std::to_string(top) + " " +
           std::to_string(bottom) + " " + std::to_string(left) + " " + std::to_string(right) + "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    const long n = argc > 1 ? std::stol(argv[1]) : 1000000;
    const bench::BenchFolder work("trakora_bench", argc > 2 ? argv[2] : "");
    if (!work.made()) return 1;
    const std::filesystem::path& dir = work.path();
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
    // The columns Trakora decodes from an MGD77T line, in mawk: SURVEY_ID,
    // DATE, TIME, LAT, LON, NAV_QUALCO, BAT_TTIME, CORR_DEPTH, BAT_QUALCO,
    // MAG_TOT, MAG_TOT2, MAG_RES, MAG_DICORR, MAG_QUALCO, GRA_OBS, FREEAIR,
    // GRA_QUALCO, LINEID, POINTID.
    const std::string awkPath = (dir / "decode.awk").string();
    {
        std::ofstream awk(awkPath);
        awk << R"(BEGIN { FS = "\t"; RS = "\r\n"; top = -1e9; bottom = 1e9; left = 1e9; right = -1e9 }
NR == 1 && toupper($1) == "SURVEY_ID" { next }
function num(t, f) { return t == "" ? -99999900 : int(t * f + (t < 0 ? -0.5 : 0.5)) }
function code(t) { return (t ~ /^[1-6]$/) ? t + 0 : -127 }
{
    n++
    for (k = 1; k <= NF; k++) if ($k != "") filled[k]++
    id = $1
    if (n == 1 || id != previd) { if (!(id in ids)) { ids[id] = 1; idcount++ } previd = id }
    lat = num($5, 1000000); lon = num($6, 1000000)
    if (lat > top) top = lat; if (lat < bottom) bottom = lat
    if (lon > right) right = lon; if (lon < left) left = lon
    date = ($3 == "") ? -99999900 : $3 + 0
    sum += lat + lon + date + num($4, 10000) + code($8) + num($9, -75000) + num($10, -100) + code($13) \
         + num($14, 100) + num($15, 100) + num($16, 100) + num($18, 100) + code($20) + num($21, 100) \
         + num($23, 100) + code($24) + length($25) + length($26)
}
END { print sum > "/dev/null"; print n, idcount, top, bottom, left, right > out }
)";
    }
    const bool haveMawk = std::system("mawk 'BEGIN { exit 0 }' </dev/null >/dev/null 2>&1") == 0;
    const std::string mawkOut = (dir / "mawk.out").string();
    const std::string mawk = "mawk -v out=" + bench::quoted(mawkOut) + " -f " + bench::quoted(awkPath) + " " +
                             bench::quoted(path);

    // The heap in use: the arena's blocks and those mapped on their own.
    auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return static_cast<double>(m.uordblks) + static_cast<double>(m.hblkhd);
    };
    QuietPrompts quiet;
    set_prompts(&quiet);
    Timing read, decode, mawkStart;
    std::int32_t records = 0;
    std::string ourView;
    double heldBytes = 0;
    for (int run = 0; run < 5; ++run) {
        {
            const double before = heap();
            trakora::TrakoraState st;
            st.primary.fileName = path;
            st.primary.format = dfM77T;
            read.run([&] {
                if (!trakora::read_primary_data(st)) std::exit(1);
            });
            records = record_count(st.primary.recs);
            ourView = what_was_read(st.primary.recs);
            heldBytes = heap() - before;
        }
        if (haveMawk &&
            (!bench::run_process(mawk, decode) || !bench::run_process("mawk 'BEGIN { exit 0 }'", mawkStart)))
            std::fprintf(stderr, "mawk failed\n");
    }
    const Timing lines = bench::line_pass_seconds(path, 3);
    std::printf("%ld MGD77T records, %d read\n", n, records);
    std::printf("records_held_bytes=%.0f per_record=%.1f\n", heldBytes, heldBytes / std::max(1, records));
    std::printf("trakora_read_seconds=%.3f cpu=%.3f line_pass_seconds=%.3f cpu=%.3f\n", read.wall, read.cpu, lines.wall,
                lines.cpu);
    // Both took the same records: their count, distinct survey ids and box.
    const std::string mawkView = decode.runs() > 0 ? bench::output_of(mawkOut) : std::string();
    if (decode.runs() > 0 && mawkView != ourView)
        std::printf("mawk read %s where Trakora read %s: no ratio\n", mawkView.c_str(), ourView.c_str());
    else if (decode.runs() > 0)
        std::printf("mawk_decode_seconds=%.3f cpu=%.3f (its start %.3f) ratio_to_mawk_decode=%.2f (in processor time "
                    "%.2f)\n",
                    decode.wall, decode.cpu, mawkStart.wall, read.wall / (decode.wall - mawkStart.wall),
                    read.cpu / (decode.cpu - mawkStart.cpu));
    else
        std::printf("mawk is not installed: no ratio\n");
    set_prompts(nullptr);
    return 0;
}
