// The lat/lon box: the variables the caller presets and reads back, and the
// show, Default, edit-exit and OK steps as plain functions over them and the
// four edit texts. The dialog (latlon_box_dialog.h) owns one LatLonBoxState.
//
// How a caller uses it (the View menu's lat/lon entry, for instance):
//     auto& s = dialog.state();
//     s.latLonBoxMode = 2;
//     s.latLonBoxLimits = mapLimits;
//     if (dialog.exec() == QDialog::Accepted) use(s.latLonBoxLimits);
// A box across the 180th meridian comes back with zero360 set and the right
// longitude beyond 180 degrees (170 .. -170 gives 170,000,000 .. 190,000,000).
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <string>

namespace marvik {

// A box in degrees.
struct LatLonDD {
    double top = 0.0;
    double bottom = 0.0;
    double left = 0.0;
    double right = 0.0;
    bool zero360 = false;
    bool operator==(const LatLonDD&) const = default;
};

inline constexpr LatLonDD worldBoxDD{90.0, -90.0, -180.0, 180.0, false};
inline constexpr Tlimits worldBoxLimits{lsWORLD180180, 90000000, -90000000, -180000000, 180000000, false};

struct LatLonBoxState {
    // 1: whole degrees from latLonBoxDD; 2: decimal degrees from
    // latLonBoxLimits; 3: as 2, the Default buttons from the micro-degree boxes.
    std::uint8_t latLonBoxMode = 2;
    LatLonDD latLonBoxDD;     // preset in mode 1, result of OK in all modes
    Tlimits latLonBoxLimits;  // preset in modes 2 and 3, result of OK in all modes
    LatLonDD latLonBoxDefaultDD = worldBoxDD;
    LatLonDD latLonBoxDefault2DD = worldBoxDD;
    Tlimits latLonBoxDefaultLimits = worldBoxLimits;
    Tlimits latLonBoxDefault2Limits = worldBoxLimits;
};

// The texts of the four edits.
struct LatLonTexts {
    std::string top, bottom, left, right;
    bool operator==(const LatLonTexts&) const = default;
};

// Show: brings the degree boxes up to date from the micro-degree boxes (modes
// 2 and 3), folds right longitudes above 180 back by 360, and gives the texts.
LatLonTexts latlon_box_show(LatLonBoxState& s);

// The texts the Default button (which 1) or the second Default button
// (which 2) writes; no variable changes.
LatLonTexts latlon_box_default_texts(const LatLonBoxState& s, int which);

// The check made when the user leaves an edit: raises MyException with
// "Latitude out of range", "Longitude out of range" or the conversion's message.
double latlon_check_entry(const std::string& text, bool latitude);

// OK: reads the four texts into latLonBoxDD and latLonBoxLimits. Each edit is
// checked as on leaving it before anything else, so a box OK'd straight after
// a refused exit can never hold 95 degrees of latitude. A failure raises
// MyException with the message for "lat-lon entry "; what was stored before
// it stays stored.
void latlon_box_ok(LatLonBoxState& s, const LatLonTexts& texts);

}  // namespace marvik
