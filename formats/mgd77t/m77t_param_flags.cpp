/*
 * Works out which parameters the records of a file hold and sets a '1' in the slot of each. On the
 * marked path, one record with text in a column is enough. On the counted path, records are first
 * added up in a counts array, which is then compared with a threshold. Both formats share the
 * templates mark, count and from_counts; the tables tell them which column belongs to which slot,
 * and the public functions pair each record type with its tables.
 */
#include "formats/mgd77t/m77t_param_flags.h"

#include "formats/mgd77t/m77t_tables.h"

#include <iterator>
#include <tuple>

namespace marvik {

namespace {

// Pairs an index into a record's fields with an index into the flags. A slot of -1 is allowed only
// in the counted tables, because mark() uses the slot unchecked.
struct SlotOf {
    int column;
    int slot;
};

// Columns that flag a slot of their own (latitude and longitude go together).
constexpr SlotOf m77tMarked[] = {
    {m77tSURVEY_ID, pfSURVEY_ID},   {m77tDATE, pfDATE},       {m77tTIME, pfTIME},         {m77tBAT_TTIME, pfBAT_TTIME},
    {m77tCORR_DEPTH, pfCORR_DEPTH}, {m77tMAG_TOT, pfMAG_TOT}, {m77tMAG_TOT2, pfMAG_TOT2}, {m77tMAG_RES, pfMAG_RES},
    {m77tGRA_OBS, pfGRA_OBS},       {m77tEOTVOS, pfEOTVOS},   {m77tFREEAIR, pfFREEAIR},   {m77tLINEID, pfLINEID},
    {m77tPOINTID, pfPOINTID}};

// MAG88T columns with other names share the MGD77T slots: MAG_TOTOBS sets pfMAG_TOT, MAG_TOTCOR
// sets pfMAG_TOT2 and FIDUCIAL sets pfPOINTID.
constexpr SlotOf m88tMarked[] = {{m88tSURVEY_ID, pfSURVEY_ID},
                                 {m88tDATE, pfDATE},
                                 {m88tTIME, pfTIME},
                                 {m88tMAG_TOTOBS, pfMAG_TOT},
                                 {m88tMAG_TOTCOR, pfMAG_TOT2},
                                 {m88tMAG_RES, pfMAG_RES},
                                 {m88tMAG_DECLIN, pfMAG_DECLIN},
                                 {m88tMAG_HORIZ, pfMAG_HORIZ},
                                 {m88tMAG_X_NRTH, pfMAG_X_NRTH},
                                 {m88tMAG_Y_EAST, pfMAG_Y_EAST},
                                 {m88tMAG_Z_VERT, pfMAG_Z_VERT},
                                 {m88tMAG_INCLIN, pfMAG_INCLIN},
                                 {m88tMAG_DICORR, pfMAG_DICORR},
                                 {m88tLINEID, pfLINEID},
                                 {m88tFIDUCIAL, pfPOINTID}};

// Count index 0 is the position; then these columns in order, each with the
// slot its count sets (-1: counted, no slot).
constexpr SlotOf m77tCounted[] = {{m77tDATE, pfDATE},           {m77tTIME, pfTIME},
                                  {m77tBAT_TTIME, pfBAT_TTIME}, {m77tCORR_DEPTH, pfCORR_DEPTH},
                                  {m77tMAG_TOT, pfMAG_TOT},     {m77tMAG_TOT2, pfMAG_TOT2},
                                  {m77tMAG_RES, pfMAG_RES},     {m77tMAG_DICORR, pfMAG_DICORR},
                                  {m77tGRA_OBS, pfGRA_OBS},     {m77tEOTVOS, pfEOTVOS},
                                  {m77tFREEAIR, pfFREEAIR},     {m77tLINEID, pfLINEID},
                                  {m77tPOINTID, pfPOINTID}};

// The order is part of the meaning of Tm88tParamCounts: entry i is counted at index i + 1, so DATE
// is at 1 and IGRF_CORR, entry 12, at 13. Moving an entry moves its count for anyone who reads the
// array by index.
constexpr SlotOf m88tCounted[] = {{m88tDATE, pfDATE},
                                  {m88tTIME, pfTIME},
                                  {m88tMAG_TOTOBS, pfMAG_TOT},
                                  {m88tMAG_TOTCOR, pfMAG_TOT2},
                                  {m88tMAG_RES, pfMAG_RES},
                                  {m88tMAG_DECLIN, pfMAG_DECLIN},
                                  {m88tMAG_HORIZ, pfMAG_HORIZ},
                                  {m88tMAG_X_NRTH, pfMAG_X_NRTH},
                                  {m88tMAG_Y_EAST, pfMAG_Y_EAST},
                                  {m88tMAG_Z_VERT, pfMAG_Z_VERT},
                                  {m88tMAG_INCLIN, pfMAG_INCLIN},
                                  {m88tMAG_DICORR, pfMAG_DICORR},
                                  {m88tIGRF_CORR, -1},
                                  {m88tLINEID, pfLINEID},
                                  {m88tFIDUCIAL, pfPOINTID}};

// The extra one is the position at index 0. These checks keep i + 1 inside the counts when a
// column is added to a table, but they do not notice a changed order.
static_assert(std::size(m77tCounted) + 1 == std::tuple_size_v<Tm77tParamCounts>);
static_assert(std::size(m88tCounted) + 1 == std::tuple_size_v<Tm88tParamCounts>);

// Only writes '1', so calls for successive records gather in the same flags; the caller has to set
// these up before the first record. A latitude without a longitude, or the reverse, marks neither
// slot.
template <typename Ray, std::size_t N>
void mark(const Ray& rec, const SlotOf (&table)[N], int lat, int lon, TparamFlags& flags)
{
    for (const auto& s : table)
        if (!rec[s.column].empty()) flags[s.slot] = '1';
    if (!rec[lat].empty() && !rec[lon].empty()) flags[pfLAT] = flags[pfLON] = '1';
}

// Adds at most one per record to each count, and the position counts only when both its fields
// hold text. The counts are never reset here, so one array can run over a whole file.
template <typename Counts, typename Ray, std::size_t N>
void count(Counts& counts, const Ray& rec, const SlotOf (&table)[N], int lat, int lon)
{
    if (!rec[lat].empty() && !rec[lon].empty()) ++counts[0];
    for (std::size_t i = 0; i < N; ++i)
        if (!rec[table[i].column].empty()) ++counts[i + 1];
}

template <typename Counts, std::size_t N>
void from_counts(const Counts& counts, const SlotOf (&table)[N], TparamFlags& flags, std::int64_t threshold)
{
    // Unlike mark(), this starts from empty flags, so slots set earlier are lost. The survey id is
    // in neither counted table, so its slot stays as paramFlagsNone has it.
    flags = paramFlagsNone;
    if (counts[0] >= threshold) flags[pfLAT] = flags[pfLON] = '1';
    // The threshold itself is enough: with threshold 3, a count of 3 sets the slot and 2 does not.
    // A threshold of 0 sets the slot of every listed column, even one that no record filled.
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].slot >= 0 && counts[i + 1] >= threshold) flags[table[i].slot] = '1';
}

}  // namespace

bool set_m77t_param_flags(const Tm77tRay& rec, TparamFlags& flags)
{
    mark(rec, m77tMarked, m77tLAT, m77tLON, flags);
    return true;
}

bool set_m88t_param_flags(const Tm88tRay& rec, TparamFlags& flags)
{
    mark(rec, m88tMarked, m88tLAT, m88tLON, flags);
    return true;
}

void count_m77t_params(Tm77tParamCounts& counts, const Tm77tRay& rec)
{
    count(counts, rec, m77tCounted, m77tLAT, m77tLON);
}

void count_m88t_params(Tm88tParamCounts& counts, const Tm88tRay& rec)
{
    count(counts, rec, m88tCounted, m88tLAT, m88tLON);
}

// The counts must come from count_m77t_params, which walks the same table; that is what ties each
// index to its slot.
void m77t_flags_from_counts(const Tm77tParamCounts& counts, TparamFlags& flags, std::int64_t threshold)
{
    from_counts(counts, m77tCounted, flags, threshold);
}

void m88t_flags_from_counts(const Tm88tParamCounts& counts, TparamFlags& flags, std::int64_t threshold)
{
    from_counts(counts, m88tCounted, flags, threshold);
}

}  // namespace marvik
