/*
 * Exercises the commands that mark soundings, edit, show, hide and clear the marker list, delete
 * the marked records and draw the markers. The tests build a BathyraState, run a command on it and
 * then check two things: the state left behind (markers, markerDisplay, editLog) and the returned
 * result, whose redraw flag and optional menu tell the caller what to update. Refusals are read
 * back from RecordingPrompts, the delete question is answered by Chooser, and drawing is compared
 * through RecordingCanvas. Adding by criteria takes two stages: the command stores a request, and
 * the menu follows from the outcome of a later pass.
 */
#include "support/recording_canvas.h"
#include "mapwindow/core/view/canvas.h"
#include "list_fixture.h"
#include "mapwindow/core/view/pointers.h"
#include "programs/bathyra/engine/edit/marker_commands.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::bathyra {

namespace {

// The delete tests depend on both values set here: noValue is the depth expected once a value is
// deleted, and paramName appears in the question's second choice. A test that changes a list
// capacity that needs new storage calls size_arrays() again, as this call has already sized for
// the defaults.
BathyraState state_of(TdataFormat f)
{
    BathyraState s;
    s.data.format = f;
    s.units.noValue = -999999;
    s.data.paramName = "Bathymetry";
    s.size_arrays();
    return s;
}

// The ident of 3 is deliberately not zero, so the delete test can see that log entries come out
// with ident 0.
TplottedRecord record(std::int32_t numread, std::int32_t lat, std::int32_t lon, std::int32_t depth = -1234,
                      std::int16_t code = 711)
{
    TplottedRecord r;
    r.survid = "S1";
    r.numread = numread;
    r.lat = lat;
    r.lon = lon;
    r.depth = depth;
    r.type_ccode = code;
    r.ident = 3;
    return r;
}

void add_markers(BathyraState& s, const std::vector<TplottedRecord>& recs)
{
    for (const TplottedRecord& r : recs) s.markers.add(r);
}

// The "Please Choose" question answering `answer`, remembering what it asked.
struct Chooser {
    // Index of the chosen item: 0 is the first choice, 1 the second, -1 is Cancel.
    int answer = 0;
    std::vector<std::string> asked;
    ChoiceQuestion fn()
    {
        // Captures this, so the Chooser must outlive the returned function, and a later change of
        // answer takes effect at the next call. The caption goes in front of the items; an empty
        // asked therefore means the question was never put.
        return [this](const std::string& caption, const std::vector<std::string>& items) {
            asked = items;
            asked.insert(asked.begin(), caption);
            return answer;
        };
    }
};

// The third flag is the one that stays off for shapefile data. The fifth goes off when markers
// exist but are not shown, as after hiding them.
const MarkerMenu allOn{true, true, true, true, true};
const MarkerMenu allOff{};

}  // namespace

TEST(MarkerCommands, MarkLabeledPointUpToTheCapacity)
{
    test::RecordingPrompts rp;
    BathyraState s = state_of(dfA93);
    s.plot.settings.pixelSize = 3;
    TplottedRecord r = record(7, 10000000, 190000000);  // plotted in a 0..360 view
    r.x = 40;
    r.y = 50;
    RecordingCanvas screen;
    MarkerCommandResult res = mark_labeled_point(s, r, &screen);
    EXPECT_EQ(s.markers.count(), 1);
    // Longitudes are in millionths of a degree and are stored in the -180..180 range: 190 - 360 =
    // -170.
    EXPECT_EQ(s.markers[0].lon, -170000000);
    EXPECT_EQ(s.markers[0].numread, 7);
    EXPECT_TRUE(s.markerDisplay.shown());
    EXPECT_EQ(res.menu, allOn);
    EXPECT_FALSE(screen.ops.empty());

    // Shapefile data: everything but "Delete Marked Recs".
    BathyraState shp = state_of(dfSHPT_POINT);
    EXPECT_EQ(mark_labeled_point(shp, r, nullptr).menu, (MarkerMenu{true, true, false, true, true}));

    // Full at the capacity (10001 at start), which the message gives less one.
    test_lists::fill_to(s.markers, s.markers.capacity);
    res = mark_labeled_point(s, r, nullptr);
    EXPECT_EQ(rp.last_text(), "Stop! Data File contains Maximum Number of Markers (10000)");
    EXPECT_EQ(s.markers.count(), 10001);
    // A refused command leaves the menu unset, which differs from a menu with every item off: the
    // caller has nothing to change.
    EXPECT_FALSE(res.menu);
}

