/*
 * Checks how MGD77 records are classified, read, repaired, written and summarised as parameter
 * flags. Records are built as fixed-column strings, over blanks, zeros or the no-value record
 * depending on what the untouched columns must mean to the function under test. A recurring
 * concern is the line between a missing value and a measured one, since nines count as missing
 * only in certain spellings. Reading is compared with a small separate model of the rules, while
 * repair is compared with whole expected records and the exact set of fixes reported.
 */
#include "formats/mgd77/mgd77.h"

#include "foundation/system.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <string>
#include <vector>

namespace marvik {

namespace {
// A 120-character MGD77 record built from (column, text) pieces over blanks.
std::string mgd77_line(std::initializer_list<std::pair<int, std::string>> parts)
{
    std::string line(120, ' ');
    // A piece must end by column 120, as replace would otherwise lengthen the line beyond a
    // record.
    for (const auto& [col, t] : parts) line.replace(static_cast<std::size_t>(col - 1), t.size(), t);
    return line;
}
}  // namespace

// A leading 4 or 1 isn't enough for a header: columns 79 and 80 must also hold the sequence number
// 01, and with blanks there the line is malformed. Data records are told apart by their first
// character alone, 3 for the old format and 5 for the current one. One-character and empty lines
// must be classified too, without reading past their end.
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
    // Columns without a piece stay blank. The nines differ on purpose: the depth at 52 and the
    // residual at 73 hold their no-value forms, while -9999 at 104 is a real reading.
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
    // The text is in units of 0.00001 degree and the result in millionths, so every number is
    // multiplied by ten: +4512345 becomes 45123450.
    ASSERT_TRUE(mgd77::read_position(line, lat, lon));
    EXPECT_EQ(lat, 45123450);
    EXPECT_EQ(lon, -170000000);
    // A longitude whose nine digits overflow 32 bits when scaled is no position.
    EXPECT_FALSE(mgd77::read_position(mgd77_line({{1, "5"}, {28, "+4512345"}, {36, "712050000"}}), lat, lon));
    // The third argument is what v receives when the field has no value, as the depth below shows.
    // It is separate from the return code, which tells a missing value from an unreadable one.
    EXPECT_EQ(mgd77::plotted_value(line, dtTTIME, -999999, v), mgd77::Read::Value);
    EXPECT_EQ(v, -92588);  // round(12345 * -7.5), the half to even
    EXPECT_EQ(mgd77::plotted_value(line, dtTOPO, -999999, v), mgd77::Read::NoValue);
    EXPECT_EQ(v, -999999);
    EXPECT_EQ(mgd77::plotted_value(line, dtRESMAG, -999999, v), mgd77::Read::NoValue);
    // "-9999" stands beside the free-air anomaly's "+9999": a value.
    EXPECT_EQ(mgd77::plotted_value(line, dtFREEAIR, -999999, v), mgd77::Read::Value);
    EXPECT_EQ(v, -99990);
    // These fields are scaled by ten as well: 504321 gives 5043210.
    EXPECT_EQ(mgd77::plotted_value(line, dtTOTMAG, -999999, v), mgd77::Read::Value);
    EXPECT_EQ(v, 5043210);
    EXPECT_EQ(mgd77::plotted_value(line, dtOBSGRAV, -999999, v), mgd77::Read::Value);
    EXPECT_EQ(v, 98123450);
    EXPECT_EQ(mgd77::read_int(line, mgd77::Field::TimeZone, v), mgd77::Read::NoValue);
    EXPECT_EQ(mgd77::date_text(line), "1999/01/02");
    // Minutes are stored in thousandths: 30500 is 30.5 minutes, hence 30 minutes and 30 seconds.
    EXPECT_EQ(mgd77::time_text(line), "03:30:30");

    // Index 51 is column 52, the depth. A letter among the digits must be reported as Bad, not as
    // a missing value.
    line.replace(51, 6, "12a456");
    EXPECT_EQ(mgd77::plotted_value(line, dtTOPO, -999999, v), mgd77::Read::Bad);
}

