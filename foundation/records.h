// The enumerations, records and fixed arrays that readers, writers, plotters,
// dialogs and converters of every program exchange. The ordinal of an
// enumeration member is its code wherever a code is stored or compared, so
// members are never reordered.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace marvik {

// ---------------------------------------------------------------- enumerations

enum TdataFormat : std::uint8_t {
    dfNONE,
    dfUNDETERMINED,
    dfMGN,
    dfA93,
    dfB93,
    dfA77,
    dfM77T,
    dfM88T,
    dfDI2,
    dfDIG,
    dfM93,
    dfMID,
    dfXYZ,
    dfXYA,
    dfXYI,
    dfXYD,
    dfXYS,
    dfH77,
    dfH77EMBED80,
    dfH77EMBED120,
    dfH77T,
    dfH88T,
    dfGRD98,
    dfDEN98,
    dfRAD98,
    dfBINARYGRID,
    dfARCBINARYGRID,
    dfBILBINARYGRID,
    dfASCIIGRID,
    dfARCASCIIGRID,
    dfARCXYZGRID,
    dfARCGRID,
    dfXYZGRID,
    dfSHP,
    dfSHPT_NULL,
    dfSHPT_POINT,
    dfSHPT_ARC,
    dfSHPT_POLYGON,
    dfSHPT_MULTIPOINT,
    dfSHPT_POINTZ,
    dfSHPT_ARCZ,
    dfSHPT_POLYGONZ,
    dfSHPT_MULTIPOINTZ,
    dfSHPT_POINTM,
    dfSHPT_ARCM,
    dfSHPT_POLYGONM,
    dfSHPT_MULTIPOINTM,
    dfSHPT_MULTIPATCH,
    dfB00,
    dfA00,
    dfCST_GMTASC,
    dfCST_UNGEN,
    dfCST_MATLAB,
    dfCST_SPLUS,
    dfCST_MAPGEN,
    dfASH,
    dfOTHER,
    // The trackline programs know one more format, the mixed MGD77T/MAG88T
    // input. It is appended so that every code above stays the same in all
    // programs; code compares members by name, never by stored number.
    dfM7788T
};
inline constexpr int dataFormatCount = 58;

enum TdataType : std::uint8_t {
    dtNONE,
    dtSURVID,
    dtBATHY,
    dtNAV,
    dtTTIME,
    dtTOPO,
    dtMAG,
    dtMAGONLY,
    dtTOTMAG,
    dtTOTMAG2,
    dtTOTMAGOBS,
    dtTOTMAGCOR,
    dtRESMAG,
    dtMAGDECLIN,
    dtMAGHORIZ,
    dtMAGXNRTH,
    dtMAGYEAST,
    dtMAGZVERT,
    dtMAGINCLIN,
    dtMAGDICORR,
    dtGRAV,
    dtOBSGRAV,
    dtFREEAIR,
    dtLINEID,
    dtPTID,
    dtLINEID_PTID,
    dtID,
    dtNAVQUAL,
    dtDATAQUAL,
    dtBATHQUAL,
    dtMAGQUAL,
    dtGRAVQUAL,
    dtALT,
    dtALT_BAROM,
    dtALT_GPS,
    dtALT_RADAR,
    dtSEISMICS,
    dtSUBBOTTOM,
    dtSINGLECHAN,
    dtMULTICHAN,
    dtSIDESCAN,
    dtREFRAC,
    dtFEATURE,
    dtWATERLEVEL,
    dtCARTOCODE,
    dtDENSITY,
    dtRADIUS,
    dtUNKNOWN,
    dtALL,
    dtALLMAG,
    dtPOTENTIALFIELD,
    dtMAP,
    dtREFERENCE
};
inline constexpr int dataTypeCount = 53;

enum TdataUnits : std::uint8_t {
    duNONE,
    duIDS,
    duSECONDS,
    duMETERS,
    duFEET,
    duFATHOMS,
    duGAMMAS,
    duMGALS,
    duPOINTS,
    duCELLS,
    duDEGREES,
    duSEISLINE,
    duSHOTPT,
    duOTHER,
    duALL
};

enum TlimitsStyle : std::uint8_t {
    lsNONE,
    lsORIGINAL,
    lsWORLD180180,
    lsWORLD0360,
    lsZOOMED,
    lsZOOMEDIN,
    lsHEADER,
    lsSUPERHEADER,
    lsMINIMIZED,
    lsMAXIMIZED,
    lsNORMAL,
    lsPOLYGON,
    lsSEARCH,
    lsSURVEYS,
    lsWORKING,
    lsPLOT
};

enum TuserMapType : std::uint8_t {
    mtNONE,
    mtUSEROPENFILE,
    mtUSERMAKEMAP,
    mtUSERPLOTOPTIONS,
    mtUSERREFRESHMAP,
    mtUSERRESIZEMAP,
    mtUSERPARAMCHANGE,
    mtUSERAREASELECT,
    mtUSERZOOMIN,
    mtUSERORIGINALAREA,
    mtUSERWORLDMAP,
    mtUSERCOASTCLICK
};

