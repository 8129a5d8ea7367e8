// The names, labels, written forms and widths of every column and field of
// the MGD77T / MAG88T data lines, the MGD77T / MAG88T header lines, the
// survey inventory lines and the described-layout field kinds. These tables
// are the one place those texts live: title lines, readers, writers, record
// editors, header views, shapefile tables and the field chooser all take
// their names from here, so a file written by one program reads in another.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace marvik {

namespace detail {
// Appends one name table to another at compile time. The inventory tables are built with it, so
// their first fields keep the header's indexes and a change to a header table carries over by
// itself.
template <std::size_t A, std::size_t B>
constexpr std::array<std::string_view, A + B> concat(const std::array<std::string_view, A>& a,
                                                     const std::array<std::string_view, B>& b)
{
    std::array<std::string_view, A + B> r{};
    for (std::size_t i = 0; i < A; ++i) r[i] = a[i];
    for (std::size_t i = 0; i < B; ++i) r[A + i] = b[i];
    return r;
}
}  // namespace detail

// Index of a name in a table, -1 when absent (exact comparison).
template <std::size_t N>
constexpr int table_index(const std::array<std::string_view, N>& table, std::string_view name)
{
    // The first match wins, so in a table with a repeated text the later entry is never found:
    // "Mag Sensor Depth" in Mgd77HeaderFieldLabels gives 39, not 40.
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == name) return static_cast<int>(i);
    return -1;
}

// How a numeric column is written: fixed point with `width` and `decimals`
// and then tidied. `width` 0 marks a text or code column written as given.
struct ColumnForm {
    // Total characters, point and decimals included: a latitude form of 10 with 6 decimals leaves
    // three places before the point, enough for a sign and two digits.
    int width = 0;
    int decimals = 0;
    // The digits of a time count by position: 0030.5000 without its zeros would be 30.5000, and
    // the hour would no longer show in the text.
    bool zeroFilled = false;  // the time columns keep their leading zeros
    // A default-made form is a text column, which is why the tables below can write {} for codes
    // and ids.
    constexpr bool numeric() const { return width > 0; }
};

// ------------------------------------------------------------ MGD77T data line

inline constexpr int mgd77tColumnCount = 26;

// Positions of the fields in a split MGD77T line, counted from 0. The underlying int lets them
// index the tables below directly, and the names, labels and forms are matched to them only by
// position; a new column has to go into all of them at the same place, with mgd77tColumnCount
// raised.
enum Mgd77tColumn : int {
    m77tSURVEY_ID,
    // MAG88T has no such column; it pushes date, time and position one place further right than
    // there, so the two sets of indexes are not interchangeable.
    m77tTIMEZONE,
    m77tDATE,
    m77tTIME,
    m77tLAT,
    m77tLON,
    m77tPOS_TYPE,
    m77tNAV_QUALCO,
    m77tBAT_TTIME,
    m77tCORR_DEPTH,
    // repair_record reads this as a number from 1 to 98, unlike the quality codes, where 6 is the
    // upper limit.
    m77tBAT_CPCO,
    m77tBAT_TYPCO,
    m77tBAT_QUALCO,
    m77tMAG_TOT,
    m77tMAG_TOT2,
    m77tMAG_RES,
    m77tMAG_RESSEN,
    m77tMAG_DICORR,
    // Its form is {}, so unlike the total, residual and diurnal columns it is written as given.
    m77tMAG_SDEPTH,
    m77tMAG_QUALCO,
    m77tGRA_OBS,
    m77tEOTVOS,
    m77tFREEAIR,
    m77tGRA_QUALCO,
    m77tLINEID,
    m77tPOINTID
};

