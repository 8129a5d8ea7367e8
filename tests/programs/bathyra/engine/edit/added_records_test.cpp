// The records added on the map as the edit log's commands: a record typed
// by the user is one command, an interpolation run another, each taken back
// whole by the log's undo; the room is the log's added capacity and the
// counts the saves rely on follow what is taken back.
#include "edit_fixture.h"

#include "programs/bathyra/engine/edit/record_edit.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::bathyra {

using namespace fixture;
using marvik::test::RecordingPrompts;

namespace {

// Seeds at pixels 10 and 20, 25 metres apart: a run between them at 10 m
// is two seeds and two records between.
BathyraState seeds_state()
{
    TplottedRecord a = plotted_rec(1, 10, 10, -1000), b = plotted_rec(2, 20, 10, -1300);
    a.lat = b.lat = 40000000;
    a.lon = -70000000;
    b.lon = -70000000 + 294;  // about 25 m east at 40 N
    BathyraState s = edit_state(dfB93, {a, b});
    s.edit.offer_items({.interpolation = true});
    return s;
}

}  // namespace

TEST(AddedRecords, HandAddedRecordsAndRunsAreOneCommandEach)
{
    struct Case {
        std::string what;
        // "hand" (one typed record), "run" (an interpolation run), "undo",
        // "shown I" (Undo on the map of added record I, as the plot shows it)
        std::vector<std::string> steps;
        std::int32_t capacity;
        std::vector<std::string> kinds;  // what each added record is now: "hand", "interp", or "-" taken back
        std::int32_t live, interpolated;
        std::string message;  // the last message shown
    } cases[] = {
        {"undo takes back the run whole", {"hand", "run", "undo"}, 20, {"hand", "-", "-", "-", "-"}, 1, 4, ""},
        {"undo takes back the typed record",
         {"run", "hand", "undo"},
         20,
         {"interp", "interp", "interp", "interp", "-"},
         0,
         4,
         ""},
        {"each undo one command, the last first",
         {"hand", "hand", "run", "undo", "undo"},
         20,
         {"hand", "-", "-", "-", "-", "-"},
         1,
         4,
         ""},
        {"a typed record without room is no command",
         {"hand", "hand", "hand", "undo"},
         2,
         {"hand", "-"},
         1,
         0,
         "STOP! Maximum number of New Recs exceeded!\r\nSave Changes to File and then re-do this new record\r\n"
         "New-Record not Saved!"},
        {"a record undone on the map, then the rest of its run",
         {"hand", "run", "shown 2", "undo", "undo"},
         20,
         {"-", "-", "-", "-", "-"},
         0,
         4,
         ""},
        {"a run undone on the map record by record is no command left",
         {"hand", "run", "shown 1", "shown 2", "shown 3", "shown 4", "undo"},
         20,
         {"-", "-", "-", "-", "-"},
         0,
         4,
         ""},
    };
    for (const Case& c : cases) {
        RecordingPrompts prompts;
        BathyraState s = seeds_state();
        s.editLog.added.capacity = c.capacity;
        FakeEditHost host;
        RecordEditor ed(s, host);
        std::int32_t typed = 0;
        for (const std::string& step : c.steps) {
            if (step == "hand") {
                apply_new_record(s, "40.5 | -69.5 | -3 | 0 | 711 | " + std::to_string(++typed));
            } else if (step == "run") {
                ed.start_interpolation();
                ed.map_click(10, 10, {.ctrl = true});
                ed.map_click(20, 10, {.ctrl = true, .alt = true});
            } else if (step == "undo") {
                ASSERT_TRUE(s.editLog.undo_last()) << c.what;
            } else if (step.starts_with("shown ")) {
                TplottedRecord shown = s.editLog.added[std::stoul(step.substr(6))];
                shown.numread = -shown.numread;
                *s.plotted.next() = shown;
                ASSERT_TRUE(undo_record(s, s.plotted.counted())) << c.what;
            }
        }
        std::vector<std::string> kinds;
        for (std::size_t i = 0; i < s.editLog.added.entries().size(); ++i) {
            const std::int32_t n = s.editLog.added[i].numread;
            kinds.push_back(!s.editLog.added.waiting(i) ? "-" : n == maxInt32 ? "interp" : "hand");
        }
        EXPECT_EQ(kinds, c.kinds) << c.what;
        EXPECT_EQ(s.editLog.added.live(), c.live) << c.what;
        EXPECT_EQ(s.editLog.added.interpolated(), c.interpolated) << c.what;
        EXPECT_EQ(prompts.last_text(), c.message) << c.what;
        EXPECT_EQ(s.editLog.count(), 0) << c.what << ": added records are not in the log";
    }
}

}  // namespace marvik::bathyra
