#include "edit_fixture.h"
#include "list_fixture.h"

#include "programs/bathyra/engine/edit/interpolation.h"
#include "programs/bathyra/engine/edit/record_edit.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace marvik::bathyra {

using namespace fixture;
using marvik::test::RecordingPrompts;
using marvik::test::TempDir;

namespace {

// A sounding at pixel (x, 10) with its own position and value.
TplottedRecord sounding(std::int32_t numread, int x, std::int32_t lat, std::int32_t lon, std::int32_t depth)
{
    TplottedRecord r = plotted_rec(numread, x, 10, depth);
    r.lat = lat;
    r.lon = lon;
    return r;
}

std::string entry_of(const TplottedRecord& e)
{
    return std::to_string(e.numread) + " " + e.survid + " " + std::to_string(e.lat) + " " + std::to_string(e.lon) +
           " " + std::to_string(e.depth) + " " + std::to_string(e.type_ccode);
}

std::vector<std::string> entries(const BathyraState& s, std::int32_t count)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < count; ++i) out.push_back(entry_of(s.editLog.added[static_cast<std::size_t>(i)]));
    return out;
}

// Seeds 0, 25, 8 metres north of the first: at pixels 10, 20 and 30.
BathyraState seeds_state()
{
    BathyraState s = edit_state(dfB93, {sounding(1, 10, 40000000, -70000000, -1000),
                                        sounding(2, 20, 40000225, -70000000, -1300),
                                        sounding(3, 30, 40000072, -70000000, -1000)});
    // The interpolation items of the in-house role.
    s.edit.offer_items({.interpolation = true});
    return s;
}

}  // namespace

TEST(Interpolation, RecordsBetweenSeedsAtMostTheDistanceApart)
{
    RecordingPrompts prompts;
    BathyraState s = seeds_state();
    FakeEditHost host;
    RecordEditor ed(s, host);
    ed.start_interpolation();
    EXPECT_EQ(s.edit.status(), "Cntrl-Click Seed Soundings, Cntl-Alt-Click Last (Regular-Click Soundings for info)");
    EXPECT_TRUE(host.seeding() && s.edit.menu().hideLabel && !s.edit.menu().interpRecs);

    ed.map_click(10, 10, {.ctrl = true});
    EXPECT_EQ(s.edit.label().text, " rec# 1\r\n -10.00 meters\r\n(Interpolation Seed)");
    EXPECT_EQ(s.editLog.added.run_count(), 1);
    EXPECT_EQ(s.editLog.added.count(), 0);
    // A plain click only shows a sounding.
    ed.map_click(30, 10, {});
    EXPECT_EQ(s.editLog.added.run_count(), 1);
    EXPECT_TRUE(host.seeding());

    // 25 m at 10 m: two records at a third and two thirds, then the seed;
    // Ctrl-Alt ends the run.
    host.pointers.clear();
    ed.map_click(20, 10, {.ctrl = true, .alt = true});
    EXPECT_EQ(host.pointers, (std::vector<std::string>{"seed 20,10", "interpolate 0,100", "interpolate 0,100"}));
    EXPECT_EQ(entries(s, 4), (std::vector<std::string>{"2147483647 int_seed 40000000 -70000000 -1000 -711",
                                                       "2147483647 interpol 40000075 -70000000 -1100 -711",
                                                       "2147483647 interpol 40000150 -70000000 -1200 -711",
                                                       "2147483647 int_seed 40000225 -70000000 -1300 -711"}));
    EXPECT_EQ(s.editLog.added.count(), 4);
    EXPECT_EQ(s.editLog.added.interpolated(), 4);
    EXPECT_EQ(s.editLog.added.run_count(), 0);
    EXPECT_FALSE(host.seeding());
    EXPECT_TRUE(s.edit.menu().interpRecs && s.edit.menu().saveInterp);

    // 8 m at 10 m: only the seed.
    ed.start_interpolation();
    ed.map_click(10, 10, {.ctrl = true});
    ed.map_click(30, 10, {.ctrl = true, .alt = true});
    EXPECT_EQ(s.editLog.added.count(), 6);
    EXPECT_EQ(entry_of(s.editLog.added[5]), "2147483647 int_seed 40000072 -70000000 -1000 -711");

    // Ctrl-Alt on the first seed keeps that one seed.
    ed.start_interpolation();
    ed.map_click(20, 10, {.ctrl = true, .alt = true});
    EXPECT_EQ(s.editLog.added.count(), 7);
    EXPECT_EQ(s.editLog.added.interpolated(), 7);
    EXPECT_TRUE(host.redraws.empty());
}

