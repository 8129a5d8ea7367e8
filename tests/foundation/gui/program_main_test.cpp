#include "foundation/gui/program_main.h"
#include "foundation/records.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace marvik {

TEST(ProgramApp, AnExceptionOutOfAnEventIsShownNotPassedOn)
{
    test::RecordingPrompts prompts;
    EXPECT_TRUE(deliver_guarded([] { return true; }));
    EXPECT_TRUE(prompts.messages.empty());

    bool result = true;
    EXPECT_NO_THROW(result = deliver_guarded([]() -> bool { throw MyException("Stop! No such record"); }));
    EXPECT_FALSE(result);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(prompts.last_text(), "ERROR\r\nStop! No such record");
    EXPECT_EQ(prompts.beeps, 1);

    EXPECT_NO_THROW(deliver_guarded([]() -> bool { throw 42; }));
    EXPECT_EQ(prompts.last_text(), "ERROR");
}

}  // namespace marvik
