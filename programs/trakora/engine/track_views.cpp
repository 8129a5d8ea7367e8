/*
 * Turns the plotter's state into ready data for its viewing tools: profile points, histogram
 * classes, a legend width and short texts. The functions only read the state they are given and do
 * not call one another. Values leave here in the parameter's own unit, converted from the
 * hundredths held in records or the tenths used for class limits.
 */
#include "programs/trakora/engine/track_views.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "programs/trakora/engine/track_values.h"

#include <algorithm>

namespace marvik::trakora {

ProfileData track_profile(const TrakoraState& st, bool reference, TdataType param, std::int32_t s, std::int32_t e,
                          bool zero360, std::vector<std::int32_t>* path)
{
    const TrackRecords& recs = st.file(reference).recs;
    const TplotValues7788& start = recs[static_cast<std::size_t>(s)];
    ProfileData p;
    p.profileX.push_back(0.0f);
    p.profileY.push_back(static_cast<float>(record_value(start, param) / 100.0));
    // The path stays parallel to the profile points, so path[k] is the record behind point k;
    // earlier contents of the caller's vector are dropped.
    if (path) path->assign(1, s);
    const int step = e < s ? -1 : 1;
    const TplotValues7788* prev = &start;
    // The end record is included in either direction: from 5 to 3 the loop visits 4 and then 3,
    // and equal ends leave the start as the single point.
    for (std::int32_t i = s + step; e < s ? i >= e : i <= e; i += step) {
        const TplotValues7788& r = recs[static_cast<std::size_t>(i)];
        const std::int32_t v = record_value(r, param);
        if (v == noDataInteger) continue;
        // Distance is measured from the last record drawn, not the last one visited, so a stretch
        // without values is crossed in a straight line.
        const double d = flat_distance_nm(zero360, prev->lat / 1e6, prev->lon / 1e6, r.lat / 1e6, r.lon / 1e6);
        p.profileX.push_back(static_cast<float>(p.profileX.back() + d));
        p.profileY.push_back(static_cast<float>(v / 100.0));
        if (path) path->push_back(i);
        prev = &r;
    }
    p.profilePointCount = static_cast<int>(p.profileX.size());
    p.profileName = (reference ? "Ref:" : "") + std::string(recs.survid(static_cast<std::size_t>(s))) + " " +
                    std::to_string(start.numread) + "-" + std::to_string(recs[static_cast<std::size_t>(e)].numread);
    p.profileStartRec = s + 1;
    p.profileEndRec = e + 1;
    return p;
}

HistogramData track_histogram(const TrakoraState& st)
{
    HistogramData h;
    const int n = st.plot.colorCount;
    for (int i = 0; i < n; ++i) {
        // Class limits are in tenths: with a start of 200 and an interval of 50, the first centre
        // is (0 + 200 + 25) / 10 = 22.5 and the next 27.5.
        h.histoCenters.push_back(static_cast<float>(
            (i * st.plot.colorInterval + st.plot.startContour + st.plot.colorInterval / 2.0) / 10.0));
        // Zeros stand in for missing counts or colours, so the three lists keep equal length.
        h.histoCounts.push_back(
            i < static_cast<int>(st.classCounts.size()) ? st.classCounts[static_cast<std::size_t>(i)] : 0);
        h.histoColors.push_back(
            i < static_cast<int>(st.plot.colorTable.size()) ? st.plot.colorTable[static_cast<std::size_t>(i)] : 0);
    }
    h.histoClassCount = n;
    h.histoDataFormat = st.primary.format;
    h.histoParamName = st.plotParamLabel;
    h.histoUnits = st.primary.paramUnits;
    h.histoUnitsText = unit_word(st.primary.paramUnits);
    return h;
}

std::string plotted_data_info(const TrakoraState& st, const Tlimits& view)
{
    const std::string br = CRLF;
    const std::string unit = unit_word(st.primary.paramUnits);
    // A right edge in 0..360 numbering is shown as a signed longitude: 190000000 is printed as
    // -170 degrees.
    const std::int32_t right = view.zero360 ? view.right - 360000000 : view.right;
    return "Plotted Data Info:" + br + "Maximum Value: " + hundredths_text(st.plotRangeMax) + " " + unit + br +
           "Minimum Value: " + hundredths_text(st.plotRangeMin) + " " + unit + br + br +
           "Top Latitude: " + format_fixed_sig(view.top / 1e6, 8, 6) + br +
           "Bottom Latitude: " + format_fixed_sig(view.bottom / 1e6, 8, 6) + br +
           "Left Longitude: " + format_fixed_sig(view.left / 1e6, 9, 6) + br +
           "Right Longitude: " + format_fixed_sig(right / 1e6, 9, 6);
}

std::string plotted_status(const TrakoraState& st)
{
    return std::to_string(st.primary.pointsPlotted) + " pts. plotted.  Click Mouse on Data Point to display value!";
}

int id_legend_width(const std::vector<std::string>& labels, const std::function<int(const std::string&)>& textWidth)
{
    int widest = 0;
    for (const std::string& id : labels) widest = std::max(widest, textWidth(id));
    return widest + 72;
}

}  // namespace marvik::trakora
