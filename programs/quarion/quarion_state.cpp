/*
 * Builds the title lines of six tables from their arrays of column names, so a title follows its
 * array with no second list to keep in step.
 */
#include "programs/quarion/quarion_state.h"

#include "foundation/m77t_tables.h"

namespace marvik::quarion {

namespace {

// Tabs go between names only: A, B, C gives two tabs, then CRLF.
template <std::size_t N>
std::string title_of(const std::array<std::string_view, N>& names)
{
    std::string s;
    for (std::size_t i = 0; i < N; ++i) {
        if (i) s += '\t';
        s += names[i];
    }
    return s + CRLF;
}

}  // namespace

std::string m77t_title() { return title_of(Mgd77tColumnNames); }
std::string h77t_title() { return title_of(Mgd77HeaderFieldNames); }
std::string h77ts_title() { return title_of(Mgd77InventoryFieldNames); }
std::string m88t_title() { return title_of(Mag88tColumnNames); }
std::string h88t_title() { return title_of(Mag88HeaderFieldNames); }
std::string h88ts_title() { return title_of(Mag88InventoryFieldNames); }

}  // namespace marvik::quarion
