/*
 * Drives RecordEditor without a window: map clicks and menu commands go in, and the checks read
 * the shared BathyraState (menu, edit box, label, status, edit log) and what FakeEditHost noted of
 * pointers, questions and redraws. A click identifies a plotted record, then an edit or delete
 * command puts an entry into the edit log. A new record instead needs a create command, a placing
 * click and an add command, and ends up in the log's separate added list. The order of calls
 * matters, because each step switches on the menu items for the next, and hiding labels or
 * redrawing ends whatever was under way.
 */
#include "edit_fixture.h"
#include "list_fixture.h"
#include "mapwindow/core/view/view_commands.h"
#include "programs/bathyra/engine/edit/polygons.h"

#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <functional>

namespace marvik::bathyra {

using namespace fixture;
using marvik::test::RecordingPrompts;

TEST(RecordEditor, EditBoxThenSave)
{
    // Nothing takes prompts as an argument; while it is alive it collects the message boxes, so it
    // is declared before the editor runs any command.
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfA93, {plotted_rec(3, 30, 40, -1250)});
    FakeEditHost host;
    RecordEditor ed(s, host);
    ed.map_click(30, 40, {});
    ed.edit_record();
    EXPECT_TRUE(s.edit.box().visible);
    // Depth is held in hundredths of a meter: -1250 is offered as -12.5 here, and the -13 typed
    // below is logged as -1300. The last two fields are the type and the carto code.
    EXPECT_EQ(s.edit.box().text, "S1 | 40.600000 | -69.700000 | -12.5 | 0 | 711");
    EXPECT_EQ(s.edit.status(), "Change Record Fields, then Right Click Map to Save");
    // The box is open but still unchanged, so there is nothing to save yet; only
    // edit_text_changed() switches saveRec on.
    EXPECT_FALSE(s.edit.menu().editRec);
    EXPECT_FALSE(s.edit.menu().saveRec);
    ed.edit_text_changed("S1 | 40.6 | -69.7 | -13 | 0 | 711");
    EXPECT_TRUE(s.edit.menu().saveRec);
    ASSERT_TRUE(ed.save_record_changes());
    EXPECT_EQ(s.editLog.count(), 1);
    EXPECT_EQ(s.editLog[0].depth, -1300);
    // The label goes with its mark.
    EXPECT_FALSE(s.edit.label().visible);
    EXPECT_FALSE(s.edit.box().visible);
    EXPECT_FALSE(s.edit.menu().saveRec || s.edit.menu().editRec || s.edit.menu().deleteRec || s.edit.menu().hideLabel);
    EXPECT_EQ(s.edit.status(), "Click Mouse on Point to display value!");
    // The first entry comes from the click that identified the record, the second from the save,
    // which repeats the call at the same position to take the mark away again. An odd number of
    // calls would leave a mark on the map.
    EXPECT_EQ(host.pointers, (std::vector<std::string>{"mark 30,40", "mark 30,40"}));
    EXPECT_EQ(host.viewItemsEnabled, 1);

    // The edited record's label says so and offers undo.
    ed.map_click(30, 40, {});
    EXPECT_EQ(s.edit.label().text, "* S1 rec# 3\r\n -13.00 meters");
    EXPECT_TRUE(s.edit.menu().undoRec && s.edit.menu().editRec && s.edit.menu().deleteRec);

    // A full log opens no edit box.
    test_lists::fill_to(s.editLog, s.editLog.capacity);
    // The click above had shown a label, so it is cleared first; edit_record() then has to report
    // the full log instead of opening the box.
    ed.hide_labels();
    ed.edit_record();
    EXPECT_FALSE(s.edit.box().visible);
    EXPECT_EQ(prompts.last_text(), "STOP! Maximum number of Edits reached!\r\nSave Changes to File First");
}

