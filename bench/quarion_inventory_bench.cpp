// Times Quarion's inventory load and two searches over generated marine
// inventories (a survey table with its navigation-coverage table):
//   bench_quarion_inventory [SURVEYS,SURVEYS,...] [FOLDER]
// against a Python model with numpy that loads the same two tables (every
// survey's box, years, date added and track points) and runs the same
// searches, timed inside its own process as ours is timed inside ours (the
// interpreter's start and numpy's import are left out of its figure, the
// program's start out of ours). The runs of both are taken in turns, five
// each; the medians are printed, with their ratio, for every size, and the
// time per survey, to show whether the load grows linearly. The model needs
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
using marvik::bench::write_inventory;

namespace {

// The model: the same load (every field of a survey's line split, its box,
// years and date decoded, its tracks parsed into arrays) and the same two
// searches (a polygon over the North Atlantic by track points inside, after
// the boxes that meet the polygon's box; and a range of dates added).
const char* const pythonModel = R"PY(
import sys, time, numpy as np
table, nav = sys.argv[1], sys.argv[2]
MON = {m: i + 1 for i, m in enumerate("JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC".split())}
t0 = time.perf_counter()
with open(table, 'rb') as f:
    lines = f.read().decode('latin-1').split('\r\n')
title = lines[0].split('\t')
col = {name.strip(): i for i, name in enumerate(title)}
ids, boxes, years, added = [], [], [], []
for line in lines[1:]:
    if not line:
        continue
    f = [x.strip() for x in line.split('\t')]
    ids.append(f[col['SURVEY_ID']])
    boxes.append((float(f[col['LAT_TOP']]), float(f[col['LAT_BOTTOM']]),
                  float(f[col['LON_LEFT']]), float(f[col['LON_RIGHT']])))
    years.append((int(f[col['START_YR']]), int(f[col['END_YR']])))
    d = f[col['DATE_ADDED']]
    y = int(d[-2:]); y += 2000 if y < 40 else 1900
    added.append(y * 10000 + MON.get(d[3:6], 0) * 100 + int(d[:2]))
boxes = np.array(boxes); added = np.array(added)
pts = {}
with open(nav, 'rb') as f:
    navlines = [l for l in f.read().decode('latin-1').split('\r\n') if "values ('" in l]
navids = [l[l.find("values ('") + 9:l.find("','")] for l in navlines]
geoms = [l[l.find('MULTILINESTRING') + 16:-3] for l in navlines]
counts = np.array([g.count(',') + 1 for g in geoms])
allnums = np.fromstring(' '.join(geoms).replace('(', ' ').replace(')', ' ').replace(',', ' '), dtype=float, sep=' ')
lons = np.round(allnums[0::2] * 1e6).astype(np.int32)
lats = np.round(allnums[1::2] * 1e6).astype(np.int32)
ends = np.cumsum(counts)
for k, sid in enumerate(navids):
    a, b = ends[k] - counts[k], ends[k]
    pts[sid] = (lats[a:b], lons[a:b])
t1 = time.perf_counter()
poly = np.array([(60e6, -60e6), (60e6, -10e6), (20e6, -10e6), (20e6, -60e6)])
def inside(lat, lon):
    np.seterr(all='ignore')
    res = np.zeros(lat.shape, dtype=bool)
    j = len(poly) - 1
    for i in range(len(poly)):
        yi, xi = poly[i]; yj, xj = poly[j]
        cond = ((xi > lon) != (xj > lon)) & (lat < (yj - yi) * (lon - xi) / (xj - xi + 1e-300) + yi)
        res ^= cond
        j = i
    return res
near = (boxes[:, 1] <= 60) & (boxes[:, 0] >= 20) & (boxes[:, 2] <= -10) & (boxes[:, 3] >= -60) & (boxes[:, 2] <= boxes[:, 3])
found = 0
for k in np.nonzero(near)[0]:
    lat, lon = pts[ids[k]]
    if inside(lat, lon).any():
        found += 1
dated = int(((added >= 19900101) & (added <= 19991231)).sum())
t2 = time.perf_counter()
print("%.6f %.6f %d %d %d" % (t1 - t0, t2 - t0, len(ids), found, dated))
)PY";

struct Figures {
    double load = 0, total = 0;
    long surveys = 0, polygon = 0, dated = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

Figures run_model(const std::string& script, const std::string& table, const std::string& nav)
{
    const std::string cmd = std::string(std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3") + " '" + script + "' '" + table + "' '" + nav + "'";
    Figures f;
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p || std::fscanf(p, "%lf %lf %ld %ld %ld", &f.load, &f.total, &f.surveys, &f.polygon, &f.dated) != 5) {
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
    if (!load_table_dumps(dptMARINE, load, st.marineSurveys)) std::exit(1);
    const auto t1 = std::chrono::steady_clock::now();
    int matches = 0;
    Tlimits view;
    view.top = 90000000;
    view.bottom = -90000000;
    view.left = -180000000;
    view.right = 180000000;
    st.crit.areaActive = true;
    st.crit.searchArea = {lsPOLYGON, 60000000, 20000000, -60000000, -10000000, false};
    st.crit.searchPolygon = {{60000000, -60000000}, {60000000, -10000000}, {20000000, -10000000}, {20000000, -60000000}};
    setup_survdataray_survcriteria(st, st.marineSurveys, view, false, matches);
    f.polygon = matches;
    st.crit.areaActive = false;
    st.crit.dateActive = true;
    st.crit.critDateFrom = 19900101;
    st.crit.critDateTo = 19991231;
    setup_survdataray_survcriteria(st, st.marineSurveys, view, false, matches);
    f.dated = matches;
    const auto t2 = std::chrono::steady_clock::now();
    f.surveys = static_cast<long>(st.marineSurveys.size());
    f.load = std::chrono::duration<double>(t1 - t0).count();
    f.total = std::chrono::duration<double>(t2 - t0).count();
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    {
        std::stringstream in(argc > 1 ? argv[1] : "10000,50000,200000");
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
        std::vector<double> oursLoad, oursTotal, modelLoad, modelTotal;
        Figures o, m;
        for (int r = 0; r < rounds; ++r) {
            std::printf("  round %d of %d\r", r + 1, rounds);
            std::fflush(stdout);
            o = run_ours(folder, "trk_survey.h77ts", "trk_nav_cov.h77tn");
            m = run_model(script, folder + "trk_survey.h77ts", folder + "trk_nav_cov.h77tn");
            oursLoad.push_back(o.load);
            oursTotal.push_back(o.total);
            modelLoad.push_back(m.load);
            modelTotal.push_back(m.total);
        }
        if (o.surveys != m.surveys || o.polygon != m.polygon || o.dated != m.dated) {
            std::fprintf(stderr,
                         "ours and the model disagree: surveys %ld/%ld, polygon %ld/%ld, dates %ld/%ld\n",
                         o.surveys, m.surveys, o.polygon, m.polygon, o.dated, m.dated);
            return 1;
        }
        const double ours = median(oursTotal), model = median(modelTotal);
        std::printf("surveys=%ld polygon_matches=%ld date_matches=%ld load_seconds=%.3f load_and_search_seconds=%.3f "
                    "model_load_seconds=%.3f model_load_and_search_seconds=%.3f ratio=%.3f "
                    "microseconds_per_survey=%.2f\n",
                    n, o.polygon, o.dated, median(oursLoad), ours, median(modelLoad), model, ours / model,
                    ours / static_cast<double>(n) * 1e6);
        std::fflush(stdout);
    }
    set_prompts(nullptr);
    return 0;
}