TEST(MarkerCommands, AddMarkersTakesTheCriteriaAndMayClearFirst)
{
    BathyraState s = state_of(dfA93);
    s.plot.paramCaption = "Depth";
    s.units.text = "meters";
    // Five log entries less two undone give the editedRecCount of 3 checked below.
    test_lists::fill_to(s.editLog, 5);
    s.editLog.undo_last();
    s.editLog.undo_last();
    add_markers(s, {record(1, 0, 0), record(2, 0, 0)});
    HighlightState d;
    preset_add_markers(s, d);
    EXPECT_EQ(d.markParamName, "Depth");
    EXPECT_EQ(d.markUnitsText, "meters");
    EXPECT_EQ(d.markDataFormat, dfA93);
    EXPECT_EQ(d.markerCount, 2);
    EXPECT_EQ(d.editedRecCount, 3);

    HighlightEdits e;
    e.survIdOn = e.valueOn = e.codeOn = e.recNumOn = e.editedOn = true;
    e.recNum2 = "99";
    // Starting from a label narrows the criteria to one record: the other criteria are switched
    // off and the old end of range "99" is emptied, while editedOn is left as it was.
    preset_from_label(e, 42);
    EXPECT_FALSE(e.survIdOn || e.valueOn || e.codeOn || e.recNumOn);
    EXPECT_TRUE(e.editedOn);
    EXPECT_EQ(e.recNum1, "42");
    EXPECT_EQ(e.recNum2, "");

    d.markByRecNum = true;
    d.markStartRec = 10;
    d.markEndRec = 20;
    // Only stores the criteria and raises the request. No menu comes back because the number of
    // markers is not known until the plot has made its pass.
    MarkerCommandResult r = take_add_markers(s, d);
    EXPECT_TRUE(r.redraw);
    EXPECT_FALSE(r.menu);
    EXPECT_TRUE(s.markerDisplay.requested());
    EXPECT_EQ(s.markers.count(), 2);  // kept: the plot adds to them
    EXPECT_TRUE(s.markerDisplay.criteria().byRecNum);
    EXPECT_EQ(s.markerDisplay.criteria().endRec, 20);

    // A count of -1 is the signal to clear. The menu goes off at once as the list is now empty,
    // yet the request still stands for the coming pass.
    d.markerCount = -1;  // "Clear Current Markers First"
    r = take_add_markers(s, d);
    EXPECT_EQ(s.markers.count(), 0);
    EXPECT_EQ(r.menu, allOff);
    EXPECT_TRUE(s.markerDisplay.requested());
}

TEST(MarkerCommands, MenuAfterAPassThatCollectedMarkers)
{
    EXPECT_FALSE(marker_menu_after_pass(MarkerOutcome::NotRequested, dfA93));
    EXPECT_EQ(marker_menu_after_pass(MarkerOutcome::Shown, dfA93), allOn);
    // When too many are found but the previous markers are kept, there is still a list to work on,
    // so the menu matches the Shown case, less the delete item for shapefiles.
    EXPECT_EQ(marker_menu_after_pass(MarkerOutcome::TooManyKeptPrevious, dfSHPT_POINTZ),
              (MarkerMenu{true, true, false, true, true}));
    for (MarkerOutcome o : {MarkerOutcome::NoneFound, MarkerOutcome::TooManyNoneSet, MarkerOutcome::TooManyCleared})
        EXPECT_EQ(marker_menu_after_pass(o, dfA93), allOff);
}

TEST(MarkerCommands, EditedListDropsRemovedAndReferenceMarkers)
{
    test::RecordingPrompts rp;
    BathyraState s = state_of(dfA93);
    add_markers(s, {record(1, 0, 0), record(0, 0, 0), record(3, 0, 0), record(4, 0, 0)});
    MarkerListState l = markers_for_editing(s);
    EXPECT_EQ(l.markerListCount, 4);
    EXPECT_EQ(l.markerListFormat, dfA93);
    // The editing list counts from 1, so four markers need five elements, and markerList[3] below
    // is the marker of record 3. Taking the list back also drops the marker with numread 0,
    // leaving records 1 and 4.
    ASSERT_EQ(l.markerList.size(), 5u);
    ASSERT_TRUE(remove_marker_line(l, marker_line(l.markerList[3], dfA93)));
    MarkerCommandResult r = take_edited_markers(s, l);
    EXPECT_EQ(s.markers.count(), 2);
    EXPECT_EQ(s.markers[0].numread, 1);
    EXPECT_EQ(s.markers[1].numread, 4);
    EXPECT_TRUE(r.redraw);
    EXPECT_EQ(r.menu, allOn);
    EXPECT_TRUE(s.markerDisplay.shown());

    // Every marker removed.
    l = markers_for_editing(s);
    // A numread of 0 is what marks a line as dropped when the list is taken back.
    for (int i = 1; i <= 2; ++i) l.markerList[static_cast<std::size_t>(i)].numread = 0;
    r = take_edited_markers(s, l);
    EXPECT_EQ(s.markers.count(), 0);
    EXPECT_FALSE(s.markerDisplay.shown());
    EXPECT_EQ(r.menu, allOff);

    // As many as the capacity: shown no more.
    s.markers.capacity = 2;
    // Reaching the capacity already counts as too many: 2 markers with a capacity of 2. The
    // markers stay in the list, so the menu keeps everything but its last item.
    s.markerDisplay.show();
    add_markers(s, {record(1, 0, 0), record(2, 0, 0)});
    l = markers_for_editing(s);
    r = take_edited_markers(s, l);
    EXPECT_EQ(rp.last_text(), "Stop! Too many markers for this data file.\r\nPlease Clear All Markers!");
    EXPECT_FALSE(s.markerDisplay.shown());
    EXPECT_EQ(r.menu, (MarkerMenu{true, true, true, true, false}));
}

