// The real coastline sets (crude and low resolution) live in the data folder
// beside the repository, not in it. A checkout that stands alone still builds
// and tests; the tests that draw those sets skip there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace marvik::test {

inline bool shared_coastlines_present()
{
    std::error_code ec;
    return std::filesystem::is_directory(std::string(MARVIK_SHARED_DATA) + "/coastlines/GSHHS_shp/l", ec) &&
           std::filesystem::is_directory(std::string(MARVIK_SHARED_DATA) + "/coastlines/WDBII_shp/l", ec);
}

}  // namespace marvik::test

#define MARVIK_REQUIRE_SHARED_COASTLINES()                                                                             \
    do {                                                                                                               \
        if (!::marvik::test::shared_coastlines_present())                                                              \
            GTEST_SKIP() << "the shared coastline sets are not beside this checkout";                                  \
    } while (0)
