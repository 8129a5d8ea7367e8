// Times Quarion's inventory load and two searches over generated marine
// inventories (a survey table with its navigation-coverage table):
//   bench_quarion_inventory [SURVEYS,SURVEYS,...] [FOLDER]
// against a Python model vectorised with numpy that loads the same two
// tables (every survey's box, years, date added and track points) and runs
// the same searches, timed inside its own process as ours is timed inside ours (the
// interpreter's start and numpy's import are left out of its figure, the
// program's start out of ours). The runs of both are taken in turns, five
// each, and checked to have found the same; the medians on the clock and in
// processor time are printed, with their ratios, for every size (default
// 10,000, 50,000 and 100,000 surveys), and the time per survey, to show
// whether the load grows linearly. The model needs
// python3 with numpy (Debian: python3-numpy). The files go to a folder of
// the run's own inside FOLDER (default: the temporary folder), removed at
// the end.
#include "bench/bench_folder.h"
#include "bench/bench_prompts.h"
#include "bench/bench_timing.h"
#include "bench/quarion_tables.h"
#include "formats/mgd77t/inventory.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/textio.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/engine/inventory.h"
#include "programs/quarion/engine/quarion_state.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace marvik;
using namespace marvik::quarion;
using marvik::bench::QuietPrompts;
using marvik::bench::Timing;
using marvik::bench::write_inventory;

namespace {

// The model: the same load (the box, years and date added of every survey
// from its line, its tracks' points as arrays) and the same two searches (a
// polygon over the North Atlantic by track points inside, after the boxes
// that meet the polygon's box; and a range of dates added), vectorised with
// numpy as one would write it to be quick: the table through numpy's own
// text reader, the dates decoded column-wise, every track point of the file
// parsed by numpy's own number reader in one call, the points of each
// survey counted from the positions of the commas, and the points tested
// against the polygon in one pass over all of them, no loop over the surveys
// or the numbers in Python.
const char* const pythonModel = R"PY(
import re, sys, time, numpy as np
table, nav = sys.argv[1], sys.argv[2]
np.seterr(all='ignore')
t0, c0 = time.perf_counter(), time.process_time()
with open(table, 'rb') as f:
    title = f.readline().rstrip(b'\r\n').split(b'\t')
col = {name.strip().decode('latin-1'): i for i, name in enumerate(title)}
want = ['SURVEY_ID', 'LAT_TOP', 'LAT_BOTTOM', 'LON_LEFT', 'LON_RIGHT', 'START_YR', 'END_YR', 'DATE_ADDED']
t = np.loadtxt(table, delimiter='\t', skiprows=1, usecols=[col[w] for w in want], dtype=str,
               encoding='latin-1', comments=None, ndmin=2)
ids = np.char.strip(t[:, 0])
boxes = t[:, 1:5].astype(float)
years = t[:, 5:7].astype(int)
d = np.frombuffer(np.char.strip(t[:, 7]).astype('S9').tobytes(), dtype=np.uint8).reshape(-1, 9).astype(np.int32)
mon = np.frombuffer(b'JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC', dtype=np.uint8).reshape(12, 3).astype(np.int32)
monkey = mon[:, 0] * 65536 + mon[:, 1] * 256 + mon[:, 2]
key = d[:, 3] * 65536 + d[:, 4] * 256 + d[:, 5]
month = (key[:, None] == monkey[None, :]).argmax(axis=1) + 1
yy = (d[:, 7] - 48) * 10 + d[:, 8] - 48
added = (yy + np.where(yy < 40, 2000, 1900)) * 10000 + month * 100 + (d[:, 0] - 48) * 10 + d[:, 1] - 48
with open(nav, 'rb') as f:
    rows = re.findall(rb"values \('([^']*)','MULTILINESTRING \(([^']*)\)'\);", f.read())
navids = np.array([r[0].decode('latin-1') for r in rows])
text = b';'.join(r[1] for r in rows)
chars = np.frombuffer(text, dtype=np.uint8)
bounds = np.concatenate(([0], np.flatnonzero(chars == ord(';')), [len(chars)]))
counts = np.diff(np.searchsorted(np.flatnonzero(chars == ord(',')), bounds)) + 1
nums = np.fromstring(text.translate(bytes.maketrans(b'(),;', b'    ')), dtype=float, sep=' ')
lons = np.round(nums[0::2] * 1e6).astype(np.int32)
lats = np.round(nums[1::2] * 1e6).astype(np.int32)
order = np.argsort(ids)
survey = order[np.searchsorted(ids[order], navids)]
owner = np.repeat(survey, counts)
t1, c1 = time.perf_counter(), time.process_time()
poly = np.array([(60e6, -60e6), (60e6, -10e6), (20e6, -10e6), (20e6, -60e6)])
near = (boxes[:, 1] <= 60) & (boxes[:, 0] >= 20) & (boxes[:, 2] <= -10) & (boxes[:, 3] >= -60) & (boxes[:, 2] <= boxes[:, 3])
take = near[owner]
lat, lon, who = lats[take], lons[take], owner[take]
inside = np.zeros(lat.shape, dtype=bool)
j = len(poly) - 1
for i in range(len(poly)):
    yi, xi = poly[i]; yj, xj = poly[j]
    inside ^= ((xi > lon) != (xj > lon)) & (lat < (yj - yi) * (lon - xi) / (xj - xi + 1e-300) + yi)
    j = i
found = len(np.unique(who[inside]))
t2, c2 = time.perf_counter(), time.process_time()
dated = int(((added >= 19900101) & (added <= 19991231)).sum())
t3, c3 = time.perf_counter(), time.process_time()
print("%.6f %.6f %.6f %.6f %.6f %.6f %d %d %d" % (t1 - t0, t2 - t1, t3 - t2, c1 - c0, c2 - c1, c3 - c2, len(ids), found, dated))
)PY";