// The order is that of the enum above and of the title line built from it. The first two names
// matter beyond display: is_title_line looks for "SURVEY_ID" in the first field, and a second
// field of "TIMEZONE" rather than "DATE" keeps is_m88t_title_line from taking the line for MAG88T.
// A missing name would not stop compilation but leave an empty one at the end.
inline constexpr std::array<std::string_view, mgd77tColumnCount> Mgd77tColumnNames{
    "SURVEY_ID",  "TIMEZONE",  "DATE",       "TIME",       "LAT",        "LON",        "POS_TYPE",
    "NAV_QUALCO", "BAT_TTIME", "CORR_DEPTH", "BAT_CPCO",   "BAT_TYPCO",  "BAT_QUALCO", "MAG_TOT",
    "MAG_TOT2",   "MAG_RES",   "MAG_RESSEN", "MAG_DICORR", "MAG_SDEPTH", "MAG_QUALCO", "GRA_OBS",
    "EOTVOS",     "FREEAIR",   "GRA_QUALCO", "LINEID",     "POINTID"};

// Labels for people, matched to the enum by position; the names, not these, make up the title
// line. Too many entries fail to compile, too few leave empty labels at the end.
inline constexpr std::array<std::string_view, mgd77tColumnCount> Mgd77tColumnLabels{"Survey Identifier",
                                                                                    "Time Zone Correction",
                                                                                    "Date",
                                                                                    "Time",
                                                                                    "Latitude",
                                                                                    "Longitude",
                                                                                    "Position Type Code",
                                                                                    "Nav Quality Code",
                                                                                    "Bath 2-way Travel Time",
                                                                                    "Corrected Depth",
                                                                                    "Bath Correction Procedure Code",
                                                                                    "Bath Type Code",
                                                                                    "Bath Quality Code",
                                                                                    "Mag Total Field",
                                                                                    "Mag Total Field 2",
                                                                                    "Mag Residual Field",
                                                                                    "Mag Residual Sensor",
                                                                                    "Mag Diurnal Correction",
                                                                                    "Mag Sensor Depth",
                                                                                    "Mag Quality Code",
                                                                                    "Grav Observed",
                                                                                    "Grav Eotvos",
                                                                                    "Grav Free Air",
                                                                                    "Grav Quality Code",
                                                                                    "Line/Track/Segment Id",
                                                                                    "Point Id"};

// Row one covers SURVEY_ID to BAT_QUALCO, row two MAG_TOT to POINTID. The time takes 9 characters
// with 4 decimals, four digits of hours and minutes plus the point, as in 0930.5000. Longitude is
// one wider than latitude for its third degree digit, as in -120.500000 against -45.500000.
inline constexpr std::array<ColumnForm, mgd77tColumnCount> Mgd77tColumnForms{
    {{},     {},     {},     {9, 4, true}, {10, 6}, {11, 6}, {}, {},     {8, 5}, {8, 2}, {}, {}, {},
     {8, 2}, {8, 2}, {8, 2}, {},           {7, 2},  {},      {}, {9, 2}, {8, 2}, {7, 2}, {}, {}, {}}};

// ------------------------------------------------------------ MAG88T data line

inline constexpr int mag88tColumnCount = 25;

// Positions in a split MAG88T line. Some indexes agree with MGD77T, such as MAG_RES at 15 in both,
// and others do not, such as LINEID at 9 against 24; since both enums convert to int, the compiler
// does not notice when one is used on the other's record.
enum Mag88tColumn : int {
    m88tSURVEY_ID,
    m88tDATE,
    m88tTIME,
    m88tLAT,
    m88tLON,
    m88tALT_BAROM,
    m88tALT_GPS,
    m88tALT_RADAR,
    m88tPOS_TYPE,
    m88tLINEID,
    m88tFIDUCIAL,
    m88tTRK_DIR,
    m88tNAV_QUALCO,
    // The observed total field: the choice for Mag88tTotal::Observed and the fallback of
    // m88t_param_text when the corrected field is empty.
    m88tMAG_TOTOBS,
    // Both dtTOTMAGCOR and dtTOTMAG2 select this column, and neither falls back to the observed
    // one.
    m88tMAG_TOTCOR,
    m88tMAG_RES,
    m88tMAG_DECLIN,
    m88tMAG_HORIZ,
    m88tMAG_X_NRTH,
    m88tMAG_Y_EAST,
    m88tMAG_Z_VERT,
    m88tMAG_INCLIN,
    m88tMAG_DICORR,
    m88tIGRF_CORR,
    m88tMAG_QUALCO
};

