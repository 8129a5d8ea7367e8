// The trackline quality-control dialog without its widgets: what its
// controls hold, the defaults for the file's format and plotted parameter,
// the area choice and the checks of OK. The dialog shows and collects; the
// main window keeps one state for the run, so the dialog reopens with the
// user's last entries.
#pragma once

#include "foundation/records.h"
#include "programs/trakora/engine/trakora_state.h"

#include <array>
#include <string>

namespace marvik::trakora {

struct Limits {
    std::int32_t min = 0, max = 0;
};

// The default limits, whole units (speeds in knots).
struct QcDefaults {
    Limits speed77{0, 20}, speed88{0, 150};
    Limits depth{-11000, 8900};
    Limits field{20000, 72000}, residual{-9998, 9998};
    Limits declination{-998, 998}, inclination{-998, 998}, diurnal{-998, 998};
    Limits gravObs{975000, 986000}, freeAir{-998, 998};
};

// The drop-down items of both quality-code lists; the last is "no code".
extern const std::array<const char*, 7> qcCodeItems;
extern const std::array<const char*, 3> qcAreaItems;

struct QcDialogFields {
    bool enabled = false, speed = false, value = false, latLon = false;
    std::string speedMin, speedMax, valueMin, valueMax;
    bool valueFieldsEnabled = true;
    std::string valueCaption = "Value", unitsLabel = "Units", valueLabel = "For Values Outside Limits:";
    std::array<std::string, 4> actions{"Delete Param Value from Rec", "Delete all Param Type Values",
                                       "Delete Complete Rec", "Set Quality Code:"};
    int action = -1;                   // 0..3, -1 none
    int speedCode = 5, valueCode = 5;  // drop-down positions
    bool apply = false;                // "Apply (Delete/Edit Records/Values)" instead of "Set Markers"
    int area = -1;                     // 0..2, -1 none
    std::string top, bottom, left, right;
    bool areaPanelEnabled = false;
};

struct QcDialogState {
    TdataFormat trkQcFormat = dfNONE;
    TdataType trkQcParam = dtNONE;
    Tlimits trkQcDataBox, trkQcViewBox;
    QcDefaults defaults;
    QcDialogFields fields;
    QcRunSettings results;
    bool settingDefaults = false;
};

// Fills the limits, captions and choices for trkQcFormat and trkQcParam.
void qc_set_defaults(QcDialogState& s);
// The area choice: the file's or the view's box into the fields (panel
// disabled), or the user's own (panel enabled).
void qc_area_choice(QcDialogState& s);
// A box ticked (or a limit typed) ticks what it belongs to.
void qc_box_ticked(QcDialogState& s);
// OK: true with the results stored; false with the message to show, the
// dialog staying open.
bool qc_ok(QcDialogState& s, std::string& message);

}  // namespace marvik::trakora