TEST(MarkerCommands, ShowHideAndClear)
{
    test::RecordingPrompts rp;
    BathyraState s = state_of(dfA93);
    // With no markers there is nothing to show, and the menu comes back all off.
    EXPECT_EQ(show_markers(s).menu, allOff);
    add_markers(s, {record(1, 0, 0)});
    MarkerCommandResult r = show_markers(s);
    EXPECT_TRUE(s.markerDisplay.shown());
    EXPECT_TRUE(r.redraw);
    EXPECT_EQ(r.menu, allOn);
    r = hide_markers(s);
    EXPECT_FALSE(s.markerDisplay.shown());
    EXPECT_TRUE(r.redraw);
    EXPECT_EQ(r.menu, (MarkerMenu{true, true, true, true, false}));
    s.markers.capacity = 1;
    r = show_markers(s);
    EXPECT_EQ(rp.last_text(), "Stop! Too many markers for this data file.\r\nPlease Clear All Markers!");
    EXPECT_FALSE(s.markerDisplay.shown());
    r = clear_all_markers(s);
    EXPECT_EQ(s.markers.count(), 0);
    EXPECT_TRUE(r.redraw);
    EXPECT_EQ(r.menu, allOff);
}

TEST(MarkerCommands, DeleteMarkedRecordsLogsOneEntryPerMarker)
{
    // Each row gives a format, the answer, whether the question is expected, and the depth and
    // code to be logged. Deleting the complete record keeps depth -1234 and turns 711 into 10711;
    // deleting only the value logs noValue and 9711. The grid row is not asked, yet gets both
    // noValue and 10711.
    struct Case {
        TdataFormat format;
        int choice;  // answer to "Please Choose"; -1 Cancel
        bool asked;
        std::int32_t depth;
        std::int16_t code;
    } cases[] = {
        {dfA93, 0, false, -1234, 10711},  {dfM88T, 0, false, -1234, 10711},        {dfA77, 0, true, -1234, 10711},
        {dfM77T, 1, true, -999999, 9711}, {dfASCIIGRID, 0, false, -999999, 10711},
    };
    for (const Case& c : cases) {
        test::RecordingPrompts rp;
        BathyraState s = state_of(c.format);
        test_lists::fill_to(s.editLog, 2);
        // The third marker repeats record 5 with an already deleted code. It still gets its own
        // entry, so the log grows from 2 to 5.
        add_markers(s, {record(5, 1, 2), record(9, 3, 4), record(5, 1, 2, -1234, 10711)});
        Chooser ch;
        ch.answer = c.choice;
        MarkerCommandResult r = delete_marked_records(s, ch.fn());
        EXPECT_TRUE(r.redraw) << c.format;
        EXPECT_TRUE(s.edit.menu().saveChanges);
        EXPECT_EQ(s.editLog.count(), 5) << c.format;
        EXPECT_EQ(!ch.asked.empty(), c.asked) << c.format;
        if (c.asked) {
            EXPECT_EQ(ch.asked, (std::vector<std::string>{"Please Choose", "Delete Complete Record",
                                                          "Only Delete Bathymetry value"}));
        }
        // The log already held two entries, so entries 2 to 4 belong to markers 0 to 2, in the
        // same order.
        for (int i = 2; i <= 4; ++i) {
            const TplottedRecord& e = s.editLog[static_cast<std::size_t>(i)];
            EXPECT_EQ(e.numread, s.markers[static_cast<std::size_t>(i - 2)].numread);
            EXPECT_EQ(e.depth, c.depth) << c.format;
            EXPECT_EQ(e.ident, 0);
            // A marker already deleted is not deleted twice over.
            EXPECT_EQ(e.type_ccode, i == 4 && c.code == 10711 ? 10711 : c.code) << c.format << " " << i;
        }
        EXPECT_EQ(s.markers.count(), 3);  // the markers stay
    }
}