// DATE has to stay second, since is_m88t_title_line recognises a MAG88T title by it.
// m88t_title_line builds its line straight from this array, so a renamed entry changes the title
// it returns.
inline constexpr std::array<std::string_view, mag88tColumnCount> Mag88tColumnNames{
    "SURVEY_ID",  "DATE",       "TIME",       "LAT",       "LON",        "ALT_BAROM",  "ALT_GPS",
    "ALT_RADAR",  "POS_TYPE",   "LINEID",     "FIDUCIAL",  "TRK_DIR",    "NAV_QUALCO", "MAG_TOTOBS",
    "MAG_TOTCOR", "MAG_RES",    "MAG_DECLIN", "MAG_HORIZ", "MAG_X_NRTH", "MAG_Y_EAST", "MAG_Z_VERT",
    "MAG_INCLIN", "MAG_DICORR", "IGRF_CORR",  "MAG_QUALCO"};

// Same order as the enum. The time label shows seconds, HHMMSS.sss, where the MGD77T time is hours
// and decimal minutes, so a value cannot go from one format's time column to the other
// unconverted.
inline constexpr std::array<std::string_view, mag88tColumnCount> Mag88tColumnLabels{"Survey Id",
                                                                                    "Date YYYYMMDD",
                                                                                    "Time HHMMSS.sss",
                                                                                    "Latitude",
                                                                                    "Longitude",
                                                                                    "Altitude-Barometric",
                                                                                    "Altitude-GPS",
                                                                                    "Altitude-Radar",
                                                                                    "Position Type Code",
                                                                                    "Line/Track/Segment Id",
                                                                                    "Fiducial/Point Id",
                                                                                    "Track/Line Direction",
                                                                                    "Nav Quality Code",
                                                                                    "Total Field Observed",
                                                                                    "Total Field Corrected",
                                                                                    "Residual Field",
                                                                                    "D: Field Declination",
                                                                                    "H: Horizontal Intensity",
                                                                                    "X: North Vector Component",
                                                                                    "Y: East Vector Component",
                                                                                    "Z: Vertical Component",
                                                                                    "I: Field Inclination",
                                                                                    "Diurnal Correction",
                                                                                    "IGRF Correction Used",
                                                                                    "Magnetics Quality Code"};

// The time has 10 characters with 3 decimals, six digits plus the point, as in 093015.250. Row one
// ends at NAV_QUALCO and row two starts at MAG_TOTOBS. The angles, declination and inclination,
// are one narrower than the field strengths.
inline constexpr std::array<ColumnForm, mag88tColumnCount> Mag88tColumnForms{
    {{},     {},     {10, 3, true}, {10, 6}, {11, 6}, {7, 1}, {7, 1}, {7, 1}, {},     {},     {},     {}, {},
     {8, 2}, {8, 2}, {8, 2},        {7, 2},  {8, 2},  {8, 2}, {8, 2}, {8, 2}, {7, 2}, {8, 2}, {8, 2}, {}}};

// ------------------------------------------------------------ MGD77T header (.h77t)

inline constexpr int mgd77HeaderFieldCount = 58;

