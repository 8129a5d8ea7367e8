/*
 * Checks the decoding of input fields into a MAG88T record, one field at a time, with a state that
 * outlives the record. A record is started, its fields are decoded until one of them drops it, and
 * it is finished if it was kept; missing magnetic components are derived in a separate step
 * afterwards. Each decoded field answers with texts to log or ask and with ids it found, leaving
 * the asking to the caller. Two helpers used before decoding are covered as well: the date from a
 * header line and the repair of lines from certain sources.
 */
#include "formats/layout/mag88t_input.h"

#include "foundation/strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace marvik {

namespace {

// Decodes one record's fields, as the converter does, and gathers what the
// fields asked to tell.
struct Decoded {
    Tm88tRay rec;
    bool keep = true;
    // One entry for each field decoded. When the record is dropped, the last entry belongs to the
    // field that dropped it, and the fields after it have none.
    std::vector<Mag88tFieldResult> results;
};

// The state comes from the caller, so a test can pass the same one again to imitate successive
// records of a file. The default line number 7 is the one that appears in the expected messages.
Decoded decode(Mag88tInputState& st, const std::vector<int>& kinds, const std::vector<std::string>& fields,
               const std::string& noValue = "", long line = 7)
{
    Decoded d;
    // Has to come before the first field, since it prepares both the state and the empty record.
    start_mag88t_record(st, d.rec);
    const layout::NoValueRule nv = layout::no_value_rule(noValue);
    for (std::size_t i = 0; i < kinds.size() && d.keep; ++i) {
        d.results.push_back(decode_mag88t_field(kinds[i], fields[i], nv, line, st, d.rec));
        d.keep = d.results.back().keep;
    }
    // A dropped record is not finished, so values that are put together in this step are missing
    // from it.
    if (d.keep) finish_mag88t_record(st, d.rec);
    return d;
}

}  // namespace

// The kind constants and the catalogue are separate lists that must stay in the same order.
// Checking the first and last date kinds and one more label catches an entry inserted in just one
// of them.
TEST(Mag88tInput, CatalogueKeysAreUniqueAndTheDateKindsAreTheDateOnes)
{
    for (std::size_t i = 0; i < Mag88tInputFieldCatalogue.size(); ++i)
        for (std::size_t j = i + 1; j < Mag88tInputFieldCatalogue.size(); ++j)
            EXPECT_NE(Mag88tInputFieldCatalogue[i].key, Mag88tInputFieldCatalogue[j].key) << i << " " << j;
    EXPECT_EQ(Mag88tInputFieldCatalogue[mag88tFirstDateKind].key, "DATE_YYYYMMDD");
    EXPECT_EQ(Mag88tInputFieldCatalogue[mag88tLastDateKind].key, "YYYYJJJHHMMSSs");
    EXPECT_EQ(Mag88tInputFieldCatalogue[mkIGRF_CORR].label, "IGRF Correction Used");
}

// What a field gives the converter to log or ask, and whether the record
// stays; the converter puts the survey id before the texts of the survey.
TEST(Mag88tInput, FieldsSayWhatToTellAndWhetherTheRecordStays)
{
    // An impossible position drops the record and raises a question, while a value that stands for
    // no position drops it with a log text alone. Co-latitude -5 is latitude 90 + 5 = 95 and so
    // bad; the message still quotes the -5 that was entered. A total field out of range is set to
    // nil and the record stays. The digits 14400 are day 400 of 2014, an error, but day 999
    // silently means no date.
    struct Case {
        std::vector<int> kinds;
        std::vector<std::string> fields;
        bool keep;
        const char* log;
        const char* question;
        bool ofSurvey;
    } cases[] = {
        {{mkLAT, mkLON}, {"45", "10"}, true, "", "", false},
        {{mkLAT}, {"95"}, false, "Bad Latitude 95 at rec 7 Skip Record", "Bad Latitude 95 at rec 7 Skip Record", true},
        {{mkCOLAT},
         {"-5"},
         false,
         "Bad Latitude -5 at rec 7 Skip Record",
         "Bad Latitude -5 at rec 7 Skip Record",
         true},
        // A co-latitude of -9 is a latitude of 99: no position.
        {{mkCOLAT}, {"-9"}, false, "No Latitude -9 at rec 7 Skip Record", "", true},
        {{mkLAT}, {"-99"}, false, "No Latitude -99 at rec 7 Skip Record", "", true},
        {{mkLON},
         {"600"},
         false,
         "Bad Longitude 600 at rec 7  Skip Record",
         "Bad Longitude 600 at rec 7  Skip Record",
         true},
        {{mkLON}, {"999"}, false, "No Longitude 999 at rec 7  Skip Record", "", true},
        // 0..360 longitudes are turned into -180..180, not refused.
        {{mkLON}, {"359.5"}, true, "", "", false},
        {{mkMAG_TOTOBS}, {"5000"}, true, "Total Field out of range 5000 at rec 7 Set to nil", "", true},
        {{mkYYJDAY},
         {"14400"},
         true,
         "Error in Conversion to YYYYMMDD from Year/Julian Day: 2014 400",
         "Error in Conversion to YYYYMMDD from Year/Julian Day: 2014 400\r\nDate will be NIL for rec 7",
         true},
        {{mkYYJDAY}, {"14999"}, true, "", "", false},
        {{mkYEAR, mkJDAY}, {"2099", "1"}, true, "Error in date:20990101", "", false},
        {{mkYYYYJJJHHMMSSs}, {"17000011200000"}, true, "Error in date:17000101", "", false},
    };
    for (const Case& c : cases) {
        // A new state for each row, because parts of dates and positions would otherwise pass from
        // one row to the next.
        Mag88tInputState st;
        const Decoded d = decode(st, c.kinds, c.fields);
        // The answer of the last field decoded; for year and day in separate columns that is the
        // day, where the date is complete.
        const Mag88tFieldResult& r = d.results.back();
        EXPECT_EQ(d.keep, c.keep) << c.fields.back();
        EXPECT_EQ(r.log, c.log) << c.fields.back();
        EXPECT_EQ(r.question, c.question) << c.fields.back();
        EXPECT_EQ(r.ofSurvey, c.ofSurvey) << c.fields.back();
    }
}