TEST(Mgd77, OldFormatTwoDigitYears)
{
    // The century turns between 12 and 13: two digits up to 12 belong to the 2000s, and from 13 on
    // to the 1900s.
    struct Case {
        const char* yy;
        int year;
    } cases[] = {{"12", 2012}, {"13", 1913}, {"00", 2000}, {"99", 1999}};
    for (const auto& c : cases) {
        // The two digits stand in columns 15 and 16, the right half of the four-column year, with
        // blanks before them.
        std::string line = mgd77_line({{1, "3"}, {15, c.yy}});
        std::int32_t y = 0;
        EXPECT_EQ(mgd77::read_year(line, y), mgd77::Read::Value);
        EXPECT_EQ(y, c.year) << c.yy;
    }
    std::int32_t y = 0;
    // Four nines are a missing year even in the old format, whereas 99 after two blanks is 1999. A
    // type 5 record has its four digits taken as they stand.
    EXPECT_EQ(mgd77::read_year(mgd77_line({{1, "3"}, {13, "9999"}}), y), mgd77::Read::NoValue);
    EXPECT_EQ(mgd77::read_year(mgd77_line({{1, "5"}, {13, "2004"}}), y), mgd77::Read::Value);
    EXPECT_EQ(y, 2004);
}

}  // namespace marvik

namespace marvik {

// Every measured field given texts of every kind, in a record of 120
// characters (and the last field also in a record ending inside it), read
// as a model reads them: blanks around, then an optional sign and digits;
// no value only in the field's no-value forms (its own, and a signed
// field's unsigned spellings "999999" and " 99999"): nines of another width
// or after a minus are a value (a depth of 9999.9 m is " 99999").
TEST(Mgd77, MeasuredValuesAreReadAsTheirTextSays)
{
    // Works out from the field's text alone what read_values should give. When bad is set it
    // returns early and leaves has and v untouched, so the caller must test bad first.
    auto model = [](std::string_view t, const mgd77::FieldInfo& fi, bool& bad, bool& has, std::int32_t& v) {
        std::string s(t);
        while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.erase(0, 1);
        while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.pop_back();
        std::string digits = s.empty() || (s[0] != '+' && s[0] != '-') ? s : s.substr(1);
        // A lone sign or an all-blank field leaves no digits and is bad, not missing. Only one
        // sign is taken off, so a second one counts as a stray character.
        bad = digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos;
        if (bad) return;
        const std::string own = fi.noValue;
        const auto w = static_cast<std::size_t>(fi.width);
        std::set<std::string> forms{own};
        // A signed field six wide thus has three no-value forms: +99999, 999999 and 99999 after
        // one blank. An unsigned field has just its own.
        if (own[0] == '+') forms.insert({std::string(w, '9'), " " + std::string(w - 1, '9')});
        if (t.size() < w) {
            // Cut short by the end of the record: nines alone are none.
            has = digits.find_first_not_of('9') != std::string::npos || (s[0] == '-');
        } else {
            // The untrimmed text is compared, because the position of a blank matters: five nines
            // followed by a blank are a value, but preceded by one they are missing in a signed
            // field.
            has = forms.count(std::string(t)) == 0;
        }
        // The number is worked out even when has is false, as the caller compares it in both
        // cases. With at most seven characters it fits an int.
        v = std::stoi(s[0] == '+' ? s.substr(1) : s);
    };
    const char* texts[] = {"0123456", "+012345", "-012345", "9999999", "+999999", "-999999", " 999999", "  12345",
                           "12345  ", "       ", "12x4567", "+-12345", "1 23456", "+      ", "-      ", "\t123456",
                           "0000000", "-000000", "99999 9", "+99999x", "++12345", "1234567"};
    for (mgd77::Field f : mgd77::measuredFields) {
        const auto& fi = mgd77::info(f);
        for (const char* text : texts) {
            // Keeps the last characters that fit the field, so one text tests different things at
            // different widths: "+-12345" is bad in seven columns but becomes the sound "-12345"
            // in six. A field wider than seven would make the subtraction wrap around and substr
            // throw, so it would need longer texts.
            const std::string t = std::string(text).substr(7 - static_cast<std::size_t>(fi.width));
            // Zeros make all the other fields readable, so an exception can come only from the
            // field under test.
            std::string rec(120, '0');
            rec.replace(static_cast<std::size_t>(fi.col - 1), t.size(), t);
            std::vector<std::string> recs{rec};
            // Dropping the field's last character leaves four of its five columns, which takes the
            // model through its cut-short branch.
            if (f == mgd77::Field::FreeAir)
                recs.push_back(rec.substr(0, static_cast<std::size_t>(fi.col - 1 + fi.width - 1)));
            for (const std::string& r : recs) {
                bool bad = false, has = false;
                std::int32_t v = 0;
                model(r.substr(static_cast<std::size_t>(fi.col - 1), static_cast<std::size_t>(fi.width)), fi, bad, has,
                      v);
                mgd77::Values values;
                const std::string what = "col " + std::to_string(fi.col) + " '" + t + "' of " +
                                         std::to_string(r.size());
                // One bad field makes the whole read throw, so there are no values left to
                // compare.
                if (bad) {
                    EXPECT_THROW(mgd77::read_values(r, values), MyException) << what;
                    continue;
                }
                ASSERT_NO_THROW(mgd77::read_values(r, values)) << what;
                EXPECT_EQ(values.has(f), has) << what;
                // Holds for missing values too: a field of 999999 reports no value, yet its stored
                // number is still 999999.
                EXPECT_EQ(values[f], v) << what;
            }
        }
    }
}

}  // namespace marvik

