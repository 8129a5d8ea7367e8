/*
 * Moves item texts between the two lists of a DualListState and turns the final destination list
 * into the results. A reset copies the offer into the source list; moves then change the two
 * working lists and leave the offer as it was, which lets dual_ok look up each chosen text there
 * for its index and key. Single moves clean the selected indexes, copy the items across, and only
 * then remove them from the list they came from. The moves end by bringing the buttons into line
 * with the lists.
 */
#include "foundation/dual_list_state.h"

#include "foundation/records.h"
#include "foundation/strings.h"

#include <algorithm>

namespace marvik {

namespace {

// The valid indexes of `list` among `indexes`, each once, ascending.
std::vector<int> valid_once(const std::vector<std::string>& list, std::vector<int> indexes)
{
    const int n = static_cast<int>(list.size());
    std::erase_if(indexes, [n](int i) { return i < 0 || i >= n; });
    // unique drops only neighbouring repeats, so the sort must come first: with five items, {4, 1,
    // 4, 9} becomes {1, 4}.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

// Removes the items at `ascending` (valid, distinct), keeping "skip" items
// when `keepSkip`; from the highest index down so the others stay in place.
void remove_at(std::vector<std::string>& list, const std::vector<int>& ascending, bool keepSkip)
{
    for (auto it = ascending.rbegin(); it != ascending.rend(); ++it) {
        auto at = list.begin() + *it;
        if (!keepSkip || !dual_is_skip_item(*at)) list.erase(at);
    }
}

}  // namespace

bool dual_is_skip_item(const std::string& item) { return starts_with_text(item, "skip"); }

void dual_reset(DualListState& s)
{
    s.dualSourceList = s.dualSourceItems;
    s.dualDestList.clear();
    s.dualAuxLines.clear();
    s.includeOn = s.includeAllOn = true;
    s.excludeOn = s.excludeAllOn = false;
}

void dual_show(DualListState& s)
{
    if (s.dualResetOnShow || (s.dualSourceList.empty() && s.dualDestList.empty())) dual_reset(s);
}

int dual_selection_after(const std::vector<std::string>& list, int index)
{
    // Must come before the clamp, which would compare against a size of 0.
    if (list.empty()) return -1;
    if (index < 0) return 0;
    return std::min(index, static_cast<int>(list.size()) - 1);
}

void dual_set_buttons(DualListState& s)
{
    s.includeOn = s.includeAllOn = !s.dualSourceList.empty();
    s.excludeAllOn = !s.dualDestList.empty();
    // Without the option excludeOn keeps its value, which dual_reset sets to false.
    if (s.dualAllowExclude) s.excludeOn = !s.dualDestList.empty();
}

int dual_include(DualListState& s, std::vector<int> selected)
{
    selected = valid_once(s.dualSourceList, std::move(selected));
    // The lowest index is kept because, once the items are gone, the next remaining one stands
    // there: taking 1 and 2 from a, b, c, d leaves a, d and selects d.
    const int first = selected.empty() ? -1 : selected.front();
    for (int i : selected) s.dualDestList.push_back(s.dualSourceList[static_cast<std::size_t>(i)]);
    remove_at(s.dualSourceList, selected, true);
    dual_set_buttons(s);
    return dual_selection_after(s.dualSourceList, first);
}

int dual_exclude(DualListState& s, std::vector<int> selected)
{
    selected = valid_once(s.dualDestList, std::move(selected));
    const int first = selected.empty() ? -1 : selected.front();
    // Walks backwards: with 0 and 2 selected of x, y, z, the source gains z, then x.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        s.dualSourceList.push_back(s.dualDestList[static_cast<std::size_t>(*it)]);
    remove_at(s.dualDestList, selected, false);
    dual_set_buttons(s);
    return dual_selection_after(s.dualDestList, first);
}

void dual_include_all(DualListState& s)
{
    s.dualDestList.insert(s.dualDestList.end(), s.dualSourceList.begin(), s.dualSourceList.end());
    s.dualSourceList.clear();
    dual_set_buttons(s);
}

void dual_exclude_all(DualListState& s)
{
    // Everything goes back, and the order of the offer with it.
    dual_reset(s);
}

void dual_move_by_index(DualListState& s, const std::vector<int>& indexes)
{
    dual_reset(s);
    const int n = static_cast<int>(s.dualSourceList.size());
    // Copies in the caller's order, repeats included, while the removal below needs sorted,
    // distinct indexes: {2, 0, 2} on a, b, c gives c, a, c and leaves b.
    for (int i : indexes)
        if (i >= 0 && i < n) s.dualDestList.push_back(s.dualSourceList[static_cast<std::size_t>(i)]);
    remove_at(s.dualSourceList, valid_once(s.dualSourceList, indexes), true);
    // The buttons follow the lists, so a preset choice can be taken back.
    dual_set_buttons(s);
}

void dual_ok(DualListState& s, const std::string& auxLabel, const std::string& destLabel)
{
    // Both checks precede the clearing, so a refused OK keeps the earlier results.
    if (s.dualDestList.empty()) throw MyException("STOP! Please Choose at least one item (or Cancel)");
    if (s.dualShowAux && s.dualAuxLines.size() != s.dualDestList.size())
        throw MyException("STOP! " + auxLabel + " must have same number of items as " + destLabel);
    s.dualChosenItems.clear();
    s.dualChosenKeys.clear();
    s.dualChosenAux.clear();
    // An item whose text is not in the offer keeps -1.
    s.dualChosenIndexes.assign(s.dualDestList.size(), -1);
    const bool keyed = s.dualSourceKeys.size() == s.dualSourceItems.size();
    for (std::size_t i = 0; i < s.dualDestList.size(); ++i) {
        const std::string& item = s.dualDestList[i];
        s.dualChosenItems.push_back(item);
        // With the auxiliary list hidden its length is not checked, so absent lines become empty
        // strings.
        s.dualChosenAux.push_back(i < s.dualAuxLines.size() ? s.dualAuxLines[i] : std::string());
        auto at = std::find(s.dualSourceItems.begin(), s.dualSourceItems.end(), item);
        if (at == s.dualSourceItems.end()) continue;
        const auto j = static_cast<std::size_t>(at - s.dualSourceItems.begin());
        s.dualChosenIndexes[i] = static_cast<int>(j);
        if (keyed) s.dualChosenKeys.push_back(s.dualSourceKeys[j]);
    }
}

std::vector<std::string> memo_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb\n" gives a and b, since start then equals the size; an empty line in the middle is
    // kept, and an empty text gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace marvik