TEST(Mag88tInput, IdColumnsGiveTheirIdsAndAnEmptySurveyIdIsRefused)
{
    Mag88tInputState st;
    Decoded d = decode(st, {mkSURVEY_ID, mkLINEID}, {" ab12 ", "L7"});
    // The survey id is trimmed and keeps its letter case.
    EXPECT_EQ(d.results[0].surveyId, std::optional<std::string>("ab12"));
    EXPECT_EQ(d.results[1].lineId, std::optional<std::string>("L7"));
    EXPECT_FALSE(d.results[0].lineId);
    d = decode(st, {mkLINEID}, {"pm-world_53-70a"});
    // A line id beginning with pm gets flt put before it.
    EXPECT_EQ(d.results[0].lineId, std::optional<std::string>("fltpm-world_53-70a"));
    d = decode(st, {mkLINEID}, {""});
    // An empty line id is still an id that was given, distinct from a field that carries none.
    EXPECT_EQ(d.results[0].lineId, std::optional<std::string>(""));
    try {
        decode(st, {mkSURVEY_ID}, {"  "});
        ADD_FAILURE() << "an empty survey id was taken";
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "ERROR: Bad or Blank Survey Id in recs");
    }
}

// Parts of a value in separate columns are kept from record to record and
// from file to file; the year and month of the file start afresh.
TEST(Mag88tInput, PartsAreKeptInTheStateBetweenRecords)
{
    Mag88tInputState st;
    decode(st, {mkHOUR_HH, mkLAT_sDD}, {"7", "-12"});
    // Hour and degrees come from the record before: 7 h and 5 min give 070500, and -12 with 30
    // minutes gives -12.5.
    Decoded d = decode(st, {mkMIN_MM, mkLAT_sMM, mkLAT_sSS}, {"5", "30", "0"});
    EXPECT_EQ(d.rec[m88tTIME], "070500");
    EXPECT_EQ(d.rec[m88tLAT], "-12.5");
    // The time as a number has the digits HHMMSS and is not a count of seconds: 7 * 10000 + 5 *
    // 100 = 70500.
    EXPECT_EQ(st.file.t, 70500.0);
    d = decode(st, {mkSEC_SS}, {"30.5"});
    EXPECT_EQ(d.rec[m88tTIME], "070530.5");
    EXPECT_EQ(st.file.t, 70530.5);

    decode(st, {mkYEAR, mkMONTH}, {"95", "7"});
    d = decode(st, {mkDAY}, {"15"});
    EXPECT_EQ(d.rec[m88tDATE], "19950715");
    // Begins a new file. The year and month are forgotten, so a day alone can no longer make a
    // date and must be refused.
    st.file = {};
    EXPECT_THROW(decode(st, {mkDAY}, {"15"}), MyException);

    // The hemisphere letter belongs to its record only.
    d = decode(st, {mkLAT_H, mkLAT}, {"S", "45"});
    EXPECT_EQ(d.rec[m88tLAT], "-45");
    d = decode(st, {mkLAT}, {"45"});
    EXPECT_EQ(d.rec[m88tLAT], "45");
}

TEST(Mag88tInput, NoValueTextBlanksAFieldButNotTheDegreeParts)
{
    Mag88tInputState st;
    // Without quotes the no-value text counts anywhere in a field, so 1-9999 is blanked as well as
    // -99990.
    Decoded d = decode(st, {mkMAG_RES, mkALT_GPS_M, mkLAT_sDD, mkLAT_sMM, mkLAT_sSS},
                       {"-99990", "1-9999", "10", "0", "0"}, "-9999");
    EXPECT_EQ(d.rec[m88tMAG_RES], "");
    EXPECT_EQ(d.rec[m88tALT_GPS], "");
    EXPECT_EQ(d.rec[m88tLAT], "10");
    // In quotes the text must be the whole field, and -99990 stays a value.
    d = decode(st, {mkMAG_RES}, {"-99990"}, "\"-9999\"");
    EXPECT_EQ(d.rec[m88tMAG_RES], "-99990");
}

