// Reading and saving a large trackline file report how far they came and
// stop when the user cancels: a cancelled read leaves no file open and the
// change log as it was, a cancelled save leaves every file as it was, no
// temporary beside them, and every change pending.
#include "programs/trakora/engine/track_edit.h"
#include "programs/trakora/engine/trakora_session.h"
#include "programs/trakora/track_files.h"
#include "support/cancelling_progress.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace marvik::test {

namespace {

using trakora::TrakoraSession;

constexpr int records = 12500;

struct Task {
    const char* what;
    // Readies the session (the file read, a record edited, as the window
    // does before the command).
    std::function<void(TrakoraSession&, const std::string& path)> before;
    // The command; true when it ran to its end.
    std::function<bool(TrakoraSession&, const std::string& path, Progress&)> run;
    // What the session holds after a cancelled run.
    std::function<void(const TrakoraSession&)> afterCancel;
};

const std::vector<Task>& tasks()
{
    static const std::vector<Task> t = {
        {"reading the data file", [](TrakoraSession&, const std::string&) {},
         [](TrakoraSession& s, const std::string& path, Progress& p) { return s.open_primary(path, &p); },
         [](const TrakoraSession& s) {
             EXPECT_EQ(s.st.primary.format, dfNONE);
             EXPECT_EQ(record_count(s.st.primary.recs), 0);
             EXPECT_FALSE(s.st.log.is_open());
             EXPECT_FALSE(s.st.changes_pending());
         }},
        {"reading the reference file",
         [](TrakoraSession& s, const std::string& path) {
             ASSERT_TRUE(s.open_primary(path));
             s.st.primary.paramCode = dtTOPO;
         },
         [](TrakoraSession& s, const std::string& path, Progress& p) { return s.open_reference(path, &p); },
         [](const TrakoraSession& s) {
             EXPECT_FALSE(s.st.referenceLoaded);
             EXPECT_EQ(record_count(s.st.reference.recs), 0);
             EXPECT_EQ(record_count(s.st.primary.recs), records);
         }},
        {"saving the changes",
         [](TrakoraSession& s, const std::string& path) {
             ASSERT_TRUE(s.open_primary(path));
             trakora::delete_record(s.st, 7);
         },
         [](TrakoraSession& s, const std::string&, Progress& p) { return s.save(&p); },
         [](const TrakoraSession& s) {
             EXPECT_TRUE(s.st.changes_pending());
             EXPECT_EQ(s.st.primary.recs[7].edit_code, -1);
             EXPECT_EQ(record_count(s.st.primary.recs), records);
         }},
    };
    return t;
}

}  // namespace

TEST(TrackCancel, ACancelledReadOrSaveLeavesEverythingAsBefore)
{
    for (const Task& task : tasks()) {
        SCOPED_TRACE(task.what);
        TempDir dir;
        const std::string path = dir.write("t.m77t", long_track(records));
        RecordingPrompts rp;
        TrakoraSession s;
        task.before(s, path);
        if (s.st.log.is_open()) {
            // What the log holds so far on the disk before the files are looked at.
            std::string why;
            s.st.log.close();
            ASSERT_TRUE(s.st.log.open(dir.file("t.log"), why)) << why;
        }
        const auto filesBefore = folder_bytes(dir.path());
        const std::size_t messagesBefore = rp.messages.size();
        CancellingProgress cancel(1);
        EXPECT_FALSE(task.run(s, path, cancel));
        EXPECT_EQ(cancel.fractions.size(), 1u) << "the job stopped at the cancel";
        EXPECT_LT(cancel.fractions.front(), 1.0) << "cancelled part way through";
        s.st.log.close();
        EXPECT_TRUE(folder_bytes(dir.path()) == filesBefore) << "every file as it was, none beside them";
        EXPECT_EQ(rp.messages.size(), messagesBefore) << "a cancel is not reported as a failure: " << rp.last_text();
        task.afterCancel(s);
    }
}

TEST(TrackCancel, AReadOrSaveRunToItsEndReportsRisingProgressUpToTheWhole)
{
    for (const Task& task : tasks()) {
        SCOPED_TRACE(task.what);
        TempDir dir;
        const std::string path = dir.write("t.m77t", long_track(records));
        RecordingPrompts rp;
        rp.answers = {MsgAnswer::Yes};  // the save keeps the backup
        TrakoraSession s;
        task.before(s, path);
        CancellingProgress watch;
        EXPECT_TRUE(task.run(s, path, watch)) << rp.last_text();
        EXPECT_GE(watch.fractions.size(), 3u);
        EXPECT_TRUE(watch.monotonic());
        EXPECT_TRUE(watch.ended_whole());
    }
}

}  // namespace marvik::test
