// The inventory codec: named fields land on the fields the tables name, and
// the nav-coverage geometry's verdicts.
#include "formats/mgd77t/inventory.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik {

namespace {

// A line whose every field holds its own name, so that an accessor shows
// which field it read.
template <std::size_t N>
std::string named_line(const std::array<std::string_view, N>& names)
{
    std::string line;
    // The TAB goes before every name but the first, so the line has exactly N fields and no empty
    // one at its end.
    for (std::size_t i = 0; i < N; ++i) line += (i ? "\t" : "") + std::string(names[i]);
    return line;
}

}  // namespace

TEST(InventoryLine, NamedFieldsAreTheFieldsOfThoseNames)
{
    // With names as values, an accessor that is one column off returns its neighbour's name and
    // the failure message shows which column it read.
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
    // The names joined by TABs are what a title line looks like, so the same text passes this
    // check too.
    EXPECT_TRUE(is_inventory_title_line(m));

    const std::string a = named_line(Mag88InventoryFieldNames);
    const InventoryLine airborne(a, dptAIRBORNE);
    EXPECT_EQ(airborne.departure_date(), "DATE_DEP");
    EXPECT_EQ(airborne.arrival_date(), "DATE_ARR");
    EXPECT_EQ(airborne.start_year(), "START_YR");
    EXPECT_EQ(airborne.end_year(), "END_YR");
    EXPECT_EQ(airborne.platform(), "PLATFORM");
    // Every field here holds a name, so the empty text shows that no column is read for an
    // airborne line, rather than the one at the marine position.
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
    // A point is two numbers with a blank between, and the second is the latitude, kept in
    // millionths of a degree: "10.5 20.25" gives 20250000. All tracks share one lat list and the
    // counts divide it, so {2, 2} puts the second track at index 2. "34" has no blank, so it
    // cannot be split into a point.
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
        // New for each case, so points of the previous geometry cannot pass for this one's.
        NavTracks t;
        EXPECT_EQ(decode_nav_geometry(c.geom, t), c.verdict) << c.geom;
        // After a refusal only the verdict is compared; what the tracks then hold is left open.
        if (c.verdict != NavGeometry::Ok) continue;
        EXPECT_EQ(t.trackCounts, c.counts) << c.geom;
        EXPECT_EQ(t.lat, c.lat) << c.geom;
    }
    NavTracks t;
    // Text that is no number is thrown as an exception, unlike the faults of form above, which
    // come back as verdicts.
    EXPECT_THROW(decode_nav_geometry("((1 x))", t), MyException);
    const std::string line = "insert into t values ('S1','MULTILINESTRING ((1 2, 3 4))');";
    EXPECT_EQ(nav_line_survey_id(line), "S1");
    // The geometry starts at its own brackets, without the MULTILINESTRING word, and ends before
    // the closing quote, ready for decode_nav_geometry.
    EXPECT_EQ(nav_line_geometry(line), "((1 2, 3 4))");
    // A line without a survey gives an empty id and does not throw.
    EXPECT_EQ(nav_line_survey_id("a header line"), "");
}

// A search table read line by line: the title line is passed over wherever
// the first field names SURVEY_ID, a first line that does not is the first
// survey, and every line comes as written.
TEST(InventoryTable, ReaderVerdicts)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::string title = inventory_title_line(dptMARINE);
    // A first field that merely contains SURVEY_ID is enough for a title, as " my SURVEY_ID "
    // shows. A last line without a line end is still read, a line end at the end of the file adds
    // no empty line, and an empty line between surveys comes back as "".
    const Case cases[] = {
        {"title line", title + "\r\nS1\tA\r\nS2\tB\r\n", {"S1\tA", "S2\tB"}},
        {"no title line", " S1 \tA\nS2\tB", {" S1 \tA", "S2\tB"}},
        {"a title in other words", " my SURVEY_ID \tx\r\nS1\r\n", {"S1"}},
        {"title only", title + "\r\n", {}},
        {"empty file", "", {}},
        {"an empty line is a survey line", "S1\r\n\r\nS2\r\n", {"S1", "", "S2"}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        InventoryTableReader in;
        in.open(dir.write("t.h77ts", c.bytes));
        std::vector<std::string> got;
        std::string line;
        while (in.next(line)) got.push_back(line);
        EXPECT_EQ(got, c.lines) << c.what;
    }
    InventoryTableReader in;
    // A missing table throws, whereas HeaderFile::open returns false for a missing file.
    EXPECT_THROW(in.open(dir.file("missing.h77ts")), MyException);
}

