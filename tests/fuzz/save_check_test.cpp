#include "fuzz/save_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace marvik::fuzz {
namespace {

// HYD93 text: survey id, latitude, longitude (micro-degrees), depth
// (tenths of a metre, positive down), code.
const RecordForm a93{RecordKind::Columns, 0, {0, 8, 17, 27, 33}, NumberKind::Text, 3, 2, -10, 1e6, false, false, 37};
const RecordForm m77t{RecordKind::Tab, 0, {}, NumberKind::Text, 9, 5, -1, 1, true};
const RecordForm xya{RecordKind::Separated, 0, {}, NumberKind::Text, 2, 0, -1, 1};
const RecordForm xyd{RecordKind::Binary, 24, {0, 8, 16}, NumberKind::F64, 2, 0, -1, 1};

std::string a93_line(const char* sid, int lat, int lon, int depth, int code)
{
    char b[64];
    std::snprintf(b, sizeof b, "%-8s%9d%10d%6d%4d", sid, lat, lon, depth, code);
    return b;
}

std::string xyd_record(double lon, double lat, double z)
{
    std::string r(24, '\0');
    std::memcpy(r.data(), &lon, 8);
    std::memcpy(r.data() + 8, &lat, 8);
    std::memcpy(r.data() + 16, &z, 8);
    return r;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// Four soundings; the user deletes record 2 and types -100 (metres, as the
// box shows depths) over record 3's depth.
const std::vector<std::string> read4 = {a93_line("S1", 41500000, -69250000, 492, 711),
                                        a93_line("S1", 41510000, -69240000, 519, 711),
                                        a93_line("S1", 41520000, -69230000, 513, 711),
                                        a93_line("S1", 41530000, 190000000, 543, 711)};
const ChosenEdits deleteTwoEditThree{2, 3, -100};

struct SavedCase {
    const char* name;
    std::vector<std::string> saved;
    bool expected;
};

// What the check takes and refuses of a HYD93 save: exactly the chosen
// record gone and the chosen one edited, every other as read (a longitude
// beyond 180 degrees folded by a turn aside).
TEST(SaveCheck, TakesExactlyTheChosenRecordsChanged)
{
    const SavedCase cases[] = {
        {"right", {read4[0], a93_line("S1", 41520000, -69230000, 1000, 711), read4[3]}, true},
        {"longitude folded",
         {read4[0], a93_line("S1", 41520000, -69230000, 1000, 711), a93_line("S1", 41530000, -170000000, 543, 711)},
         true},
        // The neighbour deleted instead: one record fewer and one changed,
        // which a check of counts alone takes.
        {"neighbour deleted", {read4[0], read4[1], a93_line("S1", 41520000, -69230000, 1000, 711), read4[3]}, false},
        {"neighbour deleted, edit on the chosen",
         {read4[1], a93_line("S1", 41520000, -69230000, 1000, 711), read4[3]},
         false},
        {"other record edited", {read4[0], read4[2], a93_line("S1", 41530000, 190000000, 1000, 711)}, false},
        {"edit lost", {read4[0], read4[2], read4[3]}, false},
        {"wrong value", {read4[0], a93_line("S1", 41520000, -69230000, -1000, 711), read4[3]}, false},
        {"edit moved the position", {read4[0], a93_line("S1", 41520000, -69240000, 1000, 711), read4[3]}, false},
        {"untouched record changed",
         {read4[0], a93_line("S1", 41520000, -69230000, 1000, 711), a93_line("S1", 41530000, 190000000, 543, 712)},
         false},
        {"longitude folded wrong",
         {read4[0], a93_line("S1", 41520000, -69230000, 1000, 711), a93_line("S1", 41530000, -190000000, 543, 711)},
         false},
        {"record kept", {read4[0], read4[1], a93_line("S1", 41520000, -69230000, 1000, 711), read4[3]}, false},
        {"record lost at the end", {read4[0], a93_line("S1", 41520000, -69230000, 1000, 711)}, false},
    };
    for (const SavedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string d = save_difference(records_of(joined(read4), a93), records_of(joined(c.saved), a93),
                                              deleteTwoEditThree, a93);
        EXPECT_EQ(d.empty(), c.expected) << d;
    }
}

// A change the program did not take (a refused edit) is expected as none.
TEST(SaveCheck, ExpectsNoChangeWhereNoneWasTaken)
{
    const std::vector<std::string> read = records_of(joined(read4), a93);
    EXPECT_EQ(save_difference(read, read, {}, a93), "");
    EXPECT_NE(save_difference(read, records_of(joined({read4[0], read4[2], read4[3]}), a93), {}, a93), "");
    EXPECT_EQ(save_difference(read, records_of(joined({read4[0], read4[2], read4[3]}), a93), {2, 0, 0}, a93), "");
    // Blanks and control characters after the last column are no part of
    // the record; anything else there is.
    const std::vector<std::string> trailing = records_of(joined({read4[0] + " \x05", read4[1]}), a93);
    EXPECT_EQ(save_difference(trailing, records_of(joined({read4[0], read4[1]}), a93), {}, a93), "");
    EXPECT_NE(save_difference(records_of(joined({read4[0] + " x", read4[1]}), a93),
                              records_of(joined({read4[0], read4[1]}), a93), {}, a93),
              "");
}

// The records are numbered as the readers number them: title lines, a
// header's title and record, empty lines and a byte order mark are none.
TEST(SaveCheck, NumbersTheRecordsAsTheReadersDo)
{
    const std::string m77tFile = "\xEF\xBB\xBFSURVEY_ID\tFORMAT_77\tCENTER_ID\r\n"
                                 "\r\n"
                                 " survey_id \tTIMEZONE\tDATE\r\n"
                                 "CRUISE1\t0\t19840612\t1234\t45.25\t-120.5\t1\t\t\t1234.5\r\n"
                                 "\r\n"
                                 "CRUISE1\t0\t19840612\t1235\t45.26\t-120.49\t1\t\t\t12\r\n";
    const std::vector<std::string> r = records_of(m77tFile, m77t);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].substr(0, 25), "CRUISE1\t0\t19840612\t1235\t4");
    // A rewritten line gets every column; its other fields keep their text.
    const std::vector<std::string> saved = {
        "CRUISE1\t0\t19840612\t1235\t45.26\t-120.49\t1\t\t\t-7\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"};
    EXPECT_EQ(save_difference(r, saved, {1, 2, 7}, m77t), "");
    EXPECT_NE(save_difference(r, saved, {2, 1, 7}, m77t), "");

