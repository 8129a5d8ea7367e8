/*
 * Checks how edits, deletions and polygon selections change the primary records of a TrakoraState,
 * and how record fields turn into editor texts and back. The tests build a short synthetic track,
 * act on it through polygons or an editor session, then compare the records' edit codes with the
 * counters in the state's edit buffer. An editor session is opened on a record, its fields are
 * filled as text, and accepting reads them back into the record. Codes, counters and kept
 * originals have to agree after each action, since together they decide what counts as a pending
 * change.
 */
#include "programs/trakora/engine/track_edit.h"

#include "programs/trakora/engine/record_fields.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik::test {

namespace {

using namespace trakora;

// Primary records 1..n on a line of latitude 10, one per 0.1 degree of
// longitude from 20.1, total field 50000 + i nT.
void track(TrakoraState& st, int n)
{
    st.primary.format = dfM77T;
    for (int i = 1; i <= n; ++i) {
        TplotData7788 r;
        r.survid = "S";
        r.numread = i;
        // Positions are stored in millionths of a degree and the field in hundredths of a nT.
        // Record i sits at index i - 1, so index 1 has longitude 20200000 and field 5000200, the
        // value many checks below expect.
        r.lat = 10000000;
        r.lon = 20000000 + i * 100000;
        r.mag_tot1 = 5000000 + i * 100;
        r.date = 20130105;
        r.time = 12000000;
        st.primary.recs.push_back(r);
    }
}

TlatlonPoint pt(double lat, double lon)
{
    // The cast cuts towards zero, so a vertex may land one millionth of a degree off. The boxes
    // keep their edges 0.05 degrees away from the nearest record, so this cannot change which
    // records they hold.
    return {static_cast<std::int32_t>(lat * 1e6), static_cast<std::int32_t>(lon * 1e6)};
}

// A box polygon from lon1 to lon2 around latitude 10, closed by the last vertex.
void draw_box(TrakoraState& st, double lon1, double lon2)
{
    // Latitudes 9 to 11 enclose the whole track, which leaves the two longitudes alone to decide
    // which records fall inside. The fourth corner goes to close_polygon and not to add_vertex.
    st.polygons.start(pt(9, lon1));
    st.polygons.add_vertex(pt(11, lon1));
    st.polygons.add_vertex(pt(11, lon2));
    close_polygon(st, pt(9, lon2), false);
}

std::vector<int> codes(const TrakoraState& st)
{
    // In these tests 0 stands for an untouched record, 1 for an edited one and -1 for a deleted
    // one; other codes, such as 63, must survive a delete and undelete.
    std::vector<int> c;
    for (std::size_t i = 0; i < st.primary.recs.size(); ++i) c.push_back(st.primary.recs[i].edit_code);
    return c;
}

}  // namespace

TEST(TrackEdit, EditedOriginalsKeepTheFirstValuesAndCountReverts)
{
    TrakoraState st;
    track(st, 3);
    add_edited_orig(st, 1);
    st.primary.recs[1].mag_tot1 = 1;
    // The record already holds 1 here, so a second call that stored the current values would lose
    // the first ones. The list must stay at one entry with 5000200.
    add_edited_orig(st, 1);
    ASSERT_EQ(st.edits.originals_kept(), 1u);
    ASSERT_NE(edited_original(st, 1), nullptr);
    EXPECT_EQ(edited_original(st, 1)->mag_tot1, 5000200);
    EXPECT_EQ(st.edits.changed_count(), 1);
    remove_edited_orig(st, 1);
    EXPECT_EQ(st.edits.changed_count(), 0);
    EXPECT_EQ(st.edits.reverted_count(), 1);
    EXPECT_EQ(edited_original(st, 1), nullptr);
    EXPECT_FALSE(st.changes_pending());
    // Adding after a revert moves the record from the reverted count back to the changed count,
    // and the original is still 5000200, not the 1 assigned above.
    add_edited_orig(st, 1);
    EXPECT_EQ(st.edits.changed_count(), 1);
    EXPECT_EQ(st.edits.reverted_count(), 0);
    ASSERT_NE(edited_original(st, 1), nullptr);
    EXPECT_EQ(edited_original(st, 1)->mag_tot1, 5000200);
    EXPECT_TRUE(st.changes_pending());
}

