// Everything Formelle keeps for its run: the settings it read at start, the
// files of the last Open with what the pre-scan found in them, the choices
// that persist from one run to the next (layer options, metadata attributes,
// the carto-code list) and the choices of the current run. Owned by the main
// window and handed to the commands.
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::formelle {

inline constexpr const char* programCaption = "MARVIK Formelle";

// One survey found by the pre-scan, in the order of the files and records.
struct TsurvInfo {
    std::string InfoSurvid;
    TdataFormat InfoFormat = dfNONE;
    std::int32_t InfoNumRecs = 0;
    Th77tRay InfoH77tRay{};  // empty when no header line was found
    Th88tRay InfoH88tRay{};
};

// Which layers a run makes; kept from one run to the next.
struct LayerOptions {
    bool layerData = true;      // "Data Points"
    bool layerNavCov = true;    // "Nav-Coverage Tracks"
    bool layerMeta = true;      // "Metadata Table (for Joining)"
    std::string shapeFileType;  // "Single", "Multiple"; empty until chosen
};

// The attributes of the point layer: TdataType codes and field names in the
// chooser's order, and the factor applied to an XYZ file's value.
struct ParamList {
    std::vector<int> codes;
    std::vector<std::string> names;
    double scale = 1.0;
};

// The fields of the metadata table: 1-based header field numbers, names and
// widths, SURVEY_ID first.
struct MetaFields {
    std::vector<int> codes;
    std::vector<std::string> names;
    std::vector<int> widths;
};

// How the navigation coverage is thinned and broken into segments.
struct NavSettings {
    double minVertexNm = 0.1;
    double breakNm = 10.0;
    double corridorNm = 0.75;
    double corridorDeg = 0.0125;
    double maxAnchorDeg = 0.5;
};

struct FormelleState {
    // From the settings file.
    std::string userRole = "user";
    std::string softwareFolder, helpFolder, workFolder, appDataFolder, zqmCommonAppDataFolder;

    // The last Open and its pre-scan.
    std::vector<std::string> inputFiles;
    TdataFormat inputDataFormat = dfNONE;
    std::string dataFolder;  // with its trailing separator
    std::string searchKey;
    std::string keyHeaderPath;
    std::vector<TsurvInfo> surveys;
    Tlimits dataExtent;
    TparamFlags paramFlags{};
    int surveyFileMode = 0;  // 3 one survey per file, 1 key files
    int metadataSource = 0;  // 0 none, 1 key .h77t, 2 key .h88t, 3 .h77t, 4 .h88t, 5 .h77 or cards atop the data

    // The metadata attribute list: filled for a format, kept with the user's
    // selection while the format stays.
    TdataFormat listFormat = dfNONE;
    std::string metaListCaption;
    std::vector<std::string> metaListItems;
    std::vector<bool> metaListSelected;

    // Kept for the whole run of the program.
    std::vector<std::string> cartoCodeList;
    bool cartoCodesLoaded = false;
    LayerOptions options;
    bool metaBoxEnabled = false;

    // The current run.
    ParamList params;
    MetaFields metaFields;
    NavSettings nav;
    int shapeType = 1;  // 1 point, 11 point with Z
    std::string outFolder;
    std::string pointShpPath, navShpPath, metaDbfPath, cartoDbfPath;
};

}  // namespace marvik::formelle
