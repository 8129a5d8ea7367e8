// The sounding plotter's quality-control settings: which checks the reader
// applies to every record of a file being opened, and within which limits.
// The dialog (qual_control_dialog.h) owns one QualControlState for the whole
// run; nothing is stored in the settings file. After OK the main window takes
// a copy of the QcSettings part (its QcInForce), which is what the reader,
// the information text and the record editing checks use:
//     if (dialog.exec() == QDialog::Accepted) take_quality_control(state, dialog.state());
//
// The show, Defaults, tick-rule and OK steps are plain functions over the
// state and QcControls, the values of the dialog's controls, so the chain of
// tick rules is tested without widgets.
#pragma once

#include "foundation/records.h"

#include <array>
#include <cstdint>
#include <string>

namespace marvik {

struct QcSettings {
    bool qcEnabled = false;
    bool qcSpeed = false;
    bool qcXyz = false;
    bool qcDepth = false;
    bool qcMagTot = false;
    bool qcGravObs = false;
    bool qcLatLon = false;
    bool qcFixFormat = false;
    bool qcCorrectDepths = false;
    bool qcCartoCode = false;
    bool qcResetSuspectSpeeds = false;
    std::int32_t qcSpeedMin = 0, qcSpeedMax = 20;
    std::int32_t qcXyzMin = -99999, qcXyzMax = 99999;
    std::int32_t qcDepthMin = -11000, qcDepthMax = 8900;
    std::int32_t qcMagTotMin = 20000, qcMagTotMax = 72000;
    std::int32_t qcGravObsMin = 975000, qcGravObsMax = 986000;
    std::int32_t qcCartoCodeMin = 2, qcCartoCodeMax = 988;
    // The box of the last OK with the box ticked; zero360 when the right
    // longitude was moved on by 360 degrees.
    Tlimits qcLimits{lsNONE, 90000000, -90000000, -180000000, 180000000, false};
};

// What the Defaults button writes into the limit edits.
struct QcDefaults {
    std::int32_t qcSpeedMinDefault = 0, qcSpeedMaxDefault = 20;
    std::int32_t qcXyzMinDefault = -99999, qcXyzMaxDefault = 99999;
    std::int32_t qcDepthMinDefault = -11000, qcDepthMaxDefault = 8900;
    std::int32_t qcMagTotMinDefault = 20000, qcMagTotMaxDefault = 72000;
    std::int32_t qcGravObsMinDefault = 975000, qcGravObsMaxDefault = 986000;
    std::int32_t qcCartoCodeMinDefault = 2, qcCartoCodeMaxDefault = 988;
};

struct QualControlState : QcSettings {
    QcDefaults qcDefaults;
};

// The role "dez" works on carto code 711 and depths at or below sea level.
void qc_narrow_for_dez(QualControlState& s);

// The ten check boxes besides the master switch, in the order of the layout.
enum QcCheck : int {
    qcbSpeed,
    qcbXyz,
    qcbDepth,
    qcbMagTot,
    qcbGravObs,
    qcbLatLon,
    qcbFormat,
    qcbCorrectDepths,
    qcbCcode,
    qcbResetSuspectSpeeds
};
inline constexpr int qcCheckCount = 10;

struct QcCheckBox {
    const char* widget;
    const char* caption;
    bool QcSettings::*flag;
};
extern const std::array<QcCheckBox, qcCheckCount> qcCheckBoxes;

// The twelve limit edits in the order OK reads them.
struct QcLimitEdit {
    const char* widget;
    std::int32_t QcSettings::*value;
    std::int32_t QcDefaults::*defaultValue;
};
extern const std::array<QcLimitEdit, 12> qcLimitEdits;

// The box edits: top, bottom, left, right.
extern const std::array<const char*, 4> qcBoxEdits;
extern const std::array<const char*, 4> qcBoxDefaultTexts;

// The controls' values. They start as the dialog is designed and keep what
// the user leaves in them from one showing to the next.
struct QcControls {
    bool master = false;
    std::array<bool, qcCheckCount> checks{};
    std::array<std::string, 12> limits{"0",     "20",    "-99999", "+99999", "-11000", "+8900",
                                       "20000", "72000", "975000", "986000", "002",    "988"};
    std::array<std::string, 4> box{qcBoxDefaultTexts[0], qcBoxDefaultTexts[1], qcBoxDefaultTexts[2],
                                   qcBoxDefaultTexts[3]};
};

// The tick rules. They run on the user's change of a control and equally when
// a rule or a button changes one, as long as its state or text really
// changes: a box ticked ticks the master switch; the master switch changed,
// or a box ticked, ticks "Fix MGD77 Formatting Errors" for the in-house role;
// a box edit changed ticks "Latitude/Longitude Limits".
void qc_master_changed(QcControls& c, bool inHouse);
void qc_check_changed(QcControls& c, QcCheck which, bool inHouse);
void qc_box_text_changed(QcControls& c, bool inHouse);
// Setting a control the way a handler does: the rules run only on a change.
void qc_set_master(QcControls& c, bool on, bool inHouse);
void qc_set_check(QcControls& c, QcCheck which, bool on, bool inHouse);
void qc_set_box_text(QcControls& c, int which, const std::string& text, bool inHouse);

// Show: the master switch from qcEnabled and the twelve limits as decimal
// text; the other boxes and the box edits keep their values.
void qc_show(const QualControlState& s, QcControls& c, bool inHouse);
// Defaults: the default limits, the world box and, for the in-house role,
// "Fix MGD77 Formatting Errors". No stored value changes.
void qc_defaults(const QualControlState& s, QcControls& c, bool inHouse);

// A refused latitude/longitude box.
class QcBoxError : public MyException {
public:
    using MyException::MyException;
};

// OK. With the master switch off every flag is cleared and the limits stay.
// Otherwise each limit is stored as it is converted, then the flags, then
// the box: a limit that is not a whole number, or no check at all, raises
// MyException; a bad box raises QcBoxError after the limits and flags were
// stored, leaving qcLimits and qcLatLon as they were.
void qc_ok(QualControlState& s, const QcControls& c);

}  // namespace marvik
