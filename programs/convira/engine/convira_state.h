// What one run of the converter settles and what the engine keeps between
// the files of a batch. The dialog chain behind Proceed fills ConvSettings;
// the engine reads it and keeps its own state in EngineState. Both live for
// the whole program run, so a run starts from what the last one left.
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::convira {

struct ConvSettings {
    TdataFormat inFormat = dfNONE;
    TdataFormat outFormat = dfNONE;
    TdataFormat lastInFormat = dfNONE;  // of the last run that succeeded
    TdataFormat lastOutFormat = dfNONE;
    std::string inFormatName, outFormatName;  // for dialog titles
    std::string inExt, outExt;                // ".a93", ".b93", ".a77", ".m77t", ".xyz", ".shp"
    std::string outHeaderExt;                 // ".h77", ".h77t", ".dbf" or empty
    TdataType inParam = dtNONE;               // dtALL: whole MGD77/MGD77T records
    TdataType outParam = dtNONE;
    TdataUnits inUnits = duNONE;
    TdataUnits outUnits = duNONE;
    std::int32_t inNoValue = 999999;  // tenths of the unit: at or above it, no value
    int inSign = 1;                   // applied to XYZ input values
    int outSign = 1;                  // applied to XYZ output values and shapefile Z
    std::string inParamField;         // field name of the XYZ input parameter
    bool yxzOrder = false;            // XYZ input holds latitude first
    bool toSingleFile = false;        // "Output mulitiple files to a single file"

    std::vector<std::string> inFiles;
    std::vector<std::string> outFiles;        // one per input, or a single one
    std::string lastInFolder, lastOutFolder;  // without trailing separator
    std::string inFolderName, outFolderName;  // last path component
    std::string outStem;                      // base name of the metadata table

    // Point shapefiles.
    int shapeType = 0;               // 1 POINT, 11 POINTZ
    std::vector<int> dbfParamCodes;  // TdataType codes of the attribute fields
    std::vector<std::string> dbfParamNames;

    int filesReformatted = 0;
    std::int32_t recordsReformatted = 0;  // of the last file
};

// Where the MGD77 or MGD77T headers of the batch come from.
struct HeaderSource {
    TdataFormat headerState = dfNONE;  // dfNONE, dfUNDETERMINED, dfH77, dfH77EMBED80, dfH77EMBED120, dfH77T
    std::string inHeaderExt = ".";
    bool headerPerFile = false;  // one header file per data file, named as it
    std::string headerFolder;    // with trailing separator
    std::string h77Path, h77tPath;
    // MGD77T headers from the top of each data file (GMT writes its header
    // there: the header's title line and record), where no .h77t lies beside.
    bool h77tAttached = false;
};

}  // namespace marvik::convira
