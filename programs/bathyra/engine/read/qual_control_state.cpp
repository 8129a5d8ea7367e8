/*
 * Carries the quality-control settings between QualControlState and the dialog's control values,
 * and keeps the tick rules between those controls. The tables pair each control with its field by
 * position, so showing, Defaults and OK are loops over them. The qc_set_ functions write a value
 * first and run its rule only if it differed; a rule changes further controls through the same
 * setters, so a chain stops at the first control that already holds its value. qc_show fills the
 * controls from the state, and qc_ok converts them back, raising on the first entry it refuses.
 */
#include "programs/bathyra/engine/read/qual_control_state.h"

#include "foundation/entry_text.h"
#include "foundation/numtext.h"

namespace marvik {

// The rows stand in the order of QcCheck, because qc_ok uses one index both for the row here and
// for QcControls::checks. A row moved without its enumerator would store one box's tick in
// another's flag.
const std::array<QcCheckBox, qcCheckCount> qcCheckBoxes{{
    {"CheckBoxSpeed", "MGD77 Speed", &QcSettings::qcSpeed},
    {"CheckBoxXyz", "XYZ  Z-value", &QcSettings::qcXyz},
    {"CheckBoxDepth", "Depth/Elev", &QcSettings::qcDepth},
    {"CheckBoxMagTot", "Mag Total Field", &QcSettings::qcMagTot},
    {"CheckBoxGravObs", "Grav Observed", &QcSettings::qcGravObs},
    {"CheckBoxLatLonLimits", "Latitude/Longitude Limits", &QcSettings::qcLatLon},
    {"CheckBoxFormat", "Fix MGD77 Formatting Errors during \"Save Changes to File\"", &QcSettings::qcFixFormat},
    {"CheckBoxCorrectDepths", "Create Corrected Depths using Carter's Tables during \"Save Changes to File\"",
     &QcSettings::qcCorrectDepths},
    {"CheckBoxCcode", "HYD93 CartoCode", &QcSettings::qcCartoCode},
    {"CheckBoxResetSuspectSpeeds", "Set Pre-Existing MGD77 Suspect speeds to Not-Suspect",
     &QcSettings::qcResetSuspectSpeeds},
}};

// Row i belongs to QcControls::limits[i], so these rows and the starting texts there must keep the
// same order.
const std::array<QcLimitEdit, 12> qcLimitEdits{{
    {"EditSpeedMin", &QcSettings::qcSpeedMin, &QcDefaults::qcSpeedMinDefault},
    {"EditSpeedMax", &QcSettings::qcSpeedMax, &QcDefaults::qcSpeedMaxDefault},
    {"EditXyzMin", &QcSettings::qcXyzMin, &QcDefaults::qcXyzMinDefault},
    {"EditXyzMax", &QcSettings::qcXyzMax, &QcDefaults::qcXyzMaxDefault},
    {"EditDepthMin", &QcSettings::qcDepthMin, &QcDefaults::qcDepthMinDefault},
    {"EditDepthMax", &QcSettings::qcDepthMax, &QcDefaults::qcDepthMaxDefault},
    {"EditMagTotMin", &QcSettings::qcMagTotMin, &QcDefaults::qcMagTotMinDefault},
    {"EditMagTotMax", &QcSettings::qcMagTotMax, &QcDefaults::qcMagTotMaxDefault},
    {"EditGravObsMin", &QcSettings::qcGravObsMin, &QcDefaults::qcGravObsMinDefault},
    {"EditGravObsMax", &QcSettings::qcGravObsMax, &QcDefaults::qcGravObsMaxDefault},
    {"EditCcodeMin", &QcSettings::qcCartoCodeMin, &QcDefaults::qcCartoCodeMinDefault},
    {"EditCcodeMax", &QcSettings::qcCartoCodeMax, &QcDefaults::qcCartoCodeMaxDefault},
}};

const std::array<const char*, 4> qcBoxEdits{"editTopLat", "editBottomLat", "editLeftLon", "editRightLon"};
// QcControls::box starts from these same texts. On untouched edits qc_defaults therefore changes
// nothing and leaves the latitude/longitude box unticked; once an edit differs, putting the text
// back counts as a change and ticks it.
const std::array<const char*, 4> qcBoxDefaultTexts{"90.0", "-90.0", "-180.0", "180.0"};

// Changes only the state; limit texts already in the controls follow at the next qc_show. The
// depth default is lowered along with the limit, so Defaults also gives 0 as the greatest depth.
void qc_narrow_for_dez(QualControlState& s)
{
    s.qcCartoCodeMin = 711;
    s.qcCartoCodeMax = 711;
    s.qcDepthMax = 0;
    s.qcDefaults.qcDepthMaxDefault = 0;
}

// ---------------------------------------------------------------- tick rules

void qc_master_changed(QcControls& c, bool inHouse)
{
    if (inHouse) qc_set_check(c, qcbFormat, true, inHouse);
}

void qc_check_changed(QcControls& c, QcCheck which, bool inHouse)
{
    // Only ticking has consequences; clearing a box leaves the master switch as it is.
    if (!c.checks[static_cast<std::size_t>(which)]) return;
    qc_set_master(c, true, inHouse);
    if (inHouse) qc_set_check(c, qcbFormat, true, inHouse);
}

void qc_box_text_changed(QcControls& c, bool inHouse) { qc_set_check(c, qcbLatLon, true, inHouse); }

void qc_set_master(QcControls& c, bool on, bool inHouse)
{
    if (c.master == on) return;
    c.master = on;
    qc_master_changed(c, inHouse);
}

void qc_set_check(QcControls& c, QcCheck which, bool on, bool inHouse)
{
    bool& box = c.checks[static_cast<std::size_t>(which)];
    if (box == on) return;
    // Stored before the rule runs, because the rule can come back here for the format box and must
    // then find it already ticked.
    box = on;
    qc_check_changed(c, which, inHouse);
}

void qc_set_box_text(QcControls& c, int which, const std::string& text, bool inHouse)
{
    std::string& edit = c.box[static_cast<std::size_t>(which)];
    if (edit == text) return;
    edit = text;
    qc_box_text_changed(c, inHouse);
}

// ---------------------------------------------------------------- show, Defaults

void qc_show(const QualControlState& s, QcControls& c, bool inHouse)
{
    qc_set_master(c, s.qcEnabled, inHouse);
    // The limit edits have no tick rule, so their texts are written directly and not through a
    // setter.
    for (std::size_t i = 0; i < qcLimitEdits.size(); ++i) c.limits[i] = format_int(s.*qcLimitEdits[i].value);
}

void qc_defaults(const QualControlState& s, QcControls& c, bool inHouse)
{
    for (std::size_t i = 0; i < qcLimitEdits.size(); ++i)
        c.limits[i] = format_int(s.qcDefaults.*qcLimitEdits[i].defaultValue);
    for (int i = 0; i < 4; ++i) qc_set_box_text(c, i, qcBoxDefaultTexts[static_cast<std::size_t>(i)], inHouse);
    if (inHouse) qc_set_check(c, qcbFormat, true, inHouse);
}

// ---------------------------------------------------------------- OK

namespace {

float box_value(const std::string& text)
{
    try {
        return entry_to_float(text);
    } catch (const MyException& e) {
        // Rethrown as QcBoxError so that a caller can tell a bad box edit from a bad limit, which
        // stays a plain MyException.
        throw QcBoxError(e.what());
    }
}

// Degrees to millionths: 45.5 gives 45500000. qc_ok has checked the ranges by then, and even a
// right longitude moved on by 360 stays below 540 degrees, which fits 32 bits.
std::int32_t micro_degrees(float degrees)
{
    std::int32_t v = 0;
    round_half_even(static_cast<double>(degrees) * 1000000.0, v);
    return v;
}

}  // namespace

void qc_ok(QualControlState& s, const QcControls& c)
{
    if (!c.master) {
        s.qcEnabled = false;
        for (const QcCheckBox& b : qcCheckBoxes) s.*b.flag = false;
        return;
    }
    s.qcEnabled = true;
    for (std::size_t i = 0; i < qcLimitEdits.size(); ++i) s.*qcLimitEdits[i].value = entry_to_int(c.limits[i]);

    bool any = false;
    for (std::size_t i = 0; i < qcCheckBoxes.size(); ++i) {
        // This flag waits for the box below to be accepted, so a refused box leaves the earlier
        // one in force.
        if (i == qcbLatLon) continue;
        s.*qcCheckBoxes[i].flag = c.checks[i];
        // Each ticked box counts towards having something to do, including those that act on
        // saving and not on a limit.
        any = any || c.checks[i];
    }

    if (c.checks[qcbLatLon]) {
        const float top = box_value(c.box[0]);
        const float bottom = box_value(c.box[1]);
        const float left = box_value(c.box[2]);
        float right = box_value(c.box[3]);
        if (top < -90.0f || top > 90.0f || bottom < -90.0f || bottom > 90.0f)
            throw QcBoxError("Latitudes must be between -90.0 and +90.0!");
        // Equal latitudes are refused here too, since a box needs some height.
        if (!(bottom < top)) throw QcBoxError("Top latitude must be greater than Bottom latitude!");
        if (left < -180.0f || left > 180.0f || right < -180.0f || right > 180.0f)
            throw QcBoxError("Longitudes must be between -180.0 and +180.0!");
        // Must come before the crossing test, which would take equal longitudes for a crossing and
        // make a box 360 degrees wide.
        if (left == right) throw QcBoxError("Left and Right Longitudes are the same!");
        // A box across the 180th meridian runs on past 180 degrees.
        const bool zero360 = !(right > left);
        // Left 170 and right -170 become 170 to 190, so left stays below right in the stored box.
        if (zero360) right += 360.0f;
        s.qcLimits = {lsNONE, micro_degrees(top), micro_degrees(bottom), micro_degrees(left), micro_degrees(right),
                      zero360};
        s.qcLatLon = true;
        any = true;
    } else {
        s.qcLatLon = false;
    }
    if (!any) throw MyException("Quality Control Enabled, but no parameters checked on!");
}

}  // namespace marvik
