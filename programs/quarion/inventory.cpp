#include "programs/quarion/inventory.h"

#include "formats/mgd77t/m77t_records.h"
#include "foundation/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/textio.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace marvik::quarion {

namespace {

constexpr int marinePARAM_MAG = 62;    // 0-based field of PARAM_MAG in a marine line
constexpr int marineINST_SHORT = 59;
constexpr int marinePARAM_ALL = 60;
constexpr int marineSTART_YR = 72;
constexpr int marineEND_YR = 73;
constexpr int marineCOUNT_ALL = 74;
constexpr int marinePUBLISH = 94;
constexpr int airbornePROJECT_ID = 31;
constexpr int airbornePARAM_ALL = 32;
constexpr int airborneSTART_YR = 37;
constexpr int airborneEND_YR = 38;
constexpr int airbornePUBLISH = 41;

void diag(const InventoryLoad& load, const std::string& line)
{
    if (load.diagnostics) load.diagnostics->push_back(line);
}

void problem(const InventoryLoad& load, const std::string& line)
{
    if (load.loadProblemCount) ++*load.loadProblemCount;
    diag(load, line);
}

int to_int(const std::string& text, const char* what)
{
    std::int32_t v = 0;
    if (!parse_int(trim(text), v)) throw MyException("'" + text + "' is not a valid integer value (" + what + ")");
    return v;
}

double to_double(const std::string& text, const char* what)
{
    double v = 0;
    if (!parse_double(trim(text), v)) throw MyException("'" + text + "' is not a valid floating point value (" + what + ")");
    return v;
}

std::int32_t degrees_to_mdeg(double deg) { return round_to_int32(deg * 1000000.0); }

// The program stops the load with these after showing them.
struct ProgramError {
    std::string text;
};

// Parses the geometry text of one survey into its track arrays; false when
// the text does not end in "))" (the survey is then dropped).
bool parse_tracks(TtrkSurvData& s, std::string geom)
{
    if (geom.size() < 4 || geom.compare(geom.size() - 2, 2, "))") != 0) return false;
    geom.back() = ',';
    const int tracks = static_cast<int>(std::count(geom.begin(), geom.end(), ')'));
    const int points = static_cast<int>(std::count(geom.begin(), geom.end() - 1, ',')) + 1;
    s.trkcountsray.assign(static_cast<std::size_t>(tracks), 0);
    s.latmdegray.assign(static_cast<std::size_t>(points), 0);
    s.lonmdegray.assign(static_cast<std::size_t>(points), 0);
    int pt = 0, trk = 0, inTrack = 0;
    std::size_t pos = 2;
    while (pos < geom.size()) {
        const std::size_t comma = geom.find(',', pos);
        if (comma == std::string::npos) break;
        std::string text = geom.substr(pos, comma - pos);
        bool closes = false;
        if (!text.empty() && text.back() == ')') {
            text.pop_back();
            closes = true;
        }
        const std::size_t blank = text.find(' ');
        if (blank == std::string::npos)
            throw ProgramError{s.invSurvid + ": PROGRAM ERROR, Nacov Unable to get proper \"lon space lat\""};
        if (pt >= points) break;  // more than counted: reported as a mismatch below
        s.lonmdegray[static_cast<std::size_t>(pt)] = degrees_to_mdeg(to_double(text.substr(0, blank), "longitude"));
        s.latmdegray[static_cast<std::size_t>(pt)] = degrees_to_mdeg(to_double(text.substr(blank + 1), "latitude"));
        ++pt;
        ++inTrack;
        if (closes) {
            if (trk < tracks) s.trkcountsray[static_cast<std::size_t>(trk)] = inTrack;
            ++trk;
            inTrack = 0;
        }
        pos = comma + (closes ? 3 : 2);
    }
    if (pt != points || trk != tracks)
        throw ProgramError{s.invSurvid + ": PROGRAM ERROR, load navcov mismatch total pts"};
    s.numtracks = tracks;
    s.numpoints = points;
    return true;
}

// The nav-coverage table, read in step with the survey table.
class NavTable {
public:
    explicit NavTable(std::string path) : path_(std::move(path)) {}
    void rewind()
    {
        reader_.close();
        if (!reader_.open(path_)) throw MyException("Cannot open file \"" + path_ + "\"");
        eof_ = false;
    }
    void skip_headers()
    {
        std::string line;
        for (int i = 0; i < 2; ++i) read(line);
    }
    // Reads on until the survey's line; true when found.
    bool find(const std::string& id)
    {
        std::string line;
        while (!eof_ && lastId_ != id) {
            if (!read(line)) break;
            lastLine_.swap(line);
            lastId_ = nav_line_survey_id(lastLine_);
        }
        return lastId_ == id;
    }
    const std::string& line() const { return lastLine_; }
    const std::string& id() const { return lastId_; }

private:
    bool read(std::string& line)
    {
        if (eof_) return false;
        if (!reader_.next(line)) {
            if (reader_.failed()) throw MyException("Read error in \"" + path_ + "\"");
            eof_ = true;
            line.clear();
            return false;
        }
        return true;
    }
    std::string path_;
    LineReader reader_;
    bool eof_ = true;
    std::string lastLine_, lastId_;
};

}  // namespace

