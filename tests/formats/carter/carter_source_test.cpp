/*
 * Turns a small text of depth corrections into the two binary tables and reads them back through
 * CarterTables, so that the writer and the reader are held to one layout. Both tests start from
 * the same sample text. The first writes the converted bytes to a temporary folder, opens them
 * there and compares corrected depths; the second spoils the text in a different way per case and
 * expects a refusal that says what is wrong.
 */
#include "formats/carter/carter_source.h"

#include "formats/carter/carter_tables.h"
#include "support/carter_text.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik {
namespace {

// At 200 m the four lists give 200, 230, 250 and 240, so a corrected depth tells which area was
// looked up. Area 1 returns every listed depth unchanged.
test::CarterText sample()
{
    test::CarterText t;
    t.areas[1] = {100, 200, 300};
    t.areas[2] = {110, 230, 360};
    t.areas[3] = {100, 250, 400};
    t.areas[85] = {120, 240};
    // A key is the row counted north from -90 and the column counted east from Greenwich: 100 - 90
    // = 10 and 339 - 360 = -21.
    t.zones[{100, 339}] = 2;                                      // latitude 10..11, longitude -21..-20
    t.zones[{100, 0}] = 85;                                       // latitude 10..11, longitude 0..1
    for (int col = 0; col < 360; ++col) t.zones[{179, col}] = 3;  // the northernmost row
    return t;
}

TEST(CarterTablesFromText, WritesTablesThatTheReaderLooksUpAsTheTextSays)
{
    CarterTableFiles files;
    std::string error;
    ASSERT_TRUE(carter_tables_from_text(sample().text(), files, error)) << error;
    test::TempDir dir;
    dir.write("cartarea.bin", files.area);
    dir.write("cartdata.bin", files.data);
    test::RecordingPrompts rp;
    CarterTables ct;
    ASSERT_NO_THROW(ct.open_carter_tables(dir.path().string()));

    // Depths are in tenths of a metre: 3000 is 300.0 m, the third value of area 2, and its 360 m
    // comes back as 3600.
    struct Case {
        double lat, lon;
        std::int32_t unc, corr;
    } cases[] = {
        {10.5, -20.5, 3000, 3600},                              // area 2, its deepest value
        {10.5, -19.5, 3000, 3000},                              // area 1 again east of the zone
        {10.5, -21.5, 3000, 3000},  {10.5, 0.5, 2000, 2400},    // area 85, its deepest value
        {10.5, 1.5, 2000, 2000},    {10.5, 180.0, 2000, 2000},  // -180: the first pair of the row
        {89.5, 100.0, 2000, 2500},                              // area 3 all along the top row
        {90.0, -100.0, 2000, 2500}, {89.0, 0.0, 2000, 2500},   {88.99, 0.0, 2000, 2000}, {-90.0, 0.0, 2000, 2000},
    };
    for (const auto& c : cases) {
        std::int32_t corr = 0;
        std::string note;
        EXPECT_TRUE(ct.carter_correct_depth(c.unc, corr, note, c.lat, c.lon)) << c.lat << ' ' << c.lon << ' ' << note;
        EXPECT_EQ(corr, c.corr) << c.lat << ' ' << c.lon;
    }
    // The 0 m value is not part of the table: area 85 has two entries.
    std::int32_t corr = 0;
    std::string note;
    // Were the leading 0 m kept, area 85 would hold 0, 120, 240 and this depth would wrongly find
    // a third value.
    EXPECT_FALSE(ct.carter_correct_depth(3000, corr, note, 10.5, 0.5));
    EXPECT_EQ(note, "Carters Correct Fail:uncorrected depth greater than table max:300.0");
    EXPECT_TRUE(rp.messages.empty());
}

TEST(CarterTablesFromText, RefusesIncompleteOrInconsistentText)
{
    const std::string good = sample().text();
    // Changes the first match only. The text sought must occur in the sample, as replace throws
    // std::out_of_range when find returns npos.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The zone count 64800 is 180 rows of 360 columns, so the value after it is the first zone's
    // area.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"cut in the zone table", good.substr(0, good.size() - 100), "Text ends before zones"},
        {"wrong number of offsets", replaced("Carter Offset Table\n86\n", "Carter Offset Table\n85\n"),
         "Expected 86 offsets, found 85"},
        {"a list not starting at 0 m", replaced("\n0\n110\n", "\n5\n110\n"), "does not start with 0 m"},
        {"zone area beyond 85", replaced("64800\n1\n", "64800\n86\n"), "Zone area 86 is not 1 to 85"},
        {"text that is no number", replaced("\n230\n", "\n2x0\n"), "'2x0' is not corrections"},
        {"empty", "", "Text ends before the count of corrections"},
    };
    for (const auto& c : cases) {
        CarterTableFiles files;
        std::string error;
        EXPECT_FALSE(carter_tables_from_text(c.text, files, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace marvik