TEST(TrackEdit, PolygonsDeletePendingAppliedAndUndone)
{
    TrakoraState st;
    track(st, 6);                // longitudes 20.1 .. 20.6
    draw_box(st, 20.05, 20.35);  // records 1..3
    EXPECT_EQ(st.polygons.count(), 1u);
    EXPECT_FALSE(st.polygons.applied());
    EXPECT_EQ(codes(st), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    draw_box(st, 20.25, 20.45);  // records 3..4, overlapping record 3
    EXPECT_EQ(st.polygons.count(), 2u);
    EXPECT_FALSE(st.polygons.applied());
    apply_polygons(st, true);
    EXPECT_EQ(st.polygons.count(), 2u);
    EXPECT_TRUE(st.polygons.applied());
    EXPECT_EQ(codes(st), (std::vector<int>{-1, -1, -1, -1, 0, 0}));
    EXPECT_EQ(st.edits.deleted_count(), 4);  // record 3 once

    // A polygon drawn while the others are applied deletes at once.
    draw_box(st, 20.55, 20.65);
    EXPECT_EQ(st.polygons.count(), 3u);
    EXPECT_TRUE(st.polygons.applied());
    EXPECT_EQ(codes(st), (std::vector<int>{-1, -1, -1, -1, 0, -1}));

    // Undo of the second polygon keeps record 3, still inside the first.
    undo_polygon(st);
    // Undo works from the last polygon backwards: the first call frees record 6, the second frees
    // record 4. The deleted count thus goes from 5 to 4 to 3.
    undo_polygon(st);
    EXPECT_EQ(st.polygons.count(), 1u);
    EXPECT_TRUE(st.polygons.applied());
    EXPECT_EQ(codes(st), (std::vector<int>{-1, -1, -1, 0, 0, 0}));
    EXPECT_EQ(st.edits.deleted_count(), 3);

    clear_polygons(st);
    EXPECT_TRUE(st.polygons.empty());
    EXPECT_FALSE(st.polygons.applied());
    EXPECT_EQ(codes(st), (std::vector<int>(6, 0)));
    EXPECT_EQ(st.edits.deleted_count(), 0);
}

// Closing, undoing and applying a polygon each end the polygon entry.
TEST(TrackEdit, PolygonChangesEndTheEntry)
{
    TrakoraState st;
    track(st, 3);
    draw_box(st, 20.05, 20.15);
    EXPECT_EQ(st.polygons.entry(), PolygonEntry::idle);
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and could not share one braced list.
    for (auto change :
         {+[](TrakoraState& s) { apply_polygons(s, true); }, +[](TrakoraState& s) { apply_polygons(s, false); },
          +[](TrakoraState& s) { undo_polygon(s); }}) {
        // The entry is armed again for each change, because it is already idle after the box and
        // after the change before, and the check would then prove nothing.
        st.polygons.set_entry(PolygonEntry::armed);
        change(st);
        EXPECT_EQ(st.polygons.entry(), PolygonEntry::idle);
    }
}

TEST(TrackEdit, UndeletedRecordsKeepTheirEditsAndCorrections)
{
    TrakoraState st;
    track(st, 3);
    // Record 1 edited, record 2 corrected with Carter's tables.
    EditorSession s = session_for_primary(st, 0);
    EditorFields f = fill_components(s.current, false);
    f.totField1 = "51000";
    std::string error;
    ASSERT_TRUE(editor_accept(st, s, f, false, error)) << error;
    // The code is set directly, without going through the edit buffer, so the changed count covers
    // record 1 only and is 1 after the undo, not 2.
    st.primary.recs[1].edit_code = 63;
    draw_box(st, 20.05, 20.35);
    apply_polygons(st, true);
    EXPECT_EQ(codes(st), (std::vector<int>{-1, -1, -1}));
    // The undo has to give each record the code it had before the deletion. Resetting to 0 would
    // lose both the edit of record 1 and the correction of record 2.
    undo_polygon(st);
    EXPECT_EQ(codes(st), (std::vector<int>{1, 63, 0}));
    EXPECT_EQ(st.primary.recs[0].mag_tot1, 5100000);
    EXPECT_EQ(st.edits.changed_count(), 1);
    EXPECT_EQ(st.edits.deleted_count(), 0);

    // The editor's delete reverts the entry; an undelete by polygon brings
    // the edit back, so the save still writes it.
    EditorSession again = session_for_primary(st, 0);
    editor_delete(st, again);
    EXPECT_EQ(st.edits.changed_count(), 0);
    undelete_record(st, 0);
    EXPECT_EQ(st.primary.recs[0].edit_code, 1);
    EXPECT_EQ(st.edits.changed_count(), 1);
    EXPECT_NE(edited_original(st, 0), nullptr);
}

TEST(TrackEdit, TheFirstRecordUnderThePixelIsFound)
{
    TrakoraState st;
    track(st, 4);
    // Indexes 1 and 2 share one pixel, so the search has to choose: it returns the lowest index in
    // the range, 1 from a start at 0 and 2 from a start at 2.
    const int xs[] = {100, 50, 50, 200};
    for (std::size_t i = 0; i < 4; ++i) {
        st.primary.recs[i].x = static_cast<std::int16_t>(xs[i]);
        st.primary.recs[i].y = 40;
    }
    EXPECT_EQ(record_at(st.primary.recs, 0, 3, 50, 40, 1), 1);
    EXPECT_EQ(record_at(st.primary.recs, 2, 3, 50, 40, 1), 2);
    EXPECT_EQ(record_at(st.primary.recs, 0, 3, 101, 41, 1), 0);
    // The tolerance is inclusive: with 1, pixel 101 still finds the record at 100 but 102 does
    // not; with 3, pixel 103 does.
    EXPECT_EQ(record_at(st.primary.recs, 0, 3, 102, 40, 1), -1);
    EXPECT_EQ(record_at(st.primary.recs, 0, 3, 103, 40, 3), 0);
    EXPECT_EQ(record_at(st.primary.recs, 0, 8, 200, 40, 1), 3);     // a range past the end stops at the end
    EXPECT_EQ(record_at(st.primary.recs, -1, -2, 100, 40, 1), -1);  // an empty range holds none
}

TEST(RecordFields, TextsShowAndReadBack)
{
    EXPECT_EQ(date_text(20130105), "2013/01/05");
    EXPECT_EQ(date_text(noDataInteger), "");
    // The integer holds HHMM followed by four decimals of a minute. Leading zeros are lost in it
    // and must be put back, while trailing zeros of the fraction are dropped: 1055000 is
    // 01:05.5000 and shows as 01:05.5, and 7300000 shows as 07:30 without a point.
    EXPECT_EQ(time77_text(23593333), "23:59.3333");
    EXPECT_EQ(time77_text(1055000), "01:05.5");
    EXPECT_EQ(time77_text(7300000), "07:30");
    EXPECT_EQ(time88_text(23595999), "23:59:59.99");
    EXPECT_EQ(time88_text(12050725), "12:05:07.25");

    struct Case {
        const char* what;
        bool mag88;
        void (*set)(EditorFields&);
        const char* error;  // empty: reads
    };
    const Case cases[] = {
        {"date 2013/1/5", false, [](EditorFields& f) { f.date = "2013/1/5"; },
         "Date format ERROR, must be YYYY/MM/DD no spaces, or blank"},
        {"date with blank", false, [](EditorFields& f) { f.date = "2013/01/ 5"; },
         "Date format ERROR, must be YYYY/MM/DD no spaces, or blank"},
        {"time 7:30", false, [](EditorFields& f) { f.time = "7:30"; },
         "Time format ERROR, must be HH:MM.mmmm no spaces, or blank"},
        {"MAG88T time 12:5:07", true, [](EditorFields& f) { f.time = "12:5:07"; },
         "Time format ERROR, must be HH:MM:SS.ss no spaces, or blank"},
        {"nav code 7", false, [](EditorFields& f) { f.navQual = "7"; },
         "Nav Quality Code ERROR, must be between 1 and 6, or blank"},
        {"bathy code 0", false, [](EditorFields& f) { f.bathQual = "0"; },
         "Bathy Quality Code ERROR, must be between 1 and 6, or blank"},
        {"mag code 9", true, [](EditorFields& f) { f.magQual = "9"; },
         "Mag Quality Code ERROR, must be between 1 and 6, or blank"},
        {"grav code 8", false, [](EditorFields& f) { f.gravQual = "8"; },
         "Grav Quality Code ERROR, must be between 1 and 6, or blank"},
        {"empty latitude", false, [](EditorFields& f) { f.lat = ""; }, "'' is not a valid floating point value"},
        {"declination too large", true, [](EditorFields& f) { f.declination = "400"; }, "Value out of range: 400"},
        {"depth not a number", false, [](EditorFields& f) { f.corrDepth = "12,5"; },
         "'12,5' is not a valid floating point value"},
    };
    // The base must read back without error in both formats, since each case spoils one field and
    // expects the message for that field alone.
    TplotData7788 base;
    base.numread = 4;
    base.lat = 1;
    base.date = 20000101;
    base.time = 0;
    base.tail = {noDataInteger, noDataInteger, noDataInteger, noDataInteger};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorFields f = fill_components(base, c.mag88);
        c.set(f);
        TplotData7788 r = base;
        try {
            fetch_components(f, r, c.mag88);
            // Reached only when the bad field was accepted, as fetch_components reports a refusal
            // by throwing MyException.
            ADD_FAILURE() << "read";
        } catch (const MyException& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        EXPECT_EQ(r.date, base.date);
    }

    EditorFields f = fill_components(base, false);
    f.date = "2013/01/05";
    f.time = "23:59.3333";
    f.lat = "-12.5";
    f.lon = "170.25";
    f.corrDepth = "-1234.56";
    f.diurnal = "-1.5";
    f.navQual = "";
    f.magQual = "3";
    f.lineId = "  L1 ";
    TplotData7788 r = base;
    fetch_components(f, r, false);
    EXPECT_EQ(r.date, 20130105);
    EXPECT_EQ(r.time, 23593333);
    EXPECT_EQ(r.lat, -12500000);
    EXPECT_EQ(r.lon, 170250000);
    EXPECT_EQ(r.corr_depth(), -123456);
    EXPECT_EQ(r.mag_dicorr, -150);
    EXPECT_EQ(r.unc_depth(), noDataInteger);
    // A blank quality code becomes -127, whereas a blank depth or date becomes noDataInteger.
    EXPECT_EQ(r.nav_qualco, -127);
    EXPECT_EQ(r.mag_qualco, 3);
    EXPECT_EQ(r.lineid, "L1");
    f.date = "";
    // The second read goes into the same record, so a blank date has to overwrite the 20130105
    // stored before and not leave it standing.
    fetch_components(f, r, false);
    EXPECT_EQ(r.date, noDataInteger);

    EditorFields g = fill_components(base, true);
    g.time = "12:05:07.25";
    fetch_components(g, r, true);
    // The MAG88T flag decides how the digits are read: 12050725 is 12:05:07.25 here, but would be
    // 12:05.0725 in the other format.
    EXPECT_EQ(r.time, 12050725);
    EXPECT_EQ(fill_components(r, true).time, "12:05:07.25");
}

TEST(RecordFields, EditorActionsKeepTheListTheCountersAndTheLog)
{
    TempDir dir;
    RecordingPrompts rp;
    TrakoraState st;
    track(st, 3);
    std::string why;
    ASSERT_TRUE(st.log.open(dir.file("t.log"), why));

    // Two edits of one record keep one original, the values before the first.
    EditorSession s = session_for_primary(st, 1);
    std::string error;
    EditorFields f = fill_components(s.current, false);
    f.totField1 = "1";
    ASSERT_TRUE(editor_accept(st, s, f, false, error));
    f.totField1 = "2";
    ASSERT_TRUE(editor_accept(st, s, f, false, error));
    EXPECT_EQ(st.edits.originals_kept(), 1u);
    EXPECT_EQ(st.edits.changed_count(), 1);
    EXPECT_EQ(st.primary.recs[1].mag_tot1, 200);
    EXPECT_EQ(st.primary.recs[1].edit_code, 1);

    // A new session of the edited record offers the first values to revert to.
    s = session_for_primary(st, 1);
    // The session takes its original from the edit buffer, not from the record, whose field is 200
    // by now. Otherwise a revert would only bring back the last edit.
    EXPECT_EQ(s.original.mag_tot1, 5000200);
    editor_revert(st, s);
    EXPECT_EQ(st.primary.recs[1].mag_tot1, 5000200);
    EXPECT_EQ(st.primary.recs[1].edit_code, 0);
    EXPECT_EQ(st.edits.changed_count(), 0);
    EXPECT_EQ(st.edits.reverted_count(), 1);

    // A refused read changes nothing.
    f.navQual = "9";
    // The fields still carry totField1 "2", so a partial write would show as 200 in the record
    // instead of 5000200.
    EXPECT_FALSE(editor_accept(st, s, f, false, error));
    EXPECT_EQ(error, "Nav Quality Code ERROR, must be between 1 and 6, or blank");
    EXPECT_EQ(st.primary.recs[1].mag_tot1, 5000200);

    // Deleting and undeleting an edited record leaves it edited.
    f.navQual = "";
    s = session_for_primary(st, 2);
    ASSERT_TRUE(editor_accept(st, s, f, false, error));
    editor_delete(st, s);
    EXPECT_EQ(st.primary.recs[2].edit_code, -1);
    EXPECT_EQ(st.edits.deleted_count(), 1);
    EXPECT_EQ(st.edits.changed_count(), 0);
    editor_undelete(st, s);
    EXPECT_EQ(st.primary.recs[2].edit_code, 1);
    EXPECT_EQ(st.edits.changed_count(), 1);
    EXPECT_EQ(st.edits.deleted_count(), 0);
    ASSERT_NE(edited_original(st, 2), nullptr);

    // An unedited record: the counters come back as they were.
    s = session_for_primary(st, 0);
    editor_delete(st, s);
    editor_undelete(st, s);
    EXPECT_EQ(st.primary.recs[0].edit_code, 0);
    EXPECT_EQ(st.edits.deleted_count(), 0);
    EXPECT_EQ(st.edits.changed_count(), 1);

    // A reference record offers no action.
    st.reference.recs.push_back(st.primary.recs.record(0));
    st.reference.recs[0].edit_code = -127;
    EditorSession ref = session_for_reference(st, 0);
    // Places in the reference and primary lists overlap, so a delete that ignored the session's
    // source would hit primary record 0.
    editor_delete(st, ref);
    EXPECT_EQ(st.primary.recs[0].edit_code, 0);

    // The log is closed first so that its lines are on the disk when the file is read. They number
    // records from 1, so index 1 appears as 2, and neither the refused edit nor the delete on the
    // reference record leaves a line.
    st.log.close();
    EXPECT_EQ(dir.read("t.log"),
              "  Edited Rec Num: 2\r\n  Edited Rec Num: 2\r\n  Edit(s) Reverted to Orig. Rec Num: 2\r\n"
              "  Edited Rec Num: 3\r\n  Deleted Rec Num: 3\r\n  Un-Deleted Rec Num: 3\r\n"
              "  Deleted Rec Num: 1\r\n  Un-Deleted Rec Num: 1\r\n");
}

}  // namespace marvik::test

