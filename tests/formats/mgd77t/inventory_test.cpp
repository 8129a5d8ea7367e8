// The inventory codec: named fields land on the fields the tables name, and
// the nav-coverage geometry's verdicts.
#include "formats/mgd77t/inventory.h"

#include <gtest/gtest.h>

namespace marvik {

namespace {

// A line whose every field holds its own name, so that an accessor shows
// which field it read.
template <std::size_t N>
std::string named_line(const std::array<std::string_view, N>& names)
{
    std::string line;
    for (std::size_t i = 0; i < N; ++i) line += (i ? "\t" : "") + std::string(names[i]);
    return line;
}

}  // namespace

TEST(InventoryLine, NamedFieldsAreTheFieldsOfThoseNames)
{
    const std::string m = named_line(Mgd77InventoryFieldNames);
    const InventoryLine marine(m, dptMARINE);
    EXPECT_EQ(marine.departure_date(), "DATE_DEP");
    EXPECT_EQ(marine.arrival_date(), "DATE_ARR");
    EXPECT_EQ(marine.start_year(), "START_YR");
    EXPECT_EQ(marine.end_year(), "END_YR");
    EXPECT_EQ(marine.platform(), "PLATFORM");
    EXPECT_EQ(marine.center_id(), "CENTER_ID");
    EXPECT_EQ(marine.magnetics_count_as_written(), "COUNT_MAG");
    EXPECT_EQ(marine.field(h77tsINST_SHORT), "INST_SHORT");
    EXPECT_EQ(marine.field(h77tsPARAM_ALL), "PARAM_ALL");
    EXPECT_EQ(marine.field(h77tsPARAM_MAG), "PARAM_MAG");
    EXPECT_EQ(marine.field(h77tsCOUNT_ALL), "COUNT_ALL");
    EXPECT_EQ(marine.field(h77tsPUBLISH), "PUBLISH");
    EXPECT_TRUE(is_marine_inventory_line(m));
    EXPECT_TRUE(is_inventory_title_line(m));

    const std::string a = named_line(Mag88InventoryFieldNames);
    const InventoryLine airborne(a, dptAIRBORNE);
    EXPECT_EQ(airborne.departure_date(), "DATE_DEP");
    EXPECT_EQ(airborne.arrival_date(), "DATE_ARR");
    EXPECT_EQ(airborne.start_year(), "START_YR");
    EXPECT_EQ(airborne.end_year(), "END_YR");
    EXPECT_EQ(airborne.platform(), "PLATFORM");
    EXPECT_EQ(airborne.center_id(), "");
    EXPECT_EQ(airborne.magnetics_count_as_written(), "");
    EXPECT_EQ(airborne.field(h88tsPROJECT_ID), "PROJECT_ID");
    EXPECT_EQ(airborne.field(h88tsPARAM_ALL), "PARAM_ALL");
    EXPECT_EQ(airborne.field(h88tsPUBLISH), "PUBLISH");
    EXPECT_FALSE(is_marine_inventory_line(a));
    EXPECT_FALSE(is_inventory_title_line("S1\tMGD77T"));
}

TEST(NavCoverage, GeometryVerdicts)
{
    struct Case {
        const char* geom;
        NavGeometry verdict;
        std::vector<std::int32_t> counts, lat;
    };
    const Case cases[] = {
        {"((10.5 20.25, 11.5 21.25), (12.5 22.25, 13.5 23.25))",
         NavGeometry::Ok,
         {2, 2},
         {20250000, 21250000, 22250000, 23250000}},
        {"((1 2))", NavGeometry::Ok, {1}, {2000000}},
        {"((1 2, 3 4)", NavGeometry::NotClosed, {}, {}},
        {"", NavGeometry::NotClosed, {}, {}},
        {"((1 2, 34))", NavGeometry::PointWithoutBlank, {}, {}},
    };
    for (const Case& c : cases) {
        NavTracks t;
        EXPECT_EQ(decode_nav_geometry(c.geom, t), c.verdict) << c.geom;
        if (c.verdict != NavGeometry::Ok) continue;
        EXPECT_EQ(t.trackCounts, c.counts) << c.geom;
        EXPECT_EQ(t.lat, c.lat) << c.geom;
    }
    NavTracks t;
    EXPECT_THROW(decode_nav_geometry("((1 x))", t), MyException);
    const std::string line = "insert into t values ('S1','MULTILINESTRING ((1 2, 3 4))');";
    EXPECT_EQ(nav_line_survey_id(line), "S1");
    EXPECT_EQ(nav_line_geometry(line), "((1 2, 3 4))");
    EXPECT_EQ(nav_line_survey_id("a header line"), "");
}

}  // namespace marvik