TEST(RecordEditor, MgdDeleteAsksWhatToDelete)
{
    // Both formats must ask the same question, but their boxes differ: dfA77 shows the missing
    // depth as -99999 and ends with one quality field, while dfM77T leaves the depth blank and
    // ends with two.
    for (TdataFormat f : {dfA77, dfM77T}) {
        RecordingPrompts prompts;
        BathyraState s = edit_state(f, {plotted_rec(3, 30, 40, -1250)});
        FakeEditHost host;
        RecordEditor ed(s, host);
        ed.map_click(30, 40, {});

        // No answer has been queued in host.options, which the fake host treats as a cancelled
        // question, so the log must stay empty.
        ed.delete_command();  // cancelled
        EXPECT_EQ(host.optionItems.back(),
                  "Please Choose: Delete Complete Record / Only Delete Depth value (h_bqedit)");
        EXPECT_EQ(s.editLog.count(), 0);

        // Only the value: the record goes into the edit box without it, to be
        // completed with "Save Record Changes".
        host.options.push_back(1);
        // The queued 1 is a zero-based index into the two choices, so it picks the depth value
        // only; the 0 queued further down picks the complete record.
        ed.delete_command();
        EXPECT_EQ(s.editLog.count(), 0);
        EXPECT_TRUE(s.edit.box().visible);
        EXPECT_EQ(s.edit.box().text,
                  f == dfA77 ? "S1 | 40.600000 | -69.700000 | -99999 | 0" : "S1 | 40.600000 | -69.700000 |  | 0 | 0");
        // Unlike after edit_record(), saving is possible at once, because clearing the depth
        // already counts as a change.
        EXPECT_TRUE(s.edit.menu().saveRec);
        EXPECT_EQ(s.edit.status(), "Depth Record set to No-Data. Right Click Map to Save");
        // The plotted record keeps its depth until the user saves, so giving up at this point
        // loses nothing. Plotted records are numbered from 1.
        EXPECT_EQ(s.plotted.numbered(1).depth, -1250);
        // Quality codes 0 are no valid codes: the user puts in real ones.
        ed.edit_text_changed(f == dfA77 ? "S1 | 40.600000 | -69.700000 | -99999 | 9"
                                        : "S1 | 40.600000 | -69.700000 |  |  | ");
        ASSERT_TRUE(ed.save_record_changes()) << prompts.last_text();
        // The log holds -999999 for no depth in both formats, whether the box said -99999 or was
        // blank.
        EXPECT_EQ(s.editLog.entries().back().depth, -999999) << f;
        // The type and the carto code share one number, type * 1000 + code: type 9 with code 711
        // gives 9711. The blank quality fields of dfM77T end up as the same value.
        EXPECT_EQ(s.editLog.entries().back().type_ccode, 9711) << f;

        // The whole record.
        ed.map_click(30, 40, {});
        host.options.push_back(0);
        // Forgets the pointers so far, so that the check below sees just what the deletion does.
        host.pointers.clear();
        ed.delete_command();
        // Deleting the complete record adds 10000 to the combined code: 9711 becomes 19711.
        EXPECT_EQ(s.editLog.entries().back().type_ccode, 19711);
        // The identification mark is taken away before the delete pointer is drawn at the same
        // position.
        EXPECT_EQ(host.pointers, (std::vector<std::string>{"mark 30,40", "delete 30,40"}));
        EXPECT_FALSE(s.edit.menu().deleteRec || s.edit.menu().editRec);
    }

    // Other formats delete at once; shapefiles are refused.
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfA93, {plotted_rec(3, 30, 40, -1250)});
    FakeEditHost host;
    RecordEditor ed(s, host);
    ed.map_click(30, 40, {});
    ed.delete_command();
    EXPECT_TRUE(host.optionItems.empty());
    EXPECT_EQ(s.editLog.count(), 1);
    // Changes the format under a running editor; the refusal has to come from the format at the
    // time of the command, and the log keeps its single entry.
    s.data.format = dfSHPT_POINT;
    ed.delete_command();
    EXPECT_EQ(prompts.last_text(), "Sorry, Cannot Edit/Add/Delete Shape File Format at this time!");
    EXPECT_EQ(s.editLog.count(), 1);
}