TEST(Interpolation, SeedsNeedAValue)
{
    RecordingPrompts prompts;
    BathyraState s = seeds_state();
    s.plotted.numbered(1).type_ccode = 9711;
    s.plotted.numbered(3).type_ccode = 10711;
    FakeEditHost host;
    RecordEditor ed(s, host);
    ed.start_interpolation();
    for (int x : {10, 30}) {
        ed.map_click(x, 10, {.ctrl = true});
        EXPECT_EQ(prompts.last_text(), "Stop! Cannot use Deleted or Empty Records for Interpolation.");
        EXPECT_EQ(s.editLog.added.run_count(), 0);
    }
    // The run goes on with a proper seed.
    EXPECT_TRUE(host.seeding());
    ed.map_click(20, 10, {.ctrl = true, .alt = true});
    EXPECT_EQ(s.editLog.added.count(), 1);
}

TEST(Interpolation, FullListEndsTheRun)
{
    RecordingPrompts prompts;
    BathyraState s = seeds_state();
    FakeEditHost host;
    RecordEditor ed(s, host);
    // Room for the first seed but not for two records and the second seed:
    // a lone first seed is dropped.
    test_lists::fill_added_to(s.editLog, 17);
    ed.start_interpolation();
    ed.map_click(10, 10, {.ctrl = true});
    ed.map_click(20, 10, {.ctrl = true});
    EXPECT_EQ(prompts.last_text(), "STOP! Maximum number of New Records reached!\r\nThis Point not Interpolated!");
    EXPECT_EQ(s.editLog.added.count(), 17);
    EXPECT_EQ(s.editLog.added.interpolated(), 0);
    EXPECT_FALSE(host.seeding());
    EXPECT_TRUE(s.edit.menu().interpRecs && !s.edit.menu().saveInterp);

    // Seeds close together fill the list one by one; the last free slot is
    // never passed and the run made so far is kept.
    ed.start_interpolation();
    ed.map_click(10, 10, {.ctrl = true});
    ed.map_click(30, 10, {.ctrl = true});
    ed.map_click(10, 10, {.ctrl = true});
    EXPECT_EQ(prompts.last_text(), "STOP! Maximum number of New Records reached!\r\nThis Point not Interpolated!");
    EXPECT_EQ(s.editLog.added.count(), 19);
    EXPECT_EQ(s.editLog.added.interpolated(), 2);
    EXPECT_TRUE(s.edit.menu().saveInterp);
    EXPECT_LT(s.editLog.added.count(), s.editLog.added.capacity);  // the last free slot is never used

    test_lists::fill_added_to(s.editLog, 20);
    ed.start_interpolation();
    EXPECT_EQ(prompts.last_text(),
              "STOP! Maximum number of Interpolated Records reached!\r\nSave Interpolated Recs First");
    EXPECT_FALSE(host.seeding());
}

TEST(Interpolation, CancelDropsTheRun)
{
    RecordingPrompts prompts;
    BathyraState s = seeds_state();
    FakeEditHost host;
    RecordEditor ed(s, host);
    // Three interpolated records kept from an earlier run.
    s.editLog.added.start_run();
    for (int i = 0; i < 3; ++i) s.editLog.added.extend_run(TplottedRecord{});
    s.editLog.keep_interpolated(3);
    ed.start_interpolation();
    ed.map_click(10, 10, {.ctrl = true});
    ed.map_click(20, 10, {.ctrl = true});
    ASSERT_EQ(s.editLog.added.run_count(), 4);
    ed.hide_labels();
    EXPECT_EQ(s.editLog.added.run_count(), 0);
    EXPECT_EQ(s.editLog.added.count(), 3);
    EXPECT_FALSE(host.seeding());
    EXPECT_TRUE(s.edit.menu().interpRecs && s.edit.menu().saveInterp);
    EXPECT_EQ(host.redraws, std::vector<TuserMapType>{mtUSERREFRESHMAP});
}