// Positions of the fields in an MGD77T header line, from 0 to 57. The same numbers hold in an
// inventory line, whose first 58 fields are the header's, so inserting a field here also shifts
// each inventory field after it.
enum Mgd77HeaderField : int {
    h77SURVEY_ID,
    h77FORMAT_77,
    h77CENTER_ID,
    h77PARAMS_CO,
    h77DATE_CREAT,
    h77INST_SRC,
    h77COUNTRY,
    h77PLATFORM,
    h77PLAT_TYPCO,
    h77PLAT_TYP,
    h77CHIEF,
    h77PROJECT,
    h77FUNDING,
    h77DATE_DEP,
    h77PORT_DEP,
    h77DATE_ARR,
    h77PORT_ARR,
    h77NAV_INSTR,
    h77POS_INFO,
    h77BATH_INSTR,
    h77BATH_ADD,
    h77MAG_INSTR,
    h77MAG_ADD,
    h77GRAV_INSTR,
    h77GRAV_ADD,
    h77SEIS_INSTR,
    h77SEIS_FRMTS,
    h77LAT_TOP,
    h77LAT_BOTTOM,
    h77LON_LEFT,
    h77LON_RIGHT,
    h77BATH_DRATE,
    h77BATH_SRATE,
    h77SOUND_VEL,
    h77VDATUM_CO,
    h77BATH_INTRP,
    h77MAG_DRATE,
    h77MAG_SRATE,
    h77MAG_TOWDST,
    h77MAG_SNSDEP,
    // Index 40; its label is the same as that of MAG_SNSDEP, so only the name tells the two apart
    // in text.
    h77MAG_SNSSEP,
    h77M_REFFL_CO,
    h77MAG_REFFLD,
    h77MAG_RF_MTH,
    h77GRAV_DRATE,
    h77GRAV_SRATE,
    h77G_FORMU_CO,
    h77GRAV_FORMU,
    h77G_RFSYS_CO,
    h77GRAV_RFSYS,
    h77GRAV_CORR,
    h77G_ST_DEP_G,
    h77G_ST_DEP,
    h77G_ST_ARR_G,
    h77G_ST_ARR,
    h77IDS_10_NUM,
    h77IDS_10DEG,
    h77ADD_DOC
};

// A title line with "FORMAT_77" second makes DataLineKinds skip the next line as the header
// record, so the first two names decide how a reader treats the top of a file.
inline constexpr std::array<std::string_view, mgd77HeaderFieldCount> Mgd77HeaderFieldNames{
    "SURVEY_ID",  "FORMAT_77",  "CENTER_ID",  "PARAMS_CO",  "DATE_CREAT", "INST_SRC",   "COUNTRY",    "PLATFORM",
    "PLAT_TYPCO", "PLAT_TYP",   "CHIEF",      "PROJECT",    "FUNDING",    "DATE_DEP",   "PORT_DEP",   "DATE_ARR",
    "PORT_ARR",   "NAV_INSTR",  "POS_INFO",   "BATH_INSTR", "BATH_ADD",   "MAG_INSTR",  "MAG_ADD",    "GRAV_INSTR",
    "GRAV_ADD",   "SEIS_INSTR", "SEIS_FRMTS", "LAT_TOP",    "LAT_BOTTOM", "LON_LEFT",   "LON_RIGHT",  "BATH_DRATE",
    "BATH_SRATE", "SOUND_VEL",  "VDATUM_CO",  "BATH_INTRP", "MAG_DRATE",  "MAG_SRATE",  "MAG_TOWDST", "MAG_SNSDEP",
    "MAG_SNSSEP", "M_REFFL_CO", "MAG_REFFLD", "MAG_RF_MTH", "GRAV_DRATE", "GRAV_SRATE", "G_FORMU_CO", "GRAV_FORMU",
    "G_RFSYS_CO", "GRAV_RFSYS", "GRAV_CORR",  "G_ST_DEP_G", "G_ST_DEP",   "G_ST_ARR_G", "G_ST_ARR",   "IDS_10_NUM",
    "IDS_10DEG",  "ADD_DOC"};

