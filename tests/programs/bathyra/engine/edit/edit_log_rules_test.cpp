// The plotter's edit buffer through the commands the map editor runs: an
// edit is one command however many entries it logs, undo takes back every
// command of the record and no other, a deletion waits for the save, and
// the log's room refuses an edit whole with the message naming the limit.
#include "edit_fixture.h"

#include "programs/bathyra/engine/edit/record_edit.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace marvik::bathyra {

using namespace fixture;
using marvik::test::RecordingPrompts;

namespace {

// The log's record numbers, 0 for an entry taken back.
std::vector<std::int32_t> numbers(const BathyraState& s)
{
    std::vector<std::int32_t> n;
    for (std::size_t i = 0; i < s.editLog.entries().size(); ++i)
        n.push_back(s.editLog.taken_back(i) ? 0 : s.editLog[i].numread);
    return n;
}

// Plotted record 1 is record 3 of the file, plotted record 2 record 4.
BathyraState m77t_state(std::int32_t capacity)
{
    TplottedRecord a = plotted_rec(3, 30, 40, -1250), b = plotted_rec(4, 60, 60, -800);
    a.ident = b.ident = 1;
    a.ident2 = b.ident2 = 1;
    BathyraState s = edit_state(dfM77T, {a, b});
    s.editLog.capacity = capacity;
    return s;
}

// Both quality codes and the value change: three entries.
bool edit_all(BathyraState& s, std::int32_t index)
{
    return apply_record_edit(s, view_40_70(), index, "S1 | 40.6 | -69.7 | -13 | 5 | 2");
}

}  // namespace

TEST(EditLogRules, CommandsUndoneDeletionsHeldAndRoomAtTheLimits)
{
    using Step = std::function<bool(BathyraState&)>;
    const Step edit1 = [](BathyraState& s) { return edit_all(s, 1); };
    const Step edit2 = [](BathyraState& s) { return edit_all(s, 2); };
    const Step delete1 = [](BathyraState& s) { return delete_record(s, 1); };
    const Step delete2 = [](BathyraState& s) { return delete_record(s, 2); };
    const Step undo1 = [](BathyraState& s) { return undo_record(s, 1); };
    const Step undo2 = [](BathyraState& s) { return undo_record(s, 2); };
    struct Case {
        std::string what;
        std::int32_t capacity;
        std::vector<std::pair<Step, bool>> steps;  // each with whether it is taken
        std::vector<std::int32_t> log;
        std::int32_t undone;
        std::int16_t code1;  // plotted record 1's code afterwards
        std::string message;
    } cases[] = {
        {"an edit of three entries is taken back whole", 20, {{edit1, true}, {undo1, true}}, {0, 0, 0}, 3, 711, ""},
        {"undo takes back every command of the record, none of another's",
         20,
         {{edit1, true}, {delete2, true}, {delete1, true}, {undo1, true}},
         {0, 0, 0, 4, 0},
         4,
         711,
         ""},
        {"a deletion waits for the save: the record stays plotted, marked", 20, {{delete1, true}}, {3}, 0, 10711, ""},
        {"a deleted record comes back by undo", 20, {{delete1, true}, {undo1, true}}, {0}, 1, 711, ""},
        {"nothing to take back",
         20,
         {{edit2, true}, {undo1, false}},
         {4, 4, 4},
         0,
         711,
         "Unable to find record to Undo."},
        {"an edit needs room for three entries",
         5,
         {{edit1, true}, {edit2, false}},
         {3, 3, 3},
         0,
         711,
         "STOP! Maximum number of Edited Records reached!\r\nSave Changes to File and then re-do this edit"},
        {"an edit with room for exactly three", 6, {{edit1, true}, {edit2, true}}, {3, 3, 3, 4, 4, 4}, 0, 711, ""},
        {"a deletion fills the log to its capacity and no further",
         5,
         {{edit1, true}, {delete2, true}, {delete1, true}, {undo2, true}, {delete2, false}},
         {3, 3, 3, 0, 3},
         1,
         10711,
         "STOP! Maximum number of Edits reached!\r\nSave Changes to File First"},
    };
    for (const Case& c : cases) {
        RecordingPrompts prompts;
        BathyraState s = m77t_state(c.capacity);
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(c.steps[i].first(s), c.steps[i].second) << c.what << ", step " << i + 1;
        EXPECT_EQ(numbers(s), c.log) << c.what;
        EXPECT_EQ(s.editLog.undone(), c.undone) << c.what;
        EXPECT_EQ(s.editLog.live(), s.editLog.count() - c.undone) << c.what;
        EXPECT_EQ(s.plotted.size(), 2u) << c.what;
        EXPECT_EQ(s.plotted.numbered(1).type_ccode, c.code1) << c.what;
        if (c.message.empty()) EXPECT_TRUE(prompts.messages.empty()) << c.what << ": " << prompts.last_text();
        else
            EXPECT_TRUE(prompts.said(c.message)) << c.what << ": " << prompts.last_text();
    }
}

}  // namespace marvik::bathyra
