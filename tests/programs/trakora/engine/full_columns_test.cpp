// A corrected file's records the user did not touch are copied as they
// stand, also the lines of an older file that left their empty last columns
// out (or carry TABs past the last column): the save changes only what was
// changed.
#include "programs/trakora/engine/track_save.h"

#include "foundation/system.h"
#include "programs/trakora/engine/track_edit.h"
#include "programs/trakora/engine/track_read.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "programs/trakora/track_files.h"

#include <gtest/gtest.h>

namespace marvik::test {

TEST(TrackSaveColumns, UnchangedLinesAreCopiedAsTheyStand)
{
    struct Case {
        const char* name;
        std::string kept;     // an unchanged record as the older file has it
        std::string deleted;  // a record the save leaves out
    };
    const Case cases[] = {
        {"x.m77t", "S1\t\t20130105\t1200\t10\t20", "S1\t\t20130105\t1201\t10.5\t20"},
        {"x.m77t", "S1\t\t\t\t10\t20\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tP9\t\t",
         "S1\t\t\t\t11\t21"},  // TABs past the last column
        {"a.m88t", "A\t20010101\t120000\t45\t10\t\t\t\t\tL1", "A\t20010101\t120001\t45.5\t10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        TempDir dir;
        const bool m88 = std::string(c.name).ends_with(".m88t");
        const std::string path = dir.write(c.name,
                                           (m88 ? m88t_title() : m77t_title()) + c.kept + "\r\n" + c.deleted + "\r\n");
        trakora::TrakoraState st;
        RecordingPrompts rp;
        st.primary.fileName = path;
        st.primary.format = m88 ? dfM88T : dfM77T;
        std::string why;
        ASSERT_TRUE(st.log.open(path_stem(path) + ".log", why)) << why;
        ASSERT_TRUE(trakora::read_primary_data(st));
        ASSERT_EQ(record_count(st.primary.recs), 2);
        trakora::delete_record(st, 1);
        rp.answers = {MsgAnswer::No};
        ASSERT_TRUE(trakora::save_file_changes(st)) << rp.last_text();
        st.log.close();
        const std::string saved = dir.read(c.name);
        const std::size_t title = saved.find("\r\n");
        ASSERT_NE(title, std::string::npos);
        EXPECT_EQ(saved.substr(title + 2), c.kept + "\r\n");
    }
}

}  // namespace marvik::test
