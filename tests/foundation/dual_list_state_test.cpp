/*
 * Checks the logic of a two-list chooser on a plain state struct. The tests offer items, let
 * dual_show build the source list, move items to and from the destination, and compare both lists
 * and the button flags. dual_include and dual_exclude take indexes into the list as it stands at
 * that moment, while dual_move_by_index counts in the full offer. dual_ok ends the round by
 * filling the dualChosen fields or throwing MyException.
 */
#include "foundation/dual_list_state.h"

#include "foundation/records.h"

#include <gtest/gtest.h>

#include <tuple>

namespace marvik {
namespace {

using Texts = std::vector<std::string>;

// dual_show meets lists that are still empty here, so it fills the source without dualResetOnShow
// being set.
DualListState offered(Texts items, Texts keys = {})
{
    DualListState s;
    s.dualSourceItems = std::move(items);
    s.dualSourceKeys = std::move(keys);
    dual_show(s);
    return s;
}

TEST(DualList, ShowResetsOnlyWhenAskedOrEmpty)
{
    DualListState s = offered({"Survey Id", "Date", "Time"});
    EXPECT_EQ(s.dualSourceList, (Texts{"Survey Id", "Date", "Time"}));
    EXPECT_TRUE(s.includeOn && s.includeAllOn);
    EXPECT_FALSE(s.excludeOn || s.excludeAllOn);

    dual_include(s, {1});
    dual_show(s);  // the previous choice stays
    EXPECT_EQ(s.dualDestList, (Texts{"Date"}));
    s.dualResetOnShow = true;
    dual_show(s);
    EXPECT_TRUE(s.dualDestList.empty());
    EXPECT_EQ(s.dualSourceList.size(), 3u);
}

TEST(DualList, IncludeMovesInOrderAndCopiesSkipItems)
{
    DualListState s = offered({"Skip Field", "Survey Id", "Date", "Time", "SKIP again"});
    // Selected as 3, 0, 1 but moved in list order, so Skip Field arrives first and Time last. The
    // returned 0 is the index to select next.
    int next = dual_include(s, {3, 0, 1});
    EXPECT_EQ(s.dualDestList, (Texts{"Skip Field", "Survey Id", "Time"}));
    EXPECT_EQ(s.dualSourceList, (Texts{"Skip Field", "Date", "SKIP again"}));
    EXPECT_EQ(next, 0);
    dual_include(s, {0});
    dual_include(s, {2});
    EXPECT_EQ(s.dualDestList, (Texts{"Skip Field", "Survey Id", "Time", "Skip Field", "SKIP again"}));
    EXPECT_EQ(s.dualSourceList, (Texts{"Skip Field", "Date", "SKIP again"}));
    EXPECT_TRUE(s.excludeAllOn);
    EXPECT_FALSE(s.excludeOn) << "\"<\" stays off without the exclude option";

    // The selection after a move stays in place, or on the last item.
    DualListState t = offered({"a", "b", "c"});
    // Taking index 2 leaves two items, so the selection falls back to the last one, index 1. An
    // empty selection moves nothing and gives 0; -1 means the source has run empty.
    EXPECT_EQ(dual_include(t, {2}), 1);
    EXPECT_EQ(dual_include(t, {}), 0);
    dual_include(t, {0});
    EXPECT_EQ(dual_include(t, {0}), -1);
    EXPECT_FALSE(t.includeOn || t.includeAllOn);
}

TEST(DualList, ExcludeReturnsFromTheLastSelectedToTheFirst)
{
    DualListState s = offered({"a", "b", "c", "d"});
    s.dualAllowExclude = true;
    dual_include_all(s);
    EXPECT_TRUE(s.dualSourceList.empty());
    EXPECT_TRUE(s.excludeOn && s.excludeAllOn);
    EXPECT_FALSE(s.includeOn || s.includeAllOn);
    // Item d at index 3 goes back before b at index 1, so the source, empty until now, reads d, b
    // instead of the offered order.
    const int next = dual_exclude(s, {1, 3});
    EXPECT_EQ(s.dualSourceList, (Texts{"d", "b"}));
    EXPECT_EQ(s.dualDestList, (Texts{"a", "c"}));
    EXPECT_EQ(next, 1);
    dual_exclude(s, {0, 1});
    EXPECT_FALSE(s.excludeOn || s.excludeAllOn);
}

TEST(DualList, ExcludeAllLeavesItExactlyAsAfterReset)
{
    DualListState s = offered({"a", "Skip", "b"});
    // This leaves a and Skip in the source, Skip and b in the destination. Merely moving the
    // latter back would give Skip twice, so the source has to be rebuilt from the offer.
    dual_include(s, {2, 1});
    s.dualAuxLines = {"1-2", "3-4"};
    dual_exclude_all(s);
    DualListState fresh = offered({"a", "Skip", "b"});
    EXPECT_EQ(s.dualSourceList, fresh.dualSourceList);
    EXPECT_TRUE(s.dualDestList.empty());
    EXPECT_TRUE(s.dualAuxLines.empty());
    EXPECT_EQ(std::tie(s.includeOn, s.includeAllOn, s.excludeOn, s.excludeAllOn),
              std::tie(fresh.includeOn, fresh.includeAllOn, fresh.excludeOn, fresh.excludeAllOn));
}

// A preset layout may name a skipped field several times, and a stored
// layout may name an index the offer no longer has: each item offered is
// taken once from the source, and nothing outside it is touched.
TEST(DualList, MoveByIndexIgnoresOutOfRangeAndRemovesEachItemOnce)
{
    struct Case {
        std::vector<int> indexes;
        Texts dest;
        Texts source;
    } cases[] = {
        {{2, 0, 3, 0}, {"Lat", "Skip Field", "Lon", "Skip Field"}, {"Skip Field", "Survey Id", "Depth"}},
        {{1, 1}, {"Survey Id", "Survey Id"}, {"Skip Field", "Lat", "Lon", "Depth"}},
        {{7, -1, 4, 3}, {"Depth", "Lon"}, {"Skip Field", "Survey Id", "Lat"}},
        {{}, {}, {"Skip Field", "Survey Id", "Lat", "Lon", "Depth"}},
    };
    for (const Case& c : cases) {
        DualListState s = offered({"Skip Field", "Survey Id", "Lat", "Lon", "Depth"});
        // Depth is chosen beforehand to show that dual_move_by_index starts again from the full
        // offer: in rows that do not name index 4, Depth is back in the source.
        dual_include(s, {4});
        dual_move_by_index(s, c.indexes);
        EXPECT_EQ(s.dualDestList, c.dest);
        EXPECT_EQ(s.dualSourceList, c.source);
        EXPECT_EQ(s.excludeAllOn, !c.dest.empty()) << "a preset choice can be taken back";
        EXPECT_TRUE(s.includeOn);
    }
}

TEST(DualList, OkRefusesAnEmptyChoiceOrAMismatchedAuxList)
{
    DualListState s = offered({"a", "b", "c"});
    s.dualChosenItems = {"kept"};
    try {
        dual_ok(s, "Auxillary List:", "Destination List:");
        ADD_FAILURE();
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "STOP! Please Choose at least one item (or Cancel)");
    }
    // With the aux list shown, its lines must match the destination in number: two lines against
    // three items are refused, and the two titles passed in name the lists in the message.
    s.dualShowAux = true;
    dual_include_all(s);
    s.dualAuxLines = {"1-2", "3-4"};
    try {
        dual_ok(s, "Column Ranges:", "Fields:");
        ADD_FAILURE();
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "STOP! Column Ranges: must have same number of items as Fields:");
    }
    EXPECT_EQ(s.dualChosenItems, (Texts{"kept"}));
}

