/*
 * Cuts inventory lines back to their header fields and converts single data records between the
 * two formats. A record conversion first turns the time into the other form, then copies the
 * shared columns by index pairs, and last writes time, date and the magnetic totals. The time
 * functions split the packed number arithmetically and hand it to the mgd77t encoders, whose carry
 * past midnight comes back as a flag for date_after_carry.
 */
#include "formats/mgd77t/record_conversions.h"

#include "formats/mgd77t/m77t_encode.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/dates.h"
#include "foundation/strings.h"

#include <cmath>

namespace marvik {

namespace {

// The first `headerCount` fields of an inventory line; the field after them
// (DATE_ADDED) must hold text.
std::string cut_inventory_line(const std::string& line, int headerCount, const std::string& routine,
                               const std::string& fieldName)
{
    // Text in field headerCount + 1 means that headerCount tabs exist, so this must come before
    // the loop: a failed find would give npos, and npos + 1 wraps to 0 and restarts the search at
    // the front of the line.
    if (trim(get_nth_tab_field(line, headerCount + 1, false)).empty())
        throw MyException("Error in  " + routine + ", No Find " + fieldName);
    std::size_t at = 0;
    for (int i = 0; i < headerCount; ++i) at = line.find('\t', i ? at + 1 : 0);
    return strip_trailing_char(line.substr(0, at), '\t');
}

struct Pair {
    int m77t;
    int m88t;
};

// Columns copied as they stand, both ways.
constexpr Pair shared[] = {{m77tSURVEY_ID, m88tSURVEY_ID},
                           {m77tDATE, m88tDATE},
                           {m77tLAT, m88tLAT},
                           {m77tLON, m88tLON},
                           {m77tPOS_TYPE, m88tPOS_TYPE},
                           {m77tLINEID, m88tLINEID},
                           {m77tPOINTID, m88tFIDUCIAL},
                           {m77tNAV_QUALCO, m88tNAV_QUALCO},
                           {m77tMAG_RES, m88tMAG_RES},
                           {m77tMAG_DICORR, m88tMAG_DICORR},
                           {m77tMAG_QUALCO, m88tMAG_QUALCO}};

}  // namespace

std::string reformat_h77tsrec_2_h77trec(const std::string& line)
{
    return cut_inventory_line(line, h77tsDATE_ADDED, "reformat_h77tsrec_2_h77trec", "h77tsDATE_ADDED");
}

std::string reformat_h88tsrec_2_h88trec(const std::string& line)
{
    return cut_inventory_line(line, h88tsDATE_ADDED, "reformat_h88tsrec_2_h88trec", "h88tsDATE_ADDED");
}

std::string m77t_time_to_m88t_time(const std::string& hhmm, bool* nextDay)
{
    bool carried = false;
    std::string text;
    if (std::string t = trim(hhmm); !t.empty()) {
        double v = number_of(t);
        // "1230.5" splits into 12 hours, 30 whole minutes and 30 seconds, and goes to the encoder
        // as 123030.
        double hours = std::trunc(v / 100.0);
        double m = v - hours * 100.0;
        double wholeMinutes = std::trunc(m);
        double seconds = (m - wholeMinutes) * 60.0;
        text = mgd77t::m88t_time_text(hours * 10000.0 + wholeMinutes * 100.0 + seconds, carried);
    }
    if (nextDay) *nextDay = carried;
    return text;
}

std::string m88t_time_to_m77t_time(const std::string& hhmmss, bool* nextDay)
{
    bool carried = false;
    std::string text;
    if (std::string t = trim(hhmmss); !t.empty()) {
        double v = number_of(t);
        // "123030" splits into 12 hours, 30 minutes and 30 seconds, encoded as 12 hours and 30.5
        // minutes.
        double hours = std::trunc(v / 10000.0);
        double r = v - hours * 10000.0;
        double minutes = std::trunc(r / 100.0);
        double seconds = r - minutes * 100.0;
        // Five decimals of minutes keep the MAG88T milliseconds.
        text = mgd77t::m77t_time_text(hours, minutes + seconds / 60.0, carried, mgd77t::forms::repairedTime);
    }
    if (nextDay) *nextDay = carried;
    return text;
}

void m77t_rec_to_m88t_rec(const Tm77tRay& in, Tm88tRay& out, bool clear)
{
    if (clear) out.fill(std::string());
    bool nextDay = false;
    // Converted before any column is copied, so a TIME that is no number raises with nothing
    // copied, though `clear` has already emptied the output.
    std::string time = m77t_time_to_m88t_time(in[m77tTIME], &nextDay);
    for (const Pair& p : shared) out[p.m88t] = in[p.m77t];
    out[m88tTIME] = time;
    // Replaces the DATE the loop has just copied, so it must stay after the loop.
    out[m88tDATE] = date_after_carry(in[m77tDATE], nextDay);
    out[m88tMAG_TOTOBS] = in[m77tMAG_TOT];
    out[m88tMAG_TOTCOR] = in[m77tMAG_TOT2];
}

void m88t_rec_to_m77t_rec(const Tm88tRay& in, Tm77tRay& out, bool clear)
{
    if (clear) out.fill(std::string());
    bool nextDay = false;
    std::string time = m88t_time_to_m77t_time(in[m88tTIME], &nextDay);
    for (const Pair& p : shared) out[p.m77t] = in[p.m88t];
    out[m77tTIME] = time;
    out[m77tDATE] = date_after_carry(in[m88tDATE], nextDay);
    // Unlike the shared columns, an empty total is not copied: without `clear`, the total already
    // in the output stays.
    if (!in[m88tMAG_TOTOBS].empty()) out[m77tMAG_TOT] = in[m88tMAG_TOTOBS];
    if (!in[m88tMAG_TOTCOR].empty()) out[m77tMAG_TOT2] = in[m88tMAG_TOTCOR];
}

}  // namespace marvik
