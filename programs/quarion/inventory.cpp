/*
 * Reads a survey inventory table into memory, one survey per line, and joins each survey to its
 * track lines from the navigation coverage file. The loader takes a table line, decodes it into a
 * survey, looks up the same id in the coverage file, and appends the result to the caller's list.
 * Problems go to the optional diagnostics and counter in the load settings, and fatal ones also
 * open an error box. The helpers choose the table file names for a user's role and turn a platform
 * name into a folder name.
 */
#include "programs/quarion/inventory.h"

#include "formats/mgd77t/inventory.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace marvik::quarion {

namespace {

// The diagnostics list is optional; with a null pointer the line is dropped.
void diag(const InventoryLoad& load, const std::string& line)
{
    if (load.diagnostics) load.diagnostics->push_back(line);
}

// Counts the problem as well as noting it, so plain progress lines go through diag and do not
// raise the count.
void problem(const InventoryLoad& load, const std::string& line)
{
    if (load.loadProblemCount) ++*load.loadProblemCount;
    diag(load, line);
}

// Limits are held as whole millionths of a degree, so 12.5 becomes 12500000.
std::int32_t degrees_to_mdeg(double deg) { return round_to_int32(deg * 1000000.0); }

// Room for the surveys the table holds, judged from its size and its first
// line, so that a large inventory is not moved survey by survey each time
// the list outgrows its room. A guess too small only costs a later growth.
void reserve_for_table(TtrkSurvDataRay& surveys, const InventoryTableReader& table, std::size_t firstLine,
                       int maxSurveys)
{
    // The 2 stands for the line end. A table of 1000000 bytes whose first line has 498 characters
    // gives 2000 + 16 = 2016, and the added quarter makes room for 2520, capped at maxSurveys.
    const std::uint64_t guess = table.size() / (firstLine + 2) + 16;
    surveys.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(guess + guess / 4, std::uint64_t(maxSurveys))));
}

}  // namespace

// Trailing padding is cut before the replacement, otherwise it would turn into underscores: "Sea
// Bird's  " becomes "sea_bird_s/". The result ends in a slash, so callers can append to it
// directly.
std::string platform_folder_name(const std::string& name)
{
    std::string s = lower_ascii(trim_right(name));
    for (char& c : s)
        if (c == ' ' || c == '\'') c = '_';
    return s + "/";
}

TableNames table_names_for_role(const std::string& userRole)
{
    // Two exact role names select the nonpublic tables; any other role, an empty one included,
    // gets the public names. For "zqm" the marine table is trk_survey_nonpublic.h77ts.
    const std::string np = (userRole == "zqm" || userRole == "zqm_offsite") ? "_nonpublic" : "";
    return {"trk_survey" + np + ".h77ts", "trk_nav_cov" + np + ".h77tn", "aeromag_survey" + np + ".h88ts",
            "aeromag_nav_cov" + np + ".h88tn"};
}

