// What the map program hands to the histogram and profile windows. Plain
// data: the windows draw it, the program fills it. Any number of classes and
// profile points is held; the plot options make at most 256 classes.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/tools/plot_colours.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace marvik {

struct HistogramData {
    std::vector<float> histoCenters;        // class centres, data units
    std::vector<std::int32_t> histoCounts;  // plotted values per class
    std::vector<TColor> histoColors;        // each class's colour
    int histoClassCount = 0;
    std::string histoParamName;
    std::string histoUnitsText;
    TdataFormat histoDataFormat = dfNONE;
    TdataUnits histoUnits = duNONE;

    // Classes that can be drawn: the count, limited to what the arrays hold.
    int usable_classes() const
    {
        std::size_t n = static_cast<std::size_t>(histoClassCount < 0 ? 0 : histoClassCount);
        n = std::min({n, histoCenters.size(), histoCounts.size(), histoColors.size()});
        return static_cast<int>(n);
    }
    // A legend of more than 18 classes would hide the chart.
    static bool legend_shown(int classCount) { return classCount <= 18; }
};

inline constexpr int maxProfileSeries = 9;

struct ProfileData {
    std::vector<float> profileX;  // distance, nautical miles
    std::vector<float> profileY;  // value
    int profilePointCount = 0;
    std::string profileName;
    int profileSeriesIndex = -1;  // last series added; -1 none shown
    int profileStartRec = 0;
    int profileEndRec = 0;

    int usable_points() const
    {
        std::size_t n = static_cast<std::size_t>(profilePointCount < 0 ? 0 : profilePointCount);
        return static_cast<int>(std::min({n, profileX.size(), profileY.size()}));
    }
};

// Colour of profile series k (0-based): the table's entry k + 1.
inline TColor profile_series_color(int k)
{
    static const TColor table[10] = {rgb_color(0, 0, 0),       rgb_color(255, 0, 0),   rgb_color(0, 128, 0),
                                     rgb_color(128, 128, 128), rgb_color(128, 0, 0),   rgb_color(0, 255, 0),
                                     rgb_color(128, 128, 0),   rgb_color(128, 0, 128), rgb_color(0, 0, 128),
                                     rgb_color(0, 0, 255)};
    return k >= 0 && k < maxProfileSeries ? table[k + 1] : table[0];
}

}  // namespace marvik
