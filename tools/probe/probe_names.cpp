/*
 * Turns the numbers of three shared enumerations into their member names and gives the full lists
 * to callers. Each list is a table whose position is the member's number, and member_name takes
 * whichever table the caller passes along with the value. The tables hold no link to the
 * enumerations that the compiler could check, so a member added, removed or moved there needs the
 * same change here. Nothing is changed after a table is built, so callers can share the
 * references.
 */
#include "probe_names.h"

namespace marvik::probe {

// Built on the first call and kept to the end of the program, so the reference stays valid and
// other static initialisers may call this too.
const std::vector<std::string>& data_format_names()
{
    // Position is the value: dfNONE is 0, dfB93 is 4, dfXYZ is 12 and the last, dfM7788T, is 57. A
    // name put in the middle shifts every name after it, and member_name would then print a wrong
    // but believable name.
    static const std::vector<std::string> names{"dfNONE",
                                                "dfUNDETERMINED",
                                                "dfMGN",
                                                "dfA93",
                                                "dfB93",
                                                "dfA77",
                                                "dfM77T",
                                                "dfM88T",
                                                "dfDI2",
                                                "dfDIG",
                                                "dfM93",
                                                "dfMID",
                                                "dfXYZ",
                                                "dfXYA",
                                                "dfXYI",
                                                "dfXYD",
                                                "dfXYS",
                                                "dfH77",
                                                "dfH77EMBED80",
                                                "dfH77EMBED120",
                                                "dfH77T",
                                                "dfH88T",
                                                "dfGRD98",
                                                "dfDEN98",
                                                "dfRAD98",
                                                "dfBINARYGRID",
                                                "dfARCBINARYGRID",
                                                "dfBILBINARYGRID",
                                                "dfASCIIGRID",
                                                "dfARCASCIIGRID",
                                                "dfARCXYZGRID",
                                                "dfARCGRID",
                                                "dfXYZGRID",
                                                "dfSHP",
                                                "dfSHPT_NULL",
                                                "dfSHPT_POINT",
                                                "dfSHPT_ARC",
                                                "dfSHPT_POLYGON",
                                                "dfSHPT_MULTIPOINT",
                                                "dfSHPT_POINTZ",
                                                "dfSHPT_ARCZ",
                                                "dfSHPT_POLYGONZ",
                                                "dfSHPT_MULTIPOINTZ",
                                                "dfSHPT_POINTM",
                                                "dfSHPT_ARCM",
                                                "dfSHPT_POLYGONM",
                                                "dfSHPT_MULTIPOINTM",
                                                "dfSHPT_MULTIPATCH",
                                                "dfB00",
                                                "dfA00",
                                                "dfCST_GMTASC",
                                                "dfCST_UNGEN",
                                                "dfCST_MATLAB",
                                                "dfCST_SPLUS",
                                                "dfCST_MAPGEN",
                                                "dfASH",
                                                "dfOTHER",
                                                "dfM7788T"};
    return names;
}

const std::vector<std::string>& data_units_names()
{
    // Fifteen names, from duNONE at 0 to duALL at 14, with duMETERS at 3. The rows are only
    // layout; count across them from left to right.
    static const std::vector<std::string> names{"duNONE",    "duIDS",      "duSECONDS", "duMETERS", "duFEET",
                                                "duFATHOMS", "duGAMMAS",   "duMGALS",   "duPOINTS", "duCELLS",
                                                "duDEGREES", "duSEISLINE", "duSHOTPT",  "duOTHER",  "duALL"};
    return names;
}

const std::vector<std::string>& data_type_names()
{
    // Fifty-three names, seven to a row but for the last, so dtTOPO is 5, dtGRAV is 20 and
    // dtREFERENCE is 52. The list goes on after dtALL at 48, so dtALL does not mark its end.
    static const std::vector<std::string> names{
        "dtNONE",      "dtSURVID",         "dtBATHY",     "dtNAV",        "dtTTIME",       "dtTOPO",      "dtMAG",
        "dtMAGONLY",   "dtTOTMAG",         "dtTOTMAG2",   "dtTOTMAGOBS",  "dtTOTMAGCOR",   "dtRESMAG",    "dtMAGDECLIN",
        "dtMAGHORIZ",  "dtMAGXNRTH",       "dtMAGYEAST",  "dtMAGZVERT",   "dtMAGINCLIN",   "dtMAGDICORR", "dtGRAV",
        "dtOBSGRAV",   "dtFREEAIR",        "dtLINEID",    "dtPTID",       "dtLINEID_PTID", "dtID",        "dtNAVQUAL",
        "dtDATAQUAL",  "dtBATHQUAL",       "dtMAGQUAL",   "dtGRAVQUAL",   "dtALT",         "dtALT_BAROM", "dtALT_GPS",
        "dtALT_RADAR", "dtSEISMICS",       "dtSUBBOTTOM", "dtSINGLECHAN", "dtMULTICHAN",   "dtSIDESCAN",  "dtREFRAC",
        "dtFEATURE",   "dtWATERLEVEL",     "dtCARTOCODE", "dtDENSITY",    "dtRADIUS",      "dtUNKNOWN",   "dtALL",
        "dtALLMAG",    "dtPOTENTIALFIELD", "dtMAP",       "dtREFERENCE"};
    return names;
}

// The caller must pair the value with the right table, since a plain int carries no sign of its
// enumeration: 3 is "dfA93" in the formats and "duMETERS" in the units.
std::string member_name(const std::vector<std::string>& names, int value)
{
    // The sign is tested before the cast to an unsigned index, which would turn -1 into a huge
    // position. With the units table 14 gives "duALL", while 15 and -1 come back as "15" and "-1".
    return value >= 0 && value < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(value)]
                                                                : std::to_string(value);
}

}  // namespace marvik::probe
