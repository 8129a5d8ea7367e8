// One press of Proceed, without its widgets: the chain of modal choices that
// settles a run (input format and parameter, input files, output format,
// parameter, units and shapefile fields, output names, confirmation), then
// the batch. The main form answers the choices with its dialogs; tests and
// the probe answer them with a script. Cancel anywhere ends the run without
// a message; a failure of the run is listed and shown in one error box
// ("MARVIK Convira ERROR: ...").
#pragma once

#include "foundation/chooser_state.h"
#include "programs/convira/engine/convira_engine.h"
#include "programs/convira/engine/convira_state.h"

#include <string>
#include <vector>

namespace marvik::convira {

// The data-format chooser as one step of the chain shows it.
struct FormatRequest {
    std::string caption;
    TdataFormat preselect = dfNONE;  // radio checked at show (dfXYZ for the XYZ variants)
    bool output = false;             // output stage: the shapefile radio is offered
    bool hydEnabled = true;          // the two HYD93 radios
    bool allowYXZOrder = false;
};
struct FormatAnswer {
    TdataFormat format = dfNONE;
    std::string name;
    bool yxzOrder = false;
};

// The MGD77/MGD77T data-type chooser.
struct DataTypeRequest {
    int mode = 1;  // 1 one parameter (radio buttons), 2 several (check boxes)
    std::string note;
    TparamFlags available{};
    std::string ttimeCaption, topoCaption;
    bool surveyIdOff = false;  // the survey-id radio disabled
};
struct DataTypeAnswer {
    TdataType type = dtNONE;  // one parameter
    std::string field;        // its field name
    std::vector<int> codes;   // several: their codes and field names
    std::vector<std::string> fields;
};

class ConviraUi : public EngineUi {
public:
    virtual bool choose_format(const FormatRequest& request, FormatAnswer& answer) = 0;
    // The radio-group dialog: the chosen item's index.
    virtual bool choose_option(const std::string& note, const std::vector<std::string>& items, int& index) = 0;
    virtual bool choose_data_type(const DataTypeRequest& request, DataTypeAnswer& answer) = 0;
    // The depth units (metres, feet, fathoms) and the depth sign: 1 depths
    // positive, 2 depths negative.
    virtual bool choose_units(const std::string& note, TdataUnits& units, int& depthSign) = 0;
    // The metadata field choice back to "Survey Identifier" alone.
    virtual void preset_meta_fields() = 0;
    // "Output mulitiple files to a single file".
    virtual bool single_file_checked() const = 0;
};

// The three XYZ variants as the radio-group dialog offers them.
extern const std::vector<std::string> xyzOptions;

// The answers of the shared choosers after their OK.
FormatAnswer format_answer(const DataFormatState& s);
DataTypeAnswer data_type_answer(const DataTypeState& s);
// The chooser preset for a request: one parameter or several, and the
// types the input offers.
void preset_data_type(DataTypeState& s, const DataTypeRequest& request);

class ConviraRun {
public:
    explicit ConviraRun(ConviraUi& ui) : ui_(ui), engine_(settings, ui) {}

    // Opens the settings file (made when missing) and takes the help and
    // working folders from it.
    void form_create();
    // The dialog chain and the batch.
    void proceed();

    ConvSettings settings;
    std::string helpFolder;
    Converter& engine() { return engine_; }

private:
    bool choose_input();
    bool choose_output();
    bool choose_shapefile();
    bool choose_output_names(std::string& outFolder);
    // The units of an XYZ file's values: asked for depths (with the sign of
    // the depths), the parameter's own for the others.
    bool xyz_units(TdataType param, const std::string& note, TdataUnits& units, int& sign);
    // Parameter settings of whole-record input: units, no-value threshold and
    // the sign of a shapefile Z.
    void settings_by_param(bool shapefileSign);

    ConviraUi& ui_;
    Converter engine_;
    std::string inFolder_, outFolder_;
    bool hydOutput_ = true;
};

}  // namespace marvik::convira
