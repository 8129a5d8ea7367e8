// A layout, ids and hooks for driving one record engine of the column
// converters in a test, and a collector of what the engine reports.
#pragma once

#include "programs/columntools/engine/record_engine.h"

#include <string>
#include <vector>

namespace marvik::columntools::test {

class CollectHooks : public RunHooks {
public:
    void message(const std::string& line) override { messages.push_back(line); }
    void log(const std::string& line) override { logLines.push_back(line); }
    std::vector<std::string> messages, logLines;
};

// A delimited layout of the given kinds (catalogue indexes) with labels from
// `catalogue`, settled for the given date kinds.
inline ConverterLayout layout_of(std::vector<int> kinds, layout::FieldCatalogue catalogue, int firstDate, int lastDate,
                                 const std::string& noValue = "")
{
    ConverterLayout l;
    l.options.inputFormat = layout::delimitedInput;
    l.options.survidFieldType = idFileName;
    l.options.lineidFieldType = idFileName;
    l.options.noValue = noValue;
    for (int k : kinds) {
        l.options.fieldKinds.push_back(k);
        l.options.fieldNames.emplace_back(catalogue[static_cast<std::size_t>(k)].label);
        l.options.columns.emplace_back();
    }
    l.settle(firstDate, lastDate);
    return l;
}

}  // namespace marvik::columntools::test
