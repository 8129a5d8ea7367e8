// The program's side of the chart windows' module (chart_windows.h): opened
// on the first call, with the program's help pages handed to it.
#pragma once

#include "mapwindow/tools/chart_windows.h"

namespace marvik {

// The makers of the histogram and profile windows. Throws MyException when
// the module cannot be opened; the next call tries again.
const ChartWindowMaker& chart_windows();

}  // namespace marvik
