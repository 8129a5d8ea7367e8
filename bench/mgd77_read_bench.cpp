// Times the reads of a generated MGD77 file (120-character records) by the
// programs that read MGD77:
//   bench_mgd77_read [RECORDS] [FOLDER]
// - Bathyra's opening read (decode and quality control of every record, the
//   depth, magnetics and gravity checks on, corrected depth plotted);
// - Convira's conversion of the file to HYD93 text through the whole
//   Proceed path;
// each against `cat FILE > /dev/null` of the same file and against a pass
// over its lines that does nothing with them, both timed in the same run,
// printed as ratios. Median of five runs, on the clock and in the processor
// time of the thread doing the work (on a busy machine the clock also counts
// the waits for a core). The files go to a folder of the run's own inside
// FOLDER (default: the temporary folder), removed at the end.
#include "bench_folder.h"
#include "bench_timing.h"
#include "formats/mgd77/mgd77_m77t.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "programs/bathyra/engine/read/data_read.h"
#include "programs/convira/engine/scripted_ui.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace marvik;

namespace {

class QuietPrompts final : public MessageOnlyPrompts {
public:
    QuietPrompts() { set_prompts(this); }
    ~QuietPrompts() override { set_prompts(nullptr); }
    MsgAnswer message(MsgKind kind, const std::string&, const std::string& text, MsgButtons) override
    {
        if (kind == MsgKind::Error) std::fprintf(stderr, "%s\n", text.c_str());
        return MsgAnswer::OK;
    }
    std::vector<std::string> choose_open_files(const FileChoice&) override { return {in}; }
    std::string choose_save_file(const FileChoice&) override { return out; }
    std::string choose_open_file(const FileChoice&) override { return {}; }
    std::string in, out;
};

// The corrected depth is plotted.
class TopoDialogs : public bathyra::ReadDialogs {
public:
    bool choose_parameter(const bathyra::ParameterRequest&, bathyra::ParameterAnswer& a) override
    {
        a.dataType = dtTOPO;
        a.name = "Corrected Depth";
        return true;
    }
    bool choose_units(const bathyra::UnitsRequest&, bathyra::UnitsAnswer& a) override
    {
        a.units = duMETERS;
        return true;
    }
};

template <typename Run>
bench::Timing timed(int runs, Run&& once)
{
    bench::Timing t;
    for (int i = 0; i < runs; ++i) t.run(once);
    return t;
}

double cat_seconds(const std::string& path)
{
    bench::Timing t;
    for (int i = 0; i < 7; ++i) bench::run_process("cat '" + path + "' > /dev/null", t);
    return t.wall;
}

// A survey walking a 10 x 10 degree square with depth, magnetics and gravity.
std::string record(long i)
{
    std::string r = mgd77::no_value_record();
    mgd77::put_field(r, mgd77::Field::SurveyId, "BENCH");
    mgd77::put_field(r, mgd77::Field::Year, "1995");
    mgd77::put_field(r, mgd77::Field::Month, "06");
    mgd77::put_field(r, mgd77::Field::Day, format_int(1 + static_cast<std::int32_t>(i / 86400 % 28), 2, 2));
    mgd77::put_field(r, mgd77::Field::Hour, format_int(static_cast<std::int32_t>(i / 3600 % 24), 2, 2));
    mgd77::put_field(r, mgd77::Field::MinutesX1000, format_int(static_cast<std::int32_t>(i % 3600 * 1000 / 60), 5, 5));
    mgd77::put_field(r, mgd77::Field::Lat,
                     format_int(static_cast<std::int32_t>(4000000 + i / 3163 % 1000 * 1000), 8, 6));
    mgd77::put_field(r, mgd77::Field::Lon, format_int(static_cast<std::int32_t>(-7000000 + i % 3163 * 300), 9, 6));
    mgd77::put_field(r, mgd77::Field::CorrDepth, format_int(static_cast<std::int32_t>(100 + i * 37 % 50000), 6, 6));
    mgd77::put_field(r, mgd77::Field::TwoWayTime, format_int(static_cast<std::int32_t>(100 + i * 31 % 90000), 6, 6));
    mgd77::put_field(r, mgd77::Field::MagTot1, format_int(static_cast<std::int32_t>(450000 + i % 1000), 6, 6));
    mgd77::put_field(r, mgd77::Field::GravObs, format_int(static_cast<std::int32_t>(9800000 + i % 1000), 7, 7));
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    const long n = argc > 1 ? std::stol(argv[1]) : 2000000;
    const bench::BenchFolder work("mgd77_bench", argc > 2 ? argv[2] : "");
    if (!work.made()) return 1;
    const std::filesystem::path& dir = work.path();
    const std::string a77 = (dir / "bench.a77").string(), a93 = (dir / "bench.a93").string();
    {
        std::FILE* f = std::fopen(a77.c_str(), "wb");
        if (!f) {
            std::fprintf(stderr, "cannot write to %s\n", dir.string().c_str());
            return 1;
        }
        for (long i = 0; i < n; ++i) {
            const std::string r = record(i) + "\r\n";
            std::fwrite(r.data(), 1, r.size(), f);
        }
        std::fclose(f);
    }
    QuietPrompts prompts;
    const double cat = cat_seconds(a77);

    bathyra::BathyraState s;
    s.inputFileName = a77;
    s.data.format = dfA77;
    s.size_arrays();
    s.qcInForce.qcEnabled = s.qcInForce.qcDepth = s.qcInForce.qcMagTot = s.qcInForce.qcGravObs = true;
    TopoDialogs d;
    bool readOk = true;
    const bench::Timing lines = bench::line_pass_seconds(a77, 5);
    const bench::Timing bathyra = timed(5, [&] { readOk = bathyra::read_data_file(s, d, {}) && readOk; });

    prompts.in = a77;
    prompts.out = a93;
    convira::Script script;
    script.inFormat = dfA77;
    script.outFormat = dfA93;
    int converted = 0;
    const bench::Timing convira = timed(5, [&] {
        convira::ScriptedUi ui(script);
        convira::ConviraRun run(ui);
        run.proceed();
        converted = run.settings.recordsReformatted;
    });

    std::printf("records=%ld\n", n);
    std::printf("cat_seconds=%.3f line_pass_seconds=%.3f cpu=%.3f\n", cat, lines.wall, lines.cpu);
    std::printf("bathyra_a77_read_seconds=%.3f cpu=%.3f%s ratio_to_cat=%.2f ratio_to_line_pass=%.2f (in processor "
                "time %.2f)\n",
                bathyra.wall, bathyra.cpu, readOk ? "" : " (read failed)", bathyra.wall / cat,
                bathyra.wall / lines.wall, bathyra.cpu / lines.cpu);
    std::printf("convira_a77_to_a93_seconds=%.3f cpu=%.3f (records_out=%d) ratio_to_cat=%.2f ratio_to_line_pass=%.2f "
                "(in processor time %.2f)\n",
                convira.wall, convira.cpu, converted, convira.wall / cat, convira.wall / lines.wall,
                convira.cpu / lines.cpu);
    return 0;
}
