#include "programs/columntools/engine/mgd77t_engine.h"

#include "engine_fixture.h"
#include "support/recording_prompts.h"

#include "formats/mgd77t/m77t_tables.h"
#include "foundation/records.h"

#include <gtest/gtest.h>

namespace marvik::columntools::test {

using marvik::test::RecordingPrompts;

namespace {

ConverterLayout time_layout()
{
    return layout_of({ifLAT, ifLON, ifTIME_HHMMSS}, InputFieldCatalogue, firstDateKind, lastDateKind);
}

}  // namespace

TEST(Mgd77tEngine, StartDatesOutOfRangeAreAskedAgain)
{
    const ConverterLayout lay = time_layout();
    RunIds ids;
    ids.set_survey("ab12");
    CollectHooks hooks;
    Mgd77tRecordEngine engine(lay, ids, hooks);
    EXPECT_TRUE(engine.needs_start_date());
    RecordingPrompts prompts;
    // Before 1800, after today and a month the calendar does not have are
    // refused; the question comes back until a real day is given.
    prompts.queryAnswers = {"17991231", "29991231", "20001345", " 20140214 "};
    engine.start_file("f.txt", "");
    engine.ask_start_date("f.txt");
    ASSERT_EQ(prompts.messages.size(), 7u);
    for (int i : {1, 3, 5}) {
        EXPECT_EQ(prompts.messages[i].kind, MsgKind::Error);
        EXPECT_EQ(prompts.messages[i].text, "Bad Date Added. Must be YYYYMMDD format");
    }
    EXPECT_EQ(prompts.messages[0].caption, "Gravelo");
    EXPECT_EQ(prompts.messages[0].text,
              "Date not in data records for AB12\r\nEnter the Start Date for AB12 as YYYYMMDD\r\n");

    Tm77tRay rec;
    const std::vector<std::string> f1 = {"45.5", "-70.25", "235930"};
    engine.convert_record(f1, rec);
    EXPECT_EQ(rec[m77tDATE], "20140214");
    EXPECT_EQ(rec[m77tSURVEY_ID], "AB12");

    // A date with dashes is no YYYYMMDD date either: asked again.
    prompts.messages.clear();
    prompts.queryAnswers = {"2014-02-14", "20140215"};
    engine.ask_start_date("f.txt");
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[1].text, "Bad Date Added. Must be YYYYMMDD format");
    engine.convert_record(f1, rec);
    EXPECT_EQ(rec[m77tDATE], "20140215");
    // Cancel ends the run quietly.
    prompts.queryAnswers.clear();
    EXPECT_THROW(engine.ask_start_date("f.txt"), JobCancelled);
}

}  // namespace marvik::columntools::test