TEST(Interpolation, SavedToTheirOwnFile)
{
    RecordingPrompts prompts;
    TempDir dir;
    const std::string data = dir.write("survey.a93", "");
    dir.write("survey-I1.xyz", "old");
    EXPECT_EQ(proposed_interpolation_file(data), dir.file("survey-I2.xyz"));

    BathyraState s = edit_state(dfA93, {});
    s.data.fileName = data;
    auto entry = [](const char* survid, std::int32_t numread, std::int32_t lat, std::int32_t lon, std::int32_t depth) {
        TplottedRecord e;
        e.survid = survid;
        e.numread = numread;
        e.lat = lat;
        e.lon = lon;
        e.depth = depth;
        e.type_ccode = numread == maxInt32 ? -711 : 711;
        return e;
    };
    s.editLog.add_by_hand(entry("H1", 5, 40000000, -70000000, -300));  // waits for the data file's save
    // A seeding run of two records.
    s.editLog.added.start_run();
    s.editLog.added.extend_run(entry("int_seed", maxInt32, 41123456, -70123456, -1250));
    s.editLog.added.extend_run(entry("interpol", maxInt32, 41000000, 190000000, -5));  // taken in a 0..360 view
    s.editLog.keep_interpolated(2);
    FakeEditHost host;
    RecordEditor ed(s, host);

    // Cancelled: nothing happens.
    EXPECT_FALSE(ed.save_interpolated());
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].caption, "Save Interpolated-Records File As:");
    EXPECT_EQ(prompts.fileRequests[0].fileName, "survey-I2.xyz");
    EXPECT_EQ(prompts.fileRequests[0].folder, dir.path().string() + "/");

    // The data file's own name, by any spelling, is refused.
    prompts.fileAnswers.push_back(dir.file("./survey.a93"));
    EXPECT_FALSE(ed.save_interpolated());
    EXPECT_EQ(prompts.last_text(), "STOP! New interpolated xyz file has the same name as the data file");

    // A file that cannot be put in place leaves every record waiting.
    std::filesystem::create_directory(dir.file("taken.xyz"));
    prompts.fileAnswers.push_back(dir.file("taken.xyz"));
    EXPECT_FALSE(ed.save_interpolated());
    EXPECT_EQ(prompts.last_text().rfind("ERROR: Unable to Save Interpolated Records to " + dir.file("taken.xyz"), 0),
              0u);
    EXPECT_EQ(s.editLog.added[1].numread, maxInt32);
    EXPECT_EQ(s.editLog.added.interpolated(), 2);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken.xyz")));
    EXPECT_TRUE(host.redraws.empty());

    // A name without an extension gets ".xyz"; an existing file is replaced.
    dir.write("edge.xyz", "old");
    prompts.fileAnswers.push_back(dir.file("edge"));
    s.edit.seeding_ended(true);
    ASSERT_TRUE(ed.save_interpolated());
    EXPECT_EQ(dir.read("edge.xyz"), "-70.123456,41.123456,-12.50\r\n-170.000000,41.000000,-0.05\r\n");
    EXPECT_EQ(s.editLog.added[0].numread, 5);
    EXPECT_FALSE(s.editLog.added.waiting(1) || s.editLog.added.waiting(2));
    EXPECT_FALSE(s.editLog.added.taken_back(1) || s.editLog.added.taken_back(2));  // written
    EXPECT_EQ(s.editLog.added.interpolated(), 0);
    EXPECT_EQ(s.editLog.added.count(), 3);  // the hand-added record is still live
    EXPECT_FALSE(s.edit.menu().saveInterp);
    EXPECT_EQ(host.redraws, std::vector<TuserMapType>{mtUSERREFRESHMAP});

    // Without live hand-added records the list empties.
    ASSERT_TRUE(s.editLog.undo_added(0));
    prompts.fileAnswers.push_back(dir.file("again.xyz"));
    ASSERT_TRUE(ed.save_interpolated());
    EXPECT_EQ(s.editLog.added.count(), 0);
}

TEST(Interpolation, UndoingAnInterpolatedRecordKeepsHandAddedOnes)
{
    RecordingPrompts prompts;
    TempDir dir;
    BathyraState s = seeds_state();
    s.data.fileName = dir.write("survey.b93", "");
    FakeEditHost host;
    RecordEditor ed(s, host);
    ASSERT_TRUE(apply_new_record(s, "40.5 | -69.5 | -3 | 0 | 711 | EOF"));
    ed.start_interpolation();
    ed.map_click(10, 10, {.ctrl = true});
    ed.map_click(20, 10, {.ctrl = true, .alt = true});
    ASSERT_EQ(s.editLog.added.count(), 5);
    // The plot shows the interpolated record after the end of the file.
    TplottedRecord shown = s.editLog.added[2];
    shown.numread = -shown.numread;
    *s.plotted.next() = shown;
    ASSERT_TRUE(undo_record(s, s.plotted.counted()));
    EXPECT_TRUE(s.editLog.added.taken_back(2));
    EXPECT_EQ(s.editLog.added.live(), 1);  // the hand-added record is not undone
    EXPECT_TRUE(s.edit.menu().saveChanges);

    prompts.fileAnswers.push_back(dir.file("i.xyz"));
    ASSERT_TRUE(ed.save_interpolated());
    EXPECT_EQ(s.editLog.added.count(), 5);
    EXPECT_EQ(s.editLog.added[0].numread, 51);
    const std::string written = dir.read("i.xyz");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3);
}

}  // namespace marvik::bathyra