// In polygon mode the delete and undo commands act on the polygons as a whole and not on an
// identified record, which is why no record is plotted here.
TEST(RecordEditor, PolygonModeSwitchesDeleteModeInstead)
{
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfA93, {});
    FakeEditHost host;
    RecordEditor ed(s, host);
    // Two polygons drawn as the user draws them; polygon mode stays on.
    s.polygons.set_entry(PolygonEntry::idle);
    ASSERT_TRUE(polygon_mode_on(s));
    // Each pass draws one triangle. The first has its corners at (10000000, 0), (11000000, 0) and
    // (10000000, 1000000); the second lies 10000000 further along in latitude.
    for (std::int32_t lat : {10000000, 20000000}) {
        for (auto [dlat, dlon] : {std::pair{0, 0}, {1000000, 0}, {0, 1000000}})
            polygon_vertex(s, 0, 0, lat + dlat, dlon, false, nullptr);
        ASSERT_TRUE(polygon_double_click(s, nullptr));
        polygon_vertex(s, 0, 0, lat, 0, false, nullptr);  // the double-click's own press
    }
    // Still armed, so the extra press after the second double-click has not opened a third
    // polygon.
    ASSERT_EQ(s.polygons.entry(), PolygonEntry::armed);
    ASSERT_EQ(polygon_count(s), 2);
    ed.delete_command();
    // The sign of the count carries the delete mode: two polygons read as -2 while it is on and as
    // 2 again after the undo.
    EXPECT_EQ(polygon_count(s), -2);
    EXPECT_TRUE(s.edit.menu().undoRec && !s.edit.menu().deleteRec && s.edit.menu().saveChanges);
    ASSERT_TRUE(ed.undo_command());
    EXPECT_EQ(polygon_count(s), 2);
    // The polygons are still there to be saved as a file.
    EXPECT_TRUE(!s.edit.menu().undoRec && s.edit.menu().deleteRec && s.edit.menu().saveChanges);
    // One redraw for switching the delete mode on and one for undoing it.
    EXPECT_EQ(host.redraws, (std::vector<TuserMapType>{mtUSERREFRESHMAP, mtUSERREFRESHMAP}));

    s.data.format = dfARCASCIIGRID;
    ed.delete_command();
    EXPECT_EQ(prompts.last_text(),
              "Sorry, Cannot Mass-delete Polygon-points for Grids format or \"Other\" format at this time!");
    // The count stays positive, so the refused command has not switched the delete mode on.
    EXPECT_EQ(polygon_count(s), 2);
}

// A distance being measured keeps the clicks: a record to be placed
// meanwhile waits until the measurement ends, either way round.
TEST(RecordEditor, PlacingARecordWaitsForADistanceBeingMeasured)
{
    for (const bool measureFirst : {true, false}) {
        SCOPED_TRACE(measureFirst ? "measure, then create" : "create, then measure");
        RecordingPrompts prompts;
        BathyraState s = edit_state(dfA93, {plotted_rec(3, 30, 40, -1250)});
        FakeEditHost host;
        RecordEditor ed(s, host);
        ViewItems items;
        // The view works on the same map as the editor's host, which is how the measurement and
        // the placement come to compete for one click.
        ViewController view(host.map(), items, {});
        if (measureFirst) view.toggle_distance();
        ed.create_record();
        if (!measureFirst) view.toggle_distance();
        // One user click reaches both the view and the editor; while measuring, the editor must
        // neither draw a pointer nor open the box.
        view.mouse_down(30, 40, MouseButton::Left);
        ed.map_click(30, 40, {});
        EXPECT_TRUE(host.pointers.empty());
        EXPECT_FALSE(s.edit.box().visible);
        view.toggle_distance();
        // Ending the measurement leaves the placement armed, in whichever order the two were
        // started, so the next click places the record.
        EXPECT_TRUE(host.placing() && host.hand_cursor());
        ed.map_click(30, 40, {});
        EXPECT_TRUE(s.edit.box().visible && s.edit.menu().addRec);
    }
}

