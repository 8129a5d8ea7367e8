// How the plotter tells the main data's values: the units they are shown in
// (Options > Specify Units, the plot options, a grid's own units) and the
// value a plotted record carries where its file has none. The reads set the
// no-value, the plot, identify, edit and save commands compare with it.
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <string>

namespace marvik::bathyra {

struct DataUnits {
    // A plotted record's value where the file has none; the read of each
    // format sets its own.
    std::int32_t noValue = -99999900;
    // A shapefile value at or below this counts as none.
    std::int32_t shpNoValue = -999999;
    // The units the user chose (Specify Units or the plot options), and the
    // word labels, legends and the histogram show for them.
    TdataUnits specified = duMETERS;
    std::string text;

    // The user chose `units`, shown as `word`.
    void specify(TdataUnits units, const std::string& word)
    {
        specified = units;
        text = word;
    }
};

}  // namespace marvik::bathyra