// Label 40 repeats label 39 in the stored header descriptions; kept as users
// know it.
inline constexpr std::array<std::string_view, mgd77HeaderFieldCount> Mgd77HeaderFieldLabels{
    "Survey Identifier",
    "MGD77 Format Acronym",
    "Data Center Id",
    "Geophysical Parameter Code Set",
    "File Creation Date",
    "Source Institution",
    "Country",
    "Platform Name",
    "Platform Type Code",
    "Platform Type",
    "Chief Scientist",
    "Project, Cruise and Leg",
    "Funding",
    "Date of Departure",
    "Port of Departure",
    "Date of Arrival",
    "Port of Arrival",
    "Navigation Instrumentation",
    "Positioning/Geodetic Dataum",
    "Bathymetry Instrumentation",
    "Additional Bathymetry Formats",
    "Magnetics Instrumentation",
    "Additional Magnetics Formats",
    "Gravity Instrumentation",
    "Additional Gravity Formats",
    "Seismics Instrumentation",
    "Seismics Types/Formats",
    "Topmost Latitude",
    "Bottommost Latitude",
    "Leftmost Longitude",
    "Rightmost Longitude",
    "Bathy Digitized Rate",
    "Bathy Sampling Rate",
    "Sound Velocity",
    "Vertical Datum Code",
    "Bathy Interpolation Scheme",
    "Mag Digitized Rate",
    "Mag Sampling Rate",
    "Mag Tow Distance",
    "Mag Sensor Depth",
    "Mag Sensor Depth",
    "Mag Reference Field Code",
    "Mag Reference Field",
    "Mag Ref Field Method",
    "Grav Digitized Rate",
    "Grav Sampling Rate",
    "Grav Formula Code",
    "Grav Formula",
    "Grav Reference System Code",
    "Grav Reference System",
    "Grav Corrections Applied",
    "Depart Base Station Gravity",
    "Grav Depart Base Station",
    "Arrive Base Station Gravity",
    "Grav Arrive Base Station",
    "Number of 10-Degree Ids",
    "10-Degree Ids",
    "Additonal Documentation"};

// Text widths of the header fields where a fixed-width table holds them
// (metadata attribute tables, header views).
inline constexpr std::array<int, mgd77HeaderFieldCount> Mgd77HeaderFieldWidths{
    24, 6, 8, 5,  8, 64, 24, 24, 1, 12, 48, 64, 48, 8,  48, 8, 48, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 7,   7,
    8,  8, 5, 18, 8, 2,  64, 8,  5, 6,  5,  5,  2,  36, 72, 5, 6,  1,  36, 1,  36, 64, 8,  48, 8,  48, 2,  160, 256};

// ------------------------------------------------------------ MAG88T header (.h88t)

inline constexpr int mag88HeaderFieldCount = 30;

// Positions in a MAG88T header line, 0 to 29. A field shared with the MGD77T header can sit
// elsewhere: DATE_DEP is 10 here and 13 there, so neither enum may index the other's record.
enum Mag88HeaderField : int {
    h88SURVEY_ID,
    h88FORMAT_88,
    h88PARAMS_CO,
    h88DATE_CREAT,
    h88INST_SRC,
    h88COUNTRY,
    h88PLATFORM,
    h88PLAT_TYP,
    h88CHIEF,
    h88PROJECT,
    h88DATE_DEP,
    h88PORT_DEP,
    h88DATE_ARR,
    h88PORT_ARR,
    h88POS_INFO,
    h88LAT_TOP,
    h88LAT_BOTTOM,
    h88LON_LEFT,
    h88LON_RIGHT,
    h88TRK_SPACE,
    h88NOM_ALT,
    h88NOM_SPEED,
    h88TOTAL_OBS,
    h88TOTAL_DIST,
    h88INSTRUMENT,
    h88SAMP_RATE,
    h88TOW_DIST,
    h88SENSITIV,
    h88REF_FIELD,
    h88ADD_DOC
};

// With "FORMAT_88" second, is_header_title_line accepts this line too; after it DataLineKinds
// skips one record, as it does for MGD77T.
inline constexpr std::array<std::string_view, mag88HeaderFieldCount> Mag88HeaderFieldNames{
    "SURVEY_ID",  "FORMAT_88", "PARAMS_CO", "DATE_CREAT", "INST_SRC",  "COUNTRY",   "PLATFORM",  "PLAT_TYP",
    "CHIEF",      "PROJECT",   "DATE_DEP",  "PORT_DEP",   "DATE_ARR",  "PORT_ARR",  "POS_INFO",  "LAT_TOP",
    "LAT_BOTTOM", "LON_LEFT",  "LON_RIGHT", "TRK_SPACE",  "NOM_ALT",   "NOM_SPEED", "TOTAL_OBS", "TOTAL_DIST",
    "INSTRUMENT", "SAMP_RATE", "TOW_DIST",  "SENSITIV",   "REF_FIELD", "ADD_DOC"};

