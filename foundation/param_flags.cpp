#include "foundation/param_flags.h"

#include "foundation/m77t_tables.h"

namespace marvik {

TparamFlags param_flags_from_text(std::string_view text)
{
    TparamFlags f;
    f.fill('0');
    for (std::size_t i = 0; i < f.size() && i < text.size(); ++i) f[i] = text[i];
    return f;
}

std::string param_flags_text(const TparamFlags& flags) { return std::string(flags.begin(), flags.end()); }

const TparamFlags paramFlagsAll = param_flags_from_text("1111111111111111111111");
const TparamFlags paramFlagsNone = param_flags_from_text("0000000000000000000000");
const TparamFlags paramFlagsBase = param_flags_from_text("1001100000000000000000");

namespace {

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

static_assert(std::size(m77tCounted) + 1 == std::tuple_size_v<Tm77tParamCounts>);
static_assert(std::size(m88tCounted) + 1 == std::tuple_size_v<Tm88tParamCounts>);

template <typename Ray, std::size_t N>
void mark(const Ray& rec, const SlotOf (&table)[N], int lat, int lon, TparamFlags& flags)
{
    for (const auto& s : table)
        if (!rec[s.column].empty()) flags[s.slot] = '1';
    if (!rec[lat].empty() && !rec[lon].empty()) flags[pfLAT] = flags[pfLON] = '1';
}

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
    flags = paramFlagsNone;
    if (counts[0] >= threshold) flags[pfLAT] = flags[pfLON] = '1';
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].slot >= 0 && counts[i + 1] >= threshold) flags[table[i].slot] = '1';
}

// Columns of a 120-character MGD77 record, 1-based first and last.
std::string_view cols(std::string_view rec, std::size_t first, std::size_t last)
{
    if (last > rec.size()) return {};
    return rec.substr(first - 1, last - first + 1);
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

void m77t_flags_from_counts(const Tm77tParamCounts& counts, TparamFlags& flags, std::int64_t threshold)
{
    from_counts(counts, m77tCounted, flags, threshold);
}

void m88t_flags_from_counts(const Tm88tParamCounts& counts, TparamFlags& flags, std::int64_t threshold)
{
    from_counts(counts, m88tCounted, flags, threshold);
}

bool set_mgd77_param_flags(std::string_view r, TparamFlags& flags)
{
    // A field is present when it exists in the record and is not its
    // absent marker; the "contains" tests also catch signed nines.
    auto isnt = [&](std::size_t a, std::size_t b, std::string_view absent) {
        std::string_view f = cols(r, a, b);
        return !f.empty() && f != absent;
    };
    auto lacks = [&](std::size_t a, std::size_t b, std::string_view nines) {
        std::string_view f = cols(r, a, b);
        return !f.empty() && f.find(nines) == std::string_view::npos;
    };
    auto set = [&](int slot, bool present) {
        if (present) flags[slot] = '1';
    };
    set(pfDATE, isnt(13, 16, "9999") && isnt(17, 18, "99") && isnt(19, 20, "99"));
    set(pfTIME, isnt(21, 22, "99") && isnt(23, 27, "99999"));
    set(pfBAT_TTIME, isnt(46, 51, "999999"));
    set(pfCORR_DEPTH, isnt(52, 57, "999999"));
    set(pfMAG_TOT, isnt(61, 66, "999999"));
    set(pfMAG_TOT2, isnt(67, 72, "999999"));
    set(pfMAG_RES, lacks(73, 78, "99999"));
    set(pfGRA_OBS, isnt(91, 97, "9999999"));
    set(pfEOTVOS, lacks(98, 103, "99999"));
    set(pfFREEAIR, lacks(104, 108, "9999"));
    set(pfLINEID, isnt(109, 113, "     ") && isnt(109, 113, "99999"));
    set(pfPOINTID, isnt(114, 119, "      ") && isnt(114, 119, "999999"));
    return true;
}

}  // namespace marvik
