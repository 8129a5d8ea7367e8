// The three choosers that ask the user what a file holds when the program
// cannot tell: its format, the units of its values (and the sign of its
// depths), and which MGD77/MGD77T or MAG88T parameter to use. Each dialog
// (gui/choosers.h) owns one of the states below; the caller presets it,
// shows the dialog and reads it back after OK. The show and OK steps are plain functions over the
// state and the controls' values, so they are tested without widgets.
//
//     auto& s = dialogDataType.state();
//     s.dataTypeChooserMode = 1;
//     s.dataTypeAvailable = fileFlags;
//     dialogDataType.radioTopo->setText("Corrected Depth");
//     if (dialogDataType.exec() == QDialog::Accepted) use(s.chosenDataType, s.chosenDataTypeField);
#pragma once

#include "foundation/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marvik {

// ================================================================ data format

struct DataFormatState {
    TdataFormat chosenDataFormat = dfNONE;  // preset by the caller, result of OK
    std::string chosenDataFormatName;
    bool chosenYXZOrder = false;
    bool allowYXZOrder = false;  // set by the caller
};

// One radio button of the format chooser, top to bottom.
struct DataFormatButton {
    const char* widget;
    const char* caption;
    TdataFormat format;
    const char* name;
};
extern const std::array<DataFormatButton, 9> dataFormatButtons;

// Whether the "Y X Z" box shows when the dialog opens; it always opens unticked.
bool yxz_box_on_show(const DataFormatState& s);
// Whether it shows after a click on radio button `clicked` (hidden means unticked).
bool yxz_box_on_click(const DataFormatState& s, int clicked);
// OK: `checked` is the checked radio button, -1 for none ("Stop! Choose
// Data Format!", nothing changes).
void data_format_ok(DataFormatState& s, int checked, bool yxzTicked);

// ================================================================ units

struct ChooseUnitsState {
    TdataFormat unitsDataFormat = dfA77;  // selects the list (below)
    TdataUnits chosenUnits = duNONE;
    std::uint8_t chosenDepthSign = 0;  // 1 depths positive, 2 depths negative
    std::string chosenUnitsText;
};

inline constexpr const char* unitsNoteDefault = "Choose Data Units of your File";
// The sign group's items: 0 depths negative, 1 depths positive.
extern const std::array<const char*, 2> unitsSignItems;

// What the two radio groups show. -1: nothing chosen.
struct UnitsControls {
    std::vector<std::string> items;
    int unitsIndex = -1;
    bool signShown = false;
    int signIndex = -1;
};

// The units list for a format: dfA77 the three depth units, dfA00 the six of
// the Specify Units command, any other the seven of a described file.
std::vector<std::string> units_items(TdataFormat unitsDataFormat);
// The unit an item stands for (duNONE for a text that is none).
TdataUnits units_of_item(const std::string& item);
// The word the program writes after values of a unit.
std::string units_text(TdataUnits units);

// Show: the list, the item of chosenUnits, and the sign group. A shown sign
// group without a sign to preset starts on "negative" (chosenDepthSign 2);
// a hidden one keeps what it held.
void units_show(ChooseUnitsState& s, UnitsControls& c);
// After the user picked c.unitsIndex: the sign group shows for the depth
// units and is preset as at show; the Specify Units list never shows it.
void units_clicked(ChooseUnitsState& s, UnitsControls& c);
// OK. "You Must Select Units!" (chosenUnits becomes duNONE) and "You Must
// Select Sign for Depths!" are raised as MyException.
void units_ok(ChooseUnitsState& s, const UnitsControls& c);

// ================================================================ data type

// One radio button or check box of a data-type chooser. It is enabled when
// slot (or slot2) of the availability mask holds "1"; slot -1: always.
struct DataTypeControl {
    const char* widget;
    const char* caption;
    int slot;
    int slot2;
    TdataType type;
    TdataUnits units;
};

// What a chooser's controls hold (one entry per radio button or check box).
struct DataTypeControls {
    std::vector<bool> enabled;
    std::vector<bool> checked;
    std::vector<std::string> captions;
};

// The results of a multiple choice, in the order of the boxes; each list
// has chosen...Count entries.
struct DataTypeMultiple {
    std::vector<TdataType> list;
    std::vector<TdataUnits> unitsList;
    std::vector<std::string> names;   // captions
    std::vector<std::string> fields;  // field names
    TparamFlags mask{};
};