enum TgridLayout : std::uint8_t { glNONE, glNONBANDED, glBIL, glBIP, glBSQ };

enum TnumberType : std::uint8_t {
    ntNONE,
    ntASCII,
    ntUINT,
    ntUINT1,
    ntUINT2,
    ntUINT4,
    ntINT,
    ntINT1,
    ntINT2,
    ntINT4,
    ntFLOAT,
    ntFLOAT4,
    ntFLOAT8
};

enum TbyteOrder : std::uint8_t { boNONE, boNOENDIAN, boLITTLEENDIAN, boBIGENDIAN, boASCIIENDIAN };

enum TdataPlatType : std::uint8_t { dptNONE, dptMARINE, dptAIRBORNE, dptMARINEAIRBORNE };

// ---------------------------------------------------------------- records

// A geographic box or view extent in micro-degrees.
struct Tlimits {
    TlimitsStyle style = lsNONE;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    bool zero360 = false;
    bool operator==(const Tlimits&) const = default;
};

struct TlatlonPoint {
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    bool operator==(const TlatlonPoint&) const = default;
};

struct TheaderGRID {
    TgridLayout LAYOUT = glNONE;
    std::int32_t NBANDS = 0;
    std::int32_t Numcols = 0;
    std::int32_t Numrows = 0;
    double CellsizeLat = 0.0;
    double CellsizeLon = 0.0;
    // The value the file gives its cells without data, as it gives it (not
    // rounded: -9999.5 and GDAL's -3.4028234663852886e+38 are common).
    double NoData_Value = 0.0;
    std::int32_t BANDROWBYTES = 0;
    std::int32_t TOTALROWBYTES = 0;
    std::int32_t BANDGAPBYTES = 0;
    std::int32_t Min_Value = 0;
    std::int32_t Max_Value = 0;
    TnumberType NumberType = ntNONE;
    TbyteOrder ByteOrder = boNONE;
    std::int32_t Cell_Reg = -1;
    std::int32_t CellsizeLat_Secs = -1;
    std::int32_t CellsizeLon_Secs = -1;
    std::int32_t Num_Headrecs = 0;
    std::int32_t SKIPBYTES = 0;
    TdataUnits Zunits = duNONE;
    double TopLatDD = 0.0;
    double BottomLatDD = 0.0;
    double LeftLonDD = 0.0;
    double RightLonDD = 0.0;
    Tlimits Grid_Limits;
};

// A deleted record keeps its type and carto code, 10000 further from zero:
// 10000 added to a code of 0 and above, taken from a negative one (an
// interpolated record's -711 becomes -10711). So a deletion never reads as
// another code (-711 + 10000 would be a flagged 9289) and is undone exactly;
// a code that already reads as deleted stays as it is.
constexpr bool is_deleted_code(std::int32_t code) { return code >= 10000 || code <= -10000; }
constexpr std::int16_t deleted_code(std::int16_t code)
{
    if (is_deleted_code(code)) return code;
    return static_cast<std::int16_t>(code >= 0 ? code + 10000 : code - 10000);
}
constexpr std::int16_t undeleted_code(std::int16_t code)
{
    if (code >= 10000) return static_cast<std::int16_t>(code - 10000);
    if (code <= -10000) return static_cast<std::int16_t>(code + 10000);
    return code;
}

// One plotted record of the sounding plotter; the same shape serves the
// plotted records, the edit log, the added records and the markers.
struct TplottedRecord {
    std::string survid;
    std::int32_t numread = 0;
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int32_t depth = 0;
    std::int16_t type_ccode = 0;
    std::int32_t depthorig = 0;
    std::int16_t ident = 0;
    std::int16_t ident2 = 0;
    std::string ident_str;
    // The record holds no value (its file has none there, or an edit took
    // it away). Kept apart from `depth`: a real value may be the very number
    // that marks none (an MGD77T depth of 9999.99 m is -999999 hundredths).
    bool noValue = false;
};

struct TccdRec {
    std::int16_t ccdcode = 0;
    std::string ccdfeaturetype;
    std::string ccddesc;
};

struct TpolyShape {
    std::int32_t polyNumShps = 0;
    std::vector<std::int32_t> polyShpIds;
    std::int32_t polyNumPolys = 0;
    std::vector<std::string> polyFieldValues;
};