TEST(RecordEditor, CreateAndAddARecord)
{
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfA93, {plotted_rec(3, 30, 40, -1250)});
    s.edit.offer_items({.interpolation = true});
    FakeEditHost host;
    RecordEditor ed(s, host);
    ed.create_record();
    // hideLabel is on although no label is showing yet, because hiding labels is also how a
    // placement is cancelled.
    EXPECT_TRUE(host.placing() && host.hand_cursor() && s.edit.menu().hideLabel);
    EXPECT_FALSE(s.edit.menu().createRec || s.edit.menu().interpRecs);
    EXPECT_EQ(s.edit.status(), "Click Mouse at position of new record");

    // The next click places it, even on a record.
    ed.map_click(30, 40, {});
    EXPECT_FALSE(host.placing() || host.hand_cursor());
    EXPECT_EQ(s.edit.label().text, "Create New Record\r\nby editing fields!");
    // The position comes from the click and not from the record lying there; survey id and depth
    // are left blank for the user. EOF in the last field asks for the record to go at the end of
    // the file.
    EXPECT_EQ(s.edit.box().text, "  | 40.600000 | -69.700000 |     | 0 | 711 |  EOF  ");
    EXPECT_EQ(s.edit.box().hint, "Surv-Id  Lat  Lon  Depth  Type  CartoCode Insert-Before-Rec#");
    EXPECT_TRUE(s.edit.menu().addRec && s.edit.box().visible);
    EXPECT_EQ(s.edit.status(), "Change Fields of New Rec, then Right Click Map to Add");
    EXPECT_EQ(host.pointers, (std::vector<std::string>{"add 30,40", "mark 30,40"}));
    // Typing in the new record's box is no record change.
    ed.edit_text_changed("N1 | 40.6 | -69.7 | -2 | 0 | 711 | EOF");
    // A new record is finished with addRec; offering saveRec as well would treat it as a change to
    // an existing record.
    EXPECT_FALSE(s.edit.menu().saveRec);

    ASSERT_TRUE(ed.add_this_record());
    EXPECT_EQ(s.editLog.added.count(), 1);
    // EOF has been turned into a record number, here 51, the same kind of number a user could type
    // in that field.
    EXPECT_EQ(s.editLog.added[0].numread, 51);
    EXPECT_FALSE(s.edit.label().visible || s.edit.box().visible || s.edit.menu().addRec);
    EXPECT_TRUE(s.edit.menu().createRec);
    // Only the mark is taken away; the add pointer stays on the map to show the new record.
    EXPECT_EQ(host.pointers.back(), "mark 30,40");
    EXPECT_EQ(s.edit.status(), "Click Mouse on Point to display value!");

    // Given up half-way: the pointers go and nothing is left to add.
    ed.create_record();
    ed.map_click(50, 50, {});
    host.pointers.clear();
    ed.hide_labels();
    // Giving up removes both pointers, in the reverse of the order in which they were drawn.
    EXPECT_EQ(host.pointers, (std::vector<std::string>{"mark 50,50", "add 50,50"}));
    EXPECT_FALSE(s.edit.menu().addRec);
    EXPECT_EQ(s.editLog.added.count(), 1);
    // Placement armed and cancelled.
    ed.create_record();
    ed.hide_labels();
    EXPECT_FALSE(host.placing());
    EXPECT_TRUE(s.edit.menu().createRec);

    test_lists::fill_added_to(s.editLog, s.editLog.added.capacity);
    ed.create_record();
    EXPECT_EQ(prompts.last_text(), "STOP! Maximum number of New Records reached!\r\nSave Changes to File First");
    // The full list is reported before placement is armed, so the user does not fill in a record
    // that cannot be kept.
    EXPECT_FALSE(host.placing());
}

