#include "formats/mgd77/mgd77.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik {

namespace {
// A 120-character MGD77 record built from (column, text) pieces over blanks.
std::string mgd77_line(std::initializer_list<std::pair<int, std::string>> parts)
{
    std::string line(120, ' ');
    for (const auto& [col, t] : parts) line.replace(static_cast<std::size_t>(col - 1), t.size(), t);
    return line;
}
}  // namespace

TEST(Mgd77, FirstLineClassification)
{
    std::string header(80, ' ');
    header[0] = '4';
    header.replace(78, 2, "01");
    EXPECT_EQ(mgd77::classify_first_line(header), mgd77::FirstLine::AttachedHeader);
    header[0] = '1';
    EXPECT_EQ(mgd77::classify_first_line(header), mgd77::FirstLine::AttachedHeader);
    header.replace(78, 2, "  ");
    EXPECT_EQ(mgd77::classify_first_line(header), mgd77::FirstLine::Malformed);
    EXPECT_EQ(mgd77::classify_first_line("X"), mgd77::FirstLine::Malformed);
    EXPECT_EQ(mgd77::classify_first_line(""), mgd77::FirstLine::Malformed);
    EXPECT_EQ(mgd77::classify_first_line(mgd77_line({{1, "3"}})), mgd77::FirstLine::OldFormat);
    EXPECT_EQ(mgd77::classify_first_line(mgd77_line({{1, "5"}})), mgd77::FirstLine::Current);
}

TEST(Mgd77, FieldsValuesAndNoValueForms)
{
    std::string line = mgd77_line({{1, "5"},
                                   {2, "TEST0001"},
                                   {10, "+99"},
                                   {13, "19990102"},
                                   {21, "03"},
                                   {23, "30500"},
                                   {28, "+4512345"},
                                   {36, "-17000000"},
                                   {46, "012345"},
                                   {52, "999999"},
                                   {61, "504321"},
                                   {73, "+99999"},
                                   {91, "9812345"},
                                   {104, "-9999"},
                                   {120, "9"}});
    std::int32_t lat = 0, lon = 0, v = 0;
    ASSERT_TRUE(mgd77::read_position(line, lat, lon));
    EXPECT_EQ(lat, 45123450);
    EXPECT_EQ(lon, -170000000);
    // A longitude whose nine digits overflow 32 bits when scaled is no position.
    EXPECT_FALSE(mgd77::read_position(mgd77_line({{1, "5"}, {28, "+4512345"}, {36, "712050000"}}), lat, lon));
    EXPECT_EQ(mgd77::plotted_value(line, dtTTIME, -999999, v), mgd77::Read::Value);
    EXPECT_EQ(v, -92588);  // round(12345 * -7.5), the half to even
    EXPECT_EQ(mgd77::plotted_value(line, dtTOPO, -999999, v), mgd77::Read::NoValue);
    EXPECT_EQ(v, -999999);
    EXPECT_EQ(mgd77::plotted_value(line, dtRESMAG, -999999, v), mgd77::Read::NoValue);
    EXPECT_EQ(mgd77::plotted_value(line, dtFREEAIR, -999999, v), mgd77::Read::NoValue);  // -9999
    EXPECT_EQ(mgd77::plotted_value(line, dtTOTMAG, -999999, v), mgd77::Read::Value);
    EXPECT_EQ(v, 5043210);
    EXPECT_EQ(mgd77::plotted_value(line, dtOBSGRAV, -999999, v), mgd77::Read::Value);
    EXPECT_EQ(v, 98123450);
    EXPECT_EQ(mgd77::read_int(line, mgd77::Field::TimeZone, v), mgd77::Read::NoValue);
    EXPECT_EQ(mgd77::date_text(line), "1999/01/02");
    EXPECT_EQ(mgd77::time_text(line), "03:30:30");

    line.replace(51, 6, "12a456");
    EXPECT_EQ(mgd77::plotted_value(line, dtTOPO, -999999, v), mgd77::Read::Bad);
}

TEST(Mgd77, OldFormatTwoDigitYears)
{
    struct Case {
        const char* yy;
        int year;
    } cases[] = {{"12", 2012}, {"13", 1913}, {"00", 2000}, {"99", 1999}};
    for (const auto& c : cases) {
        std::string line = mgd77_line({{1, "3"}, {15, c.yy}});
        std::int32_t y = 0;
        EXPECT_EQ(mgd77::read_year(line, y), mgd77::Read::Value);
        EXPECT_EQ(y, c.year) << c.yy;
    }
    std::int32_t y = 0;
    EXPECT_EQ(mgd77::read_year(mgd77_line({{1, "3"}, {13, "9999"}}), y), mgd77::Read::NoValue);
    EXPECT_EQ(mgd77::read_year(mgd77_line({{1, "5"}, {13, "2004"}}), y), mgd77::Read::Value);
    EXPECT_EQ(y, 2004);
}

}  // namespace marvik

namespace marvik {

// Every measured field given texts of every kind, in a record of 120
// characters (and the last field also in a record ending inside it), read
// as a model reads them: blanks around, then an optional sign and digits;
// all nines is no value.
TEST(Mgd77, MeasuredValuesAreReadAsTheirTextSays)
{
    auto model = [](std::string_view t, bool& bad, bool& has, std::int32_t& v) {
        std::string s(t);
        while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.erase(0, 1);
        while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.pop_back();
        std::string digits = s.empty() || (s[0] != '+' && s[0] != '-') ? s : s.substr(1);
        bad = digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos;
        if (bad) return;
        has = digits.find_first_not_of('9') != std::string::npos;
        v = std::stoi(s[0] == '+' ? s.substr(1) : s);
    };
    const char* texts[] = {"0123456", "+012345", "-012345", "9999999", "+999999", "-999999", " 999999", "  12345",
                           "12345  ", "       ", "12x4567", "+-12345", "1 23456", "+      ", "-      ", "\t123456",
                           "0000000", "-000000", "99999 9", "+99999x", "++12345", "1234567"};
    for (mgd77::Field f : mgd77::measuredFields) {
        const auto& fi = mgd77::info(f);
        for (const char* text : texts) {
            const std::string t = std::string(text).substr(7 - static_cast<std::size_t>(fi.width));
            std::string rec(120, '0');
            rec.replace(static_cast<std::size_t>(fi.col - 1), t.size(), t);
            std::vector<std::string> recs{rec};
            if (f == mgd77::Field::FreeAir)
                recs.push_back(rec.substr(0, static_cast<std::size_t>(fi.col - 1 + fi.width - 1)));
            for (const std::string& r : recs) {
                bool bad = false, has = false;
                std::int32_t v = 0;
                model(r.substr(static_cast<std::size_t>(fi.col - 1), static_cast<std::size_t>(fi.width)), bad, has, v);
                mgd77::Values values;
                const std::string what = "col " + std::to_string(fi.col) + " '" + t + "' of " +
                                         std::to_string(r.size());
                if (bad) {
                    EXPECT_THROW(mgd77::read_values(r, values), MyException) << what;
                    continue;
                }
                ASSERT_NO_THROW(mgd77::read_values(r, values)) << what;
                EXPECT_EQ(values.has(f), has) << what;
                EXPECT_EQ(values[f], v) << what;
            }
        }
    }
}

}  // namespace marvik
