#include "formats/mgd77t/m77t_encode.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace marvik::mgd77t {

TEST(TrackLines, ColumnNumbersAreWrittenInTheirTidiedForms)
{
    struct Case {
        ColumnForm form;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {Mgd77tColumnForms[m77tLAT], 45.5, "45.5"},
        {Mgd77tColumnForms[m77tLAT], 12.0, "12"},
        {Mgd77tColumnForms[m77tLAT], 0.0, "0"},
        {Mgd77tColumnForms[m77tLAT], -0.25, "-0.25"},
        {Mgd77tColumnForms[m77tLAT], 45.1234567, "45.123457"},
        {Mgd77tColumnForms[m77tLON], 180.0, "180"},
        {Mgd77tColumnForms[m77tLON], -180.0, "-180"},
        {Mgd77tColumnForms[m77tTIME], 5.5, "0005.5"},   // 00:05:30
        {Mgd77tColumnForms[m77tTIME], 1230.0, "1230"},  // 12:30:00
        {Mgd77tColumnForms[m77tBAT_TTIME], 4.0 / 3.0, "1.33333"},
        {Mgd77tColumnForms[m77tCORR_DEPTH], 1234.567, "1234.57"},
        {Mag88tColumnForms[m88tTIME], 10203.5, "010203.5"},  // 01:02:03.5
        {Mag88tColumnForms[m88tALT_GPS], 305.25, "305.2"},
    };
    for (const auto& c : cases) EXPECT_EQ(number_text(c.value, c.form), c.text) << c.value;
}

TEST(TrackLines, NumbersKeepTheirPointUnderACommaLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(field_text(m77tLAT, 45.5), "45.5");
    EXPECT_EQ(number_of("12.5"), 12.5);
    std::setlocale(LC_ALL, saved.c_str());
}

// The same value written by each program that writes these fields. The
// programs differ only where their own forms say so: the sounding plotter's
// travel times (four decimals) and repaired times (five), positions it
// repairs (".0" kept), longitudes it folds (a general number) and codes 0
// and 9 (left empty); the MAG88T converter's derived angles (four decimals).
// The trackline plotter, the MGD77T converter and the merger write every
// value in its column's form.
TEST(TrackLines, EachProgramWritesTheSameValuesInItsOwnForms)
{
    struct Case {
        const char* what;
        std::string written;
        const char* expected;
    };
    const double ttime = 4.0 / 3.0, time = 1230.123456, angle = 53.130102;
    const Case cases[] = {
        // BAT_TTIME 1.333... s
        {"plotter travel time", number_text(ttime, forms::plotterTravelTime), "1.3333"},
        {"trackline travel time", field_text(m77tBAT_TTIME, ttime), "1.33333"},
        // TIME 12:30 and 0.123456 minutes; 00:05:30
        {"plotter repaired time", number_text(time, forms::repairedTime), "1230.12346"},
        {"trackline time", field_text(m77tTIME, time), "1230.1235"},
        {"plotter repaired early time", number_text(5.5, forms::repairedTime), "0005.5"},
        {"trackline early time", field_text(m77tTIME, 5.5), "0005.5"},
        // LAT and LON of whole degrees
        {"plotter repaired latitude", lat_text(30.0, PointZero::Kept), "30.0"},
        {"plotter edited latitude", lat_text(30.0), "30"},
        {"trackline latitude", field_text(m77tLAT, 30.0), "30"},
        {"converter latitude", field_text(m88tLAT, 30.0), "30"},
        {"plotter repaired longitude", lon_text(-20.0, PointZero::Kept), "-20.0"},
        {"trackline longitude", field_text(m88tLON, -20.0), "-20"},
        // A longitude folded into -180..180
        {"plotter folded longitude", folded_lon_text(190.87654322 - 360.0), "-169.12345678"},
        {"trackline folded longitude", field_text(m88tLON, 190.87654322 - 360.0), "-169.123457"},
        // Quality codes 9, 0 and 5, and none
        {"plotter code 9", code_text(9, CodeForm::NineIsEmpty), ""},
        {"trackline code 9", code_text(9, CodeForm::AnyCode), "9"},
        {"plotter code 0", code_text(0, CodeForm::NineIsEmpty), ""},
        {"trackline code 0", code_text(0, CodeForm::AnyCode), "0"},
        {"plotter code 5", code_text(5, CodeForm::NineIsEmpty), "5"},
        {"trackline code 5", code_text(5, CodeForm::AnyCode), "5"},
        {"plotter no code", code_text(std::nullopt, CodeForm::NineIsEmpty), ""},
        {"trackline no code", code_text(std::nullopt, CodeForm::AnyCode), ""},
        // MAG_DECLIN 53.130102 degrees
        {"converter derived declination", number_text(angle, forms::derivedAngle), "53.1301"},
        {"trackline declination", field_text(m88tMAG_DECLIN, angle), "53.13"},
        {"converter declination taken over", tidied_text(" 53.1300"), "53.13"},
        // Values every program writes alike
        {"depth from decimetres", field_text(m77tCORR_DEPTH, 30305 / 10.0), "3030.5"},
        {"no depth", field_text(m77tCORR_DEPTH, std::nullopt), ""},
        {"negative zero", field_text(m77tCORR_DEPTH, -0.0), "0"},
        {"rounded magnetics", field_text(m77tMAG_TOT, 54321.675), "54321.68"},
        {"altitude from feet", field_text(m88tALT_BAROM, 1000 * 0.3048), "304.8"},
        {"date", date_text(20140214), "20140214"},
        {"date from its parts", date_text(2014, 2, 14), "20140214"},
        {"MAG88T time to the minute", m88t_whole_time_text(3000), "003000"},
        {"MAG88T time in its column", field_text(m88tTIME, 3000.0), "003000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.written, c.expected) << c.what;
}

}  // namespace marvik::mgd77t