inline constexpr std::array<std::string_view, mag88HeaderFieldCount> Mag88HeaderFieldLabels{
    "Survey Identifier",
    "MAG88T Format Acronym",
    "Mag Parameter Code Set",
    "File Creation Date",
    "Source Institution",
    "Country",
    "Platform Name",
    "Platform Type",
    "Chief Scientist",
    "Project Name",
    "Date of Departure",
    "Port of Departure",
    "Date of Arrival",
    "Port of Arrival",
    "Positioning/Geodetic Dataum",
    "Topmost Latitude",
    "Bottommost Latitude",
    "Leftmost Longitude",
    "Rightmost Longitude",
    "Trackline Spacing",
    "Nominal Altitude",
    "Nominal Speed",
    "Mag Total Observations",
    "Mag Track Distance",
    "Magnetics Instrumentation",
    "Mag Sampling Rate",
    "Mag Tow Distance",
    "Mag Sensitivity",
    "Mag Reference Field",
    "Additonal Documentation"};

// The additional documentation has no fixed-width table of its own; it gets
// the width of the MGD77T header's additional documentation.
inline constexpr std::array<int, mag88HeaderFieldCount> Mag88HeaderFieldWidths{24, 6,  10, 8,  48, 48, 48, 48, 48, 48,
                                                                               8,  48, 8,  48, 48, 12, 12, 12, 12, 48,
                                                                               48, 48, 12, 12, 48, 48, 48, 48, 48, 256};

// ------------------------------------------------------------ survey inventory lines

inline constexpr int mgd77InventoryExtraCount = 38;
// The header fields come first and the extras after them, 58 + 38, so h77SURVEY_ID to h77ADD_DOC
// index an inventory line unchanged.
inline constexpr int mgd77InventoryFieldCount = mgd77HeaderFieldCount + mgd77InventoryExtraCount;  // 96

// "MILES_GRAV " carries a trailing blank in the inventory tables.
inline constexpr std::array<std::string_view, mgd77InventoryExtraCount> Mgd77InventoryExtraNames{
    "DATE_ADDED",   "INST_SHORT",    "PARAM_ALL",       "PARAM_BATH",   "PARAM_MAG",       "PARAM_GRAV",
    "PARAM_SCSEIS", "PARAM_MCSEIS",  "PARAM_SUBBOTTOM", "PARAM_SS",     "PARAM_REFR",      "PARAM_PTID",
    "AVE_SPEED",    "BATH_CORR_CO",  "START_YR",        "END_YR",       "COUNT_ALL",       "MILES_ALL",
    "COUNT_BATH",   "MILES_BATH",    "COUNT_MAG",       "MILES_MAG",    "COUNT_GRAV",      "MILES_GRAV ",
    "COUNT_SCSEIS", "MILES_SCSEIS",  "COUNT_MCSEIS",    "MILES_MCSEIS", "COUNT_SUBBOTTOM", "MILES_SUBBOTTOM",
    "COUNT_SS",     "MILES_SS",      "COUNT_REFR",      "MILES_REFR",   "COUNT_PTID",      "MILES_PTID",
    "PUBLISH",      "PREVIOUS_STATE"};

// Index of DATE_ADDED, the first inventory field after the header fields.
inline constexpr int h77tsDATE_ADDED = mgd77HeaderFieldCount;

// Entry 58 is "DATE_ADDED" and entry 81 the "MILES_GRAV " with its blank; table_index compares
// exactly, so a search for the name without the blank returns -1.
inline constexpr std::array<std::string_view, mgd77InventoryFieldCount> Mgd77InventoryFieldNames =
    detail::concat(Mgd77HeaderFieldNames, Mgd77InventoryExtraNames);
