// The record engine of the MAG88T column converter: the 57 kinds an input
// column of an aeromagnetic data file can be mapped to, and how one input
// line becomes the 25 texts of one MAG88T record. Dates, times, positions,
// altitudes and the magnetic components each have several input forms; the
// vector components, when given, also yield the total field, the horizontal
// intensity, the declination and the inclination.
//
// Some parts of a value come in separate columns (year, month and day; hour
// and minute; degrees and minutes). Those parts are kept from one record to
// the next until a column overwrites them, so a layout gives each composite
// value's parts in one record, in the catalogue's order (YEAR and MONTH
// before DAY, degrees and minutes before seconds, the position before its
// hemisphere column).
#pragma once

#include "formats/mgd77t/m77t_tables.h"
#include "foundation/prompts.h"
#include "foundation/records.h"
#include "programs/columntools/record_engine.h"

#include <array>
#include <span>
#include <string>

namespace marvik::columntools {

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

// The record engine of one run of the MAG88T converter (see RecordEngine).
class Mag88tRecordEngine final : public RecordEngine {
public:
    Mag88tRecordEngine(const ConverterLayout& layout, RunIds& ids, RunHooks& hooks, bool debugMode);

    void start_file(const std::string& path, const std::string& headerLine) override;
    std::string line_id_from_file_name(const std::string& path) const override;
    bool needs_start_date() const override;
    void ask_start_date(const std::string& path) override;
    void use_start_date(const std::string& yyyymmdd) override;
    std::string prepare_line(const std::string& line) const override;
    bool convert(std::span<const std::string> fields, long lineNumber, std::string& outLine) override;
    std::string current_field_label() const override { return fieldLabel_; }

    // Converts one line's fields into `rec` (cleared first); false when the
    // record is to be skipped. For tests; convert() writes the line.
    bool convert_record(std::span<const std::string> fields, long lineNumber, Tm88tRay& rec);

    // The date state, for tests.
    const std::string& date_text() const { return file_.dateText; }
    bool no_date() const { return noDate_; }

private:
    struct FileState {
        FileSource source = FileSource::None;
        int year = -1, jday = -1, month = -1;
        std::string dateText;
        double t = 9999.0, prevT = -1.0;
        int dataRecords = 0;
    };
    // Parts of values given in several columns; kept between records.
    struct Parts {
        double hour = 0.0, minute = 0.0;
        long long degrees = 0, minutes = 0;
        bool degreesNegative = false, minutesNegative = false;
        double lat = 0.0, lon = 0.0;
        double x = 0.0, y = 0.0, z = 0.0, h = 0.0;
    };

    // One column; false when the record is to be skipped.
    bool apply(int kind, const std::string& field, const std::string& value, long lineNumber, Tm88tRay& rec);
    void set_time(Tm88tRay& rec, double t);
    void julian_date(Tm88tRay& rec, int year, int jday, const std::string& failure);
    void dated(Tm88tRay& rec, int year, int month, int day);
    bool ok_to_go_on(MsgKind kind, const std::string& text);
    bool year_day_kind(int kind, const std::string& value, long lineNumber, Tm88tRay& rec);
    bool check_lat(double lat, const std::string& value, long lineNumber);
    bool check_lon(double raw, double lon, const std::string& value, long lineNumber);
    void header_date(const std::string& baseName, const std::string& headerLine);
    void roll_date(Tm88tRay& rec);
    void derive(Tm88tRay& rec);
    void debug_lines(const Tm88tRay& rec);

    const ConverterLayout& layout_;
    RunIds& ids_;
    RunHooks& hooks_;
    bool debugMode_;
    bool layoutHasDate_ = false;
    bool noDate_ = false;  // for the rest of the run once set
    FileState file_;
    Parts parts_;
    bool latSouth_ = false, lonWest_ = false;  // hemisphere letters of the record
    std::string fieldLabel_;
};

}  // namespace marvik::columntools
