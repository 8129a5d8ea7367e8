/*
 * Opens the chart module on first use, gives it the help callbacks and keeps its window makers.
 */
#include "mapwindow/tools/chart_loader.h"

#include "foundation/gui/dialog_kit.h"
#include "foundation/program_module.h"

namespace marvik {

const ChartWindowMaker& chart_windows()
{
    // A throw leaves the static unset, hence the retry.
    static const ChartWindowMaker* maker = [] {
        using Entry = const ChartWindowMaker* (*)(const ChartHelp*);
        auto entry = reinterpret_cast<Entry>(program_module_entry(MARVIK_CHART_MODULE, MARVIK_CHART_WINDOWS_ENTRY));
        // A local is enough: marvik_chart_windows copies it.
        const ChartHelp help{[](const std::string& keyword) { dialog_show_help(keyword); },
                             [] { dialog_close_help(); }};
        return entry(&help);
    }();
    return *maker;
}

}  // namespace marvik