namespace marvik::test {

// The edit buffer's rules as the record editor runs them: an edit keeps
// the record's original until Revert takes it back, a deletion takes
// effect at once and is counted once, an undelete gives back the code the
// record had. Steps: e (edit, Accept Changes), d (Delete Rec), u (undelete),
// r (Revert), each on a fresh editor of record place k.
TEST(RecordFields, EditBufferRulesThroughTheRecordEditor)
{
    // The codes and counts of a case describe the state after its last step. Deleting an edited
    // record takes it out of the changed count and hides its original, so {e, d} ends with 0
    // changed and 1 deleted, and a following u turns that into 1 and 0.
    struct Case {
        std::string what;
        std::vector<std::pair<char, std::int32_t>> steps;
        std::vector<int> codes;
        std::int32_t changed, deleted;
        bool original1;  // record 1 has an original kept as edited
    } cases[] = {
        {"an edit keeps the original", {{'e', 1}}, {0, 1, 0}, 1, 0, true},
        {"revert takes the edit back", {{'e', 1}, {'e', 1}, {'r', 1}}, {0, 0, 0}, 0, 0, false},
        {"a deletion is made at once", {{'d', 0}}, {-1, 0, 0}, 0, 1, false},
        {"a record deleted twice counts once", {{'d', 2}, {'d', 2}}, {0, 0, -1}, 0, 1, false},
        {"deleting an edited record sets its edit aside", {{'e', 1}, {'d', 1}}, {0, -1, 0}, 0, 1, false},
        {"an undelete gives the edit back", {{'e', 1}, {'d', 1}, {'u', 1}}, {0, 1, 0}, 1, 0, true},
        {"an undelete of a record not deleted changes nothing", {{'u', 0}}, {0, 0, 0}, 0, 0, false},
    };
    for (const Case& c : cases) {
        RecordingPrompts rp;
        TrakoraState st;
        track(st, 3);
        for (auto [step, k] : c.steps) {
            // Opening a session for each step makes the step depend on what the state remembers,
            // not on values left in an earlier session.
            EditorSession s = session_for_primary(st, k);
            std::string error;
            EditorFields f = fill_components(s.current, false);
            f.totField1 = "1";
            switch (step) {
            case 'e': ASSERT_TRUE(editor_accept(st, s, f, false, error)) << c.what << ": " << error; break;
            case 'd': editor_delete(st, s); break;
            case 'u': editor_undelete(st, s); break;
            case 'r': editor_revert(st, s); break;
            }
        }
        EXPECT_EQ(codes(st), c.codes) << c.what;
        EXPECT_EQ(st.edits.changed_count(), c.changed) << c.what;
        EXPECT_EQ(st.edits.deleted_count(), c.deleted) << c.what;
        EXPECT_EQ(edited_original(st, 1) != nullptr, c.original1) << c.what;
        if (c.original1) EXPECT_EQ(edited_original(st, 1)->mag_tot1, 5000200) << c.what;
        // Reverted edits do not count as pending: after e, e, r both counts are 0 and there is
        // nothing to save.
        EXPECT_EQ(st.changes_pending(), c.changed + c.deleted > 0) << c.what;
    }
}

}  // namespace marvik::test