// The numbers of one plotted MGD77T or MAG88T record of the trackline
// plotter. The last four value fields are shared: an MGD77T record uses the
// depth/gravity names, a MAG88T record the magnetic-component names (the
// accessors below).
struct TplotValues7788 {
    std::int32_t numread = 0;
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::int16_t speed = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int32_t mag_tot1 = 0;
    std::int32_t mag_tot2 = 0;
    std::int32_t mag_res = 0;
    std::int16_t mag_declin = 0;
    std::int16_t mag_inclin = 0;
    std::int16_t mag_dicorr = 0;
    std::int8_t nav_qualco = -127;
    std::int8_t bat_qualco = -127;
    std::int8_t mag_qualco = -127;
    std::int8_t gra_qualco = -127;
    std::int8_t edit_code = 0;
    std::array<std::int32_t, 4> tail{};

    std::int32_t& unc_depth() { return tail[0]; }
    std::int32_t& corr_depth() { return tail[1]; }
    std::int32_t& gra_obs() { return tail[2]; }
    std::int32_t& freeair() { return tail[3]; }
    std::int32_t& mag_horiz() { return tail[0]; }
    std::int32_t& mag_x_nrth() { return tail[1]; }
    std::int32_t& mag_y_east() { return tail[2]; }
    std::int32_t& mag_z_vert() { return tail[3]; }
    std::int32_t unc_depth() const { return tail[0]; }
    std::int32_t corr_depth() const { return tail[1]; }
    std::int32_t gra_obs() const { return tail[2]; }
    std::int32_t freeair() const { return tail[3]; }
    std::int32_t mag_horiz() const { return tail[0]; }
    std::int32_t mag_x_nrth() const { return tail[1]; }
    std::int32_t mag_y_east() const { return tail[2]; }
    std::int32_t mag_z_vert() const { return tail[3]; }
};

// One whole record: its numbers and its texts (the survey id and the MGD77T
// line and point ids).
struct TplotData7788 : TplotValues7788 {
    std::string survid;
    std::string lineid;
    std::string pointid;
};

struct TptMarker {
    std::string survid;
    std::int32_t numread = 0;
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    std::int32_t value = 0;
};

struct TplotPolygon {
    std::int32_t polyNum = 0;
    std::int32_t polyNumRecs = 0;
    bool polyZero360 = false;
    std::vector<TlatlonPoint> polyLatLonPointRay;
};

// ---------------------------------------------------------------- fixed arrays

using TparamFlags = std::array<char, 22>;
using Tm77tRay = std::array<std::string, 26>;
using Tm88tRay = std::array<std::string, 25>;
using Th77tRay = std::array<std::string, 58>;
using Th88tRay = std::array<std::string, 30>;
using Th77tsRay = std::array<std::string, 96>;
using Th88tsRay = std::array<std::string, 43>;
using Th88txRay = std::array<std::string, 13>;
using TAnsiChar10 = std::array<char, 10>;
using TAnsiChar9 = std::array<char, 9>;

// ---------------------------------------------------------------- exception

// The suite's own exception: carries only its message. Command handlers catch
// it and show the message in an error box.
class MyException : public std::runtime_error {
public:
    explicit MyException(const std::string& message) : std::runtime_error(message) {}
};

// What a user is shown of a failure: the message of the suite's own
// exceptions and of system and file errors; for memory running out, and for
// a fault inside the program, a sentence of the suite's own instead of the
// library's internal text ("std::bad_alloc", "basic_string::_M_create").
std::string message_of(const std::exception& e);

// ---------------------------------------------------------------- constants

inline constexpr const char* CRLF = "\r\n";
inline constexpr const char* LF = "\n";
inline constexpr const char* CR = "\r";
inline constexpr const char* TAB = "\t";
inline constexpr const char* LEFT_BRACE = "{";
inline constexpr const char* RIGHT_BRACE = "}";
inline constexpr const char* PERCENT = "%";

// A failure a routine below raised, raised again with what the caller was
// doing on the lines before it, so the one box shown tells both.
inline MyException with_reason(const std::string& context, const std::exception& reason)
{
    return MyException(context + CRLF + reason.what());
}

inline constexpr double E5F = 1.0e5;
inline constexpr double E6F = 1.0e6;  // micro-degrees per degree
inline constexpr double E7F = 1.0e7;
inline constexpr double E8F = 1.0e8;
inline constexpr std::int32_t E4I = 10000;
inline constexpr std::int32_t E5I = 100000;
inline constexpr std::int32_t E6I = 1000000;
inline constexpr std::int32_t E9I = 1000000000;
inline constexpr std::int32_t maxInt32 = 2147483647;

inline constexpr double missing9999F = -9999.0;
inline constexpr double missing999999F = -999999.0;
inline constexpr std::int32_t missing999999I = -999999;

// No-data markers of the record fields by width.
inline constexpr std::int32_t noDataInteger = -99999900;
inline constexpr std::int16_t noDataSmallInt = -32767;
inline constexpr std::int8_t noDataShortInt = -127;
inline constexpr double noDataDouble = -999999.0;

// File name (full path) of the running program's executable; set at start-up.
const std::string& running_program_file();
void set_running_program_file(const std::string& path);

}  // namespace marvik
