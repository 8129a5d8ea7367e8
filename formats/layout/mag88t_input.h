// Converts the fields of a user-described aeromagnetic data file into the
// texts of one MAG88T record: the 57 kinds an input column can be mapped to,
// what each kind makes of its field, the components the vector fields give,
// and what some sources write in their own way (the pm- header's date, their
// missing values). The MAG88T converter asks, logs and keeps the run's ids;
// this part only decodes, and says what the converter is to tell.
//
// Some parts of a value come in separate columns (year, month and day; hour
// and minute; degrees and minutes). Those parts are kept in the state from one
// record to the next until a column overwrites them, so a layout gives each
// composite value's parts in one record, in the catalogue's order (YEAR and
// MONTH before DAY, degrees and minutes before seconds).
#pragma once

#include "formats/layout/input_positions.h"
#include "formats/layout/layout_options.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/records.h"

#include <array>
#include <optional>
#include <string>

namespace marvik {

inline constexpr int mag88tInputKindCount = 57;

enum Mag88tInputKind : int {
    mkSKIP_FIELD,
    mkSURVEY_ID,
    mkLINEID,
    mkDATE_YYYYMMDD,
    mkDATE_MMDDYY,
    mkYEAR,
    mkMONTH,
    mkDAY,
    mkJDAY,
    mkYYJDAY,
    mkYY_YYY,
    mkYYYYJJJHHMMSSs,
    mkTIME_HHMM,
    mkTIME_HHMMSS,
    mkTIME_HH_MM_SS,
    mkHOUR_HH,
    mkMIN_MM,
    mkSEC_SS,
    mkSECSPASTHR,
    mkTIMEINMIN,
    mkTIMEINSEC,
    mkCOLAT,
    mkLAT,
    mkLON,
    mkLAT_sDD,
    mkLAT_sMM,
    mkLAT_sSS,
    mkLON_sDDD,
    mkLON_sMM,
    mkLON_sSS,
    mkLAT_sDDMMSSsss,
    mkLON_sDDDMMSSsss,
    mkLAT_DDMMSSsssH,
    mkLON_dDDMMSSsssH,
    mkLAT_sMMm,
    mkLON_sMMm,
    mkLAT_H,
    mkLON_H,
    mkNAVFIX_SECSTO,
    mkALT_BAROM_FT,
    mkALT_BAROM_KM,
    mkALT_BAROM_M,
    mkALT_GPS_M,
    mkALT_RADAR_M,
    mkFIDUCIAL,
    mkTRK_DIR,
    mkMAG_TOTOBS,
    mkMAG_TOTCOR,
    mkMAG_RES,
    mkMAG_DECLIN,
    mkMAG_HORIZ,
    mkMAG_X_NRTH,
    mkMAG_Y_EAST,
    mkMAG_Z_VERT,
    mkMAG_INCLIN,
    mkMAG_DICORR,
    mkIGRF_CORR
};

// The kinds that give a record its date.
inline constexpr int mag88tFirstDateKind = mkDATE_YYYYMMDD;
inline constexpr int mag88tLastDateKind = mkYYYYJJJHHMMSSs;

inline constexpr std::array<InputFieldKindInfo, mag88tInputKindCount> Mag88tInputFieldCatalogue{{
    {"SKIP_FIELD", "Skip Field"},
    {"SURVEY_ID", "Survey Id"},
    {"LINEID", "Line/Track/Segment Id"},
    {"DATE_YYYYMMDD", "Date YYYYMMDD"},
    {"DATE_MMDDYY", "Date MMDDYY"},
    {"YEAR", "Year YYYY or YY"},
    {"MONTH", "Month MM"},
    {"DAY", "Day DD"},
    {"JDAY", "Julian Day JJJ"},
    {"YYJDAY", "YearJulianDay YYJJJ"},
    {"YY.YYY", "Year as Date YY.YYY"},
    {"YYYYJJJHHMMSSs", "Date-Time YYYYJJJHHMMSSs"},
    {"TIME_HHMM", "Time HHMM.mmm"},
    {"TIME_HHMMSS", "Time HHMMSS.sss"},
    {"TIME_HH_MM_SS", "Time Delimited HH:MM:SS.sss"},
    {"HOUR_HH", "Hour HH"},
    {"MIN_MM", "Min MM"},
    {"SEC_SS", "Seconds SS.sss"},
    {"SECSPASTHR", "Seconds past Hour SSSS.ss"},
    {"TIMEINMIN", "Time: Minutes from Midnight MMMM.mmm"},
    {"TIMEINSEC", "Time: Seconds from Midnight SSSSS.sss"},
    {"COLAT", "CoLatitude Decimal Deg"},
    {"LAT", "Latitude Decimal Deg"},
    {"LON", "Longitude Decimal Deg"},
    {"LAT_sDD", "Latitude Degrees -DD"},
    {"LAT_sMM", "Latitude Minutes -MM"},
    {"LAT_sSS", "Latitude Seconds -SS.sss"},
    {"LON_sDDD", "Longitude Degrees -DDD"},
    {"LON_sMM", "Longitude Minutes -MM"},
    {"LON_sSS", "Longitude Seconds -SS.sss"},
    {"LAT_sDDMMSSsss", "Latitude -DDMMSS.sss"},
    {"LON_sDDDMMSSsss", "Longitude -DDDMMSS.sss"},
    {"LAT_DDMMSSsssH", "Latitude DDMMSS.sssH"},
    {"LON_dDDMMSSsssH", "Longitude DDDMMSS.sssH"},
    {"LAT_sMMm", "Latitude Minutes -MMm"},
    {"LON_sMMm", "Longitude Minutes -MMm"},
    {"LAT_H", "Latitude Hemisphere (N or S)"},
    {"LON_H", "Longitude Hemisphere (E or W)"},
    {"NAVFIX_SECSTO", "Time in seconds to nav fix SSSS.s"},
    {"ALT_BAROM_FT", "Altitude-Barometric feet"},
    {"ALT_BAROM_KM", "Altitude-Barometric km"},
    {"ALT_BAROM_M", "Altitude-Barometric meters"},
    {"ALT_GPS_M", "Altitude-GPS meters"},
    {"ALT_RADAR_M", "Altitude-Radar meters"},
    {"FIDUCIAL", "Fiducial Id"},
    {"TRK_DIR", "Track/Line Direction"},
    {"MAG_TOTOBS", "Total Field Observed or Sensor 1"},
    {"MAG_TOTCOR", "Total Field Corrected or Sensor 2"},
    {"MAG_RES", "Residual Field"},
    {"MAG_DECLIN", "D: Field Declination"},
    {"MAG_HORIZ", "H: Horizontal Intensity"},
    {"MAG_X_NRTH", "X: North Vector Component"},
    {"MAG_Y_EAST", "Y: East Vector Component"},
    {"MAG_Z_VERT", "Z: Vertical Component"},
    {"MAG_INCLIN", "I: Field Inclination"},
    {"MAG_DICORR", "Diurnal Correction"},
    {"IGRF_CORR", "IGRF Correction Used"},
}};

// Where a file comes from, by the start of its name: some sources write
// their missing values and headers in a way of their own.
enum class FileSource { None, Pm, NrlNavoNorda };
FileSource file_source_of(const std::string& baseName);

// A data line of such a source before it is split: a missing value written
// as -9999.9999 becomes one the no-value rules know, and nrl, navo and norda
// lose the blanks they pad their time separators with.
std::string repair_source_line(FileSource source, const std::string& line);

// The date a pm- file's first line gives with "YR=" (4 characters) and
// "JDY=" (4 characters after it). `missingKey` names the first of the two the
// line lacks ("YR=" or "JDY="); the date is then unknown. A year and day
// that make no date raise MyException ("Header Conversion to Julian Day
// from ..."); a date outside 1800-01-01 .. today is returned for the caller
// to question.
struct PmHeaderDate {
    std::string missingKey;
    int year = 0, jday = 0;
    int yyyymmdd = 0;
};
PmHeaderDate read_pm_header_date(const std::string& headerLine);

// What decoding keeps between fields, records and files.
struct Mag88tInputState {
    // Of the file being read (a new file starts them afresh): the YEAR and
    // MONTH columns, and the record's time as HHMMSS.sss, which the caller's
    // midnight roll-over of records without a date column reads.
    struct File {
        int year = -1, month = -1;
        double t = 9999.0;
    } file;
    // Parts of values given in several columns, and the last position and
    // components; kept between records and files.
    double hour = 0.0, minute = 0.0;
    DegreeParts parts;
    double lat = 0.0, lon = 0.0;
    double x = 0.0, y = 0.0, z = 0.0, h = 0.0;
    // Hemisphere letters of the record being read, and whether its time was
    // rounded past midnight (its date moves on by a day when finished).
    bool latSouth = false, lonWest = false;
    bool timeNextDay = false;
};

// What one field asks of the caller besides the texts it wrote.
struct Mag88tFieldResult {
    bool keep = true;  // false: the record is to be skipped
    // The survey id or line id a SURVEY_ID or LINEID column gave.
    std::optional<std::string> surveyId, lineId;
    // A line for the survey's log and, when not empty, a question whether
    // to go on (an error); both begin with the survey id and ": " when
    // `ofSurvey` is set.
    std::string log, question;
    bool ofSurvey = false;
};

// Clears `rec` and the record's hemisphere letters before its first field.
void start_mag88t_record(Mag88tInputState& st, Tm88tRay& rec);

// Decodes the field of one input column (`raw`, untrimmed, as the line was
// split; `lineNumber` is named in the notes) into the columns of `rec` its
// kind writes. A field the no-value rule blanks anywhere in it counts as
// empty, except for the degree, minute and second parts. Raises MyException
// with the kind's own refusal ("ERROR: Missing Latitude", "STOP! ...",
// "Program Error: ...") or the conversion error of a field that is not a
// number.
Mag88tFieldResult decode_mag88t_field(int kind, const std::string& raw, const layout::NoValueRule& noValue,
                                      long lineNumber, Mag88tInputState& st, Tm88tRay& rec);

// After the last field: a hemisphere letter of S or W turns the record's
// position, whatever sign it was given and wherever the letter stood, and a
// time rounded past midnight moves the record's date on by a day.
void finish_mag88t_record(Mag88tInputState& st, Tm88tRay& rec);

// The components the vector fields give, as the record writes them (the
// angles in degrees), and the filling of a record's missing total field,
// horizontal intensity, declination and inclination from them.
std::string mag88t_total_field_text(double x, double y, double z);
std::string mag88t_horizontal_text(double x, double y);
std::string mag88t_declination_text(double x, double y);
std::string mag88t_inclination_text(double z, double h);
void derive_mag88t_components(const Mag88tInputState& st, Tm88tRay& rec);

}  // namespace marvik