// The MGD77/MGD77T chooser.
struct DataTypeState {
    std::uint8_t dataTypeChooserMode = 1;  // 1 single choice (radio buttons), 2 multiple (check boxes)
    TparamFlags dataTypeAvailable = [] {
        TparamFlags f;
        f.fill('1');
        return f;
    }();
    // Single choice.
    TdataType chosenDataType = dtNONE;
    TdataUnits chosenDataTypeUnits = duNONE;
    std::string chosenDataTypeCaption;
    std::string chosenDataTypeField;  // its field name
    // 1 after a single choice, the number of boxes ticked after a multiple one.
    int chosenDataTypeCount = 0;
    // Multiple choice, one entry per ticked box.
    std::vector<TdataType> chosenDataTypeList;
    std::vector<int> chosenDataTypeCodes;  // the same parameters as numbers
    std::vector<TdataUnits> chosenDataTypeUnitsList;
    std::vector<std::string> chosenDataTypeNames;  // the boxes' captions
    TparamFlags chosenDataTypeMask = [] {
        TparamFlags f;
        f.fill('0');
        return f;
    }();
    // Field names: the multiple choice's in box order; after a single
    // choice its one name.
    std::vector<std::string> chosenDataTypeFields;
    // Field names by control: 8 for the radio buttons, then 8 for the check
    // boxes. The travel-time and depth names follow the controls' captions
    // (recomputed at every show), so a caller that re-captions them changes
    // the names the plotters and converters use for that column.
    std::array<std::string, 16> dataTypeFieldNames{"2way_TTime", "Corr_Depth", "Mag_Tot",   "Mag_Res",
                                                   "Grav_Ons",   "Free_Air_G", "Line/PtId", "Survey_Id",
                                                   "Unc_Depth",  "Corr_Depth", "Mag_Tot",   "Mag_Res",
                                                   "Grav_Ons",   "Free_Air_G", "Line_Id",   "Point_Id"};
};

// The MAG88T chooser.
struct DataType88TState {
    std::uint8_t dataType88TChooserMode = 1;
    TparamFlags dataType88TAvailable = DataTypeState{}.dataTypeAvailable;
    TdataType chosenDataType88T = dtNONE;
    TdataUnits chosenDataType88TUnits = duNONE;
    std::string chosenDataType88TCaption;
    std::string chosenDataType88TField;
    int chosenDataType88TCount = 0;
    std::vector<TdataType> chosenDataType88TList;
    std::vector<int> chosenDataType88TCodes;
    std::vector<TdataUnits> chosenDataType88TUnitsList;
    std::vector<std::string> chosenDataType88TNames;
    TparamFlags chosenDataType88TMask = DataTypeState{}.chosenDataTypeMask;
    std::vector<std::string> chosenDataType88TFields;
    std::array<std::string, 24> dataType88TFieldNames{"Mag_TotObs", "Mag_TotCor", "Mag_Res",    "Mag_Declin",
                                                      "Mag_Horiz",  "Mag_X_Nrth", "Mag_Y_East", "Mag_Z_Vert",
                                                      "Mag_Inclin", "Mag_Dicorr", "Line/Pt_Id", "Survey_Id",
                                                      "Mag_TotObs", "Mag_TotCor", "Mag_Res",    "Mag_Declin",
                                                      "Mag_Horiz",  "Mag_X_Nrth", "Mag_Y_East", "Mag_Z_Vert",
                                                      "Mag_Inclin", "Mag_Dicorr", "Line_Id",    "Point_Id"};
};

// The controls top to bottom.
extern const std::array<DataTypeControl, 8> dataTypeRadios;
extern const std::array<DataTypeControl, 8> dataTypeChecks;
extern const std::array<DataTypeControl, 12> dataType88TRadios;
extern const std::array<DataTypeControl, 12> dataType88TChecks;

// Show, for the controls of one group: each is enabled by its slot of
// `available`, and a disabled one is unticked; the rest keep their state.
void data_type_enable(const TparamFlags& available, const DataTypeControl* table, DataTypeControls& c);
// The travel-time and depth field names from the four controls' captions
// (radio travel time, radio depth, box travel time, box depth).
void data_type_names_from_captions(DataTypeState& s, const std::string& radioTTime, const std::string& radioTopo,
                                   const std::string& checkTTime, const std::string& checkTopo);

// OK of the MGD77/MGD77T chooser in its mode: "Stop! Choose a Data Type!" or
// "Stop! Choose Data Type(s)!" as MyException when nothing is chosen.
void data_type_ok(DataTypeState& s, const DataTypeControls& radios, const DataTypeControls& checks);
void data_type_88t_ok(DataType88TState& s, const DataTypeControls& radios, const DataTypeControls& checks);

}  // namespace marvik