int date_added_to_yyyymmdd(const std::string& dateAdded)
{
    static constexpr std::array<const char*, 12> months{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    int month = 0;
    if (dateAdded.size() >= 6) {
        const std::string mon = dateAdded.substr(3, 3);
        for (std::size_t i = 0; i < months.size(); ++i)
            if (mon == months[i]) month = static_cast<int>(i) + 1;
    }
    const int day = to_int(dateAdded.substr(0, 2), "DATE_ADDED day");
    int year = to_int(dateAdded.size() >= 2 ? dateAdded.substr(dateAdded.size() - 2) : dateAdded, "DATE_ADDED year");
    year += year < 40 ? 2000 : 1900;
    return year * 10000 + month * 100 + day;
}

std::string platform_folder_name(const std::string& name)
{
    std::string s = lower_ascii(trim_right(name));
    for (char& c : s)
        if (c == ' ' || c == '\'') c = '_';
    return s + "/";
}

std::string nav_line_survey_id(const std::string& line)
{
    static const std::string open = "values ('";
    const std::size_t at = line.find(open);
    if (at == std::string::npos) return {};
    const std::size_t start = at + open.size();
    const std::size_t end = line.find("','");
    if (end == std::string::npos || end < start) return {};
    return line.substr(start, end - start);
}

char param_letter(const std::string& value)
{
    if (value == "DIGITAL") return 'D';
    if (value == "ANALOG") return 'A';
    if (value == "ANA+DIG") return 'B';
    return 'X';
}

TableNames table_names_for_role(const std::string& userRole)
{
    const std::string np = (userRole == "zqm" || userRole == "zqm_offsite") ? "_nonpublic" : "";
    return {"trk_survey" + np + ".h77ts", "trk_nav_cov" + np + ".h77tn", "aeromag_survey" + np + ".h88ts",
            "aeromag_nav_cov" + np + ".h88tn"};
}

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
    const int progressStep = marine ? 350 : 12;
    const std::size_t nfields = marine ? mgd77InventoryFieldCount : mag88InventoryFieldCount;
    std::vector<std::string> fields(nfields);
    std::string previousSource;
    bool inSurvey = false;  // a survey line is being taken in (counted in messages)
    try {
        const std::string tablePath = load.appDataFolder + load.tableFile;
        LineReader table;
        if (!table.open(tablePath)) throw MyException("Cannot open file \"" + tablePath + "\"");
        std::string line;
        bool pending = false;  // the first line is data, not a title
        if (table.next(line)) {
            if (get_nth_tab_field(line, 1, true).find("SURVEY_ID") == std::string::npos) pending = true;
        }
        NavTable nav(load.appDataFolder + load.navFile);
        nav.rewind();
        nav.skip_headers();
        while (static_cast<int>(surveys.size()) < load.maxSurveysPerTable) {
            if (!pending && !table.next(line)) {
                if (table.failed()) throw MyException("Read error in \"" + tablePath + "\"");
                break;
            }
            pending = false;
            inSurvey = false;
            id = get_nth_tab_field(line, 1, true);
            if (marine && load.startParamMode == dtMAGONLY &&
                get_nth_tab_field(line, marinePARAM_MAG + 1, false).find("DIG") == std::string::npos)
                continue;
            fileInMessage = load.navFile;
            inSurvey = true;
            TtrkSurvData s;
            s.h7788tsrecord = line;
            s.invSurvid = id;
            split_tab_line(line, fields, FieldText::Trimmed);
            s.survPlatType = marine ? dptMARINE : dptAIRBORNE;
            s.startYear = to_int(fields[marine ? marineSTART_YR : airborneSTART_YR], "START_YR");
            s.endYear = to_int(fields[marine ? marineEND_YR : airborneEND_YR], "END_YR");
            s.shInstProj = fields[marine ? marineINST_SHORT : airbornePROJECT_ID];
            if (load.sourceList && !s.shInstProj.empty() && s.shInstProj != previousSource)
                load.sourceList->push_back(s.shInstProj);
            previousSource = s.shInstProj;
            const std::string& publish = fields[marine ? marinePUBLISH : airbornePUBLISH];
            s.publishme = publish.empty() ? '\0' : publish[0];
            std::int32_t recordCount = 0;
            const std::string& countText = fields[marine ? marineCOUNT_ALL : h88TOTAL_OBS];
            if (!countText.empty() && !parse_int(countText, recordCount)) recordCount = 0;
            const double top = to_double(fields[marine ? int(h77LAT_TOP) : int(h88LAT_TOP)], "LAT_TOP");
            const double bottom = to_double(fields[marine ? int(h77LAT_BOTTOM) : int(h88LAT_BOTTOM)], "LAT_BOTTOM");
            const double left = to_double(fields[marine ? int(h77LON_LEFT) : int(h88LON_LEFT)], "LON_LEFT");
            double right = to_double(fields[marine ? int(h77LON_RIGHT) : int(h88LON_RIGHT)], "LON_RIGHT");
            const int paramFirst = marine ? marinePARAM_ALL : airbornePARAM_ALL;
            const int paramCount = marine ? 10 : 5;
            for (int i = 0; i < 10; ++i)
                s.survParams[static_cast<std::size_t>(i)] =
                    i < paramCount ? param_letter(fields[static_cast<std::size_t>(paramFirst + i)]) : '-';
            s.platprojDir = platform_folder_name(fields[marine ? int(h77PLATFORM) : airbornePROJECT_ID]);
            s.addDate = date_added_to_yyyymmdd(fields[marine ? h77tsDATE_ADDED : h88tsDATE_ADDED]);
            s.survLimits.zero360 = right <= left;
            if (s.survLimits.zero360) right += 360.0;
            s.survLimits.top = degrees_to_mdeg(top);
            s.survLimits.bottom = degrees_to_mdeg(bottom);
            s.survLimits.left = degrees_to_mdeg(left);
            s.survLimits.right = degrees_to_mdeg(right);
            s.survCriteria = load.criteriaTemplate;

            if (!nav.find(id)) {
                problem(load, "Survey not found in Nav-Cov table:" + id + "  " + load.navFile);
                nav.rewind();
                surveys.push_back(std::move(s));
            } else {
                const std::string& navLine = nav.line();
                const std::size_t ml = navLine.find("MULTILINESTRING");
                std::string geom;
                if (ml != std::string::npos && navLine.size() >= ml + 16 + 3)
                    geom = navLine.substr(ml + 16, navLine.size() - 3 - (ml + 16));
                bool parsed = false;
                try {
                    parsed = parse_tracks(s, geom);
                } catch (const ProgramError& e) {
                    problem(load, e.text);
                    error_box(e.text);
                    return false;
                }
                if (!parsed) {
                    inSurvey = false;
                    problem(load, "Table Error, Nav-Cov Survey too big:" + nav.id());
                    continue;
                }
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
        error_box(id + ": FATAL ERROR, " + fileInMessage + " load FAIL at rec:" + std::to_string(surveys.size() + (inSurvey ? 1 : 0)) +
                  CRLF + message_of(e));
        return false;
    }
}

}  // namespace marvik::quarion