// Empties the list first, then fills it in table order. On a false return the surveys taken in
// before the failure are still in the list, so the caller must check the result before using it.
bool load_table_dumps(TdataPlatType platform, const InventoryLoad& load, TtrkSurvDataRay& surveys)
{
    const bool marine = platform == dptMARINE;
    surveys.clear();
    std::string id;
    std::string fileInMessage = marine ? "" : load.tableFile;
    if (marine) {
        diag(load, "                     Load Marine Table Dumps");
        diag(load, "                   ---------------------------");
        diag(load, "");
    } else {
        diag(load, "                     Load Airborne Table Dumps");
        diag(load, "                   -----------------------------");
    }
    if (load.sourceList) load.sourceList->push_back(marine ? "All Institutions" : "All Projects");
    // Surveys between two progress steps; each step is also a chance to cancel.
    const int progressStep = marine ? 350 : 12;
    std::vector<std::string> fields;
    InventoryRecord rec;
    std::string previousSource;
    bool inSurvey = false;  // a survey line is being taken in (counted in messages)
    try {
        const std::string tablePath = load.appDataFolder + load.tableFile;
        InventoryTableReader table;
        table.open(tablePath);
        std::string line;
        NavCoverageReader nav(load.appDataFolder + load.navFile);
        nav.rewind();
        nav.skip_headers();
        // Reaching the maximum ends the load as a normal success, with the rest of the table
        // unread.
        while (static_cast<int>(surveys.size()) < load.maxSurveysPerTable) {
            if (!table.next(line)) break;
            if (surveys.empty()) reserve_for_table(surveys, table, line.size(), load.maxSurveysPerTable);
            inSurvey = false;
            id = InventoryLine(line, platform).field(h77SURVEY_ID);
            // The line is dropped before it counts as a survey, so it needs no coverage entry.
            if (marine && load.startParamMode == dtMAGONLY && !has_digital_magnetics(line)) continue;
            fileInMessage = load.navFile;
            inSurvey = true;
            TtrkSurvData s;
            // The raw line is kept because saving a search writes it out again and builds the
            // header record from it.
            s.h7788tsrecord = line;
            s.invSurvid = id;
            decode_inventory_line(line, platform, rec, fields);
            s.survPlatType = marine ? dptMARINE : dptAIRBORNE;
            s.startYear = rec.startYear;
            s.endYear = rec.endYear;
            s.shInstProj = rec.instProj;
            // Compares with the preceding survey only, so a name is listed once per run of equal
            // names; a table not grouped by source would list it again.
            if (load.sourceList && !s.shInstProj.empty() && s.shInstProj != previousSource)
                load.sourceList->push_back(s.shInstProj);
            previousSource = s.shInstProj;
            s.publishme = rec.publish;
            const std::int32_t recordCount = rec.recordCount;
            const double top = rec.top, bottom = rec.bottom, left = rec.left;
            double right = rec.right;
            s.survParams = rec.params;
            s.platprojDir = platform_folder_name(rec.platformOrProject);
            s.addDate = rec.addDate;
            // A box whose right edge is not beyond its left crosses the 180 degree line: left 170
            // and right -170 become 170 to 190. Equal edges become a full turn.
            s.survLimits.zero360 = right <= left;
            if (s.survLimits.zero360) right += 360.0;
            s.survLimits.top = degrees_to_mdeg(top);
            s.survLimits.bottom = degrees_to_mdeg(bottom);
            s.survLimits.left = degrees_to_mdeg(left);
            s.survLimits.right = degrees_to_mdeg(right);
            s.survCriteria = load.criteriaTemplate;

            if (!nav.find(id)) {
                problem(load, "Survey not found in Nav-Cov table:" + id + "  " + load.navFile);
                // A survey without coverage stays in the list, with no tracks. The rewind lets the
                // next lookup start from the top of the file.
                nav.rewind();
                surveys.push_back(std::move(s));
            } else {
                NavTracks tracks;
                const NavGeometry verdict = decode_nav_geometry(nav_line_geometry(nav.line()), tracks);
                // These two verdicts end the whole load, unlike an unclosed geometry, which only
                // leaves out its own survey.
                if (verdict == NavGeometry::PointWithoutBlank || verdict == NavGeometry::CountMismatch) {
                    const std::string text = s.invSurvid +
                                             (verdict == NavGeometry::PointWithoutBlank
                                                  ? ": PROGRAM ERROR, Nacov Unable to get proper \"lon space lat\""
                                                  : ": PROGRAM ERROR, load navcov mismatch total pts");
                    problem(load, text);
                    error_box(text);
                    return false;
                }
                if (verdict == NavGeometry::NotClosed) {
                    inSurvey = false;
                    problem(load, "Table Error, Nav-Cov Survey too big:" + nav.id());
                    continue;
                }
                // The counts must be taken before the moves below, which give the arrays away.
                s.numtracks = static_cast<int>(tracks.trackCounts.size());
                s.numpoints = static_cast<int>(tracks.lat.size());
                s.trkcountsray = std::move(tracks.trackCounts);
                s.latmdegray = std::move(tracks.lat);
                s.lonmdegray = std::move(tracks.lon);
                // Guards the division for a survey that lists no records. With 1000 records, 120
                // points give 12% and are noted, while 40 tracks give 4% and pass; either way the
                // survey is kept.
                if (recordCount != 0) {
                    const int ptsPct = round_to_int32(static_cast<double>(s.numpoints) / recordCount * 100.0);
                    const int trkPct = round_to_int32(static_cast<double>(s.numtracks) / recordCount * 100.0);
                    if (ptsPct > 10)
                        problem(load, id + ": Excessive NavCov-Pts / Data-Recs: " + std::to_string(ptsPct) + "%" +
                                          " | " + std::to_string(s.numpoints) + " / " + std::to_string(recordCount));
                    if (trkPct > 5)
                        problem(load, id + ": Excessive NavCov-Tracks / Data-Recs: " + std::to_string(trkPct) + "%" +
                                          " | " + std::to_string(s.numtracks) + " / " + std::to_string(recordCount));
                }
                surveys.push_back(std::move(s));
            }
            inSurvey = false;
            if (surveys.size() % static_cast<std::size_t>(progressStep) == 0 && load.progress &&
                !load.progress->step(table.size() ? double(table.position()) / double(table.size()) : 0.0))
                throw MyException("User Canceled Load");
        }
        return true;
    } catch (const std::exception& e) {
        beep();
        diag(load, id + ": FATAL ERROR, load_table_dumps FAIL:");
        diag(load, message_of(e));
        // A survey being decoded is not yet in the list, so it is added to the count: with 41
        // stored, a failure inside the next one reports record 42.
        error_box(id + ": FATAL ERROR, " + fileInMessage +
                  " load FAIL at rec:" + std::to_string(surveys.size() + (inSurvey ? 1 : 0)) + CRLF + message_of(e));
        return false;
    }
}

}  // namespace marvik::quarion