    // ASCII XYZ: numbers run on across lines make one record.
    const std::vector<std::string> x = records_of("1 2\n3\n\n4 5 6\n7 8 9 extra\n", xya);
    ASSERT_EQ(x.size(), 3u);
    EXPECT_EQ(x[0], "1 2\n3");
    EXPECT_EQ(save_difference(x, records_of("1 2\n3\n4 5 -2.5\n", xya), {3, 2, 2.5}, xya), "");
    // In a comma line the number written takes the blanks round the value.
    const std::string commaFile = "\r\n5,6,7\r\n1,2 ,3\t,4\r\n";
    const RecordForm xyc = form_of_file(xya, commaFile);
    const std::vector<std::string> c = records_of(commaFile, xyc);
    EXPECT_EQ(save_difference(c, records_of("1,2 ,-9,4\r\n", xyc), {1, 2, 9}, xyc), "");
    EXPECT_NE(save_difference(c, records_of("1,2,3\t,4\r\n", xyc), {1, 0, 0}, xyc), "");
    EXPECT_NE(save_difference(c, records_of("1,2 ,-9,5\r\n", xyc), {1, 2, 9}, xyc), "");
    // Control characters round a number are blanks; "inf" is no number.
    EXPECT_EQ(records_of("1 2\n\x01\x00"
                         "3\n",
                         xya)
                  .size(),
              1u);
    EXPECT_EQ(records_of("1 2\ninf\n", xya).size(), 2u);
    EXPECT_EQ(records_of("1 2\nNaN\n", xya).size(), 1u);
    EXPECT_NE(save_difference(x, records_of("1 2\n3\n4 5 6\n", xya), {3, 2, 2.5}, xya), "");
}

// Binary records compare byte for byte, numbers where they may change.
TEST(SaveCheck, ComparesBinaryRecords)
{
    const std::string input = xyd_record(-69.25, 41.5, 1234.5) + xyd_record(181, 41.51, 12) +
                              xyd_record(1500, 41.52, 13) + "\x01\x02";
    const std::vector<std::string> read = records_of(input, xyd);
    ASSERT_EQ(read.size(), 3u);
    // The saves fold a longitude into -180..180 by as many turns as it
    // takes; not the wrong way, nor by turns that leave it outside.
    for (const auto& [second, third, folded] :
         {std::tuple{-179.0, 60.0, true}, std::tuple{-179.0, 1140.0, false}, std::tuple{-179.0, 780.0, false},
          std::tuple{-179.0, 2220.0, false}, std::tuple{179.0, 60.0, false}}) {
        const std::string saved = xyd_record(second, 41.51, 12) + xyd_record(third, 41.52, 13);
        EXPECT_EQ(save_difference(read, records_of(saved, xyd), {1, 0, 0}, xyd).empty(), folded)
            << second << " " << third;
    }
    EXPECT_EQ(save_difference(read, records_of(xyd_record(-179, 41.51, -7) + xyd_record(60, 41.52, 13), xyd), {1, 2, 7},
                              xyd),
              "");
}

}  // namespace
}  // namespace marvik::fuzz
