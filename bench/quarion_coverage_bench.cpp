// Times Quarion's inventory load and a search over an archive where some
// surveys lack their navigation coverage, against the same archive with
// every survey's coverage, measured in the same run:
//   bench_quarion_coverage [SURVEYS,SURVEYS,...] [FOLDER]
// (default 50000,200000). Three in every hundred surveys lack their line in
// the coverage table, spread through it. A survey the table lacks must not
// cost a reading of the whole table for each survey after it: the time with
// the gaps should stay within 1.5 times the time without (the load reads the
// table to its end once at the first gap, then finds the rest by survey id),
// and the time per survey should not grow with the archive. The runs of the
// two archives are taken in turns, five each, and their medians printed with
// the ratio. The files go to a folder of the run's own inside FOLDER
// (default: the temporary folder), removed at the end.
#include "bench/bench_folder.h"
#include "bench/bench_prompts.h"
#include "bench/bench_timing.h"
#include "bench/quarion_tables.h"
#include "foundation/prompts.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/engine/inventory.h"
#include "programs/quarion/engine/quarion_state.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace marvik;
using namespace marvik::quarion;

namespace {

constexpr double limit = 1.5;

// Three in every hundred, spread through the table.
bool lacks_coverage(long i) { return i % 100 == 16 || i % 100 == 49 || i % 100 == 82; }

struct Run {
    QuarionState st;
    int problems = 0;
    int matches = 0;
};

// The load of the two tables and a search of an area with its points, as
// the program runs them at start-up and for a new box.
void load_and_search(const std::string& folder, const std::string& nav, Run& r)
{
    InventoryLoad load;
    load.appDataFolder = folder;
    load.tableFile = "trk_survey.h77ts";
    load.navFile = nav;
    load.maxSurveysPerTable = 100000000;
    load.loadProblemCount = &r.problems;
    if (!load_table_dumps(dptMARINE, load, r.st.marineSurveys)) {
        std::fprintf(stderr, "the load of %s failed\n", nav.c_str());
        std::exit(1);
    }
    r.st.crit.areaActive = true;
    r.st.crit.searchArea = {lsZOOMED, 60000000, 20000000, -60000000, -10000000, false};
    const Tlimits world{lsWORLD180180, 90000000, -90000000, -180000000, 180000000, false};
    setup_survdataray_survcriteria(r.st, r.st.marineSurveys, world, false, r.matches);
}

// The archive with gaps gives what the whole one gives, less the tracks of
// the surveys it lacks.
bool same_results(const Run& whole, const Run& gaps, long n, long lacking)
{
    const auto& a = whole.st.marineSurveys;
    const auto& b = gaps.st.marineSurveys;
    if (static_cast<long>(a.size()) != n || static_cast<long>(b.size()) != n || gaps.problems != lacking ||
        whole.problems != 0)
        return false;
    for (long i = 0; i < n; ++i) {
        const TtrkSurvData& x = a[static_cast<std::size_t>(i)];
        const TtrkSurvData& y = b[static_cast<std::size_t>(i)];
        if (lacks_coverage(i)
                ? y.numpoints != 0
                : (x.latmdegray != y.latmdegray || x.lonmdegray != y.lonmdegray || x.trkcountsray != y.trkcountsray))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    {
        std::stringstream in(argc > 1 ? argv[1] : "50000,200000");
        std::string part;
        while (std::getline(in, part, ',')) sizes.push_back(std::stol(part));
    }
    const bench::BenchFolder work("quarion_coverage_bench", argc > 2 ? argv[2] : "");
    if (!work.made()) return 1;
    const std::string folder = work.path().string() + "/";
    bench::QuietPrompts quiet;
    set_prompts(&quiet);
    constexpr int rounds = 5;
    bool within = true;
    for (long n : sizes) {
        std::printf("generating %ld surveys...\n", n);
        std::fflush(stdout);
        bench::write_inventory(folder + "trk_survey.h77ts", folder + "whole.h77tn", n, folder + "gaps.h77tn",
                               lacks_coverage);
        long lacking = 0;
        for (long i = 0; i < n; ++i) lacking += lacks_coverage(i);
        {
            // Untimed: the archive with gaps loads as the whole one less its
            // gaps.
            Run a, b;
            load_and_search(folder, "whole.h77tn", a);
            load_and_search(folder, "gaps.h77tn", b);
            if (!same_results(a, b, n, lacking)) {
                std::fprintf(stderr, "the archive with gaps does not load as the whole one less its gaps\n");
                return 1;
            }
        }
        // Each run alone, its inventory gone before the next, the two
        // archives taken first in turns.
        bench::Timing whole, gaps;
        for (int r = 0; r < rounds; ++r) {
            std::printf("  round %d of %d\r", r + 1, rounds);
            std::fflush(stdout);
            for (int k = 0; k < 2; ++k) {
                const bool gapsNow = (r + k) % 2 == 1;
                Run run;
                (gapsNow ? gaps : whole).run([&] {
                    load_and_search(folder, gapsNow ? "gaps.h77tn" : "whole.h77tn", run);
                });
            }
        }
        const double ratio = gaps.cpu / whole.cpu;
        within = within && ratio <= limit;
        std::printf("surveys=%ld lacking_coverage=%ld whole_seconds=%.3f gaps_seconds=%.3f whole_wall_seconds=%.3f "
                    "gaps_wall_seconds=%.3f ratio=%.3f limit=%.1f microseconds_per_survey=%.2f\n",
                    n, lacking, whole.cpu, gaps.cpu, whole.wall, gaps.wall, ratio, limit,
                    gaps.cpu / static_cast<double>(n) * 1e6);
        std::fflush(stdout);
    }
    set_prompts(nullptr);
    std::printf("%s\n", within ? "within the limit" : "OVER THE LIMIT");
    return within ? 0 : 2;
}
