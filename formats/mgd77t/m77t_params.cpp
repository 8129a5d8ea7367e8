/*
 * Turns a parameter code into a column index and, from there, into the text of that column in a
 * split record. The two column switches answer false for a parameter without a column, and the two
 * text functions turn that into an empty view. The views returned point into the caller's fields,
 * so they last only as long as those strings stay unchanged.
 */
#include "formats/mgd77t/m77t_params.h"

namespace marvik::mgd77t {

bool m77t_column_of(TdataType param, Mgd77tColumn& column)
{
    switch (param) {
    case dtTTIME: column = m77tBAT_TTIME; return true;
    case dtTOPO: column = m77tCORR_DEPTH; return true;
    case dtTOTMAG: column = m77tMAG_TOT; return true;
    case dtTOTMAG2: column = m77tMAG_TOT2; return true;
    case dtRESMAG: column = m77tMAG_RES; return true;
    case dtOBSGRAV: column = m77tGRA_OBS; return true;
    case dtFREEAIR: column = m77tFREEAIR; return true;
    default: return false;
    }
}

bool m88t_column_of(TdataType param, Mag88tTotal total, Mag88tColumn& column)
{
    switch (param) {
    case dtTOTMAG: column = total == Mag88tTotal::Observed ? m88tMAG_TOTOBS : m88tMAG_TOTCOR; return true;
    case dtTOTMAGOBS: column = m88tMAG_TOTOBS; return true;
    case dtTOTMAG2:
    case dtTOTMAGCOR: column = m88tMAG_TOTCOR; return true;
    case dtRESMAG: column = m88tMAG_RES; return true;
    case dtMAGDECLIN: column = m88tMAG_DECLIN; return true;
    case dtMAGHORIZ: column = m88tMAG_HORIZ; return true;
    case dtMAGXNRTH: column = m88tMAG_X_NRTH; return true;
    case dtMAGYEAST: column = m88tMAG_Y_EAST; return true;
    case dtMAGZVERT: column = m88tMAG_Z_VERT; return true;
    case dtMAGINCLIN: column = m88tMAG_INCLIN; return true;
    case dtMAGDICORR: column = m88tMAG_DICORR; return true;
    default: return false;
    }
}

namespace {

std::string_view field(std::span<const std::string> fields, int column)
{
    // A record shorter than the column index gives an empty view; the cast also makes a negative
    // index too large to pass.
    if (static_cast<std::size_t>(column) >= fields.size()) return {};
    return fields[static_cast<std::size_t>(column)];
}

}  // namespace

std::string_view m77t_param_text(TdataType param, std::span<const std::string> fields)
{
    Mgd77tColumn column{};
    return m77t_column_of(param, column) ? field(fields, column) : std::string_view();
}

std::string_view m88t_param_text(TdataType param, std::span<const std::string> fields, Mag88tTotal total)
{
    Mag88tColumn column{};
    if (!m88t_column_of(param, total, column)) return {};
    const std::string_view text = field(fields, column);
    // Only dtTOTMAG falls back: with MAG_TOTCOR empty and MAG_TOTOBS "48211.5" it yields
    // "48211.5", while dtTOTMAGCOR and dtTOTMAG2 stay empty.
    if (text.empty() && param == dtTOTMAG && total == Mag88tTotal::CorrectedElseObserved)
        return field(fields, m88tMAG_TOTOBS);
    return text;
}

}  // namespace marvik::mgd77t