TEST(InventoryTable, WrittenWithItsTitleAndReadBackAsWritten)
{
    test::TempDir dir;
    std::string why;
    // The blanks around M1 and the TAB at the end are there to be lost if the writer or the reader
    // tidied anything.
    const std::vector<std::string> lines{" M1 \tMGD77T\t", "M2"};
    ASSERT_TRUE(write_inventory_table(dir.file("k.h77ts"), dptMARINE, lines, why)) << why;
    const std::string text = dir.read("k.h77ts");
    EXPECT_EQ(text.substr(0, 20), "SURVEY_ID\tFORMAT_77\t");
    // The TABs on both sides make the search match PUBLISH as a whole field. M2 is written without
    // padding.
    EXPECT_EQ(text.substr(text.find("\tPUBLISH\t")), "\tPUBLISH\tPREVIOUS_STATE\r\n M1 \tMGD77T\t\r\nM2\r\n");
    InventoryTableReader in;
    in.open(dir.file("k.h77ts"));
    std::string line;
    std::vector<std::string> got;
    while (in.next(line)) got.push_back(line);
    // Equal to what went in, so the title line was passed over and the line ends were taken off.
    EXPECT_EQ(got, lines);
    ASSERT_TRUE(write_inventory_table(dir.file("k.h88ts"), dptAIRBORNE, {}, why)) << why;
    EXPECT_EQ(dir.read("k.h88ts"), inventory_title_line(dptAIRBORNE) + "\r\n");
    EXPECT_TRUE(dir.read("k.h88ts").starts_with("SURVEY_ID\tFORMAT_88\tPARAMS_CO\t"));
    EXPECT_FALSE(write_inventory_table(dir.file("no/k.h88ts"), dptAIRBORNE, {}, why));

    TdataPlatType p = dptNONE;
    EXPECT_TRUE(recognise_inventory_table("a/TRK.H77TS", p));
    EXPECT_EQ(p, dptMARINE);
    EXPECT_TRUE(recognise_inventory_table("t.h88ts", p));
    EXPECT_EQ(p, dptAIRBORNE);
    // The header file's extension lacks the final "s" and is refused here, just as header files
    // refuse the table's.
    EXPECT_FALSE(recognise_inventory_table("t.h77t", p));
    EXPECT_FALSE(recognise_inventory_table(".h88ts", p));
}

TEST(InventoryLine, SplitIntoAllItsFieldsTrimmed)
{
    Th77tsRay m;
    // Old text in every field, so that any field the split leaves untouched shows up.
    m.fill("old");
    split_inventory_line(" M1 \tMGD77T", m);
    EXPECT_EQ(m[0], "M1");
    EXPECT_EQ(m[1], "MGD77T");
    // Far beyond the two fields of the line, and still emptied: the split sets the whole array,
    // not just the fields it finds.
    EXPECT_EQ(m[95], "");
    Th88tsRay a;
    split_inventory_line(named_line(Mag88InventoryFieldNames), a);
    EXPECT_EQ(a[h88tsPROJECT_ID], "PROJECT_ID");
    // Read by plain number, which fixes the column's place apart from the enum.
    EXPECT_EQ(a[42], "PREVIOUS_STATE");
}

}  // namespace marvik
