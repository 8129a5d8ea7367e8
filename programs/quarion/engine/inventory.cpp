#include "programs/quarion/engine/inventory.h"

#include "formats/mgd77t/inventory.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace marvik::quarion {

namespace {

void diag(const InventoryLoad& load, const std::string& line)
{
    if (load.diagnostics) load.diagnostics->push_back(line);
}

void problem(const InventoryLoad& load, const std::string& line)
{
    if (load.loadProblemCount) ++*load.loadProblemCount;
    diag(load, line);
}

std::int32_t degrees_to_mdeg(double deg) { return round_to_int32(deg * 1000000.0); }

// Room for the surveys the table holds, judged from its size and its first
// line, so that a large inventory is not moved survey by survey each time
// the list outgrows its room. A guess too small only costs a later growth.
void reserve_for_table(TtrkSurvDataRay& surveys, const InventoryTableReader& table, std::size_t firstLine,
                       int maxSurveys)
{
    const std::uint64_t guess = table.size() / (firstLine + 2) + 16;
    surveys.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(guess + guess / 4, std::uint64_t(maxSurveys))));
}

}  // namespace

std::string platform_folder_name(const std::string& name)
{
    std::string s = lower_ascii(trim_right(name));
    for (char& c : s)
        if (c == ' ' || c == '\'') c = '_';
    return s + "/";
}

std::string table_limit_note(const std::string& tableFile, int loaded, int leftOut)
{
    const std::string all = std::to_string(static_cast<long long>(loaded) + leftOut);
    return "Survey Table Limit! " + tableFile + " holds " + all + " surveys: " + std::to_string(loaded) + " loaded, " +
           std::to_string(leftOut) + " left out of every search. Start Quarion with the most " +
           "surveys per table as its second argument (Quarion allparameters " + all + ") to load them all.";
}

TableNames table_names_for_role(const std::string& userRole)
{
    const std::string np = (userRole == "zqm" || userRole == "zqm_offsite") ? "_nonpublic" : "";
    return {"trk_survey" + np + ".h77ts", "trk_nav_cov" + np + ".h77tn", "aeromag_survey" + np + ".h88ts",
            "aeromag_nav_cov" + np + ".h88tn"};
}

namespace {

// One table's load in named steps. What the failure message needs (the
// survey being read, the file it came from, whether that survey is being
// taken in and so counts) is kept between the steps.
class TableLoad {
public:
    TableLoad(TdataPlatType platform, const InventoryLoad& load, TtrkSurvDataRay& surveys)
        : marine_(platform == dptMARINE), platform_(platform), load_(load), surveys_(surveys),
          fileInMessage_(marine_ ? "" : load.tableFile)
    {}

    bool run()
    {
        surveys_.clear();
        write_heading();
        try {
            return read_tables();
        } catch (const std::exception& e) {
            report_failure(e);
            return false;
        }
    }

private:
    enum class Tracks { Kept, Passed, Fatal };

    void write_heading() const
    {
        if (marine_) {
            diag(load_, "                     Load Marine Table Dumps");
            diag(load_, "                   ---------------------------");
            diag(load_, "");
        } else {
            diag(load_, "                     Load Airborne Table Dumps");
            diag(load_, "                   -----------------------------");
        }
        if (load_.sourceList) load_.sourceList->push_back(marine_ ? "All Institutions" : "All Projects");
    }

    bool read_tables()
    {
        InventoryTableReader table;
        table.open(load_.appDataFolder + load_.tableFile);
        std::string line;
        NavCoverageReader nav(load_.appDataFolder + load_.navFile);
        nav.open();
        while (static_cast<int>(surveys_.size()) < load_.maxSurveysPerTable) {
            if (!table.next(line)) break;
            if (surveys_.empty()) reserve_for_table(surveys_, table, line.size(), load_.maxSurveysPerTable);
            inSurvey_ = false;
            id_ = InventoryLine(line, platform_).field(h77SURVEY_ID);
            if (marine_ && load_.startParamMode == dtMAGONLY && !has_digital_magnetics(line)) continue;
            fileInMessage_ = load_.navFile;
            inSurvey_ = true;
            TtrkSurvData s = survey_of_line(line);
            const Tracks tracks = take_tracks(nav, s);
            if (tracks == Tracks::Fatal) return false;
            if (tracks == Tracks::Passed) continue;
            surveys_.push_back(std::move(s));
            inSurvey_ = false;
            if (!step_progress(table)) throw MyException("User Canceled Load");
        }
        count_left_out(table, line);
        return true;
    }

    // The surveys past the limit are not loaded, but a search must not pass
    // for one of the whole table: they are counted (as the load would have
    // taken them) and noted.
    void count_left_out(InventoryTableReader& table, std::string& line)
    {
        int leftOut = 0;
        if (static_cast<int>(surveys_.size()) >= load_.maxSurveysPerTable) {
            while (table.next(line))
                if (!(marine_ && load_.startParamMode == dtMAGONLY && !has_digital_magnetics(line))) ++leftOut;
        }
        if (load_.leftOut) *load_.leftOut = leftOut;
        if (leftOut > 0)
            problem(load_, table_limit_note(extract_name(load_.tableFile), static_cast<int>(surveys_.size()), leftOut));
    }

