// The converter's choices answered from a script instead of dialogs: used by
// the headless command line and by tests that run a whole Proceed. Each
// choice is answered by what it asks (input or output stage, one parameter
// or several), through the same OK steps the dialogs run, so a scripted run
// gets the names and codes a user's run would. A missing answer is a Cancel.
#pragma once

#include "foundation/progress.h"
#include "programs/convira/engine/convira_run.h"

#include <optional>
#include <string>
#include <vector>

namespace marvik::convira {

struct Script {
    std::optional<TdataFormat> inFormat, outFormat;  // dfA93 .. dfXYZ, dfSHP, dfOTHER
    bool yxzOrder = false;
    std::optional<int> inXyz, outXyz;                 // 0 ASCII, 1 8-byte, 2 4-byte
    std::optional<TdataType> inParam;                 // XYZ input parameter
    std::optional<TdataType> outParam;                // MGD77/MGD77T parameter for XYZ or the shapefile Z
    std::optional<std::vector<TdataType>> dbfParams;  // shapefile attribute parameters
    std::optional<TdataUnits> inUnits, outUnits;      // depth units of XYZ files
    int inDepthSign = 1, outDepthSign = 1;            // 1 positive, 2 negative
    std::optional<std::vector<int>> metaIndexes;      // 0-based header fields; default "Survey Identifier"
    bool singleFile = false;
    long cancelAfterSteps = -1;  // progress steps before Cancel; -1 never
};

class ScriptedUi : public ConviraUi, private Progress {
public:
    explicit ScriptedUi(Script script) : script_(std::move(script)) {}

    bool choose_format(const FormatRequest& request, FormatAnswer& answer) override;
    bool choose_option(const std::string& note, const std::vector<std::string>& items, int& index) override;
    bool choose_data_type(const DataTypeRequest& request, DataTypeAnswer& answer) override;
    bool choose_units(const std::string& note, TdataUnits& units, int& depthSign) override;
    void preset_meta_fields() override { ++presets; }
    bool single_file_checked() const override { return script_.singleFile; }
    void add_line(const std::string& line) override { lines.push_back(line); }
    bool choose_meta_fields(std::vector<std::string>& keys, std::vector<int>& indexes) override;
    Progress& progress() override { return *this; }

    Script& script() { return script_; }

    // What the run asked and said.
    std::vector<FormatRequest> formatRequests;
    std::vector<std::string> optionNotes;
    std::vector<DataTypeRequest> dataTypeRequests;
    std::vector<std::string> unitNotes;
    std::vector<std::string> lines;
    int presets = 0;
    int metaAsked = 0;
    long steps = 0;

private:
    bool step(double fraction) override;

    Script script_;
};

}  // namespace marvik::convira
