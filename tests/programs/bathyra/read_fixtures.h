// Shared pieces of the reading tests: choosers that answer as told, and
// records of each format built field by field.
#pragma once

#include "formats/mgd77t/m77t_records.h"
#include "foundation/numtext.h"
#include "formats/hyd93/hyd93.h"
#include "programs/bathyra/engine/read/data_read.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace marvik::bathyra {

// Stands in for the user and the input files in tests of reading. The chooser hands back answers
// from fields a test sets beforehand and keeps the parameter requests it was given, while the
// builders return single CR LF ended lines that a test can join into a file. A state made for that
// file's path and format then goes to the reader.
class FakeDialogs : public ReadDialogs {
public:
    bool choose_parameter(const ParameterRequest& r, ParameterAnswer& a) override
    {
        requests.push_back(r);
        // The request is already stored by now, so a refused choice can still be inspected; the
        // answer stays untouched.
        if (!answerParameter) return false;
        a.dataType = type;
        a.name = name;
        a.units = duGAMMAS;
        return true;
    }
    bool choose_units(const UnitsRequest&, UnitsAnswer& a) override
    {
        a.units = duMETERS;
        a.depthSign = depthSign;
        return true;
    }
    bool answerParameter = true;
    TdataType type = dtTOPO;
    std::string name = "Depth";
    std::uint8_t depthSign = 2;
    std::vector<ParameterRequest> requests;
};

inline std::string a93(const char* id, int lat, int lon, int depth, int tc)
{
    hyd93::Record r{id, lat, lon, depth, tc};
    std::string line, err;
    // A failed encoding marks the test as failed but does not stop it, so a line is still
    // returned.
    EXPECT_TRUE(hyd93::encode_ascii(r, line, err)) << err;
    return line + "\r\n";
}

// An MGD77 record with a date, time and position; other fields no value.
inline std::string a77(int day, int hour, int mthousandths, int lat1e5, int lon1e5, const char* depth = "999999")
{
    // Fixed columns: latitude 40.5 goes in as 4050000 and becomes "+4050000", longitude -69.5 as
    // -6950000 and becomes "-06950000". Minutes are in thousandths, so 30500 is 30.5.
    std::string line = "5TEST0001+00"
                       "1999"
                       "01" +
                       format_int(day, 2, 2) + format_int(hour, 2, 2) + format_int(mthousandths, 5, 5) +
                       fmtv("%+08d", lat1e5) + fmtv("%+09d", lon1e5) + "1" + "999999" + depth + "999" +
                       "999999"
                       "999999"
                       "+99999"
                       "9"
                       "+9999"
                       "+99999"
                       "9999999"
                       "+99999"
                       "+9999" +
                       "99999"
                       "999999"
                       "1";
    // Catches an argument of the wrong width, such as a depth that is not six characters, which
    // would shift the later fields.
    EXPECT_EQ(line.size(), 120u);
    return line + "\r\n";
}

inline BathyraState state_for(const std::string& path, TdataFormat f)
{
    BathyraState s;
    s.inputFileName = path;
    s.data.format = f;
    s.size_arrays();
    return s;
}

// An MGD77T line (CR LF ended) from (column, text) pairs; other columns empty.
inline std::string m77t(std::initializer_list<std::pair<Mgd77tColumn, std::string>> parts)
{
    Tm77tRay r;
    // A column given twice keeps its last text.
    for (const auto& [c, t] : parts) r[c] = t;
    return join_m77t_line(r) + "\r\n";
}
// The same for a MAG88T line.
inline std::string m88t(std::initializer_list<std::pair<Mag88tColumn, std::string>> parts)
{
    Tm88tRay r;
    for (const auto& [c, t] : parts) r[c] = t;
    return join_m88t_line(r) + "\r\n";
}

}  // namespace marvik::bathyra
