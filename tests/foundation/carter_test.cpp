#include "foundation/carter.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace marvik {
namespace {

// Tables held in memory, answering as the files would: every row is area 1
// from -180 unless listed, every area's table 100, 200 unless listed. It
// counts what the correction asks for.
class MemoryTables : public CarterLookup {
public:
    std::map<std::int32_t, std::vector<std::int32_t>> rows;   // flattened (L, A) pairs
    std::map<std::int32_t, std::vector<std::int32_t>> areas;  // values for 100 m, 200 m, ...
    bool open = true;
    int asked = 0;

    bool is_open() const override { return open; }
    const std::vector<std::int32_t>& row_runs(std::int32_t row) override
    {
        ++asked;
        const auto it = rows.find(row);
        answer_ = it == rows.end() ? std::vector<std::int32_t>{-180, 1} : it->second;
        return answer_;
    }
    std::int64_t table_length(std::int32_t area) override
    {
        ++asked;
        return static_cast<std::int64_t>(table(area).size());
    }
    const std::vector<std::int32_t>& table_values(std::int32_t area, std::int64_t i, std::int64_t count) override
    {
        ++asked;
        const auto& t = table(area);
        if (i < 1 || i + count - 1 > static_cast<std::int64_t>(t.size())) throw MyException("asked beyond the table");
        answer_.assign(t.begin() + (i - 1), t.begin() + (i - 1 + count));
        return answer_;
    }

private:
    const std::vector<std::int32_t>& table(std::int32_t area)
    {
        static const std::vector<std::int32_t> plain{100, 200};
        const auto it = areas.find(area);
        return it == areas.end() ? plain : it->second;
    }
    std::vector<std::int32_t> answer_;
};

const std::string belowNote = "Note: Uncorrected depth less than 200. No correction applied.";

// The interpolation and rounding, checked against hand-worked values: C =
// C1 + ((C2 - C1) x (d - 100h) + 50) div 100, then uncdepth x C / d rounded
// half to even.
TEST(CarterCorrectDepth, InterpolatesAndRescalesAsWorkedByHand)
{
    MemoryTables t;
    t.areas[1] = {101, 202, 304, 407, 511};
    t.areas[7] = {100, 200, 300};
    t.rows[60] = {-180, 1, 0, 7};  // latitudes 30..31: area 7 east of Greenwich
    struct Case {
        std::int32_t unc;
        double lon;
        bool ok;
        std::int32_t corr;
        std::string note;  // "" = left as it was
    } cases[] = {
        {3000, -20.5, true, 3040, ""},  // 300 m: the table value 304
        {3505, -20.5, true, 3565, ""},  // d = 350 (350.5 to even), C = 304 + (103 x 50 + 50) div 100 = 356,
                                        // 3505 x 356 / 350 = 3565.1
        {3515, -20.5, true, 3575, ""},  // d = 352, C = 304 + (103 x 52 + 50) div 100 = 358, 3515 x 358 / 352 = 3574.9
        {2000, -20.5, true, 2020, ""},  // 200 m: 202
        {1994, -20.5, true, 1994, belowNote},
        {-4000, -20.5, true, -4000, belowNote},
        {5000, -20.5, true, 5110, ""},
        {5010, -20.5, false, 5010, "Carters Correct Fail:Uncorrected depth greater than table max:501.0"},
        {6000, -20.5, false, 6000, "Carters Correct Fail:uncorrected depth greater than table max:600.0"},
        {2500, 20.5, true, 2500, ""},  // area 7: no correction
        {3000, 0.0, true, 3000, ""},   // Greenwich starts area 7
        {3000, -0.5, true, 3040, ""},  // west of it, area 1
    };
    for (const auto& c : cases) {
        std::int32_t corr = -1;
        std::string note = "(unchanged)";
        EXPECT_EQ(carter_correct_depth(t, c.unc, corr, note, 30.5, c.lon), c.ok) << c.unc << " at " << c.lon;
        EXPECT_EQ(corr, c.corr) << c.unc << " at " << c.lon;
        EXPECT_EQ(note, c.note.empty() ? "(unchanged)" : c.note) << c.unc << " at " << c.lon;
    }
}

// A position out of bounds or tables not open fail before anything is asked
// of the tables; a table that cannot answer fails with its reason.
TEST(CarterCorrectDepth, FailsBeforeAskingAndPassesOnWhatTheTablesRaise)
{
    MemoryTables t;
    std::int32_t corr = 0;
    std::string note;
    EXPECT_FALSE(carter_correct_depth(t, 3000, corr, note, 90.5, 0.0));
    EXPECT_EQ(note, "Carters Correct Fail:Latitude out of (-90 to +90) Bounds:90.500000");
    EXPECT_FALSE(carter_correct_depth(t, 3000, corr, note, 0.0, 180.5));
    EXPECT_EQ(note, "Carters Correct Fail:Longitude out of (-180 to +180) Bounds:180.500000");
    t.open = false;
    EXPECT_FALSE(carter_correct_depth(t, 3000, corr, note, 0.0, 0.0));
    EXPECT_EQ(note, "Carters Correct Fail:Carters Tables Files are not open");
    EXPECT_EQ(t.asked, 0);
    EXPECT_EQ(corr, 3000);

    t.open = true;
    t.rows[90] = {5, 1};  // the row starts east of the column
    EXPECT_FALSE(carter_correct_depth(t, 3000, corr, note, 0.5, 4.5));
    EXPECT_EQ(note, "Carters Correct Fail:function calculated Bad Area:0");
    t.rows[90] = {-180, 86};
    EXPECT_FALSE(carter_correct_depth(t, 3000, corr, note, 0.5, 4.5));
    EXPECT_EQ(note, "Carters Correct Fail:function calculated Bad Area:86");
    t.rows[90] = {-180, 2};
    t.areas[2] = {100, 1500000, 1500000};
    EXPECT_FALSE(carter_correct_depth(t, 2000, corr, note, 0.5, 4.5));
    EXPECT_EQ(note, "Carters Correct Fail:Integer overflow");
    EXPECT_EQ(corr, 2000);
}

TEST(ConvertDepthUnits, ConvertsBetweenMetresFeetAndFathoms)
{
    struct Case {
        std::int32_t value;
        TdataUnits from, to;
        std::int32_t want;
    } cases[] = {
        {100, duMETERS, duFEET, 328},     {100, duFEET, duFATHOMS, 17},    {1, duFATHOMS, duFEET, 6},
        {1000, duFEET, duMETERS, 305},    {100, duFATHOMS, duMETERS, 183}, {1000, duMETERS, duFATHOMS, 547},
        {-1000, duMETERS, duFEET, -3281}, {7, duMETERS, duMETERS, 7},      {3, duFEET, duFATHOMS, 0},
        {9, duFEET, duFATHOMS, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(convert_depth_units(c.value, c.from, c.to), c.want) << c.value;

    for (auto [from, to] : {std::pair{duMETERS, duMGALS}, std::pair{duMGALS, duMGALS}, std::pair{duNONE, duFEET}}) {
        try {
            convert_depth_units(100, from, to);
            ADD_FAILURE() << "no exception";
        } catch (const MyException& e) {
            EXPECT_STREQ(e.what(), "Incompatible Depth Units Conversion");
        }
    }
    EXPECT_THROW(convert_depth_units(2000000000, duMETERS, duFEET), MyException);
}

}  // namespace
}  // namespace marvik