TEST(Mag88tInput, VectorComponentsGiveTheMissingOnes)
{
    // With these numbers the horizontal part is about 20056.21 and the total about 44746.53. The
    // negative east component makes the declination negative, which atan2 takes from the signs of
    // both arguments.
    const double x = 20000, y = -1500.5, z = 40000;
    Mag88tInputState st;
    Decoded d = decode(st, {mkMAG_X_NRTH, mkMAG_Y_EAST, mkMAG_Z_VERT}, {"20000", "-1500.5", "40000"});
    // Deriving is not part of finishing the record, so it has to be called by itself.
    derive_mag88t_components(st, d.rec);
    // Two decimals of nT; angles in degrees with pi as 3.14159.
    const double h = std::sqrt(x * x + y * y);
    // The record holds text with two decimals, so it may differ from the exact value by half of
    // the last digit.
    EXPECT_NEAR(std::stod(d.rec[m88tMAG_TOTOBS]), std::sqrt(x * x + y * y + z * z), 0.005);
    EXPECT_NEAR(std::stod(d.rec[m88tMAG_HORIZ]), h, 0.005);
    EXPECT_NEAR(std::stod(d.rec[m88tMAG_DECLIN]), std::atan2(y, x) * 180.0 / 3.14159, 0.0001);
    EXPECT_NEAR(std::stod(d.rec[m88tMAG_INCLIN]), std::atan2(z, h) * 180.0 / 3.14159, 0.0001);
    // Given values stay.
    d = decode(st, {mkMAG_X_NRTH, mkMAG_Y_EAST, mkMAG_TOTOBS, mkMAG_DECLIN}, {"20000", "-1500.5", "50000", "3"});
    derive_mag88t_components(st, d.rec);
    EXPECT_EQ(d.rec[m88tMAG_TOTOBS], "50000");
    EXPECT_EQ(d.rec[m88tMAG_DECLIN], "3");
    EXPECT_EQ(d.rec[m88tMAG_INCLIN], "");
}

// Day 365 of 1995 is December 31, and day 60 of the leap year 2000 is February 29. Blanks after
// the equals sign are skipped. A missing key is named in the result with date 0, the year being
// looked for first, so an empty header reports YR=. An old year such as 1795 is returned as it is.
TEST(Mag88tInput, PmHeaderGivesTheDateOfItsYearAndDay)
{
    struct Case {
        const char* header;
        const char* missing;
        int yyyymmdd;
    } cases[] = {
        {"flight YR=1995 JDY=365 other", "", 19951231},
        {"YR=2000  JDY=  60", "", 20000229},
        {"YR=1795 JDY=10", "", 17950110},  // out of range: the converter asks
        {"YR=1995 no day here", "JDY=", 0},
        {"JDY=10", "YR=", 0},
        {"", "YR=", 0},
    };
    for (const Case& c : cases) {
        const PmHeaderDate d = read_pm_header_date(c.header);
        EXPECT_EQ(d.missingKey, c.missing) << c.header;
        EXPECT_EQ(d.yyyymmdd, c.yyyymmdd) << c.header;
    }
    // Both keys are present but the day does not exist; unlike a missing key, this raises an
    // exception.
    try {
        read_pm_header_date("YR=1995 JDY=400");
        ADD_FAILURE() << "day 400 was taken";
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "Header Conversion to Julian Day from 1995400");
    }
}

TEST(Mag88tInput, SourcesHaveTheirLinesRepaired)
{
    // The source is told from the beginning of the name without regard to letter case. The letters
    // pm alone are not enough, as pmx shows.
    EXPECT_EQ(file_source_of("PM-flt12"), FileSource::Pm);
    EXPECT_EQ(file_source_of("navo-x"), FileSource::NrlNavoNorda);
    EXPECT_EQ(file_source_of("pmx"), FileSource::None);
    // The replacement is padded with four blanks to the ten characters of -9999.9999, so columns
    // further on do not move. Blanks around the double colons are removed for the second source
    // alone.
    EXPECT_EQ(repair_source_line(FileSource::Pm, "1,-9999.9999, 12 ::30"), "1,    -99999, 12 ::30");
    EXPECT_EQ(repair_source_line(FileSource::NrlNavoNorda, "12 ::30:: 15,-9999.9999"), "12::30::15,    -99999");
    EXPECT_EQ(repair_source_line(FileSource::None, "12 ::30,-9999.9999"), "12 ::30,-9999.9999");
}

}  // namespace marvik