namespace marvik::mgd77 {

namespace {
// A 120-character MGD77 record with every field at its absent value.
std::string absent_mgd77()
{
    // Unlike no_value_record, this leaves the columns not filled below blank, among them the
    // position and the seismic line and shot point. Blank seismic columns must therefore count as
    // absent in the flag test.
    std::string r(120, ' ');
    auto put = [&](int col, const std::string& s) { r.replace(col - 1, s.size(), s); };
    put(13, "9999");
    put(17, "99");
    put(19, "99");
    put(21, "99");
    put(23, "99999");
    put(46, "999999");
    put(52, "999999");
    put(61, "999999");
    put(67, "999999");
    put(73, "+99999");
    put(91, "9999999");
    put(98, "+99999");
    put(104, "+9999");
    return r;
}

// Takes the record by value, so calls can be nested to change several fields while the base record
// stays as it was.
std::string put_at(std::string r, int col, const std::string& s)
{
    r.replace(col - 1, s.size(), s);
    return r;
}

using Piece = std::pair<Field, std::string>;
// The no-value record with `pieces` put into their fields.
std::string record_with(const std::vector<Piece>& pieces)
{
    std::string r = no_value_record();
    // Gives each repair case a sound position, 45 north and 70 west in units of 0.00001 degree, so
    // that only the pieces can call for a repair.
    put_position(r, 4500000, -7000000);
    for (const auto& [f, t] : pieces) put_field(r, f, t);
    return r;
}
}  // namespace

// The format repair of a corrected file, field by field: each case the
// fields it starts with, the fields it ends with and the fixes counted.
TEST(Mgd77, FormatRepairOfARecord)
{
    // out lists just the fields that must differ from in, or that a case wants to state outright;
    // it is laid over in to form the expected record. An empty fixes list means that any change
    // made must go uncounted.
    struct Case {
        const char* what;
        bool oldFormat;
        std::vector<Piece> in, out;
        std::vector<Fix> fixes;
    };
    // The cases separate tidying from fixing. Filling blanks with zeros, signing nines or
    // expanding an old year changes the text without a count, while an impossible value becomes
    // nines and counts. A date counts once however many parts are wrong. In the old format, 85
    // with month and day both at nines loses its year uncounted, but 07 with only the month
    // missing counts as a date fix. An old shot point is dropped when its first three characters
    // are nines or blanks, so 999123 becomes 999999.
    const Case cases[] = {
        {"a sound record", false, {{Field::Year, "1999"}, {Field::Month, "01"}, {Field::Day, "15"}}, {}, {}},
        {"record type", false, {{Field::RecordType, "7"}}, {{Field::RecordType, "5"}}, {Fix::RecordType}},
        {"time zone of letters", false, {{Field::TimeZone, "abc"}}, {{Field::TimeZone, "+99"}}, {Fix::TimeZone}},
        {"time zone zero", false, {{Field::TimeZone, " 00"}}, {{Field::TimeZone, "+00"}}, {}},
        {"time zone zero, one digit", false, {{Field::TimeZone, "  0"}}, {{Field::TimeZone, "+00"}}, {}},
        {"blank first digits of month and day",
         false,
         {{Field::Year, "2001"}, {Field::Month, " 2"}, {Field::Day, " 3"}},
         {{Field::Month, "02"}, {Field::Day, "03"}},
         {}},
        {"the 32nd day of the 13th month",
         false,
         {{Field::Year, "1999"}, {Field::Month, "13"}, {Field::Day, "32"}},
         {{Field::Year, "9999"}, {Field::Month, "99"}, {Field::Day, "99"}},
         {Fix::Date}},
        {"a year before 1800",
         false,
         {{Field::Year, "1799"}, {Field::Month, "12"}, {Field::Day, "31"}},
         {{Field::Year, "9999"}, {Field::Month, "99"}, {Field::Day, "99"}},
         {Fix::Date}},
        {"blanks in the time",
         false,
         {{Field::Hour, " 5"}, {Field::MinutesX1000, " 1234"}},
         {{Field::Hour, "05"}, {Field::MinutesX1000, "01234"}},
         {}},
        {"the 25th hour",
         false,
         {{Field::Hour, "25"}, {Field::MinutesX1000, "01000"}},
         {{Field::Hour, "99"}, {Field::MinutesX1000, "99999"}},
         {Fix::Time}},
        {"codes out of their sets",
         false,
         {{Field::PosType, "7"}, {Field::BathTypeCode, "8"}, {Field::MagResSensor, "5"}, {Field::NavQual, "7"}},
         {{Field::PosType, "9"}, {Field::BathTypeCode, "9"}, {Field::MagResSensor, "9"}, {Field::NavQual, "9"}},
         {Fix::PosType, Fix::TypeCode, Fix::MagSensor, Fix::NavQual}},
        {"codes in their sets",
         false,
         {{Field::PosType, "3"}, {Field::BathTypeCode, "1"}, {Field::MagResSensor, "2"}, {Field::NavQual, "6"}},
         {{Field::PosType, "3"}, {Field::BathTypeCode, "1"}, {Field::MagResSensor, "2"}, {Field::NavQual, "6"}},
         {}},
        {"correction code with a blank", false, {{Field::BathCorrCode, " 3"}}, {{Field::BathCorrCode, "03"}}, {}},
        {"correction code of letters",
         false,
         {{Field::BathCorrCode, "xx"}},
         {{Field::BathCorrCode, "99"}},
         {Fix::CorrCode}},
        {"correction code zero", false, {{Field::BathCorrCode, "00"}}, {{Field::BathCorrCode, "99"}}, {Fix::CorrCode}},
        {"blank seismics",
         false,
         {{Field::SeisLine, ""}, {Field::SeisShotPoint, ""}},
         {{Field::SeisLine, "99999"}, {Field::SeisShotPoint, "999999"}},
         {}},
        {"unsigned no-value forms",
         false,
         {{Field::MagRes, "999999"},
          {Field::MagSensorDepth, " 99999"},
          {Field::Eotvos, "999999"},
          {Field::MagDiurnal, "99999"},
          {Field::FreeAir, " 9999"}},
         {{Field::MagRes, "+99999"},
          {Field::MagSensorDepth, "+99999"},
          {Field::Eotvos, "+99999"},
          {Field::MagDiurnal, "+9999"},
          {Field::FreeAir, "+9999"}},
         {}},
        {"old format, 85 January 15",
         true,
         {{Field::RecordType, "3"}, {Field::Year, "  85"}, {Field::Month, "01"}, {Field::Day, "15"}},
         {{Field::Year, "1985"}},
         {}},
        {"old format, 85 without month and day",
         true,
         {{Field::RecordType, "3"}, {Field::Year, "  85"}},
         {{Field::Year, "9999"}},
         {}},
        {"old format, 07 January 15",
         true,
         {{Field::RecordType, "3"}, {Field::Year, "  07"}, {Field::Month, "01"}, {Field::Day, "15"}},
         {{Field::RecordType, "5"}, {Field::Year, "2007"}},
         {}},
        {"old format, 12 and 13",
         true,
         {{Field::RecordType, "3"}, {Field::Year, "  13"}, {Field::Month, "01"}, {Field::Day, "15"}},
         {{Field::Year, "1913"}},
         {}},
        {"old format, missing month",
         true,
         {{Field::RecordType, "3"}, {Field::Year, "  07"}, {Field::Month, "99"}, {Field::Day, "15"}},
         {{Field::Year, "9999"}, {Field::Month, "99"}, {Field::Day, "99"}},
         {Fix::Date}},
        {"old format, year of letters",
         true,
         {{Field::RecordType, "3"}, {Field::Year, "  xx"}, {Field::Month, "01"}, {Field::Day, "15"}},
         {{Field::Year, "9999"}, {Field::Month, "99"}, {Field::Day, "99"}},
         {}},
        {"old format, shot point 999",
         true,
         {{Field::RecordType, "3"}, {Field::SeisShotPoint, "999123"}},
         {{Field::SeisShotPoint, "999999"}},
         {}},
        {"old format, shot point of 3 blanks",
         true,
         {{Field::RecordType, "3"}, {Field::SeisShotPoint, "   123"}},
         {{Field::SeisShotPoint, "999999"}},
         {}},
        {"old format, shot point kept",
         true,
         {{Field::RecordType, "3"}, {Field::SeisShotPoint, "123456"}},
         {{Field::SeisShotPoint, "123456"}},
         {}},
        {"current format, type 3 counted",
         false,
         {{Field::RecordType, "3"}, {Field::Year, "  85"}},
         {{Field::RecordType, "5"}, {Field::Year, "9999"}},
         {Fix::RecordType, Fix::Date}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string want = record_with(c.in);
        for (const auto& [f, t] : c.out) put_field(want, f, t);
        std::string r = record_with(c.in);
        const Fixes fixes = repair_record(r, c.oldFormat);
        // An old-format record always ends as type 5, uncounted; only in a current-format file is
        // a type 3 reported as a fix.
        if (c.oldFormat) put_field(want, Field::RecordType, "5");
        // Comparing the whole record also catches a repair that disturbs a field the case doesn't
        // mention.
        EXPECT_EQ(r, want);
        // Goes through every kind of fix, so one reported without cause fails just as a missing
        // one does.
        for (int i = 0; i < fixCount; ++i) {
            const Fix f = static_cast<Fix>(i);
            EXPECT_EQ(fixes.has(f), std::find(c.fixes.begin(), c.fixes.end(), f) != c.fixes.end()) << "fix " << i;
        }
    }
}

TEST(Mgd77, FieldsWrittenAndRead)
{
    std::string r = no_value_record();
    put_position(r, -1234567, 17000000);
    // Numbers are right-aligned in blanks with the sign next to the digits, as the texts below
    // show.
    put_int(r, Field::CorrDepth, 12346);
    put_int(r, Field::FreeAir, -123);
    put_no_value(r, Field::MagRes);
    EXPECT_EQ(text(r, Field::Lat), "-1234567");
    EXPECT_EQ(text(r, Field::Lon), " 17000000");
    EXPECT_EQ(text(r, Field::CorrDepth), " 12346");
    EXPECT_EQ(text(r, Field::FreeAir), " -123");
    EXPECT_EQ(text(r, Field::MagRes), "+99999");
    // Six digits can't go into five columns. The width has to be checked before anything is
    // written, since the old text must survive the refusal.
    EXPECT_THROW(put_int(r, Field::FreeAir, 123456), MyException);
    EXPECT_EQ(text(r, Field::FreeAir), " -123") << "a refused value leaves the field alone";

    EXPECT_EQ(required_int(r, Field::CorrDepth), 12346);
    put_field(r, Field::CorrDepth, " 12x4");
    // The message is checked as well as the type, which EXPECT_THROW alone can't do. It quotes the
    // text without its surrounding blanks.
    try {
        required_int(r, Field::CorrDepth);
        ADD_FAILURE() << "not an integer read";
    } catch (const MyException& e) {
        EXPECT_EQ(std::string(e.what()), "'12x4' is not a valid integer value");
    }

    struct Case {
        const char* in;
        const char* out;
        bool wrapped;
    };
    // Wrapping moves the value by a full turn of 36000000: -18500000 becomes 17500000. Exactly 180
    // degrees is left alone on either side, so the two spellings of that meridian aren't merged.
    for (const Case& c : {Case{"-18500000", " 17500000", true}, Case{" 18000001", "-17999999", true},
                          Case{"-18000000", "-18000000", false}, Case{" 18000000", " 18000000", false}}) {
        put_field(r, Field::Lon, c.in);
        EXPECT_EQ(wrap_longitude(r), c.wrapped) << c.in;
        EXPECT_EQ(text(r, Field::Lon), c.out);
    }
    put_field(r, Field::Lon, "      abc");
    EXPECT_THROW(wrap_longitude(r), MyException);
}

TEST(Mgd77, ParameterFlagsOfARecordLeaveOutFieldsAtTheirNines)
{
    struct Case {
        std::string record;
        const char* flags;
    };
    const std::string none = absent_mgd77();
    // Even the absent record has flags 1, 4 and 5 set. A date sets flag 2 only when year, month
    // and day are all present, and a time sets flag 3 from hour and minutes together. A number
    // sets its flag unless it is in a no-value form, so -99999 at column 73 sets flag 10 but the
    // unsigned nines don't.
    const Case cases[] = {
        {none, "1001100000000000000000"},
        {put_at(none, 13, "2001"), "1001100000000000000000"},  // month still 99
        {put_at(put_at(put_at(none, 13, "2001"), 17, "02"), 19, "03"), "1101100000000000000000"},
        {put_at(put_at(none, 21, "12"), 23, "30000"), "1011100000000000000000"},
        {put_at(none, 73, "-99999"), "1001100001000000000000"},  // -9999.9 nT, beside the no-value "+99999"
        {put_at(none, 73, " 99999"), "1001100000000000000000"},  // an unsigned spelling of no value
        {put_at(none, 73, "  1234"), "1001100001000000000000"},
        {put_at(none, 46, "012345"), "1001110000000000000000"},
        {put_at(none, 91, "9801234"), "1001100000000000010000"},
        {put_at(none, 104, "-0012"), "1001100000000000000100"},
        {put_at(put_at(none, 109, "L0001"), 114, "000123"), "1001100000000000000011"},
        {put_at(none, 109, "99999"), "1001100000000000000000"},
        {none.substr(0, 60), "1001100000000000000000"},  // a short record reads nothing past its end
    };
    for (const auto& c : cases) {
        // Each case starts again from the base flags, so a flag set by one record can't show up in
        // the next.
        TparamFlags f = paramFlagsBase;
        set_param_flags(c.record, f);
        EXPECT_EQ(param_flags_text(f), c.flags) << c.record;
    }
}

}  // namespace marvik::mgd77
