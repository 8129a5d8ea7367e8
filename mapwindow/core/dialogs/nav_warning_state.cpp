/*
 * Supplies the text, buttons and help settings of one of two warnings and records whether the user
 * wants to see it again. Showing clears the kind's switch-off flag and accepting may set it, so
 * accept has to follow show with warningKind unchanged; otherwise the other kind's flag would be
 * set.
 */
#include "mapwindow/core/dialogs/nav_warning_state.h"

#include "foundation/records.h"

#include <iterator>

namespace marvik {

WarningShow warning_show(WarningState& s)
{
    if (s.warningKind == 1) {
        s.datumWarningOff = false;
        return {"Note: The NOS Survey data on the CD are based on various specific Horizontal Datums. Converting your "
                "surveys to a common Horizontal Datum can resolve positional descrepencies. But be aware that there "
                "are limitations in Horizontal Daum Transformations. Press Help for specific Information about "
                "MARVIK Datum Transformation.",
                "OK", true, "h_dlhdtm"};
    }
    s.navigationWarningOff = false;
    const char* const lines[] = {"THIS DATA IS NOT TO BE USED FOR NAVIGATION",
                                 "",
                                 "Although NOS data are of high quality and useful for planning",
                                 "and modeling purposes, as an historical data set these data do",
                                 "not necessarily reflect current conditions, nor do they depict",
                                 "data which is on a nautical chart.",
                                 "",
                                 "For navigation please refer to the NOS nautical chart series."};
    std::string text = lines[0];
    // Starts at the second line so that CR LF stands only between lines; the empty strings become
    // blank lines.
    for (std::size_t i = 1; i < std::size(lines); ++i) text += std::string(CRLF) + lines[i];
    return {text, "Accept", false, ""};
}

void warning_accept(WarningState& s, bool continueTicked)
{
    // Still ticked needs no write, since showing has already cleared the flag.
    if (continueTicked) return;
    if (s.warningKind == 1) s.datumWarningOff = true;
    else
        s.navigationWarningOff = true;
}

}  // namespace marvik