TEST(MarkerCommands, DeleteMarkedRecordsRefusedWholeWhenTheLogIsShortOfRoom)
{
    test::RecordingPrompts rp;
    BathyraState s = state_of(dfM77T);
    // Room for 5 with 3 used leaves 2, one short for three markers. Nothing is logged at all,
    // rather than the first two.
    s.editLog.capacity = 5;
    s.size_arrays();
    test_lists::fill_to(s.editLog, 3);
    add_markers(s, {record(1, 0, 0), record(2, 0, 0), record(3, 0, 0)});
    Chooser ch;
    MarkerCommandResult r = delete_marked_records(s, ch.fn());
    EXPECT_EQ(rp.last_text(), "STOP! Maximum number of Edits reached!\r\nSave Changes to File First");
    EXPECT_TRUE(ch.asked.empty());  // refused before the question
    EXPECT_EQ(s.editLog.count(), 3);
    EXPECT_FALSE(r.redraw);
    EXPECT_FALSE(s.edit.menu().saveChanges);

    // Exactly the room left.
    test_lists::fill_to(s.markers, 2);
    // 3 + 2 = 5 fills the log to its capacity, which is allowed.
    r = delete_marked_records(s, ch.fn());
    EXPECT_EQ(s.editLog.count(), 5);
    EXPECT_TRUE(r.redraw);

    // Cancel at the question logs nothing.
    BathyraState t = state_of(dfA77);
    add_markers(t, {record(1, 0, 0)});
    ch.answer = -1;
    r = delete_marked_records(t, ch.fn());
    EXPECT_EQ(t.editLog.count(), 0);
    EXPECT_FALSE(r.redraw);
}

TEST(MarkerCommands, DeleteMarkedRecordsSkipsMarkersOutsideTheFileAndRefusesUneditableData)
{
    test::RecordingPrompts rp;
    BathyraState s = state_of(dfB93);
    // Numbers of zero or below name no record in the file, so those two are counted for the
    // message and only record 4 is logged.
    add_markers(s, {record(0, 0, 0), record(-12, 0, 0), record(4, 0, 0)});
    Chooser ch;
    MarkerCommandResult r = delete_marked_records(s, ch.fn());
    EXPECT_EQ(s.editLog.count(), 1);
    EXPECT_EQ(s.editLog[0].numread, 4);
    EXPECT_TRUE(rp.said("2 marked Reference or Added Record(s) not Deleted."));
    EXPECT_TRUE(r.redraw);

    for (TdataFormat f : {dfSHPT_POINT, dfOTHER}) {
        BathyraState t = state_of(f);
        add_markers(t, {record(4, 0, 0)});
        // Emptied so that the text found below comes from this format and not from the one before.
        rp.messages.clear();
        r = delete_marked_records(t, ch.fn());
        EXPECT_EQ(t.editLog.count(), 0);
        EXPECT_NE(rp.last_text().find("Sorry, Cannot Edit/Add/Delete"), std::string::npos);
        EXPECT_FALSE(r.redraw);
    }
}

TEST(MarkerCommands, MarkersDrawnOnlyInsideTheView)
{
    BathyraState s = state_of(dfA93);
    s.plot.settings.pixelSize = 1;
    // 10..11 N, 179.5 E .. 180.5 (0..360 view) at 100 pixels a degree.
    MapState m;
    m.mapLimits = Tlimits{lsZOOMED, 11000000, 10000000, 179500000, 180500000, true};
    m.mapScale = 1e-4;
    // Record 1 at -179.8 is 180.2 in this view, so x = (180.2 - 179.5) * 100 = 70 and y = (11 -
    // 10.5) * 100 = 50. Record 2 lands at x = 10. Record 3 lies north of the view and record 4
    // west of it; both stay in the list undrawn.
    add_markers(s, {record(1, 10500000, -179800000), record(2, 10500000, 179600000), record(3, 12000000, 179600000),
                    record(4, 10500000, 170000000)});
    RecordingCanvas inside;
    draw_markers(s, m, inside);
    RecordingCanvas expected;
    draw_sounding_pointer(expected, 70, 50, "marker", 1);
    draw_sounding_pointer(expected, 10, 50, "marker", 1);
    EXPECT_EQ(inside.described(), expected.described());
    EXPECT_EQ(s.markers.count(), 4);
}

}  // namespace marvik::bathyra