// The inventory fields are labelled by their names.
inline constexpr std::array<std::string_view, mgd77InventoryFieldCount> Mgd77InventoryFieldLabels =
    detail::concat(Mgd77HeaderFieldLabels, Mgd77InventoryExtraNames);

// Must equal the number of extra names below; a larger count would compile and leave nameless
// fields at the end.
inline constexpr int mag88InventoryExtraCount = 13;
inline constexpr int mag88InventoryFieldCount = mag88HeaderFieldCount + mag88InventoryExtraCount;  // 43

// The MGD77T and MAG88T extras both begin with DATE_ADDED and end with PUBLISH and PREVIOUS_STATE,
// but what lies between differs: START_YR is index 72 in the one inventory and 37 in the other.
inline constexpr std::array<std::string_view, mag88InventoryExtraCount> Mag88InventoryExtraNames{
    "DATE_ADDED", "PROJECT_ID", "PARAM_ALL", "PARAM_TOTF", "PARAM_RESF", "PARAM_XYZ",     "PARAM_DHZ",
    "START_YR",   "END_YR",     "LINK_PROJ", "LINK_SURV",  "PUBLISH",    "PREVIOUS_STATE"};

// Index 30, where DATE_ADDED lands in the joined tables; the index of an extra field is this plus
// its place in the extra names, as 30 + 7 for START_YR.
inline constexpr int h88tsDATE_ADDED = mag88HeaderFieldCount;

inline constexpr std::array<std::string_view, mag88InventoryFieldCount> Mag88InventoryFieldNames =
    detail::concat(Mag88HeaderFieldNames, Mag88InventoryExtraNames);
// Header fields show their readable labels, while the 13 extras show their plain names.
inline constexpr std::array<std::string_view, mag88InventoryFieldCount> Mag88InventoryFieldLabels =
    detail::concat(Mag88HeaderFieldLabels, Mag88InventoryExtraNames);

// ------------------------------------------------------------ described-layout field kinds

inline constexpr int inputFieldKindCount = 44;

// Kinds of field a described layout can hold. Each number is the index of the kind's entry in
// InputFieldCatalogue, so the two must be changed together; layout files store the key, not the
// number, which lets numbers move as long as both follow.
enum InputFieldKind : int {
    ifSKIP_FIELD,
    ifSURVEY_ID,
    ifDATE_YYYYMMDD,
    ifYEAR,
    ifMONTH,
    ifDAY,
    ifJDAY,
    ifDATETIME_DELIM,
    ifYYYYJJJHHMMSSs,
    ifTIME_HHMM,
    ifTIME_HHMMSS,
    ifTIME_HH_MM_SS,
    ifHOUR_HH,
    ifMIN_MM,
    ifSEC_SS,
    ifLAT,
    ifLON,
    ifLON_SIGNSWITCH,
    ifLAT_sDD,
    ifLAT_sMM,
    ifLAT_sSS,
    ifLON_sDDD,
    ifLON_sMM,
    ifLON_sSS,
    ifLAT_sDDMMSSsss,
    ifLON_sDDDMMSSsss,
    ifLAT_DDMMSSsssH,
    ifLON_dDDMMSSsssH,
    ifLAT_H,
    ifLON_H,
    ifNAVFIX_SECSTO,
    ifUNCORR_DEPTH_M_POS,
    ifUNCORR_DEPTH_M_NEG,
    ifCORR_DEPTH_M_POS,
    ifCORR_DEPTH_M_NEG,
    ifMAG_TOT,
    ifMAG_TOT2,
    ifMAG_RES,
    ifMAG_DICORR,
    ifGRA_OBS,
    ifEOTVOS,
    ifFREEAIR,
    ifLINEID,
    ifPOINTID
};

// The first and last of the kinds that give a record its date.
inline constexpr int firstDateKind = ifDATE_YYYYMMDD;
// The pair marks a closed range, 2 to 8, seven kinds. A new date kind must be placed inside it and
// any other kind outside, or a range test would misjudge it.
inline constexpr int lastDateKind = ifYYYYJJJHHMMSSs;

