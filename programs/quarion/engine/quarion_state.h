// Everything Quarion keeps for one run: the two inventories, the user's
// criteria and the Criteria menu's check marks, the map mouse, the
// listing, the saved search's key and folders, the contents of the results
// window and the last download choice. One object, owned by the main window
// and handed to the engine functions and the dialogs; nothing lives in
// globals.
#pragma once

#include "foundation/geometry.h"
#include "foundation/records.h"
#include "programs/quarion/engine/inventory.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace marvik {
class MapToolSlot;
}

namespace marvik::quarion {

// The nine criteria and their values.
struct CriteriaState {
    bool viewActive = false;
    bool accessActive = false;
    std::uint8_t critAccess = 1;  // 1 public, 2 non-public, 3 both
    bool platformActive = false;
    TdataPlatType critPlatform = dptMARINEAIRBORNE;
    bool areaActive = false;
    Tlimits searchArea;  // lsZOOMED box, lsPOLYGON polygon, lsNONE none
    std::vector<TlatlonPoint> searchPolygon;
    BoxGrower polygonGrower;  // grows searchArea around the polygon's vertices
    bool paramActive = false;
    TdataType critParamMode = dtALL;
    int critParamCount = 0;
    bool yearActive = false;
    int critYearFrom = -1, critYearTo = -1;
    bool sourceProjActive = false;
    std::vector<std::string> critSources;   // marine INST_SHORT values
    std::vector<std::string> critProjects;  // airborne PROJECT_ID values
    bool survIdsActive = false;
    std::vector<std::string> critSurvIds;
    bool dateActive = false;
    int critDateFrom = -1, critDateTo = -1;

    int numPolygonPoints() const { return static_cast<int>(searchPolygon.size()); }
};

// The ten parameter items of the Criteria menu, in menu order.
enum ParamItem : int {
    piAll,
    piBathymetry,
    piMagnetics,
    piGravity,
    piShotPoint,
    piSubbottom,
    piSingleChannel,
    piMultiChannel,
    piSideScan,
    piRefraction,
    piCount
};

// Check marks and enabled states of the Criteria menu.
struct CriteriaMenu {
    bool userAccess = false, publicData = false, nonPublicData = false, publicNonPublic = false;
    bool nonPublicEnabled = true;
    bool platDataType = false, marine = false, airborne = false, marineAirborne = false;
    bool marineEnabled = true, airborneEnabled = true, marineAirborneEnabled = true;
    bool param = false;
    std::array<bool, piCount> params{};
    std::array<bool, piCount> paramsEnabled{true, true, true, true, true, true, true, true, true, true};
    bool area = false, latLonDialog = false, dragBox = false, polyDefine = false;
    bool dateAdded = false, year = false, sourceProj = false, surveyIds = false;
};

// What the last Download command brought: the files it tried to bring into
// the search's folders, how many of them came, the paths written and the
// names of the files that did not come.
struct DownloadTally {
    int files = 0;
    int came = 0;
    bool cancelled = false;  // the user stopped the run
    std::vector<std::string> written;
    std::vector<std::string> failedNames;
};

// One row of the results window's actions grid.
using ActionsRow = std::array<std::string, 4>;

struct QuarionState {
    // ------------------------------------------------------------ inventory
    TtrkSurvDataRay marineSurveys, airborneSurveys;
    std::vector<std::string> allInstitutions, allProjects;
    TableNames tables;
    int maxSurveysPerTable = 100000;
    std::string criteriaTemplate = criteriaTemplateAll;
    int loadProblemCount = 0;
    std::string appDataFolder;
    // The notes of tables with surveys beyond maxSurveysPerTable, which
    // were left out; the start-up shows them in the status.
    std::vector<std::string> tableLimitNotes;

    // ------------------------------------------------------------ role and master data
    std::string userRole = "user";
    std::string masterRoot;
    std::string marinePublicRoot, marineNonpublicRoot, airbornePublicRoot, airborneNonpublicRoot;
    std::string trackWebBase;
    std::uint8_t startAccess = 1;
    TdataPlatType startPlatform = dptMARINEAIRBORNE;
    TdataType startParamMode = dtMAGONLY;
    int startParamCount = 1;

    // ------------------------------------------------------------ criteria and selection
    CriteriaState crit;
    CriteriaMenu menu;
    int numMarineSelected = 0, numAirborneSelected = 0;

    // ------------------------------------------------------------ map mouse
    // The search map's tool slot, where the search box, polygon and target
    // survey tools (search_tools.h) go; none in headless runs.
    MapToolSlot* mapTools = nullptr;
    int actionsRow = 0;
    int surveysPlotted = 0;

    // ------------------------------------------------------------ listing and saved search
    std::vector<std::string> listingLines;
    std::string searchKey;
    std::string searchFolder, mgd77tFolder, mag88tFolder, xyzFolder;  // each with a trailing "/"
    std::string searchParentFolder;                                   // [Path] SEARCH
    bool saveSearchEnabled = false;
    std::string caption = "MARVIK-NG Quarion";
    std::string statusHint;
    // The hint the status bar shows, whoever composed it.
    void set_status(std::string hint) { statusHint = std::move(hint); }

    // ------------------------------------------------------------ results window contents
    std::vector<std::string> resultsMemo;
    std::vector<std::string> diagnostics;
    std::vector<ActionsRow> actionsGrid;  // data rows only; the header row is the window's

    // ------------------------------------------------------------ last download choice
    std::uint8_t dlSaveMode = 0;
    TdataFormat dlFormat = dfM7788T;
    std::vector<TdataType> dlParams;
    int numDlParams = -1;
    DownloadTally lastDownload;

    TtrkSurvDataRay& surveys(TdataPlatType p) { return p == dptAIRBORNE ? airborneSurveys : marineSurveys; }
    const TtrkSurvDataRay& surveys(TdataPlatType p) const { return p == dptAIRBORNE ? airborneSurveys : marineSurveys; }
    std::string& public_root(TdataPlatType p) { return p == dptAIRBORNE ? airbornePublicRoot : marinePublicRoot; }
    std::string& nonpublic_root(TdataPlatType p)
    {
        return p == dptAIRBORNE ? airborneNonpublicRoot : marineNonpublicRoot;
    }
};

}  // namespace marvik::quarion
