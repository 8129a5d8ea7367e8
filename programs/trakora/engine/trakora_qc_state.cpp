/*
 * Holds the logic of the quality-control dialog as functions over one QcDialogState. Defaults for
 * the format and parameter go into the text fields, the area choice fills the four box edges, and
 * OK parses the texts back into scaled integers for the run. The format, parameter and the data
 * and view boxes must be set before the defaults are filled, because both the limits and the edges
 * are taken from them. The stored results change only when an OK passes all its checks.
 */
#include "programs/trakora/engine/trakora_qc_state.h"

#include "formats/mgd77t/m77t_records.h"
#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "programs/trakora/engine/track_read.h"
#include "foundation/strings.h"

namespace marvik::trakora {

// The order carries meaning: code_of turns position 0..5 into code 1..6, and the blank entry at
// position 6 into no code.
const std::array<const char*, 7> qcCodeItems{"1 - good",
                                             "2 - fair",
                                             "3 - poor",
                                             "4 - bad",
                                             "5 - Suspected by Contributor",
                                             "6 - Suspected by ZELK",
                                             "blank - Unspecified "};
// The positions are the values of the area field: 0 takes the data box, 1 the view box and 2 the
// user's own edges.
const std::array<const char*, 3> qcAreaItems{"Apply QC to Entire Survey(s) File", "Apply QC to current Map Area",
                                             "Apply QC to User Defined Area"};

namespace {

struct ParamDefaults {
    const Limits* limits;
    const char* caption;
    const char* units;
    const char* label;
    std::array<const char*, 4> actions;
};

// Limits are written in whole units; qc_ok multiplies the text by 100 when it reads them back.
void set_limits(QcDialogFields& f, const Limits& l)
{
    f.valueMin = std::to_string(l.min);
    f.valueMax = std::to_string(l.max);
}

// Position 0 gives code 1 and position 5 gives code 6; the blank entry and -1 for no selection
// both give noDataShortInt.
std::int8_t code_of(int index)
{
    return index >= 0 && index < 6 ? static_cast<std::int8_t>(index + 1) : noDataShortInt;
}

}  // namespace

void qc_set_defaults(QcDialogState& s)
{
    // The flag stays up while fields are being filled, so that qc_box_ticked ignores calls made
    // meanwhile and does not switch quality control on by itself.
    s.settingDefaults = true;
    QcDialogFields& f = s.fields;
    const QcDefaults& d = s.defaults;
    if (s.trkQcFormat == dfNONE) {
        f.speedMin.clear();
        f.speedMax.clear();
    } else if (s.trkQcFormat == dfM77T) {
        f.speedMin = std::to_string(d.speed77.min);
        f.speedMax = std::to_string(d.speed77.max);
    } else if (s.trkQcFormat == dfM88T) {
        f.speedMin = std::to_string(d.speed88.min);
        f.speedMax = std::to_string(d.speed88.max);
    }
    f.valueFieldsEnabled = true;
    const std::array<const char*, 4> depthActions{"Delete Unc Depths from Recs", "Delete All Depth/Topo Values",
                                                  "Delete Complete Record", "Set Depth/Topo Quality Code"};
    // A null argument leaves the field as it stands, so a parameter that passes null for a
    // caption, label or actions keeps the text set before it.
    auto take = [&](const Limits* limits, const char* caption, const char* units, const char* label,
                    const std::array<const char*, 4>* actions) {
        if (limits) set_limits(f, *limits);
        if (caption) f.valueCaption = caption;
        if (units) f.unitsLabel = units;
        if (label) f.valueLabel = label;
        if (actions)
            for (std::size_t i = 0; i < 4; ++i) f.actions[i] = (*actions)[i];
    };
    switch (s.trkQcParam) {
    case dtNONE:
        f.valueMin.clear();
        f.valueMax.clear();
        break;
    // Ids have no numeric range, so the minimum and maximum fields are disabled and their text is
    // left alone.
    case dtSURVID:
    case dtLINEID_PTID: f.valueFieldsEnabled = false; break;
    case dtTTIME: take(&d.depth, "Un-Corrected Depth", "meters", "For Unc Depth Outside Min/Max", &depthActions); break;
    case dtTOPO: {
        const std::array<const char*, 4> a{"Delete Corr Depths from Recs", "Delete All Depth/Topo Values",
                                           "Delete Complete Record", "Set Depth/Topo Quality Code"};
        take(&d.depth, "Corrected Depth/Topo", "meters", "For Corr Depth/Topo Outside Min/Max", &a);
        break;
    }
    case dtTOTMAG:
    case dtTOTMAGOBS: {
        const std::array<const char*, 4> a{"Delete Tot Field 1 from Recs", "Delete All Magnetics Values",
                                           "Delete Complete Record", "Set Magnetics Quality Code"};
        take(&d.field, "Mag Total Field 1", "nanoteslas", "For Tot Mag 1 Outside Min/Max", &a);
        break;
    }
    case dtTOTMAG2:
    case dtTOTMAGCOR: {
        const std::array<const char*, 4> a{"Delete Tot Field 2 from Recs", "Delete All Magnetics Values",
                                           "Delete Complete Record", "Set Magnetics Quality Code"};
        take(&d.field, "Mag Total Field 2", "nanoteslas", "For Tot Mag 2 Outside Min/Max", &a);
        break;
    }
    case dtRESMAG: take(&d.residual, "Mag Residual Field", "nanoteslas", nullptr, nullptr); break;
    case dtMAGDECLIN: {
        const std::array<const char*, 4> a{"Delete Declin from Recs", "Delete all Mag Values", "Delete Complete Record",
                                           "Set Mag Quality Code"};
        take(&d.declination, "Declination", "degrees", "For Declinations Outside Min/Max", &a);
        break;
    }
    case dtMAGHORIZ:
    case dtMAGXNRTH:
    case dtMAGYEAST:
    case dtMAGZVERT: take(&d.field, nullptr, "nanoteslas", nullptr, nullptr); break;
    case dtMAGINCLIN: take(&d.inclination, "Inclination", "degrees", nullptr, nullptr); break;
    case dtMAGDICORR: {
        const std::array<const char*, 4> a{"Delete Res Field 1 from Recs", "Delete All Magnetics Values",
                                           "Delete Complete Record", "Set Magnetics Quality Code"};
        take(&d.diurnal, "Dirunal Correction", "nanoteslas", nullptr, &a);
        break;
    }
    case dtOBSGRAV: {
        const std::array<const char*, 4> a{"Delete Obs Grav from Recs", "Delete All Gravity Values",
                                           "Delete Complete Record", "Set Gravity Quality Code"};
        take(&d.gravObs, "Gravity Observed", "milligals", "For Obs Grav Outside Min/Max", &a);
        break;
    }
    case dtFREEAIR: {
        const std::array<const char*, 4> a{"Delete Freeair from Recs", "Delete All Gravity Values",
                                           "Delete Complete Record", "Set Gravity Quality Code"};
        take(&d.freeAir, "Gravity Freeair", "milligals", "For Grav Freeair Outside Min/Max", &a);
        break;
    }
    default: break;
    }
    // Position 5 in the code lists stands for quality code 6.
    f.speedCode = f.valueCode = 5;
    // Only a missing choice is replaced, so an area picked earlier survives a new call; its edges
    // are then refreshed for the file's or the view's box.
    if (f.area < 0) f.area = 0;
    qc_area_choice(s);
    f.apply = false;
    s.settingDefaults = false;
}

void qc_area_choice(QcDialogState& s)
{
    QcDialogFields& f = s.fields;
    // The edges already in the fields are kept, giving the user a box to start editing from.
    if (f.area == 2) {
        f.areaPanelEnabled = true;
        return;
    }
    if (f.area != 0 && f.area != 1) return;
    // The fields take latitudes within the poles and longitudes within
    // -180..180: a view beyond them, or one round the globe (in either
    // numbering), gives the part of the globe it shows.
    Tlimits b = f.area == 0 ? s.trkQcDataBox : s.trkQcViewBox;
    // The width is measured before keep_on_the_globe gets to adjust the box, since a view round
    // the globe might no longer show its full width afterwards. The 64-bit subtraction cannot
    // overflow for far-apart edges.
    const bool wholeWorld = static_cast<std::int64_t>(b.right) - b.left >= deg360;
    keep_on_the_globe(b);
    std::int64_t left = b.left, right = b.right;
    if (wholeWorld) {
        left = -deg180;
        right = deg180;
    } else if (b.zero360) {
        // A box from 170 to 190 becomes 170 to -170, and one from 200 to 220 becomes -160 to -140.
        // In the first case right ends up below left, which qc_ok reads as a box across the 180
        // meridian.
        right -= deg360;
        // A box wholly east of 180 in 0..360 numbering: both edges west.
        if (left > deg180) left -= deg360;
    }
    f.top = format_fixed(b.top / 1e6, 10, 6);
    f.bottom = format_fixed(b.bottom / 1e6, 10, 6);
    f.left = format_fixed(static_cast<double>(left) / 1e6, 11, 6);
    f.right = format_fixed(static_cast<double>(right) / 1e6, 11, 6);
    f.areaPanelEnabled = false;
}

// Works in one direction only: a ticked check switches the main box on, but unticking the checks
// never switches it off.
void qc_box_ticked(QcDialogState& s)
{
    if (s.settingDefaults) return;
    if (s.fields.speed || s.fields.value || s.fields.latLon) s.fields.enabled = true;
}

bool qc_ok(QcDialogState& s, std::string& message)
{
    const QcDialogFields& f = s.fields;
    // All changes go into a copy, so a refused OK leaves the former results whole. Starting from
    // those results also keeps the limits and codes of checks that are not ticked now.
    QcRunSettings r = s.results;
    try {
        if (f.enabled) {
            r.enabled = true;
            // Speeds are kept in tenths and values in hundredths, so a speed of 20 becomes 200 and
            // a depth of 8900 becomes 890000.
            auto scaled = [](const std::string& text, double factor) {
                return round_to_int32(number_of(trim(text)) * factor);
            };
            if (f.speed) {
                r.speedMin = scaled(f.speedMin, 10.0);
                r.speedMax = scaled(f.speedMax, 10.0);
            }
            if (f.value) {
                r.valueMin = scaled(f.valueMin, 100.0);
                r.valueMax = scaled(f.valueMax, 100.0);
            }
            // The four edges are read whenever quality control is on, whichever area is chosen, so
            // an unreadable edge refuses OK even for the entire survey.
            float top = 0, bottom = 0, left = 0, right = 0;
            auto single = [](const std::string& text, float& out) {
                if (!parse_float(trim(text), out)) throw not_a_number(trim(text));
            };
            single(f.top, top);
            single(f.bottom, bottom);
            single(f.left, left);
            single(f.right, right);
            std::string area;
            // The tests run in order and the first failure gives the message. Equal longitudes
            // must be refused here, because the step below would otherwise turn them into a box of
            // 360 degrees.
            if (top < -90 || top > 90 || bottom < -90 || bottom > 90)
                area = "Latitudes must be between -90.0 and +90.0!";
            else if (bottom >= top)
                area = "Top latitude must be greater than Bottom latitude!";
            else if (left < -180 || left > 180 || right < -180 || right > 180)
                area = "Longitudes must be between -180.0 and +180.0!";
            else if (left == right)
                area = "Left and Right Longitudes are the same!";
            if (!area.empty()) {
                message = "Latitude Longitude Limits Error!" + std::string(CRLF) + area;
                return false;
            }
            r.area = Tlimits{};
            r.area.zero360 = false;
            double rightDeg = right;
            // A right edge west of the left one means the box crosses 180. Left 170 and right -170
            // are stored as 170000000 and 190000000 with zero360 set, so right stays the larger
            // number.
            if (right <= left) {
                rightDeg += 360.0;
                r.area.zero360 = true;
            }
            r.area.top = round_to_int32(static_cast<double>(top) * 1e6);
            r.area.bottom = round_to_int32(static_cast<double>(bottom) * 1e6);
            r.area.left = round_to_int32(static_cast<double>(left) * 1e6);
            r.area.right = round_to_int32(rightDeg * 1e6);
        } else {
            r.enabled = false;
        }
        r.speed = f.speed;
        if (f.speed) r.speedCode = code_of(f.speedCode);
        r.value = f.value;
        if (f.value) {
            if (f.action < 0) {
                message = "Please choose an action for Value Min/Max!";
                return false;
            }
            // The positions 0..3 become QcAction values 1..4, so the enumeration and the order of
            // the action texts must agree.
            r.action = static_cast<QcAction>(f.action + 1);
            r.valueCode = code_of(f.valueCode);
        }
        r.latLon = f.latLon;
        // Without the apply choice the run is stored as marking only.
        r.markOnly = !f.apply;
        if (f.area < 0) {
            message = "Please Choose Apply-to Area!";
            return false;
        }
        r.applyArea = f.area;
        if (r.enabled && !f.speed && !f.value && !f.latLon) {
            message = "Quality Control Checked, but no parameters checked on!";
            return false;
        }
        // With quality control off the three checks are cleared, so the results never hold an
        // active check beside a disabled run.
        if (!r.enabled) r.speed = r.value = r.latLon = false;
    } catch (const std::exception& e) {
        // Unreadable numbers raise exceptions in the parsing above; they become a message here,
        // and the dialog can stay open with the entries untouched.
        message = "ERROR!" + std::string(CRLF) + message_of(e);
        return false;
    }
    // This is the only place the results are replaced, after the last check has passed.
    s.results = r;
    return true;
}

}  // namespace marvik::trakora
