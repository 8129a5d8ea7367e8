#include "formats/carter/carter_tables.h"

#include "foundation/binio.h"
#include "foundation/settings.h"
#include "foundation/fake_system.h"
#include "support/raised.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

namespace marvik {
namespace {

using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

std::string words(const std::vector<std::int32_t>& w)
{
    std::string s(w.size() * 4, '\0');
    for (std::size_t i = 0; i < w.size(); ++i) binio::put_i32(reinterpret_cast<unsigned char*>(s.data()) + 4 * i, w[i]);
    return s;
}

// A tiny pair of tables. Every row is area 1 from -180 unless listed; every
// area's table is 100, 200 (no correction) unless listed.
struct Tables {
    std::map<int, Pairs> rows;                       // row 1 (north) .. 180
    std::map<int, std::vector<std::int32_t>> areas;  // area 1 .. 85: values for 100 m, 200 m, ...

    std::string area_bytes() const
    {
        std::vector<std::int32_t> ptr, list;
        for (int r = 1; r <= 180; ++r) {
            ptr.push_back(181 + static_cast<std::int32_t>(list.size()));
            auto it = rows.find(r);
            for (auto [l, a] : it == rows.end() ? Pairs{{-180, 1}} : it->second) {
                list.push_back(l);
                list.push_back(a);
            }
        }
        ptr.push_back(181 + static_cast<std::int32_t>(list.size()));
        ptr.insert(ptr.end(), list.begin(), list.end());
        return words(ptr);
    }
    std::string data_bytes() const
    {
        std::vector<std::int32_t> ptr, vals;
        for (int a = 1; a <= 85; ++a) {
            ptr.push_back(87 + static_cast<std::int32_t>(vals.size()));
            auto it = areas.find(a);
            for (auto v : it == areas.end() ? std::vector<std::int32_t>{100, 200} : it->second) vals.push_back(v);
        }
        ptr.push_back(87 + static_cast<std::int32_t>(vals.size()));
        ptr.insert(ptr.end(), vals.begin(), vals.end());
        return words(ptr);
    }
    void write(const test::TempDir& dir) const
    {
        dir.write("cartarea.bin", area_bytes());
        dir.write("cartdata.bin", data_bytes());
    }
};

Tables sample()
{
    Tables t;
    t.areas[1] = {101, 202, 304, 407, 511};  // deepest entry: 500 m
    t.areas[2] = {100, 200, 300, 400};
    t.areas[3] = {100, 210, 330};
    t.areas[4] = {100, 220, 350};
    t.areas[5] = {100, 1500000, 1500000};
    t.rows[1] = {{-180, 3}};
    t.rows[180] = {{-180, 4}};
    t.rows[80] = {{-180, 2}, {-179, 1}};  // latitudes 10..11
    t.rows[100] = {{0, 1}};               // latitudes -10..-9: nothing west of Greenwich
    t.rows[101] = {{-180, 86}};
    t.rows[102] = {{-180, 5}};
    return t;
}

const std::string belowNote = "Note: Uncorrected depth less than 200. No correction applied.";

TEST(CarterTables, CorrectsLooksUpAndRefuses)
{
    test::TempDir dir;
    sample().write(dir);
    test::RecordingPrompts rp;
    CarterTables ct;
    ASSERT_NO_THROW(ct.open_carter_tables(dir.path().string()));

    struct Case {
        std::int32_t unc;
        double lat, lon;
        bool ok;
        std::int32_t corr;
        std::string note;  // "" = left as it was
    } cases[] = {
        {3000, 30.5, 20.5, true, 3040, ""},         // whole hundreds: the table value itself
        {3505, 30.5, 20.5, true, 3565, ""},         // 350.5 m -> 350 m, interpolated 304 + 52
        {1994, 30.5, 20.5, true, 1994, belowNote},  // 199.4 m
        {1996, 30.5, 20.5, true, 2016, ""},         // 199.6 m rounds to 200 m
        {-4000, 30.5, 20.5, true, -4000, belowNote},
        {5000, 30.5, 20.5, true, 5110, ""},  // the deepest value
        {5010, 30.5, 20.5, false, 5010, "Carters Correct Fail:Uncorrected depth greater than table max:501.0"},
        {6000, 30.5, 20.5, false, 6000, "Carters Correct Fail:uncorrected depth greater than table max:600.0"},
        {3000, 10.5, 180.0, true, 3000, ""},  // 180 is looked up as -180
        {3000, 10.5, -179.5, true, 3000, ""},
        {3000, 10.5, -179.0, true, 3040, ""},  // a whole negative degree starts the column east of it
        {3000, 10.5, 179.5, true, 3040, ""},   // last pair of the row
        {3000, 90.0, 0.0, true, 3300, ""},     // row 1
        {3000, 89.0, 0.0, true, 3300, ""},     // southern edge of row 1
        {3000, 88.99, 0.0, true, 3040, ""},
        {3000, -90.0, 0.0, true, 3500, ""},  // row 180
        {3000, -89.0, 0.0, true, 3040, ""},
        {3000, 90.5, 0.0, false, 3000, "Carters Correct Fail:Latitude out of (-90 to +90) Bounds:90.500000"},
        {3000, 0.0, -180.5, false, 3000, "Carters Correct Fail:Longitude out of (-180 to +180) Bounds:-180.500000"},
        {3000, -9.5, -5.0, false, 3000, "Carters Correct Fail:function calculated Bad Area:0"},
        {3000, -10.5, 5.0, false, 3000, "Carters Correct Fail:function calculated Bad Area:86"},
        {2000, -11.5, 5.0, false, 2000, "Carters Correct Fail:Integer overflow"},
    };
    for (const auto& c : cases) {
        std::int32_t corr = -1;
        std::string note = "(unchanged)";
        EXPECT_EQ(ct.carter_correct_depth(c.unc, corr, note, c.lat, c.lon), c.ok)
            << c.unc << " at " << c.lat << ' ' << c.lon;
        EXPECT_EQ(corr, c.corr) << c.unc << " at " << c.lat << ' ' << c.lon;
        EXPECT_EQ(note, c.note.empty() ? "(unchanged)" : c.note) << c.unc << " at " << c.lat << ' ' << c.lon;
    }
    std::int32_t corr = 0;
    std::string note;
    EXPECT_FALSE(ct.carter_correct_depth(3000, corr, note, std::nan(""), 0.0));
    EXPECT_FALSE(ct.carter_correct_depth(3000, corr, note, 0.0, std::nan("")));
    EXPECT_EQ(corr, 3000);
    EXPECT_NO_THROW(ct.close_carter_tables());
    EXPECT_TRUE(rp.messages.empty());
}

// The records of the files as the correction asks for them: a row's runs
// and an area's table, never a word of the next area's table or of the
// pointers.
TEST(CarterTables, AnswersOneRowOrAreaTableAtATime)
{
    test::TempDir dir;
    sample().write(dir);
    CarterTables ct;
    ASSERT_NO_THROW(ct.open_carter_tables(dir.path().string()));
    EXPECT_EQ(ct.row_runs(80), (std::vector<std::int32_t>{-180, 2, -179, 1}));
    EXPECT_EQ(ct.row_runs(180), (std::vector<std::int32_t>{-180, 4}));
    EXPECT_EQ(ct.table_length(1), 5);
    EXPECT_EQ(ct.table_values(1, 4, 2), (std::vector<std::int32_t>{407, 511}));
    EXPECT_EQ(ct.table_values(2, 1, 4), (std::vector<std::int32_t>{100, 200, 300, 400}));
    EXPECT_EQ(ct.table_length(85), 2);

    struct Case {
        const char* what;
        std::function<void()> ask;
        const char* message;
    } cases[] = {
        {"past the last value", [&] { ct.table_values(1, 5, 2); },
         "Inconsistent area table in cartdata.bin for area 1"},
        {"before the first value", [&] { ct.table_values(3, 0, 1); },
         "Inconsistent area table in cartdata.bin for area 3"},
        {"area 0", [&] { ct.table_length(0); }, "Inconsistent area table in cartdata.bin for area 0"},
        {"area 86", [&] { ct.table_length(86); }, "Inconsistent area table in cartdata.bin for area 86"},
        {"row 0", [&] { ct.row_runs(0); }, "Inconsistent row list in cartarea.bin for row 0"},
        {"row 181", [&] { ct.row_runs(181); }, "Inconsistent row list in cartarea.bin for row 181"},
    };
    for (const auto& c : cases) EXPECT_EQ(test::raised_message(c.ask), c.message) << c.what;
}

// The tables are read in place and other processes may write them while
// they are open: a file damaged after the open fails the depths that reach
// the damage, with a note, never a crash.
TEST(CarterTables, DamagedWhileOpenFailsWithANoteNeverACrash)
{
    test::RecordingPrompts rp;
    const Tables t = sample();
    std::string emptyRow = t.area_bytes();
    // Row 2 ends where it starts.
    binio::put_i32(reinterpret_cast<unsigned char*>(emptyRow.data()) + 4 * 2,
                   binio::get_i32(reinterpret_cast<const unsigned char*>(emptyRow.data()) + 4 * 1));
    std::string badPointer = t.data_bytes();
    binio::put_i32(reinterpret_cast<unsigned char*>(badPointer.data()), 5);  // area 1 inside the pointers

    struct Case {
        const char* what;
        std::string area, data;
        std::string note;
    } cases[] = {
        {"area file cut in its pointers", t.area_bytes().substr(0, 100), t.data_bytes(),
         "Carters Correct Fail:Read beyond end of file cartarea.bin"},
        {"data file cut after its pointers", t.area_bytes(), t.data_bytes().substr(0, 344),
         "Carters Correct Fail:Read beyond end of file cartdata.bin"},
        {"empty files", "", "", "Carters Correct Fail:Read beyond end of file cartarea.bin"},
        {"empty row list", emptyRow, t.data_bytes(),
         "Carters Correct Fail:Inconsistent row list in cartarea.bin for row 2"},
        {"area pointer into the pointer block", t.area_bytes(), badPointer,
         "Carters Correct Fail:Inconsistent area table in cartdata.bin for area 1"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        t.write(dir);
        CarterTables ct;
        ASSERT_NO_THROW(ct.open_carter_tables(dir.path().string())) << c.what;
        // Written over in place: the open files see the new bytes.
        for (auto [name, bytes] : {std::pair{"cartarea.bin", &c.area}, std::pair{"cartdata.bin", &c.data}}) {
            std::ofstream out(dir.file(name), std::ios::binary | std::ios::trunc);
            out << *bytes;
        }
        std::int32_t corr = 0;
        std::string note;
        EXPECT_FALSE(ct.carter_correct_depth(3000, corr, note, 88.5, 20.5)) << c.what;
        EXPECT_EQ(corr, 3000) << c.what;
        EXPECT_EQ(note, c.note) << c.what;
    }
    EXPECT_TRUE(rp.messages.empty());
}

// A table that cannot serve every position and depth its pointers promise
// is refused when it is opened, with the file and what is wrong, so that no
// command reports a correction run over a damaged table as done.
TEST(CarterTables, RefusesDamagedTablesAtOpen)
{
    test::RecordingPrompts rp;
    const Tables t = sample();
    auto with_word = [](std::string bytes, std::size_t word, std::int32_t value) {
        binio::put_i32(reinterpret_cast<unsigned char*>(bytes.data()) + 4 * word, value);
        return bytes;
    };
    auto word = [](const std::string& bytes, std::size_t w) {
        return binio::get_i32(reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * w);
    };
    const std::string area = t.area_bytes(), data = t.data_bytes();

    struct Case {
        const char* what;
        std::string area, data;
        std::string reason;  // what the message says after the file's path
    } cases[] = {
        {"area file cut in its pointers", area.substr(0, 100), data, "cartarea.bin\" is cut short: it holds 25 words"},
        {"data file cut after its pointers", area, data.substr(0, 344),
         "cartdata.bin\" is cut short: it holds 86 words where its tables need " + std::to_string(word(data, 85) - 1)},
        {"empty files", "", "", "cartarea.bin\" is cut short: it holds 0 words where its tables need 181."},
        {"area file cut in its last row", area.substr(0, area.size() - 4), data,
         "cartarea.bin\" is cut short: it holds " + std::to_string(area.size() / 4 - 1) +
             " words where its tables need " + std::to_string(area.size() / 4)},
        {"data file cut in its last table", area, data.substr(0, data.size() - 2), "cartdata.bin\" is cut short"},
        {"empty row list", with_word(area, 2, word(area, 1)), data, "Inconsistent row list in cartarea.bin for row 2"},
        {"row list into the pointers", with_word(area, 0, 100), data,
         "Inconsistent row list in cartarea.bin for row 1"},
        {"row list of more than a pair per degree", with_word(area, 180, word(area, 179) + 722), data,
         "Inconsistent row list in cartarea.bin for row 180"},
        {"area pointer into the pointer block", area, with_word(data, 0, 5),
         "Inconsistent area table in cartdata.bin for area 1"},
        {"area table ending before it starts", area, with_word(data, 3, word(data, 2) - 1),
         "Inconsistent area table in cartdata.bin for area 3"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        dir.write("cartarea.bin", c.area);
        dir.write("cartdata.bin", c.data);
        CarterTables ct;
        const std::string text = test::raised_message([&] { ct.open_carter_tables(dir.path().string()); });
        EXPECT_EQ(text.rfind("Error, Unable to open Carters Tables Files!\r\n", 0), 0u) << c.what << ": " << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << c.what << ": " << text;
        EXPECT_FALSE(ct.is_open()) << c.what;
        std::int32_t corr = 0;
        std::string note;
        EXPECT_FALSE(ct.carter_correct_depth(3000, corr, note, 30.5, 20.5)) << c.what;
        EXPECT_EQ(note, "Carters Correct Fail:Carters Tables Files are not open") << c.what;
    }

    // A folder in a table's place opens for reading but can never be read.
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("cartarea.bin"));
    dir.write("cartdata.bin", data);
    CarterTables ct;
    const std::string text = test::raised_message([&] { ct.open_carter_tables(dir.path().string()); });
    EXPECT_NE(text.find("cartarea.bin\". Is a directory"), std::string::npos) << text;
    EXPECT_FALSE(ct.is_open());
    EXPECT_TRUE(rp.messages.empty());
}

TEST(CarterTables, OpenFailuresAndReopening)
{
    test::RecordingPrompts rp;
    test::TempDir a, b, onlyArea;
    sample().write(a);
    Tables other;
    other.areas[1] = {100, 250, 400};
    other.write(b);
    onlyArea.write("cartarea.bin", other.area_bytes());

    CarterTables ct;
    std::int32_t corr = 0;
    std::string note;
    EXPECT_FALSE(ct.carter_correct_depth(3000, corr, note, 30.5, 20.5));
    EXPECT_EQ(note, "Carters Correct Fail:Carters Tables Files are not open");

    ASSERT_NO_THROW(ct.open_carter_tables(a.path().string()));
    ASSERT_NO_THROW(ct.open_carter_tables(b.path().string() + "/"));  // the old pair is closed first
    EXPECT_TRUE(ct.carter_correct_depth(3000, corr, note, 30.5, 20.5));
    EXPECT_EQ(corr, 4000);
    EXPECT_TRUE(rp.messages.empty());

    // By default the tables lie in the programs' folder.
    reset_suite_settings();
    suite_settings().softwareFolder = a.path().string() + "/";
    ASSERT_NO_THROW(ct.open_carter_tables());
    EXPECT_TRUE(ct.carter_correct_depth(3000, corr, note, 30.5, 20.5));
    EXPECT_EQ(corr, 3040);
    reset_suite_settings();

    // Without a settings file there is no SOFTWARE folder: the tables are
    // looked for beside the running program, not in the current directory.
    {
        test::FakeSystem sys;
        sys.programFile = b.file("Trakora");
        ASSERT_NO_THROW(ct.open_carter_tables());
        EXPECT_TRUE(ct.carter_correct_depth(3000, corr, note, 30.5, 20.5));
        EXPECT_EQ(corr, 4000);
    }

    // A failure is raised for the command to show; the tables show nothing.
    const std::string text = test::raised_message([&] { ct.open_carter_tables(onlyArea.path().string()); });
    EXPECT_FALSE(ct.is_open());
    EXPECT_TRUE(rp.messages.empty()) << rp.last_text();
    EXPECT_EQ(text.rfind("Error, Unable to open Carters Tables Files!\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("cartdata.bin"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 29), "\r\nDepths cannot be corrected.");
    EXPECT_FALSE(ct.carter_correct_depth(3000, corr, note, 30.5, 20.5));
    EXPECT_NO_THROW(ct.close_carter_tables());
}

}  // namespace
}  // namespace marvik