// Placing a record switches "Create Record" and "Interpolate New Recs" off,
// and so does seeding; however the mode ends, both come back, so the user
// can create and interpolate again without opening the file anew.
TEST(RecordEditor, CreatingAndSeedingOfferBothCommandsAgainWhenTheyEnd)
{
    struct Case {
        const char* name;
        std::function<void(RecordEditor&, BathyraState&)> run;
    };
    // Each case starts creating or seeding and ends it another way; the loop then checks the same
    // three results for all of them.
    const std::vector<Case> cases = {
        {"record added",
         [](RecordEditor& ed, BathyraState& s) {
             ed.create_record();
             ed.map_click(50, 50, {});
             ed.edit_text_changed("N1 | 40.6 | -69.7 | -2 | 0 | 711 | EOF");
             ASSERT_TRUE(ed.add_this_record());
         }},
        {"new record given up",
         [](RecordEditor& ed, BathyraState&) {
             ed.create_record();
             ed.map_click(50, 50, {});
             ed.hide_labels();
         }},
        {"placement cancelled",
         [](RecordEditor& ed, BathyraState&) {
             ed.create_record();
             ed.hide_labels();
         }},
        {"placement ended by a redraw",
         [](RecordEditor& ed, BathyraState&) {
             ed.create_record();
             PlotOutcome o;
             o.statusSet = o.identifyEnabled = true;
             ed.after_plot(o);
         }},
        {"last seed",
         [](RecordEditor& ed, BathyraState&) {
             ed.start_interpolation();
             ed.map_click(30, 40, {true, false, false});
             ed.map_click(60, 60, {true, true, false});
         }},
        {"seeding cancelled",
         [](RecordEditor& ed, BathyraState&) {
             ed.start_interpolation();
             ed.map_click(30, 40, {true, false, false});
             ed.hide_labels();
         }},
    };
    for (const Case& c : cases) {
        RecordingPrompts prompts;
        // The second record at 60,60 gives the last seeding click something to hit.
        BathyraState s = edit_state(dfA93, {plotted_rec(3, 30, 40, -1250), plotted_rec(4, 60, 60, -800)});
        FakeEditHost host;
        RecordEditor ed(s, host);
        // Sets up which commands the format, parameter and role allow; the end of a mode brings
        // back what was allowed here.
        ed.set_edit_menu_items("zqm");
        c.run(ed, s);
        EXPECT_TRUE(s.edit.menu().createRec) << c.name;
        EXPECT_TRUE(s.edit.menu().interpRecs) << c.name;
        EXPECT_FALSE(host.placing() || host.seeding()) << c.name;
    }
    // Where the plotted parameter allows no new records, none is offered.
    BathyraState s = edit_state(dfA77, {plotted_rec(3, 30, 40, -1250)}, dtSURVID);
    FakeEditHost host;
    RecordEditor ed(s, host);
    ed.set_edit_menu_items("zqm");
    // Called with no creation under way: it must restore what the parameter allows, not simply
    // switch both commands on.
    s.edit.creating_ends();
    EXPECT_FALSE(s.edit.menu().createRec || s.edit.menu().interpRecs);
}

TEST(RecordEditor, PendingQuestionsComeFirst)
{
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfA93, {plotted_rec(3, 30, 40, -1250), plotted_rec(4, 60, 60, -800)});
    FakeEditHost host;
    RecordEditor ed(s, host);
    ed.map_click(30, 40, {});
    ed.edit_record();
    ed.edit_text_changed("S1 | 40.6 | -69.7 | -13 | 0 | 711");
    // Queued before the click, because map_click() asks about the unsaved change before it looks
    // at the new position.
    prompts.answers.push_back(MsgAnswer::Yes);
    ed.map_click(60, 60, {});
    EXPECT_TRUE(prompts.said("WAIT! Record was Changed.  Save Changes?"));
    EXPECT_EQ(s.editLog.count(), 1);
    // Identified is the position among the plotted records, so record number 4 is 2 here.
    EXPECT_EQ(s.edit.identified(), 2);
    // No drops it.
    ed.edit_record();
    ed.edit_text_changed("S1 | 40.4 | -69.4 | -9 | 0 | 711");
    // No answer is queued this time, and the prompts then answer No: the typed -9 is lost and the
    // log keeps its one entry.
    ed.map_click(30, 40, {});
    EXPECT_EQ(s.editLog.count(), 1);
    EXPECT_FALSE(s.edit.menu().saveRec);
}

