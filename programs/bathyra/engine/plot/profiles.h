// Profiles and the histogram of the sounding plotter. A profile shows the
// plotted values along one survey's track, or along one row or column of a
// grid, against the distance travelled: the user picks the start and the end
// record through the point label, the checks below accept or refuse each
// pick, and the points between them go to the profile window while their
// path is drawn on the map. The histogram gives the profile window's
// neighbour the counts of the last plot's colour classes. Widget-free: the
// window shows the status texts and windows that come back.
#pragma once

#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/tools/plot_windows_data.h"
#include "programs/bathyra/engine/bathyra_state.h"

#include <string>
#include <vector>

namespace marvik::bathyra {

// The farthest apart (in the plotted array) the two ends may be: a profile
// holds at most this many points plus one.
inline constexpr std::int32_t maxProfileSpan = 19999;

// "Profile(s) of Track/Grid Data": with nine profiles shown, refused with
// "Sorry, Only 9 Track Profiles allowed. ..." (false). Otherwise polygon
// mode ends, picking of the start begins and `status` is the prompt for it.
bool profile_start(BathyraState& state, const ProfileData& profiles, std::string& status);

enum class ProfilePick { NotPicking, Refused, StartTaken, Made };
struct ProfilePickResult {
    ProfilePick pick = ProfilePick::NotPicking;
    std::string status;              // the status line's next text
    std::vector<std::int32_t> path;  // Made: plotted indexes from start to end
};

// The Ctrl-click on the label: the record at `identIndex` of the plotted
// array offered as the start or the end. A refusal shows its message and
// keeps the picking step, so the user can pick again. An end that passes
// every check makes the profile (the profile picking made) and answers its path.
ProfilePickResult profile_accept(BathyraState& state, std::int32_t identIndex);

// Fills the profile window's next series from the path: distance in nautical
// miles from the start along every record of the path (flat earth,
// `zero360` the view's date-line mode) and value per point, the name and the
// two record numbers. Records and grid cells without a value make no point;
// the distance still runs through them. Answers the plotted index of each
// point.
std::vector<std::int32_t> profile_points(const BathyraState& state, const std::vector<std::int32_t>& path, bool zero360,
                                         ProfileData& data);

// Draws the path over the map in the colour of the series about to be made
// (series `profiles.profileSeriesIndex` + 1).
void draw_profile_path(const BathyraState& state, const std::vector<std::int32_t>& path, const ProfileData& profiles,
                       Canvas& canvas);

// The histogram window's data from the last plot: class centres in data
// units, counts and colours of every class, parameter name and unit word.
void fill_histogram(const BathyraState& state, HistogramData& data);

}  // namespace marvik::bathyra
