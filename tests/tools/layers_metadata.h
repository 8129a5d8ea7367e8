// Formelle's layers of one survey file with its metadata table, as GDAL's
// OGR reads the table back: for the tests that check the metadata a survey
// file carries (MGD77 cards or a GMT MGD77T header at its top).
#pragma once

#include "probe_run.h"

#include "support/reference_tools.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik::test {

// The points and the metadata table (fields 3 and 8, CENTER_ID and
// PLATFORM, beside SURVEY_ID) of `file` written into `keyFolder`, whose
// name is the key the table is named after; `points` points are expected
// and one metadata row, which `row` receives.
inline void layers_metadata_row(const std::string& file, const std::string& keyFolder, const std::string& points,
                                OgrFeature& row)
{
    const ProbeResult layers = run_probe(
        {"layers", file, "--out", keyFolder, "--params", "5", "--layers", "points,meta", "--meta", "3,8"});
    ASSERT_EQ(layers.status, 0) << layers.err;
    EXPECT_EQ(layers.value("points"), points);
    const std::string key = keyFolder.substr(keyFolder.find_last_of('/') + 1);
    const OgrLayer meta = ogrinfo(keyFolder + "/" + key + "_metadata.dbf");
    ASSERT_EQ(meta.featureCount, 1) << meta.run.out << meta.run.err;
    ASSERT_EQ(meta.features.size(), 1u);
    row = meta.features[0];
}

}  // namespace marvik::test