// Seconds of the load and of each search on the clock and in processor
// time, and what they found.
struct Figures {
    double load = 0, polygonSearch = 0, dateSearch = 0;
    double loadCpu = 0, polygonSearchCpu = 0, dateSearchCpu = 0;
    long surveys = 0, polygon = 0, dated = 0;
};

Figures run_model(const std::string& script, const std::string& table, const std::string& nav)
{
    const std::string cmd = std::string(std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3") +
                            " '" + script + "' '" + table + "' '" + nav + "'";
    Figures f;
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p || std::fscanf(p, "%lf %lf %lf %lf %lf %lf %ld %ld %ld", &f.load, &f.polygonSearch, &f.dateSearch,
                          &f.loadCpu, &f.polygonSearchCpu, &f.dateSearchCpu, &f.surveys, &f.polygon, &f.dated) != 9) {
        std::fprintf(stderr, "the Python model did not run (python3 with numpy is needed: python3-numpy)\n");
        std::exit(1);
    }
    pclose(p);
    return f;
}

Figures run_ours(const std::string& folder, const std::string& table, const std::string& nav)
{
    Figures f;
    QuarionState st;
    InventoryLoad load;
    load.appDataFolder = folder;
    load.tableFile = table;
    load.navFile = nav;
    load.maxSurveysPerTable = 100000000;
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = bench::thread_cpu_seconds();
    if (!load_table_dumps(dptMARINE, load, st.marineSurveys)) std::exit(1);
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = bench::thread_cpu_seconds();
    int matches = 0;
    Tlimits view;
    view.top = 90000000;
    view.bottom = -90000000;
    view.left = -180000000;
    view.right = 180000000;
    st.crit.areaActive = true;
    st.crit.searchArea = {lsPOLYGON, 60000000, 20000000, -60000000, -10000000, false};
    st.crit.searchPolygon = {{60000000, -60000000},
                             {60000000, -10000000},
                             {20000000, -10000000},
                             {20000000, -60000000}};
    setup_survdataray_survcriteria(st, st.marineSurveys, view, false, matches);
    f.polygon = matches;
    const auto t2 = std::chrono::steady_clock::now();
    const double c2 = bench::thread_cpu_seconds();
    st.crit.areaActive = false;
    st.crit.dateActive = true;
    st.crit.critDateFrom = 19900101;
    st.crit.critDateTo = 19991231;
    setup_survdataray_survcriteria(st, st.marineSurveys, view, false, matches);
    f.dated = matches;
    const auto t3 = std::chrono::steady_clock::now();
    const double c3 = bench::thread_cpu_seconds();
    f.surveys = static_cast<long>(st.marineSurveys.size());
    auto secs = [](auto d) { return std::chrono::duration<double>(d).count(); };
    f.load = secs(t1 - t0);
    f.polygonSearch = secs(t2 - t1);
    f.dateSearch = secs(t3 - t2);
    f.loadCpu = c1 - c0;
    f.polygonSearchCpu = c2 - c1;
    f.dateSearchCpu = c3 - c2;
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    {
        std::stringstream in(argc > 1 ? argv[1] : "10000,50000,100000");
        std::string part;
        while (std::getline(in, part, ',')) sizes.push_back(std::stol(part));
    }
    const bench::BenchFolder work("quarion_inventory_bench", argc > 2 ? argv[2] : "");
    if (!work.made()) return 1;
    const std::string folder = work.path().string() + "/";
    const std::string script = folder + "model.py";
    if (!write_file_replacing(script, pythonModel)) return 1;
    QuietPrompts quiet;
    set_prompts(&quiet);
    constexpr int rounds = 5;
    for (long n : sizes) {
        std::printf("generating %ld surveys...\n", n);
        std::fflush(stdout);
        write_inventory(folder + "trk_survey.h77ts", folder + "trk_nav_cov.h77tn", n);
        // The load with the polygon search, and the load with the date
        // search: what the user waits for after asking for each.
        Timing oursLoad, oursPolygon, oursDates, modelLoad, modelPolygon, modelDates;
        Figures o, m;
        for (int r = 0; r < rounds; ++r) {
            std::printf("  round %d of %d\r", r + 1, rounds);
            std::fflush(stdout);
            o = run_ours(folder, "trk_survey.h77ts", "trk_nav_cov.h77tn");
            m = run_model(script, folder + "trk_survey.h77ts", folder + "trk_nav_cov.h77tn");
            if (o.surveys != m.surveys || o.polygon != m.polygon || o.dated != m.dated) {
                std::fprintf(stderr, "ours and the model disagree: surveys %ld/%ld, polygon %ld/%ld, dates %ld/%ld\n",
                             o.surveys, m.surveys, o.polygon, m.polygon, o.dated, m.dated);
                return 1;
            }
            oursLoad.add(o.load, o.loadCpu);
            oursPolygon.add(o.load + o.polygonSearch, o.loadCpu + o.polygonSearchCpu);
            oursDates.add(o.load + o.dateSearch, o.loadCpu + o.dateSearchCpu);
            modelLoad.add(m.load, m.loadCpu);
            modelPolygon.add(m.load + m.polygonSearch, m.loadCpu + m.polygonSearchCpu);
            modelDates.add(m.load + m.dateSearch, m.loadCpu + m.dateSearchCpu);
        }
        std::printf("surveys=%ld polygon_matches=%ld date_matches=%ld (the same in the model)\n", n, o.polygon,
                    o.dated);
        auto line = [](const char* who, const Timing& load, const Timing& polygon, const Timing& dates) {
            std::printf("  %sload_seconds=%.3f cpu=%.3f with_polygon_search=%.3f cpu=%.3f with_date_search=%.3f "
                        "cpu=%.3f\n",
                        who, load.wall, load.cpu, polygon.wall, polygon.cpu, dates.wall, dates.cpu);
        };
        line("", oursLoad, oursPolygon, oursDates);
        std::printf("  microseconds_per_survey=%.2f\n", oursLoad.wall / static_cast<double>(n) * 1e6);
        line("model_", modelLoad, modelPolygon, modelDates);
        std::printf("  ratio_load=%.3f ratio_polygon=%.3f ratio_dates=%.3f (in processor time %.3f %.3f %.3f)\n",
                    oursLoad.wall / modelLoad.wall, oursPolygon.wall / modelPolygon.wall,
                    oursDates.wall / modelDates.wall, oursLoad.cpu / modelLoad.cpu, oursPolygon.cpu / modelPolygon.cpu,
                    oursDates.cpu / modelDates.cpu);
        std::fflush(stdout);
    }
    set_prompts(nullptr);
    return 0;
}
