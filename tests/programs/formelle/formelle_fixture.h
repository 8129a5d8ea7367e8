// Formelle's test bench: a data folder in a temporary root, writers of small
// input files in every format, a run driven by a script of dialog answers
// and readers that take the written shapefiles and tables back through
// shapelib.
#pragma once

#include "foundation/records.h"
#include "programs/formelle/engine/formelle_run.h"
#include "programs/formelle/engine/scripted_ui.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::formelle::test {

// One MGD77T data line; empty text for absent values.
std::string m77t_line(const std::string& id, double lat, double lon, const std::string& depth = "",
                      const std::string& freeAir = "", const std::string& lineId = "", const std::string& ttime = "");
// One MAG88T data line with a total field and a line id.
std::string m88t_line(const std::string& id, double lat, double lon, const std::string& totObs,
                      const std::string& lineId = "");
// One HYD93 ASCII record: position in micro-degrees, depth in tenths of a
// metre, type and carto code.
std::string a93_line(const std::string& id, int lat, int lon, int depth, const std::string& typeCode);
// One 120-character MGD77 record: position in 1/100,000 degree; the travel
// time and depth columns as text of six characters.
std::string a77_line(const std::string& id, int lat, int lon, const std::string& ttime, const std::string& depth);
// Records joined with CR LF.
std::string lines(const std::vector<std::string>& records);

// A table read back.
struct Table {
    std::vector<std::string> names;
    std::vector<char> types;  // 'C' text, 'N' number
    std::vector<int> widths, decimals;
    std::vector<std::vector<std::string>> rows;  // values as text, trimmed
    int column(const std::string& name) const;
    std::string at(int row, const std::string& name) const;
};
Table read_table(const std::string& dbfPath);

// The shapes of a shapefile read back.
struct Shapes {
    int type = -1;
    std::vector<std::vector<double>> x, y, z;
};
Shapes read_shapes(const std::string& shpPath);

class FormelleTest : public ::testing::Test {
protected:
    FormelleTest();
    std::string data(const std::string& name) const;
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string out(const std::string& name) const;
    // Opens the files and runs with the script; the output folder is `out/`.
    RunResult run(const std::vector<std::string>& files, const UiScript& script);
    static UiScript points_and_tracks(std::vector<int> params = {});

    marvik::test::TempDir root_;
    marvik::test::RecordingPrompts prompts_;
    FormelleState state_;
    std::string dataFolder_, outFolder_;
};

}  // namespace marvik::formelle::test