    // The survey's fields from its table line; its tracks come from the
    // navigation-coverage table.
    TtrkSurvData survey_of_line(const std::string& line)
    {
        TtrkSurvData s;
        s.h7788tsrecord = line;
        s.invSurvid = id_;
        decode_inventory_line(line, platform_, rec_, fields_);
        s.survPlatType = marine_ ? dptMARINE : dptAIRBORNE;
        s.startYear = rec_.startYear;
        s.endYear = rec_.endYear;
        s.shInstProj = rec_.instProj;
        if (load_.sourceList && !s.shInstProj.empty() && s.shInstProj != previousSource_)
            load_.sourceList->push_back(s.shInstProj);
        previousSource_ = s.shInstProj;
        s.publishme = rec_.publish;
        s.recordCount = rec_.recordCount;
        s.survParams = rec_.params;
        s.platprojDir = platform_folder_name(rec_.platformOrProject);
        s.addDate = rec_.addDate;
        double right = rec_.right;
        s.survLimits.zero360 = right <= rec_.left;
        if (s.survLimits.zero360) right += 360.0;
        s.survLimits.top = degrees_to_mdeg(rec_.top);
        s.survLimits.bottom = degrees_to_mdeg(rec_.bottom);
        s.survLimits.left = degrees_to_mdeg(rec_.left);
        s.survLimits.right = degrees_to_mdeg(right);
        s.survCriteria = load_.criteriaTemplate;
        return s;
    }

    // A survey missing from the coverage table is kept without tracks (the
    // table is read to its end once, then looked up by survey id); one
    // whose coverage is too big is passed over; a coverage line that cannot
    // be read stops the load.
    Tracks take_tracks(NavCoverageReader& nav, TtrkSurvData& s)
    {
        if (!nav.find(id_)) {
            problem(load_, "Survey not found in Nav-Cov table:" + id_ + "  " + load_.navFile);
            return Tracks::Kept;
        }
        NavTracks tracks;
        const NavGeometry verdict = decode_nav_geometry(nav_line_geometry(nav.line()), tracks);
        if (verdict == NavGeometry::PointWithoutBlank || verdict == NavGeometry::CountMismatch) {
            const std::string text = s.invSurvid +
                                     (verdict == NavGeometry::PointWithoutBlank
                                          ? ": PROGRAM ERROR, Nacov Unable to get proper \"lon space lat\""
                                          : ": PROGRAM ERROR, load navcov mismatch total pts");
            problem(load_, text);
            error_box(text);
            return Tracks::Fatal;
        }
        if (verdict == NavGeometry::NotClosed) {
            inSurvey_ = false;
            problem(load_, "Table Error, Nav-Cov Survey too big:" + nav.id());
            return Tracks::Passed;
        }
        s.numtracks = static_cast<int>(tracks.trackCounts.size());
        s.numpoints = static_cast<int>(tracks.lat.size());
        s.trkcountsray = std::move(tracks.trackCounts);
        s.latmdegray = std::move(tracks.lat);
        s.lonmdegray = std::move(tracks.lon);
        check_coverage_density(s);
        return Tracks::Kept;
    }

    // A coverage with many points or tracks for the survey's records is
    // reported; it is kept.
    void check_coverage_density(const TtrkSurvData& s) const
    {
        const std::int32_t recordCount = rec_.recordCount;
        if (recordCount == 0) return;
        const int ptsPct = round_to_int32(static_cast<double>(s.numpoints) / recordCount * 100.0);
        const int trkPct = round_to_int32(static_cast<double>(s.numtracks) / recordCount * 100.0);
        if (ptsPct > 10)
            problem(load_, id_ + ": Excessive NavCov-Pts / Data-Recs: " + std::to_string(ptsPct) + "%" + " | " +
                               std::to_string(s.numpoints) + " / " + std::to_string(recordCount));
        if (trkPct > 5)
            problem(load_, id_ + ": Excessive NavCov-Tracks / Data-Recs: " + std::to_string(trkPct) + "%" + " | " +
                               std::to_string(s.numtracks) + " / " + std::to_string(recordCount));
    }

    // False when the user cancels the load.
    bool step_progress(const InventoryTableReader& table) const
    {
        const int progressStep = marine_ ? 350 : 12;
        if (surveys_.size() % static_cast<std::size_t>(progressStep) != 0 || !load_.progress) return true;
        return load_.progress->step(part_of(table.position(), table.size()));
    }

    void report_failure(const std::exception& e) const
    {
        beep();
        diag(load_, id_ + ": FATAL ERROR, load_table_dumps FAIL:");
        diag(load_, message_of(e));
        error_box(id_ + ": FATAL ERROR, " + fileInMessage_ +
                  " load FAIL at rec:" + std::to_string(surveys_.size() + (inSurvey_ ? 1 : 0)) + CRLF + message_of(e));
    }

    const bool marine_;
    const TdataPlatType platform_;
    const InventoryLoad& load_;
    TtrkSurvDataRay& surveys_;
    std::string fileInMessage_;
    std::string id_;
    bool inSurvey_ = false;  // a survey line is being taken in (counted in messages)
    std::string previousSource_;
    std::vector<std::string> fields_;
    InventoryRecord rec_;
};

}  // namespace

bool load_table_dumps(TdataPlatType platform, const InventoryLoad& load, TtrkSurvDataRay& surveys)
{
    return TableLoad(platform, load, surveys).run();
}

}  // namespace marvik::quarion
