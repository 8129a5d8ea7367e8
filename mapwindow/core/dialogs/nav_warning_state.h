// The not-for-navigation notice and the horizontal-datum note: which one to
// show and whether the user has switched either off for the rest of the run.
// The dialog (nav_warning_dialog.h) owns one WarningState. A caller tests the
// kind's switch-off flag, sets warningKind (and may untick "Continue to
// Receive this Warning"), shows the dialog and goes on only on OK.
#pragma once

#include <cstdint>
#include <string>

namespace marvik {

struct WarningState {
    std::uint8_t warningKind = 0;  // 0 the navigation warning, 1 the datum note
    bool navigationWarningOff = false;
    bool datumWarningOff = false;
};

// What the dialog shows for the kind.
struct WarningShow {
    std::string text;  // lines joined by CR LF
    std::string acceptCaption;
    bool helpShown = false;
    std::string helpKeyword;  // empty: F1 does nothing
};

// Show: the kind's text and buttons; showing a kind switches it on again, so
// only an Accept with the box unticked switches it off. Any kind but 1 is
// the navigation warning.
WarningShow warning_show(WarningState& s);
// Accept: with "Continue to Receive this Warning" unticked the current kind
// is switched off.
void warning_accept(WarningState& s, bool continueTicked);

}  // namespace marvik
