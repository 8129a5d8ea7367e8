// The survey inventory of Quarion: one record per survey with its metadata
// line, its bounding box and its navigation-coverage tracks, read once at
// start-up from a survey table (.h77ts marine, .h88ts airborne) and its
// navigation-coverage table (.h77tn, .h88tn). Nothing here touches a widget:
// messages go through the prompt service, the lines meant for the results
// window's diagnostics page into a string list.
#pragma once

#include "formats/mgd77t/inventory.h"
#include "foundation/progress.h"
#include "foundation/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::quarion {

// Every criterion passed (or untested); the second form differs only in the
// view test, so such a survey is selected but not drawn.
inline constexpr const char* criteriaTemplateAll = "111111111";
inline constexpr const char* criteriaOutOfView = "011111111";

// One survey of the inventory.
struct TtrkSurvData {
    std::string invSurvid;  // first TAB field, trimmed
    Tlimits survLimits;     // box in micro-degrees; zero360 when the right edge carries +360
    TdataPlatType survPlatType = dptNONE;
    std::string platprojDir;  // platform or project folder name with a trailing "/"
    int startYear = 0;
    int endYear = 0;
    int addDate = 0;            // DATE_ADDED as YYYYMMDD
    std::string shInstProj;     // marine INST_SHORT, airborne PROJECT_ID
    std::string h7788tsrecord;  // the whole table line as read
    int numtracks = 0;
    int numpoints = 0;
    std::vector<std::int32_t> trkcountsray;  // points per track
    std::vector<std::int32_t> latmdegray;    // all points in track order
    std::vector<std::int32_t> lonmdegray;
    std::string survParams = "XXXXXXXXXX";  // D, A, B or X per parameter; airborne slots 5..9 "-"
    std::string survCriteria = criteriaTemplateAll;
    char publishme = 0;            // 'Y' public, 'N' non-public
    std::int32_t recordCount = 0;  // COUNT_ALL or TOTAL_OBS: the records of its data file; 0 not said

    bool selected() const { return survCriteria == criteriaTemplateAll || survCriteria == criteriaOutOfView; }
    bool drawn() const { return survCriteria == criteriaTemplateAll; }
};

using TtrkSurvDataRay = std::vector<TtrkSurvData>;

// What one load needs and what it reports besides the surveys.
struct InventoryLoad {
    std::string appDataFolder;  // with a trailing separator
    std::string tableFile;      // survey table name
    std::string navFile;        // nav-coverage table name
    int maxSurveysPerTable = 100000;
    std::string criteriaTemplate = criteriaTemplateAll;
    TdataType startParamMode = dtALL;                // dtMAGONLY keeps only marine surveys with digital magnetics
    std::vector<std::string>* sourceList = nullptr;  // allInstitutions or allProjects
    std::vector<std::string>* diagnostics = nullptr;
    int* loadProblemCount = nullptr;
    Progress* progress = nullptr;  // false from step() cancels the load
    // The surveys of the table beyond maxSurveysPerTable, which are not
    // loaded: counted, noted in the diagnostics and told here.
    int* leftOut = nullptr;
};

// The note on the surveys a load left out beyond the limit of surveys per
// table: how many the table holds, how many were loaded, and the command-line
// setting that raises the limit.
std::string table_limit_note(const std::string& tableFile, int loaded, int leftOut);

// Fills `surveys` (cleared first) from the two tables of one platform.
// True when the table was read to its end or to the survey limit; false
// after a fatal error, which has then been reported (beep, diagnostics line,
// error box).
bool load_table_dumps(TdataPlatType platform, const InventoryLoad& load, TtrkSurvDataRay& surveys);

// The pieces of the load, for the tests and the other commands.
// "Foo Bar's" -> "foo_bar_s/".
std::string platform_folder_name(const std::string& name);
// The four table names of a user role.
struct TableNames {
    std::string marineTable, marineNav, airborneTable, airborneNav;
};
TableNames table_names_for_role(const std::string& userRole);

}  // namespace marvik::quarion