TEST(DualList, OkGivesItemsKeysIndexesAndAuxLines)
{
    DualListState s = offered({"Skip Field", "Survey Identifier", "Ship Name", "Skip Field"},
                              {"SKIP", "SURVEY_ID", "SHIP", "SKIP2"});
    dual_include(s, {2});
    dual_include(s, {0});
    dual_include(s, {1});
    s.dualAuxLines = {"5-9"};  // the aux list is not shown: missing lines are empty
    dual_ok(s, "Auxillary List:", "Destination List:");
    EXPECT_EQ(s.dualChosenItems, (Texts{"Ship Name", "Skip Field", "Survey Identifier"}));
    // Two offered items share the text Skip Field; the one chosen reports index 0 and its key
    // SKIP, not SKIP2.
    EXPECT_EQ(s.dualChosenIndexes, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(s.dualChosenKeys, (Texts{"SHIP", "SKIP", "SURVEY_ID"}));
    EXPECT_EQ(s.dualChosenAux, (Texts{"5-9", "", ""}));

    // Keys come back only when there is one per item.
    s.dualSourceKeys = {"A"};
    dual_ok(s, "", "");
    EXPECT_TRUE(s.dualChosenKeys.empty());
    EXPECT_EQ(s.dualChosenIndexes.size(), 3u);
}

// A final line break closes its line without opening another, while a blank line between two
// others counts. The number matters because dual_ok compares it with the number of chosen items.
TEST(DualList, MemoLinesCountAsALineListDoes)
{
    EXPECT_EQ(memo_lines(""), Texts{});
    EXPECT_EQ(memo_lines("1-5"), (Texts{"1-5"}));
    EXPECT_EQ(memo_lines("1-5\n6-9\n"), (Texts{"1-5", "6-9"}));
    EXPECT_EQ(memo_lines("1-5\r\n\r\n6-9"), (Texts{"1-5", "", "6-9"}));
    EXPECT_EQ(memo_lines("\n"), (Texts{""}));
}

}  // namespace
}  // namespace marvik
