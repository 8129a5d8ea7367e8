// Times the reads of a generated MGD77 file (120-character records) by the
// programs that read MGD77:
//   bench_mgd77_read [RECORDS] [FOLDER]
// - Bathyra's opening read (decode and quality control of every record, the
//   depth, magnetics and gravity checks on, corrected depth plotted);
// - Convira's conversion of the file to HYD93 text through the whole
//   Proceed path;
// each against `cat FILE > /dev/null` of the same file and against a pass
// over its lines that does nothing with them. Every one is a whole process
// (the three of ours run in a process of their own, this benchmark started
// again), all taken in turns, five rounds after one that brings the file
// into the page cache; from each the median of the same process on a file
// of one record is taken away (its start). Ratios are printed, on the clock
// and in the processor time of the process (user and system), once the
// outputs agree: the read and the conversion took every record, the line
// pass every line. The files go to a folder of the run's own inside FOLDER
// (default: the temporary folder), removed at the end.
#include "bench_folder.h"
#include "bench_timing.h"
#include "formats/hyd93/hyd93.h"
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

// The child processes: each prints what it did, for the check before the ratios.
int child(const std::string& part, const std::string& in, const std::string& out)
{
    QuietPrompts prompts;
    if (part == "lines") {
        LineReader lines;
        std::string line;
        long count = 0;
        if (!lines.open(in)) return 1;
        while (lines.next(line)) ++count;
        std::printf("records=%ld\n", count);
        return 0;
    }
    if (part == "bathyra") {
        bathyra::BathyraState s;
        s.inputFileName = in;
        s.data.format = dfA77;
        s.size_arrays();
        s.qcInForce.qcEnabled = s.qcInForce.qcDepth = s.qcInForce.qcMagTot = s.qcInForce.qcGravObs = true;
        TopoDialogs d;
        bathyra::ReadSummary summary;
        bathyra::ReadOptions options;
        options.summary = &summary;
        if (!bathyra::read_data_file(s, d, options)) return 1;
        std::printf("records=%d\n", summary.records);
        return 0;
    }
    prompts.in = in;
    prompts.out = out;
    convira::Script script;
    script.inFormat = dfA77;
    script.outFormat = dfA93;
    convira::ScriptedUi ui(script);
    convira::ConviraRun run(ui);
    run.proceed();
    std::printf("records=%d\n", run.settings.recordsReformatted);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--child") return child(argv[2], argv[3], argv[4]);
    const long n = argc > 1 ? std::stol(argv[1]) : 2000000;
    const bench::BenchFolder work("mgd77_bench", argc > 2 ? argv[2] : "");
    if (!work.made()) return 1;
    const std::filesystem::path& dir = work.path();
    const std::string a77 = (dir / "bench.a77").string(), a77One = (dir / "one.a77").string();
    for (const auto& [path, count] : {std::pair{a77, n}, std::pair{a77One, 1L}}) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            std::fprintf(stderr, "cannot write to %s\n", dir.string().c_str());
            return 1;
        }
        for (long i = 0; i < count; ++i) {
            const std::string r = record(i) + "\r\n";
            std::fwrite(r.data(), 1, r.size(), f);
        }
        std::fclose(f);
    }
    const std::string self = bench::quoted(bench::self_path());
    auto ours = [&](const char* part, const std::string& in, const std::string& tag) {
        return self + " --child " + part + " " + bench::quoted(in) + " " +
               bench::quoted((dir / (tag + ".a93")).string()) + " > " + bench::quoted((dir / (tag + ".out")).string());
    };
    auto catOf = [](const std::string& path) { return "cat " + bench::quoted(path) + " > /dev/null"; };
    // 0 1: Bathyra, 2 3: Convira, 4 5: the line pass, 6 7: cat; each on the file and on one record.
    const std::vector<bench::Timing> t =
        bench::processes_in_turns({ours("bathyra", a77, "bathyra"), ours("bathyra", a77One, "bathyra1"),
                                   ours("convira", a77, "convira"), ours("convira", a77One, "convira1"),
                                   ours("lines", a77, "lines"), ours("lines", a77One, "lines1"), catOf(a77),
                                   catOf(a77One)},
                                  5);
    auto records = [&](const std::string& tag) {
        long r = -1;
        std::sscanf(bench::output_of((dir / (tag + ".out")).string()).c_str(), "records=%ld", &r);
        return r;
    };
    const long hydBytes = static_cast<long>(hyd93::asciiLength + 2);
    const bool same = records("bathyra") == n && records("convira") == n && records("lines") == n &&
                      static_cast<long>(std::filesystem::file_size(dir / "convira.a93")) == n * hydBytes &&
                      static_cast<long>(std::filesystem::file_size(a77)) == n * 122;
    const bench::Timing bathyra = bench::less_start(t[0], t[1]), convira = bench::less_start(t[2], t[3]),
                        lines = bench::less_start(t[4], t[5]), cat = bench::less_start(t[6], t[7]);
    std::printf("records=%ld rounds=%d\n", n, t[0].runs());
    std::printf("cat_seconds=%.3f cpu=%.3f (start %.3f) line_pass_seconds=%.3f cpu=%.3f (start %.3f)\n", cat.wall,
                cat.cpu, t[7].wall, lines.wall, lines.cpu, t[5].wall);
    std::printf("bathyra_a77_read_seconds=%.3f cpu=%.3f (start %.3f)\n", bathyra.wall, bathyra.cpu, t[1].wall);
    std::printf("convira_a77_to_a93_seconds=%.3f cpu=%.3f (start %.3f)\n", convira.wall, convira.cpu, t[3].wall);
    if (!same) {
        std::printf("records read %ld, converted %ld, lines %ld of %ld: no ratio\n", records("bathyra"),
                    records("convira"), records("lines"), n);
        return 1;
    }
    std::printf("bathyra ratio_to_cat=%.2f (in processor time %.2f) ratio_to_line_pass=%.2f (in processor time %.2f)\n",
                bathyra.wall / cat.wall, bathyra.cpu / cat.cpu, bathyra.wall / lines.wall, bathyra.cpu / lines.cpu);
    std::printf("convira ratio_to_cat=%.2f (in processor time %.2f) ratio_to_line_pass=%.2f (in processor time %.2f)\n",
                convira.wall / cat.wall, convira.cpu / cat.cpu, convira.wall / lines.wall, convira.cpu / lines.cpu);
    return 0;
}