TEST(RecordEditor, ARedrawForgetsTheIdentifiedRecord)
{
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfA93, {plotted_rec(3, 30, 40, -1250)});
    FakeEditHost host;
    RecordEditor ed(s, host);
    ed.map_click(30, 40, {});
    ASSERT_TRUE(s.edit.menu().deleteRec);
    // Stands in for the result of a plot: identifyEnabled decides whether labels may be used, and
    // statusHint becomes the status text.
    PlotOutcome o;
    o.statusSet = true;
    o.identifyEnabled = true;
    o.statusHint = "1 pts. plotted.  Click Mouse on Data Point to display value!";
    ed.after_plot(o);
    // 0 means no record, since positions start at 1.
    EXPECT_EQ(s.edit.identified(), 0);
    EXPECT_FALSE(s.edit.label().visible || s.edit.menu().deleteRec || s.edit.menu().editRec || s.edit.menu().undoRec);
    EXPECT_EQ(s.edit.status(), o.statusHint);
    // Whatever now lies at the old index is not deleted.
    ed.delete_command();
    EXPECT_EQ(s.editLog.count(), 0);
    o.identifyEnabled = false;
    ed.after_plot(o);
    EXPECT_FALSE(s.edit.label().enabled);
}

TEST(RecordEditor, MenuItemsByFormatAndRole)
{
    struct Case {
        TdataFormat format;
        TdataType type;
        const char* role;
        bool editing, create, add, interp, createEnabled;
        const char* deleteCaption;
    };
    // The first two rows differ only in the role, which decides about interpolation. In the grid
    // row creating is hidden yet still enabled, so visible and enabled have to be checked
    // separately.
    const std::vector<Case> cases = {
        {dfA93, dtTOPO, "zqm", true, true, true, true, true, "Delete Record"},
        {dfA93, dtTOPO, "dez", true, true, true, false, true, "Delete Record"},
        {dfA77, dtSURVID, "zqm", true, true, false, false, false, "Delete Record"},
        {dfARCASCIIGRID, dtTOPO, "zqm", true, false, false, false, true, "Set Cell to Empty"},
        {dfOTHER, dtTOPO, "zqm", false, false, false, false, true, "Delete Record"},
        {dfSHPT_ARCZ, dtTOPO, "", false, false, false, false, true, "Delete Record"},
    };
    for (const Case& c : cases) {
        BathyraState s = edit_state(c.format, {}, c.type);
        // Switches polygon items on beforehand, so that finding them off below shows that
        // set_edit_menu_items() resets them.
        s.edit.polygon_items(true, true, true);
        FakeEditHost host;
        RecordEditor(s, host).set_edit_menu_items(c.role);
        const PopupMenuState& m = s.edit.menu();
        EXPECT_EQ(m.editingVisible, c.editing) << c.format;
        EXPECT_EQ(m.createVisible, c.create) << c.format;
        EXPECT_EQ(m.addVisible, c.add) << c.format;
        EXPECT_EQ(m.interpVisible, c.interp) << c.format;
        EXPECT_EQ(m.interpRecs, c.interp) << c.format;
        EXPECT_EQ(m.createRec, c.createEnabled) << c.format;
        EXPECT_EQ(m.deleteCaption, c.deleteCaption);
        EXPECT_FALSE(m.deleteRec || m.undoRec || m.editRec || m.saveRec || m.addRec || m.saveInterp || m.hideLabel);
        EXPECT_FALSE(s.edit.menu().saveChanges);
    }
}

}  // namespace marvik::bathyra