struct InputFieldKindInfo {
    // Changing a key makes input_field_kind_of_key return -1 for layout files that still hold the
    // old one.
    std::string_view key;    // what layout files store
    std::string_view label;  // what the field chooser shows
};

// Entry order is the enum order. The outer braces belong to the array and each inner pair to one
// InputFieldKindInfo. An entry left out would shift the kinds after it and leave an empty key at
// the end, which a search for an empty key would then match.
inline constexpr std::array<InputFieldKindInfo, inputFieldKindCount> InputFieldCatalogue{{
    {"SKIP_FIELD", "Skip Field"},
    {"SURVEY_ID", "Survey Id"},
    {"DATE_YYYYMMDD", "Date YYYYMMDD"},
    {"YEAR", "Year YYYY or YY"},
    {"MONTH", "Month MM"},
    {"DAY", "Day DD"},
    {"JDAY", "Julian Day JJJ"},
    {"DATETIME_DELIM", "Date-Time YYYY/MM/DD/HH/MM/SS.sss"},
    {"YYYYJJJHHMMSSs", "Date-Time YYYYJJJHHMMSSs"},
    {"TIME_HHMM", "Time HHMM.mmm"},
    {"TIME_HHMMSS", "Time HHMMSS.sss"},
    {"TIME_HH_MM_SS", "Time Delimited HH:MM:SS.sss"},
    {"HOUR_HH", "Hour HH"},
    {"MIN_MM", "Min MM"},
    {"SEC_SS", "Seconds SS.sss"},
    {"LAT", "Latitude Decimal Deg"},
    {"LON", "Longitude Decimal Deg"},
    {"LON_SIGNSWITCH", "Longitude Decimal Deg W=+"},
    {"LAT_sDD", "Latitude Degrees -DD"},
    {"LAT_sMM", "Latitude Minutes -MM"},
    {"LAT_sSS", "Latitude Seconds -SS.sss"},
    {"LON_sDDD", "Longitude Degrees -DDD"},
    {"LON_sMM", "Longitude Minutes -MM"},
    {"LON_sSS", "Longitude Minutes -SS.sss"},
    {"LAT_sDDMMSSsss", "Latitude -DDMMSS.sss"},
    {"LON_sDDDMMSSsss", "Longitude -DDMMSS.sss"},
    {"LAT_DDMMSSsssH", "Latitude DDMMSS.sssH"},
    {"LON_dDDMMSSsssH", "Longitude DDDMMSS.sssH"},
    {"LAT_H", "Latitude Hemisphere (N or S)"},
    {"LON_H", "Longitude Hemisphere (E or W)"},
    {"NAVFIX_SECSTO", "Time in seconds to nav fix SSSS.s"},
    {"UNCORR_DEPTH_M_POS", "Un-corrected Depth pos meters"},
    {"UNCORR_DEPTH_M_NEG", "Un-corrected Depth neg meters"},
    {"CORR_DEPTH_M_POS", "Corrected Depth pos meters"},
    {"CORR_DEPTH_M_NEG", "Corrected Depth neg meters"},
    {"MAG_TOT", "Mag Total Field"},
    {"MAG_TOT2", "Mag Total Field 2"},
    {"MAG_RES", "Mag Residual Field"},
    {"MAG_DICORR", "Mag Diurnal Correction"},
    {"GRA_OBS", "Grav Observed"},
    {"EOTVOS", "Grav Eotvos"},
    {"FREEAIR", "Grav Free Air"},
    {"LINEID", "Line/Track/Segment Id"},
    {"POINTID", "Point Id"},
}};

// Kind number of a catalogue key, -1 when unknown (exact comparison).
constexpr int input_field_kind_of_key(std::string_view key)
{
    // The position found is the kind itself: "LON" gives 16, ifLON, and "lon" gives -1. Since
    // "SKIP_FIELD" is 0, a caller must test for -1 and not for zero.
    for (int i = 0; i < inputFieldKindCount; ++i)
        if (InputFieldCatalogue[i].key == key) return i;
    return -1;
}

}  // namespace marvik
